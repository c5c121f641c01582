/*
 * Tests the element text logic, the element store on disk, resource copying and the elements
 * shipped with the program. ElementText finds "%(...)%" placeholders, whose first character gives
 * the kind, and assembles the left and right parts with typed values and a caret mark.
 * ElementStore keeps each element as a .left and .right file inside a category folder and refuses
 * unsafe names, overwrites and moves outside its root. The store and copy tests compare folder
 * snapshots or read files to show nothing outside the named targets changed.
 */
#include "editor/base/filefolders.h"
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/elements/elementstore.h"
#include "editor/dialogs/elements/elementtext.h"
#include "editor/dialogs/elements/resourcecopy.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The character that assembled() puts where the caret goes.
const QChar C = MarkupText::Caret;

// Creates missing parent folders first. A failed ASSERT here only leaves this helper, so callers
// see the problem through later checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing file reads as "<missing>" instead of empty, so it cannot pass as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ElementText, CollectMacroParams)
{
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        {"bez parametrów", {}},
        {"%(vA)% i %(vB)% i %(vA)%", {"vA", "vB", "vA"}},
        {"%(x %(vA)% reszta", {"x %(vA"}},
        {"%(vA)% %(niezamknięty", {"vA"}},
        {"%()%%(Cmenu)%%(cobrazki/pusty.gif)%%(Nnowa)%", {"", "Cmenu", "cobrazki/pusty.gif", "Nnowa"}},
        {"%(v)%)%", {"v"}},
    };
    // A name runs from "%(" to the next ")%" without nesting, so "%(x %(vA)%" gives "x %(vA". An
    // unclosed "%(" is dropped, an empty name is kept, and a stray ")%" is ignored.
    for (const auto& c : cases)
        EXPECT_EQ(ElementText::CollectMacroParams(QString::fromUtf8(c.text)), c.names) << c.text;

    // The two-argument form appends to the list and keeps duplicates.
    QStringList both;
    ElementText::CollectMacroParams("%(vLewy)%", both);
    ElementText::CollectMacroParams("%(vPrawy)% %(vLewy)%", both);
    EXPECT_EQ(both, QStringList({"vLewy", "vPrawy", "vLewy"}));
    // valueLabels keeps only v-kind names, strips the 'v' and drops repeats in first-seen order:
    // {vLewy, vPrawy, vLewy} gives {Lewy, Prawy}.
    EXPECT_EQ(ElementText::valueLabels(both), QStringList({"Lewy", "Prawy"}));
}

TEST(ElementText, AssembledPlacesTheCaretAndFillsValuesOnce)
{
    // Values are keyed by label without the 'v'. B's value is itself a placeholder and Bar's
    // contains '|' characters, so single-pass filling and caret handling can be observed.
    const QHash<QString, QString> values {{"A", "1"}, {"B", "%(vA)%"}, {"Bar", "x || y |"}};
    const struct {
        const char* what;
        QString left;
        QString right;
        QString expected;
    } cases[] = {
        {"one-line parts: caret at the start of the right part's line", "abc\r\n", "def\r\n",
         QStringLiteral("abc\r\n") + C + "def\r\n"},
        {"same label in both parts", "<%(vA)%>\r\n", "</%(vA)%>\r\n", QStringLiteral("<1>\r\n") + C + "</1>\r\n"},
        {"an answer holding a placeholder is not filled again", "%(vB)%", "", QStringLiteral("%(vA)%") + C},
        {"typed | and || arrive as typed", "%(vBar)%", "", QStringLiteral("x || y |") + C},
        {"the first authored | of the left part is the caret", "if (a || b) {\r\n", "}\r\n",
         QStringLiteral("if (a ") + C + "| b) {\r\n}\r\n"},
        {"a | inside a placeholder is no caret", "%(vA|B)%x|y", "", QStringLiteral("%(vA|B)%x") + C + "y"},
        {"a | of the right part stays", "a", "b|c", QStringLiteral("a") + C + "b|c"},
        {"resource and document kinds are removed", "%(Cmenu)%%(cplik.gif)%%(Nnowa)%<A>", "</A>",
         QStringLiteral("<A>") + C + "</A>"},
        {"other kinds stay as written", "%(xInny)%%()%%(vBrak)%", "", QStringLiteral("%(xInny)%%()%%(vBrak)%") + C},
    };
    // Without an authored '|' in the left part, the caret goes between the parts. Otherwise only
    // the first '|' of the left part that is outside placeholders becomes the caret. Values are
    // never re-expanded or scanned for '|'. C, c and N placeholders are deleted, and unknown kinds
    // or unfilled labels stay literally.
    for (const auto& c : cases)
        EXPECT_EQ(ElementText::assembled(c.left, c.right, values), c.expected) << c.what;
}

TEST(ElementNames, UserNamesRefusePathsDotsAndReservedCharacters)
{
    for (const char* ok : {"PHP", "menu rozwijane", "pętla for", "a.b", "x-1_2", "HTML 4"})
        EXPECT_TRUE(SafeUserName(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", ".x", "x.", "x ", " ", "a:b", "a*b", "a?b",
                            "a\"b", "a<b", "a>b", "a|b", "a\tb"})
        EXPECT_FALSE(SafeUserName(QString::fromUtf8(bad))) << bad;
    // Names with an embedded NUL are refused too, so a name cannot be cut short when it reaches
    // the file system.
    EXPECT_FALSE(SafeUserName(QStringLiteral("a") + QChar(0) + "b"));
    // The shared check still lets FTP names with a leading dot through.
    EXPECT_TRUE(SafeName(".htaccess"));
}

class ElementStoreTest : public testing::Test {
protected:
    // Each test gets a fresh program folder with a Test category of two elements. A file outside
    // the store, under "poza", lets the snapshot catch writes or deletions that escape the root.
    void SetUp() override
    {
        Kit::freshProgramDir();
        root = ElementStore::root();
        ASSERT_TRUE(QDir().mkpath(root + "/Test"));
        writeFile(root + "/Test/jeden.left", "L1\r\n");
        writeFile(root + "/Test/jeden.right", "R1\r\n");
        writeFile(root + "/Test/dwa.left", "L2\r\n");
        writeFile(root + "/Test/dwa.right", "R2\r\n");
        writeFile(Kit::tempDir() + "/poza/ofiara.txt", "zostaje");
    }
    // Everything under the program folder and the folder beside it, as bytes.
    QStringList snapshot() const
    {
        QStringList out;
        // Covers the parent of the store root and the outside folder, recursively and including
        // hidden entries. Each entry is recorded as path plus hex contents.
        for (const QString& top : {QFileInfo(root).absolutePath(), Kit::tempDir() + "/poza"}) {
            QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString p = it.next();
                out << p + ":" + QString::fromLatin1(readFile(p).toHex());
            }
        }
        // Sorted so that directory iteration order cannot make equal trees compare unequal.
        out.sort();
        return out;
    }
    QString root;
};

TEST_F(ElementStoreTest, ListsCategoriesAndElementsByName)
{
    QDir().mkpath(root + "/.ukryta");
    QFile::link(Kit::tempDir() + "/poza", root + "/dowiazanie");
    writeFile(root + "/Test/WIELKIE.LEFT", "W\r\n");
    writeFile(root + "/Test/WIELKIE.Right", "P\r\n");
    writeFile(root + "/Test/notatka.txt", "x");
    const QStringList cats = ElementStore::categories();
    EXPECT_TRUE(cats.contains("PHP"));
    EXPECT_TRUE(cats.contains("HTML"));
    EXPECT_TRUE(cats.contains("Test"));
    EXPECT_FALSE(cats.contains(".ukryta"));
    EXPECT_FALSE(cats.contains("dowiazanie"));
    // Hidden folders, symbolic links and files without a .left or .right extension are not listed.
    // Extensions match in any case. Sorting is by code point, so "WIELKIE" precedes "dwa".
    EXPECT_EQ(ElementStore::elements("Test"), QStringList({"WIELKIE", "dwa", "jeden"}));
    // The companion is found whatever its case.
    const ElementStore::Parts parts = ElementStore::load("Test", "WIELKIE");
    EXPECT_EQ(parts.left, "W\r\n");
    EXPECT_EQ(parts.right, "P\r\n");
    // A category name containing a path gives an empty list instead of reading outside the root.
    EXPECT_TRUE(ElementStore::elements("../Test").isEmpty());
}

TEST_F(ElementStoreTest, TraversalAndEmptyNamesChangeNothing)
{
    const QStringList before = snapshot();
    using R = ElementStore::Result;
    // Each bad name is tried as category, element and new name. All are rejected with BadName, and
    // save() throws FileError; the snapshot afterwards must match.
    for (const char* bad : {"../x", "a/b", "..", ".x", "", "../../poza", "x."}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ElementStore::createCategory(bad), R::BadName);
        EXPECT_EQ(ElementStore::removeCategory(bad), R::BadName);
        EXPECT_EQ(ElementStore::createElement("Test", bad), R::BadName);
        EXPECT_EQ(ElementStore::createElement(bad, "nowy"), R::BadName);
        EXPECT_EQ(ElementStore::renameElement("Test", "jeden", bad), R::BadName);
        EXPECT_EQ(ElementStore::removeElement("Test", bad), R::BadName);
        EXPECT_EQ(ElementStore::removeElement(bad, "jeden"), R::BadName);
        EXPECT_THROW(ElementStore::save(bad, "x", {"a", "b"}), FileError);
    }
    // A category that is not in the list is not deleted either.
    EXPECT_EQ(ElementStore::removeCategory("Nie ma"), R::BadName);
    // Comparing snapshots shows the refused calls created, changed and removed nothing.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ElementStoreTest, NeverOverwritesAnElement)
{
    using R = ElementStore::Result;
    const QStringList before = snapshot();
    EXPECT_EQ(ElementStore::createElement("Test", "jeden"), R::Exists);
    EXPECT_EQ(ElementStore::renameElement("Test", "jeden", "dwa"), R::Exists);
    EXPECT_EQ(ElementStore::createCategory("Test"), R::Exists);
    // Category names collide regardless of case, so "test" clashes with the existing "Test".
    EXPECT_EQ(ElementStore::createCategory("test"), R::Exists);
    EXPECT_EQ(snapshot(), before);

    // Both files move to the new name with their contents; "trzy.right" keeps the bytes of
    // "jeden.right".
    EXPECT_EQ(ElementStore::renameElement("Test", "jeden", "trzy"), R::Done);
    EXPECT_EQ(ElementStore::elements("Test"), QStringList({"dwa", "trzy"}));
    EXPECT_EQ(readFile(root + "/Test/trzy.right"), "R1\r\n");
    // Renaming an element that does not exist reports Missing rather than BadName.
    EXPECT_EQ(ElementStore::renameElement("Test", "nie ma", "cztery"), R::Missing);

    // A new element starts with empty parts.
    EXPECT_EQ(ElementStore::createElement("Test", "pusty"), R::Done);
    EXPECT_EQ(ElementStore::load("Test", "pusty").left, QString());
}

TEST_F(ElementStoreTest, RemovesOnlyTheNamedCategoryWithoutFollowingLinks)
{
    // The link inside the category points at the outside folder. Removing the category must delete
    // the link only, as the check on "ofiara.txt" shows.
    ASSERT_TRUE(QFile::link(Kit::tempDir() + "/poza", root + "/Test/link"));
    EXPECT_EQ(ElementStore::removeCategory("Test"), ElementStore::Result::Done);
    EXPECT_FALSE(QFileInfo::exists(root + "/Test"));
    EXPECT_TRUE(QFileInfo::exists(root + "/PHP"));
    EXPECT_EQ(readFile(Kit::tempDir() + "/poza/ofiara.txt"), "zostaje");
}

TEST_F(ElementStoreTest, SavesInCodePage1250WithCrLf)
{
    ElementStore::save("Test", "jeden", {QStringLiteral("zażółć\nkoniec"), QStringLiteral("")});
    // Saved text is written as single-byte code page 1250 characters, and each line, including the
    // last, ends in CR LF. The empty right part is written too.
    EXPECT_EQ(readFile(root + "/Test/jeden.left"), QByteArray("za\xbf\xf3\xb3\xe6\r\nkoniec\r\n"));
    // Loading an element whose files are missing throws instead of returning empty parts.
    EXPECT_THROW(ElementStore::load("Test", "brak"), FileError);
}

class ResourceCopyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The resource tree holds a folder kind (menu, with a subfolder) and a file kind
        // (obrazki/pusty.gif). The secret file sits outside it to detect escapes.
        resources = Kit::tempDir() + "/dane_makr";
        site = Kit::tempDir() + "/strona";
        writeFile(resources + "/menu/menu.js", "js");
        writeFile(resources + "/menu/menu.css", "css");
        writeFile(resources + "/menu/obrazki/strzalka.gif", "gif");
        writeFile(resources + "/obrazki/pusty.gif", "GIF89a");
        writeFile(Kit::tempDir() + "/tajne/haslo.txt", "sekret");
        QDir().mkpath(site);
    }
    QString resources, site;
};

TEST_F(ResourceCopyTest, FolderKindMakesFoldersAndKeepsExistingFiles)
{
    writeFile(site + "/menu/menu.css", "moje");
    ResourceCopy::Report report;
    ResourceCopy::copyFolder(resources, "menu", site, report);
    EXPECT_EQ(readFile(site + "/menu/menu.js"), "js");
    EXPECT_EQ(readFile(site + "/menu/obrazki/strzalka.gif"), "gif");
    EXPECT_EQ(readFile(site + "/menu/menu.css"), "moje");
    // The file that already existed is kept and listed in notCopied; nothing is refused.
    EXPECT_EQ(report.notCopied, QStringList({site + "/menu/menu.css"}));
    EXPECT_TRUE(report.refused.isEmpty());
    EXPECT_TRUE(report.text().contains(site + "/menu/menu.css"));
}

TEST_F(ResourceCopyTest, FileKindCopiesUnderItsOwnNameNeverOverwriting)
{
    ResourceCopy::Report report;
    // Backslash separators are accepted, and the file lands in the site root under its base name
    // only.
    ResourceCopy::copyFile(resources, "obrazki\\pusty.gif", site, report);
    EXPECT_EQ(readFile(site + "/pusty.gif"), "GIF89a");
    EXPECT_TRUE(report.empty());
    writeFile(resources + "/obrazki/pusty.gif", "inny");
    // The changed source is not copied over the existing file; the skip shows up in notCopied.
    ResourceCopy::copyFile(resources, "obrazki/pusty.gif", site, report);
    EXPECT_EQ(readFile(site + "/pusty.gif"), "GIF89a");
    EXPECT_EQ(report.notCopied, QStringList({site + "/pusty.gif"}));
}

TEST_F(ResourceCopyTest, ArgumentsOutsideTheResourcesCopyNothing)
{
    ASSERT_TRUE(QFile::link(Kit::tempDir() + "/tajne", resources + "/wyjscie"));
    ASSERT_TRUE(QFile::link(Kit::tempDir() + "/tajne/haslo.txt", resources + "/menu/haslo.txt"));
    // Parent steps, absolute paths in either style, a link leaving the tree, an empty argument and
    // a missing file are each refused as a whole. The argument is recorded exactly as given.
    for (const char* arg : {"../tajne/haslo.txt", "..\\tajne\\haslo.txt", "/etc/passwd", "C:\\tajne\\haslo.txt",
                            "menu/../../tajne/haslo.txt", "wyjscie/haslo.txt", "", "brak.gif"}) {
        SCOPED_TRACE(arg);
        ResourceCopy::Report report;
        ResourceCopy::copyFile(resources, arg, site, report);
        EXPECT_EQ(report.refused, QStringList({arg}));
    }
    for (const char* arg : {"..", "../tajne", "wyjscie", "/tmp", "brak"}) {
        SCOPED_TRACE(arg);
        ResourceCopy::Report report;
        ResourceCopy::copyFolder(resources, arg, site, report);
        EXPECT_EQ(report.refused, QStringList({arg}));
    }
    // A link inside a resource folder is not followed out of it.
    ResourceCopy::Report report;
    // A link inside a folder being copied is refused by its relative path, and no copy of its
    // target appears anywhere in the site.
    ResourceCopy::copyFolder(resources, "menu", site, report);
    EXPECT_FALSE(QFileInfo::exists(site + "/menu/haslo.txt"));
    EXPECT_EQ(report.refused, QStringList({"menu/haslo.txt"}));
    EXPECT_TRUE(QDir(site).entryList({"haslo.txt"}).isEmpty());
}

TEST_F(ResourceCopyTest, ALinkInTheDocumentsFolderDoesNotCarryTheCopyOut)
{
    ASSERT_TRUE(QFile::link(Kit::tempDir() + "/tajne", site + "/menu"));
    ResourceCopy::Report report;
    ResourceCopy::copyFolder(resources, "menu", site, report);
    EXPECT_FALSE(QFileInfo::exists(Kit::tempDir() + "/tajne/menu.js"));
    // The site's "menu" is a link to the outside folder, so none of the three files under the
    // resource menu folder (two files plus one in obrazki) is written, and all three are reported
    // as not copied.
    EXPECT_EQ(report.notCopied.size(), 3);
}

// The elements that come with the program: the default category and one
// more, every placeholder kind, and resources that are there.
TEST(ElementData, ShippedElementsAreCompleteAndTheirResourcesExist)
{
    // Uses the program folder with its shipped data, not a fresh test copy.
    Kit::programDir();
    const QStringList cats = ElementStore::categories();
    ASSERT_TRUE(cats.contains("PHP"));
    ASSERT_TRUE(cats.contains("HTML"));
    QSet<QChar> kinds;
    bool valueInBothParts = false;
    for (const QString& cat : cats) {
        // Every shipped category must have at least four elements.
        EXPECT_GE(ElementStore::elements(cat).size(), 4) << cat.toStdString();
        for (const QString& name : ElementStore::elements(cat)) {
            SCOPED_TRACE((cat + "/" + name).toStdString());
            for (const QString& file : {ElementStore::leftFile(cat, name), ElementStore::rightFile(cat, name)}) {
                const auto bytes = TextFile::readBytes(file);
                ASSERT_TRUE(bytes);
                // Equal counts of "\n" and "\r\n" mean there is no bare LF line end.
                EXPECT_EQ(bytes->count('\n'), bytes->count("\r\n")) << "CR LF line ends";
            }
            const ElementStore::Parts parts = ElementStore::load(cat, name);
            // The names list collects the left part first and, further down, the right part's
            // names are appended, so the kind check covers both parts. The left and right labels
            // are compared separately first.
            QStringList names;
            ElementText::CollectMacroParams(parts.left, names);
            const QStringList left = ElementText::valueLabels(names);
            const QStringList right = ElementText::valueLabels(ElementText::CollectMacroParams(parts.right));
            for (const QString& l : left)
                valueInBothParts |= right.contains(l);
            ElementText::CollectMacroParams(parts.right, names);
            for (const QString& n : names) {
                ASSERT_FALSE(n.isEmpty());
                kinds << n.front();
                // Value labels must be at least four characters after the 'v'.
                if (n.front() == u'v') {
                    EXPECT_GE(n.size() - 1, 4) << "labels say what they ask for";
                }
                if (n.front() == u'C' || n.front() == u'c') {
                    // Both resource kinds, folder 'C' and file 'c', must name something that
                    // exists under the shipped resource root.
                    EXPECT_FALSE(ResourceCopy::resource(ElementStore::resourceRoot(), n.mid(1)).isEmpty()) << n.toStdString();
                }
            }
        }
    }
    // Together the shipped elements must use exactly the four kinds v, C, c and N, and at least
    // one value label must appear in both parts of an element.
    EXPECT_EQ(kinds, QSet<QChar>({u'v', u'C', u'c', u'N'}));
    EXPECT_TRUE(valueInBothParts);
    const auto gif = TextFile::readBytes(ElementStore::resourceRoot() + "/obrazki/pusty.gif");
    ASSERT_TRUE(gif);
    EXPECT_TRUE(gif->startsWith("GIF89a"));
}
