// Reads every shipped data file of the help, tag definitions and palettes
// with the program's own readers, so data that would silently break a
// feature fails here.
#include "editor/dialogs/common/palettefile.h"
#include "editor/dialogs/common/tagdefinition.h"
#include "editor/dialogs/pickers/pickerdata.h"
#include "editor/help/helplinks.h"
#include "editor/site/cssdefinitions.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "tests/help/qtprint.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// Lists only regular files in the data folder that match the wildcard, sorted by name. A missing
// folder gives an empty list, which the required-tag check below turns into failures.
QStringList files(const QString& folder, const QString& pattern)
{
    return QDir(DataPaths::data(folder)).entryList({pattern}, QDir::Files, QDir::Name);
}

// resolvePage returns this page for an unknown help name, so comparing against it is how a missing
// page is detected.
QString nohelp() { return DataPaths::data("pomoc/nohelp.htm"); }

void expectHelpPage(const QString& page)
{
    EXPECT_NE(HelpLinks::resolvePage(page), nohelp()) << "missing help page " << page.toStdString();
}

TEST(DataLint, TagDefinitionsKeepTheAuthoringRules)
{
    const QStringList tdfa = files("definicje", "*.tdfa");
    // Every tag a dialog, a button or the tag editor passes.
    for (const char* needed : {"a", "applet", "body", "caption", "dl", "font", "form", "frame", "hr", "iframe",
                               "img", "marquee", "ol", "script", "select", "table", "td", "textarea", "tr",
                               "div", "span", "p", "input", "meta", "link", "ul", "li", "option", "th",
                               "frameset", "embed", "object", "param", "bgsound"})
        EXPECT_TRUE(tdfa.contains(QString::fromLatin1(needed) + ".tdfa")) << needed;

    for (const QString& file : tdfa) {
        SCOPED_TRACE(file.toStdString());
        // chopped(5) strips ".tdfa", so "td.tdfa" gives the tag "td", which readLines takes.
        const QString tag = file.chopped(5);
        EXPECT_EQ(file, file.toLower()) << "file names are lower case";
        const auto bytes = TextFile::readBytes(DataPaths::data("definicje/" + file));
        ASSERT_TRUE(bytes);
        // Every line, the last one included, must end in CR LF.
        EXPECT_TRUE(bytes->endsWith("\r\n")) << "lines end with CR LF";
        EXPECT_FALSE(bytes->endsWith("\r\n\r\n")) << "an empty last line would be an event without a name";
        // Equal counts mean there is no bare LF anywhere in the file.
        EXPECT_EQ(bytes->count('\n'), bytes->count("\r\n"));
        QStringList lines;
        ASSERT_EQ(TagDefinitionFile::readLines(tag, &lines), TagDefinitionFile::Status::Loaded);
        ASSERT_TRUE(lines.contains("ZDARZENIA"));
        const qsizetype separator = lines.indexOf("ZDARZENIA");
        // After one leading line, the attribute records fill the lines up to "ZDARZENIA" in
        // threes. For example, a separator at index 7 leaves six lines, which is two records.
        EXPECT_EQ((separator - 1) % 3, 0) << "attribute records of three lines";
        const TagDefinition def = TagDefinitionFile::parse(lines);
        // A definition must give at least one attribute or one event.
        EXPECT_FALSE(def.attributes.isEmpty() && def.events.isEmpty());

        QSet<QString> names;
        for (const TagAttributeRecord& a : def.attributes) {
            EXPECT_FALSE(a.name.isEmpty());
            // The set catches an attribute name repeated within one tag.
            EXPECT_FALSE(names.contains(a.name)) << a.name.toStdString() << " twice";
            names.insert(a.name);
            EXPECT_FALSE(a.description.isEmpty()) << a.name.toStdString();
            // The tag editor takes default values from "np." up to ")".
            EXPECT_FALSE(a.description.contains("np.") || a.description.contains(')')) << a.name.toStdString();
            for (const QString& v : TagDefinitionFile::splitValues(a.values)) {
                // Each value from splitValues must be one non-empty token, with no blank, no ")"
                // and no ", " in it.
                EXPECT_FALSE(v.isEmpty() || v.contains(' ') || v.contains(')') || v.contains(", "))
                    << a.name.toStdString() << ": " << v.toStdString();
            }
            // The value lookup scans from the first line: nothing above may equal the name.
            EXPECT_EQ(TagDefinitionFile::lookupValues(lines, a.name), a.values) << a.name.toStdString();
        }
        for (const TagEventRecord& e : def.events) {
            // Event names must begin with "on".
            EXPECT_TRUE(e.name.startsWith("on")) << e.name.toStdString();
            EXPECT_FALSE(e.description.isEmpty() || e.description.contains("np.") || e.description.contains(')'))
                << e.name.toStdString();
        }
        // Completion rows stay aligned.
        QString items, inserts;
        TagDefinitionFile::tagLists(def, items, inserts);
        // items must hold one CR per attribute and per event, so 5 attributes and 2 events give 7,
        // and inserts must hold the same count.
        EXPECT_EQ(items.count(u'\r'), def.attributes.size() + def.events.size());
        EXPECT_EQ(inserts.count(u'\r'), items.count(u'\r'));
    }
}

TEST(DataLint, PalettesLoadWholeAndTheDefaultHas250Colours)
{
    const QStringList rgb = files("palety", "*.rgb");
    // At least three palettes must ship.
    EXPECT_GE(rgb.size(), 3);
    for (const QString& file : rgb) {
        SCOPED_TRACE(file.toStdString());
        const auto bytes = TextFile::readBytes(DataPaths::data("palety/" + file));
        ASSERT_TRUE(bytes);
        // A doubled CR LF anywhere in the file means an empty line.
        EXPECT_FALSE(bytes->contains("\r\n\r\n")) << "no empty lines";
        const Palette p = PaletteFile::load(DataPaths::data("palety/" + file));
        EXPECT_TRUE(p.ok()) << p.error.toStdString();
        EXPECT_FALSE(p.name.isEmpty());
        // ok() alone is not enough: at least one colour must have been loaded.
        EXPECT_GT(p.loaded, 0);
    }
    const Palette ie = PaletteFile::load(PaletteFile::path(PaletteFile::kDefaultName));
    EXPECT_TRUE(ie.ok());
    EXPECT_EQ(ie.loaded, 250);
    // Only the first 250 colours go into the set. Requiring 230 distinct values allows a few
    // repeats.
    QSet<quint32> distinct(ie.colors.begin(), ie.colors.begin() + 250);
    EXPECT_GE(distinct.size(), 230) << "the default palette is no run of one colour";
}

TEST(DataLint, HelpPagesNamedByTheCommandsExist)
{
    // Each name goes through resolvePage just as written, whether it has an extension, has none,
    // or has a "/" folder part.
    for (const char* page : {"pomoc.html", "kursy.html", "licencja.html", "edytortagow.html", "elementy.html", "obrazy.html", "szablony.html",
                             "edytor_body.htm", "linki.html", "komentarze.html", "edytor_meta.html", "szybki_start.html",
                             "html/index.htm", "kurshtml/index.htm", "php/index.html", "select_query.html",
                             "create_table", "zapwyb", "dbexpf", "ssi.html", "forms.html", "memo.html", "lista.html",
                             "wylicz.html", "script.html", "open.html", "jsdialog.html", "snd.htm", "hr_linia.html"})
        expectHelpPage(QString::fromLatin1(page));
    // The fallback page and the PDF must exist as files themselves.
    EXPECT_TRUE(QFileInfo(nohelp()).isFile());
    EXPECT_TRUE(QFileInfo(DataPaths::data("pomoc/kestrune.pdf")).isFile());

    // The tag editor's and completion's context help for every defined tag,
    // attribute and event, named as the definitions write them.
    for (const QString& file : files("definicje", "*.tdfa")) {
        const QString tag = file.chopped(5);
        // Both cases of the tag name must resolve, with backslashes: "td" checks html\e\td.htm and
        // html\e\TD.htm.
        expectHelpPage("html\\e\\" + tag + ".htm");
        expectHelpPage("html\\e\\" + tag.toUpper() + ".htm");
        QStringList lines;
        // The load status is not checked here, because the first test asserts it for every tag.
        TagDefinitionFile::readLines(tag, &lines);
        const TagDefinition def = TagDefinitionFile::parse(lines);
        for (const TagAttributeRecord& a : def.attributes)
            expectHelpPage("html\\a\\" + a.name + ".htm");
        for (const TagEventRecord& e : def.events)
            expectHelpPage("html\\a\\" + e.name + ".htm");
    }

    // The PHP manual page of every function the editor's hints know.
    const auto php = TextFile::loadText(DataPaths::data("fwskrypty/php3.dat"), TextFile::Encoding::Cp1250);
    ASSERT_TRUE(php);
    // A signature line is a word, one blank, then an identifier followed by "(". For example,
    // "string substr(" captures "substr".
    static const QRegularExpression signature(QStringLiteral("^\\S+ ([A-Za-z_][A-Za-z0-9_]*)\\("));
    int functions = 0;
    for (const QString& line : TextFile::splitLines(*php)) {
        const auto m = signature.match(line);
        if (!m.hasMatch())
            continue;
        ++functions;
        // Underscores become hyphens in the manual file name, so "str_replace" checks
        // php\function.str-replace.html.
        expectHelpPage("php\\function." + m.captured(1).replace('_', '-') + ".html");
    }
    // More than ten matches shows that the pattern found the signatures at all.
    EXPECT_GT(functions, 10);
}

// As the page generator escapes text.
QString escapedHtml(QString text)
{
    // "&" is replaced first so that the entities added afterwards are not escaped again. For
    // example, a<"b" becomes a&lt;&quot;b&quot;.
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;").replace('\'', "&#x27;");
}

TEST(DataLint, CssPropertiesHaveDefinitionsAndHelpPages)
{
    for (const char* file : {"css.trv", "css.def"}) {
        const auto bytes = TextFile::readBytes(CssDefinitions::path(QString::fromLatin1(file)));
        ASSERT_TRUE(bytes) << file;
        // Both definition files must use CR LF line ends only.
        EXPECT_EQ(bytes->count('\n'), bytes->count("\r\n")) << file;
    }
    CssDefinitions defs;
    QString error;
    // On failure, load puts its reason into error, which the assert prints.
    ASSERT_TRUE(defs.load(&error)) << error.toStdString();
    const QStringList properties = defs.leaves();
    // At least 60 distinct properties are required. Duplicates are caught one by one in the loop
    // below.
    EXPECT_GE(QSet<QString>(properties.begin(), properties.end()).size(), 60);
    // Property names are lower-case words joined by single hyphens, such as "font-family".
    static const QRegularExpression cssName(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
    QSet<CssDefinitions::Placeholder> placeholders;
    for (const QString& property : properties) {
        SCOPED_TRACE(property.toStdString());
        EXPECT_TRUE(cssName.match(property).hasMatch());
        EXPECT_EQ(properties.count(property), 1) << "listed twice";
        const QString description = defs.description(property);
        const QStringList values = defs.values(property);
        EXPECT_FALSE(description.isEmpty());
        EXPECT_FALSE(values.isEmpty());
        const QString page = "html\\s\\" + property + ".htm";
        expectHelpPage(page);
        const auto bytes = TextFile::readBytes(HelpLinks::resolvePage(page));
        ASSERT_TRUE(bytes);
        // The page is decoded from code page 1250 before the escaped description is searched for
        // in it.
        const QString text = Codec::decode1250(*bytes);
        EXPECT_TRUE(text.contains(escapedHtml(description))) << "the page describes the property";
        for (const QString& value : values) {
            EXPECT_FALSE(value.isEmpty());
            // Each value must appear on the page escaped and wrapped in CODE tags, for example
            // "[kolor]" as <CODE>[kolor]</CODE>.
            EXPECT_TRUE(text.contains("<CODE>" + escapedHtml(value) + "</CODE>")) << value.toStdString();
            // The set gathers the placeholder kinds seen across all properties, and it is counted
            // after the loop.
            placeholders.insert(CssDefinitions::placeholderOf(value));
        }
        // The example must sit on the line after the heading, inside one PRE with no tag in it.
        // "property: " must follow a character that is not a lower-case letter or hyphen, so
        // "color" is not matched inside "background-color".
        const QRegularExpression example("<H2>Przykład</H2>\r\n<PRE>[^<]*[^a-z-]" + QRegularExpression::escape(property)
                                         + ": [^<]*</PRE>");
        EXPECT_TRUE(example.match(text).hasMatch()) << "the page shows an example";
    }
    // Each kind of value the editor asks for is offered somewhere.
    EXPECT_EQ(placeholders.size(), 5);
    // "color" must offer "[kolor]" as its first value.
    EXPECT_EQ(defs.values("color").value(0), "[kolor]");
    EXPECT_TRUE(defs.values("background-image").contains("[URL]"));
    EXPECT_TRUE(defs.values("font-family").contains("[nazwa]"));
    EXPECT_TRUE(defs.values("font-family").contains("Times New Roman")) << "a quoted value with blanks";
    expectHelpPage("html\\s\\index.htm");
}

TEST(DataLint, LinksOfTheHelpAndToolPagesLeadSomewhere)
{
    // The attribute is matched case-insensitively, and the target is whatever lies between the
    // double quotes.
    static const QRegularExpression href(QStringLiteral("HREF=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    int pages = 0, inserts = 0;
    for (const QString& folder : {QStringLiteral("pomoc"), QStringLiteral("dodatkowe")}) {
        // The walk goes into subfolders and also takes the .ttml pages.
        QDirIterator it(DataPaths::data(folder), {"*.htm", "*.html", "*.ttml"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            SCOPED_TRACE(path.toStdString());
            ++pages;
            const auto bytes = TextFile::readBytes(path);
            ASSERT_TRUE(bytes);
            // The code page declaration is checked on the raw bytes, before any decoding.
            EXPECT_TRUE(bytes->contains("charset=windows-1250")) << "the pages say their code page";
            EXPECT_EQ(bytes->count('\n'), bytes->count("\r\n")) << "CR LF line ends";
            const QString text = Codec::decode1250(*bytes);
            for (auto m = href.globalMatch(text); m.hasNext();) {
                const QString target = m.next().captured(1);
                // Insert links are counted and never treated as files.
                if (target.startsWith("!doc_ins:")) {
                    ++inserts;
                    EXPECT_FALSE(target.contains('\\')) << "a backslash would become a slash in the address";
                    continue;
                }
                // External addresses and anchors within the same page are skipped unchecked.
                if (target.startsWith("http:") || target.startsWith("https:") || target.startsWith("mailto:")
                    || target.startsWith('#'))
                    continue;
                // The target is resolved against the page's own folder with the fragment cut off,
                // so "a/b.htm#x" checks "a/b.htm" beside the page.
                const QString local = QFileInfo(path).absolutePath() + '/' + target.section('#', 0, 0);
                EXPECT_TRUE(QFileInfo(local).isFile()) << "broken link " << target.toStdString();
            }
        }
    }
    // The lower bounds fail the test if the walk found almost nothing, which would otherwise let
    // every link check pass.
    EXPECT_GT(pages, 100);
    EXPECT_GT(inserts, 20);
    EXPECT_GE(files("dodatkowe", "*.ttml").size(), 2);
}

TEST(DataLint, PickerFilesParseAndThePhpLibraryKeepsItsRules)
{
    const TabTree tree = TabTreeReader::read(PickerFiles::readLines(PickerFiles::snippetTree()));
    // On a parse failure, badLine names the line of the file that broke it.
    EXPECT_TRUE(tree.ok()) << "fwscripts.dat line " << tree.badLine;
    int snippets = 0, deepest = 0;
    for (int i = 0; i < tree.nodes.size(); ++i) {
        // The message treats node i as line i + 1 of the file.
        EXPECT_FALSE(tree.nodes.at(i).text.isEmpty()) << "empty node at line " << i + 1;
        snippets += TabTreeReader::snippet(tree, i) ? 1 : 0;
        deepest = std::max(deepest, tree.nodes.at(i).depth);
    }
    EXPECT_GE(snippets, 20);
    // A depth of at least 2 requires folders nested inside folders.
    EXPECT_GE(deepest, 2);

    const auto chars = SpecialCharacters::read(PickerFiles::readLines(PickerFiles::specialCharacters()));
    EXPECT_GE(chars.size(), 40);
    for (const SpecialCharacter& c : chars) {
        EXPECT_FALSE(c.html.isEmpty() || c.description.isEmpty()) << c.shown.toStdString();
        EXPECT_FALSE(c.html.contains(u'|')) << "a \"|\" would become the caret: " << c.html.toStdString();
    }

    const auto scripts = FastScripts::list(PickerFiles::fastScriptsFolder());
    EXPECT_GE(scripts.size(), 4);
    for (const FastScripts::Entry& e : scripts) {
        const QString text = PickerFiles::readText(e.path);
        EXPECT_TRUE(text.startsWith("\r\n")) << e.name.toStdString() << ": \"<!--\" stands alone on its line";
        EXPECT_FALSE(text.contains("-->")) << e.name.toStdString();
    }

    // php3.dat: at least two categories, unique and no other line; one empty
    // line before each; no empty description; no "|" in a signature; no
    // description that would shadow a signature in the hint.
    const QStringList lines = PickerFiles::readLines(PickerFiles::phpLibrary());
    const QStringList categories = FunctionLibrary::categories(lines);
    EXPECT_GE(categories.size(), 2);
    EXPECT_EQ(QSet<QString>(categories.begin(), categories.end()).size(), categories.size());
    EXPECT_FALSE(categories.contains(QString()));
    EXPECT_FALSE(lines.isEmpty() || lines.last().isEmpty());
    int functions = 0;
    QStringList signatures;
    for (const QString& c : categories) {
        EXPECT_EQ(lines.count(c), 1) << c.toStdString();
        // Collecting every category's signatures lets the loop below class each other non-empty
        // line as either a signature or a description.
        const QStringList f = FunctionLibrary::functions(lines, c, true);
        EXPECT_FALSE(f.isEmpty()) << c.toStdString();
        signatures += f;
    }
    // A description holding a blank, an identifier and "(", as in "see strlen(x)", would read as a
    // signature.
    static const QRegularExpression call(QStringLiteral(" [A-Za-z_][A-Za-z0-9_]*\\("));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty() || categories.contains(lines.at(i)))
            continue;
        if (signatures.contains(lines.at(i))) {
            ++functions;
            EXPECT_FALSE(lines.at(i).contains(u'|')) << lines.at(i).toStdString();
            // value gives an empty string past the end, so a signature on the last line fails this
            // check too.
            EXPECT_FALSE(lines.value(i + 1).isEmpty()) << "no description after " << lines.at(i).toStdString();
        } else {
            EXPECT_FALSE(call.match(lines.at(i)).hasMatch()) << "a description reads as a signature: "
                                                             << lines.at(i).toStdString();
        }
    }
    // At least 40 signature lines must be found in the library.
    EXPECT_GE(functions, 40);
}

} // namespace
