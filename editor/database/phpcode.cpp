#include "editor/database/phpcode.h"

#include "editor/database/querytexts.h"

#include <QRegularExpression>

namespace PhpCode {

namespace {

const QString kCr = QStringLiteral("\r");
const QString kCrLf = QStringLiteral("\r\n");

// A key of $rzad[...], always a quoted string.
QString arrayKey(const QString& column)
{
    QString s = column;
    s.replace(u'\\', QLatin1String("\\\\"));
    s.replace(u'\'', QLatin1String("\\'"));
    return u'\'' + s + u'\'';
}

// Text for HTML, between double quotes too.
QString html(const QString& text) { return text.toHtmlEscaped(); }

} // namespace

QString phpString(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\' || c == u'"' || c == u'$')
            out += u'\\';
        out += c;
    }
    return out;
}

QString connectLine(const Connection& c)
{
    const QString password = c.writePassword || c.password.isEmpty() ? phpString(c.password)
                                                                     : QStringLiteral("$haslo_bazy");
    return QStringLiteral("$polaczenie=mysqli_connect(\"") + phpString(c.host) + QStringLiteral("\",\"") + phpString(c.user)
        + QStringLiteral("\",\"") + password + QStringLiteral("\");") + kCr;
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
    out += QStringLiteral("<TABLE><FORM ACTION=\"") + html(documentCaption) + QStringLiteral("\" METHOD=POST>") + kCrLf;
    out += QStringLiteral("<INPUT TYPE=hidden name=upd_action value=update>") + kCrLf;
    // A value shows as its bytes whatever the page's code page; a record not
    // fetched, or a NULL, shows empty.
    for (const QString& column : columns)
        out += QStringLiteral("<TR><TD>") + html(column) + QStringLiteral(":</TD><TD><INPUT TYPE=TEXT name=\"")
            + html(column) + QStringLiteral("\" VALUE=\"<?= htmlspecialchars($rzad[") + arrayKey(column)
            + QStringLiteral("] ?? '', ENT_QUOTES, \"ISO-8859-1\") ?>\" ></TD></TR>") + kCrLf;
    out += QStringLiteral("</TABLE><input type=submit value=Zapisz></FORM>") + kCrLf;
    out += QStringLiteral("<?php") + kCrLf;
    out += QStringLiteral("$upd_action=$_POST['upd_action'] ?? '';") + kCrLf;
    out += QStringLiteral("if($upd_action==\"update\"){") + kCrLf;
    out += connectLine(c) + kCrLf;
    out += selectDbLine(c) + kCrLf;
    out += asQuery(QueryTexts::updateRecords(table, columns, columns.value(0))) + kCrLf;
    out += QStringLiteral("}; ?>") + kCrLf;
    return out;
}

QString pagedScript(const PagedPage& page, const Connection& c)
{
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
    out += kCr + page.templateText + kCr;
    out += page.footer;
    return out;
}

} // namespace PhpCode
