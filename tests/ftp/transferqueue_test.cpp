#include "ftp/common/transferqueue.h"
#include "platform/core/inifile.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <gtest/gtest.h>

namespace {

// A queue file as written, and the rows it loads as.
struct StoredQueue {
    const char* file;
    QList<QueueRow> rows;
};

template <std::size_t N>
void expectLoads(const StoredQueue (&cases)[N])
{
    const QString path = Kit::tempDir() + QStringLiteral("/q.ftpq");
    for (const StoredQueue& c : cases) {
        ASSERT_TRUE(TextFile::writeBytes(path, c.file));
        EXPECT_EQ(QueueFile::load(path), c.rows) << c.file;
    }
}

TEST(QueueFile, rowsMakeTheRoundTripInTheirKeysOrder)
{
    const QString path = Kit::tempDir() + QStringLiteral("/q.ftpq");
    const QList<QueueRow> rows {{QStringLiteral("/home/jan/site/www"), QStringLiteral("/public/"), QueueRow::Upload},
                                {QStringLiteral("/www/a b.txt"), QStringLiteral("/home/jan/pobrane"), QueueRow::Download},
                                {QStringLiteral("C:\\site\\index.html"), QStringLiteral("/"), QueueRow::Upload}};
    ASSERT_TRUE(QueueFile::save(path, rows));
    EXPECT_EQ(QueueFile::load(path), rows);
    EXPECT_EQ(IniFile(path).keys(QStringLiteral("kolejka")),
              QStringList({"count", "0.zrodlo", "0.cel", "0.akcja", "1.zrodlo", "1.cel", "1.akcja", "2.zrodlo", "2.cel", "2.akcja"}));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("kolejka"), QStringLiteral("count")), QStringLiteral("3"));
}

TEST(QueueFile, aShorterSaveLeavesTheOldRowsUnreadAndMissingKindsAreUploads)
{
    const QString path = Kit::tempDir() + QStringLiteral("/q.ftpq");
    QList<QueueRow> five;
    for (int i = 0; i < 5; ++i)
        five.push_back({QStringLiteral("s%1").arg(i), QStringLiteral("t%1").arg(i), QueueRow::Download});
    ASSERT_TRUE(QueueFile::save(path, five));
    ASSERT_TRUE(QueueFile::save(path, five.mid(0, 2)));
    EXPECT_EQ(QueueFile::load(path), five.mid(0, 2));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("kolejka"), QStringLiteral("4.zrodlo")), QStringLiteral("s4"));

    // Written elsewhere without kinds, and an unknown kind kept as it stands.
    ASSERT_TRUE(TextFile::writeBytes(path, "[kolejka]\r\ncount=3\r\n0.zrodlo=a\r\n0.cel=b\r\n1.zrodlo=c\r\n2.akcja=7\r\n"));
    const QList<QueueRow> rows = QueueFile::load(path);
    EXPECT_EQ(rows, (QList<QueueRow> {{"a", "b", QueueRow::Upload}, {"c", "", QueueRow::Upload}, {"", "", 7}}));
    EXPECT_TRUE(QueueFile::load(Kit::tempDir() + QStringLiteral("/none.ftpq")).isEmpty());
}

TEST(QueueFile, aCountPastTheStoredRowsEndsTheListThere)
{
    const StoredQueue cases[] = {
        {"[kolejka]\r\ncount=300000\r\n", {}},
        {"[kolejka]\r\ncount=2000000000\r\n0.zrodlo=a\r\n1.akcja=1\r\n", {{"a", "", QueueRow::Upload}, {"", "", QueueRow::Download}}},
        // A gap ends the list: a row far away makes no rows in between.
        {"[kolejka]\r\ncount=100000000\r\n0.cel=b\r\n99999999.zrodlo=far\r\n", {{"", "b", QueueRow::Upload}}},
        {"[kolejka]\r\ncount=3\r\n0.ZRODLO=a\r\n00001.zrodlo=x\r\n", {{"a", "", QueueRow::Upload}}},
    };
    expectLoads(cases);
}

// Written by hand or by another program: the rows are read as their keys
// are looked up, whatever order the keys stand in.
TEST(QueueFile, keysInAnyOrderCaseOrRepeatReadAsLookedUp)
{
    const StoredQueue cases[] = {
        // Rows backwards, the count last.
        {"[kolejka]\r\n2.zrodlo=c\r\n1.cel=b\r\n0.akcja=1\r\n0.zrodlo=a\r\ncount=3\r\n",
         {{"a", "", QueueRow::Download}, {"", "b", QueueRow::Upload}, {"c", "", QueueRow::Upload}}},
        // The first of a key given twice counts, in whatever case; so does the first count.
        {"[Kolejka]\r\nCOUNT=2\r\ncount=1\r\n0.Zrodlo=pierwszy\r\n0.zrodlo=drugi\r\n1.CEL=t\r\n1.cel=u\r\n",
         {{"pierwszy", "", QueueRow::Upload}, {"", "t", QueueRow::Upload}}},
        // A name that is the key in lower case (the Kelvin sign is a K); values trimmed, taken raw.
        {"[kolejka]\r\ncount = 0x2 \r\n0.a\xE2\x84\xAA"
         "cja=1\r\n 1.zrodlo =  \"a b\" ; x \r\n",
         {{"", "", QueueRow::Download}, {"\"a b\" ; x", "", QueueRow::Upload}}},
        // Only the first section of the name; comments and other keys passed over.
        {"[kolejka]\ncount=2\n; 1.zrodlo=komentarz\n0.zrodlo=a\nx.zrodlo=b\n-1.zrodlo=c\n0.inne=d\n[kolejka]\n1.zrodlo=e\n",
         {{"a", "", QueueRow::Upload}}},
    };
    expectLoads(cases);
}

TEST(QueueFile, theSaveNameGetsItsExtensionOnce)
{
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"/x/a", "/x/a.ftpq"}, {"/x/a.ftpq", "/x/a.ftpq"}, {"/x/a.FTPQ", "/x/a.FTPQ"}, {"/x/a.ini", "/x/a.ini.ftpq"}};
    for (const auto& c : cases)
        EXPECT_EQ(QueueFile::withExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written)) << c.chosen;
}

} // namespace
