// The page diagram on a small site of its own: three pages, images and one
// external link, drawn, followed and gone back through; then its entry from
// the main window and from document information.
#include "editor/diagram/pagediagramwindow.h"
#include "editor/documents/documents.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// index.html -> o-nas.html, sub/strona.html, an external page, a PHP page;
// sub/strona.html -> ../index.html and a page the scanner rejects.
struct Site {
    QString dir;
    QString index;
    QString about;
    QString sub;

    Site()
        : dir(Kit::tempDir())
        , index(dir + QStringLiteral("/index.html"))
        , about(dir + QStringLiteral("/o-nas.html"))
        , sub(dir + QStringLiteral("/sub/strona.html"))
    {
        QDir(dir).mkpath(QStringLiteral("sub"));
        QDir(dir).mkpath(QStringLiteral("obrazki"));
        write(QStringLiteral("index.html"),
              "<!DOCTYPE html>\r\n<html><head><title>Strona domowa</title></head>\r\n<body>\r\n"
              "<img src=\"obrazki/logo.gif\" alt=\"Logo\">\r\n<a href=\"o-nas.html\">O nas</a>\r\n"
              "<a href=\"sub/strona.html\">Dalej</a>\r\n<a href=\"http://www.przyklad.pl/\">Gdzie indziej</a>\r\n"
              "<a href=\"skrypt.php\">Skrypt</a>\r\n<img src=\"obrazki/tlo.jpg\">\r\n</body></html>\r\n");
        write(QStringLiteral("o-nas.html"),
              "<html><head><title>O nas</title></head><body><a href=\"index.html\">Wstecz</a></body></html>");
        write(QStringLiteral("sub/strona.html"),
              "<html><body><a href=\"../index.html\">Start</a><img src=\"foto.gif\">"
              "<a href=\"zla.html\">Zla</a></body></html>");
        write(QStringLiteral("sub/zla.html"), "<p>Linia<br/>druga</p>");
        write(QStringLiteral("skrypt.php"), "<?php echo 1; ?>");
        write(QStringLiteral("obrazki/logo.gif"), "GIF89a");
        write(QStringLiteral("obrazki/tlo.jpg"), "JPEG");
        write(QStringLiteral("sub/foto.gif"), "GIF89a");
    }
    void write(const QString& name, const char* text) const
    {
        EXPECT_TRUE(TextFile::writeBytes(dir + u'/' + name, QByteArray(text)));
    }
    QString path(const char* name) const { return dir + u'/' + QString::fromLatin1(name); }
};

QStringList targets(const PageDiagramWindow& d)
{
    QStringList texts;
    for (const DiagramShape& s : d.drawn().shapes)
        if (s.role == DiagramShape::Target)
            texts << s.text;
    return texts;
}

// A shape item on the scene, by the text it shows and its role.
QGraphicsItem* shape(const PageDiagramWindow& d, const QString& text, DiagramShape::Role role)
{
    for (QGraphicsItem* item : d.scene()->items())
        if (item->data(0).toString() == text && item->data(1).toInt() == role)
            return item;
    return nullptr;
}

int shapeItems(const PageDiagramWindow& d)
{
    int n = 0;
    for (QGraphicsItem* item : d.scene()->items())
        if (item->data(0).isValid())
            ++n;
    return n;
}

void doubleClick(const PageDiagramWindow& d, const QString& text, DiagramShape::Role role = DiagramShape::Target)
{
    QGraphicsItem* item = shape(d, text, role);
    ASSERT_NE(item, nullptr) << text.toStdString();
    d.view()->ensureVisible(item);
    const QPoint at = d.view()->mapFromScene(item->sceneBoundingRect().center());
    Kit::doubleClick(d.view()->viewport(), Qt::LeftButton, {}, at);
}

QString status(const PageDiagramWindow& d) { return d.findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(); }

class PageDiagram : public testing::Test {
protected:
    void SetUp() override
    {
        diagram = std::make_unique<PageDiagramWindow>(services);
        diagram->resize(700, 500);
        diagram->show();
    }
    Site site;
    FakeEditorServices services;
    std::unique_ptr<PageDiagramWindow> diagram;
};

} // namespace

TEST_F(PageDiagram, drawsEveryLinkAndImageOfThePageAndFollowsALocalLinkAndBack)
{
    diagram->showDocument(site.index);
    EXPECT_EQ(diagram->findChild<QLabel*>(QStringLiteral("Label3"))->text(), site.index);
    EXPECT_EQ(diagram->findChild<QLabel*>(QStringLiteral("PageNameLabel"))->text(), QStringLiteral("Strona domowa"));
    EXPECT_EQ(status(*diagram), QStringLiteral("Wolny ..."));
    EXPECT_EQ(targets(*diagram), (QStringList {"obrazki/logo.gif", site.about, site.sub, "http://www.przyklad.pl/", site.path("skrypt.php"), "obrazki/tlo.jpg"}));
    // The page, its six targets and their arrows; no back shape yet.
    EXPECT_EQ(shapeItems(*diagram), 7);
    EXPECT_EQ(diagram->drawn().arrows.size(), 6);
    EXPECT_EQ(diagram->drawn().shapes[0].top, diagram->view()->viewport()->height() / 2);

    // The page in the sub-folder: its links lead from its own folder.
    doubleClick(*diagram, site.sub);
    QTRY_COMPARE_WITH_TIMEOUT(diagram->currentDocument(), site.sub, 5000);
    EXPECT_EQ(diagram->history(), QStringList {site.index});
    EXPECT_EQ(targets(*diagram), (QStringList {site.index, "foto.gif", site.path("sub/zla.html")}));
    EXPECT_EQ(diagram->drawn().shapes[1].role, DiagramShape::Back);
    EXPECT_EQ(diagram->drawn().shapes[1].text, site.index);
    // Drawn from an empty scene: the page, the back shape and three targets.
    EXPECT_EQ(shapeItems(*diagram), 5);
    // Titles do not carry over to a page without one.
    EXPECT_EQ(diagram->findChild<QLabel*>(QStringLiteral("PageNameLabel"))->text(), QStringLiteral("[Brak]"));
    // The path handed over stays while links are followed.
    EXPECT_EQ(diagram->findChild<QLabel*>(QStringLiteral("Label3"))->text(), site.index);

    doubleClick(*diagram, site.index, DiagramShape::Back);
    QTRY_COMPARE_WITH_TIMEOUT(diagram->currentDocument(), site.index, 5000);
    EXPECT_TRUE(diagram->history().isEmpty());
    EXPECT_EQ(shapeItems(*diagram), 7);
}

TEST_F(PageDiagram, whatCannotBeDrawnIsSaidAndTheDrawingStays)
{
    diagram->showDocument(site.index);
    const QStringList shown = targets(*diagram);

    // A PHP page: its own box, nothing changes.
    Kit::prompt().expect(QStringLiteral("Tego pana nie obsługujemy:"), QMessageBox::Ok, QStringLiteral("PHP"));
    diagram->followLink(site.path("skrypt.php"));
    EXPECT_EQ(targets(*diagram), shown);

    // A web address is no file; neither is a page removed since.
    Kit::prompt().expect(QStringLiteral("Brak zasobu:"), QMessageBox::Ok, QStringLiteral("Nie ma takiego pliku!"));
    diagram->followLink(QStringLiteral("http://www.przyklad.pl/"));
    ASSERT_TRUE(QFile::remove(site.about));
    Kit::prompt().expect(QStringLiteral("Brak zasobu:"), QMessageBox::Ok, QStringLiteral("Nie ma takiego pliku!"));
    diagram->followLink(site.about);
    EXPECT_EQ(targets(*diagram), shown);
    EXPECT_EQ(diagram->currentDocument(), site.about);

    // A page the scanner rejects: the old drawing stays and the status says why.
    diagram->showDocument(site.sub);
    diagram->followLink(site.path("sub/zla.html"));
    EXPECT_EQ(targets(*diagram), (QStringList {site.index, "foto.gif", site.path("sub/zla.html")}));
    EXPECT_TRUE(status(*diagram).startsWith(QStringLiteral("Błąd składni: HTML syntax error. Expected identifier")))
        << status(*diagram).toStdString();

    // Going back past the first page asks for no page at all.
    diagram->showDocument(site.index);
    Kit::prompt().expect(QStringLiteral("Brak zasobu:"), QMessageBox::Ok, QStringLiteral("Nie ma takiego pliku!"));
    diagram->goBack();
    EXPECT_EQ(diagram->currentDocument(), QString());
    EXPECT_EQ(targets(*diagram), shown);
}

TEST_F(PageDiagram, itsButtonsRunTheEditorsDocumentInformationAndLinkCheck)
{
    diagram->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    diagram->findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->click();
    EXPECT_EQ(services.commandsRun, (QStringList {"ToolbarButton9731Click", "ToolbarButton9728Click"}));
}

namespace {

class DiagramInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        main = Kit::programWindow();
        main->resize(1000, 800);
        QCoreApplication::sendPostedEvents(); // laid out at that size
    }
    void TearDown() override { main.reset(); }
    PageDiagramWindow* diagram() const { return main->findChild<PageDiagramWindow*>(QStringLiteral("MainDlg")); }
    QTabWidget* mainPages() const { return main->findChild<QTabWidget*>(QStringLiteral("pgcntrl_main")); }
    QWidget* page(const char* name) const { return main->findChild<QWidget*>(QString::fromLatin1(name)); }

    Site site;
    std::unique_ptr<MainWindow> main;
};

} // namespace

TEST_F(DiagramInTheMainWindow, enteringThePageDrawsTheCurrentDocumentOnceItIsSaved)
{
    // No document: nothing is made.
    mainPages()->setCurrentWidget(page("tbs_diagram"));
    EXPECT_EQ(main->diagram(), nullptr);
    mainPages()->setCurrentWidget(page("tbs_edit"));

    main->documents().NewDocument({});
    const QString question = QStringLiteral("Pytanie:");
    const QString text = QStringLiteral("musi zostać przedtem zapisany");
    // No: back to the code page.
    Kit::prompt().expect(question, QMessageBox::No, text);
    mainPages()->setCurrentWidget(page("tbs_diagram"));
    EXPECT_EQ(mainPages()->currentWidget(), page("tbs_edit"));
    EXPECT_EQ(main->diagram(), nullptr);

    // Yes and a cancelled save: the page shows and the untitled document is no file.
    Kit::prompt().expect(question, QMessageBox::Yes, text);
    Kit::prompt().expect(QStringLiteral("Zapisz dokument:"), ScriptedPrompt::NoAnswer {});
    Kit::prompt().expect(QStringLiteral("Brak zasobu:"), QMessageBox::Ok);
    mainPages()->setCurrentWidget(page("tbs_diagram"));
    EXPECT_EQ(mainPages()->currentWidget(), page("tbs_diagram"));
    ASSERT_NE(diagram(), nullptr);
    mainPages()->setCurrentWidget(page("tbs_edit"));

    // Yes and a name: the saved page is drawn, in the same diagram.
    PageDiagramWindow* made = diagram();
    main->CurrentEditor()->setText(QStringLiteral("<a href=\"index.html\">start</a>"));
    Kit::prompt().expect(question, QMessageBox::Yes, text);
    Kit::prompt().expectFile(QStringLiteral("Zapisz dokument:"), site.path("nowa.html"));
    mainPages()->setCurrentWidget(page("tbs_diagram"));
    EXPECT_EQ(diagram(), made);
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->currentDocument(), site.path("nowa.html"));
    EXPECT_EQ(targets(*made), QStringList {site.index});

    // Another document, entered again: a new diagram with no page before.
    doubleClick(*made, site.index);
    QTRY_COMPARE_WITH_TIMEOUT(made->currentDocument(), site.index, 5000);
    mainPages()->setCurrentWidget(page("tbs_edit"));
    main->documents().OpenDocument(site.sub);
    mainPages()->setCurrentWidget(page("tbs_diagram"));
    EXPECT_EQ(made->currentDocument(), site.sub);
    EXPECT_TRUE(made->history().isEmpty());
}

TEST_F(DiagramInTheMainWindow, documentInformationsDiagramButtonShowsTheDiagramPage)
{
    main->documents().OpenDocument(site.index);
    Modal::queue(QStringLiteral("fdocinfo"), [](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    main->commands().run(QStringLiteral("ToolbarButton9731Click"));
    EXPECT_EQ(mainPages()->currentWidget(), page("tbs_diagram"));
    ASSERT_NE(diagram(), nullptr);
    EXPECT_EQ(diagram()->currentDocument(), site.index);
    // Drawn at its size in the page, not at the size it was made with.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(diagram()->drawn().shapes[0].top, diagram()->view()->viewport()->height() / 2);
    EXPECT_GT(diagram()->view()->viewport()->height(), 400);

    // Its "&Informacje" opens document information of the same page again.
    QString name;
    Modal::queue(QStringLiteral("fdocinfo"), [&name](QDialog* d) {
        name = d->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        d->reject();
    });
    diagram()->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_EQ(name, QStringLiteral("index.html"));
}
