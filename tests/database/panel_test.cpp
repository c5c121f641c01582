// The MySQL panel on its two pages, driven like the user does, against a
// real MariaDB.
#include "editor/database/mysqlpanel.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "platform/core/codec.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/database/mysqlfixture.h"
#include "tests/support/fakeeditorservices.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTcpServer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Every expected insertion into the page ends with this private-use character, right after the
// inserted code.
const QChar kCaret(0xE000);
// Used as the first argument of Kit::prompt().expect for the panel's plain messages, in the
// position where other expectations give a box title.
const QString kPlain = QStringLiteral("kestrune");

// The main window's two page controls with the panel's pages.
struct PanelHost {
    // Owns both tab widgets through Qt parenting. The find helpers search the whole window, so the
    // panel's widgets must end up under it.
    QWidget window;
    QTabWidget* left;
    QTabWidget* main;
    QWidget* mysqlPage;
    QWidget* resultsPage;
    FakeEditorServices services;
    // Created last in the constructor, because it needs both pages, the services and the
    // connection to exist already.
    std::unique_ptr<DatabasePanel> panel;
    MySqlConnection connection;

    // Lays the pages out as the main window does. Index 1 of the left tabs is the MySQL page,
    // which is why tests read its label with tabText(1).
    PanelHost()
    {
        left = new QTabWidget(&window);
        main = new QTabWidget(&window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(left);
        layout->addWidget(main, 1);
        window.resize(900, 700);
        left->addTab(new QWidget, "Pliki");
        mysqlPage = new QWidget;
        mysqlPage->setObjectName("tbs_mysql");
        left->addTab(mysqlPage, "My&SQL");
        main->addTab(new QWidget, "Edycja kodu HTML");
        resultsPage = new QWidget;
        resultsPage->setObjectName("tbs_results");
        main->addTab(resultsPage, "Wyniki SQL");
        panel = std::make_unique<DatabasePanel>(mysqlPage, resultsPage, services, connection);
        // A one-second connect timeout keeps failed connects short. PanelTimeout relies on it to
        // give up well within 30 s.
        panel->setConnectTimeout(1);
    }
    template <typename T>
    T* find(const char* name) const
    {
        // The lookup is by object name. A missing widget fails the current test with its name, but
        // null is still returned, so the caller's next use crashes rather than continuing.
        T* w = window.findChild<T*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    // The text is set directly, with no key events. The panel sees only the field's contents.
    void type(const char* box, const QString& text) { find<QLineEdit>(box)->setText(text); }
    void click(const char* button) { find<QToolButton>(button)->click(); }
    void trigger(const char* action) { find<QAction>(action)->trigger(); }
    DocumentEditor* sql() { return find<DocumentEditor>("sql"); }
    QAbstractItemModel* grid() { return find<QTableView>("strGrid")->model(); }
    QTreeWidget* tables() { return find<QTreeWidget>("lv_tables"); }
    void selectTable(const QString& name)
    {
        // The match must be exact and unique, so a table whose name is a prefix of another cannot
        // be chosen by mistake.
        const auto items = tables()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // Changes the selection without a mouse press, so the tables menu that pressTable has to
        // close never appears.
        tables()->clearSelection();
        items.first()->setSelected(true);
    }
    // A press on the table's row, as the user makes it; Esc closes the
    // tables menu that the press pops up.
    void pressTable(const QString& name)
    {
        const auto items = tables()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // Mouse events need a mapped window, so the MySQL page is brought forward and the window
        // shown and exposed first.
        left->setCurrentWidget(mysqlPage);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The centre of the item's rectangle is in viewport coordinates and is mapped to the
        // window, because QTest sends the press to the window handle.
        const QPoint at = tables()->viewport()->mapTo(&window, tables()->visualItemRect(items.first()).center());
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
        QMenu* menu = find<QMenu>("JvPopupMenu1");
        // The menu pops up after the press is handled, so the visibility check polls instead of
        // testing once.
        QTRY_VERIFY(menu->isVisible());
        Kit::key(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
    }
    QStringList tableNames()
    {
        QStringList names;
        for (int i = 0; i < tables()->topLevelItemCount(); ++i)
            names << tables()->topLevelItem(i)->text(0);
        return names;
    }
    // SpeedButton14 executes the editor's text, as the tests that follow rely on.
    void run(const QString& text)
    {
        sql()->setText(text);
        click("SpeedButton14");
    }
};

class Panel : public MySqlTest {
protected:
    void SetUp() override
    {
        MySqlTest::SetUp();
        // A skipped or failed base SetUp leaves no database, so no host is built.
        if (IsSkipped() || HasFailure())
            return;
        m_host = std::make_unique<PanelHost>();
        const ConnectionSettings s = settings();
        // Points the panel at the same socket or port that the fixture's own sessions use.
        m_host->panel->setServerAddress(s.socket, s.port);
    }
    void TearDown() override
    {
        // The host goes first, so the panel and its connection are gone before the base class
        // drops the database.
        m_host.reset();
        MySqlTest::TearDown();
    }
    void connectPanel()
    {
        // Fills the fields as a user would and leaves the password empty, matching the root
        // account the fixture uses.
        h().type("host", settings().host);
        h().type("user", "root");
        h().type("db", m_database);
        h().click("SpeedButton13");
        // An enabled table list is the sign that the connect succeeded. Tests that follow assume
        // it.
        ASSERT_TRUE(h().tables()->isEnabled());
    }
    PanelHost& h() { return *m_host; }

    std::unique_ptr<PanelHost> m_host;
};

TEST_F(Panel, ConnectsListsTablesAndShowsTheRowsOfASelectWithAPrompt)
{
    // The table is stored in latin2, so the grid has to show Polish letters coming from a column
    // that is not UTF-8.
    adminRun("CREATE TABLE osoby (id INT, imie VARCHAR(20)) CHARACTER SET latin2");
    adminRun("INSERT INTO osoby VALUES (1,'Łucja'),(2,NULL),(3,'Źenon')");
    // Before connecting, the list, Panel8 and the results page are all disabled.
    EXPECT_FALSE(h().tables()->isEnabled());
    EXPECT_FALSE(h().find<QWidget>("Panel8")->isEnabled());
    EXPECT_FALSE(h().resultsPage->isEnabled());
    EXPECT_EQ(h().find<QLineEdit>("password")->echoMode(), QLineEdit::Password);
    connectPanel();
    EXPECT_EQ(h().left->tabText(1), "MySQL [" + m_database + "]");
    EXPECT_TRUE(h().resultsPage->isEnabled());
    EXPECT_EQ(h().tableNames(), QStringList {"osoby"});
    EXPECT_EQ(h().find<QLabel>("res_stat")->text(), "Gotowy do wykonania zapytania");
    EXPECT_EQ(h().sql()->text(), "SELECT * FROM ");
    auto* highlighters = h().panel->findChild<Highlighters*>();
    ASSERT_TRUE(highlighters);
    EXPECT_EQ(highlighters->kindOf(h().sql()), HighlighterKind::Sql);

    // The answer is queued before the run, because the panel asks for [Od numeru] while running.
    // Answering 1 keeps all three rows.
    Kit::prompt().expect("Od numeru", QString("1"));
    h().run("SELECT * FROM osoby WHERE id >= [Od numeru] ORDER BY id");
    EXPECT_EQ(h().main->currentWidget(), h().resultsPage);
    ASSERT_EQ(h().grid()->rowCount(), 3);
    ASSERT_EQ(h().grid()->columnCount(), 2);
    EXPECT_EQ(h().grid()->headerData(1, Qt::Horizontal).toString(), "imie");
    EXPECT_EQ(h().grid()->index(0, 1).data().toString(), "Łucja");
    // The NULL in row 2 is shown as empty text.
    EXPECT_EQ(h().grid()->index(1, 1).data().toString(), "");
    EXPECT_EQ(h().grid()->index(2, 1).data().toString(), "Źenon");
    // The status shows only its own texts, no count of records.
    EXPECT_EQ(h().find<QLabel>("res_stat")->text(), "Gotowy do wykonania zapytania");

    // Entering the results page shows the MySQL page on the left.
    h().left->setCurrentIndex(0);
    // Called directly, as the main window would call it on showing the results page while the
    // files page is current on the left.
    h().panel->resultsPageShown();
    EXPECT_EQ(h().left->currentWidget(), h().mysqlPage);
}

TEST_F(Panel, AWrongPasswordShowsTheServersMessageAndChangesNothing)
{
    h().type("host", settings().host);
    h().type("user", "root");
    h().type("password", "zle");
    h().type("db", m_database);
    // Queued before the click that raises the box. OK closes it.
    Kit::prompt().expect("Błąd połączenia: ", QMessageBox::Ok,
                         "Połączenie z bazą danych nie powiodło się. Sprawdź nazwę użytkownika i hasło.");
    h().click("SpeedButton13");
    ASSERT_FALSE(Kit::prompt().records().isEmpty());
    const auto& box = Kit::prompt().records().last();
    EXPECT_TRUE(box.text.contains("Access denied")) << box.text.toStdString();
    // The box quotes the server's refusal, but the typed password "zle" must not appear in it.
    EXPECT_FALSE(box.text.contains("zle"));
    EXPECT_EQ(box.icon, Prompt::Icon::Critical);
    EXPECT_FALSE(h().tables()->isEnabled());
    // The label keeps its mnemonic and gains no database name, showing that the failed connect
    // changed nothing.
    EXPECT_EQ(h().left->tabText(1), "My&SQL");
}

TEST(PanelTimeout, ConnectingToASilentListenerGivesUpWithTheLibrarysMessage)
{
    // Accepts TCP connections but never sends the server greeting the client library waits for. No
    // database is involved, so this is a plain TEST.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    {
        PanelHost h;
        h.panel->setServerAddress({}, silent.serverPort());
        h.type("host", "127.0.0.1");
        h.type("user", "root");
        Kit::prompt().expect("Błąd połączenia: ", QMessageBox::Ok, "Sprawdź nazwę użytkownika i hasło.");
        QElapsedTimer timer;
        timer.start();
        h.click("SpeedButton13");
        // The lower bound shows the panel really waited, roughly the one-second connect timeout,
        // rather than failing at once.
        EXPECT_LT(timer.elapsed(), 30000);
        EXPECT_GE(timer.elapsed(), 500); // it did wait for the greeting
        ASSERT_FALSE(Kit::prompt().records().isEmpty());
        // A blank line in the text is what this test takes as the library's message following the
        // panel's own words.
        EXPECT_TRUE(Kit::prompt().records().last().text.contains("\n\n"));
        EXPECT_FALSE(h.tables()->isEnabled());
    }
}

TEST_F(Panel, RunsReportTheServersErrorsAndMadeTablesShowAtOnce)
{
    connectPanel();
    // CREATE succeeds quietly and the list shows the table right away.
    h().run("CREATE TABLE `created` (created INT, `a;b` VARCHAR(10))");
    EXPECT_EQ(h().tableNames(), QStringList {"created"});
    Kit::prompt().expect(kPlain, QMessageBox::Ok, "\" nie zwróciło wyników.");
    // Two statements in one run, with a ";" inside a quoted value. The later SELECT finding x;'y
    // shows the text was not split inside the quotes.
    h().run("INSERT INTO created VALUES (1, 'x;''y'); INSERT INTO created VALUES (2, 'z')");
    EXPECT_EQ(Kit::prompt().records().last().icon, Prompt::Icon::None);
    // Only the last statement is named in the message, with no icon.
    EXPECT_EQ(Kit::prompt().records().last().text,
              "Zapytanie \"INSERT INTO created VALUES (2, 'z')\" nie zwróciło wyników. Sprawdź jej poprawnosc jsli "
              "wyniki były oczekiwane.");

    h().run("SELECT created, `a;b` FROM created ORDER BY created");
    ASSERT_EQ(h().grid()->rowCount(), 2);
    // The doubled quote in 'x;''y' reaches the table as one quote.
    EXPECT_EQ(h().grid()->index(0, 1).data().toString(), "x;'y");

    Kit::prompt().expect(kPlain, QMessageBox::Ok, "SELECT nope FROM created");
    h().run("SELECT nope FROM created");
    EXPECT_TRUE(Kit::prompt().records().last().text.contains("Unknown column 'nope'"));
    // A failed statement leaves the previous result in the grid.
    EXPECT_EQ(h().grid()->rowCount(), 2); // the grid keeps the last result

    Kit::prompt().expect(kPlain, QMessageBox::Ok, "already exists");
    // A duplicate CREATE reports the server's "already exists".
    h().run("CREATE TABLE created (a INT)");

    h().run("DROP TABLE created");
    EXPECT_TRUE(h().tableNames().isEmpty());
}

TEST_F(Panel, TemplatesNeedATableAndUseItsFields)
{
    adminRun("CREATE TABLE `moja tabela` (`id&nr` INT, nazwa VARCHAR(9))");
    connectPanel();
    // Each of these templates needs a selected table. Without one it shows a message, leaves the
    // default text and inserts nothing into the page.
    for (const char* item : {"Skasujrekordy1", "Uaktualnijrekordy1", "Usu2", "FormularzdokwerendyUPDATE1"}) {
        SCOPED_TRACE(item);
        Kit::prompt().expect(kPlain, QMessageBox::Ok, "Wybierz tabelę z listy na górze");
        h().trigger(item);
        EXPECT_EQ(h().sql()->text(), "SELECT * FROM ");
        EXPECT_EQ(Kit::prompt().records().last().icon, Prompt::Icon::None);
    }
    EXPECT_TRUE(h().services.inserted.isEmpty());

    h().selectTable("moja tabela");
    QMenu* fields = h().find<QMenu>("pola");
    ASSERT_EQ(fields->actions().size(), 2);
    // The "&" is doubled in the caption so the menu shows it literally instead of taking it as a
    // shortcut mark.
    EXPECT_EQ(fields->actions()[0]->text(), "id&&nr"); // "&" shown, not a mnemonic
    h().sql()->setText("SELECT  FROM x");
    h().sql()->setCaret(1, 8);
    fields->actions()[0]->trigger();
    EXPECT_EQ(h().sql()->text(), "SELECT `id&nr` FROM x");
    h().sql()->setText("");
    fields->actions()[1]->trigger();
    EXPECT_EQ(h().sql()->text(), "nazwa"); // a plain name stays bare

    h().trigger("Skasujrekordy1");
    // Names needing quotes are backquoted while nazwa stays bare. The bracketed text is a
    // parameter the panel asks for when the statement runs.
    EXPECT_EQ(h().sql()->text(), "DELETE FROM `moja tabela` WHERE `id&nr` = [Wpisz numer rekordu do usunięcia]");
    h().trigger("Uaktualnijrekordy1");
    EXPECT_EQ(h().sql()->text(), "UPDATE `moja tabela` SET `id&nr` = '', nazwa = '' WHERE `id&nr` = [Wpisz numer "
                                 "rekordu do uaktualnienia]");
    h().trigger("Usu2");
    EXPECT_EQ(h().sql()->text(), "DROP TABLE `moja tabela`");
    h().trigger("Utwrz1");
    EXPECT_EQ(h().sql()->text(), "CREATE DATABASE [Podaj nazwę nowej bazy]");
    h().trigger("Usu3");
    // The template names the connected database as is. The kes_ names need no quoting.
    EXPECT_EQ(h().sql()->text(), "DROP DATABASE " + m_database);
    h().sql()->setText("");
    h().trigger("Wstawnazw1");
    EXPECT_EQ(h().sql()->text(), "`moja tabela`");

    // The generated DROP runs on the odd name as meant.
    h().trigger("Usu2");
    h().click("SpeedButton14");
    EXPECT_TRUE(h().tableNames().isEmpty());
}

TEST_F(Panel, TheSelectEditorsPicksAccumulateAndCancelKeepsTheText)
{
    adminRun("CREATE TABLE a (x INT, y INT)");
    adminRun("CREATE TABLE b (z INT)");
    connectPanel();
    // The handler runs when the dialog with this object name opens. It picks both tables, then
    // chooses fields for cell (0,0).
    Modal::queue("select_query", [](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ListBox1");
        ASSERT_EQ(list->count(), 2);
        list->item(0)->setSelected(true);
        list->item(1)->setSelected(true);
        d->findChild<QTableWidget*>("StringGrid1")->setCurrentCell(0, 0);
        auto* menu = d->findChild<QMenu*>("pole");
        // The field menu fills itself on aboutToShow, so the signal is emitted by hand before its
        // actions are read.
        emit menu->aboutToShow();
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << a->text();
        EXPECT_EQ(captions, (QStringList {"a.x", "a.y", "b.z"}));
        menu->actions()[0]->trigger();
        menu->actions()[2]->trigger();
        d->accept();
    });
    h().trigger("Wybierzrekordy1");
    // Both picks go into the same cell with no separator, giving "a.xb.z".
    EXPECT_EQ(h().sql()->text(), "SELECT a.xb.z FROM a, b");

    // A rejected dialog leaves the editor's earlier text untouched.
    Modal::queue("select_query", [](QDialog* d) { d->reject(); });
    h().trigger("Wybierzrekordy1");
    EXPECT_EQ(h().sql()->text(), "SELECT a.xb.z FROM a, b");
}

TEST_F(Panel, TheNewTableBuildersStatementRunsOnTheServer)
{
    connectPanel();
    Modal::queue("create_TABLE", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit971")->setText("towary");
        auto* grid = d->findChild<QTableWidget*>("StringGrid1");
        const char* cells[][5] = {{"id", "INT", "11", "NOT NULL", ""}, {"nazwa", "VARCHAR", "30", "", "O'Brien;"}};
        // cells[c][r] goes to row r of column c, so each grid column holds one field: name, type,
        // length, attribute and default, top to bottom.
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 5; ++r)
                grid->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[c][r])));
        d->accept();
    });
    h().trigger("Nowa1");
    // The default value's quote is doubled in the generated statement. The ";" stays inside the
    // literal.
    EXPECT_EQ(h().sql()->text(), "CREATE TABLE towary (id INT(11) NOT NULL, nazwa VARCHAR(30) DEFAULT 'O''Brien;')");
    h().click("SpeedButton14");
    EXPECT_EQ(h().tableNames(), QStringList {"towary"});
    // Only id is inserted, so nazwa takes the default value, which the SELECT then reads back.
    h().run("INSERT INTO towary (id) VALUES (7); SELECT nazwa FROM towary");
    EXPECT_EQ(h().grid()->index(0, 0).data().toString(), "O'Brien;");
}

TEST_F(Panel, CsvExportWritesTheGridOrSaysThereIsNothing)
{
    adminRun("CREATE TABLE t (a VARCHAR(20) CHARACTER SET utf8mb4, b INT)");
    connectPanel();
    Kit::prompt().expect(kPlain, QMessageBox::Ok, "Brak wyników");
    // With no query run yet, the export reports that there are no results.
    h().click("SpeedButton18");
    h().run("SELECT * FROM t");
    Kit::prompt().expect(kPlain, QMessageBox::Ok, "Brak wyników"); // a header alone is no result
    h().click("SpeedButton18");
    EXPECT_EQ(Kit::prompt().records().last().icon, Prompt::Icon::None);

    adminRun("INSERT INTO t VALUES ('powiedz \"ąś\"', 1)");
    h().run("SELECT * FROM t");
    const QString path = Kit::tempDir() + "/wynik.csv";
    Kit::prompt().expectFile("Zapisz jako CSV", path);
    h().click("SpeedButton18");
    EXPECT_EQ(Kit::prompt().records().last().kind, ScriptedPrompt::Kind::SaveFile);
    const auto bytes = TextFile::readBytes(path);
    ASSERT_TRUE(bytes);
    // Expected output: code page 1250, every field quoted and followed by ", ", CRLF line ends,
    // and inner double quotes escaped with a backslash.
    EXPECT_EQ(*bytes, Codec::encode1250("\"a\", \"b\", \r\n\"powiedz \\\"ąś\\\"\", \"1\", \r\n"));

    // A file that cannot be written is reported.
    Kit::prompt().expectFile("Zapisz jako CSV", Kit::tempDir() + "/brak/wynik.csv");
    Kit::prompt().expect("Zapisz jako CSV", QMessageBox::Ok, "Nie można zapisać pliku");
    h().click("SpeedButton18");
}

TEST_F(Panel, SqlTextIsSavedAndOpenedAgain)
{
    connectPanel();
    const QString path = Kit::tempDir() + "/zapytanie.sql";
    h().sql()->setText("SELECT 'ą;b' FROM t");
    Kit::prompt().expectFile("Zapisz", path);
    h().click("SpeedButton17");
    h().sql()->setText("");
    Kit::prompt().expectFile("Otwórz", path);
    h().click("SpeedButton16");
    // Compared trimmed, so that whitespace added at the ends by the save and open round trip does
    // not count.
    EXPECT_EQ(h().sql()->text().trimmed(), "SELECT 'ą;b' FROM t");
}

TEST_F(Panel, PhpMenuInsertsCodeAndAsksBeforeWritingThePassword)
{
    adminRun("CREATE TABLE t (id INT, nazwa VARCHAR(9))");
    connectPanel();
    h().services.path = "/strony/edycja.php";
    // The PHP and HTML buttons stay disabled until the panel is told document controls are
    // enabled.
    EXPECT_FALSE(h().find<QToolButton>("SpeedButton15")->isEnabled());
    h().panel->setDocumentControlsEnabled(true);
    EXPECT_TRUE(h().find<QToolButton>("SpeedButton15")->isEnabled());
    EXPECT_TRUE(h().find<QToolButton>("SpeedButton19")->isEnabled());

    h().type("password", "ta$ne");
    // The first answer, No, writes the placeholder $haslo_bazy. The second, Yes, writes the real
    // password, with its "$" escaped as \$ for the PHP string.
    Kit::prompt().expect("Hasło w kodzie PHP", QMessageBox::No);
    h().trigger("Poczzbaz1");
    Kit::prompt().expect("Hasło w kodzie PHP", QMessageBox::Yes);
    h().trigger("Poczzbaz1");
    h().sql()->setText("SELECT \"a\" FROM t");
    h().trigger("Wstawjakotekst1");
    h().trigger("Wstawjakomysqlquery1");
    h().trigger("Podstawdozmiennej1");
    h().trigger("Pobierzwiersz1");
    h().trigger("Wy2");
    const QString caret(kCaret);
    EXPECT_EQ(h().find<QAction>("Wstawjakomysqlquery1")->text(), "Wstaw jako &mysqli_query()");
    const QString connect = "$polaczenie=mysqli_connect(\"" + settings().host + "\",\"root\",";
    const QString select = "mysqli_set_charset($polaczenie,\"latin2\");\rmysqli_select_db($polaczenie,\"" + m_database
        + "\");\r" + caret;
    // One insertion per trigger, in trigger order. The double quotes in the SQL are escaped inside
    // PHP strings but kept bare in the plain text insert.
    EXPECT_EQ(h().services.inserted,
              (QStringList {connect + "\"$haslo_bazy\");\r" + select, connect + "\"ta\\$ne\");\r" + select,
                            "SELECT \"a\" FROM t" + caret,
                            "mysqli_query($polaczenie,\"SELECT \\\"a\\\" FROM t\");" + caret,
                            "$wynik=mysqli_query($polaczenie,\"SELECT \\\"a\\\" FROM t\");" + caret,
                            "$rzad=mysqli_fetch_array($wynik);" + caret,
                            "echo mysqli_fetch_array($wynik)['nazwa_pola'];" + caret}));

    h().services.inserted.clear();
    h().selectTable("t");
    Kit::prompt().expect("Hasło w kodzie PHP", QMessageBox::No);
    h().trigger("FormularzdokwerendyUPDATE1");
    ASSERT_EQ(h().services.inserted.size(), 1);
    // The form's ACTION uses only the file name from services.path.
    EXPECT_TRUE(h().services.inserted[0].startsWith("<TABLE><FORM ACTION=\"edycja.php\" METHOD=POST>\r\n"));
    EXPECT_TRUE(h().services.inserted[0].contains(
        "name=\"nazwa\" VALUE=\"<?= htmlspecialchars($rzad['nazwa'] ?? '', ENT_QUOTES | ENT_SUBSTITUTE, \"ISO-8859-1\") ?>\" >"));

    h().services.inserted.clear();
    Kit::prompt().expect("Hasło w kodzie PHP", QMessageBox::No);
    // The zapwyb dialog is accepted as it stands. The password prompt is answered No, so neither
    // form of the password may appear in the code.
    Modal::queue("zapwyb", [](QDialog* d) { d->accept(); });
    h().trigger("Wy1");
    ASSERT_EQ(h().services.inserted.size(), 1);
    EXPECT_TRUE(h().services.inserted[0].contains("$query=\"SELECT \\\"a\\\" FROM t\";\r"));
    EXPECT_FALSE(h().services.inserted[0].contains("ta$ne"));
    EXPECT_FALSE(h().services.inserted[0].contains("ta\\$ne"));
}

TEST_F(Panel, PhpCodeWithCharactersThePageCannotHoldIsInsertedWithAWarning)
{
    adminRun("CREATE TABLE t (id INT, nazwa VARCHAR(9))");
    connectPanel();
    h().panel->setDocumentControlsEnabled(true);
    DocumentEditor page;
    h().services.editor = &page;
    h().sql()->setText("SELECT 'ćma € ж' FROM t");
    const struct {
        const char* name;
        PageEncoding encoding;
        const char* outside; // empty: no warning
    } cases[] = {{"iso", PageEncoding::Iso, "€ж"}, {"win", PageEncoding::Win, "ж"}, {"utf8", PageEncoding::Utf8, ""}};
    for (const auto& c : cases) {
        h().services.encoding = c.encoding;
        h().services.inserted.clear();
        if (*c.outside)
            Kit::prompt().expect("Kod PHP", QMessageBox::Ok, QString("„") + QString::fromUtf8(c.outside) + "”");
        h().trigger("Wstawjakomysqlquery1");
        EXPECT_EQ(h().services.inserted.size(), 1) << c.name;
        // Plain text is no PHP: nothing to warn about.
        h().trigger("Wstawjakotekst1");
    }
    // The page editor is local to this test, while services lives on in the host until TearDown,
    // so the pointer is cleared before the page goes.
    h().services.editor = nullptr;
}

TEST_F(Panel, HtmlButtonExportsTheGridRows)
{
    adminRun("CREATE TABLE t (id INT, nazwa VARCHAR(9))");
    adminRun("INSERT INTO t VALUES (1,'a'),(2,'b')");
    connectPanel();
    h().panel->setDocumentControlsEnabled(true);
    h().run("SELECT * FROM t ORDER BY id");
    Modal::queue("dbexpf", [](QDialog* d) {
        // Starting at row 1 exports both rows of the grid.
        d->findChild<QSpinBox*>("SpinEdit1")->setValue(1);
        d->accept();
    });
    h().click("SpeedButton19");
    EXPECT_EQ(h().services.inserted,
              QStringList {"<TABLE>\r\n<tr><td>1</td><td>a</td></tr>\r\n<tr><td>2</td><td>b</td></tr>\r\n</TABLE>\r\n"
                           + QString(kCaret)});
}

TEST_F(Panel, HostileNamesAndValuesSurviveListingTemplatesGridAndExports)
{
    createHostileTable();
    connectPanel();
    EXPECT_EQ(h().tableNames(), QStringList {Hostile::table});
    // Pressed like a user would, so the selection path through the mouse handler is exercised as
    // well.
    h().pressTable(Hostile::table);
    EXPECT_EQ(h().panel->selectedTable(), Hostile::table);
    QMenu* fields = h().find<QMenu>("pola");
    QStringList captions;
    for (QAction* a : fields->actions())
        captions << a->text();
    EXPECT_EQ(captions, Hostile::columns);

    // Every name goes into the SQL text quoted, plain ones bare.
    h().sql()->setText("");
    h().trigger("Wstawnazw1");
    EXPECT_EQ(h().sql()->text(), Hostile::quotedTable());
    h().sql()->setText("");
    for (QAction* a : fields->actions()) {
        a->trigger();
        h().sql()->replaceSelection(" ");
    }
    // nr stays bare. The other names are backquoted, with the backtick inside cy"ta`t doubled.
    EXPECT_EQ(h().sql()->text(), "nr `ty tuł` `o;pis` `k:lucz` `cy\"ta``t` ");

    // What the SELECT editor writes from the column menu runs as meant.
    Modal::queue("select_query", [](QDialog* d) {
        d->findChild<QListWidget*>("ListBox1")->item(0)->setSelected(true);
        auto* grid = d->findChild<QTableWidget*>("StringGrid1");
        auto* menu = d->findChild<QMenu*>("pole");
        for (int column : {0, 1, 2}) {
            grid->setCurrentCell(0, column);
            emit menu->aboutToShow();
            // The menu holds nr plus the four text columns, so column + 2 picks o;pis, k:lucz and
            // cy"ta`t into grid columns 0 to 2.
            ASSERT_EQ(menu->actions().size(), 5);
            menu->actions()[column + 2]->trigger();
        }
        // The text in row 1 under the first column becomes that column's condition in the WHERE
        // clause.
        grid->setItem(1, 0, new QTableWidgetItem("<> ''"));
        d->accept();
    });
    h().trigger("Wybierzrekordy1");
    const QString table = Hostile::quotedTable();
    EXPECT_EQ(h().sql()->text(), "SELECT " + table + ".`o;pis`, " + table + ".`k:lucz`, " + table + ".`cy\"ta``t` FROM " + table + " WHERE (" + table + ".`o;pis`<> '')");
    h().click("SpeedButton14");
    const QStringList values = Hostile::values();
    ASSERT_EQ(h().grid()->columnCount(), 3);
    // Seven values give six rows: the empty text fails <> '' and the NULL record fails any
    // comparison.
    ASSERT_EQ(h().grid()->rowCount(), values.size() - 1); // not the empty text, not NULL
    EXPECT_EQ(h().grid()->headerData(2, Qt::Horizontal).toString(), "cy\"ta`t");

    // Every character of every value reaches the grid.
    h().run("SELECT * FROM " + table + " ORDER BY nr");
    ASSERT_EQ(h().grid()->rowCount(), Hostile::recordCount());
    for (int r = 0; r < Hostile::recordCount(); ++r)
        for (int c = 1; c < 5; ++c)
            EXPECT_EQ(h().grid()->index(r, c).data().toString(), values.value(r)) << r << "," << c;

    // The CSV file holds them too: UTF-8, since code page 1250 has no emoji.
    const QString path = Kit::tempDir() + "/wrogie.csv";
    Kit::prompt().expectFile("Zapisz jako CSV", path);
    h().click("SpeedButton18");
    // In the header only the double quote gets a backslash; the backtick is written unchanged.
    QString csv = "\"nr\", \"ty tuł\", \"o;pis\", \"k:lucz\", \"cy\\\"ta`t\", \r\n";
    for (int r = 0; r < Hostile::recordCount(); ++r) {
        QString v = values.value(r);
        v.replace("\"", "\\\"");
        csv += QString("\"%1\", \"%2\", \"%2\", \"%2\", \"%2\", \r\n").arg(r + 1).arg(v);
    }
    EXPECT_EQ(QString::fromUtf8(TextFile::readBytes(path).value_or(QByteArray())), csv);

    h().panel->setDocumentControlsEnabled(true);
    Modal::queue("dbexpf", [](QDialog* d) {
        // Exporting rows 4 to 5 carries the emoji and "€ 5", values[3] and values[4].
        d->findChild<QSpinBox*>("SpinEdit1")->setValue(4);
        d->findChild<QSpinBox*>("JvSpinEdit1")->setValue(5);
        d->accept();
    });
    h().click("SpeedButton19");
    EXPECT_EQ(h().services.inserted,
              QStringList {"<TABLE>\r\n<tr><td>4</td><td>🎉</td></tr>\r\n<tr><td>5</td><td>€ 5</td></tr>\r\n</TABLE>\r\n"
                           + QString(kCaret)});

    // The templates' statements reach the server as meant: the UPDATE, which
    // sets the INT key to '', is refused for its value, not its syntax.
    Kit::prompt().expect("Wpisz numer rekordu do uaktualnienia", QString("2"));
    Kit::prompt().expect(kPlain, QMessageBox::Ok, "nie zwróciło wyników");
    h().trigger("Uaktualnijrekordy1");
    h().click("SpeedButton14");
    EXPECT_FALSE(Kit::prompt().records().last().text.contains("syntax")) << Kit::prompt().records().last().text.toStdString();
    // Deleting record 1 leaves no blank line in the message, which is how this test reads it as
    // containing no error text.
    Kit::prompt().expect("Wpisz numer rekordu do usunięcia", QString("1"));
    Kit::prompt().expect(kPlain, QMessageBox::Ok, "nie zwróciło wyników");
    h().trigger("Skasujrekordy1");
    h().click("SpeedButton14");
    EXPECT_EQ(Kit::prompt().records().last().text.count("\n\n"), 0) << Kit::prompt().records().last().text.toStdString();
    h().run("SELECT nr, `ty tuł` FROM " + table + " ORDER BY nr");
    // Eight records minus the deleted one leaves seven, the first now numbered 2.
    ASSERT_EQ(h().grid()->rowCount(), Hostile::recordCount() - 1);
    EXPECT_EQ(h().grid()->index(0, 0).data().toString(), "2");
    h().trigger("Usu2");
    h().click("SpeedButton14");
    EXPECT_TRUE(h().tableNames().isEmpty());
}

TEST_F(Panel, AServerThatStopsAnsweringEndsTheRunWithAMessageAndPolaczReconnects)
{
    adminRun("CREATE TABLE t (a INT)");
    adminRun("INSERT INTO t VALUES (7)");
    // A one-second read timeout means a blocked query gives up quickly instead of waiting for the
    // lock.
    h().panel->setReadTimeout(1);
    connectPanel();
    {
        AdminSession holder(settings());
        // Another session's write lock blocks the panel's SELECT until the read timeout ends it.
        holder.run("LOCK TABLES t WRITE");
        Kit::prompt().expect(kPlain, QMessageBox::Ok, "Serwer nie odpowiedział w ciągu 1 s");
        h().run("SELECT * FROM t");
        EXPECT_EQ(Kit::prompt().records().last().icon, Prompt::Icon::None);
        EXPECT_TRUE(Kit::prompt().records().last().text.startsWith("Zapytanie \"SELECT * FROM t\" nie zwróciło wyników."));
        EXPECT_EQ(h().find<QLabel>("res_stat")->text(), "Brak aktywnego połączenia z bazą danych");
        // After the failed run the status reports no active connection, yet the table list stays
        // as it was.
        EXPECT_EQ(h().tableNames(), QStringList {"t"}); // the list stays as it was
    }
    // The holder's session closed at the end of the scope, releasing its lock. Clicking connect
    // again restores a working connection.
    h().click("SpeedButton13");
    EXPECT_EQ(h().find<QLabel>("res_stat")->text(), "Gotowy do wykonania zapytania");
    h().run("SELECT * FROM t");
    ASSERT_EQ(h().grid()->rowCount(), 1);
    EXPECT_EQ(h().grid()->index(0, 0).data().toString(), "7");
}

} // namespace
