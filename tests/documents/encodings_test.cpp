// What reaches the disk: a page opened and saved comes back in the code its
// document keeps, byte for byte where nothing asks for a change.
#include "fakehost.h"

#include "editor/documents/documenttext.h"
#include "platform/core/codec.h"
#include "platform/ui/errorbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <functional>
#include <random>

namespace {

const QString kEncodingQuestion = QStringLiteral("Kodowanie znaków:");

// The text as UTF-16 with its byte order mark.
QByteArray utf16(const QString& text, bool big)
{
    QByteArray out(big ? "\xFE\xFF" : "\xFF\xFE");
    for (const QChar c : text) {
        out += char(big ? c.unicode() >> 8 : c.unicode() & 0xFF);
        out += char(big ? c.unicode() & 0xFF : c.unicode() >> 8);
    }
    return out;
}

class Encodings : public DocumentsFixture {
protected:
    // Opens, saves unchanged, and gives the bytes written.
    QByteArray roundTrip(const QString& name, const QByteArray& bytes)
    {
        const QString path = file(name, bytes);
        docs->OpenDocument(path);
        EXPECT_TRUE(docs->SaveDocument());
        return bytesOf(path);
    }
};

} // namespace

TEST_F(Encodings, anIsoPageMarkedOnItsLastLineComesBackByteForByte)
{
    const QByteArray page("<html>\r\n<p>\xB6wiat \xA6l\xB1sk \xA1 \xBC\xAC \xB3\xF3"
                          "d\xBF \xEA\xE6\xF1</p>\r\n<!--ISO-->\r\n");
    EXPECT_EQ(roundTrip(QStringLiteral("iso.html"), page), page);
    // Shown with the letters right.
    EXPECT_EQ(editor()->line(2), QStringLiteral("<p>świat Śląsk Ą źŹ łódż ęćń</p>"));
    EXPECT_EQ(encoding(), PageEncoding::Iso);
    EXPECT_TRUE(host->isoTick);
    EXPECT_FALSE(host->winTick);
}

TEST_F(Encodings, aWindowsPageComesBackWithExactlyItsSixLettersInIso)
{
    // Code page 1250 only: „ (84), – (96) and the letters both pages share stay.
    const QByteArray page("<p>\x84\x9Cwiat\x94 \x96 \x8Cl\xB9sk \xA5 \x9F\x8F \xB3\xF3"
                          "d\xBF</p>\r\n");
    const QByteArray iso("<p>\x84\xB6wiat\x94 \x96 \xA6l\xB1sk \xA1 \xBC\xAC \xB3\xF3"
                         "d\xBF</p>\r\n");
    EXPECT_EQ(roundTrip(QStringLiteral("win.html"), page), iso);
    EXPECT_EQ(editor()->line(1), QStringLiteral("<p>„świat” – Śląsk Ą źŹ łódż</p>"));
    EXPECT_EQ(encoding(), PageEncoding::Iso);
}

TEST_F(Encodings, theWindowsCommandKeepsAWindowsPageByteForByte)
{
    const QByteArray page("<p>\x84\x9Cwiat\x94 \x8Cl\xB9sk \xA5 \x9F\x8F</p>\r\n");
    const QString path = file(QStringLiteral("win.html"), page);
    docs->OpenDocument(path);
    docs->convertToWindowsCodePage();
    EXPECT_EQ(encoding(), PageEncoding::Win);
    EXPECT_TRUE(host->winTick);
    EXPECT_FALSE(host->isoTick);
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), page);
}

TEST_F(Encodings, theIsoCommandTurnsIsoLettersReadAsWindowsIntoLetters)
{
    // Read without detection (a template is taken as it is): ¶ and ± stand for ś and ą.
    const QString tpl = file(QStringLiteral("t.mtp"), "\xB6\xB1\r\n");
    docs->NewDocument(tpl);
    EXPECT_EQ(editor()->text(), QStringLiteral("¶±"));
    editor()->setCaret(1, 2);
    docs->convertToIso();
    EXPECT_EQ(editor()->text(), QStringLiteral("śą"));
    EXPECT_EQ(editor()->caret(), (TextPos {1, 2}));
    EXPECT_TRUE(editor()->isModified());
    EXPECT_EQ(encoding(), PageEncoding::Iso);
    // One undo step takes the conversion back.
    editor()->undo();
    EXPECT_EQ(editor()->text(), QStringLiteral("¶±"));
}

TEST_F(Encodings, aUtf8PageComesBackByteForByteWithOrWithoutItsMark)
{
    const QByteArray page = QStringLiteral("<p>Źródło żółwia: zażółć gęślą jaźń ŹŻ</p>\r\n").toUtf8();
    EXPECT_EQ(roundTrip(QStringLiteral("u.html"), page), page);
    EXPECT_EQ(encoding(), PageEncoding::Utf8);
    EXPECT_FALSE(host->isoTick);
    EXPECT_FALSE(host->winTick);
    EXPECT_EQ(editor()->line(1), QStringLiteral("<p>Źródło żółwia: zażółć gęślą jaźń ŹŻ</p>"));

    const QByteArray marked = QByteArray("\xEF\xBB\xBF") + page;
    EXPECT_EQ(roundTrip(QStringLiteral("m.html"), marked), marked);
    EXPECT_EQ(editor()->line(1), QStringLiteral("<p>Źródło żółwia: zażółć gęślą jaźń ŹŻ</p>"));
}

TEST_F(Encodings, aUtf16PageWithItsMarkIsShownAsTextAndComesBackByteForByte)
{
    const QString text = QStringLiteral("<p>Źródło żółwia: zażółć gęślą jaźń</p>\r\n<p>drugi</p>\r\n");
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    for (const QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    for (const auto& [name, page] : {std::pair {"le.html", le}, std::pair {"be.html", be}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(roundTrip(QString::fromLatin1(name), page), page);
        EXPECT_EQ(editor()->lineCount(), 2);
        EXPECT_EQ(editor()->line(1), QStringLiteral("<p>Źródło żółwia: zażółć gęślą jaźń</p>"));
        EXPECT_EQ(encoding(), PageEncoding::Utf8);
    }
}

TEST_F(Encodings, aUtf16PageKeepsAU_FEFFTypedAtItsStart)
{
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "be" : "le");
        const QString path = file(big ? QStringLiteral("zbe.html") : QStringLiteral("zle.html"), utf16(QStringLiteral("<p>ż</p>\r\n"), big));
        docs->OpenDocument(path);
        editor()->setCaret(1, 1);
        editor()->replaceSelection(QString(QChar(0xFEFF)));
        ASSERT_TRUE(docs->SaveDocument());
        EXPECT_EQ(bytesOf(path), utf16(QString(QChar(0xFEFF)) + QStringLiteral("<p>ż</p>\r\n"), big));
        EXPECT_TRUE(docs->CloseDocument());
    }
}

TEST_F(Encodings, aSecondMarkThatStartsThePageIsItsFirstCharacter)
{
    const QString text = QString(QChar(0xFEFF)) + QStringLiteral("<p>ż</p>\r\n");
    const QByteArray utf8Marked = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    for (const auto& [name, page] : {std::pair {"le.html", utf16(text, false)}, std::pair {"be.html", utf16(text, true)},
                                     std::pair {"u8.html", utf8Marked}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(roundTrip(QString::fromLatin1(name), page), page);
        EXPECT_EQ(editor()->line(1), QString(QChar(0xFEFF)) + QStringLiteral("<p>ż</p>"));
        EXPECT_TRUE(docs->CloseDocument());
    }
}

TEST_F(Encodings, aUtf16PageCutAtAnOddByteShowsItsWholeCharactersAndKeepsTheByte)
{
    const QByteArray stray("\x3C");
    const QString text = QStringLiteral("<p>zażółć</p>\r\n<p>jaźń</p>\r\n");
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big endian" : "little endian");
        const QString path = file(QStringLiteral("cut.html"), utf16(text, big) + stray);
        Kit::prompt().expect(kEncodingQuestion, QMessageBox::Ok, QStringLiteral("kończy się w środku znaku"));
        docs->OpenDocument(path);
        EXPECT_EQ(editor()->text(), QStringLiteral("<p>zażółć</p>\n<p>jaźń</p>"));
        EXPECT_EQ(encoding(), PageEncoding::Utf8);
        // Saved unedited, every byte comes back; an edit keeps the stray one after the text.
        docs->SaveAll();
        EXPECT_EQ(bytesOf(path), utf16(text, big) + stray);
        editor()->setCaret(2, 1);
        editor()->replaceSelection(QStringLiteral("ś"));
        EXPECT_TRUE(docs->SaveDocument());
        EXPECT_EQ(bytesOf(path), utf16(QStringLiteral("<p>zażółć</p>\r\nś<p>jaźń</p>\r\n"), big) + stray);
        EXPECT_TRUE(docs->CloseDocument());
    }
}

TEST_F(Encodings, aPageWithANulByteIsShownAndSavedWhole)
{
    // Saving all documents writes unchanged ones too: nothing after the NUL may go.
    static const char raw[] = "<p>przed\0po</p>\r\n<p>drugi wiersz</p>\r\n";
    const QByteArray page(raw, sizeof raw - 1);
    EXPECT_EQ(roundTrip(QStringLiteral("nul.html"), page), page);
    EXPECT_EQ(editor()->lineCount(), 2);
    EXPECT_EQ(editor()->line(1), QStringLiteral("<p>przed") + QChar(0) + QStringLiteral("po</p>"));
    static const char raw8[] = "<p>żółw\0</p>\r\n";
    const QByteArray utf8(raw8, sizeof raw8 - 1);
    EXPECT_EQ(roundTrip(QStringLiteral("nul8.html"), utf8), utf8);
}

TEST_F(Encodings, aNulByteEndsNothingOnTheRoadsThatGoThroughTheCharacters)
{
    // A character the code page lacks, and a UTF-16 page, are written from the
    // text rather than straight from the editor's bytes.
    const QByteArray nul(1, '\0');
    struct Case {
        const char* name;
        QByteArray page;
        bool typeStranger;
        QByteArray expected;
    };
    const QByteArray littleEndian = utf16(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd\r\nźle\r\n"), false);
    const Case cases[] = {
        {"strange.html", "<p>przed" + nul + "po</p>\r\n<p>drugi</p>\r\n", true,
         "&#8594;<p>przed" + nul + "po</p>\r\n<p>drugi</p>\r\n"},
        {"strange.js", "przed" + nul + "po\r\ndrugi\r\n", true, "→przed" + nul + "po\r\ndrugi\r\n"},
        {"utf16.txt", littleEndian, false, littleEndian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name), c.page);
        docs->OpenDocument(path);
        if (c.typeStranger) {
            editor()->replaceSelection(QStringLiteral("→"));
            if (!QByteArray(c.name).endsWith(".html"))
                Kit::prompt().expect(kEncodingQuestion, QMessageBox::Yes);
        }
        EXPECT_TRUE(docs->SaveDocument());
        EXPECT_EQ(bytesOf(path), c.expected);
    }
}

TEST_F(Encodings, aUtf8MarkBeforeIsoBytesComesBackByteForByte)
{
    const QByteArray bytes("\xEF\xBB\xBF<p>\xB3\xF3"
                           "d\xBC</p>\r\n");
    EXPECT_EQ(roundTrip(QStringLiteral("markiso.html"), bytes), bytes);
}

TEST_F(Encodings, detectionLooksAtTheRawBytesAndTheExactLastLine)
{
    struct Case {
        const char* bytes;
        const char* shown;
    };
    const Case cases[] = {
        // One ISO code anywhere converts all six letters.
        {"a\xB1 \x9C", "aą ś"},
        // The mark on the last line converts what holds none of the six.
        {"\xB3\xF3\r\n<!--ISO-->", "łó\n<!--ISO-->"},
        // Not the last line, not exactly: code page 1250 as read.
        {"<!--ISO--> \x9C", "<!--ISO--> ś"},
        {"\x9C\r\n<!--iso-->\r\n", "ś\n<!--iso-->"},
        // Line ends of every kind become one break each; a last break ends the last line.
        {"a\rb\nc\r\n\r\n", "a\nb\nc\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto d = DocumentText::decode(QByteArray(c.bytes));
        EXPECT_EQ(d.utf8, QByteArray(c.shown)) << c.bytes;
        EXPECT_EQ(d.format.encoding, PageEncoding::Iso) << c.bytes;
    }
    // UTF-8 is never taken for ISO, whatever bytes its letters have ("ı" is C4 B1).
    const auto u = DocumentText::decode(QStringLiteral("ıś").toUtf8());
    EXPECT_EQ(u.format.encoding, PageEncoding::Utf8);
    EXPECT_EQ(u.utf8, QStringLiteral("ıś").toUtf8());
}

namespace {

// The text a held stray byte or lone half of a pair stands for in the editor.
QString held(char32_t c) { return QString::fromUcs4(&c, 1); }
QString stray(unsigned char byte) { return held(DocumentText::strayCharacter(byte)); }
QString loneHalf(char16_t half) { return held(DocumentText::loneHalfCharacter(half)); }

// The text as UTF-16 without a byte order mark.
QByteArray unmarkedUtf16(const QString& text, bool big) { return utf16(text, big).sliced(2); }

// Many UTF-8 letters: "zażółć gęślą jaźń " holds nine.
QByteArray manyLetters(int times) { return QStringLiteral("zażółć gęślą jaźń ").repeated(times).toUtf8(); }

} // namespace

TEST_F(Encodings, theBytesChooseTheEncodingAndAFewStrayBytesLeaveAUtf8PageUtf8)
{
    using Utf16 = FileFormat::Utf16;
    struct Case {
        const char* name;
        QByteArray bytes;
        PageEncoding encoding;
        Utf16 utf16;
        qsizetype strays;
        QString shown;
    };
    const QByteArray e9("\xE9"); // "é" in Latin-1, pasted into a UTF-8 page
    const Case cases[] = {
        // Code page 1250: "Ę" then "Ś" (CA 8C) is one UTF-8 sequence by
        // chance, "Ć" (C6) a stray byte; a code page's capitals pair up
        // only now and then.
        {"windows-1250 CZĘŚĆ", "<h1>CZ\xCA\x8C\xC6</h1>", PageEncoding::Iso, Utf16::None, 0, QStringLiteral("<h1>CZĘŚĆ</h1>")},
        {"windows-1250 capitals", "ZA\xAF\xD3\xA3\xC6 G\xCA\x8CL\xA5 JA\x8F\xD1", PageEncoding::Iso, Utf16::None, 0,
         QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ")},
        {"utf-8 mark before code page bytes", "\xEF\xBB\xBF<p>\xB3\xF3"
                                              "d\xBC</p>",
         PageEncoding::Iso, Utf16::None, 0,
         QStringLiteral("ď»ż<p>łódź</p>")},
        // UTF-8 with one stray byte among hundreds of letters, and among
        // four: the fewest that still outweigh it.
        {"hundreds of letters, one stray", manyLetters(30) + e9 + manyLetters(1), PageEncoding::Utf8, Utf16::None, 1,
         QString::fromUtf8(manyLetters(30)) + stray(0xE9) + QString::fromUtf8(manyLetters(1))},
        {"four letters, one stray", QStringLiteral("Źródło: Über ").toUtf8() + e9, PageEncoding::Utf8, Utf16::None, 1,
         QStringLiteral("Źródło: Über ") + stray(0xE9)},
        {"three letters, one stray", QStringLiteral("Źródło: Uber ").toUtf8() + e9, PageEncoding::Iso, Utf16::None, 0,
         QStringLiteral("ĹąrĂłdĹ‚o: Uber é")},
        // A letter cut at the end is a stray byte too, and the mark stays the mark.
        {"marked, cut at the end", "\xEF\xBB\xBF" + manyLetters(2) + "\xC5", PageEncoding::Utf8, Utf16::None, 1,
         QString::fromUtf8(manyLetters(2)) + stray(0xC5)},
        // A page that uses the characters strays are held in keeps today's reading.
        {"utf-8 using the held range", QStringLiteral("Źródło: Über ").toUtf8() + held(DocumentText::strayCharacter(0xE9)).toUtf8() + e9,
         PageEncoding::Iso, Utf16::None, 0, QString()},
        // UTF-16 without its mark: most bytes of one side are NUL, not all ("ż" is 7C 01).
        {"utf-16 le unmarked", unmarkedUtf16(QStringLiteral("<p>żółw</p>"), false), PageEncoding::Utf8, Utf16::LittleEndian, 0,
         QStringLiteral("<p>żółw</p>")},
        {"utf-16 be unmarked", unmarkedUtf16(QStringLiteral("<p>żółw</p>\r\n"), true), PageEncoding::Utf8, Utf16::BigEndian, 0,
         QStringLiteral("<p>żółw</p>")},
        {"one nul in a code page page", QByteArray("<p>a\0b</p>", 10), PageEncoding::Iso, Utf16::None, 0,
         QStringLiteral("<p>a") + QChar(0) + QStringLiteral("b</p>")},
        {"nul on both sides", QByteArray(8, '\0'), PageEncoding::Iso, Utf16::None, 0, QString(8, QChar(0))},
        // Not most: a quarter of the second bytes.
        {"a few nuls", QByteArray("ab\0dabcdabcdabcd", 16), PageEncoding::Iso, Utf16::None, 0,
         QStringLiteral("ab") + QChar(0) + QStringLiteral("dabcdabcdabcd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentText::Decoded d = DocumentText::decode(c.bytes);
        EXPECT_EQ(d.format.encoding, c.encoding);
        EXPECT_EQ(d.format.utf16, c.utf16);
        EXPECT_EQ(d.strayBytes, c.strays);
        if (!c.shown.isEmpty())
            EXPECT_EQ(QString::fromUtf8(d.utf8), c.shown);
        else
            EXPECT_EQ(QString::fromUtf8(d.utf8), Codec::decode1250(c.bytes));
    }
}

TEST_F(Encodings, anUneditedSaveAllGivesBackWhatThePageHeld)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* told; // part of the message on opening, if any
        QByteArray saved; // empty: the bytes as read
    };
    const QByteArray latin1 = QStringLiteral("<p>Źródło: Über caf").toUtf8() + "\xE9" + QStringLiteral(" – koniec</p>\r\n").toUtf8();
    const Case cases[] = {
        {"utf-8 with a latin-1 byte", latin1, "nie należą do", {}},
        {"utf-8 with strays at both ends", "\xE9" + manyLetters(3) + "\r\n" + manyLetters(3) + "\r\n\xC5\r\n", "w wierszu 1", {}},
        // A code page page keeps the Part's reading: its six letters go to ISO.
        {"windows-1250 CZĘŚĆ", "<h1>CZ\xCA\x8C\xC6</h1>\r\n", nullptr, "<h1>CZ\xCA\xA6\xC6</h1>\r\n"},
        {"utf-16 le unmarked", unmarkedUtf16(QStringLiteral("<p>żółw</p>\r\n"), false), nullptr, {}},
        {"utf-16 be unmarked", unmarkedUtf16(QStringLiteral("<p>żółw</p>\r\n"), true), nullptr, {}},
        {"utf-16 le, a lone half", utf16(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b\r\n"), false), "połówki par", {}},
        {"utf-16 be unmarked, a lone low half last",
         unmarkedUtf16(QStringLiteral("<p>ż</p>\r\n") + QChar(0xDFFF) + QStringLiteral("\r\n"), true),
         "w wierszu 2",
         {}},
        {"utf-16 le, a pair then a lone high half", utf16(QStringLiteral("😀") + QChar(0xDBFF) + QStringLiteral("\r\n"), false), "połówki par", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("p.html"), c.bytes);
        if (c.told)
            Kit::prompt().expect(kEncodingQuestion, QMessageBox::Ok, QString::fromUtf8(c.told));
        docs->OpenDocument(path);
        EXPECT_EQ(encoding(), c.saved.isEmpty() ? PageEncoding::Utf8 : PageEncoding::Iso);
        docs->SaveAll();
        EXPECT_EQ(bytesOf(path), c.saved.isEmpty() ? c.bytes : c.saved);
        EXPECT_FALSE(editor()->isModified());
        EXPECT_TRUE(docs->CloseDocument());
    }
    EXPECT_EQ(Kit::prompt().records().size(), 5);
}

TEST_F(Encodings, strayBytesAndLoneHalvesStayWhereTheyStoodThroughEdits)
{
    // LF line ends become CR LF as for any page; the stray byte and the lone
    // half go back between the letters they stood between.
    const QString path = file(QStringLiteral("u.html"), manyLetters(2) + "\n<p>caf\xE9</p>\n");
    Kit::prompt().expect(kEncodingQuestion, QMessageBox::Ok, QStringLiteral("w wierszu 2"));
    docs->OpenDocument(path);
    EXPECT_EQ(editor()->line(2), QStringLiteral("<p>caf") + stray(0xE9) + QStringLiteral("</p>"));
    editor()->setCaret(2, 4);
    editor()->replaceSelection(QStringLiteral("ś"));
    // The held byte takes two units, as any character past U+FFFF does.
    editor()->setCaret(2, 10);
    editor()->replaceSelection(QStringLiteral("ż"));
    ASSERT_TRUE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), manyLetters(2) + QStringLiteral("\r\n<p>ścaf").toUtf8() + "\xE9" + QStringLiteral("ż</p>\r\n").toUtf8());
    EXPECT_TRUE(docs->CloseDocument());

    const QString wide = file(QStringLiteral("w.html"), utf16(QStringLiteral("a") + QChar(0xDC01) + QStringLiteral("b"), true));
    Kit::prompt().expect(kEncodingQuestion, QMessageBox::Ok, QStringLiteral("połówki par"));
    docs->OpenDocument(wide);
    EXPECT_EQ(editor()->text(), QStringLiteral("a") + loneHalf(0xDC01) + QStringLiteral("b"));
    editor()->setCaret(1, 1);
    editor()->replaceSelection(QStringLiteral("ż"));
    ASSERT_TRUE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(wide), utf16(QStringLiteral("ża") + QChar(0xDC01) + QStringLiteral("b\r\n"), true));
    EXPECT_TRUE(docs->CloseDocument());

    // A page that uses the characters lone halves are held in keeps those,
    // and its lone half becomes U+FFFD, as it is told.
    const QString own = held(0x10F800) + QStringLiteral("a") + QChar(0xD801) + QStringLiteral("\r\n");
    const QString both = file(QStringLiteral("o.html"), utf16(own, false));
    Kit::prompt().expect(kEncodingQuestion, QMessageBox::Ok, QStringLiteral("„\uFFFD” i tak zostaną zapisane"));
    docs->OpenDocument(both);
    docs->SaveAll();
    EXPECT_EQ(bytesOf(both), utf16(held(0x10F800) + QStringLiteral("a\uFFFD\r\n"), false));
}

TEST_F(Encodings, aStrayByteStaysWhereItStoodWhenAPageTurnedToACodePageIsSavedAsUtf8)
{
    // A UTF-8 page with a stray byte, given a code page: the byte is no
    // character of it, and answering the question with UTF-8 writes the byte
    // back as it was, not the character the editor shows it as.
    const QString path = file(QStringLiteral("u.js"), manyLetters(2) + "\nvar s = 'caf\xE9';\n");
    Kit::prompt().expect(kEncodingQuestion, QMessageBox::Ok, QStringLiteral("w wierszu 2"));
    docs->OpenDocument(path);
    docs->currentTab()->setEncoding(PageEncoding::Iso);
    Kit::prompt().expect(kEncodingQuestion, QMessageBox::Yes);
    ASSERT_TRUE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), manyLetters(2) + "\r\nvar s = 'caf\xE9';\r\n");
    EXPECT_EQ(encoding(), PageEncoding::Utf8);
}

TEST_F(Encodings, lineEndsAreWrittenAsSaveTextFileWritesThem)
{
    EXPECT_EQ(roundTrip(QStringLiteral("lf.html"), "a\nb\n\nc"), QByteArray("a\r\nb\r\n\r\nc\r\n"));
    EXPECT_EQ(roundTrip(QStringLiteral("empty.html"), ""), QByteArray());
    EXPECT_EQ(DocumentText::fileText(QStringLiteral("a\n")), QStringLiteral("a\r\n\r\n"));
}

TEST_F(Encodings, everyCodeLineEndAndMarkIsSavedAsTheTextEncodedThroughItsCharacters)
{
    // The save writes from the editor's bytes; the slow road through the
    // text's characters says what each file must hold.
    const QStringList lines = {QStringLiteral("<p>Zażółć gęślą jaźń</p>"), QStringLiteral("ŚĄŹ śąź „x” – €"),
                               QString(), QStringLiteral("koniec")};
    struct Code {
        const char* name;
        std::function<QByteArray(const QString&)> bytes;
        PageEncoding encoding; // set before saving, as the encoding commands do
        bool mark;
        FileFormat::Utf16 utf16;
    };
    const Code codes[] = {
        {"windows-1250 read as iso", [](const QString& t) { return Codec::encode1250(t); }, PageEncoding::Iso, false, FileFormat::Utf16::None},
        {"iso-8859-2", [](const QString& t) { return Codec::cp1250ToIso(Codec::encode1250(t)); }, PageEncoding::Iso, false, FileFormat::Utf16::None},
        {"windows-1250 kept", [](const QString& t) { return Codec::encode1250(t); }, PageEncoding::Win, false, FileFormat::Utf16::None},
        {"utf-8", [](const QString& t) { return t.toUtf8(); }, PageEncoding::Utf8, false, FileFormat::Utf16::None},
        {"utf-8 with its mark", [](const QString& t) { return QByteArray("\xEF\xBB\xBF") + t.toUtf8(); }, PageEncoding::Utf8, true, FileFormat::Utf16::None},
        {"utf-16 le", [](const QString& t) { return utf16(t, false); }, PageEncoding::Utf8, false, FileFormat::Utf16::LittleEndian},
        {"utf-16 be", [](const QString& t) { return utf16(t, true); }, PageEncoding::Utf8, false, FileFormat::Utf16::BigEndian},
    };
    const struct {
        const char* name;
        QString end;
        bool last; // the last line ends in one too
    } ends[] = {{"lf", QStringLiteral("\n"), true}, {"cr lf", QStringLiteral("\r\n"), true}, {"cr", QStringLiteral("\r"), true}, {"cr lf, none after the last", QStringLiteral("\r\n"), false}, {"lf, none after the last", QStringLiteral("\n"), false}};
    int n = 0;
    for (const Code& code : codes) {
        for (const auto& end : ends) {
            for (const bool edited : {false, true}) {
                SCOPED_TRACE(std::string(code.name) + ", " + end.name + (edited ? ", edited" : ", unedited"));
                const QString text = lines.join(end.end) + (end.last ? end.end : QString());
                const QString path = file(QStringLiteral("t%1.html").arg(n++), code.bytes(text));
                docs->OpenDocument(path);
                EXPECT_EQ(encoding(), code.encoding == PageEncoding::Win ? PageEncoding::Iso : code.encoding);
                docs->currentTab()->setEncoding(code.encoding);
                QStringList expected = lines;
                if (edited) {
                    editor()->setCaret(2, 3);
                    editor()->replaceSelection(QStringLiteral("ł"));
                    expected[1].insert(2, u'ł');
                }
                ASSERT_EQ(editor()->text(), expected.join(u'\n'));
                ASSERT_TRUE(docs->SaveDocument());
                const QString fileText = expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
                EXPECT_EQ(DocumentText::fileText(editor()->text()), fileText);
                EXPECT_EQ(bytesOf(path),
                          code.utf16 != FileFormat::Utf16::None
                              ? DocumentText::utf16Page(fileText, code.utf16)
                              : DocumentText::encode(fileText, code.encoding, code.mark));
                EXPECT_FALSE(editor()->isModified());
                EXPECT_TRUE(docs->CloseDocument());
            }
        }
    }
    EXPECT_TRUE(Kit::prompt().records().isEmpty());
}

TEST_F(Encodings, anHtmlDocumentWritesWhatItsCodePageLacksAsCharacterReferences)
{
    const QString path = file(QStringLiteral("s.html"), "<p>\x9C</p>\r\n");
    docs->OpenDocument(path);
    editor()->setCaret(1, 5);
    editor()->replaceSelection(QStringLiteral("→東😀"));
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), QByteArray("<p>\xB6&#8594;&#26481;&#128512;</p>\r\n"));
    // The text in the editor keeps its characters.
    EXPECT_EQ(editor()->line(1), QStringLiteral("<p>ś→東😀</p>"));
    EXPECT_TRUE(Kit::prompt().records().isEmpty());
}

TEST_F(Encodings, anotherDocumentAsksToSaveAsUtf8OrNotAtAll)
{
    const QString path = file(QStringLiteral("skrypt.js"), "var s = '\x9C';\r\n");
    docs->OpenDocument(path);
    editor()->setCaret(1, 11);
    editor()->replaceSelection(QStringLiteral("→"));

    // No: nothing is written and the document stays modified.
    Kit::prompt().expect(kEncodingQuestion, QMessageBox::No, QStringLiteral("„→”"));
    EXPECT_FALSE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), QByteArray("var s = '\x9C';\r\n"));
    EXPECT_TRUE(editor()->isModified());
    EXPECT_EQ(docs->currentTab()->imageIndex(), 1);

    // Yes: UTF-8, and the document keeps that code from now on.
    Kit::prompt().expect(kEncodingQuestion, QMessageBox::Yes);
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), QStringLiteral("var s = 'ś→';\r\n").toUtf8());
    EXPECT_EQ(encoding(), PageEncoding::Utf8);
    EXPECT_FALSE(host->isoTick);
    EXPECT_FALSE(host->winTick);
    EXPECT_FALSE(editor()->isModified());
}

TEST_F(Encodings, aFailedWriteIsReportedAndTheDocumentStaysModified)
{
    const QString path = file(QStringLiteral("sub/a.html"), "a\r\n");
    docs->OpenDocument(path);
    editor()->replaceSelection(QStringLiteral("x"));
    // The file's folder goes away under it.
    ASSERT_TRUE(QDir(dir + QStringLiteral("/sub")).removeRecursively());
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, path);
    EXPECT_FALSE(docs->SaveDocument());
    EXPECT_TRUE(editor()->isModified());
    EXPECT_EQ(docs->currentTab()->imageIndex(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/sub")));
}

TEST(PageEncoding, theOnePassWritersWriteWhatTheStepsWouldAndGiveUpOnAStranger)
{
    const QString path = Kit::tempDir() + QStringLiteral("/p.html");
    const char* texts[] = {"", "a", "a\n", "\n", "ś\nŚąĄźŹ łóż\n\n„x” – €", "\x7F\xC2\x81", "12345678\n12345678ą"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        for (const bool iso : {true, false}) {
            bool fits = false;
            QString error;
            EXPECT_TRUE(DocumentText::writeCodePage(path, text.toUtf8(), iso, &fits, &error)) << t;
            EXPECT_EQ(TextFile::readBytes(path), DocumentText::encode(DocumentText::fileText(text), iso ? PageEncoding::Iso : PageEncoding::Win, false))
                << t;
        }
        for (const bool mark : {true, false}) {
            QString error;
            EXPECT_TRUE(DocumentText::writeUtf8Page(path, text.toUtf8(), mark, false, &error)) << t;
            EXPECT_EQ(TextFile::readBytes(path),
                      DocumentText::encode(DocumentText::fileText(text), PageEncoding::Utf8, mark))
                << t;
        }
    }
    // UTF-16 straight from the editor's bytes, a mark as the first character
    // and a pair of surrogates among them.
    const char* wide[] = {"", "a", "a\n", "\n", "\n\n", "ś\nŚąĄźŹ łóż\n\n„x” – €", "\xEF\xBB\xBF<p>\n", "😀\n→東"};
    for (const char* t : wide) {
        for (const auto form : {FileFormat::Utf16::LittleEndian, FileFormat::Utf16::BigEndian}) {
            for (const QByteArray& tail : {QByteArray(), QByteArray("\x01")}) {
                // A leading U+FEFF is the page's character and stays.
                const QString text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(QByteArray(t));
                EXPECT_EQ(DocumentText::utf16File(QByteArray(t), form, true, tail, false),
                          DocumentText::utf16Page(DocumentText::fileText(text), form) + tail)
                    << t;
            }
        }
    }
    for (const char* stranger : {"ab\n→c", "😀", "a\xEF\xBF\xBF"}) {
        bool fits = true;
        QString error;
        EXPECT_FALSE(DocumentText::writeCodePage(path, QByteArray(stranger), true, &fits, &error)) << stranger;
        EXPECT_FALSE(fits);
    }
}

TEST(PageEncoding, aLetterLineEndOrStrangerIsFoundWhereverItFallsAmongPlainBytes)
{
    // Runs of plain bytes are copied in blocks; each kind of character on
    // every position of such a block, at the end of the text too.
    const QString path = Kit::tempDir() + QStringLiteral("/bloki.html");
    for (const char* special : {"\n", "ą", "€", "\n\n", "śŚ"}) {
        for (int before = 0; before < 40; ++before) {
            for (const int after : {0, 1, 17, 40}) {
                const QString text = QString(before, u'a') + QString::fromUtf8(special) + QString(after, u'b');
                for (const bool iso : {true, false}) {
                    bool fits = false;
                    QString error;
                    ASSERT_TRUE(DocumentText::writeCodePage(path, text.toUtf8(), iso, &fits, &error)) << special;
                    EXPECT_EQ(TextFile::readBytes(path),
                              DocumentText::encode(DocumentText::fileText(text),
                                                   iso ? PageEncoding::Iso : PageEncoding::Win, false))
                        << special << " " << before << " " << after;
                }
            }
        }
    }
    for (const char* stranger : {"→", "😀"}) {
        for (int before = 0; before < 40; ++before) {
            const QByteArray text = QByteArray(before, 'a') + stranger + QByteArray(20, 'b');
            bool fits = true;
            QString error;
            EXPECT_FALSE(DocumentText::writeCodePage(path, text, false, &fits, &error)) << before;
            EXPECT_FALSE(fits) << before;
        }
    }
}

TEST(PageEncoding, aLongPageComesOutAsItsCharactersEncodedWhereverALetterOrLineEndFalls)
{
    // Long runs are encoded many bytes at a time: letters, line ends and
    // strangers on every position of such a run, and a random page of them.
    const QString path = Kit::tempDir() + QStringLiteral("/dlugi.html");
    const auto expectEncoded = [&](const QString& text) {
        for (const bool iso : {true, false}) {
            bool fits = false;
            QString error;
            ASSERT_TRUE(DocumentText::writeCodePage(path, text.toUtf8(), iso, &fits, &error));
            EXPECT_TRUE(TextFile::readBytes(path)
                        == DocumentText::encode(DocumentText::fileText(text),
                                                iso ? PageEncoding::Iso : PageEncoding::Win, false))
                << (iso ? "iso" : "win");
        }
        for (const bool mark : {true, false}) {
            QString error;
            ASSERT_TRUE(DocumentText::writeUtf8Page(path, text.toUtf8(), mark, false, &error));
            EXPECT_TRUE(TextFile::readBytes(path)
                        == DocumentText::encode(DocumentText::fileText(text), PageEncoding::Utf8, mark));
        }
    };
    for (const char* special : {"\n", "ą", "ó", "Ż", "\xC2\xA0", "ˇ", "€", "\n\n", "śŚ", "ą\n"}) {
        SCOPED_TRACE(special);
        QString text;
        for (int before = 0; before < 140; ++before)
            text += QString(before, u'a') + QString::fromUtf8(special) + QString(140 - before, u'b');
        expectEncoded(text);
    }
    const char* const pieces[] = {"a", "bc", " ", "\n", "ą", "ż", "ó", "Ś", "ł", "\xC2\xA0", "ˇ", "€", "„", "”", "–"};
    std::mt19937 random(36);
    QString page;
    while (page.size() < 400'000)
        page += QString::fromUtf8(pieces[random() % (random() % 2 ? 4 : std::size(pieces))]);
    expectEncoded(page);

    // A stranger anywhere in a long run: nothing is written.
    TextFile::writeBytes(path, "przed");
    // A lead byte before another lead is no letter, though the two bits
    // look like one ("\xC5\xFA" is not "ź").
    for (const char* stranger : {"→", "ſ", "Ж", "😀", "\xC3", "\x80", "\xC5\xFA", "\xC4\xE2\x82\xAC"}) {
        for (int before = 0; before < 140; ++before) {
            const QByteArray text = QByteArray(before, 'a') + stranger + QByteArray(140, 'b');
            bool fits = true;
            QString error;
            EXPECT_FALSE(DocumentText::writeCodePage(path, text, before % 2, &fits, &error)) << stranger << before;
            EXPECT_FALSE(fits) << stranger << before;
        }
    }
    EXPECT_EQ(TextFile::readBytes(path), QByteArray("przed"));
}

TEST(PageEncoding, aPageOfManyStretchesIsWrittenInOrderOrNotAtAll)
{
    // Each stretch holds its own numbers.
    QString text;
    for (int line = 0; text.size() < 14'000'000; ++line)
        text += QStringLiteral("wiersz %1: zażółć gęślą jaźń\n").arg(line);
    const QString path = Kit::tempDir() + QStringLiteral("/wielki.html");
    for (const bool iso : {true, false}) {
        bool fits = false;
        QString error;
        ASSERT_TRUE(DocumentText::writeCodePage(path, text.toUtf8(), iso, &fits, &error)) << error.toStdString();
        EXPECT_TRUE(TextFile::readBytes(path)
                    == DocumentText::encode(DocumentText::fileText(text), iso ? PageEncoding::Iso : PageEncoding::Win, false));
    }
    for (const bool mark : {true, false}) {
        QString error;
        ASSERT_TRUE(DocumentText::writeUtf8Page(path, text.toUtf8(), mark, false, &error)) << error.toStdString();
        EXPECT_TRUE(TextFile::readBytes(path) == DocumentText::encode(DocumentText::fileText(text), PageEncoding::Utf8, mark));
    }
    // A stranger in the last stretches, long after the first were written:
    // the file stays as it was.
    const QByteArray before = *TextFile::readBytes(path);
    for (const qsizetype back : {qsizetype(1), qsizetype(3 << 20)}) {
        QString strange = text;
        strange.insert(strange.size() - back, QStringLiteral("→"));
        bool fits = true;
        QString error;
        EXPECT_FALSE(DocumentText::writeCodePage(path, strange.toUtf8(), false, &fits, &error)) << back;
        EXPECT_FALSE(fits) << back;
        EXPECT_TRUE(error.isEmpty()) << back;
        EXPECT_TRUE(*TextFile::readBytes(path) == before) << back;
    }
    // A folder that cannot be written to is reported, not taken for a stranger.
    bool fits = true;
    QString error;
    EXPECT_FALSE(DocumentText::writeCodePage(Kit::tempDir() + QStringLiteral("/brak/wielki.html"), text.toUtf8(), false,
                                             &fits, &error));
    EXPECT_TRUE(fits);
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(DocumentText::writeUtf8Page(Kit::tempDir() + QStringLiteral("/brak/wielki.html"), text.toUtf8(), true, false, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PageEncoding, writingInStretchesGivesTheSameBytesAcrossTheirSeams)
{
    // Two- and three-byte letters fall on every seam of the stretches, more
    // of them than are encoded side by side at once.
    QString text;
    while (text.size() < 3'000'000)
        text += QStringLiteral("ąb\n€ś„ ");
    const QString path = Kit::tempDir() + QStringLiteral("/duzy.html");
    bool fits = false;
    QString error;
    ASSERT_TRUE(DocumentText::writeCodePage(path, text.toUtf8(), true, &fits, &error)) << error.toStdString();
    EXPECT_TRUE(fits);
    EXPECT_EQ(TextFile::readBytes(path), DocumentText::encode(DocumentText::fileText(text), PageEncoding::Iso, false));
    for (const bool mark : {true, false}) {
        ASSERT_TRUE(DocumentText::writeUtf8Page(path, text.toUtf8(), mark, false, &error)) << error.toStdString();
        EXPECT_EQ(TextFile::readBytes(path), DocumentText::encode(DocumentText::fileText(text), PageEncoding::Utf8, mark));
    }
    ASSERT_TRUE(DocumentText::writeCodePage(path, text.toUtf8(), true, &fits, &error)) << error.toStdString();

    // A stranger past the first stretch: nothing is written over the file.
    ASSERT_FALSE(DocumentText::writeCodePage(path, (text + QStringLiteral("→")).toUtf8(), true, &fits, &error));
    EXPECT_FALSE(fits);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(TextFile::readBytes(path)->size(), DocumentText::fileText(text).size());

    // Stray continuation bytes on and around a seam are refused.
    for (const int before : {1, 2, 3, 5}) {
        const QByteArray faulty = QByteArray((1 << 20) - before, 'a') + QByteArray(6, '\x80') + QByteArray(10, 'b');
        EXPECT_FALSE(DocumentText::writeCodePage(path, faulty, false, &fits, &error)) << before;
        EXPECT_FALSE(fits) << before;
    }

    ASSERT_TRUE(DocumentText::writeCodePage(path, QByteArrayView(), false, &fits, &error));
    EXPECT_EQ(TextFile::readBytes(path), QByteArray());
}

TEST(PageEncoding, theTwoSidesOfTheEditorsGapAreWrittenAsTheWholeTextWhereverTheGapFalls)
{
    // Letters of two and three bytes, line ends and, for UTF-8, a held stray
    // byte (0x9C) on either side of every seam between characters, the ends
    // included; the last line ends in CR LF once.
    const QString letters = QStringLiteral("a\nż€\n\nół");
    const QByteArray held = QByteArray("\xF4\x8F\x9E") + char(0x80 | (0x9C & 0x3F));
    const QByteArray page = letters.toUtf8() + held + QByteArray("b");
    const QString path = Kit::tempDir() + QStringLiteral("/szew.html");
    const auto written = [&](bool ok) { return ok ? TextFile::readBytes(path).value_or(QByteArray()) : QByteArray("-"); };
    const auto seams = [](const QByteArray& bytes) {
        QList<DocumentText::Utf8Pieces> out;
        for (qsizetype at = 0; at <= bytes.size(); ++at)
            if (at == bytes.size() || (static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80)
                out.push_back({QByteArrayView(bytes).first(at), QByteArrayView(bytes).sliced(at)});
        return out;
    };
    const QByteArray codeText = letters.toUtf8();
    for (const DocumentText::Utf8Pieces& pieces : seams(codeText))
        for (const bool iso : {true, false}) {
            bool fits = false;
            QString error;
            EXPECT_EQ(written(DocumentText::writeCodePage(path, pieces, iso, &fits, &error)),
                      DocumentText::encode(DocumentText::fileText(letters), iso ? PageEncoding::Iso : PageEncoding::Win,
                                           false))
                << pieces.first.size() << iso;
        }
    const QByteArray fileLetters = DocumentText::fileText(letters).toUtf8();
    for (const DocumentText::Utf8Pieces& pieces : seams(page))
        for (const bool mark : {true, false})
            for (const bool heldBytes : {true, false}) {
                QString error;
                const QByteArray expected = (mark ? QByteArray("\xEF\xBB\xBF") : QByteArray())
                    + fileLetters.first(fileLetters.size() - 2) + (heldBytes ? QByteArray("\x9C") : held)
                    + QByteArray("b\r\n");
                EXPECT_EQ(written(DocumentText::writeUtf8Page(path, pieces, mark, heldBytes, &error)), expected)
                    << pieces.first.size() << mark << heldBytes;
            }
}

TEST(PageEncoding, anyPageOpenedAndSavedUneditedComesBackButForTheConversionsTheDocumentsAsk)
{
    // Pages of every kind built from pieces without line ends: what the
    // editor is given, written by the writer its document uses, is the page
    // with CR LF after its last line, and for a code page page its six
    // letters in ISO-8859-2.
    const QString path = Kit::tempDir() + QStringLiteral("/los.html");
    const QByteArray utf8Pieces[] = {"a", "<p>", " ", "\0", "ż", "ó", "Ś", "€", "😀", "\xEF\xBB\xBF", "\xE9", "\xC5",
                                     "\xED\xA0\x80", "\x80", "\xF4\x90\x80\x80", "\xC0\xAF"};
    std::mt19937 random(44);
    int kinds[3] = {};
    int held = 0; // pages with stray bytes or lone halves held

    for (int round = 0; round < 1200; ++round) {
        QByteArray page;
        const int form = round % 3;
        const int length = int(random() % 60);
        if (form < 2) {
            // UTF-8 pages with now and then a stray byte, or code page bytes.
            for (int i = 0; i < length; ++i) {
                const bool stray = random() % (form == 0 ? 30 : 2) == 0;
                page += stray ? QByteArray(1, char(0x80 + random() % 128)) : utf8Pieces[random() % 10];
                if (random() % (form == 0 ? 60 : 8) == 0)
                    page += utf8Pieces[10 + random() % 6];
            }
        } else {
            // UTF-16 with or without the mark, lone halves (none with a
            // line end's byte), a cut last byte.
            QString text;
            for (int i = 0; i < length; ++i)
                text += random() % 10 == 0 ? QString(QChar(char16_t(0xD800 + (random() % 0x80) * 16)))
                                           : QString::fromUtf8(utf8Pieces[random() % (random() % 2 ? 3 : 9)]);
            page = utf16(text, random() % 2);
            if (random() % 2)
                page = page.sliced(2);
            if (random() % 4 == 0)
                page += 'x';
        }
        SCOPED_TRACE(page.toHex().toStdString());
        const DocumentText::Decoded d = DocumentText::decode(page);
        held += d.strayBytes > 0 || d.loneHalves > 0;
        QString error;
        bool fits = true;
        QByteArray expected;
        if (d.format.utf16 != FileFormat::Utf16::None) {
            ++kinds[2];
            const bool big = d.format.utf16 == FileFormat::Utf16::BigEndian;
            const QByteArray whole = page.first(page.size() - d.format.utf16Tail.size());
            expected = whole + (big ? QByteArray("\0\r\0\n", 4) : QByteArray("\r\0\n\0", 4)) + d.format.utf16Tail;
            if (!d.format.utf16Mark && !d.utf8.isEmpty() && d.utf8.startsWith("\xEF\xBB\xBF"))
                continue; // a page read without its mark that starts with U+FEFF gains one
            if (d.halvesReplaced)
                continue;
            const bool empty = whole.size() == (d.format.utf16Mark ? 2 : 0);
            EXPECT_EQ(DocumentText::utf16File(d.utf8, d.format.utf16, d.format.utf16Mark, d.format.utf16Tail, d.loneHalves > 0),
                      empty ? whole + d.format.utf16Tail : expected);
        } else if (d.format.encoding == PageEncoding::Utf8) {
            ++kinds[0];
            ASSERT_TRUE(DocumentText::writeUtf8Page(path, d.utf8, d.format.utf8Mark, d.strayBytes > 0, &error));
            const bool empty = page.size() == (d.format.utf8Mark ? 3 : 0);
            EXPECT_EQ(TextFile::readBytes(path), empty ? page : page + "\r\n");
        } else {
            ++kinds[1];
            ASSERT_TRUE(DocumentText::writeCodePage(path, d.utf8, true, &fits, &error));
            EXPECT_EQ(TextFile::readBytes(path), page.isEmpty() ? page : Codec::cp1250ToIso(page) + "\r\n");
        }
    }
    // Every kind was tried.
    for (const int n : kinds)
        EXPECT_GT(n, 200) << kinds[0] << " " << kinds[1] << " " << kinds[2];
    EXPECT_GT(held, 100);
}
