#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the tag editor panel decides without widgets: the tag box's names,
// the start tag it builds, the default values offered for a row and which
// value commands a row allows.
namespace TagEditorLogic {

// cmb_tags, in its order (the last name repeats UL, as the box always had it).
const QStringList& tagBoxNames();
// A name of the box, compared without regard to case.
bool isKnownTag(const QString& name);

// Tags "Przypisz" gives no end tag.
bool isVoidTag(const QString& name);

// A row of the panel as the builder needs it.
struct Row {
    QString name;
    QString value;
    // Read from the document without "=": written bare when no value is set.
    bool bare = false;
};

// "<" + tag + every row with a value as name="value" (bare rows as name) + ">".
QString startTag(const QString& tag, const QList<Row>& rows);
// What assign inserts: the start tag and the caret marker U+E000, and then
// "</tag>" when nothing is selected and the tag is not void.
QString assignText(const QString& tag, const QList<Row>& rows, bool hasSelection);

// The values offered under "&Wartości domyślne" for a row's description.
QStringList defaultValues(const QString& description);
// A menu caption that shows the value as it is ("&" doubled).
QString menuCaption(const QString& value);

// Which value commands the row's name allows.
bool allowsFile(const QString& name);
bool allowsColor(const QString& name);
bool allowsStyle(const QString& name);

} // namespace TagEditorLogic
