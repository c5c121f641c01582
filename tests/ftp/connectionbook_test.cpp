/*
 * Tests ConnectionBook, which keeps one FTP connection per section of an INI file, and
 * HostSettings, which keeps a single host's login. Each test writes the file directly or through
 * save(), then checks it through names(), read() and storedName(), or reads raw keys with IniFile
 * to see exactly what was stored. Passwords go through a SecretBox tied to a key file in the temp
 * folder. A second box with another key file, or with none, shows how an unreadable password is
 * reported. The last test caps file size to show that a failed save leaves the file as it was.
 */
#include "ftp/common/connectionbook.h"
#include "ftp/common/hostsettings.h"
#include "platform/core/inifile.h"
#include "platform/core/secretbox.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Fixture shared by every test here: a book over ftp_config.ini in the temp folder, with passwords
// sealed by a key file kept under cfg.
class Book : public testing::Test {
protected:
    void write(const QByteArray& text)
    {
        // An ASSERT inside a helper that returns void only leaves this helper, so the calling test
        // goes on even if the file was not written.
        ASSERT_TRUE(TextFile::writeBytes(path, text));
    }
    // Reads the value as stored, without ConnectionBook's defaults or decryption, so tests can see
    // an empty or sealed password exactly as it is on disk.
    QString raw(const QString& section, const QString& key) { return IniFile(path).readString(section, key); }

    QString path = Kit::tempDir() + QStringLiteral("/ftp_config.ini");
    SecretBox secrets {QStringLiteral("sitepush"), Kit::tempDir() + QStringLiteral("/cfg/secret.key")};
    // Declared after path and secrets because members are built in declaration order, so both are
    // ready when the book is constructed.
    ConnectionBook book {path, secrets};
};

// Builds an entry with a fixed user "joe", folder "/www" and passive mode on. The port stays unset
// because save() takes the port as separate text.
ConnectionEntry entry(const QString& name, const QString& host, const QString& password = {})
{
    ConnectionEntry e;
    e.name = name;
    e.host = host;
    e.user = QStringLiteral("joe");
    e.password = password;
    e.dir = QStringLiteral("/www");
    e.passive = true;
    return e;
}

// Section order follows the file. The configuration section is skipped whatever its case, and a
// file that does not exist gives an empty list.
TEST_F(Book, listsSectionsInFileOrderWithoutTheConfiguration)
{
    write("[zeta]\r\nhost=z\r\n[KONFIGURACJA]\r\nx=1\r\n[alfa]\r\nhost=a\r\n[konfiguracja]\r\n");
    EXPECT_EQ(book.names(), QStringList({"zeta", "alfa"}));
    EXPECT_TRUE(ConnectionBook(Kit::tempDir() + QStringLiteral("/none.ini"), secrets).names().isEmpty());
}

// Called with one argument, read() fills defaults: port 21 when "abc" is not a number, and user
// "anonymous". Called with a second entry, keys missing from the file come from that entry, keys
// present win (pasv=1 beats false), and the name is always the section asked for.
TEST_F(Book, theConnectStepAndTheEditorReadWithTheirOwnDefaults)
{
    write("[a]\r\nport=abc\r\npasv=1\r\n");
    const ConnectionEntry c = book.read(QStringLiteral("a"));
    EXPECT_EQ(c.host, QString());
    EXPECT_EQ(c.port, 21);
    EXPECT_EQ(c.user, QStringLiteral("anonymous"));
    EXPECT_EQ(c.password, QString());
    EXPECT_TRUE(c.passive);

    ConnectionEntry boxes = entry(QStringLiteral("ignored"), QStringLiteral("box host"), QStringLiteral("box pass"));
    boxes.passive = false;
    const ConnectionEntry e = book.read(QStringLiteral("a"), boxes);
    EXPECT_EQ(e.host, QStringLiteral("box host"));
    EXPECT_EQ(e.user, QStringLiteral("joe"));
    EXPECT_EQ(e.password, QStringLiteral("box pass"));
    EXPECT_TRUE(e.passive);
    EXPECT_EQ(e.name, QStringLiteral("a"));
}

// Keys already in a section keep their place, extra ones included. For "a" that gives host, user,
// port, extra, and then pass, dir and pasv are appended. A new section "b" gets port last, after
// the entry's own keys.
TEST_F(Book, savingWritesTheKeysInOrderAndOverwritesAnExistingEntry)
{
    write("[a]\r\nhost=old\r\nuser=old\r\nport=2121\r\nextra=kept\r\n");
    EXPECT_TRUE(book.save(entry(QStringLiteral("a"), QStringLiteral("new.example")), QStringLiteral("21")));
    EXPECT_TRUE(book.save(entry(QStringLiteral("b"), QStringLiteral("b.example"), QStringLiteral("pw")), QStringLiteral("2100")));
    const IniFile ini(path);
    EXPECT_EQ(ini.keys(QStringLiteral("a")), QStringList({"host", "user", "port", "extra", "pass", "dir", "pasv"}));
    EXPECT_EQ(ini.keys(QStringLiteral("b")), QStringList({"host", "user", "pass", "dir", "pasv", "port"}));
    EXPECT_EQ(raw("a", "host"), QStringLiteral("new.example"));
    EXPECT_EQ(raw("a", "port"), QStringLiteral("21"));
    EXPECT_EQ(raw("a", "pasv"), QStringLiteral("1"));
    EXPECT_EQ(raw("a", "pass"), QString()) << "an empty password is stored empty";
    EXPECT_EQ(book.read(QStringLiteral("b")).port, 2100);
}

// The third argument is the name the entry had before. Saving "b" from old "a" removes "a" and
// replaces what "b" held.
TEST_F(Book, renamingOntoAnotherEntryErasesTheOldAndOverwritesTheOther)
{
    ASSERT_TRUE(book.save(entry(QStringLiteral("a"), QStringLiteral("a.example")), QStringLiteral("21")));
    ASSERT_TRUE(book.save(entry(QStringLiteral("b"), QStringLiteral("b.example")), QStringLiteral("21")));
    ASSERT_TRUE(book.save(entry(QStringLiteral("b"), QStringLiteral("from a")), QStringLiteral("21"), QStringLiteral("a")));
    EXPECT_EQ(book.names(), QStringList({"b"}));
    EXPECT_EQ(book.read(QStringLiteral("b")).host, QStringLiteral("from a"));
    book.erase(QStringLiteral("b"));
    EXPECT_TRUE(book.names().isEmpty());
}

// Each bad port text makes save() return false. The stored port stays 2121, yet the host is still
// written. "70000" is above the largest TCP port, and "0" and "-5" are below the smallest.
TEST_F(Book, aPortThatIsNoNumberLeavesThePortAndSavesTheRest)
{
    ASSERT_TRUE(book.save(entry(QStringLiteral("a"), QStringLiteral("first")), QStringLiteral("2121")));
    for (const char* bad : {"abc", "", "70000", "0", "-5"}) {
        EXPECT_FALSE(book.save(entry(QStringLiteral("a"), QString::fromUtf8(bad) + "host"), QString::fromUtf8(bad))) << bad;
        EXPECT_EQ(raw("a", "port"), QStringLiteral("2121")) << bad;
        EXPECT_EQ(raw("a", "host"), QString::fromUtf8(bad) + "host");
    }
}

// A password stored in plain text is read as is. The next save seals it with the "p1:" prefix, the
// plain text disappears from the file, and it still reads back the same.
TEST_F(Book, passwordsArePrivateAndAnOldPlainOneIsProtectedAtTheNextSave)
{
    write("[old]\r\nhost=h\r\npass=plain secret\r\n");
    EXPECT_EQ(book.read(QStringLiteral("old")).password, QStringLiteral("plain secret"));
    ConnectionEntry e = book.read(QStringLiteral("old"));
    ASSERT_TRUE(book.save(e, QStringLiteral("21"), QStringLiteral("old")));
    EXPECT_TRUE(raw("old", "pass").startsWith(QStringLiteral("p1:")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("plain secret"));
    EXPECT_EQ(book.read(QStringLiteral("old")).password, QStringLiteral("plain secret"));

    EXPECT_EQ(book.read(QStringLiteral("old")).passwordProblem, QString());

    // Brought from another user's book: no stored password, never the
    // ciphertext, and the reason for the user.
    SecretBox other(QStringLiteral("sitepush"), Kit::tempDir() + QStringLiteral("/other/secret.key"));
    // protect() gives a QString; it is turned into bytes so it can join the raw file text passed
    // to write().
    write("[moved]\r\npass=" + other.protect(QStringLiteral("x")).toLatin1() + "\r\n");
    const ConnectionEntry moved = book.read(QStringLiteral("moved"));
    EXPECT_EQ(moved.password, QString());
    // A password sealed with another key yields no password, only a reason. The ciphertext never
    // reaches the caller.
    EXPECT_TRUE(moved.passwordProblem.contains(QStringLiteral("uszkodzone"))) << moved.passwordProblem.toStdString();
    // Without any key of ours the reason is the key.
    SecretBox none(QStringLiteral("sitepush"), Kit::tempDir() + QStringLiteral("/none/secret.key"));
    // A box whose key file does not exist reports the missing key rather than damaged data.
    EXPECT_EQ(ConnectionBook(path, none).read(QStringLiteral("moved")).passwordProblem, QStringLiteral("Brak klucza haseł."));
}

// HostSettings keeps its password under the FTPPASS key and reports why it cannot be opened
// through an optional out-parameter, left empty on success.
TEST_F(Book, hostSettingsTellWhyAStoredPasswordDoesNotOpen)
{
    const QString hostFile = Kit::tempDir() + QStringLiteral("/FtpHost.ini");
    HostSettings hosts(hostFile, secrets);
    ASSERT_TRUE(hosts.save(QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("pw")));
    QString problem;
    EXPECT_EQ(hosts.load(QStringLiteral("FTPPASS"), &problem), QStringLiteral("pw"));
    EXPECT_EQ(problem, QString());
    // A box with another name and no key file, so the password saved above cannot be opened.
    SecretBox none(QStringLiteral("quickpush"), Kit::tempDir() + QStringLiteral("/none/secret.key"));
    EXPECT_EQ(HostSettings(hostFile, none).load(QStringLiteral("FTPPASS"), &problem), QString());
    EXPECT_EQ(problem, QStringLiteral("Brak klucza haseł."));
}

// storedName() trims the name and ignores case, and returns the spelling in the file. An unknown
// name or the configuration section gives an empty string.
TEST_F(Book, theStoredNameIsFoundWithoutRegardToCase)
{
    write("[Serwer]\r\nhost=a\r\n[konfiguracja]\r\n[drugi]\r\n");
    for (const char* asked : {"Serwer", "serwer", " SERWER "})
        EXPECT_EQ(book.storedName(QString::fromUtf8(asked)), QStringLiteral("Serwer")) << asked;
    EXPECT_EQ(book.storedName(QStringLiteral("inny")), QString());
    EXPECT_EQ(book.storedName(QStringLiteral("KONFIGURACJA")), QString());
    // Saved under its own name in other letters, the entry takes them and stays one.
    ASSERT_TRUE(book.save(entry(QStringLiteral("SERWER"), QStringLiteral("b")), QStringLiteral("21"), QStringLiteral("Serwer")));
    // Saving "SERWER" over "Serwer" erases the old section and adds it again, so it moves after
    // "drugi" and appears once, in the new letters.
    EXPECT_EQ(book.names(), QStringList({"drugi", "SERWER"}));
    EXPECT_EQ(book.read(QStringLiteral("serwer")).host, QStringLiteral("b"));
}

// Each name here would either break the section header, be empty after trimming, or clash with the
// configuration section. save() throws rather than returning false.
TEST_F(Book, namesThatWouldBreakTheFileAreRefused)
{
    for (const char* bad : {"", "  ", "a[b", "a]", "a\nb", "a\rb", "Konfiguracja"}) {
        EXPECT_FALSE(ConnectionBook::nameProblem(QString::fromUtf8(bad)).isEmpty()) << bad;
        EXPECT_THROW(book.save(entry(QString::fromUtf8(bad), QStringLiteral("h")), QStringLiteral("21")),
                     ConnectionBook::Error)
            << bad;
    }
    // A value holding a line break would inject a new section, so it is refused too.
    EXPECT_THROW(book.save(entry(QStringLiteral("a"), QStringLiteral("h\r\n[x]")), QStringLiteral("21")),
                 ConnectionBook::Error);
    // None of the refused saves created the file.
    EXPECT_FALSE(QFile::exists(path));
    // Leading and trailing blanks are trimmed from the name before it is stored.
    ASSERT_TRUE(book.save(entry(QStringLiteral(" padded "), QStringLiteral("h")), QStringLiteral("21")));
    EXPECT_EQ(book.names(), QStringList({"padded"}));
    EXPECT_EQ(book.read(QStringLiteral("padded")).host, QStringLiteral("h"));
}

// read() and names() take the file as it is at call time, so a change made outside the book shows
// at once.
TEST_F(Book, everyReadSeesTheFileAsItIsNow)
{
    write("[a]\r\nhost=one\r\n");
    EXPECT_EQ(book.read(QStringLiteral("a")).host, QStringLiteral("one"));
    write("[a]\r\nhost=two\r\n[b]\r\n");
    EXPECT_EQ(book.read(QStringLiteral("a")).host, QStringLiteral("two"));
    EXPECT_EQ(book.names(), QStringList({"a", "b"}));
}

// A path in a folder that does not exist makes both save() and erase() throw instead of failing
// quietly.
TEST_F(Book, aWriteTheSystemRefusesThrows)
{
    ConnectionBook nowhere(Kit::tempDir() + QStringLiteral("/no such folder/ftp_config.ini"), secrets);
    EXPECT_THROW(nowhere.save(entry(QStringLiteral("a"), QStringLiteral("h")), QStringLiteral("21")), ConnectionBook::Error);
    EXPECT_THROW(nowhere.erase(QStringLiteral("a")), ConnectionBook::Error);
}

} // namespace

TEST_F(Book, anEntryAddedOnAFullDiskLeavesTheBookAsItWasAndSaysWhy)
{
    // Two entries first, so the file is already over 100 bytes before the limit is set.
    ASSERT_TRUE(book.save(entry(QStringLiteral("a"), QStringLiteral("a.example"), QStringLiteral("tajne")), QStringLiteral("21")));
    ASSERT_TRUE(book.save(entry(QStringLiteral("b"), QStringLiteral("b.example")), QStringLiteral("21")));
    const QByteArray before = TextFile::readBytes(path).value_or(QByteArray());
    ASSERT_GT(before.size(), 100);
    try {
        // The limit lasts for the try block only. The book already exceeds it, so the save cannot
        // finish, and the error must name the file.
        Kit::FileSizeLimit limit(100);
        book.save(entry(QStringLiteral("c"), QStringLiteral("c.example"), QStringLiteral("pw")), QStringLiteral("21"));
        ADD_FAILURE() << "no error";
    } catch (const ConnectionBook::Error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
    }
    // The failed save left every byte of the old file in place, and the password sealed earlier
    // still opens.
    EXPECT_TRUE(TextFile::readBytes(path) == before) << "the book changed";
    EXPECT_EQ(book.read(QStringLiteral("a")).password, QStringLiteral("tajne"));
}
