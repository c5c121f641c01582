/*
 * Tests Insertion: putting a dialog's text into a DocumentEditor, its quote and tag-case options,
 * the inside-a-tag check, WrapSelection and the choice of a resource path. InsertTextTest builds a
 * Context from its editor, its options, the last-inserted string and a callback that counts
 * edit-page requests. Each test can then check the text, the caret, what was recorded as last
 * inserted and whether the page was asked for. ResourcePathTest lays out a document folder holding
 * a picture and a file outside that folder, and checks what ResourcePath returns for each setting
 * and prompt answer.
 */
#include "editor/documents/insertion.h"
#include "editor/text/documenteditor.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Texts that pick out the two prompts in Kit::prompt().expect calls; the kOutside prompt comes up
// for files outside the document's folder.
const QString kQuestion = QStringLiteral("Pytanie:");
const QString kOutside = QStringLiteral("Zapytanie:");
// The dialogs' caret marker; when it appears in a text, a "|" in that text is ordinary text.
const QChar kMarker = Insertion::CaretMarker;

class InsertTextTest : public testing::Test {
protected:
    DocumentEditor editor;
    // Starts as a known value so a test can see whether an insertion replaced it.
    QString last = QStringLiteral("poprzedni");
    // Incremented by the context's callback: once for each insertion that gets past the empty-text
    // check, even when the user declines.
    int editPage = 0;
    Insertion::Options options;

    Insertion::Context context()
    {
        // Built again on each call, so options changed between insertions take effect; the fourth
        // member is left null.
        return {&editor, options, &last, nullptr, [this] { ++editPage; }};
    }
    bool insert(const QString& text) { return Insertion::InsertText(context(), text); }
};

QString write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST_F(InsertTextTest, theCaretEndsWhereTheMarkerStood)
{
    struct Case {
        const char* before;
        TextPos caret;
        const char* inserted;
        const char* after;
        TextPos end;
    };
    const Case cases[] = {
        // The marker on the second of three lines (lone CR, as dialogs send them).
        {"xy", {1, 2}, "<ul>\r<li>ąę|</li>\r</ul>", "x<ul>\n<li>ąę</li>\n</ul>y", {2, 7}},
        // CR LF and LF alike.
        {"", {1, 1}, "a\r\nb\nc|", "a\nb\nc", {3, 2}},
        // No marker: after the text.
        {"xy", {1, 2}, "<br>\r<br>", "x<br>\n<br>y", {2, 5}},
        // Only the first "|" is taken.
        {"", {1, 1}, "a|b|c", "ab|c", {1, 2}},
        // The dialogs' marker wins over "|", which then is text.
        {"", {1, 1}, "<a title=\"||\">x\xEE\x80\x80</a>", "<a title=\"||\">x</a>", {1, 16}},
        {"", {1, 1}, "\xEE\x80\x80|", "|", {1, 1}},
        // The marker between the CR and the LF of one line end.
        {"", {1, 1}, "a\r|\nb", "a\nb", {2, 1}},
        // Line ends of every kind on both sides of the marker, letters beyond ASCII.
        {"zażółć", {1, 3}, "ą\r\n|ę\rż\n", "zaą\nę\nż\nżółć", {2, 1}},
        {"zażółć", {1, 3}, "<b>\xEE\x80\x80</b>\r\n", "za<b></b>\nżółć", {1, 6}},
        {"", {1, 1}, "\n\n|", "\n\n", {3, 1}},
    };
    for (const Case& c : cases) {
        editor.loadText(QString::fromUtf8(c.before));
        editor.setCaret(c.caret);
        // Every case has something to insert, so InsertText reports true each time.
        EXPECT_TRUE(insert(QString::fromUtf8(c.inserted))) << c.inserted;
        EXPECT_EQ(editor.text(), QString::fromUtf8(c.after)) << c.inserted;
        EXPECT_EQ(editor.caret(), c.end) << c.inserted;
        EXPECT_FALSE(editor.hasSelection());
        // LastInserted keeps the marker the text had.
        EXPECT_EQ(last, QString::fromUtf8(c.inserted));
    }
    // The callback ran once for each case.
    EXPECT_EQ(editPage, int(std::size(cases)));

    // A marker between the two halves of a pair: the letter goes in whole.
    const QString pair = QStringLiteral("\U0001F600");
    editor.loadText(QStringLiteral("[]"));
    editor.setCaret(1, 2);
    // The marker splits a surrogate pair; removing it must join the two halves again so the emoji
    // goes in as one character.
    EXPECT_TRUE(insert(u'x' + pair.front() + Insertion::CaretMarker + pair.back() + u'y'));
    EXPECT_EQ(editor.text(), QStringLiteral("[x") + pair + QStringLiteral("y]"));
}

TEST_F(InsertTextTest, aTextWithTheMarkerReplacesASelectionStartingInsideALine)
{
    editor.loadText(QStringLiteral("pierwszy wiersz\ndrugi wiersz\ntrzeci"));
    editor.setSelection({1, 10}, {2, 6});
    EXPECT_TRUE(insert(QStringLiteral("<i>wiersz\ndrugi|</i>")));
    EXPECT_EQ(editor.text(), QStringLiteral("pierwszy <i>wiersz\ndrugi</i> wiersz\ntrzeci"));
    EXPECT_EQ(editor.caret(), (TextPos {2, 6}));
    editor.undo();
    EXPECT_EQ(editor.text(), QStringLiteral("pierwszy wiersz\ndrugi wiersz\ntrzeci"));
}

TEST_F(InsertTextTest, theTextReplacesTheSelectionAsOneUndoStep)
{
    editor.loadText(QStringLiteral("zażółć gęślą\njaźń"));
    // Selects "gęślą\nja". The replacement joins the two lines, and the caret ends after "<b>", at
    // column 8 + 3 = 11. Undo also clears the modified flag, which shows the replacement was a
    // single step.
    editor.setSelection({1, 8}, {2, 3});
    insert(QStringLiteral("<b>|</b>"));
    EXPECT_EQ(editor.text(), QStringLiteral("zażółć <b></b>źń"));
    EXPECT_EQ(editor.caret(), (TextPos {1, 11}));
    EXPECT_TRUE(editor.isModified());
    editor.undo();
    EXPECT_EQ(editor.text(), QStringLiteral("zażółć gęślą\njaźń"));
    EXPECT_FALSE(editor.isModified());
}

TEST_F(InsertTextTest, anEmptyTextDoesNothingAtAll)
{
    editor.loadText(QStringLiteral("abc"));
    // An empty text returns false before anything happens: last, the page counter and the modified
    // flag are all left as they were.
    EXPECT_FALSE(insert(QString()));
    EXPECT_EQ(last, QStringLiteral("poprzedni"));
    EXPECT_EQ(editPage, 0);
    EXPECT_FALSE(editor.isModified());
}

TEST_F(InsertTextTest, theOptionsEscapeQuotesAndLowerTheTags)
{
    struct Case {
        bool dq, sq, lower;
        const char* in;
        const char* out;
    };
    // The flags escape double quotes, escape single quotes and lower the case of tags. Lowering
    // touches only the text from a "<" to its ">", and only ASCII letters: in "A>B<ŻÓŁW X>C<D"
    // just "W X" changes, and the "<D" without a ">" keeps its case.
    const Case cases[] = {
        {true, false, false, "<A HREF=\"x.html\">'a'</A>", "<A HREF=\\\"x.html\\\">'a'</A>"},
        {false, true, false, "alert('Łódź');", "alert(\\'Łódź\\');"},
        {true, true, false, "\"'", "\\\"\\'"},
        {false, false, true, "<A HREF=\"X.HTML\">TEKST</A>", "<a href=\"x.html\">TEKST</a>"},
        // A ">" before any "<" and text outside the brackets keep their case; so do Polish letters.
        {false, false, true, "A>B<ŻÓŁW X>C<D", "A>B<ŻÓŁw x>C<D"},
        // The last "<" since the previous ">" starts the span.
        {false, false, true, "<A <B>", "<A <b>"},
    };
    for (const Case& c : cases) {
        // The fields are set in the order double quotes, single quotes, lower case.
        options = {c.dq, c.sq, c.lower};
        editor.loadText({});
        insert(QString::fromUtf8(c.in));
        EXPECT_EQ(editor.text(), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(last, QString::fromUtf8(c.out)) << c.in;
    }
    // No option touches the dialogs' marker.
    options = {true, true, true};
    // Called on applyOptions directly: with all three options on, only the tag case changes and
    // the marker stays.
    EXPECT_EQ(Insertion::applyOptions(QStringLiteral("<P>\uE000</P>"), options), QStringLiteral("<p>\uE000</p>"));
}

TEST_F(InsertTextTest, insideAnOpenTagItAsksAndNoLeavesEverythingButThePage)
{
    struct Case {
        const char* line;
        int column;
        const char* text;
        bool asks;
    };
    // Each row gives a line, the caret column on it, a text, and whether the inside-a-tag prompt
    // should come up. In the base row the caret is at column 10, the end of `<a href="`, which is
    // inside an open tag, and "<b>" is a tag. Every other row changes one thing.
    const Case cases[] = {
        {"<a href=\"", 10, "<b>", true},
        {"<p>x", 5, "<b>", false}, // after ">"
        {"x<y", 1, "<b>", false}, // the first column
        {"abc", 3, "<b>", false}, // no "<" on the left
        {"<a href=\"", 10, "tekst", false}, // no "<" in the text
        {"<a href=\"", 10, "|<b>", false},
        {"<a href=\"", 10, "<<b>", false},
        {"<a href=\"", 10, "<b/>", false}, // third character "/"
        {"<a href=\"", 10, "</b>", true},
        {"<a href=\"", 10, "\xEE\x80\x80<b>", false},
        {"<a href=\"", 10, "|x<b>\xEE\x80\x80", true}, // "|" is text when the dialogs' marker is there
        {"<a\n", 1, "<b>", false}, // other lines are not looked at
    };
    for (const Case& c : cases) {
        editor.loadText(QString::fromUtf8(c.line));
        editor.setCaret(1, c.column);
        if (QString::fromUtf8(c.line).contains(u'\n'))
            editor.setCaret(2, 1);
        const int pageBefore = editPage;
        // Set up before the call, so the prompt is answered No.
        if (c.asks)
            Kit::prompt().expect(kQuestion, QMessageBox::No, QStringLiteral("wewnątrz znacznika"));
        const bool inserted = insert(QString::fromUtf8(c.text));
        EXPECT_EQ(inserted, !c.asks) << c.line << " " << c.text;
        // The edit page is asked for whether or not the text goes in.
        EXPECT_EQ(editPage, pageBefore + 1) << c.text;
        if (c.asks) {
            EXPECT_EQ(editor.text(), QString::fromUtf8(c.line));
            EXPECT_EQ(last, QStringLiteral("poprzedni"));
        }
        // Reset for the next row, since rows that insert overwrite last.
        last = QStringLiteral("poprzedni");
    }
    editor.loadText(QStringLiteral("<img "));
    editor.setCaret(1, 6);
    // Answering Yes inserts the text even inside the open tag.
    Kit::prompt().expect(kQuestion, QMessageBox::Yes);
    EXPECT_TRUE(insert(QStringLiteral("<b>")));
    EXPECT_EQ(editor.text(), QStringLiteral("<img <b>"));
}

TEST(InsideTag, theNearestBracketLeftOfTheColumnDecides)
{
    // Each row is a line, a column and the expected answer. "<a>x<b" at column 7 is inside,
    // because the nearest bracket to the left is the second "<". "<" at column 1 has nothing to
    // its left, so it is not inside. "<a" at column 9 is read from the end of the line.
    const std::tuple<const char*, int, bool> cases[] = {
        {"<a", 3, true},
        {"<a>", 4, false},
        {"<a>x<b", 7, true},
        {"", 1, false},
        {"<", 1, false},
        {"<a", 9, true}, // beyond the line: from its end
        {"a>b", 3, false},
    };
    for (const auto& [line, column, inside] : cases)
        EXPECT_EQ(Insertion::isInsideTag(QString::fromLatin1(line), column), inside) << line << " " << column;
}

TEST_F(InsertTextTest, wrapSelectionKeepsTheSelectedTextWhole)
{
    editor.loadText(QStringLiteral("a || b"));
    // Selects the "||" at columns 3 to 5. The tag comes out in lower case, and the caret ends at
    // column 8, right after the wrapped text and before "</b>". The "|" characters stay text
    // because the wrapper places the dialogs' marker, not "|".
    editor.setSelection({1, 3}, {1, 5});
    Insertion::WrapSelection(context(), QStringLiteral("B"), {});
    EXPECT_EQ(editor.text(), QStringLiteral("a <b>||</b> b"));
    EXPECT_EQ(editor.caret(), (TextPos {1, 8}));

    editor.loadText(QString());
    // With nothing selected the element is empty, the attributes are written as given, and the
    // caret sits between the two tags; last keeps the marker.
    Insertion::WrapSelection(context(), QStringLiteral("EM"), QStringLiteral(" class=\"k\""));
    EXPECT_EQ(editor.text(), QStringLiteral("<em class=\"k\"></em>"));
    EXPECT_EQ(editor.caret(), (TextPos {1, 15}));
    EXPECT_EQ(last, QStringLiteral("<em class=\"k\">\uE000</em>"));
}

class ResourcePathTest : public testing::Test {
protected:
    // The document is site/index.html, with a picture under site/img and a file in a sibling
    // folder outside site; each test starts from default settings.
    void SetUp() override
    {
        root = Kit::tempDir();
        doc = write(root + QStringLiteral("/site/index.html"), "x");
        picture = write(root + QStringLiteral("/site/img/x.gif"), "GIF");
        outside = write(root + QStringLiteral("/elsewhere/logo.png"), "PNG");
        settings = ProgramSettings {};
    }
    // The fourth argument is left null.
    QString path(const QString& file) { return Insertion::ResourcePath(file, doc, settings, nullptr); }

    QString root, doc, picture, outside;
    ProgramSettings settings;
};

TEST_F(ResourcePathTest, anUntitledDocumentGetsThePathAsGiven)
{
    // With this untitled name a notice is shown and the path comes back unchanged, backslashes
    // included, even though UnixSlashes is on.
    settings.UnixSlashes = true;
    Kit::prompt().expect(QStringLiteral("Nie zapisany"), QMessageBox::Ok,
                         QStringLiteral("Dokument nie jest zapisany. Zostanie wstawiona ścieżka bezwzględna."));
    EXPECT_EQ(Insertion::ResourcePath(QStringLiteral("C:\\obrazki\\x.gif"), QStringLiteral("[bez_nazwy]"), settings,
                                      nullptr),
              QStringLiteral("C:\\obrazki\\x.gif"));
}

TEST_F(ResourcePathTest, relativePathsInsideTheDocumentsFolder)
{
    // A file under the document's folder gives a path relative to that folder.
    EXPECT_EQ(path(picture), QStringLiteral("img/x.gif"));
    // Compared as written.
    Kit::prompt().expect(kOutside, QMessageBox::No);
    // Only the case of the folder name differs, yet the file counts as outside, and the No answer
    // gives back the path as passed.
    const QString other = root + QStringLiteral("/SITE/img/x.gif");
    EXPECT_EQ(path(other), other);
}

TEST_F(ResourcePathTest, outsideTheFolderYesCopiesAndNoGivesTheFullPath)
{
    // Answering No returns the full path and copies nothing.
    Kit::prompt().expect(kOutside, QMessageBox::No, QStringLiteral("TAK - skopiowac zasób do katalogu z dokumentem"));
    EXPECT_EQ(path(outside), outside);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/site/logo.png")));

    Kit::prompt().expect(kOutside, QMessageBox::Yes);
    // Answering Yes copies the file next to the document and returns its bare name.
    EXPECT_EQ(path(outside), QStringLiteral("logo.png"));
    EXPECT_EQ(TextFile::readBytes(root + QStringLiteral("/site/logo.png")), QByteArray("PNG"));
    // The text keeps its line breaks as CR.
    EXPECT_TRUE(Kit::prompt().records().last().text.contains(QStringLiteral("dokumentem!\r\rTAK")));

    // The same file already there: nothing to tell.
    Kit::prompt().expect(kOutside, QMessageBox::Yes);
    // A file with the same contents already there brings no further prompt.
    EXPECT_EQ(path(outside), QStringLiteral("logo.png"));

    // Another file of that name: it stays, and the user hears of it.
    write(outside, "INNY");
    // The target now differs from the source: the copy is refused with a notice, the old file
    // stays, and the bare name is still returned.
    Kit::prompt().expect(kOutside, QMessageBox::Yes);
    Kit::prompt().expect(QStringLiteral("Nie skopiowano:"), QMessageBox::Ok, QStringLiteral("pozostał bez zmian"));
    EXPECT_EQ(path(outside), QStringLiteral("logo.png"));
    EXPECT_EQ(TextFile::readBytes(root + QStringLiteral("/site/logo.png")), QByteArray("PNG"));
}

TEST_F(ResourcePathTest, absoluteAndCopyModes)
{
    // In absolute mode even a file inside the folder gives its full path.
    settings.PathRelative = false;
    settings.PathAbsolute = true;
    EXPECT_EQ(path(picture), picture);

    settings.PathAbsolute = false;
    // Copy mode copies without the kOutside prompt.
    settings.PathCopy = true;
    EXPECT_EQ(path(outside), QStringLiteral("logo.png"));
    EXPECT_EQ(TextFile::readBytes(root + QStringLiteral("/site/logo.png")), QByteArray("PNG"));

    // Into the resource folder, written with a backslash; no folder is made.
    settings.ResourceFolder = QStringLiteral("img\\male");
    // The resource folder does not exist, so the copy fails with a notice, yet the path into it is
    // still returned with "/" in place of the backslash, and no folder is created.
    Kit::prompt().expect(QStringLiteral("Nie skopiowano:"), QMessageBox::Ok, QStringLiteral("Nie udało się"));
    EXPECT_EQ(path(outside), QStringLiteral("img/male/logo.png"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/site/img/male")));

    QDir().mkpath(root + QStringLiteral("/site/img/male"));
    // With UnixSlashes off, the backslash of the setting stays and the file name is joined with
    // "/".
    settings.UnixSlashes = false;
    EXPECT_EQ(path(outside), QStringLiteral("img\\male/logo.png"));
    EXPECT_EQ(TextFile::readBytes(root + QStringLiteral("/site/img/male/logo.png")), QByteArray("PNG"));

    // None of the three: the full path.
    settings.PathCopy = false;
    // With none of the three modes set, the full path comes back.
    EXPECT_EQ(path(outside), outside);
}
