// The preview page in the real main window: the copies it makes and
// removes (never a file of the user's), the addresses it opens, and (twice)
// the real browser.
#include "editor/documents/documents.h"
#include "editor/preview/previewbridge.h"
#include "editor/preview/previewcopies.h"
#include "editor/preview/previewfiles.h"
#include "editor/preview/previewpage.h"
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/core/datapaths.h"
#include "platform/ui/shell.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the preview page of a real MainWindow, built fresh for each test, and checks three
// things: which temporary copies of the current document are written, which addresses the page or
// the desktop shell is asked to open, and which files are removed again. The fixture builds the
// window with the preview entry points installed, finds the page by object name and clears the
// shell's recordings. Each test then saves a document into a temporary folder, switches main pages
// by object name, and inspects the folder and the recorded addresses. Two standalone tests check
// the naming rules and the copy bookkeeping directly. Two further tests load a real browser, one
// of them through PHP's built-in server.
class ThePreview : public testing::Test {
protected:
    // The order matters: the program folder is reset and the entry points are installed before
    // construction, because the options are moved into the window. Shell recordings are cleared
    // afterwards, so anything recorded while the window starts is discarded.
    void SetUp() override
    {
        Kit::freshProgramDir();
        folder = Kit::tempDir();
        MainOptions o;
        o.registryPath = Kit::registryPath();
        o.splashMs = 0;
        InstallPreview(o.entryPoints);
        w = std::make_unique<MainWindow>(std::move(o));
        page = w->findChild<PreviewPage*>(QStringLiteral("previewPage"));
        // A failed ASSERT in SetUp stops the test before its body can dereference a null page.
        ASSERT_NE(page, nullptr);
        Shell::clearRecorded();
    }
    // Destroying the window here is what removes any copies still left, which the last checks of
    // the scratch-folder test rely on.
    void TearDown() override { w.reset(); }

    // A saved page in the test's folder, open as the current document.
    void openPage(const QString& name, const QByteArray& bytes)
    {
        // The file is closed before it is opened as a document, so the document reads every byte.
        // A failed ASSERT here returns only from this helper; the test itself goes on.
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        w->documents().OpenDocument(f.fileName());
        ASSERT_NE(w->CurrentEditor(), nullptr);
    }
    bool exists(const QString& name) const { return QFileInfo::exists(folder + u'/' + name); }
    // The files of the folder whose names fit the wildcard.
    QStringList files(const QString& wildcard, const QString& where = {}) const
    {
        // Hidden files are listed too, and sorting by name makes two listings compare equal. An
        // empty where means the test's folder.
        return QDir(where.isEmpty() ? folder : where).entryList({wildcard}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    // A file of the user's beside the document, and its bytes.
    void usersFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is not closed explicitly; the QFile destructor flushes and closes it when the
        // helper returns.
        f.write(bytes);
    }
    QByteArray bytesOf(const QString& name) const
    {
        QFile f(folder + u'/' + name);
        // A missing file yields a fixed marker instead of empty bytes, so it can never match an
        // expected content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak pliku>");
    }
    QTabWidget* mainPages() const { return w->findChild<QTabWidget*>("pgcntrl_main"); }
    // Shows the main page of that objectName (tbs_edit, tbs_preview ...).
    void show(const char* mainPage) { mainPages()->setCurrentWidget(w->findChild<QWidget*>(mainPage)); }

    QString folder;
    std::unique_ptr<MainWindow> w;
    PreviewPage* page = nullptr;
};

} // namespace

TEST(PreviewFiles, theHostCopyKeepsTheExtensionTheServerGoesBy)
{
    EXPECT_EQ(PreviewFiles::browserCopy().prefix, QStringLiteral("kestrune_temp-"));
    EXPECT_EQ(PreviewFiles::browserCopy().suffix, QStringLiteral(".html"));
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"a.php", "qqp_a-", ".php"},
        {"strona.v2.php3", "qqp_strona.v2-", ".php3"},
        {"bez", "qqp_bez-", ""},
        {".htaccess", "qqp_.htaccess-", ""},
    };
    for (const auto& [name, prefix, suffix] : cases) {
        const auto copy = PreviewFiles::hostCopy(QString::fromLatin1(name));
        // The streamed name labels a failure with its case.
        EXPECT_EQ(copy.prefix, QString::fromLatin1(prefix)) << name;
        EXPECT_EQ(copy.suffix, QString::fromLatin1(suffix)) << name;
    }
    EXPECT_EQ(PreviewFiles::hostAddress(QStringLiteral("http://h/"), QStringLiteral("/s/qqp_a-x1.php")),
              QStringLiteral("http://h/qqp_a-x1.php"));
}

TEST(PreviewCopies, aCopyGetsANameNoFileHadAndGoesOnlyWhileItIsAsWritten)
{
    const QString dir = Kit::tempDir();
    const auto put = [&dir](const QString& name, const QByteArray& bytes) {
        QFile f(dir + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The file is closed before written() is called, so the recorded state matches what is on
    // disk.
    const auto remember = [&dir](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
    };
    // This is the user's own file, with the copies' stem but no random part; every step below must
    // leave it untouched.
    put(QStringLiteral("kestrune_temp.html"), "moja");
    auto copies = std::make_unique<PreviewCopies>();
    QString error;
    QStringList made;
    // Twenty copies of document 1 and kind Host are made. Each must match the eight-character
    // lowercase alphanumeric pattern, and no path may repeat.
    for (int i = 0; i < 20; ++i) {
        const QString path = copies->create(1, PreviewCopies::Kind::Host, dir, QStringLiteral("kestrune_temp-"),
                                            QStringLiteral(".html"), &error);
        ASSERT_FALSE(path.isEmpty()) << error.toStdString();
        const QRegularExpression named(QStringLiteral("^kestrune_temp-[a-z0-9]{8}\\.html$"));
        EXPECT_TRUE(QFileInfo(path).fileName().contains(named)) << path.toStdString();
        EXPECT_FALSE(made.contains(path));
        made << path;
    }
    // All but the newest of one document and kind go once it is written.
    remember(made.last(), "kopia");
    copies->written(made.last());
    EXPECT_EQ(copies->paths(), QStringList {made.last()});
    // Nineteen unwritten copies are gone, leaving two files: the user's file and the newest copy.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);

    // Changed since, by any means, or put in its place: it stays.
    const QString a = copies->create(1, PreviewCopies::Kind::Browser, dir, QStringLiteral("a-"), {}, &error);
    const QString b = copies->create(1, PreviewCopies::Kind::External, dir, QStringLiteral("b-"), {}, &error);
    const QString c = copies->create(2, PreviewCopies::Kind::Browser, dir, QStringLiteral("c-"), {}, &error);
    const QString d = copies->create(3, PreviewCopies::Kind::Browser, dir, QStringLiteral("d-"), {}, &error);
    for (const QString& path : {a, b, c, d}) {
        remember(path, "kopia");
        copies->written(path);
    }
    {
        // The same length, file and time to the nanosecond; other bytes.
        struct stat before;
        // "KOPIA" overwrites "kopia" in place without truncation, so the size stays 5. Access and
        // modification times are then restored to the nanosecond, which means only the file's
        // content can show the change.
        ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &before), 0);
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("KOPIA");
        f.close();
        // times[0] is the access time and times[1] the modification time. A flags value of 0
        // follows symlinks.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), times, 0), 0);
    }
    ASSERT_TRUE(QFile::remove(b));
    // b is replaced by a link to the user's file; the link must survive as a link.
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/kestrune_temp.html"), b));
    // Of document 1's copies, only made.last() is unchanged, so only it goes. The changed a and
    // the replaced b stay, and are no longer tracked, as paths() now shows only c and d.
    copies->releaseDocument(1);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo(b).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(made.last()));
    EXPECT_TRUE(QFileInfo::exists(c));
    EXPECT_EQ(copies->paths(), (QStringList {c, d}));
    // Releasing a single unchanged path removes it at once.
    copies->release(c);
    EXPECT_FALSE(QFileInfo::exists(c));
    // What is left goes with the program.
    copies.reset();
    EXPECT_FALSE(QFileInfo::exists(d));
    // After every release, the user's fixed-name file still holds its original bytes.
    QFile mine(dir + QStringLiteral("/kestrune_temp.html"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("moja"));

    // No folder: no copy, and why.
    EXPECT_TRUE(PreviewCopies().create(1, PreviewCopies::Kind::Browser, dir + QStringLiteral("/brak"),
                                       QStringLiteral("x-"), {}, &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ThePreview, withAHostBothCopiesAreWrittenInTheDocumentsCodePageAndTheHostOpensTheSecond)
{
    // With a host set, a preview writes two copies: a browser copy and a host copy that keeps the
    // page's extension.
    w->settings().PreviewHost = QStringLiteral("http://h/");
    // Recording lets the test read, through recorded(), the addresses the page was asked to load.
    page->setRecording(true);
    // The user's own files of the fixed names stay as they are throughout.
    usersFile(QStringLiteral("kestrune_temp.html"), "<p>moja</p>\r\n");
    usersFile(QStringLiteral("qqp_strona.php"), "<?php moja(); ?>\r\n");
    // Windows-1250 "ąś" opened as "iso": the copies carry ISO-8859-2.
    openPage(QStringLiteral("strona.php"), QByteArray("<p>\xB9\x9C</p>"));
    show("tbs_preview");
    const QStringList copies = files(QStringLiteral("kestrune_temp-*.html"));
    const QStringList hosted = files(QStringLiteral("qqp_strona-*.php"));
    ASSERT_EQ(copies.size(), 1);
    ASSERT_EQ(hosted.size(), 1);
    // The page loads the host base joined with the host copy's file name, and the address field
    // shows the same text.
    EXPECT_EQ(page->recorded(), QStringList {QStringLiteral("http://h/") + hosted.first()});
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("ed_adres"))->text(),
              QStringLiteral("http://h/") + hosted.first());
    for (const QString& name : {copies.first(), hosted.first()})
        EXPECT_EQ(bytesOf(name), QByteArray("<p>\xB1\xB6</p>\r\n")) << name.toStdString();
    // The document commands rest while the browser shows.
    w->updateActions();
    EXPECT_FALSE(w->documentControlsEnabled());
    EXPECT_FALSE(w->commands().action(QStringLiteral("Zapiszjako1"))->isEnabled());

    // Another main page keeps the copies; the code page removes both.
    show("tbs_diagram");
    EXPECT_EQ(files(QStringLiteral("kestrune_temp-*.html")), copies);
    EXPECT_EQ(files(QStringLiteral("qqp_strona-*.php")), hosted);
    // Leaving for the code page removes both copies; the diagram page does not.
    show("tbs_edit");
    EXPECT_TRUE(files(QStringLiteral("kestrune_temp-*")).isEmpty());
    EXPECT_TRUE(files(QStringLiteral("qqp_strona-*")).isEmpty());
    w->updateActions();
    EXPECT_TRUE(w->documentControlsEnabled());
    EXPECT_TRUE(w->commands().action(QStringLiteral("Zapiszjako1"))->isEnabled());

    // Another preview, and closing the document: none of it touches them.
    show("tbs_preview");
    show("tbs_edit");
    w->documents().CloseDocument();
    EXPECT_EQ(bytesOf(QStringLiteral("kestrune_temp.html")), QByteArray("<p>moja</p>\r\n"));
    EXPECT_EQ(bytesOf(QStringLiteral("qqp_strona.php")), QByteArray("<?php moja(); ?>\r\n"));
}

TEST_F(ThePreview, aPageNamedLikeTheCopiesNeverGetsItsUnsavedTextWrittenIntoIt)
{
    page->setRecording(true);
    openPage(QStringLiteral("kestrune_temp.html"), QByteArray("<p>moja strona</p>\r\n"));
    // The edit is unsaved, so the document's file on disk differs from the editor's text.
    w->CurrentEditor()->replaceSelection(QStringLiteral("<p>nie zapisane</p>"));
    show("tbs_preview");
    ASSERT_EQ(page->recorded().size(), 1);
    // The copy gets its own randomised name, so the unsaved text never lands in the user's file.
    EXPECT_NE(QFileInfo(page->recorded().first()).fileName(), QStringLiteral("kestrune_temp.html"));
    EXPECT_EQ(bytesOf(QStringLiteral("kestrune_temp.html")), QByteArray("<p>moja strona</p>\r\n"));
    show("tbs_edit");
    EXPECT_EQ(bytesOf(QStringLiteral("kestrune_temp.html")), QByteArray("<p>moja strona</p>\r\n"));
}

TEST_F(ThePreview, aCopyTheUserChangedIsHisAndAClosedDocumentsCopiesGo)
{
    page->setRecording(true);
    openPage(QStringLiteral("a.html"), "<b>a</b>");
    show("tbs_preview");
    ASSERT_EQ(page->recorded().size(), 1);
    // With no host set, the recorded address is the copy's local path, so it can be opened
    // directly.
    const QString copy = page->recorded().first();
    {
        // Saved over by the user's own editor.
        QFile f(copy);
        // The copy is truncated and rewritten with other bytes, so it no longer matches what the
        // preview wrote.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<b>moje</b>");
    }
    show("tbs_edit");
    EXPECT_TRUE(QFileInfo::exists(copy));

    // The default browser's copy stays while the document is open.
    w->commands().run(QStringLiteral("Wdomylnejprzegldarce1Click"));
    ASSERT_EQ(Shell::recorded().size(), 1);
    const QString external = Shell::recorded().first();
    EXPECT_TRUE(QFileInfo::exists(external));
    w->documents().CloseDocument();
    // Closing the document removes its unchanged external copy. The changed preview copy stays and
    // is the only remaining file with the copy stem.
    EXPECT_FALSE(QFileInfo::exists(external));
    EXPECT_EQ(files(QStringLiteral("kestrune_temp-*")), QStringList {QFileInfo(copy).fileName()});
}

TEST_F(ThePreview, aCopyThatCannotBeWrittenIsToldPlainlyAndNothingOlderShows)
{
    page->setRecording(true);
    const QString sub = folder + QStringLiteral("/sub");
    ASSERT_TRUE(QDir().mkpath(sub));
    {
        QFile f(sub + QStringLiteral("/a.html"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<b>a</b>");
    }
    w->documents().OpenDocument(sub + QStringLiteral("/a.html"));
    // The document's folder goes away under it.
    ASSERT_TRUE(QDir(sub).removeRecursively());
    // An expected prompt is queued before the action that should raise it, and its message names
    // the folder.
    Kit::prompt().expect(QStringLiteral("Przeglądanie:"), QMessageBox::Ok,
                         QStringLiteral("Nie można zapisać kopii tymczasowej do podglądu: ") + sub);
    show("tbs_preview");
    // Nothing is loaded, so no earlier page is shown in place of the failed copy.
    EXPECT_TRUE(page->recorded().isEmpty());
    Kit::prompt().expect(QStringLiteral("Przeglądanie:"), QMessageBox::Ok,
                         QStringLiteral("Nie można zapisać kopii tymczasowej do podglądu: ") + sub);
    show("tbs_edit");
    w->commands().run(QStringLiteral("Wdomylnejprzegldarce1Click"));
    // The default-browser command fails the same way and never reaches the shell.
    EXPECT_TRUE(Shell::recorded().isEmpty());
}

TEST_F(ThePreview, anUntitledDocumentIsPreviewedOnlyOnceSaved)
{
    page->setRecording(true);
    // An untitled document has no folder for a copy, so previewing first asks to save.
    w->documents().NewDocument({});
    const QString question = QStringLiteral("Pytanie:");
    const QString text = QStringLiteral("musi zostać przedtem zapisany");
    // No: back to the code page, nothing written.
    Kit::prompt().expect(question, QMessageBox::No, text);
    show("tbs_preview");
    EXPECT_EQ(mainPages()->currentWidget()->objectName(), "tbs_edit");
    EXPECT_TRUE(w->documentControlsEnabled());
    // Yes and a cancelled save dialog: the same, and the working folder stays clean.
    Kit::prompt().expect(question, QMessageBox::Yes, text);
    Kit::prompt().expect(QStringLiteral("Zapisz dokument:"), ScriptedPrompt::NoAnswer {});
    show("tbs_preview");
    EXPECT_EQ(mainPages()->currentWidget()->objectName(), "tbs_edit");
    EXPECT_TRUE(page->recorded().isEmpty());
    // The current working folder must not receive a copy.
    EXPECT_TRUE(files(QStringLiteral("kestrune_temp*"), QDir::currentPath()).isEmpty());
    // Yes and a saved file: previewed from its new folder.
    Kit::prompt().expect(question, QMessageBox::Yes, text);
    Kit::prompt().expectFile(QStringLiteral("Zapisz dokument:"), folder + QStringLiteral("/nowy.html"));
    show("tbs_preview");
    const QStringList copies = files(QStringLiteral("kestrune_temp-*.html"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(page->recorded(), QStringList {folder + u'/' + copies.first()});
}

TEST_F(ThePreview, theDefaultBrowserOpensTheCopyAndAnUntitledOneGoesToTheScratchFolder)
{
    openPage(QStringLiteral("a.html"), "<b>a</b>");
    w->commands().run(QStringLiteral("Wdomylnejprzegldarce1Click"));
    QStringList copies = files(QStringLiteral("kestrune_temp-*.html"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(Shell::recorded(), QStringList {folder + u'/' + copies.first()});
    // The copy gains a trailing CRLF that the saved file lacks.
    EXPECT_EQ(bytesOf(copies.first()), QByteArray("<b>a</b>\r\n"));
    // Again, through the host: a new copy in place of the first.
    w->settings().PreviewHost = QStringLiteral("http://localhost/site/");
    w->commands().run(QStringLiteral("Wdomylnejprzegldarce1Click"));
    copies = files(QStringLiteral("kestrune_temp-*.html"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(Shell::recorded().last(), QStringLiteral("http://localhost/site/") + copies.first());
    // For the default browser, the host serves the .html copy itself, so no qqp_ copy is made.
    EXPECT_TRUE(files(QStringLiteral("qqp_*")).isEmpty());

    Shell::clearRecorded();
    w->documents().NewDocument({});
    w->CurrentEditor()->setText(QStringLiteral("nowy"));
    w->commands().run(QStringLiteral("Wdomylnejprzegldarce1Click"));
    // The path is cleaned so that joining it with a file name matches the recorded path exactly.
    const QString scratch = QDir::cleanPath(DataPaths::temp());
    const QStringList scratchCopies = files(QStringLiteral("kestrune_temp-*.html"), scratch);
    ASSERT_EQ(scratchCopies.size(), 1);
    EXPECT_EQ(Shell::recorded(), QStringList {scratch + u'/' + scratchCopies.first()});
    EXPECT_TRUE(files(QStringLiteral("kestrune_temp*"), QDir::currentPath()).isEmpty());
    // Each goes with its document, the rest with the program.
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No, QStringLiteral("był modyfikowany"));
    w->documents().CloseDocument();
    // Only the scratch copy goes with the closed document. a.html's copy stays until the window is
    // destroyed.
    EXPECT_TRUE(files(QStringLiteral("kestrune_temp-*.html"), scratch).isEmpty());
    EXPECT_EQ(files(QStringLiteral("kestrune_temp-*.html")), copies);
    w.reset();
    EXPECT_TRUE(files(QStringLiteral("kestrune_temp-*.html")).isEmpty());
}

TEST_F(ThePreview, theBrowserShowsTheSavedPagesTitle)
{
    // This check applies only when the process runs as root.
    if (::geteuid() == 0) {
        // The program turns the sandbox off by itself as root.
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    }
    openPage(QStringLiteral("tytul.html"), "<html><head><title>Podgl\xB9"
                                           "d strony</title></head><body>x</body></html>");
    show("tbs_preview");
    ASSERT_NE(page->browser(), nullptr);
    // QTRY polls for up to 60 seconds while the browser loads the copy and sets its title.
    QTRY_COMPARE_WITH_TIMEOUT(page->browser()->title(), QStringLiteral("Podgląd strony"), 60000);
    EXPECT_EQ(page->browser()->widget()->objectName(), QStringLiteral("WebBrowser1"));
}

TEST_F(ThePreview, throughAWebServerAPhpPageRunsAndItsCopiesGoOnTheCodePage)
{
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty()) {
        // A missing php fails the test in CI; elsewhere the test is skipped.
        if (Kit::inCi())
            FAIL() << "php (php-cli) is missing";
        GTEST_SKIP() << "php (php-cli) is missing";
    }
    // Port 0 lets the server choose a free port, and the port is read back from its announcement
    // line.
    Kit::PeerProcess server(php, {QStringLiteral("-S"), QStringLiteral("127.0.0.1:0"), QStringLiteral("-t"), folder});
    const int port = server.waitForAnnouncedPort(QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)\\)")));
    ASSERT_GT(port, 0) << server.output().toStdString();
    w->settings().PreviewHost = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    openPage(QStringLiteral("liczba.php"), "<html><head><title><?php echo 6*7; ?></title></head><body></body></html>");
    show("tbs_preview");
    ASSERT_NE(page->browser(), nullptr);
    // The title becomes "42" only if the server executed the host copy's PHP code, not just
    // returned its text.
    QTRY_COMPARE_WITH_TIMEOUT(page->browser()->title(), QStringLiteral("42"), 60000);
    EXPECT_EQ(files(QStringLiteral("qqp_liczba-*.php")).size(), 1);
    show("tbs_edit");
    // Returning to the code page removes both the browser copy and the host copy.
    EXPECT_TRUE(files(QStringLiteral("kestrune_temp-*")).isEmpty());
    EXPECT_TRUE(files(QStringLiteral("qqp_*")).isEmpty());
}
