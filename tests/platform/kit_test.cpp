// The kit itself: offscreen application, program folder copies, golden
// files, peers' whereabouts and the scripted layers it installs.
#include "platform/core/datapaths.h"
#include "platform/core/launcher.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/shell.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest-spi.h>

// Checks that the suite runs on Qt's offscreen platform under a SuiteApplication, so widgets and
// dialogs can be created without a display.
TEST(Kit, runsOffscreenWithTheProgramsApplication)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_NE(qobject_cast<SuiteApplication*>(QCoreApplication::instance()), nullptr);
}

TEST(Kit, programFolderHoldsTheDataAndFreshCopiesAreIsolated)
{
    // programDir() must be the folder ProgramDir::get() reports, so code under test reads its data
    // files from the kit's copy.
    const QString shared = Kit::programDir();
    EXPECT_EQ(ProgramDir::get(), shared);
    EXPECT_TRUE(QFile::exists(shared + "/dane/fwskrypty/php3.dat"));
    EXPECT_TRUE(QFile::exists(shared + "/dane/szablony/Standard Kestrune.mtp"));
    EXPECT_TRUE(QDir(shared + "/temp").exists());

    // freshProgramDir() must give a different folder and switch ProgramDir::get() to it; a file
    // deleted there must still be in the shared folder.
    const QString fresh = Kit::freshProgramDir();
    EXPECT_NE(fresh, shared);
    EXPECT_EQ(ProgramDir::get(), fresh);
    ASSERT_TRUE(QFile::remove(fresh + "/dane/pomoc/nohelp.htm"));
    EXPECT_TRUE(QFile::exists(shared + "/dane/pomoc/nohelp.htm"));
    // The registry file is expected to lie under the kit's temp folder.
    EXPECT_TRUE(Kit::registryPath().startsWith(Kit::tempDir()));
}

TEST(Kit, goldenFileComparison)
{
    // The text holds Polish letters, so the golden file and the text must agree beyond ASCII.
    Kit::expectGolden("platform/golden/kit.txt", "złoty plik\n");
}

TEST(Kit, shellAndLauncherAreRecordedNotRun)
{
    // Under the kit, Shell::open and Shell::mail succeed and only record their targets; mail
    // records the address with mailto: put in front.
    EXPECT_TRUE(Shell::open("http://example.invalid/"));
    EXPECT_TRUE(Shell::mail("autor@example.invalid"));
    EXPECT_EQ(Shell::recorded(), (QStringList {"http://example.invalid/", "mailto:autor@example.invalid"}));
    // Success for a program path that does not exist shows the launcher is intercepted, not run.
    EXPECT_TRUE(Launcher::startDetached({"/no/such/program", {}, {}}));
    EXPECT_TRUE(Modal::scripted());
}

TEST(Shell, aTargetNoProgramCanOpenIsReported)
{
    // With the recorded result set to false, each call must raise an error prompt, so each prompt
    // is queued with expect() before the call that shows it, giving its text, the button to press
    // and the target.
    Shell::setRecordedResult(false);
    Kit::prompt().expect("Błąd:", QMessageBox::Ok, "kurs/index.htm");
    EXPECT_FALSE(Shell::open("kurs/index.htm"));
    Kit::prompt().expect("Błąd:", QMessageBox::Ok, "mailto:autor@example.invalid");
    EXPECT_FALSE(Shell::mail("autor@example.invalid"));
    // Only the first recorded prompt's icon is checked, and it must be a warning.
    EXPECT_EQ(Kit::prompt().records().at(0).icon, Prompt::Icon::Warning);
}

TEST(Kit, freeLoopbackPortAndPeerProcess)
{
    const int port = Kit::freeLoopbackPort();
    ASSERT_GT(port, 0);
    // The Python peer binds and listens on the port the kit handed out, then sleeps for 30
    // seconds.
    Kit::PeerProcess peer("/usr/bin/python3", {"-c", QString("import socket,time\ns=socket.socket()\n"
                                                             "s.bind(('127.0.0.1',%1))\ns.listen()\ntime.sleep(30)")
                                                         .arg(port)});
    // The second argument names what to report when the peer could not be started.
    SUITE_REQUIRE_PEER(peer.running(), "/usr/bin/python3");
    EXPECT_TRUE(peer.waitForPort(port));
}

TEST(Kit, aPeerOnPortZeroIsFoundByTheLineThatNamesItsPort)
{
    // Port 0 lets the system choose the port; -u unbuffers Python's output, so the announcing line
    // reaches the kit before the peer sleeps.
    Kit::PeerProcess peer("/usr/bin/python3",
                          {"-u", "-c", "import socket,time\ns=socket.socket()\ns.bind(('127.0.0.1',0))\ns.listen()\n"
                                       "print('ready on', s.getsockname()[1])\ntime.sleep(30)"});
    SUITE_REQUIRE_PEER(peer.running(), "/usr/bin/python3");
    // The regex's first group is read as the port, and 0 means no port was announced.
    const int port = peer.waitForAnnouncedPort(QRegularExpression("ready on (\\d+)"));
    ASSERT_GT(port, 0) << peer.output().toStdString();
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port));
    // Connecting proves the announced number is the port the peer listens on.
    EXPECT_TRUE(probe.waitForConnected(30000));

    // A peer that ends without naming a port gives 0 at once, not at the deadline.
    Kit::PeerProcess silent("/usr/bin/python3", {"-c", "print('no port here')"});
    // A peer that exits without announcing must end the wait early: 0 in under 30 s, though the
    // deadline is 60 s.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(silent.waitForAnnouncedPort(QRegularExpression("ready on (\\d+)"), 60000), 0);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_TRUE(silent.output().contains("no port here"));
}

TEST(Kit, mysqlPeerIsAnnouncedByTheTestCommand)
{
    const Kit::MySqlPeer db = Kit::mysql();
    SUITE_REQUIRE_PEER(db.available(), "MariaDB (started by scripts/test)");
    // An empty socket path is allowed; only a socket path that is given must exist.
    if (!db.socket.isEmpty())
        EXPECT_TRUE(QFile::exists(db.socket));
}

TEST(Kit, waitMacrosFailTheTestWhenTheWaitRunsOutAndPassOnceTheValueComes)
{
    int value = 0;
    // Each wait runs for 50 ms without the value changing and must record a failure containing
    // "waited in vain", without ending the test.
    EXPECT_NONFATAL_FAILURE(QTRY_COMPARE_WITH_TIMEOUT(value, 1, 50), "waited in vain");
    EXPECT_NONFATAL_FAILURE(QTRY_VERIFY_WITH_TIMEOUT(value == 1, 50), "waited in vain");
    // A zero-delay timer fires only when events are processed, so these macros pass only because
    // they run the event loop while they wait.
    QTimer::singleShot(0, [&] { value = 1; });
    QTRY_COMPARE(value, 1);
    QTRY_VERIFY(value == 1);
}
