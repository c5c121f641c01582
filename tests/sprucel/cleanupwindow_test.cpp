/*
 * Drives CleanupWindow through its widgets, found by object name. The cleaner is a shell script or
 * real tidy, dialogs are answered by a scripted prompt that each test primes beforehand, and a
 * recording shell notes what would be opened. The fixture builds the program, page and work
 * folders and the Settings a window is made from. Each test makes and shows a window, clicks or
 * types, and checks the status bar, which widgets are enabled or visible, what was saved, shown or
 * opened, and that the work folder is empty again. Further tests cover the stored settings file, a
 * golden configuration per option and the credits panel.
 */
#include "fakecleaner.h"
#include "platform/ui/shell.h"
#include "sprucel/cleanupwindow.h"
#include "sprucel/codeview.h"
#include "sprucel/creditsscroller.h"
#include "sprucel/htmlcolours.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

using namespace SprucelKit;

namespace {

// Title of the window's error boxes; prompt expectations match on it and on a fragment of the
// message.
const QString kError = QStringLiteral("Błąd:");
// Same string as kReport in the config tests, and the default case below also compares with
// config_default.txt. So the window's untouched settings must give the same bytes as
// CleanerSettings::defaults().
const QString kGoldenReport = QStringLiteral("/srv/strony www/parser/raport.html");

class SprucelWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = Kit::tempDir();
        programDir = root + QStringLiteral("/suite z odstępami/parser");
        pageDir = root + QStringLiteral("/strony www");
        workRoot = root + QStringLiteral("/praca");
        QDir().mkpath(programDir);
        QDir().mkpath(pageDir);
        QDir().mkpath(workRoot);
        settings.programDir = programDir;
        // The ini's folders are not made here, and the settings test finds the file after close,
        // so the window creates the folders it writes into.
        settings.iniPath = root + QStringLiteral("/config/sprucel/sprucel.ini");
        settings.reportFallbackDir = root + QStringLiteral("/cache/sprucel");
        settings.workRoot = workRoot;
        // 20 s keeps quick scripts from timing out on a slow machine; the hang cases lower it
        // themselves.
        settings.timeoutMs = 20000;
    }

    QString page(const QByteArray& bytes, const QString& name = QStringLiteral("moja strona.html"))
    {
        const QString path = pageDir + u'/' + name;
        writeFile(path, bytes);
        return path;
    }

    std::unique_ptr<CleanupWindow> make()
    {
        // Shown at once because tests check isVisible on its children, which stays false inside a
        // window that was never shown.
        auto w = std::make_unique<CleanupWindow>(settings);
        w->show();
        return w;
    }

    // A cleaner that appends "!" to the copy, as a stand-in for a quick clean run.
    QString quickCleaner()
    {
        return writeScript(programDir + QStringLiteral("/scour.open"), "printf '!' >> \"$4\"");
    }

    template <typename T>
    static T* child(CleanupWindow& w, const char* name)
    {
        // A missing child records a failure that names it; the null pointer is still returned.
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString status(CleanupWindow& w) { return w.statusBar()->currentMessage(); }
    // The click returns only once the run has ended, as the timer test shows, so results can be
    // checked right after it.
    static void clean(CleanupWindow& w) { child<QToolButton>(w, "SpeedButton2")->click(); }

    // What a run that ended, well or not, leaves behind.
    void expectIdle(CleanupWindow& w)
    {
        EXPECT_FALSE(w.running());
        EXPECT_EQ(status(w), QStringLiteral("Wolny ..."));
        EXPECT_TRUE(child<QToolButton>(w, "SpeedButton2")->isEnabled());
        EXPECT_TRUE(child<QToolButton>(w, "SpeedButton1")->isEnabled());
        EXPECT_TRUE(folderIsEmpty(workRoot));
    }

    QString root, programDir, pageDir, workRoot;
    CleanupWindow::Settings settings;
};

} // namespace

TEST_F(SprucelWindowTest, WithoutAPageNothingCanBeCleaned)
{
    auto w = make();
    EXPECT_FALSE(child<QToolButton>(*w, "SpeedButton2")->isEnabled());
    EXPECT_EQ(status(*w), QStringLiteral("Wolny ..."));
    EXPECT_FALSE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tervion Sprucel 1.0"));
    // Sixteen entries, the same 16 option lines the config test counts.
    EXPECT_EQ(child<QListWidget>(*w, "CheckListBox1")->count(), 16);
}

TEST_F(SprucelWindowTest, StartedWithAPageItWaitsForSprzataj)
{
    const QString ran = root + QStringLiteral("/ran");
    writeScript(programDir + QStringLiteral("/scour.open"), "touch '" + ran.toUtf8() + "'");
    page("<p>x</p>");
    // A relative argument is taken against the folder sprucel was started in.
    const QString before = QDir::currentPath();
    QDir::setCurrent(pageDir);
    settings.argument = QStringLiteral("moja strona.html");
    auto w = make();
    // The window resolves the argument while it is made, so the old current folder can be put back
    // right after make.
    QDir::setCurrent(before);

    const QString expected = pageDir + QStringLiteral("/moja strona.html");
    EXPECT_EQ(w->sourceFileName(), expected);
    EXPECT_TRUE(child<QToolButton>(*w, "SpeedButton2")->isEnabled());
    EXPECT_EQ(status(*w), QStringLiteral("Otwarty plik ") + expected + QStringLiteral(", kliknij SPRZATAJ!"));
    EXPECT_FALSE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
    // Gives a run time to start, had opening the page started one; the ran file would then exist.
    QTest::qWait(300);
    EXPECT_FALSE(QFileInfo::exists(ran));
}

TEST_F(SprucelWindowTest, OpeningAPageMakesItTheOneToClean)
{
    const QString path = page("<p>x</p>");
    auto w = make();
    // A dialog closed without an answer leaves no page and SpeedButton2 disabled.
    Kit::prompt().expect(QStringLiteral("Otwórz ..."), ScriptedPrompt::NoAnswer {});
    child<QToolButton>(*w, "SpeedButton1")->click();
    EXPECT_TRUE(w->sourceFileName().isEmpty());
    EXPECT_FALSE(child<QToolButton>(*w, "SpeedButton2")->isEnabled());

    Kit::prompt().expectFile(QStringLiteral("Otwórz ..."), path);
    child<QToolButton>(*w, "SpeedButton1")->click();
    EXPECT_EQ(w->sourceFileName(), path);
    EXPECT_TRUE(child<QToolButton>(*w, "SpeedButton2")->isEnabled());
    EXPECT_EQ(status(*w), QStringLiteral("Otwarty plik ") + path + QStringLiteral(", kliknij SPRZATAJ!"));
    EXPECT_TRUE(Kit::prompt().records().back().text.contains(QStringLiteral("*.html *.htm *.php *.php4 *.php3")));
}

// One golden configuration for the defaults and one for each option changed
// in the window.
struct OptionCase {
    // Used both as the golden file's suffix and as the test instance's name.
    std::string name;
    std::function<void(CleanupWindow&)> change;
};

class SprucelOptionTest : public SprucelWindowTest, public testing::WithParamInterface<OptionCase> { };

TEST_P(SprucelOptionTest, ConfigurationMatchesItsGoldenFile)
{
    auto w = make();
    GetParam().change(*w);
    Kit::expectGolden(QStringLiteral("sprucel/golden/config_%1.txt").arg(QString::fromStdString(GetParam().name)),
                      cleanerConfigBytes(w->cleanerSettings(), kGoldenReport));
}

namespace {
std::vector<OptionCase> optionCases()
{
    std::vector<OptionCase> cases;
    cases.push_back({"default", [](CleanupWindow&) {}});
    for (int i = 0; i < kCleanerOptionCount; ++i) {
        std::string name = cleanerOptions()[i].name.toStdString();
        // GoogleTest parameter names may hold only letters, digits and underscores, so each dash
        // in an option name becomes an underscore.
        std::replace(name.begin(), name.end(), '-', '_');
        cases.push_back({name, [i](CleanupWindow& w) {
                             QListWidgetItem* item = w.findChild<QListWidget*>("CheckListBox1")->item(i);
                             // The tick is flipped rather than set, so each case differs from the
                             // default whatever that default is.
                             item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                         }});
    }
    // Each of the last four cases changes one field, named after the option its golden file
    // covers.
    cases.push_back({"inline_tags_empty", [](CleanupWindow& w) { w.findChild<QLineEdit*>("Edit971")->clear(); }});
    cases.push_back({"blocklevel_tags_empty", [](CleanupWindow& w) { w.findChild<QLineEdit*>("Edit972")->clear(); }});
    cases.push_back({"alt_text", [](CleanupWindow& w) { w.findChild<QLineEdit*>("Edit973")->setText("obrazek"); }});
    cases.push_back({"wrap", [](CleanupWindow& w) { w.findChild<QSpinBox*>("SpinEdit1")->setValue(72); }});
    return cases;
}
} // namespace

// Each instance is named after its case, so a failure reads, for example,
// Options/SprucelOptionTest.ConfigurationMatchesItsGoldenFile/wrap.
INSTANTIATE_TEST_SUITE_P(Options, SprucelOptionTest, testing::ValuesIn(optionCases()),
                         [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

TEST_F(SprucelWindowTest, RealCleanerShowsTheCleanedTextAndReportAndSaves)
{
    SUITE_REQUIRE_PEER(tidyAvailable(), "tidy");
    installRealCleaner(programDir);
    const QString path = page(cp1250Page());
    settings.argument = path;
    auto w = make();

    clean(*w);

    expectIdle(*w);
    ASSERT_TRUE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
    EXPECT_EQ(readFile(path), cp1250Page());
    const QByteArray expected = tidyDirectly(cp1250Page(), cleanerConfigBytes(w->cleanerSettings(), "/tmp/r.html"));
    // The expected view text is tidy's own output passed through ResultText::fromBytes.
    const ResultText expectedText = ResultText::fromBytes(expected);
    EXPECT_EQ(child<CodeView>(*w, "SynEdit1")->rawText(), expectedText.text);

    child<QPushButton>(*w, "Button1")->click();
    // The program folder exists here, so the report lies beside the cleaner, and Button1 hands
    // that path to the shell.
    EXPECT_EQ(Shell::recorded(), QStringList {programDir + QStringLiteral("/raport.html")});
    EXPECT_TRUE(readFile(programDir + QStringLiteral("/raport.html")).contains("<pre>"));

    // Filter 2 on a bare name saves as wynik.xml. The saved bytes are tidy's, with every LF turned
    // into CR LF.
    Kit::prompt().expectFile(QStringLiteral("Zapisz..."), pageDir + QStringLiteral("/wynik"), 2);
    child<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(Kit::prompt().records().back().value, path); // proposed: the page's own name
    EXPECT_EQ(readFile(pageDir + QStringLiteral("/wynik.xml")), QByteArray(expected).replace("\n", "\r\n"));

    // A name already ending in .htm keeps it under filter 1 and does not gain .html.
    Kit::prompt().expectFile(QStringLiteral("Zapisz..."), pageDir + QStringLiteral("/wynik.htm"), 1);
    child<QPushButton>(*w, "Button2")->click();
    EXPECT_TRUE(QFileInfo::exists(pageDir + QStringLiteral("/wynik.htm")));
    EXPECT_FALSE(QFileInfo::exists(pageDir + QStringLiteral("/wynik.htm.html")));
    EXPECT_EQ(readFile(path), cp1250Page());
}

// A UTF-8 page with CJK letters and no-break spaces comes back whole, is
// shown as UTF-8 and saved as UTF-8.
TEST_F(SprucelWindowTest, RealCleanerShowsAUtf8PageAsUtf8)
{
    SUITE_REQUIRE_PEER(tidyAvailable(), "tidy");
    installRealCleaner(programDir);
    const QString path = page(utf8CjkPage());
    settings.argument = path;
    auto w = make();

    clean(*w);

    expectIdle(*w);
    ASSERT_TRUE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
    // A valid UTF-8 result raises no dialog at all.
    EXPECT_TRUE(Kit::prompt().records().isEmpty());
    const QString shown = child<CodeView>(*w, "SynEdit1")->rawText();
    EXPECT_EQ(shown.count(u'你'), utf8CjkPage().count("\xE4\xBD\xA0")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("zażółć gęślą jaźń"))) << shown.toStdString();
    EXPECT_EQ(w->result().encoding, TextFile::Encoding::Utf8);

    Kit::prompt().expectFile(QStringLiteral("Zapisz..."), pageDir + QStringLiteral("/wynik.html"), 1);
    child<QPushButton>(*w, "Button2")->click();
    const QByteArray saved = readFile(pageDir + QStringLiteral("/wynik.html"));
    // Saving writes the shown text with CR LF line ends plus one more CR LF at the end, in UTF-8
    // as the result's encoding says.
    EXPECT_EQ(QString::fromUtf8(saved), QString(shown).replace("\n", "\r\n") + QStringLiteral("\r\n"));
    EXPECT_EQ(readFile(path), utf8CjkPage());
}

// A result that is no longer UTF-8 is still shown, every byte kept, and the
// user is told.
TEST_F(SprucelWindowTest, AResultThatDoesNotFitItsPagesEncodingIsShownWithAMessage)
{
    // 你 cut short before a blank, as a byte-wise cleaner leaves it.
    writeScript(programDir + QStringLiteral("/scour.open"), "printf '<p>\\344\\275 x</p>\\n' > \"$4\"");
    settings.argument = page(utf8CjkPage());
    auto w = make();

    // The expectation is set before the click because the message box comes while the click is
    // still running.
    Kit::prompt().expect(kError, QMessageBox::Ok, QStringLiteral("nie jest poprawnym tekstem UTF-8"));
    clean(*w);

    EXPECT_TRUE(Kit::prompt().pending().isEmpty());
    expectIdle(*w);
    ASSERT_TRUE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
    // The invalid bytes are kept as the script wrote them; only the LF became CR LF.
    EXPECT_EQ(w->result().toBytes(), QByteArray("<p>\xE4\xBD x</p>\r\n"));

    // A code-page page's result is the code page's, with no message.
    settings.argument = page(cp1250Page(), QStringLiteral("cp.html"));
    writeScript(programDir + QStringLiteral("/scour.open"), "printf '<p>\\271\\240x</p>\\n' > \"$4\"");
    auto other = make();
    // Counting the earlier records lets the second window prove it asked nothing.
    const qsizetype asked = Kit::prompt().records().size();
    clean(*other);
    EXPECT_EQ(Kit::prompt().records().size(), asked);
    // The code-page result is read with the code page: octal 240 shows as U+00A0.
    EXPECT_EQ(child<CodeView>(*other, "SynEdit1")->rawText(), QStringLiteral("<p>ą\u00A0x</p>"));
}

TEST_F(SprucelWindowTest, PageWithErrorsIsReportedNotShown)
{
    SUITE_REQUIRE_PEER(tidyAvailable(), "tidy");
    installRealCleaner(programDir);
    settings.argument = page(brokenPage());
    auto w = make();

    // Answering Yes to the error box opens the report through the shell, as the recorded path
    // shows; no result is shown.
    Kit::prompt().expect(kError, QMessageBox::Yes, QStringLiteral("znalazł w stronie błędy (kod wyjścia 2)"));
    clean(*w);

    expectIdle(*w);
    EXPECT_FALSE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
    EXPECT_EQ(Shell::recorded(), QStringList {programDir + QStringLiteral("/raport.html")});
    EXPECT_EQ(readFile(settings.argument), brokenPage());
}

TEST_F(SprucelWindowTest, CleanerFailuresGiveTheirMessage)
{
    struct Case {
        const char* name;
        QByteArray script; // empty: no cleaner
        const char* message;
    };
    // The hanging case's 400 ms limit is reported as 1 s. Exit 2 from a script that wrote no
    // report still gives the errors message.
    const Case cases[] = {
        {"missing", {}, "Nie można uruchomić programu czyszczącego"},
        {"hangs", "exec sleep 30", "nie skończył pracy w ciągu 1 s"},
        {"deletes the copy", "rm -f \"$4\"", "nie zostawił wyniku"},
        {"exits 2 without a report", "exit 2", "znalazł w stronie błędy"},
    };
    settings.argument = page(cp1250Page());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Short only for the cleaner that hangs: on a busy machine a shell
        // that ends at once can take longer than a short limit to start.
        settings.timeoutMs = std::string_view(c.name) == "hangs" ? 400 : 20000;
        // Each case starts with no program, so a script from the previous case cannot linger.
        const QString program = programDir + QStringLiteral("/scour.open");
        QFile::remove(program);
        if (!c.script.isEmpty())
            writeScript(program, c.script);
        auto w = make();

        Kit::prompt().expect(kError, QMessageBox::Ok, QString::fromUtf8(c.message));
        clean(*w);

        EXPECT_TRUE(Kit::prompt().pending().isEmpty());
        expectIdle(*w);
        EXPECT_FALSE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
        EXPECT_EQ(readFile(settings.argument), cp1250Page());
    }
}

// The result makes the window taller; it stays on the screen, and fits one
// of 768 lines.
TEST_F(SprucelWindowTest, ResultKeepsTheWindowOnTheScreen)
{
    quickCleaner();
    settings.argument = page("<p>x</p>");
    auto w = make();
    QCoreApplication::processEvents();
    const QRect area = w->screen()->availableGeometry();

    clean(*w);
    QCoreApplication::processEvents();
    ASSERT_TRUE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
    const QRect frame = w->frameGeometry();
    EXPECT_LE(frame.height(), 700);
    EXPECT_GE(frame.top(), area.top());
    EXPECT_GE(frame.left(), area.left());
    // When the frame is taller than the available area, the window keeps its top on the area's top
    // instead of its bottom on the bottom.
    if (frame.height() <= area.height())
        EXPECT_LE(frame.bottom(), area.bottom());
    else
        EXPECT_EQ(frame.top(), area.top());
    EXPECT_LE(frame.right(), area.right());
}

TEST_F(SprucelWindowTest, SprzatajIsDisabledWhileARunIsGoing)
{
    const QString runs = root + QStringLiteral("/runs");
    const QString go = root + QStringLiteral("/go");
    // The cleaner goes on only once the test has looked at the window.
    writeScript(programDir + QStringLiteral("/scour.open"),
                "echo run >> '" + runs.toUtf8() + "'\nwhile [ ! -e '" + go.toUtf8()
                    + "' ]; do sleep 0.05; done\nprintf '!' >> \"$4\"");
    settings.argument = page("<p>x</p>");
    auto w = make();

    bool checked = false;
    QTimer look;
    look.setInterval(20);
    // The timer fires every 20 ms inside the click's run and acts once the runs file shows the
    // cleaner has started.
    QObject::connect(&look, &QTimer::timeout, w.get(), [&] {
        if (!QFileInfo::exists(runs) || checked)
            return;
        look.stop();
        checked = true;
        EXPECT_TRUE(w->running());
        EXPECT_EQ(status(*w), QStringLiteral("Pracuje ..."));
        EXPECT_FALSE(child<QToolButton>(*w, "SpeedButton2")->isEnabled());
        EXPECT_FALSE(child<QToolButton>(*w, "SpeedButton1")->isEnabled());
        // Both the button and clean() are tried during the run. The single run line in the runs
        // file afterwards shows both were ignored.
        clean(*w);
        w->clean();
        // Creating go lets the script append ! and end.
        QFile(go).open(QIODevice::WriteOnly);
    });
    look.start();
    clean(*w);

    EXPECT_TRUE(checked);
    expectIdle(*w);
    EXPECT_EQ(readFile(runs), QByteArray("run\n"));
    EXPECT_TRUE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
    const CodeView* view = child<CodeView>(*w, "SynEdit1");
    EXPECT_EQ(view->rawText(), QStringLiteral("<p>x</p>!"));
    // Coloured as HTML: the tag name has the tag colour.
    const auto formats = view->document()->firstBlock().layout()->formats();
    ASSERT_FALSE(formats.isEmpty());
    // The first coloured range begins at 1, after the opening <, where the tag name p starts.
    EXPECT_EQ(formats.first().start, 1);
    EXPECT_EQ(formats.first().format.foreground(), HtmlColours::format(HtmlColours::Part::Tag).foreground());
}

TEST_F(SprucelWindowTest, SavingAsksBeforeReplacingAFileTheDialogDidNotName)
{
    quickCleaner();
    settings.argument = page("<p>x</p>\n");
    auto w = make();
    clean(*w);
    const QString target = pageDir + QStringLiteral("/wynik.html");
    writeFile(target, "mine");

    // A bare name under filter 1 becomes wynik.html, which the dialog never showed, so the window
    // asks first. No keeps mine; Yes writes the result.
    Kit::prompt().expectFile(QStringLiteral("Zapisz..."), pageDir + QStringLiteral("/wynik"), 1);
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No, QStringLiteral("wynik.html"));
    child<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(readFile(target), QByteArray("mine"));

    Kit::prompt().expectFile(QStringLiteral("Zapisz..."), pageDir + QStringLiteral("/wynik"), 1);
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::Yes, QStringLiteral("wynik.html"));
    child<QPushButton>(*w, "Button2")->click();
    // The page's <p>x</p> and LF plus the cleaner's ! make two lines, each saved with CR LF.
    EXPECT_EQ(readFile(target), QByteArray("<p>x</p>\r\n!\r\n"));
}

TEST_F(SprucelWindowTest, FailedSaveIsReported)
{
    quickCleaner();
    settings.argument = page("<p>x</p>");
    auto w = make();
    clean(*w);
    writeFile(root + QStringLiteral("/plik"), "a file, not a folder");

    // The folder part of this path is a file, so the write fails and the error box reports it.
    Kit::prompt().expectFile(QStringLiteral("Zapisz..."), root + QStringLiteral("/plik/wynik.html"), 1);
    Kit::prompt().expect(kError, QMessageBox::Ok, QStringLiteral("Nie można zapisać pliku"));
    child<QPushButton>(*w, "Button2")->click();
}

TEST_F(SprucelWindowTest, ReportAndHomePageOpenThroughTheShell)
{
    auto w = make();
    // Before any run there is no report, so Button1 only says so and opens nothing.
    Kit::prompt().expect(QStringLiteral("Brak pliku:"), QMessageBox::Ok, QStringLiteral("raport.html"));
    child<QPushButton>(*w, "Button1")->click();
    EXPECT_TRUE(Shell::recorded().isEmpty());

    child<QToolButton>(*w, "SpeedButton3")->click();
    EXPECT_EQ(Shell::recorded(), QStringList {CleanupWindow::homePage()});
}

// The real opener: "&Raport" with no program to show HTML pages says so,
// and where the report file is.
TEST_F(SprucelWindowTest, ReportNoProgramCanOpenIsReportedWithWhereItIs)
{
    auto w = make();
    const QString report = w->reportPath();
    ASSERT_TRUE(writeFile(report, "<p>raport</p>"));
    const QString bin = root + QStringLiteral("/bin");
    QDir().mkpath(bin);
    const QByteArray path = qgetenv("PATH");
    // With recording off, the real opener runs: xdg-open, found on a PATH that holds only the
    // test's bin folder.
    Shell::setRecording(false);
    // The guard puts PATH and recording back even when an assertion ends the test early.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        Shell::setRecording(true);
    });
    qputenv("PATH", QFile::encodeName(bin));
    const QString opened = root + QStringLiteral("/opened.txt");
    struct Case {
        const char* what;
        QByteArray opener; // empty: none on PATH
        bool fails;
    };
    // No opener, an opener that takes the path but exits 3, and one that exits 4 all count as
    // failure; only exit 0 counts as success.
    const Case cases[] = {
        {"no opener", {}, true},
        {"no program for the file", "echo \"$1\" > '" + QFile::encodeName(opened) + "'\nexit 3", true},
        {"the action failed", "exit 4", true},
        {"a program took it", "echo \"$1\" > '" + QFile::encodeName(opened) + "'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(bin + QStringLiteral("/xdg-open"));
        QFile::remove(opened);
        if (!c.opener.isEmpty())
            writeScript(bin + QStringLiteral("/xdg-open"), c.opener);
        if (c.fails)
            Kit::prompt().expect(kError, QMessageBox::Ok, QStringLiteral("Raport jest w pliku ") + report);
        child<QPushButton>(*w, "Button1")->click();
        if (c.fails) {
            // The opener runs without blocking, so its failure box comes later; QTRY waits up to
            // 20 s for it.
            QTRY_VERIFY_WITH_TIMEOUT(Kit::prompt().pending().isEmpty(), 20000);
            EXPECT_TRUE(Kit::prompt().records().last().text.contains(QStringLiteral("Żaden program nie mógł otworzyć raportu")));
        }
        // Only the openers that echo leave a file to check, holding the report path they got as
        // their first argument.
        if (!c.opener.contains("echo"))
            continue;
        QTRY_VERIFY_WITH_TIMEOUT(readFile(opened).trimmed() == QFile::encodeName(report), 20000);
    }
    // The opener that succeeded has ended without a question; one asked
    // later would fail the test at its end.
    QTest::qWait(300);
}

TEST_F(SprucelWindowTest, ReportGoesToTheUsersFolderWhenTheProgramFolderIsMissing)
{
    settings.programDir = root + QStringLiteral("/nie ma");
    auto w = make();
    // A missing program folder moves the report to the fallback folder, but the cleaner is still
    // looked for in the program folder.
    EXPECT_EQ(w->reportPath(), settings.reportFallbackDir + QStringLiteral("/raport.html"));
    EXPECT_EQ(w->cleanerProgram(), settings.programDir + QStringLiteral("/scour.open"));
}

TEST_F(SprucelWindowTest, FieldValuesAreKeptButTicksAreNot)
{
    {
        auto w = make();
        child<QLineEdit>(*w, "Edit971")->setText(QStringLiteral("B I"));
        child<QLineEdit>(*w, "Edit972")->clear();
        child<QLineEdit>(*w, "Edit973")->setText(QStringLiteral("brak opisu ąę"));
        child<QSpinBox>(*w, "SpinEdit1")->setValue(80);
        child<QListWidget>(*w, "CheckListBox1")->item(0)->setCheckState(Qt::Unchecked);
        w->close();
    }
    const QByteArray ini = readFile(settings.iniPath);
    // Stored in an INI section named Form1, with CR LF lines and keys made of the widget name, a
    // dot and the property.
    EXPECT_TRUE(ini.contains("[Form1]\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("Edit971.Text=B I\r\n"));
    EXPECT_TRUE(ini.contains("SpinEdit1.Value=80\r\n"));

    auto w = make();
    EXPECT_EQ(child<QLineEdit>(*w, "Edit971")->text(), QStringLiteral("B I"));
    EXPECT_EQ(child<QLineEdit>(*w, "Edit972")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(*w, "Edit973")->text(), QStringLiteral("brak opisu ąę"));
    EXPECT_EQ(child<QSpinBox>(*w, "SpinEdit1")->value(), 80);
    // Item 0 was unticked before closing but comes back ticked: ticks are not restored.
    EXPECT_EQ(child<QListWidget>(*w, "CheckListBox1")->item(0)->checkState(), Qt::Checked);
}

TEST_F(SprucelWindowTest, FailedSettingsWriteIsReported)
{
    writeFile(root + QStringLiteral("/plik"), "a file, not a folder");
    settings.iniPath = root + QStringLiteral("/plik/sprucel.ini");
    auto w = make();
    // The ini's folder is a file, so the write on close fails and is reported.
    Kit::prompt().expect(kError, QMessageBox::Ok, QStringLiteral("Nie można zapisać ustawień"));
    w->close();
}

TEST(CreditsScroller, MovesOnItsTimerAndStartsAgain)
{
    CreditsScroller panel({QStringLiteral("a"), QStringLiteral("b")}, 20);
    panel.resize(100, 30);
    EXPECT_TRUE(panel.timer()->isActive());
    EXPECT_EQ(panel.timer()->interval(), 20);
    // The offset grows on the panel's own timer, with no steps called by hand.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.offset() > 0; }, 10000));
    const int start = panel.offset();
    // cycleLength steps bring the offset back to where it was, so the scroll starts again from the
    // same point.
    for (int i = 0; i < panel.cycleLength(); ++i)
        panel.step();
    EXPECT_EQ(panel.offset(), start);
}

TEST_F(SprucelWindowTest, CreditsPanelStepsEvery130Ms)
{
    // The window passes creditsStepMs on to its panel's timer.
    settings.creditsStepMs = 130;
    auto w = make();
    auto* panel = child<CreditsScroller>(*w, "SecretPanel1");
    EXPECT_EQ(panel->timer()->interval(), 130);
    EXPECT_TRUE(panel->timer()->isActive());
}

// A cleaner that would run far longer than any test: only a stop ends it.
static QString hangingCleaner(const QString& programDir)
{
    return writeScript(programDir + QStringLiteral("/scour.open"), "exec sleep 120");
}

TEST_F(SprucelWindowTest, ClosingDuringARunStopsTheCleanerAndClosesAtOnce)
{
    hangingCleaner(programDir);
    settings.timeoutMs = 120000;
    settings.argument = page("<p>x</p>");
    auto w = make();
    bool asked = false;
    // The run is under way 300 ms in; the close event goes to the window's native handle.
    QTimer::singleShot(300, w.get(), [&] {
        asked = true;
        // The window's own close, as the title bar's button sends it.
        QCloseEvent close;
        QApplication::sendEvent(w->windowHandle(), &close);
    });
    QElapsedTimer clock;
    clock.start();
    clean(*w);
    EXPECT_TRUE(asked);
    // Well before the cleaner's end or the time-out.
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->running());
    EXPECT_TRUE(folderIsEmpty(workRoot));
    // The settings were stored as on any close.
    EXPECT_TRUE(QFileInfo::exists(settings.iniPath));
}

TEST_F(SprucelWindowTest, EscDuringARunStopsTheCleanerWithoutAnError)
{
    hangingCleaner(programDir);
    settings.timeoutMs = 120000;
    settings.argument = page("<p>x</p>");
    auto w = make();
    QTimer::singleShot(300, w.get(), [&] {
        // Input other than Esc does not reach the window during the run.
        Kit::click(child<QToolButton>(*w, "SpeedButton3"));
        Kit::key(child<QLineEdit>(*w, "Edit971"), Qt::Key_Escape);
    });
    QElapsedTimer clock;
    clock.start();
    clean(*w);
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(child<QGroupBox>(*w, "GroupBox2")->isVisible());
    // The empty shell record shows the click during the run was dropped. No error box was
    // expected, so Esc ended the run without one, and no result is shown.
    EXPECT_TRUE(Shell::recorded().isEmpty());
    expectIdle(*w);
}

TEST_F(SprucelWindowTest, SettingsWrittenOnAFullDiskStayAsTheyWereAndTheFailureSaysWhere)
{
    {
        auto w = make();
        child<QLineEdit>(*w, "Edit973")->setText(QStringLiteral("opis obrazka"));
        w->close();
    }
    const QByteArray before = readFile(settings.iniPath);
    // More than 64 bytes, so even rewriting the same text would pass the limit.
    ASSERT_GT(before.size(), 64);
    auto w = make();
    // 400 characters make the new file certain to exceed the 64-byte limit.
    child<QLineEdit>(*w, "Edit973")->setText(QString(400, u'x'));
    Kit::prompt().expect(kError, QMessageBox::Ok, settings.iniPath);
    {
        // The size limit holds only in this block, around the close that writes the settings.
        Kit::FileSizeLimit limit(64);
        w->close();
    }
    // The failed write left the old file whole, not cut at 64 bytes.
    EXPECT_TRUE(readFile(settings.iniPath) == before) << "the settings changed";
}
