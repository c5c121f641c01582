// The database tools as the program installs them into the real main window.
#include "editor/database/databasebridge.h"
#include "editor/database/mysqlpanel.h"
#include "editor/documents/documents.h"
#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"
#include "platform/core/codec.h"
#include "platform/core/registrystore.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/database/mysqlfixture.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// This is the text quit expects the prompt raised by closing the window to carry.
const QString kQuit = QStringLiteral("Potrzebna zgoda kierownika:");

// Each test starts from a fresh program folder. make builds a main window with the database entry
// points installed, no splash screen and Kit's registry file, then points the MySQL panel at the
// test server's socket and port.
class InTheMainWindow : public MySqlTest {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        MySqlTest::SetUp();
    }
    std::unique_ptr<MainWindow> make()
    {
        MainOptions o;
        o.registryPath = Kit::registryPath();
        o.splashMs = 0;
        InstallDatabase(o.entryPoints);
        auto w = std::make_unique<MainWindow>(std::move(o));
        // The lookup is guarded, so make still returns a window when no panel by that name is
        // found.
        if (auto* panel = w->findChild<DatabasePanel*>("mysqlPanel")) {
            const ConnectionSettings s = settings();
            panel->setServerAddress(s.socket, s.port);
        }
        return w;
    }
    // The Yes answer is queued before close() so the prompt is answered. An ASSERT failure here
    // ends only this helper, not the calling test.
    static void quit(MainWindow& w)
    {
        Kit::prompt().expect(kQuit, QMessageBox::Yes, QStringLiteral("Koniec pracy?"));
        ASSERT_TRUE(w.close());
    }
    // The key is read straight from the registry file. "<brak>" is the fallback, so a missing key
    // can be told apart from an empty value.
    static QString stored(const QString& key)
    {
        RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
        return registry.readString(SettingsStore::KeyPath, key, QStringLiteral("<brak>"));
    }
    static QWidget* mysqlPage(MainWindow& w) { return w.findChild<QWidget*>("tbs_mysql"); }
    // This finds an action by object name and fails with that name when it is missing, before
    // triggering it.
    static void trigger(MainWindow& w, const char* name)
    {
        QAction* a = w.findChild<QAction*>(name);
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
};

// The first window connects as root with an empty password, lists the table and runs a SELECT into
// the results grid. Then a password is typed and the window quits. The registry must keep host,
// user, database and a panel height, yet the password bytes must appear nowhere in the file. A
// second window reads the boxes back with an empty password.
TEST_F(InTheMainWindow, ThePanelWorksOnItsPagesAndTheWindowKeepsItsBoxesButNeverThePassword)
{
    adminRun("CREATE TABLE t (a INT)");
    adminRun("INSERT INTO t VALUES (5),(6)");
    auto w = make();
    auto* host = mysqlPage(*w)->findChild<QLineEdit*>("host");
    ASSERT_TRUE(host);
    host->setText(settings().host);
    mysqlPage(*w)->findChild<QLineEdit*>("user")->setText("root");
    mysqlPage(*w)->findChild<QLineEdit*>("db")->setText(m_database);
    // root has no password: what is typed here is only for the store's sake.
    mysqlPage(*w)->findChild<QLineEdit*>("password")->setText("");
    mysqlPage(*w)->findChild<QToolButton*>("SpeedButton13")->click();
    auto* tables = mysqlPage(*w)->findChild<QTreeWidget*>("lv_tables");
    ASSERT_EQ(tables->topLevelItemCount(), 1);
    auto* leftPages = w->findChild<QTabWidget*>("pgcntrl_left");
    // After connecting, the page caption carries the database name.
    EXPECT_EQ(leftPages->tabText(leftPages->indexOf(mysqlPage(*w))), "MySQL [" + m_database + "]");

    // The left pages are first switched away, so the later check shows that running the query
    // brought the MySQL page forward.
    w->findChild<QTabWidget*>("pgcntrl_left")->setCurrentIndex(0);
    w->findChild<DatabasePanel*>("mysqlPanel")->sqlEditor()->setText("SELECT a FROM t ORDER BY a");
    mysqlPage(*w)->findChild<QToolButton*>("SpeedButton14")->click();
    EXPECT_EQ(w->findChild<QTabWidget*>("pgcntrl_main")->currentWidget(), w->findChild<QWidget*>("tbs_results"));
    // Entering the results page brought the MySQL page forward.
    EXPECT_EQ(w->findChild<QTabWidget*>("pgcntrl_left")->currentWidget(), mysqlPage(*w));
    auto* grid = w->findChild<QWidget*>("tbs_results")->findChild<QTableView*>("strGrid");
    // There are two model rows for the two values, sorted, so row 1 is 6. The header is not a
    // model row here.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "6");

    // The password is typed only now, so quit has a value it must not store.
    mysqlPage(*w)->findChild<QLineEdit*>("password")->setText("tajne-haslo-123");
    quit(*w);
    EXPECT_EQ(stored("host.Text"), settings().host);
    EXPECT_EQ(stored("user.Text"), "root");
    EXPECT_EQ(stored("db.Text"), m_database);
    EXPECT_NE(stored("Panel8.Height"), "<brak>");
    const auto registry = TextFile::readBytes(Kit::registryPath());
    ASSERT_TRUE(registry);
    EXPECT_FALSE(registry->contains("tajne-haslo-123"));
    // The first window is destroyed before the second is built, so the second can only get the
    // boxes from what the registry holds.
    w.reset();

    w = make();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(mysqlPage(*w)->findChild<QLineEdit*>("db")->text(), m_database);
    EXPECT_EQ(mysqlPage(*w)->findChild<QLineEdit*>("password")->text(), "");
    quit(*w);
}

// The builder needs an open document, so one is created and the actions are refreshed before
// checking it. The handler is queued before the trigger so it drives the dialog the action opens.
// Its three buttons and SpeedButton1 insert "SELECT * FROM " into the document.
TEST_F(InTheMainWindow, TheBuilderButtonAndThePhpMenuWriteIntoTheCurrentDocument)
{
    auto w = make();
    QAction* builder = w->commands().action("ToolbarButton9755");
    ASSERT_TRUE(builder);
    w->services().newDocument();
    ASSERT_TRUE(w->CurrentEditor());
    w->updateActions();
    ASSERT_TRUE(builder->isEnabled());
    Modal::queue("query", [](QDialog* d) {
        for (const char* b : {"Button2", "Button6", "Button4"})
            d->findChild<QPushButton*>(b)->click();
        d->findChild<QPushButton*>("SpeedButton1")->click();
    });
    builder->trigger();
    EXPECT_EQ(w->CurrentEditor()->text(), "SELECT * FROM ");

    // Connected and with a document open the PHP button works; a "|" of the SQL stays.
    auto* php = mysqlPage(*w)->findChild<QToolButton*>("SpeedButton15");
    // The PHP button is expected to be enabled only once the panel is connected and a document is
    // open.
    mysqlPage(*w)->findChild<QLineEdit*>("host")->setText(settings().host);
    mysqlPage(*w)->findChild<QLineEdit*>("user")->setText("root");
    mysqlPage(*w)->findChild<QLineEdit*>("db")->setText(m_database);
    mysqlPage(*w)->findChild<QToolButton*>("SpeedButton13")->click();
    EXPECT_TRUE(php->isEnabled());
    w->findChild<DatabasePanel*>("mysqlPanel")->sqlEditor()->setText("SELECT a || b FROM t");
    // The document is cleared so the inserted snippet is its whole text. The "||" checks that the
    // snippet keeps the SQL's "|" characters as typed.
    w->CurrentEditor()->setText("");
    trigger(*w, "Wstawjakomysqlquery1");
    EXPECT_EQ(w->CurrentEditor()->text(), "mysqli_query($polaczenie,\"SELECT a || b FROM t\");");
    // Without a document the PHP code has nowhere to go.
    w->DisableDocumentControls();
    // After DisableDocumentControls the same button must turn off.
    EXPECT_FALSE(php->isEnabled());
}

// The paged page as the editor saves it in each page encoding, run by
// Debian's php against the server, logged in as a user whose name and
// password, like the table's name, columns and values, are not ASCII: the
// page shows the table as the panel does.
TEST_F(InTheMainWindow, ThePagedPageAsSavedShowsTheTableInEveryPageEncoding)
{
    const QString php = QStandardPaths::findExecutable("php");
    // The test is skipped when no php executable is on the path.
    SUITE_REQUIRE_PEER(!php.isEmpty(), "php (php8.2-cli, php8.2-mysql)");
    // The user name reuses the test database's suffix after its first "_", so each database gets
    // its own account.
    const QString user = "żółw_" + m_database.section('_', 1, -1);
    const QString password = "hasło€1";
    // Accounts exist for both hosts, so the login works whether php reaches the server by socket
    // or by TCP.
    const QStringList accounts {"'" + user + "'@'localhost'", "'" + user + "'@'127.0.0.1'"};
    for (const QString& a : accounts) {
        adminRun("CREATE USER " + a + " IDENTIFIED BY '" + password + "'");
        adminRun("GRANT ALL ON `" + m_database + "`.* TO " + a);
    }
    // The guard drops both accounts when the test ends, also after a failed ASSERT.
    const auto dropUsers = qScopeGuard([&] {
        for (const QString& a : accounts)
            adminRun("DROP USER " + a);
    });
    adminRun("CREATE TABLE `zamówienia` (nr INT, `ilość` VARCHAR(40), `opis źródła` VARCHAR(60))");
    adminRun("INSERT INTO `zamówienia` VALUES (1, 'żółw', 'Zażółć gęślą jaźń'), (2, 'ĄĆĘŁŃÓŚŹŻ', 'ąćęłńóśźż'), "
             "(3, 'x', 'a<b & \\\"c\\\"')");
    const QString sql = "SELECT * FROM `zamówienia` WHERE `ilość` <> 'ćma' ORDER BY nr";
    QString error;
    // The expected rows come from the fixture's own connection, not from the editor.
    ASSERT_EQ(m_connection.connect(settings(), &error), MySqlConnection::ConnectResult::Connected) << error.toStdString();
    const StatementResult table = m_connection.run(sql);
    ASSERT_TRUE(table.ok) << table.error.toStdString();
    ASSERT_EQ(table.table.recordCount(), 3);
    QStringList rows;
    for (int i = 0; i < table.table.recordCount(); ++i) {
        QString row = "<tr>";
        // Each value is HTML-escaped for &, < and ". & goes first so the entities added after it
        // are not escaped again.
        for (const QString& v : table.table.record(i))
            row += "<td>" + QString(v).replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;") + "</td>";
        rows << row + "</tr>";
    }

    auto w = make();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    mysqlPage(*w)->findChild<QLineEdit*>("host")->setText(settings().host);
    mysqlPage(*w)->findChild<QLineEdit*>("user")->setText(user);
    mysqlPage(*w)->findChild<QLineEdit*>("password")->setText(password);
    mysqlPage(*w)->findChild<QLineEdit*>("db")->setText(m_database);
    mysqlPage(*w)->findChild<QToolButton*>("SpeedButton13")->click();
    auto* tables = mysqlPage(*w)->findChild<QTreeWidget*>("lv_tables");
    ASSERT_EQ(tables->topLevelItemCount(), 1);
    auto* panel = w->findChild<DatabasePanel*>("mysqlPanel");
    const QString folder = Kit::tempDir() + "/strony";
    ASSERT_TRUE(QDir().mkpath(folder));
    // What php prints for the saved page, read in the page's code page.
    const auto runPhp = [&](const QString& path, PageEncoding page) {
        // Each call rewrites one harness that sets mysqli's default socket or port to the test
        // server and includes the page. It then runs php, requires empty stderr and exit code 0,
        // and decodes stdout for the page's encoding. ISO output is first mapped to code page 1250
        // bytes, so one single-byte decoder serves both.
        const Kit::MySqlPeer peer = Kit::mysql();
        const QString harness = folder + "/harness.php";
        QString code = "<?php\n";
        if (!peer.socket.isEmpty())
            code += "ini_set('mysqli.default_socket', '" + peer.socket + "');\n";
        else
            code += "ini_set('mysqli.default_port', '" + QString::number(peer.port) + "');\n";
        code += "include '" + path + "';\n";
        EXPECT_TRUE(TextFile::writeBytes(harness, code.toUtf8()));
        QProcess run;
        run.start(php, {harness});
        EXPECT_TRUE(run.waitForFinished(60000));
        const QByteArray out = run.readAllStandardOutput();
        EXPECT_EQ(QString::fromUtf8(run.readAllStandardError()), QString()) << path.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << path.toStdString();
        return page == PageEncoding::Utf8 ? QString::fromUtf8(out)
            : page == PageEncoding::Win   ? Codec::decode1250(out)
                                          : Codec::decode1250(Codec::isoToCp1250(out));
    };

    // For each encoding, the paged page is produced by "Wy1" with the row pattern typed into the
    // "zapwyb" dialog, then saved, run and compared.
    for (const auto& [name, page] : {std::pair {"iso", PageEncoding::Iso}, {"win", PageEncoding::Win}, {"utf8", PageEncoding::Utf8}}) {
        SCOPED_TRACE(name);
        w->services().newDocument();
        ASSERT_TRUE(w->CurrentEditor());
        w->documents().currentTab()->setEncoding(page);
        panel->sqlEditor()->setText(sql);
        // The password prompt is queued before the action that raises it.
        Kit::prompt().expect("Hasło w kodzie PHP", QMessageBox::Yes);
        Modal::queue("zapwyb", [](QDialog* d) {
            d->findChild<DocumentEditor*>("SynEdit3")->setText("<tr><td>{nr}</td><td>{ilość}</td><td>{opis źródła}</td></tr>");
            d->findChild<QPushButton*>("SpeedButton2")->click();
        });
        trigger(*w, "Wy1");
        const QString path = folder + "/strona_" + name + ".php";
        Kit::prompt().expectFile("Zapisz dokument:", path);
        ASSERT_TRUE(w->services().saveDocument());
        const auto saved = TextFile::readBytes(path);
        ASSERT_TRUE(saved);
        // The page holds the user and password as the panel's bytes, never as the page's.
        EXPECT_TRUE(saved->contains("\"\\xC5\\xBC\\xC3\\xB3\\xC5\\x82w_")) << saved->toStdString();

        const QString shown = runPhp(path, page);
        // The count of "<tr>" must equal the number of records, so the page adds no row of its
        // own.
        EXPECT_EQ(shown.count("<tr>"), rows.size()) << shown.toStdString();
        for (const QString& row : rows)
            EXPECT_TRUE(shown.contains(row)) << row.toStdString() << "\n"
                                             << shown.toStdString();
        EXPECT_TRUE(shown.contains("Strona 1 z 1")) << shown.toStdString();

        // The UPDATE form after a fetched record: its boxes show the record,
        // found under the columns' names.
        w->services().newDocument();
        // The second document is a PHP block built from snippets. The caret goes after "<?php\n",
        // which is 6 characters, then come the connection code, the query into a variable and a
        // fetched row, before the closing tag.
        w->documents().currentTab()->setEncoding(page);
        w->CurrentEditor()->setText("<?php\n");
        w->CurrentEditor()->setCaretOffset(6);
        Kit::prompt().expect("Hasło w kodzie PHP", QMessageBox::Yes);
        trigger(*w, "Poczzbaz1");
        panel->sqlEditor()->setText("SELECT * FROM `zamówienia` WHERE nr = 1");
        trigger(*w, "Podstawdozmiennej1");
        trigger(*w, "Pobierzwiersz1");
        w->services().InsertText("\n?>\n");
        // The user brings the MySQL page forward by its tab (its caption names
        // the database, so the bar may need scrolling to it first) and presses
        // on the table's row.
        auto* leftPages = w->findChild<QTabWidget*>("pgcntrl_left");
        QTabBar* left = leftPages->tabBar();
        const int tab = leftPages->indexOf(mysqlPage(*w));
        auto* forward = left->findChild<QToolButton*>("ScrollRightButton");
        // The loop is bounded by the tab count, so it cannot spin if the tab never comes into
        // view.
        for (int i = 0; i < left->count() && !left->rect().contains(left->tabRect(tab)); ++i)
            Kit::click(forward);
        Kit::click(left, Qt::LeftButton, {}, left->tabRect(tab).center());
        ASSERT_EQ(leftPages->currentWidget(), mysqlPage(*w));
        // A real click selects the table's row, and the UPDATE form is then built for the selected
        // table's columns.
        Kit::click(tables->viewport(), Qt::LeftButton, {}, tables->visualItemRect(tables->topLevelItem(0)).center());
        ASSERT_TRUE(tables->topLevelItem(0)->isSelected());
        Kit::prompt().expect("Hasło w kodzie PHP", QMessageBox::Yes);
        trigger(*w, "FormularzdokwerendyUPDATE1");
        const QString formPath = folder + "/formularz_" + name + ".php";
        Kit::prompt().expectFile("Zapisz dokument:", formPath);
        ASSERT_TRUE(w->services().saveDocument());
        const QString form = runPhp(formPath, page);
        // Each box must show record 1's value, found in $rzad under the column's name, including
        // names with spaces and non-ASCII letters.
        for (const char* box : {"name=\"nr\" VALUE=\"1\"", "name=\"ilość\" VALUE=\"żółw\"",
                                "name=\"opis źródła\" VALUE=\"Zażółć gęślą jaźń\""})
            EXPECT_TRUE(form.contains(QString::fromUtf8(box))) << box << "\n"
                                                               << form.toStdString();
    }
}

} // namespace
