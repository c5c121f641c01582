#pragma once

#include "editor/base/pageencoding.h"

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
    // The encoding of the page the code goes into: the connection talks in
    // the page's bytes.
    PageEncoding page = PageEncoding::Iso;
};
// The connection's character set for a page's encoding: "latin2" (the six
// letters an Iso page turns into ISO-8859-2), "cp1250" or "utf8mb4".
QString characterSet(PageEncoding page);
// The characters of the code that cannot travel in the page's bytes: not in
// its code page, or (on an Iso page) a code page 1250 byte that ISO-8859-2
// reads as another character. Each once, in order of appearance.
QStringList charactersOutsidePage(const QString& code, PageEncoding page);
// The lines $polaczenie=mysqli_connect(...);, mysqli_set_charset(...); and
// mysqli_select_db($polaczenie,...);, each ended by CR. The user name and
// the password go as the bytes the panel sends (UTF-8, non-ASCII bytes as
// \x escapes), so no code page changes them. The other pieces use
// $polaczenie.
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
