/*
 * Composes SQL statement text for the panel's menus and builders. Table, field and database names
 * go through shown, which passes an empty name through unchanged and sends any other through
 * SqlText::visibleIdentifier; bracketed prompts stay inside the statements for the user to
 * replace. buildSelect assembles the select list, WHERE and ORDER BY from per-column entries, and
 * createTable assembles column definitions. Both skip entries that have nothing to add.
 */
#include "editor/database/querytexts.h"

#include "editor/database/sqltext.h"

namespace QueryTexts {

namespace {

QString shown(const QString& name) { return name.isEmpty() ? name : SqlText::visibleIdentifier(name); }

void chopTrailing(QString& list, QLatin1String tail)
{
    // Only a string longer than two characters is trimmed, and only when it ends with the tail.
    if (list.size() > 2 && list.endsWith(tail))
        list.chop(tail.size());
}

// The ":" that ends an alias: the first one outside backticks, so a quoted
// name may hold one; -1 when there is none.
qsizetype aliasColon(const QString& field)
{
    // Each backtick toggles the quoted state, so in `a:b`:x+1 the colon found is the one at index
    // 5.
    bool quoted = false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == u'`')
            quoted = !quoted;
        else if (field[i] == u':' && !quoted)
            return i;
    }
    return -1;
}

} // namespace

QString deleteRecord(const QString& table, const QString& field)
{
    return QStringLiteral("DELETE FROM ") + shown(table) + QStringLiteral(" WHERE ") + shown(field)
        + QStringLiteral(" = [Wpisz numer rekordu do usunięcia]");
}

QString updateRecords(const QString& table, const QStringList& columns, const QString& field)
{
    QStringList assignments;
    // Every column is assigned the empty string, in the order given.
    for (const QString& c : columns)
        assignments << shown(c) + QStringLiteral(" = ''");
    return QStringLiteral("UPDATE ") + shown(table) + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE ") + shown(field) + QStringLiteral(" = [Wpisz numer rekordu do uaktualnienia]");
}

QString dropTable(const QString& table) { return QStringLiteral("DROP TABLE ") + shown(table); }

QString createDatabase() { return QStringLiteral("CREATE DATABASE [Podaj nazwę nowej bazy]"); }

QString dropDatabase(const QString& database) { return QStringLiteral("DROP DATABASE ") + shown(database); }

QString buildSelect(const QStringList& tables, const QList<SelectColumn>& columns)
{
    // Without a table there is no statement, so an empty string is returned.
    if (tables.isEmpty())
        return {};
    QString output, conditions, order;
    for (const SelectColumn& c : columns) {
        // Example: field "suma:a+b" with condition ">5" and sort "DESC" gives "(a+b) AS " plus the
        // alias quoted by SqlText::quoteIdentifier, then "((a+b)>5)" for WHERE and that alias with
        // " DESC" for ORDER BY. A field with no colon goes in as written.
        QString whereRef = c.field, orderRef = c.field;
        const qsizetype colon = aliasColon(c.field);
        if (colon >= 0) {
            const QString alias = SqlText::quoteIdentifier(c.field.left(colon));
            const QString expression = u'(' + c.field.mid(colon + 1) + u')';
            output += expression + QStringLiteral(" AS ") + alias + QStringLiteral(", ");
            whereRef = expression;
            orderRef = alias;
        } else if (!c.field.isEmpty()) {
            output += c.field + QStringLiteral(", ");
        }
        // The condition follows the reference directly, so it has to carry its own operator, as in
        // " = 3".
        if (!c.condition.isEmpty())
            conditions += u'(' + whereRef + c.condition + QStringLiteral(") AND ");
        if (!c.sort.isEmpty())
            order += orderRef + u' ' + c.sort + QStringLiteral(", ");
    }
    chopTrailing(output, QLatin1String(", "));
    chopTrailing(order, QLatin1String(", "));
    chopTrailing(conditions, QLatin1String(" AND "));
    QStringList sources;
    for (const QString& t : tables)
        sources << shown(t);
    QString statement = QStringLiteral("SELECT ") + output + QStringLiteral(" FROM ") + sources.join(QStringLiteral(", "));
    if (!conditions.isEmpty())
        statement += QStringLiteral(" WHERE ") + conditions;
    if (!order.isEmpty())
        statement += QStringLiteral(" ORDER BY ") + order;
    return statement;
}

QString createTable(const QString& table, const QList<TableColumn>& columns)
{
    QString body;
    for (const TableColumn& c : columns) {
        // A row without a name is skipped even when it has a type.
        if (c.name.isEmpty())
            continue;
        body += c.name + u' ' + c.type;
        if (!c.size.isEmpty())
            body += u'(' + c.size + u')';
        if (!c.extra.isEmpty())
            body += u' ' + c.extra;
        // Unlike the other statements, the table name and the column parts go in as typed; only
        // the default value is escaped, inside single quotes.
        if (!c.defaultValue.isEmpty())
            body += QStringLiteral(" DEFAULT '") + SqlText::escapeValue(c.defaultValue) + u'\'';
        body += QStringLiteral(", ");
    }
    if (body.endsWith(QLatin1String(", ")))
        body.chop(2);
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + body + u')';
}

} // namespace QueryTexts
