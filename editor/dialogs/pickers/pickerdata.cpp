/*
 * Reads the pickers' data files with no widgets involved. TabTreeReader turns TAB-indented lines
 * into nodes linked to their parents by index. SpecialCharacters splits TAB-separated rows, and
 * FunctionLibrary scans blocks that open after empty lines. FastScripts lists a folder's .js files
 * and wraps a script in a SCRIPT element. PickerFiles builds the data paths and loads files
 * through TextFile, throwing std::runtime_error when a file cannot be read.
 */
#include "editor/dialogs/pickers/pickerdata.h"

#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"

#include <QDir>

#include <algorithm>
#include <stdexcept>

namespace TabTreeReader {

TabTree read(const QStringList& lines)
{
    TabTree tree;
    // Holds one entry per depth down to the previous line's depth, so its size is that depth plus
    // one (0 before the first line).
    QList<int> lastAtDepth; // index of the last node seen at each depth
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        int depth = 0;
        while (depth < line.size() && line.at(depth) == u'\t')
            ++depth;
        // A line may be at most one level deeper than the line before it. A depth-2 line after a
        // depth-0 line fails, and so does a first line that starts with a TAB; the nodes read so
        // far stay in the tree.
        if (depth > lastAtDepth.size()) {
            tree.badLine = i + 1;
            return tree;
        }
        // Cutting the list drops the deeper entries, so a shallower line never takes a child of an
        // earlier sibling as its parent.
        lastAtDepth.resize(depth);
        // The parent is the last node seen one level up. Lines "A", "\tB", "\tC", "D" give parents
        // -1, 0, 0, -1.
        TabTreeNode node {line.mid(depth), depth, depth == 0 ? -1 : lastAtDepth.at(depth - 1)};
        lastAtDepth.append(int(tree.nodes.size()));
        tree.nodes.append(node);
    }
    return tree;
}

std::optional<QString> snippet(const TabTree& tree, int node)
{
    // Out-of-range indexes and top-level nodes give nullopt.
    if (node < 0 || node >= tree.nodes.size() || tree.nodes.at(node).parent < 0)
        return std::nullopt;
    return tree.nodes.at(node).text;
}

} // namespace TabTreeReader

namespace SpecialCharacters {

QList<SpecialCharacter> read(const QStringList& lines)
{
    QList<SpecialCharacter> rows;
    for (const QString& line : lines) {
        const QStringList f = line.split(u'\t');
        // value() yields "" for a missing field, so short lines still give a row. The field at
        // index 2 is skipped.
        rows.append({f.value(0), f.value(1), f.value(3)});
    }
    return rows;
}

} // namespace SpecialCharacters

namespace FunctionLibrary {

QStringList categories(const QStringList& lines)
{
    QStringList result;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            continue;
        // The line after an empty one is a category, even an empty one; it
        // is taken, and scanning goes on after it.
        if (i + 1 < lines.size())
            result.append(lines.at(i + 1));
        // Skips the category line, so an empty category is not taken as the empty line that opens
        // the next block.
        ++i;
    }
    return result;
}

QStringList functions(const QStringList& lines, const QString& category, bool hasDescriptions)
{
    QStringList result;
    for (int i = 0; i < lines.size(); ++i) {
        // Any line equal to the name opens a block, wherever it stands in the file.
        if (lines.at(i) != category)
            continue;
        int j = i + 1;
        while (j < lines.size()) {
            // With descriptions, "Cat", "f1", "d1", "f2", "d2", "" gives f1 and f2. An empty line
            // where a function or a description should be ends the block, as does the end of the
            // file.
            const QString& function = lines.at(j++);
            if (function.isEmpty())
                break;
            result.append(function);
            if (hasDescriptions) {
                if (j >= lines.size())
                    break;
                if (lines.at(j++).isEmpty())
                    break;
            }
        }
        // Resumes after the lines the block used up, once the loop's ++i has run.
        i = j - 1;
    }
    return result;
}

QString openingCategory(const QStringList& categories)
{
    // Two or more categories open on the second; one opens on it alone; none gives "".
    if (categories.size() >= 2)
        return categories.at(1);
    return categories.value(0);
}

} // namespace FunctionLibrary

namespace FastScripts {

QList<Entry> list(const QString& folder)
{
    QList<Entry> result;
    // Only files, sorted by name with case ignored; the extension is tested below.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
        if (!f.fileName().endsWith(QStringLiteral(".js"), Qt::CaseInsensitive))
            continue;
        // chopped(3) drops the ".js", whatever its case.
        result.append({f.fileName().chopped(3), f.filePath()});
    }
    return result;
}

QString element(const QString& fileText)
{
    return QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\"><!--") + fileText + QStringLiteral("--></SCRIPT>")
        + QChar(0xE000);
}

} // namespace FastScripts

namespace PickerFiles {

// Each path is under DataPaths::under, with backslash separators as written here.
QString snippetTree() { return DataPaths::under(QStringLiteral("\\dane\\fwskrypty\\fwscripts.dat")); }
QString specialCharacters() { return DataPaths::under(QStringLiteral("\\dane\\znaki\\spechar.dat")); }
QString fastScriptsFolder() { return DataPaths::under(QStringLiteral("\\dane\\szybkie_skrypty")); }
QString phpLibrary() { return DataPaths::under(QStringLiteral("\\dane\\fwskrypty\\php3.dat")); }

QString readText(const QString& path)
{
    QString error;
    // Encoding::Auto leaves the choice of text encoding to TextFile.
    const auto text = TextFile::loadText(path, TextFile::Encoding::Auto, &error);
    if (!text)
        throw std::runtime_error(
            (QStringLiteral("Nie można odczytać pliku ") + path + QStringLiteral(": ") + error).toStdString());
    return *text;
}

// Throws in the same case as readText, since it reads through it.
QStringList readLines(const QString& path) { return TextFile::splitLines(readText(path)); }

} // namespace PickerFiles
