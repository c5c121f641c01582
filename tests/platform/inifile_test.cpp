#include "platform/core/inifile.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QFile>

namespace {
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = Kit::tempDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(TextFile::writeBytes(path, bytes));
    return path;
}
QByteArray readFile(const QString& path)
{
    return TextFile::readBytes(path).value_or(QByteArray());
}
} // namespace

TEST(IniFile, windows1250FileComesBackByteIdentical)
{
    const QByteArray bytes("; komentarz\r\n[Serwer]\r\nnazwa=M\xF3j \xB9\x9C\r\n  dziwna linia bez znaku\r\nPort = 21 \r\n\r\n[Inna]\r\nx=\"cytat\" ; nie komentarz\r\n");
    const QString path = writeFile("a.ini", bytes);
    IniFile ini(path);
    EXPECT_EQ(ini.encoding(), TextFile::Encoding::Cp1250);
    EXPECT_EQ(ini.readString("serwer", "NAZWA"), QStringLiteral("Mój ąś"));
    EXPECT_EQ(ini.readInteger("Serwer", "port"), 21);
    EXPECT_EQ(ini.readString("Inna", "x"), QStringLiteral("\"cytat\" ; nie komentarz"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path), bytes);
}

TEST(IniFile, writesKeepOrderUnknownLinesAndCase)
{
    const QString path = writeFile("b.ini", "[A]\r\nk1=1\r\n# obca linia\r\nK2=2\r\n\r\n[B]\r\nz=9\r\n");
    IniFile ini(path);
    ini.writeString("a", "k2", "dwa"); // changes the existing key, keeps its place and case
    ini.writeString("A", "k3", "trzy"); // a new key goes after the last key of the section
    ini.writeString("C", "nowy", "x"); // a new section goes at the end
    ini.deleteKey("B", "Z");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path), QByteArray("[A]\r\nk1=1\r\n# obca linia\r\nK2=dwa\r\nk3=trzy\r\n\r\n[B]\r\n[C]\r\nnowy=x\r\n"));
    EXPECT_EQ(IniFile(path).keys("a"), (QStringList {"k1", "K2", "k3"}));
    EXPECT_EQ(IniFile(path).sections(), (QStringList {"A", "B", "C"}));
}

TEST(IniFile, utf8FileStaysUtf8AndNewFileIsWindows1250)
{
    const QString utf = writeFile("u.ini", QStringLiteral("[s]\nk=żółw\n").toUtf8());
    IniFile a(utf);
    EXPECT_EQ(a.encoding(), TextFile::Encoding::Utf8);
    a.writeString("s", "m", "źdźbło");
    ASSERT_TRUE(a.save());
    EXPECT_EQ(readFile(utf), QStringLiteral("[s]\nk=żółw\nm=źdźbło\n").toUtf8());

    const QString fresh = Kit::tempDir() + "/new.ini";
    IniFile b(fresh);
    EXPECT_FALSE(b.existed());
    b.writeString("Połączenie", "host", "ś");
    ASSERT_TRUE(b.save());
    EXPECT_EQ(readFile(fresh), QByteArray("[Po\xB3\xB9"
                                          "czenie]\r\nhost=\x9C\r\n"));
}

TEST(IniFile, valueOutsideTheCodePageIsNotLost)
{
    const QString path = Kit::tempDir() + "/c.ini";
    IniFile ini(path);
    ini.writeString("s", "k", QStringLiteral("日本"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(IniFile(path).readString("s", "k"), QStringLiteral("日本"));
}

TEST(IniFile, booleansIntegersAndSectionValues)
{
    IniFile ini(Kit::tempDir() + "/d.ini");
    ini.writeBool("s", "on", true);
    ini.writeInteger("s", "n", -5);
    EXPECT_TRUE(ini.readBool("s", "on"));
    EXPECT_EQ(ini.readString("s", "on"), QStringLiteral("1"));
    EXPECT_EQ(ini.readInteger("s", "n", 7), -5);
    EXPECT_EQ(ini.readInteger("s", "missing", 7), 7);
    EXPECT_EQ(ini.readString("s", "missing", "def"), QStringLiteral("def"));
    EXPECT_EQ(ini.sectionValues("S"), (QStringList {"on=1", "n=-5"}));
    ini.eraseSection("S");
    EXPECT_FALSE(ini.sectionExists("s"));
}

TEST(IniFile, failedSaveIsReportedAndLeavesTheChangesPending)
{
    // A plain file where the folder should be: the write cannot succeed, even as root.
    const QString blocker = writeFile("blocker", "x");
    IniFile ini(blocker + "/e.ini");
    ini.writeString("s", "k", "new");
    QString error;
    EXPECT_FALSE(ini.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ini.modified());
    EXPECT_EQ(readFile(blocker), QByteArray("x"));
}
