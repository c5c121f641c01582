/*
 * Checks conversions between Unicode text and the two Polish code pages, code page 1250 and ISO
 * 8859-2. Every byte must survive a round trip, characters outside the code page must be reported,
 * and the six-letter byte swap between the pages must act the same on bytes and on decoded text.
 * It also checks when looksUtf8() takes bytes for UTF-8, with or without a leading mark, and that
 * long input checked a piece at a time gives the same answer as the whole.
 */
#include "platform/core/codec.h"

#include <gtest/gtest.h>

TEST(Codec, everyByteSurvivesBothCodePages)
{
    // All 256 byte values, so the round trip covers the undefined codes as well.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    bool lossless = false;
    // lossless is preset to false, so true afterwards shows encode set it.
    EXPECT_EQ(Codec::encode1250(Codec::decode1250(all), &lossless), all);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(Codec::encodeIso88592(Codec::decodeIso88592(all), &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Codec, polishLettersDecodeInBothCodePages)
{
    const QString letters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    EXPECT_EQ(Codec::decode1250(QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF")), letters);
    EXPECT_EQ(Codec::decodeIso88592(QByteArray("\xB1\xE6\xEA\xB3\xF1\xF3\xB6\xBC\xBF\xA1\xC6\xCA\xA3\xD1\xD3\xA6\xAC\xAF")), letters);
}

TEST(Codec, undefinedCodesMapAboveU0080)
{
    // Each of these bytes must decode to the code point with its own value, so it can be encoded
    // back unchanged.
    for (const unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(Codec::decode1250(QByteArray(1, char(b)))[0].unicode(), b);
}

TEST(Codec, unencodableCharacterIsReported)
{
    bool lossless = true;
    // The euro sign keeps a byte of its own, while the character outside the page becomes '?' and
    // clears lossless.
    EXPECT_EQ(Codec::encode1250(QStringLiteral("a€b中"), &lossless), QByteArray("a\x80"
                                                                                "b?"));
    EXPECT_FALSE(lossless);
    // Index 7: "zażółć " is seven characters, so the first one outside the page is the eighth.
    EXPECT_EQ(Codec::firstNot1250(QStringLiteral("zażółć 中")), 7);
    EXPECT_EQ(Codec::firstNot1250(QStringLiteral("zażółć")), -1);
}

TEST(Codec, sixLetterConversionOnBytesDoesNotCascade)
{
    // ś Ś ą Ą ź Ź in code page 1250, plus the ISO codes themselves.
    const QByteArray win("\x9C\x8C\xB9\xA5\x9F\x8F");
    const QByteArray iso("\xB6\xA6\xB1\xA1\xBC\xAC");
    EXPECT_EQ(Codec::cp1250ToIso(win), iso);
    EXPECT_EQ(Codec::isoToCp1250(iso), win);
    // Each byte is looked up once: ś then ¶ (B6) stays ¶ going to ISO.
    EXPECT_EQ(Codec::cp1250ToIso(QByteArray("\x9C\xB6")), QByteArray("\xB6\xB6"));
    EXPECT_EQ(Codec::isoToCp1250(QByteArray("\xB6\x9C")), QByteArray("\x9C\x9C"));
    // Other letters are left alone.
    EXPECT_EQ(Codec::cp1250ToIso(QByteArray("\xEA\xB3 abc")), QByteArray("\xEA\xB3 abc"));
}

TEST(Codec, sixLetterConversionOnCharactersAgreesWithBytes)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Converting decoded text must equal decoding converted bytes, for all 256 bytes in both
    // directions.
    EXPECT_EQ(Codec::cp1250ToIso(Codec::decode1250(all)), Codec::decode1250(Codec::cp1250ToIso(all)));
    EXPECT_EQ(Codec::isoToCp1250(Codec::decode1250(all)), Codec::decode1250(Codec::isoToCp1250(all)));
    // The same swap, given as text that was decoded as ISO 8859-2.
    EXPECT_EQ(Codec::isoToCp1250(QStringLiteral("¶¦±ˇĽ¬")), QStringLiteral("śŚąĄźŹ"));
}

TEST(Codec, detectsIsoLettersAndUtf8)
{
    EXPECT_TRUE(Codec::hasIsoLetters(QByteArray("za\xB6")));
    // The same letter in code page 1250 is not taken as an ISO letter.
    EXPECT_FALSE(Codec::hasIsoLetters(QByteArray("za\x9C")));
    EXPECT_TRUE(Codec::looksUtf8(QStringLiteral("żółw").toUtf8()));
    // A mark followed by plain text counts as UTF-8, although plain text alone, as on the next
    // line, does not.
    EXPECT_TRUE(Codec::looksUtf8(QByteArray("\xEF\xBB\xBFplain")));
    EXPECT_FALSE(Codec::looksUtf8(QByteArray("plain ascii")));
    EXPECT_FALSE(Codec::looksUtf8(QByteArray("\xBF\xF3\xB3w")));
    EXPECT_TRUE(Codec::looksUtf8(QByteArray("\xEF\xBB\xBF\xC5\xBC")));
    EXPECT_TRUE(Codec::looksUtf8(QByteArray("\xEF\xBB\xBF")));
    // A mark from another program before code page 1250 bytes.
    EXPECT_FALSE(Codec::looksUtf8(QByteArray("\xEF\xBB\xBF\xB3\xF3")));
}

// Long files are looked at a piece at a time: sequences that cross where a
// piece would end, and faults on either side of it, give what the whole
// file read at once gives.
TEST(Codec, looksUtf8ForLongFilesAsForTheWholeAtOnce)
{
    // 65534 bytes, so a two-byte letter after it ends exactly at 64 KiB, and "a" plus a three-byte
    // letter puts one byte before that point and two after it.
    const QByteArray ascii(65534, 'a');
    const QByteArray z = QStringLiteral("ż").toUtf8(); // two bytes
    const QByteArray euro = QStringLiteral("€").toUtf8(); // three bytes
    const struct {
        const char* what;
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"letters across the first 64 KiB", ascii + z + z + euro + "x" + euro, true},
        {"a three-byte letter split at 64 KiB", ascii + "a" + euro + ascii, true},
        {"long runs of letters only", euro.repeated(60000), true},
        {"a code page byte after 64 KiB", ascii + z + ascii + "\xB3" + ascii, false},
        {"a code page byte at the very end", ascii + z + ascii + "\xB3", false},
        {"a letter cut short at the end", ascii + z + euro.left(2), false},
        {"a letter cut short by plain text", ascii + "aa" + euro.left(2) + "b" + ascii, false},
        {"a lone continuation byte after letters", euro.repeated(30000) + "\x80" + euro, false},
        {"an encoded surrogate", ascii + z + "\xED\xA0\x80" + ascii, false},
        {"a mark, then code page bytes far on", "\xEF\xBB\xBF" + ascii + ascii + "\xB9", false},
        {"a mark, then letters far on", "\xEF\xBB\xBF" + ascii + ascii + z, true},
    };
    // The failure message names the case that disagrees.
    for (const auto& c : cases)
        EXPECT_EQ(Codec::looksUtf8(c.bytes), c.utf8) << c.what;
}
