#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QPushButton;
class QToolBox;
class QTreeWidget;
class QTreeWidgetItem;

// What the attributes dialog needs of the current document: its lines for
// the handler candidates and its caret, which is put back on closing.
// Empty functions stand for "no document open".
struct EventsDocument {
    std::function<QStringList()> lines;
    std::function<QPoint()> caret; // (column, line) as the editor counts them
    std::function<void(const QPoint&)> setCaret;
};

// The attributes dialog: composes extra attributes and event handlers for
// one tag and returns them as " NAME=\"value\"" pairs.
class AttributesDialog : public QDialog {
    Q_OBJECT
public:
    explicit AttributesDialog(QWidget* parent = nullptr, EventsDocument document = {});

    // Loads the tag, shows the dialog modally and returns the composed text.
    // Read errors of an existing definition file are thrown before the
    // dialog shows.
    QString attr_getattr(const QString& tag);
    void loadelem(const QString& tag);
    void parsekeyword(const QString& values);

    // The text the dialog returns, closed with OK or not.
    QString composedText(bool ok) const;

    // Kept between uses until the program ends.
    static QPoint savedCaret();
    static QString loadedTag();

public slots:
    void ComboBox2Change(const QString& text);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void ComboBox1Change(const QString& text);
    void evClick(QTreeWidgetItem* item);
    void rmOutlookPage1Enter();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void LoadAttributeValues(const QString& name, const QString& tag);
    void ListScriptFunctions();
    void restoreCaret();

    EventsDocument m_document;
    QToolBox* rmOutlookControl1 = nullptr;
    QTreeWidget* atr = nullptr;
    QTreeWidget* ev = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
};
