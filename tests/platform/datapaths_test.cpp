#include "platform/core/datapaths.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>

TEST(SafeName, refusesNamesThatCouldLeaveTheirFolder)
{
    for (const QString bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                              QStringLiteral("a\\b"), QStringLiteral("../x"), QStringLiteral("a\nb"),
                              QStringLiteral("a\rb"), QString(QStringLiteral("a")) + QChar(0) + "b"})
        EXPECT_FALSE(SafeName(bad)) << bad.toStdString();
    for (const QString good : {QStringLiteral("strona.html"), QStringLiteral("..a"), QStringLiteral("moje pliki"),
                               QStringLiteral("żółw"), QStringLiteral(".ukryty")})
        EXPECT_TRUE(SafeName(good)) << good.toStdString();
}

TEST(DataPaths, backslashPathsResolveUnderTheProgramFolderWithoutRegardToCase)
{
    const QString root = Kit::freshProgramDir();
    EXPECT_EQ(ProgramDir::get(), root);
    // The data folder on disk is lower case; callers also ask for "fwSkrypty".
    EXPECT_EQ(DataPaths::under("\\dane\\fwSkrypty\\php3.dat"), root + "/dane/fwskrypty/php3.dat");
    EXPECT_TRUE(QFile::exists(DataPaths::under("\\dane\\fwSkrypty\\php3.dat")));
    EXPECT_EQ(DataPaths::under("dane\\szablony\\"), root + "/dane/szablony/");
    EXPECT_EQ(DataPaths::data("mru.ini"), root + "/dane/mru.ini");
    EXPECT_EQ(DataPaths::temp("tmp.fil"), root + "/temp/tmp.fil");
    // A file typed in another case is found as it is on disk.
    QFile f(root + "/dane/definicje/Zzz_Test.TDFA");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(DataPaths::data("definicje/zzz_test.tdfa"), root + "/dane/definicje/Zzz_Test.TDFA");
    // Missing folders are lower-cased, a missing file keeps its case.
    EXPECT_EQ(DataPaths::data("Nowy\\Plik.TXT"), root + "/dane/nowy/Plik.TXT");
}
