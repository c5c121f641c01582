/*
 * Reads tag definition files from the data folder and shapes them for the attributes dialog and
 * tag panels. readLines checks the name and the file and gives decoded lines. parse splits those
 * lines into attribute records of three lines and event records of two, with the separator line
 * between the two parts. panelRows and tagLists turn a parsed definition into panel rows or into
 * CR-separated item and insert lists.
 */
#include "editor/dialogs/common/tagdefinition.h"

#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"

#include <QFileInfo>

namespace TagDefinitionFile {

namespace {

const QString kSeparator = QString::fromUtf16(separator);

// Folder lookup is already case-blind; lower case keeps new names tidy.
QString asciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

} // namespace

QString path(const QString& tag)
{
    // A name SafeName rejects gives an empty path, so exists reports false without touching the
    // disk.
    if (!SafeName(tag))
        return {};
    return DataPaths::data(QStringLiteral("definicje/") + asciiLower(tag) + QStringLiteral(".tdfa"));
}

bool exists(const QString& tag)
{
    const QString p = path(tag);
    return !p.isEmpty() && QFileInfo(p).isFile();
}

Status readLines(const QString& tag, QStringList* lines, QString* error)
{
    if (!exists(tag))
        return Status::Missing;
    const auto bytes = TextFile::readBytes(path(tag), error);
    if (!bytes)
        return Status::Unreadable;
    if (lines)
        *lines = TextFile::splitLines(Codec::decode1250(*bytes));
    return Status::Loaded;
}

TagDefinition parse(const QStringList& lines)
{
    TagDefinition def;
    const qsizetype n = lines.size();
    qsizetype i = 1;
    bool events = false;
    while (i < n && !events) {
        TagAttributeRecord rec;
        QString* fields[] = {&rec.name, &rec.values, &rec.description};
        int read = 0;
        for (QString* field : fields) {
            if (i >= n)
                break;
            const QString& line = lines[i++];
            // The separator may come at any of the three field positions; the fields read before
            // it still form a record, so a partly filled attribute is kept.
            if (line == kSeparator) {
                events = true;
                break;
            }
            *field = line;
            ++read;
        }
        if (read > 0)
            def.attributes.append(rec);
    }
    while (i < n) {
        TagEventRecord rec;
        // After the separator, lines pair up as name and description; an odd last line gives an
        // event with an empty description.
        rec.name = lines[i++];
        if (i < n)
            rec.description = lines[i++];
        def.events.append(rec);
    }
    return def;
}

QStringList splitValues(const QString& values)
{
    // "not" marks a value the user must type, so it offers no choices; otherwise empty pieces are
    // kept, so "a||b" gives three items.
    if (values == QLatin1String("not"))
        return {};
    return values.split(u'|', Qt::KeepEmptyParts);
}

std::optional<QString> lookupValues(const QStringList& lines, const QString& name)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i] == name)
            return i + 1 < lines.size() ? lines[i + 1] : QString();
    return std::nullopt;
}

QList<TagPanelRow> panelRows(const TagDefinition& def)
{
    QList<TagPanelRow> rows;
    for (const TagAttributeRecord& a : def.attributes) {
        if (a.name.isEmpty())
            continue;
        // Without a description the row's text stays empty; values "left|right" with description
        // "Alignment" give "Alignment (np. left, right)".
        TagPanelRow row {a.name, {}, false};
        if (!a.description.isEmpty()) {
            const QString examples = a.values == QLatin1String("not")
                ? QStringLiteral("tu musisz wpisać")
                : QString(a.values).replace(u'|', QStringLiteral(", "));
            row.description = a.description + QStringLiteral(" (np. ") + examples + QLatin1Char(')');
        }
        rows.append(row);
    }
    for (const TagEventRecord& e : def.events)
        rows.append(TagPanelRow {e.name, e.description, true});
    return rows;
}

void tagLists(const TagDefinition& def, QString& items, QString& inserts)
{
    items.clear();
    // Every attribute record, even one with an empty name, adds one CR to both lists, as every
    // event does, so line k of items and line k of inserts belong to the same record.
    for (const TagAttributeRecord& a : def.attributes) {
        if (!a.name.isEmpty()) {
            inserts += a.name + QLatin1Char('=');
            items += QStringLiteral("parametr\t") + a.name + QLatin1Char('\t');
        }
        if (!a.description.isEmpty())
            items += QStringLiteral(" - ") + a.description;
        items += QLatin1Char('\r');
        inserts += QLatin1Char('\r');
    }
    for (const TagEventRecord& e : def.events) {
        inserts += e.name + QStringLiteral("=\r");
        items += QStringLiteral("zdarzenie\t") + e.name + QStringLiteral("\t - ") + e.description
            + QLatin1Char('\r');
    }
}

bool readTagLists(const QString& tag, QString& items, QString& inserts)
{
    QStringList lines;
    // A missing or unreadable file gives false and leaves both lists as they were.
    if (readLines(tag, &lines) != Status::Loaded)
        return false;
    tagLists(parse(lines), items, inserts);
    return true;
}

} // namespace TagDefinitionFile
