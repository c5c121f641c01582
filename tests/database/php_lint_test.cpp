// The PHP the panel writes passes the PHP interpreter's syntax check, with
// the quotes, backslashes and dollars of awkward values inside its strings,
// and runs on Debian's PHP as it is installed (its own php.ini, short tags
// off) against a real server.
#include "editor/database/phpcode.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "tests/database/mysqlfixture.h"
#include "tests/support/kit.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// findExecutable gives an empty string when no php is on the PATH, so the tests test isEmpty() to
// skip instead of starting a process with no program.
QString php() { return QStandardPaths::findExecutable("php"); }

// php -l on the text as a file; the interpreter's output on failure.
bool lints(const QString& text, QString* output)
{
    // Every call writes the same file name in the test's temporary directory, so each snippet
    // replaces the one before it. A failed write or a run over 60 s returns false and leaves
    // output as it was.
    const QString path = Kit::tempDir() + "/snippet.php";
    if (!TextFile::writeBytes(path, text.toUtf8()))
        return false;
    QProcess p;
    p.start(php(), {"-l", path});
    if (!p.waitForFinished(60000))
        return false;
    *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // Both are needed: a crashed interpreter has no meaningful exit code, so only a normal exit
    // with code 0 counts as passing.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// On failure the message holds the snippet's name, the whole text that was checked and what php -l
// printed, so the broken PHP can be read straight from the test log.
void expectLints(const QString& name, const QString& text)
{
    QString output;
    EXPECT_TRUE(lints(text, &output)) << name.toStdString() << ":\n"
                                      << text.toStdString() << "\n"
                                      << output.toStdString();
}

// The snippets are bare statements, so they get an opening and a closing tag to make a file php -l
// accepts; the closing tag also ends the last statement.
QString wrapped(const QString& snippet) { return "<?php " + snippet + "?>"; }

TEST(PhpLint, EverySnippetAndThePagedPagePassTheSyntaxCheck)
{
    SUITE_REQUIRE_PEER(!php().isEmpty(), "php (php8.2-cli)");
    // The check itself catches a broken snippet.
    QString output;
    // Two string literals side by side with no operator are a parse error. This proves lints() can
    // return false, so the passing checks below mean something.
    EXPECT_FALSE(lints(wrapped("mysqli_query($polaczenie,\"a\" \"b\");"), &output));

    // Each piece could end or interpolate a PHP string if it were copied in as it is: double
    // quotes, a backslash before a quote, a semicolon, a dollar variable, braces, a backtick, a
    // comment marker and a trailing backslash.
    const QString awkwardSql = "SELECT * FROM `t` WHERE a = \"x\\\" ;$y\" AND b = '{z}' -- \\";
    // The second connection puts a quote, a backslash and a dollar into host, user, password and
    // database, and sets the last flag; the third has a non-empty password.
    const PhpCode::Connection connections[] = {
        {"localhost", "root", "", "test", false},
        {"db\"host\\", "u$er", "p\"a$s\\", "ba\"za$", true},
        {"h", "u", "sekret", "d", false},
    };
    for (const PhpCode::Connection& c : connections) {
        // The host names the failing connection in every message from this pass.
        SCOPED_TRACE(c.host.toStdString());
        expectLints("connection", wrapped(PhpCode::connectionCode(c)));
        // The form is linted unwrapped, because its text starts as HTML and opens its own PHP
        // tags, as the server test's "<TABLE><FORM" shows.
        expectLints("update form", PhpCode::updateForm("strona.php", "we`ird", {"id", "my col", "o'k\\"}, c));

        PhpCode::PagedPage page;
        page.header = "<TABLE>\r\n";
        page.footer = "</TABLE>\r\n";
        page.rowPattern = "<tr><td>{id}</td><td class=\"x\">{$nazwa}</td></tr>\r\n";
        page.sql = awkwardSql;
        page.documentCaption = "lista \"$1\".php";
        const auto shipped = TextFile::loadText(DataPaths::under("\\dane\\ktpl\\tbl_show.php"));
        // The paged page is built from this shipped template; without it the rest of the pass
        // cannot run.
        ASSERT_TRUE(shipped);
        page.templateText = *shipped;
        expectLints("paged page", PhpCode::pagedScript(page, c));
    }
    // These snippets do not depend on a connection, so they are checked once, each in its own
    // file.
    expectLints("mysql_query", wrapped(PhpCode::asQuery(awkwardSql)));
    expectLints("variable", wrapped(PhpCode::asVariable(awkwardSql)));
    expectLints("fetch", wrapped(PhpCode::fetchRow()));
    expectLints("echo", wrapped(PhpCode::echoField()));
}

// exitCode stays -1 when php did not exit normally, so a crash can never look like exit code 0.
struct PhpRun {
    QString out;
    QString errors;
    int exitCode = -1;
};

// The HTML a web server would send for the page, with $_GET and $_POST as
// given; the harness only points mysqli at the test server's socket or port.
PhpRun runPage(const QString& page, const QString& get = {}, const QString& post = {})
{
    const Kit::MySqlPeer peer = Kit::mysql();
    QString harness = "<?php\n";
    // One of the two ini defaults is set: the socket path when the test server has one, otherwise
    // the port. The generated code's own host and database then reach the test server unchanged.
    if (!peer.socket.isEmpty())
        harness += "ini_set('mysqli.default_socket', '" + peer.socket + "');\n";
    else
        harness += "ini_set('mysqli.default_port', '" + QString::number(peer.port) + "');\n";
    // get and post are the bodies of PHP array literals; for example "'strona' => '1'" gives $_GET
    // = ['strona' => '1'];. The closing ?> lets the page start with HTML or with its own <?php.
    harness += "$_GET = [" + get + "];\n$_POST = [" + post + "];\n?>";
    const QString path = Kit::tempDir() + "/page.php";
    // EXPECT and not ASSERT, since an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(TextFile::writeBytes(path, (harness + page).toUtf8()));
    QProcess p;
    p.start(php(), {path});
    EXPECT_TRUE(p.waitForFinished(60000));
    PhpRun r;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.errors = QString::fromUtf8(p.readAllStandardError());
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QString htmlOf(const QString& v)
{
    QString s = v;
    // The ampersand is replaced first so the entities added later are not escaped again; for
    // example a<"b becomes a&lt;&quot;b.
    s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;").replace("'", "&#039;");
    return s;
}

class PhpOnServer : public MySqlTest {
protected:
    void SetUp() override
    {
        MySqlTest::SetUp();
        // The base fixture may skip or fail; in that case php is not required and no table is
        // created.
        if (IsSkipped() || HasFailure())
            return;
        SUITE_REQUIRE_PEER(!php().isEmpty(), "php (php8.2-cli, php8.2-mysql)");
        createHostileTable();
    }
    PhpCode::Connection phpConnection() const
    {
        const ConnectionSettings s = settings();
        // The harness hands php the page as UTF-8.
        return {s.socket.isEmpty() ? "127.0.0.1" : "localhost", "root", "", m_database, false, PageEncoding::Utf8};
    }
    // It connects the panel's own connection and returns the result as CSV text, so two snapshots
    // of the table can be compared as strings.
    QString hostileRows(const QString& sql)
    {
        QString error;
        EXPECT_EQ(m_connection.connect(settings(), &error), MySqlConnection::ConnectResult::Connected);
        const StatementResult r = m_connection.run(sql);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return csvText(r.table);
    }
};

TEST_F(PhpOnServer, ThePagedPageShowsTheHostileRowsPageByPage)
{
    PhpCode::PagedPage page;
    page.header = "<TABLE>\r\n";
    page.footer = "</TABLE>\r\n";
    // The column names hold a space, Polish letters, a semicolon, a colon, a double quote and a
    // backtick, each placed inside the braces of a field.
    page.rowPattern = "<tr><td>{nr}</td><td>{ty tuł}</td><td>{o;pis}</td><td>{k:lucz}</td><td>{cy\"ta`t}</td></tr>\r\n";
    page.pageSize = 2;
    // A text ending in ";" and blanks, as typed into the panel.
    page.sql = "SELECT * FROM " + Hostile::quotedTable() + " ORDER BY nr; \r\n";
    page.documentCaption = "lista \"$1\".php";
    page.templateText = *TextFile::loadText(DataPaths::under("\\dane\\ktpl\\tbl_show.php"));
    const QString script = PhpCode::pagedScript(page, phpConnection());

    const QStringList values = Hostile::values();
    // This is the page count rounded up; for example 5 records at 2 per page give (5 + 1) / 2 = 3
    // pages.
    const int pages = (Hostile::recordCount() + 1) / 2;
    // The page number from the address is only ever a number, clamped to the pages there are.
    const struct {
        QString parameter;
        int page;
    } cases[] = {{"", 0}, {"'strona' => '1'", 1}, {"'strona' => '1 OR 1=1'", 1}, {"'strona' => '-5'", 0}, {"'strona' => '99'", pages - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter.toStdString());
        const PhpRun r = runPage(script, c.parameter);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.errors, "");
        EXPECT_TRUE(r.out.startsWith("<TABLE>")) << r.out.toStdString();
        EXPECT_TRUE(r.out.trimmed().endsWith("</TABLE>")) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("Błąd")) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("<script>"));
        // Rows on a page are two, or what is left; with 5 records, page 2 has 5 - 4 = 1 row.
        EXPECT_EQ(r.out.count("<tr>"), std::min(2, Hostile::recordCount() - 2 * c.page)) << r.out.toStdString();
        // Records are numbered from 1, so page p shows nr 2p+1 to 2p+2, ending at the last record.
        for (int nr = 2 * c.page + 1; nr <= std::min(2 * c.page + 2, Hostile::recordCount()); ++nr) {
            const QString v = htmlOf(values.value(nr - 1));
            // The expected row repeats that record's escaped value in all four text cells after
            // the number.
            const QString row = QString("<tr><td>%1</td><td>%2</td><td>%2</td><td>%2</td><td>%2</td></tr>").arg(nr).arg(v);
            EXPECT_TRUE(r.out.contains(row)) << row.toStdString() << "\n"
                                             << r.out.toStdString();
        }
        // The caption counts pages from 1, while the address counts from 0.
        EXPECT_TRUE(r.out.contains(QString("Strona %1 z %2").arg(c.page + 1).arg(pages))) << r.out.toStdString();
        // The caption's quotes appear as &quot; in the link, while $1 stays as it is, so no PHP
        // variable was interpolated.
        if (c.page > 0)
            EXPECT_TRUE(r.out.contains(QString("<A HREF=\"lista &quot;$1&quot;.php?strona=%1\">").arg(c.page - 1)));
        if (c.page + 1 < pages)
            EXPECT_TRUE(r.out.contains(QString("<A HREF=\"lista &quot;$1&quot;.php?strona=%1\">").arg(c.page + 1)));
        EXPECT_FALSE(r.out.contains("strona=-1"));
    }

    // A query the server refuses gives the page's own message, not a crash.
    page.sql = "SELECT * FROM brak_tabeli";
    // Exit code 0 together with the message shows the refusal was handled by the page and did not
    // end php with an error.
    const PhpRun bad = runPage(PhpCode::pagedScript(page, phpConnection()));
    EXPECT_EQ(bad.exitCode, 0) << bad.errors.toStdString();
    EXPECT_TRUE(bad.out.contains("<P>Błąd zapytania: ")) << bad.out.toStdString();
    EXPECT_TRUE(bad.out.contains("brak_tabeli")) << bad.out.toStdString();
}

TEST_F(PhpOnServer, TheUpdateFormShowsAFetchedRowAndSendsNothingOnGet)
{
    // Snapshot taken before any form is shown, so the page's GET can be checked against it at the
    // end.
    const QString before = hostileRows("SELECT * FROM " + Hostile::quotedTable() + " ORDER BY nr");
    const QStringList values = Hostile::values();
    // The records checked are the second, the third and the last.
    for (int nr : {2, 3, Hostile::recordCount()}) {
        SCOPED_TRACE(nr);
        // The fetch block opens the connection, stores the query and fetches its row before the
        // form, so the form has a fetched row to show. Its lines end in bare \r.
        const QString fetch = "<?php\r" + PhpCode::connectionCode(phpConnection())
            + PhpCode::asVariable("SELECT * FROM " + Hostile::quotedTable() + " WHERE nr = " + QString::number(nr)) + "\r"
            + PhpCode::fetchRow() + "\r?>\r\n";
        const QString form = PhpCode::updateForm("edycja.php", Hostile::table, Hostile::columns, phpConnection());
        const PhpRun r = runPage(fetch + form);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.errors, "");
        EXPECT_TRUE(r.out.startsWith("<TABLE><FORM ACTION=\"edycja.php\" METHOD=POST>")) << r.out.toStdString();
        // No "<?" left in the output shows that all of the PHP ran under the interpreter as
        // installed and none was printed as text.
        EXPECT_FALSE(r.out.contains("<?")) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("<script>"));
        EXPECT_TRUE(r.out.contains(QString("<INPUT TYPE=TEXT name=\"nr\" VALUE=\"%1\" >").arg(nr))) << r.out.toStdString();
        const QString v = htmlOf(values.value(nr - 1));
        EXPECT_TRUE(r.out.contains("<TR><TD>ty tuł:</TD><TD><INPUT TYPE=TEXT name=\"ty tuł\" VALUE=\"" + v + "\" >"))
            << r.out.toStdString();
        // The double quote in the column name is escaped in both the label and the name attribute,
        // while the backtick stays.
        EXPECT_TRUE(r.out.contains("<TR><TD>cy&quot;ta`t:</TD><TD><INPUT TYPE=TEXT name=\"cy&quot;ta`t\" VALUE=\"" + v + "\" >"))
            << r.out.toStdString();
    }
    // An unchanged table after every GET shows the form writes nothing when no POST arrives.
    EXPECT_EQ(hostileRows("SELECT * FROM " + Hostile::quotedTable() + " ORDER BY nr"), before);
}

TEST_F(PhpOnServer, TheSnippetsRunInTheOrderTheMenuOffersThem)
{
    // In the C++ literal the four backslashes make two characters, which SQL reads as one stored
    // backslash. That is why the expected output ends in a single backslash.
    const QString insert = "INSERT INTO " + Hostile::quotedTable() + " (nr, `ty tuł`) VALUES (99, 'ąę \"$x\" 🎉 \\\\')";
    // The snippets are chained in one script: connect, run the insert, then echo the aliased
    // field. After that the row is fetched and its column is echoed after a "|".
    const QString page = "<?php\r" + PhpCode::connectionCode(phpConnection()) + PhpCode::asQuery(insert) + "\r"
        + PhpCode::asVariable("SELECT `ty tuł` AS nazwa_pola FROM " + Hostile::quotedTable() + " WHERE nr = 99") + "\r"
        + PhpCode::echoField() + "\r"
        + PhpCode::asVariable("SELECT * FROM " + Hostile::quotedTable() + " WHERE nr = 99") + "\r" + PhpCode::fetchRow()
        + "\recho '|' . $rzad['ty tuł'];\r?>";
    const PhpRun r = runPage(page);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, "");
    // The two echoes show the same text with nothing between them but "|", and the output ends
    // there because the page ends at ?>.
    EXPECT_EQ(r.out, "ąę \"$x\" 🎉 \\|ąę \"$x\" 🎉 \\");
}

} // namespace
