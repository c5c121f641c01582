/*
 * Checks the helpers behind the image dialog without any widget. A Fields value is turned into IMG
 * tag text, and map names are scanned from raw document bytes. The thumbnail work is a chain: the
 * location's extension picks a format, the two typed sizes are parsed with a fallback, the
 * location and document path give the picture and thumbnail file paths, and the writer scales the
 * picture and saves it. Most tests are tables whose rows carry their own text into the failure
 * message.
 */
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/markup/imagemarkup.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

using ImageMarkup::Fields;

namespace {

// The caret marker every built tag ends with, placed before "</A>" when a link wraps it.
const QChar C = MarkupText::Caret;

// One build row: a label printed on failure, the input fields and the exact expected text.
struct BuildCase {
    const char* what;
    Fields fields;
    QString expected;
};

// Starts from default Fields and applies one lambda, so each row states only what differs from the
// defaults.
Fields with(std::function<void(Fields&)> set)
{
    Fields f;
    set(f);
    return f;
}

} // namespace

TEST(ImageMarkup, BuildsTheImgTagPieceByPiece)
{
    const BuildCase cases[] = {
        {"initial values", with([](Fields& f) { f.location = "a.gif"; }), QStringLiteral("<IMG SRC=\"a.gif\" BORDER=\"0\">") + C},
        {"empty location still has SRC", Fields {}, QStringLiteral("<IMG SRC=\"\" BORDER=\"0\">") + C},
        {"link wraps, caret before </A>, height 1 left out",
         with([](Fields& f) { f.location = "a.gif"; f.link = "strona.html"; f.width = 120; }),
         QStringLiteral("<A HREF=\"strona.html\"><IMG SRC=\"a.gif\" WIDTH=\"120\" BORDER=\"0\">") + C + "</A>"},
        {"HSPACE from p&oziom, no VSPACE at 1",
         with([](Fields& f) { f.location = "a.gif"; f.hspace = 5; f.vspace = 1; }),
         QStringLiteral("<IMG SRC=\"a.gif\" HSPACE=\"5\" BORDER=\"0\">") + C},
        {"VSPACE from &pion", with([](Fields& f) { f.location = "a.gif"; f.vspace = 7; }),
         QStringLiteral("<IMG SRC=\"a.gif\" VSPACE=\"7\" BORDER=\"0\">") + C},
        {"every piece in order",
         with([](Fields& f) {
             // Every optional field is set above 1 so each attribute is written, showing their
             // fixed order.
             f.location = "x.png";
             f.width = 2;
             f.height = 3;
             f.hspace = 4;
             f.vspace = 5;
             f.border = 6;
             f.alt = "Opis";
             f.map = "gora";
             f.style = "float: left";
             f.extra = " ALIGN=\"top\"";
         }),
         QStringLiteral("<IMG SRC=\"x.png\" WIDTH=\"2\" HEIGHT=\"3\" HSPACE=\"4\" VSPACE=\"5\" BORDER=\"6\" ALT=\"Opis\" "
                        "usemap=\"#gora\" STYLE=\"float: left\" ALIGN=\"top\">")
             + C},
        {"a negative border is written as it is", with([](Fields& f) { f.border = -2; }),
         QStringLiteral("<IMG SRC=\"\" BORDER=\"-2\">") + C},
        {"user text with | and || arrives as typed",
         with([](Fields& f) { f.location = "a|b.gif"; f.alt = "x || y"; f.link = "p.php?a=1|2"; }),
         QStringLiteral("<A HREF=\"p.php?a=1|2\"><IMG SRC=\"a|b.gif\" BORDER=\"0\" ALT=\"x || y\">") + C + "</A>"},
    };
    // A failing row is named by its label.
    for (const BuildCase& c : cases)
        EXPECT_EQ(ImageMarkup::build(c.fields), c.expected) << c.what;
}

TEST(ImageMarkup, MapNamesInDocumentOrderAnyCase)
{
    // Rows show tag and attribute names matched in any case, unquoted values, duplicates kept,
    // every NAME in one tag listed, an unclosed tag read to the end, and MAPA not taken for MAP.
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        {"<P>bez map</P>", {}},
        {"<MAP NAME=\"gora\"><AREA HREF=\"a.html\"></MAP>\n<p>x</p>\n<map name=\"dol\"></map>", {"gora", "dol"}},
        {"<Map Name=jeden>", {"jeden"}},
        {"<MAP NAME=\"a\"><MAP NAME=\"a\"><MAP ID=\"x\" NAME=\"b\" NAME=\"c\">", {"a", "a", "b", "c"}},
        // The last MAP tag never closed: its text runs to the end.
        {"<MAP NAME=\"a\"> <MAP NAME=\"b\"", {"a", "b"}},
        {"<MAPA NAME=\"nie\"><map name=\"tak\">", {"tak"}},
    };
    // The text is passed as raw bytes through QByteArrayView.
    for (const auto& c : cases)
        EXPECT_EQ(ImageMarkup::mapNames(QByteArrayView(c.text)), c.names) << c.text;
}

TEST(ImageMarkup, ThumbnailFormatFollowsTheExtensionAsWritten)
{
    using F = ImageMarkup::Format;
    // Only the lower-case extensions jpg, jpeg and bmp give a format, and only on the last path
    // part: "katalog.jpg/foto" gives none, while a backslash separator is accepted.
    const struct {
        const char* location;
        F format;
    } cases[] = {
        {"foto.jpg", F::Jpeg},
        {"foto.jpeg", F::Jpeg},
        {"obrazki/foto.bmp", F::Bmp},
        {"obrazki\\foto.bmp", F::Bmp},
        {"foto.JPG", F::None},
        {"foto.gif", F::None},
        {"foto", F::None},
        {"katalog.jpg/foto", F::None},
        {"", F::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageMarkup::thumbnailFormat(c.location), c.format) << c.location;
        // thumbnailApplies must agree with the format for every row.
        EXPECT_EQ(ImageMarkup::thumbnailApplies(c.location), c.format != F::None) << c.location;
    }
}

TEST(ImageMarkup, ThumbnailSizeFallsBackTo100)
{
    // A trimmed positive whole number is accepted, as " 80 " gives 80; if either entry is empty,
    // fractional, zero or negative, both sides become 100.
    const struct {
        const char* w;
        const char* h;
        QSize size;
    } cases[] = {
        {"150", "150", {150, 150}},
        {" 80 ", "60", {80, 60}},
        {"abc", "150", {100, 100}},
        {"150", "", {100, 100}},
        {"1.5", "20", {100, 100}},
        {"0", "20", {100, 100}},
        {"-5", "20", {100, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageMarkup::thumbnailSize(c.w, c.h), c.size) << c.w << " x " << c.h;
}

TEST(ImageMarkup, ThumbnailPaths)
{
    // Only the absolute JPEG is created; the BMP row resolves a file that does not exist, so path
    // building does not require one.
    const QString site = Kit::tempDir() + "/strona";
    ASSERT_TRUE(QDir().mkpath(site + "/obrazki"));
    const QString doc = site + "/index.html";
    const QString absolute = site + "/obrazki/foto.jpg";
    QFile(absolute).open(QIODevice::WriteOnly);

    // Relative locations resolve against the document's folder with backslashes turned to slashes;
    // an absolute location ignores the document. Errors: a relative location with no document, a
    // prefix that is empty or holds a folder, and a location with no file name.
    const struct {
        const char* what;
        QString location;
        QString document;
        QString prefix;
        QString picture;
        QString thumbnail;
        bool error;
    } cases[] = {
        {"backslashes under the document's folder", "obrazki\\foto.jpg", doc, "m_", absolute, site + "/obrazki/m_foto.jpg", false},
        {"Unix slashes", "obrazki/foto.bmp", doc, "m_", site + "/obrazki/foto.bmp", site + "/obrazki/m_foto.bmp", false},
        {"a bare name", "foto.jpg", doc, "maly_", site + "/foto.jpg", site + "/maly_foto.jpg", false},
        {"absolute location, document ignored", absolute, doc, "m_", absolute, site + "/obrazki/m_foto.jpg", false},
        {"absolute location of an untitled document", absolute, "", "m_", absolute, site + "/obrazki/m_foto.jpg", false},
        {"relative location of an untitled document", "obrazki/foto.jpg", "", "m_", "", "", true},
        {"empty prefix would replace the picture", "obrazki/foto.jpg", doc, "", site + "/obrazki/foto.jpg", "", true},
        {"a prefix holding a folder", "foto.jpg", doc, "../", site + "/foto.jpg", "", true},
        {"no file name", "obrazki/", doc, "m_", "", "", true},
    };
    for (const auto& c : cases) {
        const ImageMarkup::Paths p = ImageMarkup::thumbnailPaths(c.location, c.document, c.prefix);
        // An empty error string means success; paths are compared only for rows that should
        // succeed.
        EXPECT_EQ(p.error.isEmpty(), !c.error) << c.what << ": " << p.error.toStdString();
        if (!c.error) {
            EXPECT_EQ(p.picture, c.picture) << c.what;
            EXPECT_EQ(p.thumbnail, c.thumbnail) << c.what;
        }
    }
}

// Readers must exist for the formats a picture may be in, and writers for the two thumbnail
// formats, JPEG and BMP.
TEST(ImageMarkup, QtReadsAndWritesThePictureFormats)
{
    const QList<QByteArray> read = QImageReader::supportedImageFormats();
    for (const char* f : {"jpeg", "gif", "bmp", "ico", "png"})
        EXPECT_TRUE(read.contains(f)) << "reader for " << f;
    const QList<QByteArray> written = QImageWriter::supportedImageFormats();
    for (const char* f : {"jpeg", "bmp"})
        EXPECT_TRUE(written.contains(f)) << "writer for " << f;
}

TEST(ImageMarkup, ThumbnailIsWrittenInItsFormatAndSize)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString dir = Kit::tempDir();
    const struct {
        const char* file;
        ImageMarkup::Format format;
        QSize size;
        QByteArray readAs;
    } cases[] = {
        {"m_a.jpg", ImageMarkup::Format::Jpeg, {150, 150}, "jpeg"},
        {"m_b.bmp", ImageMarkup::Format::Bmp, {40, 90}, "bmp"},
        // The format follows the location, whatever the bytes of the name say later.
        {"m_c.jpeg", ImageMarkup::Format::Jpeg, {100, 100}, "jpeg"},
    };
    for (const auto& c : cases) {
        const QString path = dir + '/' + c.file;
        QString error;
        ASSERT_TRUE(ImageMarkup::writeThumbnail(picture, c.size, c.format, path, &error)) << error.toStdString();
        QImageReader reader(path);
        // The format is taken from the bytes, not the file name, so the check shows what was
        // really written.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), c.readAs) << c.file;
        EXPECT_EQ(reader.size(), c.size) << c.file;
    }
    QString error;
    // Format None is refused before anything is written.
    EXPECT_FALSE(ImageMarkup::writeThumbnail(picture, {10, 10}, ImageMarkup::Format::None, dir + "/x.gif", &error));
    EXPECT_FALSE(QFile::exists(dir + "/x.gif"));
    // A missing folder fails with error text filled in.
    EXPECT_FALSE(ImageMarkup::writeThumbnail(picture, {10, 10}, ImageMarkup::Format::Jpeg, dir + "/brak/x.jpg", &error));
    EXPECT_FALSE(error.isEmpty());
    // A null image is refused.
    EXPECT_FALSE(ImageMarkup::writeThumbnail(QImage(), {10, 10}, ImageMarkup::Format::Jpeg, dir + "/y.jpg", &error));

    // A thumbnail that does not fit leaves the one there before.
    QFile before(dir + "/m_b.bmp");
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    {
        // The scoped limit caps written files at 1024 bytes; a 200x200 BMP needs far more, since
        // even one byte per pixel is 40000, so the write fails partway.
        Kit::FileSizeLimit limit(1024);
        EXPECT_FALSE(ImageMarkup::writeThumbnail(picture, {200, 200}, ImageMarkup::Format::Bmp, dir + "/m_b.bmp", &error));
    }
    // The error names the target path, and the earlier file must survive unchanged.
    EXPECT_TRUE(error.contains(dir + "/m_b.bmp")) << error.toStdString();
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    EXPECT_TRUE(before.readAll() == old) << "the thumbnail changed";
}
