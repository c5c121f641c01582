/*
 * Tests HelpLinks' functions against a fresh data folder. resolvePage maps a help name to a file
 * under the help folder, or to the nohelp page. markerText extracts and decodes the text after an
 * insert marker. decide picks Insert, Cancel or Open for a navigation, and toolName trims a tool
 * file name. SetUp writes only the files these checks need, plus one page outside the data folder.
 */
#include "editor/help/helplinks.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "tests/help/qtprint.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>

namespace {

class HelpPages : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        // Only the existence of these files matters, so each holds the same minimal markup.
        for (const char* f : {"pomoc/nohelp.htm", "pomoc/pomoc.html", "pomoc/html/e/img.htm", "dodatkowe/t.ttml"}) {
            const QString path = DataPaths::data(QString::fromLatin1(f));
            QDir().mkpath(QFileInfo(path).absolutePath());
            ASSERT_TRUE(TextFile::writeBytes(path, "<html></html>"));
        }
        // A page outside the data folder that exists, so refusing it cannot be blamed on a missing
        // file.
        ASSERT_TRUE(TextFile::writeBytes(Kit::tempDir() + "/obcy.htm", "<html></html>"));
    }
    static QString pomoc(const QString& rest) { return DataPaths::data("pomoc/" + rest); }
};

// Names match regardless of slash direction or letter case, and a bare name gets ".html" added.
// Any empty name, trailing separator, "." or ".." gives nohelp, even when the file it points to
// exists, as t.ttml and pomoc.html do.
TEST_F(HelpPages, NamesResolveUnderTheHelpFolderOrGiveNohelp)
{
    const QString nohelp = pomoc("nohelp.htm");
    const struct {
        const char* page;
        QString expected;
    } cases[] = {
        {"pomoc.html", pomoc("pomoc.html")},
        {"html\\e\\img.htm", pomoc("html/e/img.htm")},
        {"html/e/img.htm", pomoc("html/e/img.htm")},
        {"HTML\\E\\IMG.HTM", pomoc("html/e/img.htm")},
        {"html\\e\\brak.htm", nohelp},
        {"brakujaca.html", nohelp},
        {"pomoc", pomoc("pomoc.html")}, // a name without an extension
        {"brakujaca", nohelp},
        {"", nohelp},
        {"html\\e\\", nohelp},
        {"..\\dodatkowe\\t.ttml", nohelp},
        {"html/../pomoc.html", nohelp},
        {"./pomoc.html", nohelp},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpLinks::resolvePage(QString::fromLatin1(c.page)), c.expected) << c.page;
}

// Only the first "!doc_ins:" starts the text, and a marker in the query counts too. An empty
// marker gives an empty string, not nullopt, and "doc_ins:" without "!" is no marker. StrictMode
// keeps the percent-encoded bytes as given.
TEST_F(HelpPages, MarkerTextIsTakenAfterTheFirstMarkerAndDecoded)
{
    const QString base = QUrl::fromLocalFile(pomoc("pomoc.html")).toString();
    const struct {
        QString url;
        std::optional<QString> text;
    } cases[] = {
        // As the browser reports a relative "!doc_ins:<BR>|" link.
        {QUrl::fromLocalFile(pomoc("")).toString() + "!doc_ins:%3CBR%3E%7C", QString("<BR>|")},
        {"file:///x/!doc_ins:%3Cb%3E%7C%3C/b%3E", QString("<b>|</b>")},
        {"file:///x/!doc_ins:a!doc_ins:b", QString("a!doc_ins:b")},
        {"file:///x/!doc_ins:%C5%BC%C3%B3%C5%82w%20i%20%C4%85", QString::fromUtf8("żółw i ą")},
        {"file:///x/!doc_ins:", QString()},
        {"file:///x/!doc_ins:%3CA%20HREF=%22x.htm?a=1%22%3E", QString("<A HREF=\"x.htm?a=1\">")},
        {"http://127.0.0.1/!doc_ins:%3CBR%3E", QString("<BR>")},
        // After a raw "?" the page's code page: Windows-1250 or UTF-8.
        {"file:///x/!doc_ins:%3C?php%20echo%20%27%B9%BF%27;%20?%3E", QString::fromUtf8("<?php echo 'ąż'; ?>")},
        {"file:///x/!doc_ins:%3C?php%20%27%C4%85%27", QString::fromUtf8("<?php 'ą'")},
        {"file:///x/!doc_ins:%C4%85?%EA#%C5%9B?", QString::fromUtf8("ą?ę#ś?")},
        {"file:///x/p.html?a=%B9&!doc_ins:%EA", QString::fromUtf8("ę")},
        {base, std::nullopt},
        {"file:///x/doc_ins:%3CBR%3E", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpLinks::markerText(QUrl(c.url, QUrl::StrictMode)), c.text) << c.url.toStdString();
}

// decide(target, main frame, current page): a marker inserts only from the main frame of a local
// page inside the help or tools folder. A target without a marker opens whatever frame or page it
// comes from.
TEST_F(HelpPages, InsertOnlyFromOurOwnPagesInTheMainFrame)
{
    using D = HelpLinks::Decision;
    const QUrl marker("file:///x/!doc_ins:%3CBR%3E");
    const QUrl own = QUrl::fromLocalFile(pomoc("html/e/img.htm"));
    const QUrl tool = QUrl::fromLocalFile(DataPaths::data("dodatkowe/t.ttml"));
    const QUrl foreign = QUrl::fromLocalFile(Kit::tempDir() + "/obcy.htm");
    // The ".." steps lead out of the data folder. The text starts under the help folder, yet the
    // path resolves outside it.
    const QUrl escaping = QUrl::fromLocalFile(pomoc("html/../../../obcy.htm"));
    const QUrl remote("http://127.0.0.1:8080/pomoc.html");

    EXPECT_EQ(HelpLinks::decide(marker, true, own).action, D::Insert);
    EXPECT_EQ(HelpLinks::decide(marker, true, own).text, "<BR>");
    EXPECT_EQ(HelpLinks::decide(marker, true, tool).action, D::Insert);
    EXPECT_EQ(HelpLinks::decide(marker, false, own).action, D::Cancel);
    EXPECT_EQ(HelpLinks::decide(marker, true, remote).action, D::Cancel);
    EXPECT_EQ(HelpLinks::decide(marker, true, foreign).action, D::Cancel);
    EXPECT_EQ(HelpLinks::decide(marker, true, escaping).action, D::Cancel);
    EXPECT_EQ(HelpLinks::decide(marker, true, QUrl()).action, D::Cancel);
    EXPECT_EQ(HelpLinks::decide(remote, true, own).action, D::Open);
    EXPECT_EQ(HelpLinks::decide(own, false, remote).action, D::Open);

    // A link inside the help folder that leads elsewhere is no own page.
    const QString link = pomoc("html/wyjscie");
    // The link's path lies under the help folder, but its target is the temp dir, so a page
    // reached through it is refused.
    ASSERT_TRUE(QFile::link(Kit::tempDir(), link));
    EXPECT_EQ(HelpLinks::decide(marker, true, QUrl::fromLocalFile(link + "/obcy.htm")).action, D::Cancel);
}

// Exactly five characters are dropped, whatever they are. A name shorter than five gives an empty
// string.
TEST(ToolNames, LoseExactlyTheirLastFiveCharacters)
{
    EXPECT_EQ(HelpLinks::toolName("kolory.ttml"), "kolory");
    EXPECT_EQ(HelpLinks::toolName("a.b.ttml"), "a.b");
    EXPECT_EQ(HelpLinks::toolName("narzędzie.ttmlx"), "narzędzie.");
    EXPECT_EQ(HelpLinks::toolName(".ttml"), "");
    EXPECT_EQ(HelpLinks::toolName("ab"), "");
}

} // namespace
