/*
 * Checks the site and template helpers with no window open. It covers how site definitions are
 * listed, written and read back, how a site's typical subfolders are made, which file names a
 * double click opens, how names join into comma text, and how templates are added and their link
 * lists kept. Each test that touches the program folder starts from Kit::freshProgramDir, so files
 * left by an earlier test cannot reach the listings.
 */
#include "editor/site/sitefiles.h"
#include "editor/site/templatestore.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>

namespace {

// A file that cannot be read gives the text "<missing>", so it never equals an expected empty or
// short content.
QByteArray readAll(const QString& path) { return TextFile::readBytes(path).value_or("<missing>"); }

// Parent folders are made first because the path may name folders that do not exist yet. The
// default content only makes the file exist. A failed ASSERT here ends this helper, not the
// calling test.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(TextFile::writeBytes(path, bytes));
}

// Only .ini files count, their extension is cut and the order ignores case: "Beta" falls between
// "alfa" and "Moja strona", and notatka.txt is left out.
TEST(SiteFiles, sitesAreTheIniFilesLessTheirExtensionInAnOrderIndependentOfCase)
{
    Kit::freshProgramDir();
    for (const char* name : {"zeta.ini", "Moja strona.ini", "alfa.ini", "notatka.txt", "Beta.ini"})
        touch(SiteFiles::folder() + "/" + name);
    EXPECT_EQ(SiteFiles::names(), QStringList({"alfa", "Beta", "Moja strona", "zeta"}));
}

TEST(SiteFiles, aSiteFileKeepsItsValuesByteForByteAndAMissingOneReadsEmpty)
{
    Kit::freshProgramDir();
    ASSERT_TRUE(SiteFiles::write("Moja strona", {"C:\\strony\\moja\\", "Standard Kestrune.mtp", "Łukasz Żak"}));
    // Code page 1250 and CR LF, as sitepush and quickpush read them.
    EXPECT_EQ(readAll(SiteFiles::folder() + "/Moja strona.ini"),
              "[prj]\r\npath=C:\\strony\\moja\\\r\ntemplate=Standard Kestrune.mtp\r\nauthor=\xa3ukasz \xaf"
              "ak\r\n");
    // Reading the written bytes back must give the same Unicode author, so reading and writing
    // agree on the encoding.
    const SiteDefinition back = SiteFiles::read("Moja strona");
    EXPECT_EQ(back.path, "C:\\strony\\moja\\");
    EXPECT_EQ(back.templateName, "Standard Kestrune.mtp");
    EXPECT_EQ(back.author, "Łukasz Żak");

    // A name with no file gives an all-empty definition rather than an error.
    const SiteDefinition none = SiteFiles::read("nie ma");
    EXPECT_TRUE(none.path.isEmpty() && none.templateName.isEmpty() && none.author.isEmpty());
}

TEST(SiteFiles, typicalSubfoldersAreMadeInOrderUntilTheFirstThatCannotBe)
{
    const QString root = Kit::tempDir() + "/serwis";
    ASSERT_TRUE(QDir().mkpath(root));
    // A root ending in a slash still puts the folders directly under it.
    EXPECT_TRUE(SiteFiles::createTypicalSubfolders(root + "/"));
    for (const char* d : {"dane", "grafika", "notatki"})
        EXPECT_TRUE(QFileInfo(root + "/" + d).isDir()) << d;

    // An existing dane ends the step before grafika.
    const QString other = Kit::tempDir() + "/drugi";
    // An existing dane makes the call fail at once, so grafika and notatki are never tried; the
    // order dane, grafika, notatki decides what gets made.
    ASSERT_TRUE(QDir().mkpath(other + "/dane"));
    EXPECT_FALSE(SiteFiles::createTypicalSubfolders(other));
    EXPECT_FALSE(QFileInfo::exists(other + "/grafika"));
    EXPECT_FALSE(QFileInfo::exists(other + "/notatki"));

    // A missing site folder is not made, nor anything in it.
    EXPECT_FALSE(SiteFiles::createTypicalSubfolders(Kit::tempDir() + "/brak"));
    EXPECT_FALSE(QFileInfo::exists(Kit::tempDir() + "/brak"));
    // An empty path fails in the same way.
    EXPECT_FALSE(SiteFiles::createTypicalSubfolders(QString()));
}

TEST(SiteFiles, doubleClickOpensEverythingButProgramsPicturesArchivesAndNamesWithoutExtension)
{
    // Extension checks are case-sensitive: logo.GIF opens while logo.gif does not. A name ending
    // in a bare dot counts as having no extension.
    const struct {
        const char* name;
        bool opens;
    } cases[] = {
        {"/s/index.html", true},
        {"/s/logo.GIF", true},
        {"/s/logo.gif", false},
        {"/s/README", false},
        {"/s/a.jpeg", false},
        {"/s/styl.css", true},
        {"/s/arch.zip", false},
        {"/s/x.tiff", false},
        {"/s/skrypt.php", true},
        {"/s/dziwny.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteFiles::opensInEditor(QString::fromLatin1(c.name)), c.opens) << c.name;
}

TEST(SiteFiles, commaTextQuotesItemsWithBlanksCommasAndQuotes)
{
    // Items with a blank, comma or quote are wrapped in quotes, and each inner quote is doubled.
    // Plain items stay bare, and an empty list gives an empty string.
    EXPECT_EQ(SiteFiles::commaText({"alfa", "Moja strona", "a,b", "say \"hi\""}),
              "alfa,\"Moja strona\",\"a,b\",\"say \"\"hi\"\"\"");
    EXPECT_EQ(SiteFiles::commaText({}), "");
}

TEST(Templates, anAddedFileTakesTheMtpExtensionInPlaceOfItsLast)
{
    // Only the text after the last dot is replaced, so arch.tar.gz becomes arch.tar.mtp. With no
    // dot the extension is appended, and a trailing dot is treated as an empty extension and
    // replaced.
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"strona.html", "strona.mtp"}, {"arch.tar.gz", "arch.tar.mtp"}, {"bez", "bez.mtp"}, {"kropka.", "kropka.mtp"}};
    for (const auto& c : cases)
        EXPECT_EQ(Templates::addedTemplateName(QString::fromLatin1(c.file)), QString::fromLatin1(c.name));
}

TEST(Templates, addingATemplateWhoseNameIsTakenLeavesTheOldOneAndTheCopyInTemp)
{
    Kit::freshProgramDir();
    const QString source = Kit::tempDir() + "/strona.html";
    touch(source, "<P>nowa</P>");
    ASSERT_TRUE(Templates::add(source));
    EXPECT_EQ(readAll(Templates::templatePath("strona")), "<P>nowa</P>");
    EXPECT_TRUE(Templates::captions().contains("strona"));

    // The second add of the same name fails. The template keeps its first bytes, and the new bytes
    // stay in the temp copy tmp.fil.
    touch(source, "<P>druga</P>");
    EXPECT_FALSE(Templates::add(source));
    EXPECT_EQ(readAll(Templates::templatePath("strona")), "<P>nowa</P>");
    EXPECT_EQ(readAll(DataPaths::temp("tmp.fil")), "<P>druga</P>");
}

TEST(Templates, aCopyCutShortByAFullDiskBecomesNoTemplateAndSaysWhy)
{
    Kit::freshProgramDir();
    const QString source = Kit::tempDir() + "/duza.html";
    touch(source, QByteArray(6000, 'x'));
    QString error;
    {
        // Inside these braces the 6000-byte source cannot be copied whole. The failed add must
        // name the temp file in its error and leave neither a template file nor a caption.
        Kit::FileSizeLimit limit(4096);
        EXPECT_FALSE(Templates::add(source, &error));
    }
    EXPECT_TRUE(error.contains(DataPaths::temp("tmp.fil"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Templates::templatePath("duza")));
    EXPECT_FALSE(Templates::captions().contains("duza"));
}

TEST(Templates, linksAreAppendedOneLineEachAndKeptWhenTheTemplatesGo)
{
    Kit::freshProgramDir();
    // The list for a template sits in the templates folder with .inf in place of .mtp.
    const QString list = Templates::linkListForFile("Standard Kestrune.mtp");
    EXPECT_EQ(list, Templates::folder() + "/Standard Kestrune.inf");
    ASSERT_FALSE(QFileInfo::exists(list));
    // Appending to an absent list creates it.
    ASSERT_TRUE(Templates::appendLink(list, "/strony/a.html"));
    // An earlier list without a final line break still gets lines of their own.
    touch(list, "/strony/a.html");
    // The list was rewritten with no final line break, so this append must add the break before
    // its own line.
    ASSERT_TRUE(Templates::appendLink(list, "/strony/b.html"));
    EXPECT_EQ(readAll(list), "/strony/a.html\r\n/strony/b.html\r\n");
    // A path code page 1250 cannot hold turns the whole list into UTF-8.
    ASSERT_TRUE(Templates::appendLink(list, "/strony/żółw.html"));
    // żółw fits code page 1250 but 日本 does not. Every earlier line must still read back after the
    // list changes encoding.
    ASSERT_TRUE(Templates::appendLink(list, "/strony/日本.html"));
    EXPECT_EQ(Templates::links(list), QStringList({"/strony/a.html", "/strony/b.html", "/strony/żółw.html", "/strony/日本.html"}));

    // removeAll deletes the templates but leaves their link lists.
    Templates::removeAll();
    EXPECT_TRUE(Templates::captions().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(list));
}

} // namespace
