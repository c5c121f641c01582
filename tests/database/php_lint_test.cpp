// The PHP the panel writes passes the PHP interpreter's syntax check, with
// the quotes, backslashes and dollars of awkward values inside its strings.
#include "editor/database/phpcode.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString php() { return QStandardPaths::findExecutable("php"); }

// php -l on the text as a file; the interpreter's output on failure.
bool lints(const QString& text, QString* output)
{
    const QString path = Kit::tempDir() + "/snippet.php";
    if (!TextFile::writeBytes(path, text.toUtf8()))
        return false;
    QProcess p;
    p.start(php(), {"-n", "-d", "short_open_tag=1", "-l", path});
    if (!p.waitForFinished(60000))
        return false;
    *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void expectLints(const QString& name, const QString& text)
{
    QString output;
    EXPECT_TRUE(lints(text, &output)) << name.toStdString() << ":\n"
                                      << text.toStdString() << "\n"
                                      << output.toStdString();
}

QString wrapped(const QString& snippet) { return "<?php " + snippet + "?>"; }

TEST(PhpLint, EverySnippetAndThePagedPagePassTheSyntaxCheck)
{
    SUITE_REQUIRE_PEER(!php().isEmpty(), "php (php8.2-cli)");
    // The check itself catches a broken snippet.
    QString output;
    EXPECT_FALSE(lints(wrapped("mysql_query(\"a\" \"b\");"), &output));

    const QString awkwardSql = "SELECT * FROM `t` WHERE a = \"x\\\" ;$y\" AND b = '{z}' -- \\";
    const PhpCode::Connection connections[] = {
        {"localhost", "root", "", "test", false},
        {"db\"host\\", "u$er", "p\"a$s\\", "ba\"za$", true},
        {"h", "u", "sekret", "d", false},
    };
    for (const PhpCode::Connection& c : connections) {
        SCOPED_TRACE(c.host.toStdString());
        expectLints("connection", wrapped(PhpCode::connectionCode(c)));
        expectLints("update form", PhpCode::updateForm("strona.php", "we`ird", {"id", "my col", "o'k\\"}, c));

        PhpCode::PagedPage page;
        page.header = "<TABLE>\r\n";
        page.footer = "</TABLE>\r\n";
        page.rowPattern = "<tr><td>{id}</td><td class=\"x\">{$nazwa}</td></tr>\r\n";
        page.sql = awkwardSql;
        page.documentCaption = "lista \"$1\".php";
        const auto shipped = TextFile::loadText(DataPaths::under("\\dane\\ktpl\\tbl_show.php"));
        ASSERT_TRUE(shipped);
        page.templateText = *shipped;
        expectLints("paged page", PhpCode::pagedScript(page, c));
    }
    expectLints("mysql_query", wrapped(PhpCode::asQuery(awkwardSql)));
    expectLints("variable", wrapped(PhpCode::asVariable(awkwardSql)));
    expectLints("fetch", wrapped(PhpCode::fetchRow()));
    expectLints("echo", wrapped(PhpCode::echoField()));
}

// The paged page run by PHP over a stand-in for the mysql_* functions: five
// records of which the shim keeps the queries it was given.
QString runPagedPage(const QString& pageParameter, QString* queries)
{
    PhpCode::PagedPage page;
    page.header = "<TABLE>\r\n";
    page.footer = "</TABLE>\r\n";
    page.rowPattern = "<tr><td>{id}</td><td>{nazwa}</td></tr>\r\n";
    page.pageSize = 2;
    page.sql = "SELECT id, nazwa FROM t";
    page.documentCaption = "lista.php";
    page.templateText = *TextFile::loadText(DataPaths::under("\\dane\\ktpl\\tbl_show.php"));
    const QString shim = "<?php\n"
                         "$GLOBALS['log'] = [];\n"
                         "function mysql_pconnect($h, $u, $p) { return true; }\n"
                         "function mysql_select_db($d) { return true; }\n"
                         "function mysql_error() { return ''; }\n"
                         "function mysql_query($q) {\n"
                         "  $GLOBALS['log'][] = $q;\n"
                         "  $rows = [];\n"
                         "  for ($i = 1; $i <= 5; $i++) $rows[] = ['id' => $i, 'nazwa' => \"<b>&$i\"];\n"
                         "  if (preg_match('/ LIMIT (\\d+), (\\d+)$/', $q, $m)) $rows = array_slice($rows, (int)$m[1], (int)$m[2]);\n"
                         "  return ['rows' => $rows, 'at' => 0];\n"
                         "}\n"
                         "function mysql_num_rows($r) { return count($r['rows']); }\n"
                         "function mysql_fetch_assoc(&$r) { return $r['rows'][$r['at']++] ?? false; }\n"
                         "function mysql_free_result($r) { }\n"
                         "register_shutdown_function(function () { file_put_contents('queries.txt', implode(\"\\n\", $GLOBALS['log'])); });\n"
                         "$_GET['strona'] = '"
        + pageParameter + "';\n?>";
    const QString dir = Kit::tempDir();
    EXPECT_TRUE(TextFile::writeBytes(dir + "/page.php", (shim + PhpCode::pagedScript(page, {})).toUtf8()));
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(php(), {"-n", "-d", "short_open_tag=1", dir + "/page.php"});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
    *queries = QString::fromUtf8(TextFile::readBytes(dir + "/queries.txt").value_or(QByteArray()));
    return out;
}

TEST(PhpPaging, TheShippedTemplateShowsOnePageEscapedAndTheLinksAround)
{
    SUITE_REQUIRE_PEER(!php().isEmpty(), "php (php8.2-cli)");
    // The page number from the address is only ever a number, clamped to the pages there are.
    const struct {
        const char* parameter;
        const char* firstId;
        const char* limit;
        const char* pageText;
    } cases[] = {
        {"1", "3", "LIMIT 2, 2", "Strona 2 z 3"},
        {"1 OR 1=1", "3", "LIMIT 2, 2", "Strona 2 z 3"},
        {"-5", "1", "LIMIT 0, 2", "Strona 1 z 3"},
        {"9", "5", "LIMIT 4, 2", "Strona 3 z 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        QString queries;
        const QString out = runPagedPage(QString::fromLatin1(c.parameter), &queries);
        EXPECT_TRUE(out.contains(QString("<tr><td>%1</td><td>&lt;b&gt;&amp;%1</td></tr>").arg(c.firstId))) << out.toStdString();
        EXPECT_EQ(queries.split('\n').value(1), QString("SELECT id, nazwa FROM t ") + c.limit);
        EXPECT_TRUE(out.contains(c.pageText)) << out.toStdString();
        EXPECT_TRUE(out.startsWith("<TABLE>")) << out.toStdString();
        EXPECT_TRUE(out.trimmed().endsWith("</TABLE>")) << out.toStdString();
    }
    QString queries;
    const QString middle = runPagedPage("1", &queries);
    EXPECT_TRUE(middle.contains("<A HREF=\"lista.php?strona=0\">"));
    EXPECT_TRUE(middle.contains("<A HREF=\"lista.php?strona=2\">"));
    const QString first = runPagedPage("0", &queries);
    EXPECT_FALSE(first.contains("strona=-1"));
    EXPECT_EQ(first.count("<tr>"), 2);
}

} // namespace
