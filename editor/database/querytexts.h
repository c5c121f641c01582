#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The SQL texts the panel's templates and the two builders write into the
// SQL box. Names are quoted only when they are not plain, so ordinary ones
// read as typed; the bracketed parts are prompts for the run.
namespace QueryTexts {

QString deleteRecord(const QString& table, const QString& field);
// Every column set to '' and the record chosen by the field.
QString updateRecords(const QString& table, const QStringList& columns, const QString& field);
QString dropTable(const QString& table);
QString createDatabase();
QString dropDatabase(const QString& database);

// One column of the SELECT editor's grid: the field ("alias:expression"
// gives an alias; a ":" inside backticks belongs to a name), the rest of a
// comparison, and ASC or DESC.
struct SelectColumn {
    QString field;
    QString condition;
    QString sort;
};
// The SELECT over the tables in order (quoted when not plain); empty when
// no table is given. Fields stay as typed.
// Aliases stand in backticks; a condition on an aliased field uses its
// expression, since WHERE cannot see aliases.
QString buildSelect(const QStringList& tables, const QList<SelectColumn>& columns);

// One column of the CREATE TABLE builder's grid.
struct TableColumn {
    QString name;
    QString type;
    QString size;
    QString extra;
    QString defaultValue;
};
// Columns without a name are left out; the default is escaped for its quotes.
QString createTable(const QString& table, const QList<TableColumn>& columns);

} // namespace QueryTexts
