// The database tools as the program installs them into the real main window.
#include "editor/commandtable.h"
#include "editor/database/databasebridge.h"
#include "editor/database/mysqlpanel.h"
#include "editor/entrypoints.h"
#include "editor/mainwindow.h"
#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"
#include "platform/core/registrystore.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/database/mysqlfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QString kQuit = QStringLiteral("Potrzebna zgoda kierownika:");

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
        if (auto* panel = w->findChild<DatabasePanel*>("mysqlPanel")) {
            const ConnectionSettings s = settings();
            panel->setServerAddress(s.socket, s.port);
        }
        return w;
    }
    static void quit(MainWindow& w)
    {
        Kit::prompt().expect(kQuit, QMessageBox::Yes, QStringLiteral("Koniec pracy?"));
        ASSERT_TRUE(w.close());
    }
    static QString stored(const QString& key)
    {
        RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
        return registry.readString(SettingsStore::KeyPath, key, QStringLiteral("<brak>"));
    }
    static void trigger(MainWindow& w, const char* name)
    {
        QAction* a = w.findChild<QAction*>(name);
        ASSERT_TRUE(a) << name;
        a->trigger();
    }
};

TEST_F(InTheMainWindow, ThePanelWorksOnItsPagesAndTheWindowKeepsItsBoxesButNeverThePassword)
{
    adminRun("CREATE TABLE t (a INT)");
    adminRun("INSERT INTO t VALUES (5),(6)");
    auto w = make();
    auto* host = w->mysqlPage->findChild<QLineEdit*>("host");
    ASSERT_TRUE(host);
    host->setText(settings().host);
    w->mysqlPage->findChild<QLineEdit*>("user")->setText("root");
    w->mysqlPage->findChild<QLineEdit*>("db")->setText(m_database);
    // root has no password: what is typed here is only for the store's sake.
    w->mysqlPage->findChild<QLineEdit*>("password")->setText("");
    w->mysqlPage->findChild<QToolButton*>("SpeedButton13")->click();
    auto* tables = w->mysqlPage->findChild<QTreeWidget*>("lv_tables");
    ASSERT_EQ(tables->topLevelItemCount(), 1);
    EXPECT_EQ(w->leftPages->tabText(w->leftPages->indexOf(w->mysqlPage)), "MySQL [" + m_database + "]");

    w->leftPages->setCurrentIndex(0);
    w->findChild<DatabasePanel*>("mysqlPanel")->sqlEditor()->setText("SELECT a FROM t ORDER BY a");
    w->mysqlPage->findChild<QToolButton*>("SpeedButton14")->click();
    EXPECT_EQ(w->mainPages->currentWidget(), w->sqlResultsPage);
    // Entering the results page brought the MySQL page forward.
    EXPECT_EQ(w->leftPages->currentWidget(), w->mysqlPage);
    auto* grid = w->sqlResultsPage->findChild<QTableView*>("strGrid");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "6");

    w->mysqlPage->findChild<QLineEdit*>("password")->setText("tajne-haslo-123");
    quit(*w);
    EXPECT_EQ(stored("host.Text"), settings().host);
    EXPECT_EQ(stored("user.Text"), "root");
    EXPECT_EQ(stored("db.Text"), m_database);
    EXPECT_NE(stored("Panel8.Height"), "<brak>");
    const auto registry = TextFile::readBytes(Kit::registryPath());
    ASSERT_TRUE(registry);
    EXPECT_FALSE(registry->contains("tajne-haslo-123"));
    w.reset();

    w = make();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->mysqlPage->findChild<QLineEdit*>("db")->text(), m_database);
    EXPECT_EQ(w->mysqlPage->findChild<QLineEdit*>("password")->text(), "");
    quit(*w);
}

TEST_F(InTheMainWindow, TheBuilderButtonAndThePhpMenuWriteIntoTheCurrentDocument)
{
    auto w = make();
    QAction* builder = w->commands().action("ToolbarButton9755");
    ASSERT_TRUE(builder);
    w->services().newDocument();
    ASSERT_TRUE(w->CurrentEditor);
    w->updateActions();
    ASSERT_TRUE(builder->isEnabled());
    Modal::queue("query", [](QDialog* d) {
        for (const char* b : {"Button2", "Button6", "Button4"})
            d->findChild<QPushButton*>(b)->click();
        d->findChild<QPushButton*>("SpeedButton1")->click();
    });
    builder->trigger();
    EXPECT_EQ(w->CurrentEditor->text(), "SELECT * FROM ");

    // Connected and with a document open the PHP button works; a "|" of the SQL stays.
    auto* php = w->mysqlPage->findChild<QToolButton*>("SpeedButton15");
    w->mysqlPage->findChild<QLineEdit*>("host")->setText(settings().host);
    w->mysqlPage->findChild<QLineEdit*>("user")->setText("root");
    w->mysqlPage->findChild<QLineEdit*>("db")->setText(m_database);
    w->mysqlPage->findChild<QToolButton*>("SpeedButton13")->click();
    EXPECT_TRUE(php->isEnabled());
    w->findChild<DatabasePanel*>("mysqlPanel")->sqlEditor()->setText("SELECT a || b FROM t");
    w->CurrentEditor->setText("");
    trigger(*w, "Wstawjakomysqlquery1");
    EXPECT_EQ(w->CurrentEditor->text(), "mysqli_query($polaczenie,\"SELECT a || b FROM t\");");
    // Without a document the PHP code has nowhere to go.
    w->DisableDocumentControls();
    EXPECT_FALSE(php->isEnabled());
}

} // namespace
