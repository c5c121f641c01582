// Every row of the command table with the program's own registrations (the
// features main() installs, not test fakes): its handler resolves, or it
// stands on the one list of commands not built yet.
#include "editor/features.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "editor/window/notbuilt.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QFile>
#include <QSet>

namespace {

TEST(CommandWalk, everyRowResolvesOrStandsOnTheNotBuiltListAndNoListedCommandResolves)
{
    auto w = Kit::programWindow();

    QSet<QString> notBuilt;
    for (const NotBuiltCommand& c : notBuiltCommands()) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_FALSE(notBuilt.contains(key)) << c.key << " is listed twice";
        notBuilt << key;
    }
    QSet<QString> rowKeys;
    int resolved = 0;
    for (const Command& row : CommandTable::rows()) {
        if (!row.handler)
            continue;
        const QString key = QString::fromLatin1(row.handler);
        rowKeys << key;
        const bool resolves = w->commands().hasHandler(key);
        if (notBuilt.contains(key))
            EXPECT_FALSE(resolves) << row.handler << " is built: take it off the not-built list";
        else
            EXPECT_TRUE(resolves) << row.handler << " (row " << row.name << ") has no handler and is not on the not-built list";
        resolved += resolves ? 1 : 0;
    }
    for (const QString& key : notBuilt)
        EXPECT_TRUE(rowKeys.contains(key)) << key.toStdString() << " is on the not-built list but no row has it";
    // The document, window and help commands at least.
    EXPECT_GE(resolved, 40);
    w.reset();
}

TEST(CommandWalk, theReadmeNamesEachFeatureOfTheNotBuiltList)
{
    QFile readme(Kit::sourceDir() + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("## What it does not do\n"));
    ASSERT_GE(from, 0);
    const QString section = text.mid(from, text.indexOf(QStringLiteral("\n## "), from + 1) - from);
    for (const NotBuiltCommand& c : notBuiltCommands())
        EXPECT_TRUE(section.simplified().contains(QString::fromUtf8(c.what))) << c.what;
}

} // namespace
