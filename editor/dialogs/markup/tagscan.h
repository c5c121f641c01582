#pragma once

#include <QString>
#include <QStringList>

// Finding start tags by name in a document's text, for the dialogs that read
// a tag back (BODY, META).
namespace TagScan {

struct Span {
    qsizetype start = -1; // the "<"
    qsizetype end = -1; // just after the ">"
    bool found() const { return start >= 0; }
};

// Every start tag whose name is exactly the given one (any case; the next
// character is a blank, ">" or "/"), in document order. Comments are
// skipped, so a tag written inside one is not found. A tag ends at its ">"
// outside quoted values; one without it runs to the end of its name.
QList<Span> startTags(const QString& text, const QString& name);

struct Param {
    QString raw; // as written, a quoted value in double quotes
    QString name; // upper-cased
    QString value; // without its quotes, a '"' inside single quotes as "&quot;"
};
// The parameters of one start tag's text ("<body a=1 b>"), split at any
// white space outside quoted values (HtmlTagSeparators::WhiteSpace).
QList<Param> params(const QString& tagText);

// The names (upper-cased) of the attributes in a text of extra attributes.
QStringList attributeNames(const QString& attributes);

} // namespace TagScan
