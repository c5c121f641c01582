#include "platform/core/inifile.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace {
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = Kit::tempDir() + QLatin1Char('/') + name;
    EXPECT_TRUE(TextFile::writeBytes(path, bytes));
    return path;
}
// One read of a table: the value expected, "-" when the key is not found.
struct KeyRead {
    const char* section;
    const char* key;
    const char* value;
};

template <std::size_t N>
void expectReads(const IniFile& ini, const KeyRead (&reads)[N], const char* when)
{
    for (const KeyRead& r : reads)
        EXPECT_EQ(ini.readString(QString::fromUtf8(r.section), QString::fromUtf8(r.key), "-"), QString::fromUtf8(r.value))
            << when << ": " << r.section << "/" << r.key;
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

namespace {
struct LineEndCase {
    const char* name;
    QByteArray input;
    QStringList values; // what section "s" reads, "key=value" in order
    const char* key; // written with the value "9"
    QByteArray saved;
};
} // namespace

// Each line ends where its own CR LF, LF or lone CR ends it; saving rewrites
// only the changed line and keeps every other byte.
TEST(IniFile, everyLineKeepsItsOwnLineEnd)
{
    const LineEndCase cases[] = {
        {"one LF line in a CR LF file", "[s]\r\nhost=a\nuser=b\r\nport=21\r\n", {"host=a", "user=b", "port=21"}, "host", "[s]\r\nhost=9\nuser=b\r\nport=21\r\n"},
        {"lone CR line ends", "[s]\rhost=a\ruser=b\r", {"host=a", "user=b"}, "user", "[s]\rhost=a\ruser=9\r"},
        {"all three, no final line end", "[s]\r\nhost=a\ruser=b\nport=21", {"host=a", "user=b", "port=21"}, "port", "[s]\r\nhost=a\ruser=b\nport=9"},
        {"a new key after a last line without its end", "[s]\nhost=a\nuser=b", {"host=a", "user=b"}, "new", "[s]\nhost=a\nuser=b\nnew=9"},
        {"a new key takes the file's usual line end", "[s]\nhost=a\r\nuser=b\n\n[t]\n", {"host=a", "user=b"}, "new", "[s]\nhost=a\r\nuser=b\nnew=9\n\n[t]\n"},
        {"the UTF-8 mark stays", "\xEF\xBB\xBF[s]\nhost=\xC5\xBC\n", {QStringLiteral("host=ż")}, "user", "\xEF\xBB\xBF[s]\nhost=\xC5\xBC\nuser=9\n"},
    };
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile("mixed.ini", c.input);
        IniFile ini(path);
        EXPECT_EQ(ini.sectionValues("s"), c.values);
        ini.writeString("s", QString::fromLatin1(c.key), "9");
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readFile(path), c.saved);
    }
}

TEST(IniFile, utf8FileCutInsideACharacterStaysUtf8)
{
    // "ź" is C5 BA; the file ends after its first byte.
    const QByteArray cut = QStringLiteral("[s]\r\nk=żółw\r\nz=ź").toUtf8().chopped(1);
    const QString path = writeFile("cut.ini", cut);
    IniFile ini(path);
    EXPECT_EQ(ini.encoding(), TextFile::Encoding::Utf8);
    EXPECT_EQ(ini.readString("s", "k"), QStringLiteral("żółw"));
    EXPECT_EQ(ini.readString("s", "z"), QStringLiteral("\uFFFD"));
    ini.writeString("s", "k", "łoś");
    ASSERT_TRUE(ini.save());
    // Still last, the cut byte stays as it was; nothing else is re-encoded.
    EXPECT_EQ(readFile(path), QStringLiteral("[s]\r\nk=łoś\r\nz=").toUtf8() + "\xC5");

    IniFile again(path);
    again.writeString("s", "m", "1");
    ASSERT_TRUE(again.save());
    // No longer last, it is written as the replacement character it reads as.
    EXPECT_EQ(readFile(path), QStringLiteral("[s]\r\nk=łoś\r\nz=\uFFFD\r\nm=1").toUtf8());
}

TEST(IniFile, utf8MarkBeforeBytesThatAreNotUtf8IsKeptAsTheyAre)
{
    const QByteArray bytes("\xEF\xBB\xBF; z innego programu\r\n[s]\r\nk=\xB3\xF3\r\n");
    const QString path = writeFile("bom1250.ini", bytes);
    IniFile ini(path);
    EXPECT_EQ(ini.encoding(), TextFile::Encoding::Cp1250);
    EXPECT_EQ(ini.readString("s", "k"), QStringLiteral("łó"));
    ini.writeString("s", "n", "1");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(path), bytes + "n=1\r\n");
}

TEST(IniFile, fileOver8MiBIsRefusedAndNeverOverwritten)
{
    constexpr qint64 kBound = 8 * 1024 * 1024;
    const QString path = Kit::tempDir() + "/big.ini";
    const auto make = [&](qint64 size) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("[s]\r\nk=1\r\n") > 0
            && f.resize(size); // sparse: no disk spent
    };
    // At the bound the file is still read.
    ASSERT_TRUE(make(kBound));
    EXPECT_EQ(IniFile(path).readString("s", "k"), "1");

    ASSERT_TRUE(make(kBound + 1));
    IniFile ini(path);
    QString error;
    EXPECT_FALSE(ini.reload(&error));
    EXPECT_TRUE(error.contains(path + QStringLiteral(" jest za duży"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("najwyżej 8 MiB"))) << error.toStdString();
    EXPECT_TRUE(ini.readString("s", "k").isEmpty());

    ini.writeString("s", "k", "2");
    QString saveError;
    EXPECT_FALSE(ini.save(&saveError));
    EXPECT_TRUE(saveError.contains(QStringLiteral("najwyżej 8 MiB"))) << saveError.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), kBound + 1);
}

TEST(IniFile, manyThousandKeysAreWrittenAndReadWithoutScanningTheFileForEach)
{
    const QString path = Kit::tempDir() + "/kolejka.ini";
    constexpr int rows = 20000;
    QElapsedTimer clock;
    clock.start();
    {
        IniFile ini(path);
        ini.writeInteger("Kolejka", "count", rows);
        for (int i = 0; i < rows; ++i) {
            ini.writeString("Kolejka", QStringLiteral("Plik%1").arg(i), QStringLiteral("a%1.html").arg(i));
            ini.writeString("Kolejka", QStringLiteral("Cel%1").arg(i), QStringLiteral("/www/a%1.html").arg(i));
            ini.writeInteger("Kolejka", QStringLiteral("Rodzaj%1").arg(i), i % 2);
        }
        ini.writeString("Inne", "klucz", "x");
        ASSERT_TRUE(ini.save());
    }
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("KOLEJKA", "Count"), rows);
    int found = 0;
    for (int i = 0; i < rows; ++i)
        found += ini.readString("kolejka", QStringLiteral("plik%1").arg(i)) == QStringLiteral("a%1.html").arg(i);
    EXPECT_EQ(found, rows);
    EXPECT_EQ(ini.readInteger("Kolejka", QStringLiteral("Rodzaj%1").arg(rows - 1)), (rows - 1) % 2);
    EXPECT_EQ(ini.keys("Kolejka").size(), 3 * rows + 1);
    // A key added to a section that is not the last goes into that section.
    ini.writeString("Kolejka", "nowy", "1");
    EXPECT_EQ(ini.keys("Kolejka").last(), QStringLiteral("nowy"));
    EXPECT_EQ(ini.readString("Inne", "klucz"), QStringLiteral("x"));
    EXPECT_EQ(ini.readString("Kolejka", "NOWY"), QStringLiteral("1"));
    ini.deleteKey("Kolejka", "Plik0");
    EXPECT_FALSE(ini.valueExists("Kolejka", "plik0"));
    EXPECT_EQ(ini.readString("Kolejka", "plik1"), QStringLiteral("a1.html"));
    // A scan of the file for every key took minutes here; the index takes well under a second.
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST(IniFile, keysReadInAndOutOfFileOrderFindTheFirstOfTheirNameInTheFirstSectionOfItsName)
{
    const QString path = writeFile("kolejnosc.ini",
                                   "[a]\r\nk1=1\r\nk2=2\r\n; k3=komentarz\r\nk3=3\r\n\r\nk2=drugi\r\nK4=4\r\n"
                                   "[b]\r\nk1=b1\r\nk5=b5\r\n[A]\r\nk5=druga sekcja\r\nk1=nie ta\r\n"
                                   "[b]\nk6=b6\nk1=b1 drugi\n");
    IniFile ini(path);
    // Reads one after another, as readers go through a section; the
    // defaults show a key that is not found.
    const KeyRead reads[] = {
        {"a", "k1", "1"},
        {"a", "k2", "2"},
        {"a", "k3", "3"},
        {"a", "k2", "2"},
        {"a", "k4", "4"},
        {"a", "k5", "-"},
        {"A", "K1", "1"},
        {"b", "k1", "b1"},
        {"b", "k5", "b5"},
        {"b", "k6", "-"},
        {"B", "k1", "b1"},
        {"a", "k3", "3"},
        {"a", "k2", "2"},
        {"a", "K4", "4"},
        {"c", "k1", "-"},
    };
    expectReads(ini, reads, "as read");
    EXPECT_EQ(ini.keys("a"), QStringList({"k1", "k2", "k3", "k2", "K4"}));
    EXPECT_EQ(ini.sectionValues("b"), QStringList({"k1=b1", "k5=b5"}));

    // Keys added to a section in the middle, one deleted, a new section at
    // the end.
    ini.writeString("b", "k7", "b7");
    ini.writeString("a", "k8", "8");
    ini.deleteKey("a", "k2");
    EXPECT_EQ(ini.readString("b", "k7", "-"), "b7");
    EXPECT_EQ(ini.readString("a", "k8", "-"), "8");
    EXPECT_EQ(ini.readString("a", "k2", "-"), "drugi");
    EXPECT_EQ(ini.readString("a", "k3", "-"), "3");
    EXPECT_EQ(ini.readString("a", "k4", "-"), "4");
    EXPECT_EQ(ini.readString("a", "k8", "-"), "8");
    ini.writeString("nowa", "x", "1");
    ini.writeString("nowa", "y", "2");
    EXPECT_EQ(ini.readString("nowa", "x", "-"), "1");
    EXPECT_EQ(ini.readString("nowa", "y", "-"), "2");
    EXPECT_EQ(ini.readString("b", "k1", "-"), "b1");
    EXPECT_EQ(ini.toBytes().toStdString(),
              "[a]\r\nk1=1\r\n; k3=komentarz\r\nk3=3\r\n\r\nk2=drugi\r\nK4=4\r\nk8=8\r\n[b]\r\nk1=b1\r\nk5=b5\r\nk7=b7\r\n"
              "[A]\r\nk5=druga sekcja\r\nk1=nie ta\r\n[b]\nk6=b6\nk1=b1 drugi\n[nowa]\r\nx=1\r\ny=2\r\n");
}

// A short section is searched line by line, a long one through a table of
// its keys: both must find what the other finds.
TEST(IniFile, shortAndLongSectionsFindTheSameKeys)
{
    for (const int filler : {0, 40}) {
        SCOPED_TRACE(filler);
        QByteArray bytes = "[Łódź]\r\n";
        for (int i = 0; i < filler; ++i)
            bytes += "f" + QByteArray::number(i) + "=x\r\n";
        bytes += "Host=pierwszy\r\nhost=drugi\r\n; port=komentarz\r\n# user=też komentarz\r\nbez znaku równości\n"
                 "=bez klucza\r\n  Użytkownik  =  jan  \r\n\xE2\x84\xAA"
                 "lucz=kelvin\r\npusty=\r\n"
                 "[Inna]\r\nhost=inna\r\n[ŁÓDŹ]\r\nport=21\r\nhost=trzeci\r\n";
        const QString path = writeFile("krotka-dluga.ini", bytes);
        IniFile ini(path);
        const KeyRead reads[] = {
            {"łódź", "HOST", "pierwszy"},
            {"ŁÓDŹ", "host", "pierwszy"},
            {"Łódź", "port", "-"},
            {"Łódź", "user", "-"},
            {"Łódź", "bez znaku równości", "-"},
            {"Łódź", "", "-"},
            {"łódź", "UŻYTKOWNIK", "jan"},
            {"Łódź", "klucz", "kelvin"},
            {"Łódź", "KLUCZ", "kelvin"},
            {"Łódź", "pusty", ""},
            {"inna", "Host", "inna"},
            {"Łódź", "f1", filler ? "x" : "-"},
        };
        for (int pass = 0; pass < 2; ++pass) {
            expectReads(ini, reads, pass ? "after writes" : "as read");
            // A key added to the first section of the name, and one changed.
            ini.writeString("ŁÓDŹ", "NOWY", "n");
            ini.writeString("łódź", "HOST", "zmieniony");
            EXPECT_EQ(ini.readString("Łódź", "nowy"), "n");
            EXPECT_EQ(ini.readString("Łódź", "host"), "zmieniony");
            ini.writeString("łódź", "host", "pierwszy");
        }
        EXPECT_EQ(ini.keys("ŁÓDŹ").mid(filler),
                  (QStringList {"Host", "host", "Użytkownik", QStringLiteral("\u212Alucz"), "pusty", "NOWY"}));
        ini.deleteKey("Łódź", "nowy");
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readFile(path), bytes);
    }
}

namespace {
struct BoundaryCase {
    const char* name;
    QByteArray piece; // after "f=" and the filler
    int before; // how many of its bytes come before the first 64 KiB
    QString value; // what "f" reads after the filler
    TextFile::Encoding encoding;
    QByteArray saved; // the piece after "n=9" was written into section s
};
} // namespace

// The file is read in blocks of 64 KiB: what stands across the end of the
// first one (a CR LF pair, a character of several bytes, a line) reads and
// is written as it would be anywhere else.
TEST(IniFile, whatStandsAcrossTheEndOfAReadBlockReadsAsAnywhereElse)
{
    constexpr int kBlock = 64 * 1024;
    const QByteArray longLine(3 * kBlock, 'y');
    const BoundaryCase cases[] = {
        {"CR LF pair", "\r\n\r\n[t]\r\n", 1, "", TextFile::Encoding::Cp1250, "\r\nn=9\r\n\r\n[t]\r\n"},
        {"lone CR last in the block", "\r[t]\r\n", 1, "", TextFile::Encoding::Cp1250, "\rn=9\r\n[t]\r\n"},
        {"two-byte character", "\xC5\x82\r\n[t]\r\n", 1, "ł", TextFile::Encoding::Utf8, "\xC5\x82\r\nn=9\r\n[t]\r\n"},
        {"three-byte character, one byte before", "\xE2\x82\xAC\r\n", 1, "€", TextFile::Encoding::Utf8, "\xE2\x82\xAC\r\nn=9\r\n"},
        {"three-byte character, two bytes before", "\xE2\x82\xAC\r\n", 2, "€", TextFile::Encoding::Utf8, "\xE2\x82\xAC\r\nn=9\r\n"},
        {"four-byte character", "\xF0\x9F\x98\x80\r\n", 3, QStringLiteral("\U0001F600"), TextFile::Encoding::Utf8,
         "\xF0\x9F\x98\x80\r\nn=9\r\n"},
        {"a blank outside ASCII ends the value", "\xC5\x82\xE3\x80\x80\r\n", 3, "ł", TextFile::Encoding::Utf8,
         "\xC5\x82\xE3\x80\x80\r\nn=9\r\n"},
        {"a stray continuation byte makes it code page 1250", "\xC5\x82\x82\r\n", 2, "Ĺ‚‚", TextFile::Encoding::Cp1250,
         "\xC5\x82\x82\r\nn=9\r\n"},
        {"a line longer than a block", longLine + "\xC5\x82\r\n", 100, QString::fromLatin1(longLine) + "ł",
         TextFile::Encoding::Utf8, longLine + "\xC5\x82\r\nn=9\r\n"},
        {"a last character cut just past the end", "\xC5\x82\r\nz=\xC5", 4, "ł", TextFile::Encoding::Utf8,
         "\xC5\x82\r\nz=\xEF\xBF\xBD\r\nn=9"},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray head = "[s]\r\nf=";
        head += QByteArray(kBlock - c.before - head.size(), 'x');
        const QByteArray bytes = head + c.piece;
        const QString path = writeFile("granica.ini", bytes);
        IniFile ini(path);
        EXPECT_EQ(ini.encoding(), c.encoding);
        EXPECT_EQ(ini.readString("s", "f"), QString(head.size() - 7, u'x') + c.value);
        EXPECT_EQ(ini.toBytes(), bytes);
        ini.writeString("s", "n", "9");
        EXPECT_EQ(ini.toBytes(), head + c.saved);
    }
}

namespace {
struct SaveCase {
    const char* name;
    QByteArray input;
    std::function<void(IniFile&)> edit;
    QByteArray saved;
};
QByteArray utf8(const char16_t* text) { return QString::fromUtf16(text).toUtf8(); }
} // namespace

// A save writes what was read byte for byte, but for the lines changed,
// added or removed, in the encoding, line ends and mark the file had.
TEST(IniFile, savedFileKeepsEveryByteButTheEditedLines)
{
    const auto none = [](IniFile&) {};
    const SaveCase cases[] = {
        {"untouched, code page 1250", "; \xB3\xF3\r\n[s]\r\n  k = \xB9 \r\n\r\n[t]\r\nx", none, "; \xB3\xF3\r\n[s]\r\n  k = \xB9 \r\n\r\n[t]\r\nx"},
        {"an edited key, LF", "[s]\nk=1\nm=2\n", [](IniFile& i) { i.writeString("s", "K", "9"); }, "[s]\nk=9\nm=2\n"},
        {"an added section, lone CR", "[s]\rk=1\r", [](IniFile& i) { i.writeString("t", "x", "1"); }, "[s]\rk=1\r[t]\rx=1\r"},
        {"a removed key, CR LF", "[s]\r\nk=1\r\nm=2\r\n", [](IniFile& i) { i.deleteKey("s", "k"); }, "[s]\r\nm=2\r\n"},
        {"the last line removed, no final line end", "[s]\r\nk=1\r\nm=2", [](IniFile& i) { i.deleteKey("s", "m"); }, "[s]\r\nk=1"},
        {"a removed section between two", "[a]\nx=1\n[b]\ny=2\n[c]\nz=3\n", [](IniFile& i) { i.eraseSection("B"); }, "[a]\nx=1\n[c]\nz=3\n"},
        {"UTF-8 without the mark", utf8(u"[s]\nk=żółw\nm=2\n"), [](IniFile& i) { i.writeString("s", "k", "łoś"); }, utf8(u"[s]\nk=łoś\nm=2\n")},
        {"UTF-8 with the mark", "\xEF\xBB\xBF" + utf8(u"[s]\r\nk=ż\r\n"), [](IniFile& i) { i.writeString("s", "n", "ó"); },
         "\xEF\xBB\xBF" + utf8(u"[s]\r\nk=ż\r\nn=ó\r\n")},
        {"UTF-8 with a mark inside a line", utf8(u"[s]\nk=a\uFEFFb\n"), [](IniFile& i) { i.writeString("s", "n", "1"); },
         utf8(u"[s]\nk=a\uFEFFb\nn=1\n")},
        {"code page 1250", "[s]\r\nk=\xB9\r\n", [](IniFile& i) { i.writeString("s", "n", "ś"); }, "[s]\r\nk=\xB9\r\nn=\x9C\r\n"},
        {"code page 1250 given a value it cannot hold", "[s]\r\nk=\xB9\x80\r\n", [](IniFile& i) { i.writeString("s", "n", "日本"); },
         utf8(u"[s]\r\nk=ą€\r\nn=日本\r\n")},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile("zapis.ini", c.input);
        IniFile ini(path);
        c.edit(ini);
        EXPECT_EQ(ini.toBytes(), c.saved);
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readFile(path), c.saved);
        EXPECT_FALSE(ini.modified());
    }
}

namespace {
// "k<i>=<value>" lines of a section, some hundred KiB, so the file is
// read in several blocks.
QByteArray manyLines(const QByteArray& value, const QByteArray& eol, int count)
{
    QByteArray bytes = "[s]" + eol;
    for (int i = 0; i < count; ++i)
        bytes += "k" + QByteArray::number(i) + "=" + value + QByteArray::number(i) + eol;
    return bytes;
}
} // namespace

// The lines on both sides of the end of the first 64 KiB block changed and
// removed; the file on either side stays as read, also when the whole file
// changes its encoding.
TEST(IniFile, editsAtTheEndOfAReadBlockAreSavedInPlace)
{
    constexpr int kBlock = 64 * 1024;
    for (const QByteArray& eol : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        SCOPED_TRACE(eol.size() == 2 ? "CR LF" : eol == "\n" ? "LF"
                                                             : "CR");
        const QByteArray bytes = manyLines(utf8(u"wartość "), eol, 20000);
        // The first block ends after the last line end in its 64 KiB.
        // (a lone CR last in what was read may yet be followed by its LF).
        const qsizetype blockEnd = (eol == "\r" ? bytes.lastIndexOf('\r', kBlock - 2) : bytes.lastIndexOf('\n', kBlock - 1)) + 1;
        const qsizetype lastStart = bytes.lastIndexOf("k", blockEnd - 1);
        const QByteArray lastKey = bytes.mid(lastStart, bytes.indexOf('=', lastStart) - lastStart);
        const qsizetype nextEnd = bytes.indexOf(eol, blockEnd) + eol.size();
        const QByteArray nextKey = bytes.mid(blockEnd, bytes.indexOf('=', blockEnd) - blockEnd);

        const QString path = writeFile("bloki.ini", bytes);
        IniFile ini(path);
        ini.writeString("s", QString::fromLatin1(lastKey), "zmieniony");
        ini.deleteKey("s", QString::fromLatin1(nextKey));
        ini.writeString("t", "nowy", "ż");
        const QByteArray saved = bytes.first(lastStart) + lastKey + "=zmieniony" + eol + bytes.sliced(nextEnd) + "[t]" + eol
            + utf8(u"nowy=ż") + eol;
        ASSERT_TRUE(ini.save());
        EXPECT_TRUE(readFile(path) == saved);

        // The same file in code page 1250: a value outside it turns every
        // block into UTF-8.
        const QByteArray cp = manyLines("warto\x9C\xE6 ", eol, 20000);
        const QString cpPath = writeFile("bloki1250.ini", cp);
        IniFile wide(cpPath);
        wide.writeString("s", "k7", QStringLiteral("日本"));
        ASSERT_TRUE(wide.save());
        EXPECT_TRUE(readFile(cpPath) == manyLines(utf8(u"wartość "), eol, 20000).replace("k7=wartość 7", utf8(u"k7=日本")));
    }
    // A UTF-8 line longer than a block, saved in code page 1250: it is
    // decoded in pieces that never cut a character.
    QByteArray longValue = "x";
    for (int i = 0; i < 3 * kBlock; ++i)
        longValue += "\xC5\x82";
    const QString path = writeFile("dluga.ini", "[s]\nk=" + longValue + "\n");
    IniFile ini(path);
    ini.setEncoding(TextFile::Encoding::Cp1250);
    ASSERT_TRUE(ini.save());
    EXPECT_TRUE(readFile(path) == "[s]\nk=x" + QByteArray(3 * kBlock, '\xB3') + "\n");
}

namespace {
// Writes past this many bytes fail (EFBIG, for root as well) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_was);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_was;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_was);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_was {};
    void (*m_signal)(int) = nullptr;
};
} // namespace

// A save that fails after some of the file was written reports it and
// leaves the old file whole, with no half-written file beside it.
TEST(IniFile, saveThatFailsPartWayLeavesTheOldFileWhole)
{
    const QByteArray bytes = manyLines("wartosc ", "\r\n", 40000); // some 800 KiB
    const QString path = writeFile("przerwany.ini", bytes);
    IniFile ini(path);
    ini.writeString("s", "k30000", "zmieniony");
    QString error;
    {
        const FileSizeLimit limit(256 * 1024);
        EXPECT_FALSE(ini.save(&error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ini.modified());
    EXPECT_TRUE(readFile(path) == bytes);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList {"przerwany.ini"});

    ASSERT_TRUE(ini.save(&error)) << error.toStdString();
    EXPECT_TRUE(readFile(path) == QByteArray(bytes).replace("k30000=wartosc 30000", "k30000=zmieniony"));
}
