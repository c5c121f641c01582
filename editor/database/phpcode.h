#pragma once

#include <QString>
#include <QStringList>

// The PHP the panel inserts into the document. Every value put between
// double quotes is escaped for them (\ " $), so no value breaks the code or
// is read as a variable.
namespace PhpCode {

QString phpString(const QString& value);

// What the generated code connects with. Without the user's say-so the
// password is not written: the code reads the variable $haslo_bazy instead.
struct Connection {
    QString host;
    QString user;
    QString password;
    QString database;
    bool writePassword = false;
};
// The two lines $polaczenie=mysqli_connect(...); and
// mysqli_select_db($polaczenie,...);, each ended by CR. The other pieces
// use $polaczenie.
QString connectionCode(const Connection& c);
QString connectLine(const Connection& c);
QString selectDbLine(const Connection& c);

QString asQuery(const QString& sql); // mysqli_query($polaczenie,"...");
QString asVariable(const QString& sql); // $wynik=mysqli_query($polaczenie,"...");
QString fetchRow();
QString echoField();

// The form for changing a record of a table: one text box per column
// showing that column of $rzad, and the code that sends the UPDATE when the
// form is posted back. Lines end CR LF.
QString updateForm(const QString& documentCaption, const QString& table, const QStringList& columns,
                   const Connection& c);

// The page that shows the result of a query page by page; the texts of the
// header, footer, pattern and template come as they are (lines ended CR LF).
struct PagedPage {
    QString header;
    QString footer;
    QString rowPattern; // {field} marks a field's value
    int pageSize = 15;
    QString sql;
    QString documentCaption;
    QString templateText; // dane/ktpl/tbl_show.php
};
QString pagedScript(const PagedPage& page, const Connection& c);

} // namespace PhpCode
