/*
 * Checks the static text helpers on Tfrm_mainfrm: a colour becomes "#" plus six uppercase hex
 * digits, an extension starts at the last dot that has something after it, and ReplaceText and
 * ReplaceChar scan only the original text, never what they have inserted.
 */
#include "editor/kestr_mainfrm.h"
#include "tests/support/kit.h"

TEST(MainServices, colourTextIsHashAndSixUpperCaseHexDigits)
{
    EXPECT_EQ(Tfrm_mainfrm::ColorToHtml(QColor(0, 0, 0)), QStringLiteral("#000000"));
    EXPECT_EQ(Tfrm_mainfrm::ColorToHtml(QColor(255, 0, 0)), QStringLiteral("#FF0000"));
    EXPECT_EQ(Tfrm_mainfrm::ColorToHtml(QColor(0, 0, 255)), QStringLiteral("#0000FF"));
    // Each channel is padded to two digits, so 0x0a becomes "0A" rather than "A".
    EXPECT_EQ(Tfrm_mainfrm::ColorToHtml(QColor(0x0a, 0xbc, 0x1f)), QStringLiteral("#0ABC1F"));
}

TEST(MainServices, fileExtensionIsFromTheLastCountingDot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"strona.html", ".html"},
        {"a.tar.gz", ".gz"},
        {"bez", ""},
        {"koniec.", ""},
        {"a.b.", ".b."},
        {"/kat.d/plik", ".d/plik"},
        {".htaccess", ".htaccess"},
        {"", ""},
        {"Duze.PHP", ".PHP"},
    };
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(Tfrm_mainfrm::FileExtension(QString::fromUtf8(name)), QString::fromUtf8(ext)) << name;
}

TEST(MainServices, replaceTextAndReplaceCharDoNotRescanWhatTheyPutIn)
{
    EXPECT_EQ(Tfrm_mainfrm::ReplaceText("\"", "\\\"", "a\"b\"c\""), QStringLiteral("a\\\"b\\\"c\\\""));
    // Each of the two "ab" in the input becomes "abab", and the new copies are not matched again,
    // so each original match is replaced exactly once.
    EXPECT_EQ(Tfrm_mainfrm::ReplaceText("ab", "abab", "abxab"), QStringLiteral("ababxabab"));
    EXPECT_EQ(Tfrm_mainfrm::ReplaceText("", "x", "abc"), QStringLiteral("abc"));
    EXPECT_EQ(Tfrm_mainfrm::ReplaceText("a", "x", ""), QString());

    EXPECT_EQ(Tfrm_mainfrm::ReplaceChar("/", "\\", "a/b/c"), QStringLiteral("a\\b\\c"));
    // Each "&" is dropped on its own, so "&&" loses both characters.
    EXPECT_EQ(Tfrm_mainfrm::ReplaceChar("&", "", "&Plik i &&"), QStringLiteral("Plik i "));
    // Only the pattern's first character is replaced.
    EXPECT_EQ(Tfrm_mainfrm::ReplaceChar(", ", ";", "a, b, c"), QStringLiteral("a; b; c"));
    EXPECT_EQ(Tfrm_mainfrm::ReplaceChar("a", "aa", "aXa"), QStringLiteral("aaXaa"));
}
