#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

// Controls the markup dialogs build alike, named for the tests that find
// them by objectName.
namespace DialogWidgets {

inline constexpr int kNoMinimum = std::numeric_limits<int>::min();
inline constexpr int kNoMaximum = std::numeric_limits<int>::max();

// An explicit range: Qt's own 0 to 99 would clamp silently.
QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int value, int step = 1);
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = {});
QLabel* label(QWidget* parent, const QString& text, QWidget* buddy = nullptr);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);
// A list to choose from, with nothing chosen at first.
QComboBox* listCombo(QWidget* parent, const char* name, const QStringList& items);
// A list that may be typed over; Return adds nothing to it.
QComboBox* editableCombo(QWidget* parent, const char* name, const QStringList& items);

// Where a file picker starts: the current site's folder, else the home folder.
QString startFolder(const QString& projectPath);

} // namespace DialogWidgets

// A colour swatch: shows a colour, and a click while enabled opens the
// colour palette. Its text is the picked colour as "#RRGGBB", or the text it
// was given as long as no colour was picked (a value read from a document
// that the palette cannot read is kept as it was).
class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    ColourSwatch(QWidget* parent, const char* name, const QColor& colour);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    // The colour ParseHtmlColor reads from the text, which is kept.
    void setText(const QString& text);
    QString text() const;

signals:
    void colourChanged(const QColor& colour);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void show(const QColor& colour);

    QColor m_colour;
    std::optional<QString> m_text;
};
