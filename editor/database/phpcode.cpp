#include "editor/database/phpcode.h"

#include "editor/database/querytexts.h"

#include <QRegularExpression>

namespace PhpCode {

namespace {

const QString kCr = QStringLiteral("\r");
const QString kCrLf = QStringLiteral("\r\n");

// A key of $rzad[...]: a bare word when PHP reads it as one (as the form has
// always written it), a quoted string otherwise.
QString arrayKey(const QString& column)
{
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (bare.match(column).hasMatch())
        return column;
    QString s = column;
    s.replace(u'\\', QLatin1String("\\\\"));
    s.replace(u'\'', QLatin1String("\\'"));
    return u'\'' + s + u'\'';
}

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
    return QStringLiteral("mysql_pconnect(\"") + phpString(c.host) + QStringLiteral("\",\"") + phpString(c.user)
        + QStringLiteral("\",\"") + password + QStringLiteral("\");") + kCr;
}

QString selectDbLine(const Connection& c)
{
    return QStringLiteral("mysql_select_db(\"") + phpString(c.database) + QStringLiteral("\");") + kCr;
}

QString connectionCode(const Connection& c) { return connectLine(c) + selectDbLine(c); }

QString asQuery(const QString& sql) { return QStringLiteral("mysql_query(\"") + phpString(sql) + QStringLiteral("\");"); }

QString asVariable(const QString& sql)
{
    return QStringLiteral("$wynik=mysql_query(\"") + phpString(sql) + QStringLiteral("\");");
}

QString fetchRow() { return QStringLiteral("$rzad=mysql_fetch_array($wynik);"); }

QString echoField() { return QStringLiteral("echo mysql_fetch_array($wynik)[nazwa_pola];"); }

QString updateForm(const QString& documentCaption, const QString& table, const QStringList& columns,
                   const Connection& c)
{
    QString out;
    out += QStringLiteral("<TABLE><FORM ACTION=") + documentCaption + QStringLiteral(" METHOD=POST>") + kCrLf;
    out += QStringLiteral("<INPUT TYPE=hidden name=upd_action value=update>") + kCrLf;
    for (const QString& column : columns)
        out += QStringLiteral("<TR><TD>") + column + QStringLiteral(":</TD><TD><INPUT TYPE=TEXT name=") + column
            + QStringLiteral(" VALUE=<? echo $rzad[") + arrayKey(column) + QStringLiteral("]; ?> ></TD></TR>")
            + kCrLf;
    out += QStringLiteral("</TABLE><input type=submit value=Zapisz></FORM>") + kCrLf;
    out += QStringLiteral("<?") + kCrLf;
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
    out += kCr + QStringLiteral("<?") + kCr;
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
