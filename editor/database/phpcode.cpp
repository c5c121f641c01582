/*
 * Generates PHP source as plain strings for the panel: connection lines, query wrappers, a record
 * update form and a paged result page. Values between double quotes go through phpString, or
 * through asBytes for the user name and password, so backslash, quote and dollar are escaped.
 * asBytes also spells each non-printable or non-ASCII UTF-8 byte as \xNN. characterSet and
 * htmlCharset tie the generated code to the page's encoding, and charactersOutsidePage lets a
 * caller find text that a single-byte page cannot hold before inserting it.
 */
#include "editor/database/phpcode.h"

#include "editor/database/querytexts.h"
#include "platform/core/codec.h"

#include <QRegularExpression>

namespace PhpCode {

namespace {

// The PHP lines of connectLine, selectDbLine and pagedScript end with a bare CR, while the HTML
// lines of updateForm end with CR LF.
const QString kCr = QStringLiteral("\r");
const QString kCrLf = QStringLiteral("\r\n");

// A key of $rzad[...], always a quoted string.
QString arrayKey(const QString& column)
{
    // Backslashes are doubled before quotes are escaped; in the other order the backslash added
    // for a quote would be doubled too. Example: a'b becomes 'a\'b'.
    QString s = column;
    s.replace(u'\\', QLatin1String("\\\\"));
    s.replace(u'\'', QLatin1String("\\'"));
    return u'\'' + s + u'\'';
}

// Text for HTML, between double quotes too.
QString html(const QString& text) { return text.toHtmlEscaped(); }

// A string for between double quotes as its UTF-8 bytes, whatever the page's
// code page: bytes outside printable ASCII as \x escapes.
QString asBytes(const QString& value)
{
    QString out;
    for (const char ch : value.toUtf8()) {
        const auto b = static_cast<unsigned char>(ch);
        // Example: "ł" is the UTF-8 bytes C5 82 and is written \xC5\x82; a tab becomes \x09.
        // Printable ASCII stays as it is, apart from the escapes below.
        if (b < 0x20 || b >= 0x7F) {
            // The padding keeps a single hex digit at two places, so 0x9 gives "09".
            out += QStringLiteral("\\x") + QString::number(b, 16).rightJustified(2, u'0').toUpper();
            continue;
        }
        if (b == '\\' || b == '"' || b == '$')
            out += u'\\';
        out += QChar(b);
    }
    return out;
}

// htmlspecialchars() knows neither code page 1250 nor ISO-8859-2; any
// single-byte set escapes the same five characters and keeps every other byte.
QString htmlCharset(PageEncoding page)
{
    return page == PageEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("ISO-8859-1");
}

} // namespace

QString phpString(const QString& value)
{
    QString out;
    // This reserves only the input's size; each escape lengthens the output beyond it.
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\' || c == u'"' || c == u'$')
            out += u'\\';
        out += c;
    }
    return out;
}

QString characterSet(PageEncoding page)
{
    switch (page) {
    case PageEncoding::Utf8: return QStringLiteral("utf8mb4");
    case PageEncoding::Win: return QStringLiteral("cp1250");
    // Iso breaks out of the switch, so the return after it also covers any value the switch does
    // not list.
    case PageEncoding::Iso: break;
    }
    return QStringLiteral("latin2");
}

QStringList charactersOutsidePage(const QString& code, PageEncoding page)
{
    QStringList out;
    if (page == PageEncoding::Utf8)
        return out;
    const bool iso = page == PageEncoding::Iso;
    for (qsizetype i = 0; i < code.size(); ++i) {
        // A surrogate pair is taken as one character, and the index skips its second half. A pair
        // never fits a single-byte page, and a lone surrogate is checked by itself.
        const bool pair = code[i].isHighSurrogate() && i + 1 < code.size() && code[i + 1].isLowSurrogate();
        const QString c = code.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        // ASCII fits every page encoding, so it is never reported.
        if (c[0].unicode() < 0x80)
            continue;
        // Code points from 0x80 to 0x9F are rejected even where code page 1250 has a byte for
        // them.
        bool fits = !pair && c[0].unicode() > 0x9F && Codec::canEncode1250(c[0]);
        // On an Iso page a character must also survive a round trip: encoded as 1250, converted to
        // ISO bytes and decoded back to the same character.
        if (fits && iso)
            fits = Codec::decodeIso88592(Codec::cp1250ToIso(Codec::encode1250(c))) == c;
        if (!fits && !out.contains(c))
            out << c;
    }
    return out;
}

QString connectLine(const Connection& c)
{
    // The password text is written only when writePassword is set or the password is empty.
    // Otherwise $haslo_bazy goes between the double quotes, where PHP interpolates the variable.
    const QString password = c.writePassword || c.password.isEmpty() ? asBytes(c.password)
                                                                     : QStringLiteral("$haslo_bazy");
    // Unlike the user name, the host goes through phpString, so any non-ASCII in it stays as
    // characters in the page's encoding.
    return QStringLiteral("$polaczenie=mysqli_connect(\"") + phpString(c.host) + QStringLiteral("\",\"") + asBytes(c.user)
        + QStringLiteral("\",\"") + password + QStringLiteral("\");") + kCr
        + QStringLiteral("mysqli_set_charset($polaczenie,\"") + characterSet(c.page) + QStringLiteral("\");") + kCr;
}

QString selectDbLine(const Connection& c)
{
    return QStringLiteral("mysqli_select_db($polaczenie,\"") + phpString(c.database) + QStringLiteral("\");") + kCr;
}

QString connectionCode(const Connection& c) { return connectLine(c) + selectDbLine(c); }

QString asQuery(const QString& sql)
{
    return QStringLiteral("mysqli_query($polaczenie,\"") + phpString(sql) + QStringLiteral("\");");
}

QString asVariable(const QString& sql)
{
    return QStringLiteral("$wynik=mysqli_query($polaczenie,\"") + phpString(sql) + QStringLiteral("\");");
}

QString fetchRow() { return QStringLiteral("$rzad=mysqli_fetch_array($wynik);"); }

QString echoField() { return QStringLiteral("echo mysqli_fetch_array($wynik)['nazwa_pola'];"); }

QString updateForm(const QString& documentCaption, const QString& table, const QStringList& columns,
                   const Connection& c)
{
    QString out;
    // The document caption, escaped for HTML, becomes the form's ACTION, so the form posts to that
    // file.
    out += QStringLiteral("<TABLE><FORM ACTION=\"") + html(documentCaption) + QStringLiteral("\" METHOD=POST>") + kCrLf;
    out += QStringLiteral("<INPUT TYPE=hidden name=upd_action value=update>") + kCrLf;
    // A value comes in the page's bytes (the connection's character set); a
    // record not fetched, or a NULL, shows empty.
    for (const QString& column : columns)
        out += QStringLiteral("<TR><TD>") + html(column) + QStringLiteral(":</TD><TD><INPUT TYPE=TEXT name=\"")
            + html(column) + QStringLiteral("\" VALUE=\"<?= htmlspecialchars($rzad[") + arrayKey(column)
            + QStringLiteral("] ?? '', ENT_QUOTES | ENT_SUBSTITUTE, \"") + htmlCharset(c.page)
            + QStringLiteral("\") ?>\" ></TD></TR>") + kCrLf;
    out += QStringLiteral("</TABLE><input type=submit value=Zapisz></FORM>") + kCrLf;
    out += QStringLiteral("<?php") + kCrLf;
    out += QStringLiteral("$upd_action=$_POST['upd_action'] ?? '';") + kCrLf;
    out += QStringLiteral("if($upd_action==\"update\"){") + kCrLf;
    // The connection lines sit inside the if, so the connection is opened only when the form is
    // posted.
    out += connectLine(c) + kCrLf;
    out += selectDbLine(c) + kCrLf;
    // The statement sets every listed column to '' and uses the first column as the WHERE field;
    // for an empty list, value(0) gives an empty name.
    out += asQuery(QueryTexts::updateRecords(table, columns, columns.value(0))) + kCrLf;
    out += QStringLiteral("}; ?>") + kCrLf;
    return out;
}

QString pagedScript(const PagedPage& page, const Connection& c)
{
    // The pattern is escaped first and the braces changed after, which works because phpString
    // leaves braces alone. Example: {pole1} becomes ||rzad|pole1||.
    QString pattern = phpString(page.rowPattern);
    pattern.replace(u'{', QLatin1String("||rzad|"));
    pattern.replace(u'}', QLatin1String("||"));
    QString out = page.header;
    out += kCr + QStringLiteral("<?php") + kCr;
    out += connectionCode(c);
    out += QStringLiteral("$file_url=\"") + phpString(page.documentCaption) + QStringLiteral("\";") + kCr;
    out += QStringLiteral("$show_ile=") + QString::number(page.pageSize) + u';' + kCr;
    out += QStringLiteral("$query=\"") + phpString(page.sql) + QStringLiteral("\";") + kCr;
    out += QStringLiteral("$rowek=\"") + pattern + QStringLiteral("\";") + kCr;
    // The template text goes in unescaped, after the variable lines and before the footer.
    out += kCr + page.templateText + kCr;
    out += page.footer;
    return out;
}

} // namespace PhpCode
