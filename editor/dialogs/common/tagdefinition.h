#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Tag definition files (dane/definicje/<tag>.tdfa): a header line, attribute
// records of three lines (name, values, description), the line "ZDARZENIA",
// then event records of two lines (name, description). The attributes
// dialog, the tag editor panel and completion all read them through here, so
// the three agree on every odd file.

struct TagAttributeRecord {
    QString name;
    QString values; // "v1|v2|..." or "not"
    QString description;
};

struct TagEventRecord {
    QString name;
    QString description;
};

struct TagDefinition {
    QList<TagAttributeRecord> attributes;
    QList<TagEventRecord> events;
};

// A row of the tag editor panel.
struct TagPanelRow {
    QString name;
    QString description; // with " (np. ...)" for attributes that have a description
    bool event = false;
};

namespace TagDefinitionFile {

inline constexpr char16_t separator[] = u"ZDARZENIA";

// The file for a tag name from a dialog, the tag box or a document; empty
// when the name cannot safely be part of a path (no file then exists).
QString path(const QString& tag);
bool exists(const QString& tag);

enum class Status { Loaded,
                    Missing,
                    Unreadable };
// The file's lines (code page 1250; CR LF, LF or CR; no phantom last line).
Status readLines(const QString& tag, QStringList* lines, QString* error = nullptr);

// The records by the common reading rules. A record cut short by the
// separator or the end of the file is kept with its missing lines empty.
TagDefinition parse(const QStringList& lines);

// The values of a value list: none for "not", else every piece between
// "|" (empty pieces too, so "" gives one empty value).
QStringList splitValues(const QString& values);

// The line after the first line equal to `name`, scanning from the header
// on; nothing when no line equals it. A name on the last line gives "".
std::optional<QString> lookupValues(const QStringList& lines, const QString& name);

// The tag editor panel's rows: attributes with a name, then every event.
QList<TagPanelRow> panelRows(const TagDefinition& def);

// Completion lists: rows ended by CR, items and inserts row-aligned. Items
// are replaced, insert rows appended to `inserts`.
void tagLists(const TagDefinition& def, QString& items, QString& inserts);
// The same from the tag's file; false, with both outputs untouched, when
// there is no readable file.
bool readTagLists(const QString& tag, QString& items, QString& inserts);

} // namespace TagDefinitionFile
