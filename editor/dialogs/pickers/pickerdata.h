#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The data files of the pickers (dane/fwskrypty, dane/znaki,
// dane/szybkie_skrypty): readers with no widgets.

// One node of a TAB-indented tree: its depth is the count of leading TABs.
struct TabTreeNode {
    QString text;
    int depth = 0;
    int parent = -1; // index of the parent node, -1 on the top level
};

struct TabTree {
    QList<TabTreeNode> nodes;
    // A line deeper than one level below the line before it has no place
    // in the tree: the reading stops there (1-based line; 0 = read whole).
    int badLine = 0;
    bool ok() const { return badLine == 0; }
};

namespace TabTreeReader {
TabTree read(const QStringList& lines);
// What a double click on a node inserts: nothing for a top-level node.
std::optional<QString> snippet(const TabTree& tree, int node);
} // namespace TabTreeReader

// A row of the special characters: shown, inserted, (an unread field), description.
struct SpecialCharacter {
    QString shown;
    QString html;
    QString description;
};

namespace SpecialCharacters {
QList<SpecialCharacter> read(const QStringList& lines);
}

// The function library (php3.dat): blocks of a category line after an empty
// line, then function lines, each followed by its description when the
// library has them.
namespace FunctionLibrary {
// Every line right after an empty line, in file order (two empty lines in a
// row give an empty category).
QStringList categories(const QStringList& lines);
// The functions of every block headed by `category` (a name that heads two
// blocks lists both).
QStringList functions(const QStringList& lines, const QString& category, bool hasDescriptions);
// The category the window opens on: the second, or the first when there is
// only one, or none.
QString openingCategory(const QStringList& categories);
} // namespace FunctionLibrary

namespace FastScripts {
// The names the list shows: the .js files of the folder (any case of the
// extension), sorted, without the extension; paths beside them.
struct Entry {
    QString name;
    QString path;
};
QList<Entry> list(const QString& folder);
// The SCRIPT element around a file's text (every line followed by CR LF),
// with the caret after it; a "|" in the script stays as it is.
QString element(const QString& fileText);
} // namespace FastScripts

// The data paths.
namespace PickerFiles {
QString snippetTree(); // dane/fwskrypty/fwscripts.dat
QString specialCharacters(); // dane/znaki/spechar.dat
QString fastScriptsFolder(); // dane/szybkie_skrypty
QString phpLibrary(); // dane/fwskrypty/php3.dat
// The file's lines; throws with the path and the reason when it cannot be read.
QStringList readLines(const QString& path);
// The whole file, every line followed by CR LF; throws the same way.
QString readText(const QString& path);
} // namespace PickerFiles
