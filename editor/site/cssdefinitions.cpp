/*
 * Reads the CSS editor's two data files: an indented property tree and an ini file of descriptions
 * and proposed values per property. parseTree turns lines into a flat list in which each entry
 * records its parent's index. splitCommaText splits a "pars" value into the items offered for
 * picking. load() always clears both stores first, and it reports every file that is missing
 * rather than stopping at the first.
 */
#include "editor/site/cssdefinitions.h"

#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
#include "platform/core/textfile.h"

#include <QFileInfo>

QList<CssDefinitions::TreeLine> CssDefinitions::parseTree(const QStringList& lines)
{
    QList<TreeLine> tree;
    for (const QString& raw : lines) {
        int depth = 0;
        // Each leading TAB or blank counts as one level, so a TAB and a blank have the same depth.
        while (depth < raw.size() && (raw.at(depth) == u'\t' || raw.at(depth) == u' '))
            ++depth;
        const QString text = raw.mid(depth).trimmed();
        if (text.isEmpty())
            continue;
        int parent = int(tree.size()) - 1;
        // Starts from the line just above and walks up the parent chain to the first shallower
        // line. Example: for "a", "\tb", "\t\tc", "\td", the line d climbs from c (2) to b (1) and
        // then to a (0), so its parent is 0.
        while (parent >= 0 && tree.at(parent).depth >= depth)
            parent = tree.at(parent).parent;
        tree.append({text, depth, parent});
    }
    return tree;
}

QStringList CssDefinitions::splitCommaText(const QString& text)
{
    QStringList items;
    // Any character at or below a space counts as a blank, control characters included.
    const auto blank = [](QChar c) { return c <= u' '; };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && blank(text.at(i)))
        ++i;
    while (i < n) {
        QString item;
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // A doubled quote inside quotes adds one quote and goes on. A quote that is
                    // left unclosed takes the rest of the text.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            const qsizetype from = i;
            // An unquoted item also ends at a blank, so "a b" gives the two items "a" and "b".
            while (i < n && !blank(text.at(i)) && text.at(i) != u',')
                ++i;
            item = text.mid(from, i - from);
        }
        items << item;
        while (i < n && blank(text.at(i)))
            ++i;
        if (i < n && text.at(i) == u',') {
            // A comma that ends the text adds an empty last item, so "a," gives "a" and "".
            if (i + 1 == n)
                items << QString();
            do
                ++i;
            while (i < n && blank(text.at(i)));
        }
    }
    return items;
}

CssDefinitions::Placeholder CssDefinitions::placeholderOf(const QString& value)
{
    if (value == QLatin1String("[kolor]"))
        return Placeholder::Color;
    if (value == QLatin1String("[plik]"))
        return Placeholder::File;
    if (value == QLatin1String("[URL]"))
        return Placeholder::Url;
    if (value == QLatin1String("[nazwa]"))
        return Placeholder::FontName;
    return Placeholder::None;
}

QString CssDefinitions::path(const QString& fileName) { return DataPaths::data(QStringLiteral("definicje/css/") + fileName); }

bool CssDefinitions::load(QString* error) { return load(path(QStringLiteral("css.trv")), path(QStringLiteral("css.def")), error); }

bool CssDefinitions::load(const QString& treePath, const QString& definitionPath, QString* error)
{
    m_tree.clear();
    m_entries.clear();
    QStringList missing;
    if (const auto text = TextFile::loadText(treePath))
        m_tree = parseTree(TextFile::splitLines(*text));
    else
        missing << treePath;

    // The tree is read through TextFile. The ini file is checked for existence first, since a
    // missing file is only recorded in the error text.
    if (QFileInfo(definitionPath).isFile()) {
        const IniFile ini(definitionPath);
        for (const QString& section : ini.sections())
            m_entries.insert(section.toLower(),
                             {ini.readString(section, QStringLiteral("descr")).left(kMaxValue),
                              ini.readString(section, QStringLiteral("pars")).left(kMaxValue)});
    } else {
        missing << definitionPath;
    }
    if (error)
        *error = missing.join(QStringLiteral(", "));
    return missing.isEmpty();
}

QString CssDefinitions::description(const QString& property) const { return m_entries.value(property.toLower()).description; }

QStringList CssDefinitions::values(const QString& property) const
{
    const QString text = m_entries.value(property.toLower()).values;
    return text.isEmpty() ? QStringList() : splitCommaText(text);
}

QStringList CssDefinitions::leaves() const
{
    QStringList result;
    for (qsizetype i = 0; i < m_tree.size(); ++i) {
        // parseTree puts children directly after their parent, so line i has children exactly when
        // line i+1 names it as its parent.
        const bool hasChild = i + 1 < m_tree.size() && m_tree.at(i + 1).parent == int(i);
        if (!hasChild)
            result << m_tree.at(i).text;
    }
    return result;
}
