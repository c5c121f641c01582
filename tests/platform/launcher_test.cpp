/*
 * Exercises both ways Launcher starts a program: run() waits for it and returns a result with its
 * exit code, captured output, time-out, cancel and error flags, while startDetached() returns at
 * once. When a recorder is set, startDetached() hands the Start to it instead of starting a
 * process. Tests that need a real process first clear the recorder with an empty function.
 */
#include "platform/core/launcher.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QTest>

TEST(Launcher, runWaitsForTheProcessAndReadsItsExitCode)
{
    Launcher::setRecorder({});
    // The script prints its first positional argument, which sh takes from the item after "sh";
    // exit code 3 makes ok() false even though the process started.
    const auto ok = Launcher::run({"/bin/sh", {"-c", "printf '%s' \"$1\"; exit 3", "sh", "a \"b\" c"}, {}}, 10000);
    EXPECT_TRUE(ok.started);
    EXPECT_EQ(ok.exitCode, 3);
    EXPECT_FALSE(ok.ok());
    // The argument arrived whole, blanks and quotes included.
    EXPECT_EQ(ok.standardOutput, QByteArray("a \"b\" c"));
}

TEST(Launcher, timeOutKillsAndReports)
{
    // The 300 ms limit is far below the 5 s sleep, so run() must kill the process, set timedOut
    // and fill in an error.
    const auto r = Launcher::run({"/bin/sleep", {"5"}, {}}, 300);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(Launcher, cancelKillsTheProgramWithoutWaitingForTheTimeOut)
{
    int asked = 0;
    // run() polls the cancel callback while it waits; the callback returns true on its second
    // call, so the process is killed then and asked stops at 2, long before the 60 s limit.
    const auto r = Launcher::run({"/bin/sleep", {"60"}, {}}, 60000, [&] { return ++asked >= 2; });
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(asked, 2);
}

TEST(Launcher, programThatCannotStartIsReported)
{
    Launcher::setRecorder({});
    const auto r = Launcher::run({"/no/such/program", {}, {}}, 1000);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.isEmpty());
    QString error;
    // startDetached reports why it failed through its optional error out-parameter.
    EXPECT_FALSE(Launcher::startDetached({"/no/such/program", {}, {}}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Launcher, detachedStartRunsInItsWorkingFolder)
{
    Launcher::setRecorder({});
    const QString dir = Kit::tempDir();
    // The Start's third field is the working folder; pwd writes that folder into out.txt there.
    ASSERT_TRUE(Launcher::startDetached({"/bin/sh", {"-c", "pwd > out.txt"}, dir}));
    // The shell writes its line when it gets to it: wait for the whole line.
    QByteArray line;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile f(dir + "/out.txt");
            line = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return line.endsWith('\n');
        },
        30000));
    // The folder is compared in canonical form, so a temp folder reached through a symlink still
    // matches what the shell prints.
    EXPECT_EQ(QString::fromLocal8Bit(line).trimmed(), QDir(dir).canonicalPath());
}

TEST(Launcher, recorderSeesDetachedStartsInTests)
{
    QList<Launcher::Start> seen;
    // The recorder returns true, and the test expects startDetached to report success with it; an
    // argument with a blank stays one list item.
    Launcher::setRecorder([&](const Launcher::Start& s) { seen << s; return true; });
    EXPECT_TRUE(Launcher::startDetached({"gifweave", {"a b.gif"}, "/x"}));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].arguments, QStringList {"a b.gif"});
}
