/*
 * Exercises the image dialog end to end: choosing a picture through a scripted file question,
 * reading its sizes, returning markup text from img_getimagedialog, writing thumbnails beside the
 * picture, listing maps from the editor's text, and the style and extra-attribute buttons. The
 * fixture builds a temporary site folder holding a 300x200 JPEG and fakes the editor services,
 * whose resource answer turns a path under the site into a relative one with forward slashes. Each
 * modal dialog is driven by a callback queued with Modal::queue under its name before the call
 * that opens it. Expected questions are registered with Kit::prompt() before the click that asks
 * them.
 */
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/common/namevalueprompt.h"
#include "editor/dialogs/markup/imagedialog.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The caret marker that markup text carries where the editor's caret should land after insertion,
// so expected strings append it, before "</A>" when a link wraps the image.
const QChar C = MarkupText::Caret;

class ImageDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // ExtraAttributes outlive a dialog (StyleAttributesAndClosing relies on it), so they are
        // cleared here and in TearDown to keep tests independent.
        Kit::freshProgramDir();
        ExtraAttributes::clearAll();
        site = Kit::tempDir() + "/strona";
        ASSERT_TRUE(QDir().mkpath(site + "/obrazki"));
        // The document path that relative locations are placed under for thumbnails;
        // ThumbnailRefusals clears it to model an untitled document.
        services.path = site + "/index.html";
        // Relative paths with Unix slashes, as the settings say by default.
        services.resourceAnswer = [this](const QString& file) {
            // Example: site + "/obrazki/foto.jpg" becomes "obrazki/foto.jpg"; a path outside the
            // site comes back whole, with any backslashes turned into forward slashes.
            QString r = file.startsWith(site + "/") ? file.mid(site.size() + 1) : file;
            return r.replace('\\', '/');
        };
        picture(site + "/obrazki/foto.jpg", "JPEG");
    }
    void TearDown() override { ExtraAttributes::clearAll(); }

    static void picture(const QString& path, const char* format, QSize size = {300, 200})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(path, format)) << path.toStdString();
    }
    // Finds a widget by object name; the expectation puts the missing name into the test log, and
    // the pointer is returned either way.
    template <typename T>
    static T* child(QWidget* d, const char* name)
    {
        T* w = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The file question's expectation must be in place before the click on SpeedButton1, because
    // that click asks it.
    void pick(ImageDialog& d, const QString& file)
    {
        Kit::prompt().expectFile("Lokalizacja obrazka:", file);
        Kit::click(child<QToolButton>(&d, "SpeedButton1"), Qt::LeftButton);
    }
    // Label9's enabled state is what the tests observe to know whether a thumbnail can be made
    // from the current location.
    static bool thumbnailEnabled(ImageDialog& d) { return child<QLabel>(&d, "Label9")->isEnabled(); }
    // "Stwórz miniaturkę", with the prompt's rows filled in (or cancelled).
    static void makeThumbnail(ImageDialog& d, const QStringList& rows, bool ok = true)
    {
        Modal::queue("macros_vals", [rows, ok](QDialog* dlg) {
            auto* grid = dlg->findChild<QTableWidget*>("vals");
            ASSERT_EQ(grid->rowCount(), 3);
            EXPECT_EQ(grid->item(0, 0)->text(), "Szerokość:");
            EXPECT_EQ(grid->item(1, 0)->text(), "Wysokość:");
            EXPECT_EQ(grid->item(2, 0)->text(), "Przedrostek nazwy:");
            EXPECT_EQ(grid->item(2, 1)->text(), "m_");
            // Rows fill from the top: {"40", "30"} sets the first two values and keeps prefix
            // "m_"; an empty list keeps every default.
            for (int i = 0; i < rows.size(); ++i)
                grid->item(i, 1)->setText(rows[i]);
            if (ok)
                dlg->accept();
            else
                Kit::key(grid, Qt::Key_Escape);
        });
        // The link signal is emitted directly instead of clicking the label's text.
        emit child<QLabel>(&d, "Label9")->linkActivated("#");
        // An empty queue proves the values dialog really opened and consumed the callback.
        EXPECT_TRUE(Modal::pending().isEmpty());
    }
    // img_getimagedialog shows the dialog modally; the queued click on SpeedButton2 closes it so
    // the call returns the markup text.
    static QString okText(ImageDialog& d)
    {
        QString result;
        Modal::queue("obrwst", [](QDialog* dlg) { Kit::click(dlg->findChild<QPushButton*>("SpeedButton2"), Qt::LeftButton); });
        result = d.img_getimagedialog();
        return result;
    }

    FakeEditorServices services;
    QString site;
};

} // namespace

TEST_F(ImageDialogTest, PickedPictureGivesRelativeLocationSizesAndExactMarkup)
{
    ImageDialog d(services);
    d.show();
    // Before any pick the location is empty, so no thumbnail is offered.
    EXPECT_FALSE(thumbnailEnabled(d)) << "nothing to make a thumbnail of yet";
    pick(d, site + "/obrazki/foto.jpg");
    // The relative location comes from the fake resource answer; the two spin boxes take the
    // picture's 300x200 size.
    EXPECT_EQ(child<QLineEdit>(&d, "Edit1")->text(), "obrazki/foto.jpg");
    EXPECT_EQ(child<QSpinBox>(&d, "SpinEdit1")->value(), 300);
    EXPECT_EQ(child<QSpinBox>(&d, "SpinEdit2")->value(), 200);
    EXPECT_TRUE(thumbnailEnabled(d));
    child<QLineEdit>(&d, "Edit2")->setText("Zdjęcie | domu");
    QTest::keyClicks(child<QLineEdit>(&d, "combobox3"), "duze.html");
    // Attribute order is SRC, WIDTH, HEIGHT, BORDER, ALT; the link wraps the IMG tag and the caret
    // marker sits before "</A>". The bar in the alt text arrives as typed.
    EXPECT_EQ(okText(d), QStringLiteral("<A HREF=\"duze.html\"><IMG SRC=\"obrazki/foto.jpg\" WIDTH=\"300\" HEIGHT=\"200\" "
                                        "BORDER=\"0\" ALT=\"Zdjęcie | domu\">")
                  + C + "</A>");
}

TEST_F(ImageDialogTest, ExtensionCaseAndUnreadablePictures)
{
    // An upper-case extension: its size is still read, but it is not offered for a thumbnail.
    picture(site + "/obrazki/WIELKI.JPG", "JPEG", {64, 48});
    picture(site + "/obrazki/dlugi.jpeg", "JPEG", {30, 20});
    // A file named .jpg whose bytes are plain text, so no image can be decoded from it.
    QFile bad(site + "/obrazki/zepsuty.jpg");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("to nie jest obrazek");
    bad.close();

    ImageDialog d(services);
    d.show();
    pick(d, site + "/obrazki/WIELKI.JPG");
    EXPECT_EQ(child<QSpinBox>(&d, "SpinEdit1")->value(), 64);
    // The extension test is case-sensitive, matching ImageMarkup::thumbnailFormat, where
    // "foto.JPG" gives no format.
    EXPECT_FALSE(thumbnailEnabled(d)) << ".JPG is compared as written";
    pick(d, site + "/obrazki/dlugi.jpeg");
    EXPECT_EQ(child<QSpinBox>(&d, "SpinEdit2")->value(), 20);
    EXPECT_TRUE(thumbnailEnabled(d));
    // Unreadable: the location is taken, sizes and the command stay, no message.
    pick(d, site + "/obrazki/zepsuty.jpg");
    EXPECT_EQ(child<QLineEdit>(&d, "Edit1")->text(), "obrazki/zepsuty.jpg");
    // Width 30 is left over from dlugi.jpeg; the unreadable file changes only the location.
    EXPECT_EQ(child<QSpinBox>(&d, "SpinEdit1")->value(), 30);
    // Three records are the three file questions, so no error message was shown for the unreadable
    // file.
    EXPECT_TRUE(Kit::prompt().records().size() == 3) << "only the three file questions";
}

TEST_F(ImageDialogTest, ThumbnailIsWrittenBesideThePictureAndReplacesTheLocation)
{
    ImageDialog d(services);
    d.show();
    pick(d, site + "/obrazki/foto.jpg");
    // Defaults make a 150x150 thumbnail named with "m_" in the picture's folder.
    makeThumbnail(d, {});
    const QString thumb = site + "/obrazki/m_foto.jpg";
    QImageReader reader(thumb);
    EXPECT_EQ(reader.format(), "jpeg");
    // Both sides are exactly as asked: the 300x200 picture becomes 150x150, so the aspect ratio is
    // not kept.
    EXPECT_EQ(reader.size(), QSize(150, 150));
    EXPECT_EQ(child<QLineEdit>(&d, "Edit1")->text(), "obrazki/m_foto.jpg");

    // The thumbnail exists now: No keeps it, Yes replaces it.
    child<QLineEdit>(&d, "Edit1")->setText("obrazki/foto.jpg");
    // The bytes are kept to prove that answering No leaves the existing thumbnail untouched.
    const QByteArray before = [&] { QFile f(thumb); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    Kit::prompt().expect("Pytanie:", QMessageBox::No, "m_foto.jpg");
    // The existing m_foto.jpg makes the dialog ask first; No keeps both the 150x150 file and the
    // restored location despite the 40x30 request.
    makeThumbnail(d, {"40", "30"});
    EXPECT_EQ(QImageReader(thumb).size(), QSize(150, 150));
    EXPECT_EQ(child<QLineEdit>(&d, "Edit1")->text(), "obrazki/foto.jpg");
    QFile f(thumb);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
    Kit::prompt().expect("Pytanie:", QMessageBox::Yes, "m_foto.jpg");
    makeThumbnail(d, {"nie liczba", "30"});
    // "nie liczba" is not a number, so both sides fall back to 100, even though the height 30 on
    // its own was valid.
    EXPECT_EQ(QImageReader(thumb).size(), QSize(100, 100));
}

TEST_F(ImageDialogTest, BmpThumbnailWithUnixSlashes)
{
    picture(site + "/obrazki/foto.bmp", "BMP");
    ImageDialog d(services);
    d.show();
    pick(d, site + "/obrazki/foto.bmp");
    // A BMP picture yields a BMP thumbnail of exactly 20x10, with the extension kept.
    makeThumbnail(d, {"20", "10"});
    QImageReader reader(site + "/obrazki/m_foto.bmp");
    EXPECT_EQ(reader.format(), "bmp");
    EXPECT_EQ(reader.size(), QSize(20, 10));
    EXPECT_EQ(child<QLineEdit>(&d, "Edit1")->text(), "obrazki/m_foto.bmp");
}

TEST_F(ImageDialogTest, ThumbnailRefusalsWriteNothingAndKeepTheLocation)
{
    ImageDialog d(services);
    d.show();
    pick(d, site + "/obrazki/foto.jpg");
    auto* location = child<QLineEdit>(&d, "Edit1");
    // The folder listing is taken before and after to prove no refusal writes a file.
    const auto files = [&] { return QDir(site + "/obrazki").entryList(QDir::Files); };
    const QStringList before = files();

    // Escape on the values dialog cancels quietly: no message is expected.
    makeThumbnail(d, {}, false); // Esc on the prompt
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "zastąpiłaby");
    // An empty prefix would give the picture's own name, which is refused.
    makeThumbnail(d, {"150", "150", ""}); // the picture itself
    location->setText("obrazki/foto.gif");
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, ".bmp, .jpg albo .jpeg");
    makeThumbnail(d, {});
    // A location with a supported extension but no file behind it fails at loading, and the
    // location stays as typed.
    location->setText("obrazki/brak.jpg");
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "Nie można wczytać");
    makeThumbnail(d, {});
    EXPECT_EQ(location->text(), "obrazki/brak.jpg");
    EXPECT_EQ(files(), before);

    // An untitled document cannot place a relative location.
    services.path.clear();
    location->setText("obrazki/foto.jpg");
    Kit::prompt().expect("Informacja:", QMessageBox::Ok, "nie jest zapisany");
    makeThumbnail(d, {});
    EXPECT_EQ(files(), before);
}

TEST_F(ImageDialogTest, MapsComeFromTheDocumentWhichStaysAsItWas)
{
    DocumentEditor editor;
    // Two MAP tags in different letter case, with other markup between them.
    editor.loadText("<P>x</P>\n<MAP NAME=\"gora\"><AREA HREF=\"a.html\"></MAP>\n<p>y</p>\n<map name=\"dol\"></map>\n");
    // A selection is set so the test can check that reading maps does not move it.
    editor.setSelection({3, 2}, {3, 5});
    services.editor = &editor;
    const QString text = editor.text();

    ImageDialog d(services);
    d.show();
    auto* maps = child<QComboBox>(&d, "ComboBox2");
    // Names come in document order, and none is chosen at first, so no usemap is written unless
    // one is picked.
    ASSERT_EQ(maps->count(), 2);
    EXPECT_EQ(maps->itemText(0), "gora");
    EXPECT_EQ(maps->itemText(1), "dol");
    EXPECT_EQ(maps->currentText(), "");
    // Reading the maps leaves the editor's text, selection and modified flag as they were.
    EXPECT_EQ(editor.text(), text);
    EXPECT_EQ(editor.anchor(), TextPos({3, 2}));
    EXPECT_EQ(editor.caret(), TextPos({3, 5}));
    EXPECT_FALSE(editor.isModified());

    maps->setCurrentIndex(0);
    child<QLineEdit>(&d, "Edit1")->setText("plan.gif");
    // A typed location leaves the size boxes at their initial values, which are not written; the
    // map is referenced with "#" under a lower-case usemap name.
    EXPECT_EQ(okText(d), QStringLiteral("<IMG SRC=\"plan.gif\" BORDER=\"0\" usemap=\"#gora\">") + C);
}

TEST_F(ImageDialogTest, StyleAttributesAndClosing)
{
    // The fake style editor appends to whatever it is given, so the test can see the round trip.
    services.styleAnswer = [](const QString& style) { return style + "; color: red"; };
    services.attributesAnswer = " ALIGN=\"left\"";
    {
        ImageDialog d(services);
        d.show();
        child<QLineEdit>(&d, "Edit3")->setText("border: 0");
        // SpeedButton6 sends the field's text to the style editor, recorded in editedStyles, and
        // puts the answer back into Edit3.
        Kit::click(child<QToolButton>(&d, "SpeedButton6"), Qt::LeftButton);
        EXPECT_EQ(services.editedStyles, QStringList({"border: 0"}));
        EXPECT_EQ(child<QLineEdit>(&d, "Edit3")->text(), "border: 0; color: red");
        services.styleAnswer = [](const QString&) { return QString(); };
        Kit::click(child<QToolButton>(&d, "SpeedButton6"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(&d, "Edit3")->text(), "border: 0; color: red") << "an empty style keeps the field";
        // SpeedButton5 takes the extra attributes from the fake's attributesAnswer.
        Kit::click(child<QPushButton>(&d, "SpeedButton5"), Qt::LeftButton);
        child<QLineEdit>(&d, "Edit1")->setText("a.gif");
        // STYLE comes after BORDER, and the extra attributes are appended as returned, leading
        // space included.
        EXPECT_EQ(okText(d), QStringLiteral("<IMG SRC=\"a.gif\" BORDER=\"0\" STYLE=\"border: 0; color: red\" ALIGN=\"left\">") + C);
    }
    // The next dialog writes the same extra attributes.
    ImageDialog again(services);
    child<QLineEdit>(&again, "Edit1")->setText("b.gif");
    EXPECT_EQ(okText(again), QStringLiteral("<IMG SRC=\"b.gif\" BORDER=\"0\" ALIGN=\"left\">") + C);

    // Three ways to close without accepting: SpeedButton3, Escape in Edit1, and close(); each must
    // make the getter return an empty string.
    for (auto close : std::vector<std::function<void(QDialog*)>> {
             [](QDialog* dlg) { Kit::click(dlg->findChild<QPushButton*>("SpeedButton3"), Qt::LeftButton); },
             [](QDialog* dlg) { Kit::key(dlg->findChild<QLineEdit*>("Edit1"), Qt::Key_Escape); },
             [](QDialog* dlg) { dlg->close(); },
         }) {
        ImageDialog d(services);
        child<QLineEdit>(&d, "Edit1")->setText("c.gif");
        Modal::queue("obrwst", close);
        EXPECT_EQ(d.img_getimagedialog(), QString());
    }
}

TEST_F(ImageDialogTest, TheToolbarCommandInsertsTheGetterText)
{
    Modal::queue("obrwst", [](QDialog* dlg) {
        QTest::keyClicks(dlg->findChild<QLineEdit*>("Edit1"), "a.gif");
        // Return in the spin box accepts the dialog.
        Kit::key(dlg->findChild<QSpinBox*>("SpinEdit4"), Qt::Key_Return);
    });
    // insertImage opens the dialog and hands its text to the services, which the fake records in
    // inserted.
    ImageDialog::insertImage(services);
    EXPECT_EQ(services.inserted, QStringList({QStringLiteral("<IMG SRC=\"a.gif\" BORDER=\"0\">") + C}));

    Modal::queue("obrwst", [](QDialog* dlg) { dlg->reject(); });
    ImageDialog::insertImage(services);
    // A rejected dialog returns no text, so the count stays at one.
    EXPECT_EQ(services.inserted.size(), 1) << "Cancel inserts nothing";
}
