/*
 * Tests the recent-files list: its nine-entry cap with newest entries first and no duplicates,
 * saving and loading through an INI file that may hold other sections, loading from a missing
 * file, and the menu it fills and the signals its actions emit.
 */
#include "editor/window/recentfiles.h"
#include "platform/core/inifile.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QMenu>

namespace {
// Every test uses this same INI path, so each test overwrites the list the one before it saved.
QString mruPath() { return Kit::tempDir() + QStringLiteral("/mru.ini"); }
} // namespace

TEST(RecentFiles, keepsNineNewestFirstWithoutDuplicates)
{
    RecentFiles mru(mruPath());
    for (int i = 1; i <= 11; ++i)
        mru.add(QStringLiteral("/d/%1.html").arg(i));
    ASSERT_EQ(mru.items().size(), 9);
    EXPECT_EQ(mru.items().first(), QStringLiteral("/d/11.html"));
    // Eleven adds against a cap of nine drop the two oldest, 1 and 2, so 3 becomes the last entry.
    EXPECT_EQ(mru.items().last(), QStringLiteral("/d/3.html"));

    mru.add(QStringLiteral("/d/5.html"));
    EXPECT_EQ(mru.items().size(), 9);
    // Re-adding a path already in the list moves it to the front and does not make the list
    // longer.
    EXPECT_EQ(mru.items().first(), QStringLiteral("/d/5.html"));
    EXPECT_EQ(mru.items().count(QStringLiteral("/d/5.html")), 1);
    // Paths differ by case on this system.
    mru.add(QStringLiteral("/D/5.html"));
    // The upper-case path is added as a separate entry, so the lower-case entry is still there
    // once.
    EXPECT_EQ(mru.items().count(QStringLiteral("/d/5.html")), 1);
    EXPECT_EQ(mru.items().first(), QStringLiteral("/D/5.html"));
}

TEST(RecentFiles, roundTripsThroughTheMruListSectionAndKeepsOtherSections)
{
    {
        IniFile ini(mruPath());
        // This section is written first so the test can check that saving the list keeps sections
        // it does not own.
        ini.writeString(QStringLiteral("Inne"), QStringLiteral("klucz"), QStringLiteral("wartość"));
        ASSERT_TRUE(ini.save());
    }
    RecentFiles mru(mruPath());
    ASSERT_TRUE(mru.load());
    EXPECT_TRUE(mru.items().isEmpty());
    mru.add(QStringLiteral("/a/b c.php"));
    mru.add(QStringLiteral("/a/zażółć.html"));
    ASSERT_TRUE(mru.save());

    IniFile ini(mruPath());
    // Keys count from 1 in newest-first order, so the path added last is stored under "1".
    EXPECT_EQ(ini.readString(QStringLiteral("MRU List"), QStringLiteral("1")), QStringLiteral("/a/zażółć.html"));
    EXPECT_EQ(ini.readString(QStringLiteral("MRU List"), QStringLiteral("2")), QStringLiteral("/a/b c.php"));
    EXPECT_EQ(ini.readString(QStringLiteral("Inne"), QStringLiteral("klucz")), QStringLiteral("wartość"));

    RecentFiles again(mruPath());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.items(), mru.items());

    again.clear();
    ASSERT_TRUE(again.save());
    RecentFiles emptied(mruPath());
    ASSERT_TRUE(emptied.load());
    EXPECT_TRUE(emptied.items().isEmpty());
}

TEST(RecentFiles, missingFileGivesAnEmptyList)
{
    // The file lives under nested directories the test never creates, and loading it still
    // succeeds.
    RecentFiles mru(Kit::tempDir() + QStringLiteral("/nie/ma/mru.ini"));
    EXPECT_TRUE(mru.load());
    EXPECT_TRUE(mru.items().isEmpty());
}

TEST(RecentFiles, menuListsThePathsAndReportsClicks)
{
    RecentFiles mru(mruPath());
    QMenu menu;
    // The menu is attached before any path is added, so it must rebuild its items on each add.
    mru.attach(&menu);
    mru.add(QStringLiteral("/x/R&D.html"));
    mru.add(QStringLiteral("/x/a.html"));
    QStringList clicked;
    int cleared = 0;
    QObject::connect(&mru, &RecentFiles::clicked, [&](const QString& p) { clicked << p; });
    QObject::connect(&mru, &RecentFiles::clearRequested, [&] { ++cleared; });

    QStringList texts;
    for (QAction* a : menu.actions())
        if (!a->isSeparator())
            texts << a->text();
    // Items get "&n " accelerator prefixes, an ampersand in a path is doubled so it shows as text,
    // and the clear action comes last.
    EXPECT_EQ(texts, (QStringList {QStringLiteral("&1 /x/a.html"), QStringLiteral("&2 /x/R&&D.html"), QStringLiteral("Wyma&ż")}));
    // Index 1 of the raw action list is the second path entry, since no separator comes before it.
    menu.actions().at(1)->trigger();
    menu.actions().last()->trigger();
    EXPECT_EQ(clicked, QStringList {QStringLiteral("/x/R&D.html")});
    EXPECT_EQ(cleared, 1);
}
