/*
 * Text-level helpers for the panel's SQL. expandPrompts answers "[...]" prompts through the
 * caller's asker; splitStatements and leadingKeyword walk the text while jumping over quoted
 * stretches and comments by means of the two shared helpers commentEnd and quotedEnd; the quoting
 * functions decide how identifiers and values are written into generated SQL. visibleIdentifier
 * depends on reservedWords, a set built on first use and kept for every later call. Apart from
 * that set, no state persists between calls.
 */
#include "editor/database/sqltext.h"

#include <QRegularExpression>

namespace SqlText {

QString expandPrompts(const QString& text, const Asker& ask)
{
    QString out;
    out.reserve(text.size());
    // A two-state scan: outside a prompt characters are copied, inside one they are collected
    // until ']'. For example, "id=[Id?];" answered with "5" gives "id=5;", and the asker is called
    // once per closed prompt, left to right.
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
    // An unclosed prompt's collected text is never added, so "a[b" gives "a".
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
        // A line comment ends at the newline itself, which the caller then scans; without a
        // newline the comment runs to the end of the text.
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
        // A backslash skips the character after it inside '...' and "...", but not inside
        // backticks.
        if (text[j] == u'\\' && quote != u'`') {
            ++j;
            continue;
        }
        if (text[j] == quote) {
            // A doubled quote continues the stretch: 'it''s' ends after its final quote.
            if (j + 1 < n && text[j + 1] == quote) {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    // An unclosed quote runs to the end, so no ';' after it cuts a statement.
    return n;
}

} // namespace

QStringList splitStatements(const QString& text)
{
    QStringList statements;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Takes the text from start up to end, trims it, keeps it when it is not blank, and moves
    // start past the ';'.
    auto cut = [&](qsizetype end) {
        const QString s = text.mid(start, end - start).trimmed();
        if (!s.isEmpty())
            statements << s;
        start = end + 1;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        // Quoted stretches and comments are jumped over whole, so a ';' inside them never cuts.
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
    // The text after the last ';' is the final statement: "SELECT 1; ;SELECT 2" gives "SELECT 1"
    // and "SELECT 2", the blank one between them dropped.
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
    // The word stops at the first character that is neither a letter nor '_', so a statement
    // opening with "(" gives an empty keyword.
    while (j < n && (statement[j].isLetter() || statement[j] == u'_'))
        ++j;
    return statement.mid(i, j - i).toUpper();
}

QString quoteIdentifier(const QString& name)
{
    QString inner = name;
    // Doubling keeps a backtick inside the one identifier: a`b becomes `a``b`.
    inner.replace(u'`', QLatin1String("``"));
    return u'`' + inner + u'`';
}

const QSet<QString>& reservedWords()
{
    // The words MariaDB 10.11 takes as syntax wherever a bare name stands.
    static const QSet<QString> words = [] {
        // Spelled in upper case because lookups compare against name.toUpper(); the set is filled
        // once, on the first call.
        static const char* const list[] = {
            "ACCESSIBLE",
            "ADD",
            "ALL",
            "ALTER",
            "ANALYZE",
            "AND",
            "AS",
            "ASC",
            "ASENSITIVE",
            "BEFORE",
            "BETWEEN",
            "BIGINT",
            "BINARY",
            "BLOB",
            "BOTH",
            "BY",
            "CALL",
            "CASCADE",
            "CASE",
            "CHANGE",
            "CHAR",
            "CHARACTER",
            "CHECK",
            "COLLATE",
            "COLUMN",
            "CONDITION",
            "CONSTRAINT",
            "CONTINUE",
            "CONVERT",
            "CREATE",
            "CROSS",
            "CURRENT_DATE",
            "CURRENT_ROLE",
            "CURRENT_TIME",
            "CURRENT_TIMESTAMP",
            "CURRENT_USER",
            "CURSOR",
            "DATABASES",
            "DAY_HOUR",
            "DAY_MICROSECOND",
            "DAY_MINUTE",
            "DAY_SECOND",
            "DEC",
            "DECIMAL",
            "DECLARE",
            "DEFAULT",
            "DELAYED",
            "DELETE",
            "DELETE_DOMAIN_ID",
            "DESC",
            "DESCRIBE",
            "DETERMINISTIC",
            "DISTINCT",
            "DISTINCTROW",
            "DIV",
            "DOUBLE",
            "DO_DOMAIN_IDS",
            "DROP",
            "DUAL",
            "EACH",
            "ELSE",
            "ELSEIF",
            "ENCLOSED",
            "ESCAPED",
            "EXCEPT",
            "EXISTS",
            "EXIT",
            "EXPLAIN",
            "FALSE",
            "FETCH",
            "FLOAT",
            "FLOAT4",
            "FLOAT8",
            "FOR",
            "FORCE",
            "FOREIGN",
            "FROM",
            "FULLTEXT",
            "GRANT",
            "GROUP",
            "HAVING",
            "HIGH_PRIORITY",
            "HOUR_MICROSECOND",
            "HOUR_MINUTE",
            "HOUR_SECOND",
            "IF",
            "IGNORE",
            "IGNORE_DOMAIN_IDS",
            "IN",
            "INDEX",
            "INFILE",
            "INNER",
            "INOUT",
            "INSENSITIVE",
            "INSERT",
            "INT",
            "INT1",
            "INT2",
            "INT3",
            "INT4",
            "INT8",
            "INTEGER",
            "INTERSECT",
            "INTERVAL",
            "INTO",
            "IS",
            "ITERATE",
            "JOIN",
            "KEY",
            "KEYS",
            "KILL",
            "LEADING",
            "LEAVE",
            "LEFT",
            "LIKE",
            "LIMIT",
            "LINEAR",
            "LINES",
            "LOAD",
            "LOCALTIME",
            "LOCALTIMESTAMP",
            "LOCK",
            "LONG",
            "LONGBLOB",
            "LONGTEXT",
            "LOOP",
            "LOW_PRIORITY",
            "MASTER_DEMOTE_TO_REPLICA",
            "MASTER_DEMOTE_TO_SLAVE",
            "MASTER_SSL_VERIFY_SERVER_CERT",
            "MATCH",
            "MAXVALUE",
            "MEDIUMBLOB",
            "MEDIUMINT",
            "MEDIUMTEXT",
            "MIDDLEINT",
            "MINUTE_MICROSECOND",
            "MINUTE_SECOND",
            "MOD",
            "MODIFIES",
            "NATURAL",
            "NOT",
            "NO_WRITE_TO_BINLOG",
            "NULL",
            "NUMERIC",
            "OFFSET",
            "ON",
            "OPTIMIZE",
            "OPTIONALLY",
            "OR",
            "ORDER",
            "OUT",
            "OUTER",
            "OUTFILE",
            "OVER",
            "PAGE_CHECKSUM",
            "PARSE_VCOL_EXPR",
            "PARTITION",
            "PORTION",
            "PRECISION",
            "PRIMARY",
            "PROCEDURE",
            "PURGE",
            "RANGE",
            "READ",
            "READS",
            "READ_WRITE",
            "REAL",
            "RECURSIVE",
            "REFERENCES",
            "REF_SYSTEM_ID",
            "REGEXP",
            "RELEASE",
            "RENAME",
            "REPEAT",
            "REPLACE",
            "REQUIRE",
            "RESIGNAL",
            "RESTRICT",
            "RETURN",
            "RETURNING",
            "REVOKE",
            "RIGHT",
            "RLIKE",
            "ROWS",
            "ROW_NUMBER",
            "SCHEMAS",
            "SECOND_MICROSECOND",
            "SELECT",
            "SENSITIVE",
            "SEPARATOR",
            "SET",
            "SHOW",
            "SIGNAL",
            "SMALLINT",
            "SPATIAL",
            "SPECIFIC",
            "SQL",
            "SQLEXCEPTION",
            "SQLSTATE",
            "SQLWARNING",
            "SQL_BIG_RESULT",
            "SQL_BUFFER_RESULT",
            "SQL_CACHE",
            "SQL_CALC_FOUND_ROWS",
            "SQL_NO_CACHE",
            "SQL_SMALL_RESULT",
            "SSL",
            "STARTING",
            "STATS_AUTO_RECALC",
            "STATS_PERSISTENT",
            "STATS_SAMPLE_PAGES",
            "STRAIGHT_JOIN",
            "TABLE",
            "TERMINATED",
            "THEN",
            "TINYBLOB",
            "TINYINT",
            "TINYTEXT",
            "TO",
            "TRAILING",
            "TRIGGER",
            "TRUE",
            "UNDO",
            "UNION",
            "UNIQUE",
            "UNLOCK",
            "UNSIGNED",
            "UPDATE",
            "USAGE",
            "USE",
            "USING",
            "UTC_DATE",
            "UTC_TIME",
            "UTC_TIMESTAMP",
            "VALUES",
            "VARBINARY",
            "VARCHAR",
            "VARCHARACTER",
            "VARYING",
            "WHEN",
            "WHERE",
            "WHILE",
            "WITH",
            "WRITE",
            "XOR",
            "YEAR_MONTH",
            "ZEROFILL",
        };
        QSet<QString> out;
        for (const char* w : list)
            out.insert(QString::fromLatin1(w));
        return out;
    }();
    return words;
}

QString visibleIdentifier(const QString& name)
{
    // Built once for all calls. A name must start with a letter, '_' or '$'; the reserved-word
    // test ignores case, so "select" and "Select" both come back as `select` and `Select`.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    // A leading digit would read as a number ("1", "1e5", "0x1F").
    if (!plain.match(name).hasMatch() || reservedWords().contains(name.toUpper()))
        return quoteIdentifier(name);
    return name;
}

QString escapeValue(const QString& value)
{
    QString out = value;
    out.replace(u'\\', QLatin1String("\\\\"));
    out.replace(u'\'', QLatin1String("''"));
    return out;
}

} // namespace SqlText
