#include "editor/database/sqltext.h"

#include <QRegularExpression>

namespace SqlText {

QString expandPrompts(const QString& text, const Asker& ask)
{
    QString out;
    out.reserve(text.size());
    bool inPrompt = false;
    QString prompt;
    for (const QChar c : text) {
        if (inPrompt) {
            if (c == u']') {
                inPrompt = false;
                out += ask(prompt).value_or(QString());
            } else {
                prompt += c;
            }
        } else if (c == u'[') {
            inPrompt = true;
            prompt.clear();
        } else if (c != u']') {
            out += c;
        }
    }
    return out;
}

namespace {

// Where a comment that starts at i ends (the index after it), or -1 when
// none starts there.
qsizetype commentEnd(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    const QChar c = text[i];
    const bool dashDash = c == u'-' && i + 1 < n && text[i + 1] == u'-'
        && (i + 2 >= n || text[i + 2].isSpace());
    if (c == u'#' || dashDash) {
        const qsizetype eol = text.indexOf(u'\n', i);
        return eol < 0 ? n : eol;
    }
    if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
        const qsizetype close = text.indexOf(QLatin1String("*/"), i + 2);
        return close < 0 ? n : close + 2;
    }
    return -1;
}

// The index after a quoted stretch that opens at i; a backslash escapes
// inside '...' and "...", a doubled quote stands for itself.
qsizetype quotedEnd(const QString& text, qsizetype i)
{
    const QChar quote = text[i];
    const qsizetype n = text.size();
    for (qsizetype j = i + 1; j < n; ++j) {
        if (text[j] == u'\\' && quote != u'`') {
            ++j;
            continue;
        }
        if (text[j] == quote) {
            if (j + 1 < n && text[j + 1] == quote) {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return n;
}

} // namespace

QStringList splitStatements(const QString& text)
{
    QStringList statements;
    qsizetype start = 0;
    const qsizetype n = text.size();
    auto cut = [&](qsizetype end) {
        const QString s = text.mid(start, end - start).trimmed();
        if (!s.isEmpty())
            statements << s;
        start = end + 1;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            i = quotedEnd(text, i);
            continue;
        }
        if (const qsizetype e = commentEnd(text, i); e >= 0) {
            i = e;
            continue;
        }
        if (c == u';')
            cut(i);
        ++i;
    }
    cut(n);
    return statements;
}

QString leadingKeyword(const QString& statement)
{
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n) {
        if (statement[i].isSpace()) {
            ++i;
            continue;
        }
        if (const qsizetype e = commentEnd(statement, i); e >= 0) {
            i = e;
            continue;
        }
        break;
    }
    qsizetype j = i;
    while (j < n && (statement[j].isLetter() || statement[j] == u'_'))
        ++j;
    return statement.mid(i, j - i).toUpper();
}

QString quoteIdentifier(const QString& name)
{
    QString inner = name;
    inner.replace(u'`', QLatin1String("``"));
    return u'`' + inner + u'`';
}

QString visibleIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$]+$"));
    return plain.match(name).hasMatch() ? name : quoteIdentifier(name);
}

QString escapeValue(const QString& value)
{
    QString out = value;
    out.replace(u'\\', QLatin1String("\\\\"));
    out.replace(u'\'', QLatin1String("''"));
    return out;
}

} // namespace SqlText
