#pragma once

#include "editor/services/glyphs.h"

#include <QString>
#include <QStringList>

#include <limits>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QWidget;
class EditorServices;

// Named fields of the markup dialogs, built the one way they all use, named
// for the tests that find them by objectName.
namespace DialogFields {

inline constexpr int kNoMinimum = std::numeric_limits<int>::min();
inline constexpr int kNoMaximum = std::numeric_limits<int>::max();

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = {});
// An explicit range: Qt's own 0 to 99 would clamp silently.
QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int value = 0, int step = 1);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);
// An editable drop-down of suggestions that never adds what is typed.
QComboBox* suggestions(QWidget* parent, const char* name, const QStringList& items, const QString& text = {});
// An editable drop-down that shows its first item; Return adds nothing to it.
QComboBox* editableCombo(QWidget* parent, const char* name, const QStringList& items);
// A list-only drop-down with nothing chosen.
QComboBox* choices(QWidget* parent, const char* name, const QStringList& items);
QLabel* label(QWidget* parent, const QString& text, QWidget* buddy = nullptr);
QToolButton* browseButton(QWidget* parent, const char* name);
// A picture button with its hint (the hint is also its text where pictures are missing).
QToolButton* glyphButton(QWidget* parent, const char* name, Glyphs::Glyph glyph, const QString& hint);

// The file dialog of a browse button, starting in the project's folder; the
// chosen file as ResourcePath gives it, "" when cancelled.
QString browse(EditorServices& services, QWidget* parent, const QString& caption, const QString& filter);
// Where a file picker starts: the current site's folder, else the home folder.
QString startFolder(const QString& projectPath);

} // namespace DialogFields
