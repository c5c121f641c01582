/*
 * String helpers: two pattern replacers, an extension finder and a path splitter that takes either
 * slash.
 */
#include "editor/base/texthelpers.h"

#include <QStringView>

#include <algorithm>

QString ReplaceChar(const QString& pattern, const QString& replacement, const QString& source)
{
    if (pattern.isEmpty())
        return source;
    QString out;
    for (qsizetype i = 0; i < source.size(); ++i) {
        // Advances one character per match, so "aaa" with pattern "aa" and replacement "X" gives
        // "XXa".
        if (QStringView(source).mid(i).startsWith(pattern))
            out += replacement;
        else
            out += source.at(i);
    }
    return out;
}

QString ReplaceText(const QString& pattern, const QString& replacement, const QString& source)
{
    if (pattern.isEmpty())
        return source;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = source.indexOf(pattern); at >= 0; at = source.indexOf(pattern, from)) {
        out += QStringView(source).mid(from, at - from);
        out += replacement;
        // Resumes after the whole match, so the same "aaa" gives "Xa".
        from = at + pattern.size();
    }
    out += QStringView(source).mid(from);
    return out;
}

QString FileExtension(const QString& name)
{
    if (name.size() < 2)
        return {};
    // The backward search starts at the second-last character, which ignores a final dot: "page."
    // gives empty and "x.html" gives ".html".
    const qsizetype dot = name.lastIndexOf(u'.', name.size() - 2);
    return dot < 0 ? QString() : name.mid(dot);
}

QString fileNameOf(const QString& path)
{
    // With no separator the maximum is -1, so the cut is 0 and the whole path is the file name.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.left(cut + 1);
}
