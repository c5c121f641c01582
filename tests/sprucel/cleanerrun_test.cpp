/*
 * Runs runCleaner on jobs built in folders whose names hold blanks, and checks the CleanerOutcome
 * it returns. The program is either real tidy, set up by installRealCleaner and skipped where tidy
 * is absent, or a shell script from writeScript. Such a script gets -m, -config, the config path
 * and the path of the page's copy as its four arguments. Every run is also checked to leave the
 * page's bytes alone and to remove its folder under workRoot, whatever the outcome.
 */
#include "fakecleaner.h"
#include "sprucel/cleanerrun.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace SprucelKit;
using Status = CleanerOutcome::Status;

namespace {

// A program folder and a page, both in folders whose names hold blanks.
class CleanerRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString root = Kit::tempDir();
        programDir = root + QStringLiteral("/program z odstępami/parser");
        pageDir = root + QStringLiteral("/moje strony/nowa witryna");
        workRoot = root + QStringLiteral("/praca");
        QDir().mkpath(programDir);
        QDir().mkpath(workRoot);
    }

    // Writes the page afresh on each call, so a loop can reuse one page path. It returns a job
    // with default settings, the report beside the program and a 20 s limit, which the hang cases
    // shorten.
    CleanerJob job(const QString& program, const QByteArray& page)
    {
        const QString path = pageDir + QStringLiteral("/strona główna.html");
        writeFile(path, page);
        CleanerJob j;
        j.program = program;
        j.page = path;
        j.settings = CleanerSettings::defaults();
        j.reportPath = programDir + QStringLiteral("/raport.html");
        j.timeoutMs = 20000;
        j.workRoot = workRoot;
        return j;
    }

    QString programDir, pageDir, workRoot;
};

} // namespace

TEST_F(CleanerRunTest, RealCleanerCleansACopyAndKeepsThePageAndItsBytes)
{
    SUITE_REQUIRE_PEER(tidyAvailable(), "tidy");
    CleanerJob j = job(installRealCleaner(programDir), cp1250Page());
    // The page is made read-only, so the run has to work on a copy; the unchanged modified time
    // below shows the page itself was never written.
    QFile::setPermissions(j.page, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QDateTime modified = QFileInfo(j.page).lastModified();

    const CleanerOutcome out = runCleaner(j);

    ASSERT_EQ(out.status, Status::Cleaned) << out.detail.toStdString();
    EXPECT_LE(out.exitCode, 1);
    EXPECT_EQ(readFile(j.page), cp1250Page());
    EXPECT_EQ(QFileInfo(j.page).lastModified(), modified);
    // Only the page itself lies in its folder afterwards, so the run left nothing beside it.
    EXPECT_EQ(QDir(pageDir).entryList(QDir::Files), QStringList {QStringLiteral("strona główna.html")});

    // What tidy itself makes of the page with the same options.
    const QByteArray expected = tidyDirectly(cp1250Page(), cleanerConfigBytes(j.settings, Kit::tempDir() + "/direct.html"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(out.text, expected);
    EXPECT_NE(out.text, cp1250Page());
    // The encoding test below gives cp1250Page char-encoding: raw, so utf8Page stays false here.
    EXPECT_FALSE(out.utf8Page);
    // char-encoding: raw lets the code page's letters through untouched.
    EXPECT_TRUE(out.text.contains("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1")) << out.text.toStdString();

    // The report the cleaner wrote ends up at reportPath as an HTML page: its text sits in a pre
    // block with < and > escaped, the form reportAsHtml gives plain text.
    ASSERT_TRUE(out.reportWritten) << out.reportError.toStdString();
    const QByteArray report = readFile(j.reportPath);
    EXPECT_TRUE(report.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(report.contains("<pre>"));
    EXPECT_TRUE(report.contains("&lt;img&gt;")) << report.toStdString();
    EXPECT_TRUE(folderIsEmpty(workRoot));
}

// Read byte by byte, the A0 that ends 你 would pass for a no-break space
// and come back as a blank; read as UTF-8, every letter stays whole.
TEST_F(CleanerRunTest, RealCleanerCleansAUtf8PageAsUtf8)
{
    SUITE_REQUIRE_PEER(tidyAvailable(), "tidy");
    CleanerJob j = job(installRealCleaner(programDir), utf8CjkPage());

    const CleanerOutcome out = runCleaner(j);

    ASSERT_EQ(out.status, Status::Cleaned) << out.detail.toStdString();
    EXPECT_TRUE(out.utf8Page);
    EXPECT_EQ(readFile(j.page), utf8CjkPage());
    const QByteArray expected
        = tidyDirectly(utf8CjkPage(), cleanerConfigBytes(j.settings, Kit::tempDir() + "/direct.html", true));
    EXPECT_EQ(out.text, expected);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(out.text);
    ASSERT_FALSE(utf8.hasError()) << out.text.toStdString();
    // Every 你 in the page's bytes must come back whole in the decoded result.
    EXPECT_EQ(text.count(u'你'), utf8CjkPage().count("\xE4\xBD\xA0"));
    EXPECT_TRUE(text.contains(QStringLiteral("zażółć gęślą jaźń"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<PRE>你 你你"))) << text.toStdString();

    // The same page cleaned byte by byte loses letters: what the above mends.
    const QByteArray raw = tidyDirectly(utf8CjkPage(), cleanerConfigBytes(j.settings, Kit::tempDir() + "/raw.html"));
    // Strictly fewer: the byte-wise run loses at least one 你, which the utf8 choice avoids.
    EXPECT_LT(QString::fromUtf8(raw).count(u'你'), text.count(u'你')) << raw.toStdString();
}

// A code-page page is still cleaned byte by byte.
TEST_F(CleanerRunTest, OnlyAPageInUtf8IsCleanedAsUtf8)
{
    // The script copies the config's char-encoding line into the copy, so the outcome's text names
    // the encoding runCleaner chose for each page.
    const QString echoConfig = writeScript(programDir + "/scour.open", "grep char-encoding \"$3\" > \"$4\"");
    // Pure ASCII gets raw too: utf8 is chosen only for pages with UTF-8 beyond ASCII, or for the
    // marked page of the fourth case.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {cp1250Page(), "char-encoding: raw"},
        {"<p>ascii only</p>", "char-encoding: raw"},
        {utf8CjkPage(), "char-encoding: utf8"},
        {"\xEF\xBB\xBF<p>marked</p>", "char-encoding: utf8"},
        // Polish letters in UTF-8.
        {"<p>\xC5\xBC\xC3\xB3\xC5\x82w</p>", "char-encoding: utf8"},
    };
    for (const auto& [page, line] : cases) {
        SCOPED_TRACE(page.toStdString());
        const CleanerOutcome out = runCleaner(job(echoConfig, page));
        ASSERT_EQ(out.status, Status::Cleaned) << out.detail.toStdString();
        EXPECT_EQ(out.text.trimmed(), line);
        // utf8Page follows the same choice as the config line.
        EXPECT_EQ(out.utf8Page, line.endsWith("utf8"));
    }
}

TEST_F(CleanerRunTest, RealCleanerOnAPageWithErrorsReportsItsErrorExit)
{
    SUITE_REQUIRE_PEER(tidyAvailable(), "tidy");
    CleanerJob j = job(installRealCleaner(programDir), brokenPage());

    const CleanerOutcome out = runCleaner(j);

    EXPECT_EQ(out.status, Status::Errors);
    // tidy's exit 2 on this page gives Errors with no text at all, yet its report is still
    // written.
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_TRUE(out.text.isEmpty());
    EXPECT_EQ(readFile(j.page), brokenPage());
    EXPECT_TRUE(out.reportWritten);
    EXPECT_TRUE(readFile(j.reportPath).contains("foo:bar")) << readFile(j.reportPath).toStdString();
    EXPECT_TRUE(folderIsEmpty(workRoot));
}

TEST_F(CleanerRunTest, CleanerGetsAnArgumentListWithAbsolutePathsInItsOwnFolder)
{
    const QString capture = Kit::tempDir() + QStringLiteral("/capture.txt");
    // The script writes its arguments one per line, then its working folder, then the config it
    // was given. It also appends x to the copy, so the returned text proves the copy was read
    // back.
    const QString program = writeScript(programDir + QStringLiteral("/scour.open"),
                                        "{ printf '%s\\n' \"$@\"; pwd; cat \"$3\"; } > '" + capture.toUtf8()
                                            + "'\nprintf 'x' >> \"$4\"");
    // The page holds quote, semicolon, backquote and dollar; the returned text must be those bytes
    // plus the x, unchanged.
    CleanerJob j = job(program, QByteArrayLiteral("<p>a\"b;c`d$e</p>\n"));
    j.settings.altText = QStringLiteral("opis obrazka");

    const CleanerOutcome out = runCleaner(j);

    ASSERT_EQ(out.status, Status::Cleaned) << out.detail.toStdString();
    EXPECT_EQ(out.text, QByteArrayLiteral("<p>a\"b;c`d$e</p>\nx"));
    const QStringList seen = QString::fromUtf8(readFile(capture)).split(u'\n');
    ASSERT_GE(seen.size(), 6);
    EXPECT_EQ(seen[0], QStringLiteral("-m"));
    EXPECT_EQ(seen[1], QStringLiteral("-config"));
    // The cleaner runs in a fresh folder named sprucel-… under workRoot, and both the config and
    // the copy lie in it.
    const QString work = seen[4];
    EXPECT_TRUE(work.startsWith(workRoot + QStringLiteral("/sprucel-"))) << work.toStdString();
    EXPECT_EQ(seen[2], work + QStringLiteral("/config.txt"));
    EXPECT_EQ(seen[3], work + QStringLiteral("/strona główna.htmla"));
    // cat wrote the config's CR LF lines. Splitting on LF leaves each CR at its line's end, so
    // joining with LF restores the exact bytes. The error-file line must point at raport.html in
    // the work folder, not at the job's reportPath.
    const QString config = seen.mid(5).join(u'\n');
    EXPECT_EQ(config.toUtf8(), cleanerConfigBytes(j.settings, work + QStringLiteral("/raport.html")))
        << config.toStdString();
    EXPECT_TRUE(folderIsEmpty(workRoot));
}

TEST_F(CleanerRunTest, FailuresEndInADefinedStateAndNeverPassForAResult)
{
    struct Case {
        const char* name;
        QByteArray script; // empty: no cleaner at all
        Status expected;
        bool executable = true;
    };
    // An empty script means no file at all, and executable false leaves the script without execute
    // rights. A shell that execs a missing file ends with 127, and one that execs a file it cannot
    // run ends with 126. Both are expected as FailedToStart, not as an error exit. A removed copy
    // must give NoResult, and a script that signals itself with SEGV must give Crashed.
    const Case cases[] = {
        {"missing", {}, Status::FailedToStart},
        {"not executable", "exit 0", Status::FailedToStart, false},
        // The wrapper stands, the cleaner it runs does not (gone from its folder or the PATH).
        {"wrapper without its cleaner", "exec /nonexistent/tidy \"$@\"", Status::FailedToStart},
        {"wrapper with a cleaner it cannot run", "exec /dev/null \"$@\"", Status::FailedToStart},
        {"exits 2", "exit 2", Status::Errors},
        {"exits 7", "echo oops >&2; exit 7", Status::Errors},
        {"hangs", "exec sleep 30", Status::TimedOut},
        {"deletes the copy", "rm -f \"$4\"", Status::NoResult},
        {"crashes", "kill -SEGV $$", Status::Crashed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = programDir + QStringLiteral("/scour.open");
        QFile::remove(program);
        if (!c.script.isEmpty()) {
            writeScript(program, c.script);
            if (!c.executable)
                QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        CleanerJob j = job(program, cp1250Page());
        // Short only for the cleaner that hangs: on a busy machine a shell
        // that ends at once can take longer than a short limit to start.
        const bool hangs = c.expected == Status::TimedOut;
        j.timeoutMs = hangs ? 400 : 20000;
        // A stale report is written before each run. Every one of these failures must remove it,
        // so no old report can pass for this run's report.
        writeFile(j.reportPath, "stale report of an earlier run");

        QElapsedTimer clock;
        clock.start();
        const CleanerOutcome out = runCleaner(j);

        EXPECT_EQ(out.status, c.expected) << out.detail.toStdString();
        if (hangs) {
            // sleep 30 against a 400 ms limit: ending well under 25 s means the process was
            // stopped, not waited out.
            EXPECT_LT(clock.elapsed(), 25000) << "the hanging cleaner was not stopped";
        }
        EXPECT_TRUE(out.text.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(j.reportPath));
        EXPECT_FALSE(out.reportWritten);
        EXPECT_EQ(readFile(j.page), cp1250Page());
        EXPECT_TRUE(folderIsEmpty(workRoot));
        // Errors is the only status here allowed to come without detail.
        if (c.expected != Status::Errors) {
            EXPECT_FALSE(out.detail.isEmpty());
        }
    }
}

TEST_F(CleanerRunTest, MissingPageIsReportedAndNothingRuns)
{
    const QString capture = Kit::tempDir() + QStringLiteral("/ran");
    // The script would leave a file if it ran. Since the page is removed first, runCleaner must
    // give up before starting anything.
    CleanerJob j = job(writeScript(programDir + QStringLiteral("/scour.open"), "touch '" + capture.toUtf8() + "'"),
                       "x");
    QFile::remove(j.page);

    const CleanerOutcome out = runCleaner(j);

    EXPECT_EQ(out.status, Status::PageUnreadable);
    EXPECT_FALSE(out.detail.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(capture));
    EXPECT_TRUE(folderIsEmpty(workRoot));
}

TEST(CleanerReport, PlainTextBecomesAnEscapedPageAndHtmlIsKept)
{
    // Plain text becomes a doctype page with the text in a pre block. <, > and & are escaped;
    // quotes and bytes above 127 pass through unchanged.
    const QByteArray text = "line 1 column 1 - Warning: <img> lacks \"alt\" & more\n\xB9\n";
    const QByteArray page = reportAsHtml(text);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.contains("<pre>\nline 1 column 1 - Warning: &lt;img&gt; lacks \"alt\" &amp; more\n\xB9\n</pre>"))
        << page.toStdString();
    EXPECT_FALSE(page.contains("<img>"));

    // Text that is already an HTML page after leading white space comes back unchanged. Empty text
    // still gives a page with a pre block.
    const QByteArray html = "\n  <html><body>ok</body></html>";
    EXPECT_EQ(reportAsHtml(html), html);
    EXPECT_TRUE(reportAsHtml({}).contains("<pre>"));
}
