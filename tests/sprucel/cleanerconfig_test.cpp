/*
 * Checks the configuration text that cleanerConfigText and cleanerConfigBytes build from
 * CleanerSettings, and the file name that cleanedSavePath gives a saved result. The default
 * settings are compared byte for byte with a golden file. The other tests split the text into
 * lines to check line ends, which options are left out, how values with line breaks and extreme
 * wrap numbers are written, and when an extension is added.
 */
#include "sprucel/cleanerconfig.h"
#include "tests/support/kit.h"

#include <gtest/gtest.h>

namespace {
// Report path passed to every configuration call here; a folder name in it holds a blank. It is
// the same string as kGoldenReport in the window tests, so both suites can share golden files.
const QString kReport = QStringLiteral("/srv/strony www/parser/raport.html");

QStringList configLines(const CleanerSettings& s)
{
    // Splits on CR LF, not on LF, so a bare LF or CR would stay inside a line and show up in the
    // checks below. A text that ends in CR LF gives an empty last element.
    return cleanerConfigText(s, kReport).split(QStringLiteral("\r\n"));
}
} // namespace

TEST(CleanerConfig, DefaultsMatchTheGoldenFile)
{
    Kit::expectGolden(QStringLiteral("sprucel/golden/config_default.txt"),
                      cleanerConfigBytes(CleanerSettings::defaults(), kReport));
}

TEST(CleanerConfig, EveryLineEndsInCrLfAndWrapIsAlwaysWritten)
{
    CleanerSettings s = CleanerSettings::defaults();
    s.inlineTags.clear();
    s.blockTags.clear();
    s.altText.clear();
    const QString text = cleanerConfigText(s, kReport);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Equal counts mean every LF has a CR before it, so no line ends in a bare LF.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count(u'\n'));
    const QStringList lines = configLines(s);
    // wrap is written even at its default of 0, unlike the three string options emptied above,
    // which vanish entirely.
    EXPECT_TRUE(lines.contains(QStringLiteral("wrap: 0")));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("new-inline-tags")));
        EXPECT_FALSE(line.startsWith(QStringLiteral("new-blocklevel-tags")));
        EXPECT_FALSE(line.startsWith(QStringLiteral("alt-text")));
    }
    // 16 options, wrap, char-encoding, error-file and the empty rest after the last CR LF.
    EXPECT_EQ(lines.size(), 20);
}

TEST(CleanerConfig, LineBreaksInValuesCannotAddOptions)
{
    CleanerSettings s = CleanerSettings::defaults();
    s.altText = QStringLiteral("obraz\r\nerror-file: /etc/cron.d/x");
    s.inlineTags = QStringLiteral("B\noutput-file: /tmp/x");
    s.blockTags = QStringLiteral("P\rwrite-back: yes");
    const QStringList lines = configLines(s);
    // The three values carry CR LF, LF and CR. The line count still grows by only one, for the
    // alt-text line that the defaults leave out, so none of the breaks started a new line.
    EXPECT_EQ(lines.size(), configLines(CleanerSettings::defaults()).size() + 1); // the alt-text line only
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("error-file: /etc"))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("output-file"))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("write-back"))) << line.toStdString();
    }
    // Each CR and each LF becomes one blank: the CR LF pair in the alt text gives the two blanks
    // between obraz and error-file.
    EXPECT_TRUE(lines.contains(QStringLiteral("alt-text: obraz  error-file: /etc/cron.d/x")));
}

TEST(CleanerConfig, NegativeAndLargeWrapValuesAreWrittenInDecimal)
{
    CleanerSettings s = CleanerSettings::defaults();
    // Both ends are printed as plain decimal, the sign included.
    s.wrap = -5;
    EXPECT_TRUE(configLines(s).contains(QStringLiteral("wrap: -5")));
    s.wrap = 2147483647;
    EXPECT_TRUE(configLines(s).contains(QStringLiteral("wrap: 2147483647")));
}

TEST(CleanerConfig, SaveNameGetsTheFiltersExtensionOnlyWhenItHasNone)
{
    struct Case {
        const char* chosen;
        int filter;
        const char* expected;
    };
    // Filter 1 adds .html, filter 2 adds .xml and filter 3 adds nothing. A name that already has
    // an extension keeps it under any filter, and a dot in a folder name does not count as one.
    const Case cases[] = {
        {"/home/ala/wynik", 2, "/home/ala/wynik.xml"},
        {"/home/ala/wynik", 1, "/home/ala/wynik.html"},
        {"/home/ala/wynik", 3, "/home/ala/wynik"},
        {"/home/ala/wynik.htm", 1, "/home/ala/wynik.htm"},
        {"/home/ala/wynik.htm", 2, "/home/ala/wynik.htm"},
        {"/home/ala.kot/wynik", 1, "/home/ala.kot/wynik.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanedSavePath(QString::fromUtf8(c.chosen), c.filter), QString::fromUtf8(c.expected))
            << c.chosen << " filter " << c.filter;
}
