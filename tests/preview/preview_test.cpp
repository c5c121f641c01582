// The preview page in the real main window: the copies it writes and
// removes, the addresses it opens, and (twice) the real browser.
#include "editor/commandtable.h"
#include "editor/documents.h"
#include "editor/mainwindow.h"
#include "editor/preview/previewbridge.h"
#include "editor/preview/previewfiles.h"
#include "editor/preview/previewpage.h"
#include "editor/text/documenteditor.h"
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
#include <QWebEngineView>

#include <unistd.h>

namespace {

class ThePreview : public testing::Test {
protected:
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
        ASSERT_NE(page, nullptr);
        Shell::clearRecorded();
    }
    void TearDown() override { w.reset(); }

    // A saved page in the test's folder, open as the current document.
    void openPage(const QString& name, const QByteArray& bytes)
    {
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        w->documents().OpenDocument(f.fileName());
        ASSERT_NE(w->CurrentEditor, nullptr);
    }
    bool exists(const QString& name) const { return QFileInfo::exists(folder + u'/' + name); }
    void show(QWidget* mainPage) { w->mainPages->setCurrentWidget(mainPage); }

    QString folder;
    std::unique_ptr<MainWindow> w;
    PreviewPage* page = nullptr;
};

} // namespace

TEST(PreviewFiles, theHostGetsTheSecondCopyAndTheDefaultBrowserTheFirst)
{
    const auto local = PreviewFiles::preview(QStringLiteral("/s"), QStringLiteral("a.php"), {});
    EXPECT_EQ(local.write, QStringList {QStringLiteral("/s/kestrune_temp.html")});
    EXPECT_EQ(local.target, QStringLiteral("/s/kestrune_temp.html"));
    const auto hosted = PreviewFiles::preview(QStringLiteral("/s"), QStringLiteral("a.php"), QStringLiteral("http://h/"));
    EXPECT_EQ(hosted.write, (QStringList {QStringLiteral("/s/kestrune_temp.html"), QStringLiteral("/s/qqp_a.php")}));
    EXPECT_EQ(hosted.target, QStringLiteral("http://h/qqp_a.php"));
    EXPECT_EQ(PreviewFiles::defaultBrowser(QStringLiteral("/s"), QStringLiteral("http://h/")).target,
              QStringLiteral("http://h/kestrune_temp.html"));
}

TEST_F(ThePreview, withAHostBothCopiesAreWrittenInTheDocumentsCodePageAndTheHostOpensTheSecond)
{
    w->PreviewHost = QStringLiteral("http://h/");
    page->setRecording(true);
    // Windows-1250 "ąś" opened as "iso": the copies carry ISO-8859-2.
    openPage(QStringLiteral("strona.php"), QByteArray("<p>\xB9\x9C</p>"));
    show(w->previewPage);
    EXPECT_EQ(page->recorded(), QStringList {QStringLiteral("http://h/qqp_strona.php")});
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("ed_adres"))->text(), QStringLiteral("http://h/qqp_strona.php"));
    for (const char* name : {"kestrune_temp.html", "qqp_strona.php"}) {
        QFile f(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.readAll(), QByteArray("<p>\xB1\xB6</p>\r\n")) << name;
    }
    // The document commands rest while the browser shows.
    w->updateActions();
    EXPECT_FALSE(w->documentControlsEnabled());
    EXPECT_FALSE(w->commands().action(QStringLiteral("Zapiszjako1"))->isEnabled());

    // Another main page keeps the copies; the code page removes both.
    show(w->diagramPage);
    EXPECT_TRUE(exists(QStringLiteral("kestrune_temp.html")));
    EXPECT_TRUE(exists(QStringLiteral("qqp_strona.php")));
    show(w->codePage);
    EXPECT_FALSE(exists(QStringLiteral("kestrune_temp.html")));
    EXPECT_FALSE(exists(QStringLiteral("qqp_strona.php")));
    w->updateActions();
    EXPECT_TRUE(w->documentControlsEnabled());
    EXPECT_TRUE(w->commands().action(QStringLiteral("Zapiszjako1"))->isEnabled());
}

TEST_F(ThePreview, aPageNamedLikeItsCopyIsNotRemovedOnTheWayBack)
{
    page->setRecording(true);
    openPage(QStringLiteral("kestrune_temp.html"), QByteArray("<p>moja strona</p>\r\n"));
    show(w->previewPage);
    show(w->codePage);
    QFile f(folder + QStringLiteral("/kestrune_temp.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<p>moja strona</p>\r\n"));
}

TEST_F(ThePreview, anUntitledDocumentIsPreviewedOnlyOnceSaved)
{
    page->setRecording(true);
    w->documents().NewDocument({});
    const QString question = QStringLiteral("Pytanie:");
    const QString text = QStringLiteral("musi zostać przedtem zapisany");
    // No: back to the code page, nothing written.
    Kit::prompt().expect(question, QMessageBox::No, text);
    show(w->previewPage);
    EXPECT_EQ(w->mainPages->currentWidget(), w->codePage);
    EXPECT_TRUE(w->documentControlsEnabled());
    // Yes and a cancelled save dialog: the same, and the working folder stays clean.
    Kit::prompt().expect(question, QMessageBox::Yes, text);
    Kit::prompt().expect(QStringLiteral("Zapisz dokument:"), ScriptedPrompt::NoAnswer {});
    show(w->previewPage);
    EXPECT_EQ(w->mainPages->currentWidget(), w->codePage);
    EXPECT_TRUE(page->recorded().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/kestrune_temp.html")));
    // Yes and a saved file: previewed from its new folder.
    Kit::prompt().expect(question, QMessageBox::Yes, text);
    Kit::prompt().expectFile(QStringLiteral("Zapisz dokument:"), folder + QStringLiteral("/nowy.html"));
    show(w->previewPage);
    EXPECT_EQ(page->recorded(), QStringList {folder + QStringLiteral("/kestrune_temp.html")});
    EXPECT_TRUE(exists(QStringLiteral("kestrune_temp.html")));
}

TEST_F(ThePreview, theDefaultBrowserOpensTheCopyAndAnUntitledOneGoesToTheScratchFolder)
{
    openPage(QStringLiteral("a.html"), "<b>a</b>");
    w->commands().run(QStringLiteral("Wdomylnejprzegldarce1Click"));
    EXPECT_EQ(Shell::recorded(), QStringList {folder + QStringLiteral("/kestrune_temp.html")});
    w->PreviewHost = QStringLiteral("http://localhost/site/");
    w->commands().run(QStringLiteral("Wdomylnejprzegldarce1Click"));
    EXPECT_EQ(Shell::recorded().last(), QStringLiteral("http://localhost/site/kestrune_temp.html"));
    EXPECT_FALSE(exists(QStringLiteral("qqp_a.html")));

    Shell::clearRecorded();
    w->documents().NewDocument({});
    w->CurrentEditor->setText(QStringLiteral("nowy"));
    w->commands().run(QStringLiteral("Wdomylnejprzegldarce1Click"));
    const QString scratch = QDir::cleanPath(DataPaths::temp()) + QStringLiteral("/kestrune_temp.html");
    EXPECT_EQ(Shell::recorded(), QStringList {scratch});
    EXPECT_TRUE(QFileInfo::exists(scratch));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/kestrune_temp.html")));
}

TEST_F(ThePreview, theBrowserShowsTheSavedPagesTitle)
{
    if (::geteuid() == 0) {
        // The program turns the sandbox off by itself as root.
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    }
    openPage(QStringLiteral("tytul.html"), "<html><head><title>Podgl\xB9"
                                           "d strony</title></head><body>x</body></html>");
    show(w->previewPage);
    ASSERT_NE(page->browser(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(page->browser()->title(), QStringLiteral("Podgląd strony"), 60000);
    EXPECT_EQ(page->browser()->objectName(), QStringLiteral("WebBrowser1"));
}

TEST_F(ThePreview, throughAWebServerAPhpPageRunsAndItsCopiesGoOnTheCodePage)
{
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty()) {
        if (Kit::inCi())
            FAIL() << "php (php-cli) is missing";
        GTEST_SKIP() << "php (php-cli) is missing";
    }
    Kit::PeerProcess server(php, {QStringLiteral("-S"), QStringLiteral("127.0.0.1:0"), QStringLiteral("-t"), folder});
    const int port = server.waitForAnnouncedPort(QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)\\)")));
    ASSERT_GT(port, 0) << server.output().toStdString();
    w->PreviewHost = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    openPage(QStringLiteral("liczba.php"), "<html><head><title><?php echo 6*7; ?></title></head><body></body></html>");
    show(w->previewPage);
    ASSERT_NE(page->browser(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(page->browser()->title(), QStringLiteral("42"), 60000);
    show(w->codePage);
    EXPECT_FALSE(exists(QStringLiteral("kestrune_temp.html")));
    EXPECT_FALSE(exists(QStringLiteral("qqp_liczba.php")));
}
