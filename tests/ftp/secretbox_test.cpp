/*
 * Checks SecretBox, which protects text under a 32-byte key file and opens it again. Protected
 * values carry a "p1:" prefix and differ each time for the same text. open gives the text back,
 * passes plain values through, and gives no value for anything that will not open. A key file that
 * others may read is refused and left as it is. Each test uses its own key path under the
 * temporary directory, so keys never mix between tests.
 */
#include "platform/core/secretbox.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString keyIn(const QString& folder) { return Kit::tempDir() + QLatin1Char('/') + folder + QStringLiteral("/secret.key"); }

mode_t modeOf(const QString& path)
{
    // Zero-initialised so a failed stat yields mode 0 and the compare fails instead of reading
    // garbage.
    struct stat st { };
    ::stat(QFile::encodeName(path).constData(), &st);
    // Keeps only the permission bits, so 0600 and 0700 compare without the file-type bits.
    return st.st_mode & 0777;
}

TEST(SecretBox, protectsAndOpensWithAKeyOnlyTheUserCanRead)
{
    const QString key = keyIn(QStringLiteral("sitepush"));
    SecretBox box(QStringLiteral("sitepush"), key);
    const QString a = box.protect(QStringLiteral("hasło ąę"));
    const QString b = box.protect(QStringLiteral("hasło ąę"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("p1:")));
    EXPECT_FALSE(a.contains(QStringLiteral("hasło")));
    EXPECT_NE(a, b) << "every value has its own nonce";
    EXPECT_EQ(box.open(a), QStringLiteral("hasło ąę"));
    // An empty text stays empty instead of becoming a protected value.
    EXPECT_EQ(box.protect(QString()), QString());
    EXPECT_EQ(modeOf(key), mode_t(0600));
    EXPECT_EQ(modeOf(QFileInfo(key).absolutePath()), mode_t(0700));
    EXPECT_EQ(QFileInfo(key).size(), 32);
    // A second object (the next run) reads the same key.
    EXPECT_EQ(SecretBox(QStringLiteral("sitepush"), key).open(a), QStringLiteral("hasło ąę"));
}

TEST(SecretBox, aPlainValueIsTakenAsItIs)
{
    SecretBox box(QStringLiteral("p"), keyIn(QStringLiteral("p")));
    EXPECT_EQ(box.open(QStringLiteral("old plain")), QStringLiteral("old plain"));
    EXPECT_EQ(box.open(QString()), QString());
    // Opening plain or empty values leaves no key file behind.
    EXPECT_FALSE(QFile::exists(box.keyPath())) << "reading plain values makes no key";
}

TEST(SecretBox, valuesThatDoNotOpenCountAsNoPassword)
{
    SecretBox mine(QStringLiteral("p"), keyIn(QStringLiteral("mine")));
    SecretBox theirs(QStringLiteral("p"), keyIn(QStringLiteral("theirs")));
    const QString value = theirs.protect(QStringLiteral("x"));
    EXPECT_EQ(mine.open(value), std::nullopt);
    QString tampered = mine.protect(QStringLiteral("secret"));
    // Index 10 lies past the "p1:" prefix, inside the payload; swapping that one letter must make
    // the value fail to open.
    tampered[10] = tampered[10] == u'A' ? u'B' : u'A';
    // Also refused: an empty payload, characters outside the encoding, and a short payload.
    for (const QString& bad : {tampered, QStringLiteral("p1:"), QStringLiteral("p1:!!!!"), QStringLiteral("p1:AAAA")})
        EXPECT_EQ(mine.open(bad), std::nullopt) << bad.toStdString();
}

TEST(SecretBox, aKeyFileOthersCanReadIsRefusedAndKept)
{
    const QString key = keyIn(QStringLiteral("loose"));
    const QString value = SecretBox(QStringLiteral("p"), key).protect(QStringLiteral("x"));
    // 0644 lets group and others read the key.
    ASSERT_EQ(::chmod(QFile::encodeName(key).constData(), 0644), 0);
    QFile f(key);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();

    SecretBox box(QStringLiteral("p"), key);
    EXPECT_EQ(box.open(value), std::nullopt);
    // protect throws instead of using the refused key, and keyProblem says why.
    EXPECT_THROW(box.protect(QStringLiteral("y")), SecretBox::Error);
    EXPECT_FALSE(box.keyProblem().isEmpty());
    f.seek(0);
    EXPECT_EQ(f.readAll(), before) << "a refused key is never replaced";
}

TEST(SecretBox, theDefaultKeyIsPerProgramUnderTheUsersConfig)
{
    EXPECT_TRUE(SecretBox::defaultKeyPath(QStringLiteral("sitepush")).endsWith(QStringLiteral("/sitepush/secret.key")));
}

} // namespace
