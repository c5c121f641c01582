#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The CSS editor's definition files in dane/definicje/css: css.trv, the
// property tree as indented lines, and css.def, an ini file with a section
// per property holding "descr" (its description) and "pars" (the proposed
// values as comma text). No widgets.
class CssDefinitions {
public:
    // One line of the tree: its text without the indentation, its depth (one
    // per leading TAB or blank) and the index of its parent line (-1 at the top).
    struct TreeLine {
        QString text;
        int depth = 0;
        int parent = -1;
        friend bool operator==(const TreeLine&, const TreeLine&) = default;
    };
    // Empty lines are skipped; a line's parent is the nearest line above it
    // that is shallower (a line indented more than one level deeper than any
    // line above still hangs under the nearest shallower one).
    static QList<TreeLine> parseTree(const QStringList& lines);

    // Comma text: items end at commas and, outside double quotes, at blanks;
    // a quoted item keeps its blanks and commas ("" stands for one quote).
    static QStringList splitCommaText(const QString& text);

    // Values that stand for something to be chosen when picked.
    enum class Placeholder { None,
                             Color,
                             File,
                             Url,
                             FontName };
    static Placeholder placeholderOf(const QString& value);

    // Values are read up to this many characters.
    static constexpr int kMaxValue = 2047;

    // ProgramDir/dane/definicje/css/<name>.
    static QString path(const QString& fileName);

    // Reads both files from the data folder; false, with the reason, when
    // either is missing (what was read stays).
    bool load(QString* error = nullptr);
    // Reads them from given paths (tests).
    bool load(const QString& treePath, const QString& definitionPath, QString* error = nullptr);

    const QList<TreeLine>& tree() const { return m_tree; }
    // Empty when the section or key is missing.
    QString description(const QString& property) const;
    QStringList values(const QString& property) const;
    // The properties: tree lines without children, in tree order.
    QStringList leaves() const;

private:
    struct Entry {
        QString description;
        QString values;
    };
    QList<TreeLine> m_tree;
    QHash<QString, Entry> m_entries; // keyed by the section name, lower case
};
