/*
 * Runs the extension and replacement cases against the free functions FileExtension, ReplaceText
 * and ReplaceChar rather than through Tfrm_mainfrm.
 */
#include "editor/base/texthelpers.h"
#include "tests/support/kit.h"

TEST(TextHelpers, fileExtensionIsFromTheLastCountingDot)
{
    // A trailing dot does not count: "koniec." has no extension and "a.b." takes ".b." from the
    // dot before it. "/" is not treated as a separator.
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
        EXPECT_EQ(FileExtension(QString::fromUtf8(name)), QString::fromUtf8(ext)) << name;
}

TEST(TextHelpers, replaceTextAndReplaceCharDoNotRescanWhatTheyPutIn)
{
    EXPECT_EQ(ReplaceText("\"", "\\\"", "a\"b\"c\""), QStringLiteral("a\\\"b\\\"c\\\""));
    EXPECT_EQ(ReplaceText("ab", "abab", "abxab"), QStringLiteral("ababxabab"));
    EXPECT_EQ(ReplaceText("", "x", "abc"), QStringLiteral("abc"));
    EXPECT_EQ(ReplaceText("a", "x", ""), QString());

    EXPECT_EQ(ReplaceChar("/", "\\", "a/b/c"), QStringLiteral("a\\b\\c"));
    EXPECT_EQ(ReplaceChar("&", "", "&Plik i &&"), QStringLiteral("Plik i "));
    // Only the pattern's first character is replaced.
    EXPECT_EQ(ReplaceChar(", ", ";", "a, b, c"), QStringLiteral("a; b; c"));
    // Each "a" becomes "aa" once; the copies are not scanned again.
    EXPECT_EQ(ReplaceChar("a", "aa", "aXa"), QStringLiteral("aaXaa"));
}
