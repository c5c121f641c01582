/*
 * Checks the help dialogs and the help menu without showing a page: the tool list of
 * AdditionalToolsDialog, the buttons of AuthorBox, every HelpMenu handler, and HelpBrowser when
 * the web engine module cannot be found. Addresses the program opens are read back through
 * Shell::recorded(). Modal dialogs are driven by handlers queued with Modal::queue under the
 * dialog's object name, which run when Modal::exec shows that dialog.
 */
#include "editor/help/additionaltools.h"
#include "editor/help/authorbox.h"
#include "editor/help/helpbrowser.h"
#include "editor/help/helpmenu.h"
#include "editor/services/glyphs.h"
#include "editor/webview/webengine.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "platform/ui/shell.h"
#include "tests/help/qtprint.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the entries of "ListBox1" in display order.
QStringList listed(QDialog* d)
{
    QStringList out;
    auto* list = d->findChild<QListWidget*>("ListBox1");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

TEST(AdditionalTools, ListsTheToolPagesByNameWithoutTheirExtension)
{
    Kit::freshProgramDir();
    QDir dir(DataPaths::data("dodatkowe"));
    // Emptied and recreated so the list can only come from the five files below.
    dir.removeRecursively();
    dir.mkpath(".");
    for (const char* f : {"zmienne php.ttml", "Kolory.ttml", "a.b.ttml", "notatka.txt", "x.TTML"})
        ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QString::fromUtf8(f)), "<html></html>"));
    AdditionalToolsDialog tools(nullptr);
    EXPECT_EQ(tools.objectName(), "addform");
    EXPECT_EQ(tools.windowTitle(), "Dodatkowe narzędzia:");
    // Only .ttml files are listed, the extension is matched regardless of case, and it is
    // stripped. The expected order puts the capitalised name first.
    EXPECT_EQ(listed(&tools), QStringList({"Kolory", "a.b", "x", "zmienne php"}));
}

TEST(AdditionalTools, RunWithNothingSelectedJustClosesAndTheLabelOpensTheToolsPage)
{
    Kit::freshProgramDir();
    // With no tools folder at all, the list is empty rather than an error.
    QDir(DataPaths::data("dodatkowe")).removeRecursively();
    HelpAddresses addresses;
    addresses.updates = "https://narzedzia.example.org/";
    AdditionalToolsDialog tools(nullptr, addresses);
    EXPECT_TRUE(listed(&tools).isEmpty());
    Modal::queue("addform", [](QDialog* d) {
        // The label opens the updates address set above. Button1 with nothing selected still
        // accepts the dialog.
        Kit::click(d->findChild<QLabel*>("Label1"));
        Kit::click(d->findChild<QPushButton*>("Button1"));
    });
    EXPECT_EQ(Modal::exec(&tools), QDialog::Accepted);
    EXPECT_EQ(Shell::recorded(), QStringList({"https://narzedzia.example.org/"}));
}

TEST(AuthorBox, ButtonsOpenMailAndPagesAndEscCloses)
{
    HelpAddresses a;
    // Built from default addresses; the expected openings are read back from the same object.
    AuthorBox box(a);
    EXPECT_EQ(box.windowTitle(), "O autorze:");
    auto* logo = box.findChild<QLabel*>("Image3");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->toolTip(), "seria programów Tervion Software");
    Modal::queue("autor", [&](QDialog* d) {
        Kit::click(d->findChild<QPushButton*>("Mail1"));
        Kit::click(d->findChild<QPushButton*>("Www1"));
        Kit::click(d->findChild<QPushButton*>("MailMaker"));
        Kit::click(d->findChild<QLabel*>("Image3"));
        Kit::click(d->findChild<QLabel*>("Image1"));
        Kit::click(d->findChild<QLabel*>("IconCredit"));
        Kit::key(d, Qt::Key_Escape);
    });
    Modal::exec(&box);
    // Six clicks lead to exactly these five openings, in this order. The maker's mail carries a
    // subject, and Esc ends the modal run.
    EXPECT_EQ(Shell::recorded(),
              QStringList({"mailto:" + a.credits[0].mail, a.credits[0].page,
                           "mailto:" + a.makerMail + "?subject=Kestrune", a.maker, a.iconMaker}));
    EXPECT_EQ(box.findChild<QPushButton*>("Mail1")->text(), "Skontaktuj się ...");
    EXPECT_EQ(box.findChild<QPushButton*>("Mail2")->text(), "napisz ...");
    // The icons are compared as 16-pixel images because QIcon itself has no equality.
    EXPECT_EQ(box.findChild<QPushButton*>("BitBtn1")->icon().pixmap(16).toImage(),
              Glyphs::dialogButton(1).pixmap(16).toImage());
}

TEST(HelpMenuCommands, EveryItemReachesItsTarget)
{
    QStringList shown;
    HelpAddresses a;
    HelpMenu menu(
        nullptr, [&](const QString& page) { shown << page; }, nullptr, a);
    QHash<QString, std::function<void()>> handlers;
    for (const CommandHandler<HelpMenu>& h : HelpMenu::handlers())
        handlers.insert(h.key, [&menu, run = h.run] { run(menu); });

    const QString pomoc = DataPaths::data("pomoc/");
    const struct {
        const char* handler;
        QString shell;
        QString help;
    } cases[] = {
        {"Pomoc2Click", {}, "pomoc.html"},
        {"SamouczekprogramuKestrune1Click", pomoc + "kestrune.pdf", {}},
        {"KursHTML1Click", pomoc + "html/index.htm", {}},
        {"KursHTMLVerdany1Click", pomoc + "kurshtml/index.htm", {}},
        {"ManualPHPeng1Click", pomoc + "php/index.html", {}},
        {"Kursyiprzewodniki1Click", {}, "kursy.html"},
        {"HostingdlaCiebie1Click", a.hosting, {}},
        {"StronaWWWprogramu1Click", a.home, {}},
        {"PomocOnLine1Click", a.onlineHelp, {}},
        {"Forumuytkownikw1Click", a.forum, {}},
        {"Uaktualnieniaitp1Click", a.updates, {}},
        {"MagazynNullpress1Click", a.magazine, {}},
        {"Licencja1Click", {}, "licencja.html"},
    };
    // Each case expects exactly one effect: an address through Shell or a page name through the
    // callback, never both.
    for (const auto& c : cases) {
        Shell::clearRecorded();
        shown.clear();
        handlers.value(QString::fromLatin1(c.handler))();
        EXPECT_EQ(Shell::recorded(), c.shell.isEmpty() ? QStringList() : QStringList({c.shell})) << c.handler;
        EXPECT_EQ(shown, c.help.isEmpty() ? QStringList() : QStringList({c.help})) << c.handler;
    }

    // These two handlers open modal dialogs, so queued handlers close them at once.
    Modal::queue("autor", [](QDialog* d) { d->accept(); });
    handlers.value("Oautorze1Click")();
    Modal::queue("addform", [](QDialog* d) { d->reject(); });
    handlers.value("Dodatkowe1Click")();
    // The caption is built from the hosting entry of the addresses.
    EXPECT_EQ(HelpMenu::hostingCaption(a), "Vuzivad idu Ruduro - hosting.example.org");
}

// Without the web engine's module the help window says so, each time it is
// asked for a page, and stays a window with its buttons.
TEST(HelpWithoutTheBrowserEngine, TellsTheUserEachTimeAndShowsNoPage)
{
    Kit::freshProgramDir();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // The engine's folder is pointed at an empty directory and restored at the end, so later tests
    // find the engine again.
    const QString folder = WebEngine::moduleFolder();
    WebEngine::setModuleFolder(empty.path());
    HelpBrowser help;
    // The message is expected on both passes, so it is shown on every request, not only the first.
    for (int i = 0; i < 2; ++i) {
        Kit::prompt().expect(QStringLiteral("Pomoc"), QMessageBox::Ok,
                             QStringLiteral("Nie można uruchomić przeglądarki okna pomocy."));
        help.load(QStringLiteral("pomoc.html"));
        EXPECT_TRUE(Kit::prompt().pending().isEmpty()) << i;
        EXPECT_FALSE(help.hasBrowser());
        Kit::prompt().clearPending();
    }
    // After the failures the engine is still not loaded and no browser exists, yet the window and
    // its buttons remain.
    EXPECT_FALSE(WebEngine::loaded());
    EXPECT_TRUE(help.isVisible());
    EXPECT_NE(help.findChild<QPushButton*>("Button1"), nullptr);
    help.close();
    WebEngine::setModuleFolder(folder);
}

} // namespace
