/*
 * Tests for the main window, each built through the fixture against a fresh program folder and
 * registry file, with the splash turned off and optional EntryPoints factories that put fakes in
 * place of features. Message boxes are scripted through Kit::prompt(): an answer is queued with
 * expect() before the step that shows its box, and records() and captions() are then read in the
 * order the boxes came. Closing goes through quit(), and what the window wrote at closing is read
 * back from disk through RegistryStore, SettingsStore and IniFile, often after a second window is
 * made to check that start-up loads it again. The fakes note each call in their own fields, which
 * the tests inspect afterwards.
 */
#include "editor/documents/documents.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/highlighters.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "editor/window/recentfiles.h"
#include "editor/window/splashscreen.h"
#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
#include "platform/core/registrystore.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <stdexcept>

namespace {

// Captions of the three kinds of box: the quit question, the close-all question and the error
// report. Tests compare Kit::prompt().captions() against lists of these, in the order the boxes
// were shown.
const QString kQuit = QStringLiteral("Potrzebna zgoda kierownika:");
const QString kCloseAll = QStringLiteral("Potrzebna zgoda:");
const QString kError = QStringLiteral("Nabroiło się:");

// Projects window whose answers the test sets directly. An empty path means no project is current.
// index is what projectIndex() returns, and selected records every selectProject() call, so a test
// can see which index start-up chose.
struct FakeProjects : InertProjectsWindow {
    QWidget window;
    QString path;
    int index = 0;
    QList<int> selected;
    FakeProjects() { window.setWindowTitle(QStringLiteral("Projekty")); }
    QWidget* widget() override { return &window; }
    QString ProjectPath() const override { return path; }
    int projectIndex() const override { return index; }
    void selectProject(int i) override { selected << i; }
};

// A bare widget that the window can dock in Panel6. parse() does nothing, so docking it runs no
// checks.
struct FakeLinkChecker : LinkChecker {
    QWidget window;
    QWidget* widget() override { return &window; }
    void parse() override { }
};

// Appends each page it is asked to load to a list owned by the test, so that list must outlive the
// window.
struct FakeHelp : InertHelpWindow {
    QStringList* pages;
    explicit FakeHelp(QStringList* p)
        : pages(p)
    {
    }
    void load(const QString& page) override { *pages << page; }
};

// Counts each entry into the SQL results page and then throws. The page-entry test uses it to
// check that such a failure shows no error box.
struct ThrowingMySql : InertMySqlPanel {
    int* entered;
    explicit ThrowingMySql(int* e)
        : entered(e)
    {
    }
    void resultsPageShown() override
    {
        // Counted before the throw, so the count proves the handler ran even though it never
        // returns.
        ++*entered;
        throw std::runtime_error("bez połączenia");
    }
};

// Fixture for the window tests. The helpers below build, close and inspect a MainWindow so that
// each test states only what differs.
class TheMainWindow : public testing::Test {
protected:
    // Runs before every test. The first-start test relies on it to begin with an empty store.
    void SetUp() override { Kit::freshProgramDir(); }

    // Builds a window reading and writing the test registry. splashMs is 0, so no splash opens;
    // only the splash test builds its own options with a delay. A default EntryPoints leaves every
    // feature unset, and the dialog-services test shows each service then answering as if nothing
    // were there.
    std::unique_ptr<MainWindow> make(EntryPoints ep = {}, QStringList arguments = {})
    {
        MainOptions o;
        o.registryPath = Kit::registryPath();
        o.splashMs = 0;
        o.arguments = arguments;
        o.entryPoints = std::move(ep);
        return std::make_unique<MainWindow>(std::move(o));
    }

    // Closes the window answering "Koniec pracy?" with Yes.
    static void quit(MainWindow& w)
    {
        // Queued before close() because the question appears inside close(). The third argument is
        // text the box must contain.
        Kit::prompt().expect(kQuit, QMessageBox::Yes, QStringLiteral("Koniec pracy?"));
        // close() returns true only when the window accepts closing, so a refused question fails
        // the test here.
        ASSERT_TRUE(w.close());
    }

    // Adds a plain widget as a tab of pgcntrl_docs and turns the document controls on. Tests use
    // it for an open document without a real editor, and documents().count() includes such tabs.
    static void addStandInDocument(MainWindow& w)
    {
        // The tab widget takes ownership of the new QWidget.
        w.findChild<QTabWidget*>("pgcntrl_docs")->addTab(new QWidget, QStringLiteral("[bez_nazwy]"));
        // Needed because adding the tab alone leaves the document commands as they were.
        w.EnableDocumentControls();
    }

    // Opens the registry file anew for each read, so the value is what reached disk and not what
    // the window holds in memory. "<brak>" is returned when the key is absent, which tests use to
    // show that a key was never written.
    static QString stored(const QString& key)
    {
        RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
        return registry.readString(SettingsStore::KeyPath, key, QStringLiteral("<brak>"));
    }

    static QAction* action(MainWindow& w, const QString& name)
    {
        // Commands are found by their action name in the window's command table.
        QAction* a = w.commands().action(name);
        // A null result records a failure that names the command, but still returns. Callers that
        // go on to use the pointer either accept that or add their own ASSERT, as the visibility
        // test does.
        EXPECT_NE(a, nullptr) << name.toStdString();
        return a;
    }
};

} // namespace

TEST_F(TheMainWindow, firstStartWithAnEmptyStoreHasExactlyTheDefaults)
{
    auto w = make();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tervion Software: Kestrune 4.1 PHP"));
    // With an empty store, every setting must equal SettingsStore::defaults(), with no value left
    // over from earlier runs.
    EXPECT_EQ(w->settings(), SettingsStore::defaults());
    // The default template path is built under the program folder, so only its ending is fixed.
    EXPECT_TRUE(w->settings().DefaultTemplate.endsWith(QStringLiteral("/dane/szablony/Standard Kestrune.mtp")));
    EXPECT_EQ(w->findChild<QComboBox*>("macros_category")->currentText(), QStringLiteral("PHP"));
    EXPECT_FALSE(w->projectsDocked());
    EXPECT_EQ(w->linkChecker(), nullptr);
    EXPECT_EQ(w->linkCheckerHeight(), 0);
    // Starts at 1 with no document open.
    EXPECT_EQ(w->documentCounter(), 1);
    // The PHP function list is loaded during construction, so a known entry is already there.
    EXPECT_TRUE(w->completionWords().phpFunctions().contains(QStringLiteral("int strlen(string str)")));
    // A clean start shows no box at all.
    EXPECT_TRUE(Kit::prompt().records().isEmpty());

    // Settings are written while closing, so the store is read only after quit().
    quit(*w);
    RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
    SettingsStore store(registry);
    // A second SettingsStore over the same file must read back exactly the defaults it was given.
    EXPECT_EQ(store.read(), SettingsStore::defaults());
    EXPECT_EQ(store.readString(QStringLiteral("last_macros_group")), QStringLiteral("PHP"));
    // The docking flags are stored as the text "0" or "1".
    EXPECT_EQ(store.readString(QStringLiteral("prj_dck")), QStringLiteral("0"));
    EXPECT_EQ(store.readString(QStringLiteral("vrf_dck")), QStringLiteral("0"));
    // No project is current, so none is remembered.
    EXPECT_FALSE(store.valueExists(QStringLiteral("last_prj")));
}

TEST_F(TheMainWindow, hasTheTenMenusNineToolbarsAndTheDesignedPages)
{
    // Checks the window's fixed structure: the menus, the nine toolbars with their button hints in
    // order, the designed names of some buttons, the default menu items, the captions of the two
    // page controls and the first status text.
    auto w = make();
    QStringList menus;
    for (QAction* a : w->menuBar()->actions())
        menus << a->text();
    // The menu bar's captions must match CommandTable::MenuCaptions item for item, in the same
    // order.
    EXPECT_EQ(menus, CommandTable::MenuCaptions);

    // Toolbar titles and their buttons' hints, left to right.
    const std::pair<const char*, std::vector<const char*>> toolbars[] = {
        {"Podstawowe narzędzia:",
         {"Nowy dokument", "Otwórz dokument", "Zapisz dokument", "Zapisz wszystkie", "Drukuj kod dokumentu", "Kopiuj",
          "Wytnij", "Wklej"}},
        {"Podstawy HTML",
         {"Rozpocznij ...", "Sekcja BODY", "Sekcja META", "Wstaw obrazek", "Wstaw odnośnik", "Wstaw komentarz",
          "Edytuj arkusz stylów", "Edytuj styl dla znacznika"}},
        {"Operacje na tekście",
         {"Ustaw czcionkę", "Przesuwający się tekst MARQUEE", "Pogrubienie", "Kursywa", "Podkreślony", "Nowy akapit",
          "Do lewej ...", "Wyśrodkowanie ...", "Do prawej ...", "Justowanie ...", "Odstęp <BR>", "Spacja niełamliwa"}},
        {"Projekty i narzędzia",
         {"Menedżer  projektów", "Weryfikuj odnośniki lokalne i globalne", "Pokaż informacje o dokumencie",
          "Walidacja i porządkowanie HTML"}},
        {"Tabele i ramki",
         {"Szybka tabelka", "Edytor tabelek", "Tabelka - <TABLE>", "Opis tabelki - <CAPTION>", "Komórka - <TD>",
          "Wiersz tabeli - <TR>", "Kreator ramek", "Parametry zestawu - <FRAMESET>", "Ramka - <FRAME>",
          "Ramka pływająca - <IFRAME>"}},
        {"Formularze i wyliczenia",
         {"Edytor formularzy", "Wstaw okienko tekstowe", "Wstaw listę", "Wyliczenia i definicje"}},
        {"Elementy skryptów JS i VB",
         {"Wstaw skrypt", "Otwórzcie okno! - window.open()", "Okienka dialogowe", "Elementy skryptów",
          "Szybkie (i fajne) skrypty"}},
        {"Multimedia i inne",
         {"Wstaw dźwięk lub muzykę", "Wstaw obiekt FLASH", "Linia pozioma HR", "Wstaw Applet Java"}},
        {"PHP, SQL i inne", {"Funkcje PHP", "Budowniczy kwerend SQL", "Wstaw skrypt PHP"}},
    };
    // toolbars() lists the bars left to right, in the same order as the table above.
    const QList<QToolBar*> bars = w->toolbars();
    ASSERT_EQ(bars.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(bars[i]->windowTitle(), QString::fromUtf8(toolbars[i].first));
        // At start every bar sits in the top area; the layout test moves one and checks that the
        // move is restored.
        EXPECT_EQ(w->toolBarArea(bars[i]), Qt::TopToolBarArea);
        QStringList hints;
        for (QAction* a : bars[i]->actions()) {
            hints << a->toolTip();
            // Every toolbar button must have an icon.
            EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
        }
        QStringList expected;
        for (const char* h : toolbars[i].second)
            expected << QString::fromUtf8(h);
        // A mismatch names the bar by its object name, which the hint list alone would not show.
        EXPECT_EQ(hints, expected) << bars[i]->objectName().toStdString();
    }
    // The main toolbar's print and clipboard buttons keep their designed names.
    QStringList mainButtons;
    // widgetForAction gives the button created for each action. mid(4) skips the first four (new,
    // open, save, save all), leaving print, copy, cut and paste.
    for (QAction* a : bars[0]->actions())
        mainButtons << bars[0]->widgetForAction(a)->objectName();
    EXPECT_EQ(mainButtons.mid(4),
              (QStringList {"ToolbarButton976", "ToolbarButton977", "ToolbarButton978", "ToolbarButton979"}));
    // The two clean-up items are the default (bold) items of their menus.
    EXPECT_EQ(w->commands().menu("&Narzędzia")->defaultAction(),
              w->commands().action("WalidacjaiporzdkowanieHTMLSprucel1"));
    EXPECT_EQ(w->commands().menu("&Znaczniki HTML")->defaultAction(), w->commands().action("Walidacjakodu1"));

    // Builds "objectName=caption" for each page, so a page's name and caption are checked together
    // and in tab order.
    const auto captions = [](QTabWidget* tabs) {
        QStringList c;
        for (int i = 0; i < tabs->count(); ++i)
            c << tabs->widget(i)->objectName() + QLatin1Char('=') + tabs->tabText(i);
        return c;
    };
    EXPECT_EQ(captions(w->findChild<QTabWidget*>("pgcntrl_left")),
              (QStringList {"tbs_mycomp=&Mój komputer", "tbs_editor=Edytor tagów HTML", "TabSheet1=Elementy &użytkownika",
                            "tbs_mysql=My&SQL"}));
    EXPECT_EQ(captions(w->findChild<QTabWidget*>("pgcntrl_main")),
              (QStringList {"tbs_edit=Edycja kodu HTML", "tbs_preview=Przeglądanie", "tbs_diagram=Diagr&am",
                            "tbs_results=Wyniki SQL"}));
    // The main pages show their tabs along the bottom edge.
    EXPECT_EQ(w->findChild<QTabWidget*>("pgcntrl_main")->tabPosition(), QTabWidget::South);
    EXPECT_GE(w->findChild<QTabWidget*>("pgcntrl_left")->minimumWidth(), 215);
    EXPECT_TRUE(w->findChild<QCheckBox*>("CheckBox1")->isChecked());
    EXPECT_FALSE(w->findChild<QCheckBox*>("CheckBox2")->isChecked());
    EXPECT_EQ(w->statusPanel(3)->text(),
              QStringLiteral("Witaj w edytorze Kestrune 4.1. Życzymy Tobie wszystkiego najlepszego!"));
    // Each of the four dialog button glyphs must render at the 32 by 32 size asked for.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Glyphs::dialogButton(i).pixmap(32, 32).size(), QSize(32, 32));
}

TEST_F(TheMainWindow, itsServicesTellWhichMainPageShows)
{
    // currentMainPage() names the shown page by its object name, whether it was chosen through the
    // services or on the tab widget itself.
    auto w = make();
    EditorServices& services = w->services();
    EXPECT_EQ(services.currentMainPage(), QStringLiteral("tbs_edit"));
    // No document is open, so no page asks anything on entry.
    for (const char* page : {"tbs_preview", "tbs_diagram", "tbs_edit"}) {
        // Switching is silent here because no document is open; with one, entering a page may ask
        // something.
        services.showMainPage(QString::fromLatin1(page));
        EXPECT_EQ(services.currentMainPage(), QString::fromLatin1(page));
    }
    // Changing the tab directly must also show up through the services, so currentMainPage() reads
    // the tab widget's current page.
    w->findChild<QTabWidget*>("pgcntrl_main")->setCurrentWidget(w->findChild<QWidget*>("tbs_preview"));
    EXPECT_EQ(services.currentMainPage(), QStringLiteral("tbs_preview"));
}

TEST_F(TheMainWindow, theLeftPagesAndTheStatusPanelsShowTheirCaptionsWhole)
{
    auto w = make();
    // Shown and given one event pass so that the tabs and status panels have real sizes to
    // measure.
    w->show();
    QApplication::processEvents();
    // The left pages' captions in the window's first size.
    QTabBar* bar = w->findChild<QTabWidget*>("pgcntrl_left")->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        // The ampersand only marks a shortcut and is not drawn, so it is left out of the width.
        const QString caption = bar->tabText(i).remove(QLatin1Char('&'));
        const QRect r = bar->tabRect(i);
        // Tabs placed on the west side run vertically, so their length is the rectangle's height
        // and not its width.
        const int length = w->findChild<QTabWidget*>("pgcntrl_left")->tabPosition() == QTabWidget::West ? r.height() : r.width();
        EXPECT_GE(length, bar->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
        EXPECT_TRUE(bar->rect().contains(r)) << caption.toStdString() << " lies outside the tab bar";
    }
    // With no eliding, a tab that is too short would cut its caption rather than shorten it with
    // dots.
    EXPECT_EQ(bar->elideMode(), Qt::ElideNone);
    QLabel* greeting = w->statusPanel(3);
    EXPECT_GE(greeting->contentsRect().width(), greeting->fontMetrics().horizontalAdvance(greeting->text()));

    // The status panels with the longest of their texts.
    w->documents().NewDocument({});
    QStringList lines;
    for (int i = 0; i < 12345; ++i)
        lines << QString(120, u'x');
    w->CurrentEditor()->loadText(lines.join(u'\n'));
    w->CurrentEditor()->setCaret(12345, 121);
    w->CurrentEditor()->replaceSelection(QStringLiteral("y"));
    // The Insert key switches the editor to overwrite, so panel 2 shows "nadpisywanie".
    QTest::keyClick(w->CurrentEditor()->focusProxy(), Qt::Key_Insert);
    // Refreshes the status bar now instead of waiting for an editor signal.
    w->documents().UpdateStatusBar();
    QApplication::processEvents();
    EXPECT_EQ(w->statusPanel(0)->text(), QStringLiteral("ln 12345:zn 122"));
    EXPECT_EQ(w->statusPanel(1)->text(), QStringLiteral("modyfikowany"));
    EXPECT_EQ(w->statusPanel(2)->text(), QStringLiteral("nadpisywanie"));
    // Every text a panel can show must fit in it, including the one not currently shown ("bez
    // zmian", "wstawianie").
    for (const QString& text : {QStringLiteral("ln 12345:zn 122"), QStringLiteral("modyfikowany"),
                                QStringLiteral("bez zmian"), QStringLiteral("nadpisywanie"),
                                QStringLiteral("wstawianie")}) {
        // Panel 0 shows the position, panel 1 the modified state and panel 2 the insert or
        // overwrite mode.
        int panel = 0;
        if (text == QStringLiteral("modyfikowany") || text == QStringLiteral("bez zmian"))
            panel = 1;
        else if (text == QStringLiteral("nadpisywanie") || text == QStringLiteral("wstawianie"))
            panel = 2;
        QLabel* label = w->statusPanel(panel);
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    // The designed widths stay the least.
    EXPECT_GE(w->statusPanel(0)->width(), 70);
    EXPECT_GE(w->statusPanel(1)->width(), 80);
    EXPECT_GE(w->statusPanel(2)->width(), 65);
    // The document is modified, so closing it asks "Pytanie:". Answering No closes it without
    // saving, so nothing is written to disk.
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No);
    EXPECT_TRUE(w->documents().CloseDocument());
}

TEST_F(TheMainWindow, documentCommandsAreOffAtStartOnWithADocumentAndOffAfterTheLastCloses)
{
    auto w = make();
    // Every button on these six bars needs a document. The other three bars mix such buttons with
    // ones that work without a document.
    const QStringList documentToolbars = {"tlb_mm", "tlb_script", "tlb_forms", "tlb_tabele", "tlb_tekst", "tlb_php"};
    // Buttons of the other three toolbars that need a document.
    const QStringList documentButtons = {
        "Walidacja i porządkowanie HTML", "Pokaż informacje o dokumencie", "Weryfikuj odnośniki lokalne i globalne",
        "Edytuj arkusz stylów", "Edytuj styl dla znacznika", "Wstaw komentarz", "Sekcja BODY", "Sekcja META",
        "Wstaw obrazek", "Wstaw odnośnik", "Wklej", "Wytnij", "Kopiuj", "Drukuj kod dokumentu", "Zapisz wszystkie",
        "Zapisz dokument"};
    const QStringList clipboardButtons = {"Wklej", "Wytnij", "Kopiuj"};
    // Enabled states are recalculated by updateActions(), so it runs before each round of checks.
    const auto check = [&](bool open) {
        w->updateActions();
        for (QToolBar* tb : w->toolbars())
            for (QAction* a : tb->actions()) {
                const bool needsDocument = documentToolbars.contains(tb->objectName()) || documentButtons.contains(a->toolTip());
                // The clipboard buttons also follow the selection and the clipboard.
                if (open && clipboardButtons.contains(a->toolTip()))
                    continue;
                // A button that needs a document is enabled exactly while one is open. Every other
                // button is always enabled.
                EXPECT_EQ(a->isEnabled(), !needsDocument || open)
                    << tb->objectName().toStdString() << " " << a->toolTip().toStdString();
            }
        // These three menus follow the document state, while the three checked after them stay
        // enabled even with no document.
        for (const QString& menu : {QStringLiteral("&Ogonki"), QStringLiteral("&Generatory"),
                                    QStringLiteral("&Znaczniki HTML")})
            EXPECT_EQ(w->commands().menu(menu)->menuAction()->isEnabled(), open) << menu.toStdString();
        for (const QString& menu : {QStringLiteral("&Plik"), QStringLiteral("&Widok"), QStringLiteral("Pomo&c")})
            EXPECT_TRUE(w->commands().menu(menu)->menuAction()->isEnabled());
        // The tag editor page on the left follows the same rule as the document commands.
        EXPECT_EQ(w->findChild<QWidget*>("tbs_editor")->isEnabled(), open);
    };
    check(false);
    addStandInDocument(*w);
    EXPECT_EQ(w->documents().count(), 1);
    check(true);
    // Closing the only tab must turn everything back off.
    w->documents().CloseDocument();
    EXPECT_EQ(w->documents().count(), 0);
    check(false);
}

TEST_F(TheMainWindow, closingWithNoDocumentAsksOnlyKoniecPracy)
{
    auto w = make();
    // With no document open, the quit question is the only box shown. Answering No leaves the
    // window open.
    Kit::prompt().expect(kQuit, QMessageBox::No, QStringLiteral("Koniec pracy?"));
    EXPECT_FALSE(w->close());
    int closed = 0;
    // Connected after the refused close, so the count shows that only an accepted close emits
    // closed.
    QObject::connect(w.get(), &MainWindow::closed, [&] { ++closed; });
    quit(*w);
    EXPECT_EQ(closed, 1);
    // One quit question for each close attempt, and nothing else.
    EXPECT_EQ(Kit::prompt().captions(), (QStringList {kQuit, kQuit}));
    ASSERT_FALSE(Kit::prompt().records().isEmpty());
    EXPECT_EQ(Kit::prompt().records().first().icon, Prompt::Icon::Question);
    // The quit question offers exactly Yes and No.
    EXPECT_EQ(Kit::prompt().records().first().buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST_F(TheMainWindow, closingWithDocumentsAsksToCloseThemAllFirst)
{
    auto w = make();
    addStandInDocument(*w);
    addStandInDocument(*w);
    // With documents open, the close-all question comes first. Yes closes every document, and only
    // then is the quit question asked.
    Kit::prompt().expect(kCloseAll, QMessageBox::Yes, QStringLiteral("Czy chcesz zamknąć wszystkie otwarte dokumenty?"));
    quit(*w);
    EXPECT_EQ(Kit::prompt().captions(), (QStringList {kCloseAll, kQuit}));
    EXPECT_EQ(w->documents().count(), 0);
}

TEST_F(TheMainWindow, refusedClosingKeepsTheWindowAndTheSettingsAreWrittenAllTheSame)
{
    auto w = make();
    addStandInDocument(*w);
    // Settings changed in memory must reach the store even though closing is then refused.
    w->settings().PathRelative = false;
    w->settings().PathCopy = true;
    w->settings().PreviewHost = QStringLiteral("http://127.0.0.1/");
    w->settings().EscapeSingleQuotes = true;
    w->findChild<QComboBox*>("macros_category")->setEditText(QStringLiteral("JavaScript"));
    // Refusing to close the documents ends the attempt, so the quit question is never asked.
    Kit::prompt().expect(kCloseAll, QMessageBox::No);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(w->documents().count(), 1);
    EXPECT_EQ(Kit::prompt().captions(), QStringList {kCloseAll});

    // Each setting is stored under its own key as text, with booleans as "0" or "1".
    EXPECT_EQ(stored(QStringLiteral("wzgledne")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("kopiuj")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("hostname")), QStringLiteral("http://127.0.0.1/"));
    EXPECT_EQ(stored(QStringLiteral("entconvert2")), QStringLiteral("1"));
    // The macro group is taken from the combo box's edit text as it stands when closing.
    EXPECT_EQ(stored(QStringLiteral("last_macros_group")), QStringLiteral("JavaScript"));
    // The recent-files list is written at the same point, even on a refused close.
    EXPECT_TRUE(QFile::exists(DataPaths::under(QStringLiteral("\\dane\\mru.ini"))));

    // The next start reads them back.
    w.reset();
    auto again = make();
    EXPECT_FALSE(again->settings().PathRelative);
    EXPECT_TRUE(again->settings().PathCopy);
    EXPECT_TRUE(again->settings().EscapeSingleQuotes);
    EXPECT_EQ(again->findChild<QComboBox*>("macros_category")->currentText(), QStringLiteral("JavaScript"));
}

TEST_F(TheMainWindow, exceptionInAHandlerShowsTheErrorBoxAndTheProgramGoesOn)
{
    auto w = make();
    // Handlers are keyed by the action's name followed by "Click", so this replaces what the
    // button ToolbarButton9727 runs.
    w->commands().setHandler(QStringLiteral("ToolbarButton9727Click"), [] { throw std::runtime_error("brak okna"); });
    // The exception's message appears in parentheses inside the error text, and the box offers Ok
    // only.
    Kit::prompt().expect(kError, QMessageBox::Ok,
                         QStringLiteral("Wystąpił błąd podczas działania programu (brak okna), który może wymagać "
                                        "zakończenia pracy aplikacji (dalsze jej używanie może wywołać kolejne błędy). "
                                        "Proszę zgłosić błąd, pisząc pod adres: <bledy@kestrune.example>. "
                                        "Przepraszamy za niedogodności."));
    action(*w, QStringLiteral("ToolbarButton9727"))->trigger();
    ASSERT_EQ(Kit::prompt().records().size(), 1);
    // The error box carries the critical icon, unlike the questions.
    EXPECT_EQ(Kit::prompt().records().first().icon, Prompt::Icon::Critical);

    // Still working: the next command runs.
    action(*w, QStringLiteral("tekst_ch"))->trigger();
    EXPECT_TRUE(w->findChild<QToolBar*>("tlb_tekst")->isHidden());
}

TEST_F(TheMainWindow, errorReportAddressIsASetting)
{
    {
        // Written and flushed before the window exists, because the window reads its settings
        // during construction.
        RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
        registry.writeString(SettingsStore::KeyPath, SettingsStore::ErrorAddressKey, QStringLiteral("zgloszenia@firma.test"));
        ASSERT_TRUE(registry.flush());
    }
    auto w = make();
    // Only the end of the message is given, so the box must contain this text; the report address
    // comes from the stored setting.
    Kit::prompt().expect(kError, QMessageBox::Ok, QStringLiteral("pod adres: <zgloszenia@firma.test>."));
    w->showError(QStringLiteral("x"));
}

TEST_F(TheMainWindow, unreadableFunctionListIsReportedAndStartUpGoesOn)
{
    // Removing the PHP function list makes start-up fail to read it.
    ASSERT_TRUE(QFile::remove(DataPaths::under(QStringLiteral("\\dane\\fwskrypty\\php3.dat"))));
    {
        RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
        // A second stored setting that start-up applies after loading the list, so the test can
        // see the later steps ran.
        registry.writeInteger(SettingsStore::KeyPath, QStringLiteral("numerowanie"), 0);
        ASSERT_TRUE(registry.flush());
    }
    // Queued before make() because the error box appears while the window is being built. The
    // message must contain the file's name.
    Kit::prompt().expect(kError, QMessageBox::Ok, QStringLiteral("php3.dat"));
    auto w = make();
    // The list stays empty rather than half loaded.
    EXPECT_TRUE(w->completionWords().phpFunctions().isEmpty());
    // The later steps ran.
    EXPECT_FALSE(w->settings().ShowLineNumbers);
    // Start-up still finished, so the document controls are off as usual.
    EXPECT_FALSE(w->documentControlsEnabled());
}

TEST_F(TheMainWindow, dockedProjectsWindowIsDockedAgainAtTheNextStart)
{
    FakeProjects* projects = nullptr;
    EntryPoints ep;
    // The window calls this factory once per construction and owns what it returns. The test keeps
    // a raw pointer to reach the fake, and each later make() replaces that pointer.
    ep.projects = [&](MainWindow&) {
        auto p = std::make_unique<FakeProjects>();
        projects = p.get();
        return p;
    };

    auto w = make(ep);
    EXPECT_FALSE(w->projectsDocked());
    // At start the stored project index is selected; with an empty store that is 0.
    EXPECT_EQ(projects->selected, QList<int> {0});
    w->dockProjects();
    EXPECT_TRUE(w->projectsDocked());
    // Docking adds the projects window as a fifth page on the left.
    EXPECT_EQ(w->findChild<QTabWidget*>("pgcntrl_left")->count(), 5);
    // A current project is remembered by its index.
    projects->path = QStringLiteral("/srv/strona");
    projects->index = 2;
    quit(*w);
    EXPECT_EQ(stored(QStringLiteral("prj_dck")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("last_prj")), QStringLiteral("2"));
    w.reset();

    w = make(ep);
    EXPECT_TRUE(w->projectsDocked());
    // Docked at start again, the fake's own widget becomes the fifth left page.
    EXPECT_EQ(w->findChild<QTabWidget*>("pgcntrl_left")->widget(4), &projects->window);
    EXPECT_EQ(projects->selected, QList<int> {2});
    w->undockProjects();
    EXPECT_FALSE(w->projectsDocked());
    // Undocking makes the widget a top-level window again.
    EXPECT_TRUE(projects->window.isWindow());
    // Without a current project the stored index stays as it was.
    projects->path.clear();
    projects->index = 5;
    quit(*w);
    EXPECT_EQ(stored(QStringLiteral("prj_dck")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("last_prj")), QStringLiteral("2"));
    w.reset();

    w = make(ep);
    // The stored "0" means the next start leaves the projects window undocked.
    EXPECT_FALSE(w->projectsDocked());
}

TEST_F(TheMainWindow, dockedLinkCheckerIsCreatedAgainAtTheNextStartAndFollowsTheDocumentCommands)
{
    FakeLinkChecker* checker = nullptr;
    EntryPoints ep;
    ep.linkChecker = [&](MainWindow&) {
        auto c = std::make_unique<FakeLinkChecker>();
        checker = c.get();
        return c;
    };

    auto w = make(ep);
    EXPECT_EQ(w->linkChecker(), nullptr);
    // true docks the checker. The stored panel height becomes 100 once it is docked.
    w->createLinkChecker(true);
    ASSERT_NE(w->linkChecker(), nullptr);
    EXPECT_EQ(w->linkCheckerHeight(), 100);
    quit(*w);
    EXPECT_EQ(stored(QStringLiteral("vrf_dck")), QStringLiteral("1"));
    w.reset();

    // Cleared so that the next ASSERT proves start-up itself called the factory again, because of
    // the stored flag.
    checker = nullptr;
    w = make(ep);
    ASSERT_NE(checker, nullptr);
    // Docking places the checker's widget inside Panel6.
    EXPECT_EQ(checker->window.parentWidget(), w->findChild<QWidget*>("Panel6"));
    EXPECT_EQ(w->linkCheckerHeight(), 100);
    // The checker is off until a document is open, like the other document commands.
    EXPECT_FALSE(checker->window.isEnabled());
    addStandInDocument(*w);
    EXPECT_TRUE(checker->window.isEnabled());

    // Its width follows the panel.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The resize is applied through events, so QTRY waits until the checker's width matches the
    // panel.
    w->resize(900, 650);
    QTRY_COMPARE(checker->window.width(), w->findChild<QWidget*>("Panel6")->width());

    // Taken out of the panel, the panel has no height and nothing is stored.
    checker->window.setParent(nullptr);
    EXPECT_EQ(w->linkCheckerHeight(), 0);
    // A document is open, so the close-all question comes before the quit question.
    Kit::prompt().expect(kCloseAll, QMessageBox::Yes);
    quit(*w);
    EXPECT_EQ(stored(QStringLiteral("vrf_dck")), QStringLiteral("0"));
}

TEST_F(TheMainWindow, visibilityCommandsToggleTheirTargetAndTickWhileItIsVisible)
{
    auto w = make();
    // Each toggle command with the widget it shows or hides: the nine toolbars and the left page
    // control.
    const std::pair<const char*, QWidget*> pairs[] = {
        {"tlbmain_ch", w->findChild<QToolBar*>("tlb_main")},
        {"czeste_ch", w->findChild<QToolBar*>("tlb_czeste")},
        {"tekst_ch", w->findChild<QToolBar*>("tlb_tekst")},
        {"tools_ch", w->findChild<QToolBar*>("tlb_tools")},
        {"tabele_ch", w->findChild<QToolBar*>("tlb_tabele")},
        {"forms_ch", w->findChild<QToolBar*>("tlb_forms")},
        {"scripts_ch", w->findChild<QToolBar*>("tlb_script")},
        {"media_ch", w->findChild<QToolBar*>("tlb_mm")},
        {"php_ch", w->findChild<QToolBar*>("tlb_php")},
        {"zasoby_ch", w->findChild<QTabWidget*>("pgcntrl_left")},
    };
    // The checked state is set by updateActions(), so it runs before any check.
    w->updateActions();
    for (const auto& [name, target] : pairs) {
        QAction* a = action(*w, QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isChecked()) << name;
        // Triggering hides the target and clears the tick; triggering again shows it and restores
        // the tick.
        a->trigger();
        EXPECT_TRUE(target->isHidden()) << name;
        EXPECT_FALSE(a->isChecked()) << name;
        a->trigger();
        EXPECT_FALSE(target->isHidden()) << name;
        EXPECT_TRUE(a->isChecked()) << name;
    }
    // The menu shows them under "&Widok" > "&Paski narzędzi".
    EXPECT_EQ(w->commands().menu(QStringLiteral("&Widok/&Paski narzędzi"))->actions().size(), 9);
}

TEST_F(TheMainWindow, layoutAndStoredControlsComeBackWhenTheWindowIsFirstShown)
{
    auto w = make();
    // Shown and exposed first so that the splitter and toolbars have real geometry to store.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    action(*w, QStringLiteral("media_ch"))->trigger();
    w->addToolBar(Qt::LeftToolBarArea, w->findChild<QToolBar*>("tlb_php"));
    w->findChild<QCheckBox*>("CheckBox1")->setChecked(false);
    w->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    // Splitter sizes take effect after layout, so QTRY waits for the left pages to reach 300.
    w->findChild<QSplitter*>("splitter_main")->setSizes({300, 400});
    QTRY_COMPARE(w->findChild<QTabWidget*>("pgcntrl_left")->width(), 300);
    quit(*w);
    const QString layout = stored(QStringLiteral("layout"));
    // The layout is stored as base64 text, which must decode to some bytes.
    EXPECT_FALSE(QByteArray::fromBase64(layout.toLatin1()).isEmpty());
    EXPECT_EQ(stored(QStringLiteral("CheckBox1.Checked")), QStringLiteral("0"));
    // Widths are stored under "objectName.Width" and check states under "objectName.Checked".
    EXPECT_EQ(stored(QStringLiteral("pgcntrl_left.Width")), QStringLiteral("300"));
    // The MySQL panel is not built: its controls are not stored.
    EXPECT_EQ(stored(QStringLiteral("host.Text")), QStringLiteral("<brak>"));
    w.reset();

    // The stored layout and controls are restored only on the first show, so until then CheckBox1
    // keeps its designed state.
    w = make();
    // Not before the window is shown.
    EXPECT_TRUE(w->findChild<QCheckBox*>("CheckBox1")->isChecked());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(w->findChild<QToolBar*>("tlb_mm")->isHidden());
    // The restored hidden bar also leaves its toggle unticked.
    EXPECT_FALSE(action(*w, QStringLiteral("media_ch"))->isChecked());
    EXPECT_EQ(w->toolBarArea(w->findChild<QToolBar*>("tlb_php")), Qt::LeftToolBarArea);
    EXPECT_FALSE(w->findChild<QCheckBox*>("CheckBox1")->isChecked());
    EXPECT_TRUE(w->findChild<QCheckBox*>("CheckBox2")->isChecked());
    // The splitter comes back to 300 after the show and its layout.
    QTRY_COMPARE(w->findChild<QTabWidget*>("pgcntrl_left")->width(), 300);
    quit(*w);
}

TEST_F(TheMainWindow, fileAndTagBoxesKeepTheirWidthsWhenTheSplitterMoves)
{
    auto w = make();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The two splitter positions sum to 800; for example, 260 on the left leaves 540 on the right.
    // Both combo boxes must keep their relation to their neighbours at each position.
    for (int left : {260, 340}) {
        w->findChild<QSplitter*>("splitter_main")->setSizes({left, 800 - left});
        // The tag page is laid out when shown.
        w->findChild<QTabWidget*>("pgcntrl_left")->setCurrentWidget(w->findChild<QWidget*>("tbs_editor"));
        // The tag box stays 22 pixels narrower than Panel2. QTRY allows for layout after the page
        // is shown.
        QTRY_COMPARE(w->findChild<QComboBox*>("cmb_tags")->width(), w->findChild<QWidget*>("Panel2")->width() - 22);
        w->findChild<QTabWidget*>("pgcntrl_left")->setCurrentWidget(w->findChild<QWidget*>("tbs_mycomp"));
        // The folder box keeps the width of the folder tree below it.
        QTRY_COMPARE(w->findChild<QComboBox*>("cmb_dir")->width(), w->findChild<QTreeView*>("trv_dir")->width());
    }
    quit(*w);
}

TEST_F(TheMainWindow, theFilePanelShowsTheFolderItsBoxNames)
{
    const QDir sub(Kit::tempDir());
    // Builds folder a with subfolder b and one page in a.
    ASSERT_TRUE(sub.mkpath(QStringLiteral("a/b")));
    // Opening a QFile for writing creates the empty file, and the temporary closes it at the end
    // of the statement.
    QFile(sub.filePath(QStringLiteral("a/strona.html"))).open(QIODevice::WriteOnly);
    const QString a = sub.filePath(QStringLiteral("a"));
    const QString b = sub.filePath(QStringLiteral("a/b"));

    auto w = make();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* tree = w->findChild<QTreeView*>("trv_dir");
    auto* list = w->findChild<QListView*>("lst_file");
    auto* box = w->findChild<QComboBox*>("cmb_dir");
    ASSERT_TRUE(tree && list && box);
    // Both views use QFileSystemModel, one for folders and one for files.
    auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
    auto* files = qobject_cast<QFileSystemModel*>(list->model());
    ASSERT_TRUE(folders && files);
    // A folder counts as shown only when all five agree: the tree's current folder, the file
    // list's root, the box's data, the box's text in native separators, and the current item being
    // visible in the tree.
    const auto showing = [&](const QString& path) {
        const QModelIndex current = tree->currentIndex();
        return folders->filePath(current) == path && files->rootPath() == path
            && box->currentData().toString() == path
            && box->currentText() == QDir::toNativeSeparators(path)
            && tree->viewport()->rect().intersects(tree->visualRect(current));
    };
    // At start: the home folder, in view in the tree and listed below it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return showing(QDir::homePath()); }, 10000))
        << folders->filePath(tree->currentIndex()).toStdString() << " / "
        << box->currentText().toStdString();

    // A folder chosen in the tree is named by the box; the next one takes its place there.
    const int items = box->count();
    tree->setCurrentIndex(folders->index(a));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showing(a); }, 10000));
    EXPECT_EQ(box->count(), items + 1);
    // a holds both strona.html and folder b, yet the list must show one row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return files->rowCount(list->rootIndex()) == 1; }, 10000));
    tree->setCurrentIndex(folders->index(b));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showing(b); }, 10000));
    EXPECT_EQ(box->count(), items + 1);

    // A folder chosen in the box leads the tree and the list.
    const int root = box->findData(QDir::rootPath());
    ASSERT_GE(root, 0);
    // setCurrentIndex does not emit activated, so the test emits it to act as a user's choice in
    // the box.
    box->setCurrentIndex(root);
    emit box->activated(root);
    EXPECT_TRUE(QTest::qWaitFor([&] { return showing(QDir::rootPath()); }, 10000));
    // Leading from the box removes the entry added for the tree's choice, bringing the count back
    // to where it started.
    EXPECT_EQ(box->count(), items);
    quit(*w);
}

TEST_F(TheMainWindow, recentFilesAreReadAtStartAndWrittenAtClosing)
{
    {
        // mru.ini is written before start, with keys "1" and "2" in section "MRU List".
        IniFile ini(DataPaths::under(QStringLiteral("\\dane\\mru.ini")));
        ini.writeString(QStringLiteral("MRU List"), QStringLiteral("1"), QStringLiteral("/strony/index.html"));
        ini.writeString(QStringLiteral("MRU List"), QStringLiteral("2"), QStringLiteral("/strony/kontakt.php"));
        ASSERT_TRUE(ini.save());
    }
    auto w = make();
    // The recent-files submenu is found by object name and must be an entry of the "&Plik" menu.
    auto* recent = w->findChild<QMenu*>("Otwrzponownie1");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(w->commands().menu(QStringLiteral("&Plik"))->actions().contains(recent->menuAction()));
    EXPECT_EQ(recent->title(), QStringLiteral("Otwórz po&nownie"));
    EXPECT_EQ(w->recentFiles().items(),
              (QStringList {QStringLiteral("/strony/index.html"), QStringLiteral("/strony/kontakt.php")}));
    QStringList texts;
    for (QAction* a : recent->actions())
        if (!a->isSeparator())
            texts << a->text();
    // Entries are numbered with an ampersand accelerator, followed by the clear item; separators
    // are skipped.
    EXPECT_EQ(texts, (QStringList {QStringLiteral("&1 /strony/index.html"), QStringLiteral("&2 /strony/kontakt.php"), QStringLiteral("Wyma&ż")}));
    // add() puts the new file first, so at closing it is stored as "1" and kontakt.php moves from
    // "2" to "3".
    w->recentFiles().add(QStringLiteral("/strony/nowa.html"));
    quit(*w);
    IniFile ini(DataPaths::under(QStringLiteral("\\dane\\mru.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("MRU List"), QStringLiteral("1")), QStringLiteral("/strony/nowa.html"));
    EXPECT_EQ(ini.readString(QStringLiteral("MRU List"), QStringLiteral("3")), QStringLiteral("/strony/kontakt.php"));
}

TEST_F(TheMainWindow, dialogServicesReachTheirWindowsOrTheStandIns)
{
    {
        // Without the features, each service answers as if nothing were there:
        // no window comes up, nothing is asked and the document stays as it was.
        auto w = make();
        w->documents().NewDocument({});
        w->CurrentEditor()->replaceSelection(QStringLiteral("<p>"));
        w->CurrentEditor()->setModified(false);
        // Top-level widgets before the calls, so any window that appears afterwards can be told
        // apart.
        const QWidgetList before = QApplication::topLevelWidgets();
        const auto nothingHappened = [&](const char* after) {
            QWidgetList shown;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && !before.contains(top))
                    shown << top;
            // The streamed message is evaluated only when the check fails, so first() is reached
            // only when shown is not empty.
            EXPECT_TRUE(shown.isEmpty()) << after << ": " << shown.first()->objectName().toStdString();
            EXPECT_TRUE(Kit::prompt().records().isEmpty()) << after;
            EXPECT_EQ(w->documents().count(), 1) << after;
            EXPECT_EQ(w->CurrentEditor()->text(), QStringLiteral("<p>")) << after;
            EXPECT_FALSE(w->CurrentEditor()->isModified()) << after;
        };
        // With no tag attribute editor, an empty string is returned. With no style editor, the
        // style comes back unchanged.
        EXPECT_EQ(w->services().EditTagAttributes(QStringLiteral("img")), QString());
        nothingHappened("EditTagAttributes");
        EXPECT_EQ(w->services().EditStyle(QStringLiteral("color: red")), QStringLiteral("color: red"));
        nothingHappened("EditStyle");
        w->services().ShowHelp(QStringLiteral("obrazy.html"));
        nothingHappened("ShowHelp");
        // Not built: the row does nothing.
        action(*w, QStringLiteral("Konfiguracjaprogramu1"))->trigger();
        nothingHappened("Konfiguracjaprogramu1");
        // runCommand returns false when no handler is registered for the key.
        EXPECT_FALSE(w->services().runCommand(QStringLiteral("Konfiguracjaprogramu1Click")));
        nothingHappened("runCommand");
    }
    QStringList pages;
    QStringList asked;
    EntryPoints ep;
    // Each factory replaces its feature. The tag and style editors get the window's services and
    // return their answer directly.
    ep.help = [&](MainWindow&) { return std::make_unique<FakeHelp>(&pages); };
    ep.tagAttributes = [&](EditorServices&, const QString& tag) {
        asked << tag;
        return QStringLiteral(" alt=\"x\"");
    };
    ep.cssEditor = [](EditorServices&, const QString& style) { return style + QStringLiteral("; margin: 0"); };
    // A feature's registrar: called once, with the window's own services.
    int settings = 0;
    QList<EditorServices*> registeredWith;
    // Registrars run while the window is built and get its command table and services, so handlers
    // can be set before any command fires.
    ep.commands.push_back([&](CommandTable& table, EditorServices& services) {
        registeredWith << &services;
        table.setHandler(QStringLiteral("Konfiguracjaprogramu1Click"), [&] { ++settings; });
    });
    auto w = make(ep);
    // Called exactly once, with the window's own services.
    EXPECT_EQ(registeredWith, QList<EditorServices*> {&w->services()});
    // The services share the window's settings, store and parent instead of holding copies.
    EXPECT_EQ(&w->services().settings(), &w->settings());
    EXPECT_EQ(&w->services().store(), &w->settingsStore());
    EXPECT_EQ(w->services().dialogParent(), w.get());
    EXPECT_EQ(w->services().EditTagAttributes(QStringLiteral("img")), QStringLiteral(" alt=\"x\""));
    EXPECT_EQ(asked, QStringList {QStringLiteral("img")});
    EXPECT_EQ(w->services().EditStyle(QStringLiteral("color: red")), QStringLiteral("color: red; margin: 0"));
    w->services().ShowHelp(QStringLiteral("obrazy.html"));
    EXPECT_EQ(pages, QStringList {QStringLiteral("obrazy.html")});
    action(*w, QStringLiteral("Konfiguracjaprogramu1"))->trigger();
    EXPECT_EQ(settings, 1);
    // The template generators start other commands by their keys.
    EXPECT_TRUE(w->services().runCommand(QStringLiteral("Konfiguracjaprogramu1Click")));
    EXPECT_EQ(settings, 2);
    // This key has no handler in this window, so nothing runs and false is returned.
    EXPECT_FALSE(w->services().runCommand(QStringLiteral("ToolbarButton9711Click")));
}

TEST_F(TheMainWindow, failureOfAPageEntryHandlerIsDropped)
{
    int entered = 0;
    EntryPoints ep;
    ep.mysql = [&](MainWindow&) { return std::make_unique<ThrowingMySql>(&entered); };
    auto w = make(ep);
    // Entering the results page calls resultsPageShown on the fake, which throws.
    w->findChild<QTabWidget*>("pgcntrl_main")->setCurrentWidget(w->findChild<QWidget*>("tbs_results"));
    EXPECT_EQ(entered, 1);
    // The failure is dropped without an error box, unlike command handlers.
    EXPECT_TRUE(Kit::prompt().records().isEmpty());
    // Leaving the page afterwards must also work.
    w->findChild<QTabWidget*>("pgcntrl_main")->setCurrentWidget(w->findChild<QWidget*>("tbs_edit"));
}

TEST_F(TheMainWindow, toolbarButtonsOfCommandsNotBuiltYetDoNothing)
{
    auto w = make();
    // An open document turns on the buttons that need one, so every button is tried.
    addStandInDocument(*w);
    w->updateActions();
    for (const CommandTable::Item& item : w->commands().items()) {
        // Skips items not on a toolbar and ones that already have a handler, leaving only buttons
        // with nothing registered.
        if (!item.onToolbar || w->commands().hasHandler(QString::fromLatin1(item.row->handler)))
            continue;
        // The clipboard buttons wait for a selection or a clipboard.
        if (item.row->enabling == Enabling::Selection || item.row->enabling == Enabling::CanPaste)
            continue;
        // Such a button must still be enabled, and triggering it must do nothing visible.
        ASSERT_TRUE(item.action->isEnabled()) << item.action->toolTip().toStdString();
        item.action->trigger();
    }
    // No box and no new document came from any of those clicks.
    EXPECT_TRUE(Kit::prompt().records().isEmpty());
    EXPECT_EQ(w->documents().count(), 1);
}

TEST_F(TheMainWindow, highlighterColoursStoredEarlierAreLoadedAtStart)
{
    const QColor colour(0x12, 0x34, 0x56);
    {
        Highlighters h;
        // A highlighter without attributes is broken, not a case to skip.
        ASSERT_FALSE(h.php().attributes().isEmpty());
        ASSERT_FALSE(h.html().attributes().isEmpty());
        RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
        // Attribute 0 of each highlighter gets a colour that the defaults are unlikely to share,
        // and both are saved to the registry before start.
        h.php().setForeground(0, colour);
        h.html().setForeground(0, colour);
        ASSERT_TRUE(h.save(registry));
    }
    auto w = make();
    // The window loads the stored colours while it is built.
    EXPECT_EQ(w->highlighters().php().attribute(0).foreground, colour);
    EXPECT_EQ(w->highlighters().html().attribute(0).foreground, colour);
}

TEST(Splash, closesItselfWhenItsTimeIsUpOrWhenClicked)
{
    // QPointer becomes null when the splash is deleted, so the waits show that closing also
    // deletes it.
    QPointer<SplashScreen> timed = new SplashScreen(50);
    timed->show();
    // show() starts the timer that will close it after 50 ms.
    EXPECT_TRUE(timed->closeTimer->isActive());
    QTRY_VERIFY(timed.isNull());

    // With a minute's delay, only the click can close it within the wait.
    QPointer<SplashScreen> clicked = new SplashScreen(60000);
    clicked->show();
    Kit::click(clicked->picture);
    QTRY_VERIFY(clicked.isNull());
}

TEST_F(TheMainWindow, splashIsShownAboveTheStartingWindowWhenAsked)
{
    MainOptions o;
    o.registryPath = Kit::registryPath();
    // A 100 ms splash; the splash lookup below happens while construction's splash is still up.
    o.splashMs = 100;
    MainWindow w(std::move(o));
    SplashScreen* splash = nullptr;
    // The splash is a separate top-level widget, so it is found among the visible ones.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<SplashScreen*>(top); s && s->isVisible())
            splash = s;
    ASSERT_NE(splash, nullptr);
    // It must stay above the window being started.
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash->size(), QSize(421, 212));
    EXPECT_EQ(splash->editionLabel->text(), QStringLiteral("wydanie: 4.1 PHP"));
    QPointer<SplashScreen> gone = splash;
    // It closes and deletes itself once its time is up.
    QTRY_VERIFY(gone.isNull());
}

TEST_F(TheMainWindow, aSaveStoppedByAFullDiskSaysWhyAndTheDocumentStaysModified)
{
    auto w = make();
    const QString page = Kit::tempDir() + QStringLiteral("/strona.html");
    QByteArray old;
    // Adds numbered lines until the page holds at least 5670 bytes, more than the 4096-byte limit
    // below.
    for (int line = 1; old.size() < 5670; ++line)
        old += "<P>Akapit numer " + QByteArray::number(line) + " na stronie do zapisania.</P>\r\n";
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    // The edit marks the opened document modified, which enables the save command.
    w->documents().OpenDocument(page);
    DocumentEditor* e = w->documents().currentEditor();
    ASSERT_NE(e, nullptr);
    e->replaceSelection(QStringLiteral("słowo "));
    {
        // Below the 16 KiB that Qt's save file keeps in memory.
        Kit::FileSizeLimit limit(4096);
        // The error box must name the page's path.
        Kit::prompt().expect(kError, QMessageBox::Ok, page);
        w->updateActions();
        QAction* save = action(*w, QStringLiteral("Zapisz1"));
        ASSERT_TRUE(save->isEnabled());
        save->trigger();
    }
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old bytes are still on disk, so a failed save leaves the page as it was.
    EXPECT_TRUE(f.readAll() == old) << "the page on disk changed";
    // The document stays modified, and the status panel says so.
    EXPECT_TRUE(e->isModified());
    EXPECT_EQ(w->statusPanel(1)->text(), QStringLiteral("modyfikowany"));
    ASSERT_FALSE(Kit::prompt().records().isEmpty());
    const QString told = Kit::prompt().records().last().text;
    // The message must give a real reason for the failure, not "Nieznany".
    EXPECT_FALSE(told.contains(QStringLiteral("Nieznany"))) << told.toStdString();

    // The recent files and the settings store, written at closing, stay
    // whole too, and each failure says so.
    Kit::prompt().expect(kCloseAll, QMessageBox::No);
    EXPECT_FALSE(w->close());
    const QString recent = DataPaths::under(QStringLiteral("\\dane\\mru.ini"));
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray settings = bytesOf(Kit::registryPath());
    const QByteArray recentBytes = bytesOf(recent);
    // Both files are larger than the 40-byte limit below, so writing either one must fail.
    ASSERT_GT(settings.size(), 40);
    ASSERT_GT(recentBytes.size(), 40);
    // Changes a setting so that closing has something new to write.
    w->settings().PathCopy = !w->settings().PathCopy; // a setting to write
    {
        Kit::FileSizeLimit limit(40);
        // Queued in the order the boxes come: the recent-files error, then the settings error,
        // then the close-all question.
        Kit::prompt().expect(kError, QMessageBox::Ok, recent);
        Kit::prompt().expect(kError, QMessageBox::Ok, Kit::registryPath());
        Kit::prompt().expect(kCloseAll, QMessageBox::No);
        EXPECT_FALSE(w->close());
    }
    // Both files still hold their earlier bytes, so a failed write changes neither of them.
    EXPECT_TRUE(bytesOf(Kit::registryPath()) == settings) << "the settings store changed";
    EXPECT_TRUE(bytesOf(recent) == recentBytes) << "the recent files changed";
}
