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

} // namespace
