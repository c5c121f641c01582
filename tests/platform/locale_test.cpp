/*
 * Checks that the suite application picks a Polish locale when the environment names none, or
 * names only C.UTF-8, and keeps a locale the user sets. The one test starts the test binary again
 * as a child, filtered to this test and with SUITE_LOCALE_CHILD set. The child takes the other
 * branch: it formats a known file date through QFileSystemModel and prints the locale and date.
 * The parent then matches that output against each case.
 */
#include "tests/support/kit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {
// In the child process: prints how a file dialog shows a file changed on
// 1 March 2026.
void printTheFileDialogsDate()
{
    // The file is written first and then reopened for append, because setFileTime works only on an
    // open file.
    const QString path = Kit::tempDir() + QStringLiteral("/plik.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 3, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    f.close();
    QFileSystemModel model;
    model.setRootPath(Kit::tempDir());
    const QModelIndex file = model.index(path);
    // Column 3 of QFileSystemModel holds the modification date, which the model fills in
    // asynchronously, hence the wait for it.
    const QModelIndex date = model.index(file.row(), 3, file.parent());
    if (!QTest::qWaitFor([&] { return !model.data(date).toString().isEmpty(); }, 30000))
        std::printf("no date in the model\n");
    // This line is printed even when the wait failed, so the parent's failure message shows what
    // the model gave.
    std::printf("LOCALE=%s DATE=%s\n", qPrintable(QLocale::system().name()), qPrintable(model.data(date).toString()));
}
} // namespace

TEST(SuiteApplication, standardDialogsSpeakPolishWhereNoLocaleIsSet)
{
    if (qEnvironmentVariableIsSet("SUITE_LOCALE_CHILD")) {
        printTheFileDialogsDate();
        return;
    }
    const struct {
        const char* lang;
        const char* locale;
        const char* date;
    } cases[] = {
        {nullptr, "pl_PL", "DATE=1.03.2026 12:00"}, // nothing set (English: "1 Mar 2026")
        {"C.UTF-8", "pl_PL", "DATE=1.03.2026 12:00"}, // the container default
        {"de_DE.UTF-8", "de_DE", "DATE=01.03.26 12:00"}, // a user's own choice stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "unset");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every locale variable inherited from the parent is removed, so only the case's LANG
        // decides the child's locale.
        for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LC_TIME", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        if (c.lang)
            env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        env.insert(QStringLiteral("SUITE_LOCALE_CHILD"), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        // The filter runs only this test in the child, and SUITE_LOCALE_CHILD sends it into the
        // printing branch.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SuiteApplication.standardDialogsSpeakPolishWhereNoLocaleIsSet")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("LOCALE=") + QLatin1String(c.locale))) << out.toStdString();
        // For example, the de_DE case must print "01.03.26 12:00", not the Polish "1.03.2026
        // 12:00".
        EXPECT_TRUE(out.contains(QString::fromLatin1(c.date))) << out.toStdString();
    }
}
