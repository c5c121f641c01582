/*
 * Tests the page-information feature. DocumentInfo's helpers cover sizes, download times, the list
 * of files a page draws in, and the notes file kept beside the page. DocumentInfoDialog loads a
 * page from disk, fills its labels and ListView1 from those helpers, and saves the notes. Files
 * are written into temporary folders with exact byte counts, so sizes and times come out at known
 * values. Dialog tests run the dialog directly or through Modal::queue handlers, with
 * FakeEditorServices holding the document's path and recording the main pages shown.
 */
#include "editor/site/documentinfo.h"
#include "editor/site/documentinfodialog.h"
#include "platform/core/inifile.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace DocumentInfo;

namespace {

TEST(DocumentInfo, sizesAndTimesAreShownWithAtMostTwoDecimalsInTheLocale)
{
    // kilobytes divides by 1024 and shows at most two decimals in the given locale. 1536 bytes
    // give 1,5 in Polish, and 1000 bytes give 0.98 in the C locale (1000 / 1024 = 0.977).
    const QLocale pl(QLocale::Polish);
    EXPECT_EQ(kilobytes(18432, pl), QStringLiteral("18KB"));
    EXPECT_EQ(kilobytes(0, pl), QStringLiteral("0KB"));
    EXPECT_EQ(kilobytes(1536, pl), QStringLiteral("1,5KB"));
    EXPECT_EQ(kilobytes(1000, QLocale::c()), QStringLiteral("0.98KB"));
    // times gives one download time per speed. 18432 bytes take 10 s at the first speed and 5 s at
    // the second, so the second speed is twice the first.
    const QList<double> t = times(18432);
    EXPECT_EQ(decimal(t[0], pl), QStringLiteral("10"));
    EXPECT_EQ(decimal(t[1], pl), QStringLiteral("5"));
    EXPECT_EQ(decimal(t[2], pl), QStringLiteral("3,93"));
    // A zero-byte page takes 0 s, and index 4 exists, so there are at least five speeds.
    EXPECT_EQ(decimal(times(0)[4], pl), QStringLiteral("0"));
    // No thousands separator: a long download reads as one number.
    EXPECT_EQ(decimal(1000, pl), QStringLiteral("1000"));
    EXPECT_EQ(decimal(12345.678, pl), QStringLiteral("12345,68"));
    // 2 MiB still reads in KB with no separator; there is no switch to a larger unit.
    EXPECT_EQ(kilobytes(2048 * 1024, pl), QStringLiteral("2048KB"));
}

TEST(DocumentInfo, listsDrawnInFilesSizedFromThePagesFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("css")));
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("css/main.css")), QByteArray(300, 'c')));
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("a.gif")), QByteArray(2048, 'g')));
    // The anchor's b.html is not among the elements, while the repeated tlo.jpg keeps each of its
    // occurrences.
    const QList<Element> els = pageElements(
        QByteArrayView("<link rel=stylesheet href=\"css/main.css\"><body background=\"tlo.jpg\"><a href=\"b.html\">"
                       "<img src=\"a.gif\"><img src=\"http://x.pl/a.gif\"><img src=\"c:\\obrazki\\a.gif\">"
                       "<script src=\"s.js\"></script><embed src=\"m.mid\"><img src=\"tlo.jpg\">"),
        dir.path());
    QStringList captions;
    QList<int> pictures;
    QList<qint64> sizes;
    for (const Element& e : els) {
        captions << e.caption;
        pictures << e.picture;
        sizes << e.size;
    }
    EXPECT_EQ(captions, (QStringList {"css/main.css", "tlo.jpg", "a.gif", "a.gif", "s.js", "m.mid", "tlo.jpg"}));
    // picture tells the kinds apart: 1 for the stylesheet and the script, 0 for images, 2 for the
    // embedded file.
    EXPECT_EQ(pictures, (QList<int> {1, 0, 0, 0, 1, 2, 0}));
    // Sizes come from files in the page's folder: 300 bytes for the stylesheet, 2048 for a.gif,
    // and 0 for files that are not there.
    EXPECT_EQ(sizes, (QList<qint64> {300, 0, 2048, 2048, 0, 0, 0}));
}

TEST(DocumentInfo, notesLiveBesideThePageAndRoundTripWhole)
{
    // notesPath swaps a .htm or .html extension for .info and appends .info to a name without one;
    // a dot in a folder name is left alone.
    EXPECT_EQ(notesPath("/s/index.htm"), QStringLiteral("/s/index.info"));
    EXPECT_EQ(notesPath("/s/index.html"), QStringLiteral("/s/index.info"));
    EXPECT_EQ(notesPath("/s/README"), QStringLiteral("/s/README.info"));
    EXPECT_EQ(notesPath("/s.d/a.b.html"), QStringLiteral("/s.d/a.b.info"));

    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("index.html"));
    // With no notes file, readNotes gives an empty author, no lines and today's date as expiry.
    const Notes none = readNotes(page);
    EXPECT_TRUE(none.author.isEmpty());
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_EQ(none.expires, QDate::currentDate());

    Notes n;
    n.author = QStringLiteral("Jan \"Kowal\", Kraków");
    n.expires = QDate(2027, 3, 9);
    // The lines include a comma, quotes, an empty line and a 3000-character line, and all of them
    // must survive the round trip unchanged.
    n.lines = {"ala ma kota", "a, b", "\"cytat\"", "", QString(3000, QLatin1Char('x'))};
    ASSERT_TRUE(writeNotes(page, n));
    // Reading through index.htm finds the notes written for index.html, since both map to
    // index.info.
    const Notes back = readNotes(dir.filePath(QStringLiteral("index.htm")));
    EXPECT_EQ(back.author, n.author);
    EXPECT_EQ(back.expires, n.expires);
    EXPECT_EQ(back.lines, n.lines);
    const IniFile ini(dir.filePath(QStringLiteral("index.info")));
    // The date is stored in ISO form under the File Information section.
    EXPECT_EQ(ini.readString("File Information", "expire_date"), QStringLiteral("2027-03-09"));
}

TEST(DocumentInfoDialog, showsThePageItsElementsAndATotalRowAndSavesTheNotes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("a.gif")), QByteArray(3686, 'g')));
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("s.css")), QByteArray(1843, 'c')));
    // Padding brings the page to exactly 18432 bytes, so its times are 10 s and 5 s.
    QByteArray html = "<html><link rel=stylesheet href=\"s.css\"><img src=\"a.gif\"><img src=\"a.gif\"></html>";
    html += QByteArray(18432 - html.size(), ' ');
    const QString page = dir.filePath(QStringLiteral("strona.html"));
    ASSERT_TRUE(TextFile::writeBytes(page, html));

    FakeEditorServices services;
    DocumentInfoDialog d(services);
    ASSERT_TRUE(d.load(page));
    // Label18 shows the page's size, and Label11 and Label12 show its times at the first two
    // speeds.
    EXPECT_EQ(d.findChild<QLabel*>("Label2")->text(), QStringLiteral("strona.html"));
    EXPECT_EQ(d.findChild<QLabel*>("Label18")->text(), QStringLiteral("18KB"));
    EXPECT_EQ(d.findChild<QLabel*>("Label11")->text(), QStringLiteral("10"));
    EXPECT_EQ(d.findChild<QLabel*>("Label12")->text(), QStringLiteral("5"));
    auto* list = d.findChild<QTreeWidget*>("ListView1");
    // One row per element, with a.gif listed twice, plus the total row.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("s.css"));
    // Columns 3 and 4 hold the times at the first two speeds: 1843 bytes take 1 s at the first
    // speed, and 3686 bytes take 1 s at the second.
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("1"));
    EXPECT_EQ(list->topLevelItem(1)->text(4), QStringLiteral("1"));
    QTreeWidgetItem* total = list->topLevelItem(3);
    EXPECT_EQ(total->text(0), QStringLiteral("Razem:"));
    // The total's size column adds the elements only (1843 + 2 × 3686 = 9215), whereas its time
    // columns also count the page.
    EXPECT_EQ(total->text(1), QStringLiteral("9215"));
    EXPECT_EQ(total->text(2), QStringLiteral("--"));
    // Page 10 + s.css 1 + a.gif twice 2 x 2.
    EXPECT_EQ(total->text(3), DocumentInfo::decimal(10 + 1 + 2 * 2));
    EXPECT_EQ(total->text(4), DocumentInfo::decimal(5 + 0.5 + 2 * 1));

    d.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("Ala, \"Ola\""));
    d.findChild<QPlainTextEdit*>("Memo1")->setPlainText(QStringLiteral("pierwsza linia\ndruga, z przecinkiem"));
    d.findChild<QDateEdit*>("DateTimePicker1")->setDate(QDate(2030, 1, 2));
    // saveNotes writes the three fields to the notes file; a second dialog loading the same page
    // reads them back.
    ASSERT_TRUE(d.saveNotes());
    DocumentInfoDialog again(services);
    ASSERT_TRUE(again.load(page));
    EXPECT_EQ(again.findChild<QLineEdit*>("Edit1")->text(), QStringLiteral("Ala, \"Ola\""));
    EXPECT_EQ(again.findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
              QStringLiteral("pierwsza linia\ndruga, z przecinkiem"));
    EXPECT_EQ(again.findChild<QDateEdit*>("DateTimePicker1")->date(), QDate(2030, 1, 2));
}

// The page's bytes as the documents read them: UTF-8 as it is, any other
// in Windows-1250, so a file name with Polish letters finds its file.
TEST(DocumentInfoDialog, aPageInUtf8OrInTheCodePageFindsFilesWithPolishNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("zdjęcie.gif")), QByteArray(2048, 'g')));
    const std::pair<const char*, QByteArray> pages[] = {
        {"UTF-8", "<p>Zdjęcie: <img src=\"zdjęcie.gif\">"},
        {"Windows-1250", "<p>Zdj\xea"
                         "cie \xb9\x9c: <img src=\"zdj\xea"
                         "cie.gif\">"},
    };
    for (const auto& [what, html] : pages) {
        SCOPED_TRACE(what);
        const QString page = dir.filePath(QStringLiteral("strona.html"));
        ASSERT_TRUE(TextFile::writeBytes(page, html));
        FakeEditorServices services;
        DocumentInfoDialog d(services);
        ASSERT_TRUE(d.load(page));
        auto* list = d.findChild<QTreeWidget*>("ListView1");
        // Two rows: the image and the total row.
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("zdjęcie.gif"));
        EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("2KB"));
    }
}

TEST(DocumentInfoDialog, theTotalRowAddsTheElementsUnroundedTimesToThePagesShownTime)
{
    QTemporaryDir dir;
    // 1980 bytes: 1.074 s and 0.537 s at the first two speeds, each row
    // shown rounded (1.07 and 0.54); three of them take 3.22 s and 1.61 s.
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("a.gif")), QByteArray(1980, 'g')));
    QByteArray html = "<img src=\"a.gif\"><img src=\"a.gif\"><img src=\"a.gif\">";
    html += QByteArray(18432 - html.size(), ' ');
    const QString page = dir.filePath(QStringLiteral("strona.html"));
    ASSERT_TRUE(TextFile::writeBytes(page, html));

    FakeEditorServices services;
    DocumentInfoDialog d(services);
    ASSERT_TRUE(d.load(page));
    auto* list = d.findChild<QTreeWidget*>("ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(0)->text(3), DocumentInfo::decimal(1.07));
    EXPECT_EQ(list->topLevelItem(0)->text(4), DocumentInfo::decimal(0.54));
    QTreeWidgetItem* total = list->topLevelItem(3);
    EXPECT_EQ(total->text(3), DocumentInfo::decimal(13.22)); // page 10 + 3.22, not 10 + 3 x 1.07
    EXPECT_EQ(total->text(4), DocumentInfo::decimal(6.61)); // page 5 + 1.61, not 5 + 3 x 0.54
}

// Enter closes the dialog whichever control has the focus (the notes box
// keeps it for its own lines); it never runs "&Diagram" nor saves the notes.
TEST(DocumentInfoDialog, enterOnlyClosesTheDialog)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("strona.html"));
    ASSERT_TRUE(TextFile::writeBytes(page, "<html><img src=\"a.gif\"></html>"));
    // An empty name leaves the focus where the dialog puts it. Each other name is focused in turn,
    // after switching to the tab that holds it.
    for (const char* focus : {"", "Button2", "ListView1", "Edit1", "DateTimePicker1", "Button1"}) {
        SCOPED_TRACE(focus);
        FakeEditorServices services;
        services.path = page;
        bool handled = false;
        Modal::queue(QStringLiteral("fdocinfo"), [&](QDialog* d) {
            handled = true;
            if (*focus) {
                auto* w = d->findChild<QWidget*>(QLatin1String(focus));
                ASSERT_TRUE(w);
                if (auto* tabs = d->findChild<QTabWidget*>())
                    tabs->setCurrentIndex(tabs->indexOf(w->parentWidget()));
                w->setFocus();
                ASSERT_EQ(d->focusWidget(), w);
            }
            // Edit1 is changed so that a save would create the notes file, whose absence the end
            // of the loop checks.
            d->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("Ala"));
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            EXPECT_FALSE(d->isVisible());
        });
        // The dialog lives inside the lambda so it is destroyed before the checks; Modal::exec
        // runs the queued handler while the dialog is shown.
        const int result = [&] {
            DocumentInfoDialog dialog(services, nullptr);
            dialog.load(page);
            return Modal::exec(&dialog);
        }();
        EXPECT_TRUE(handled);
        EXPECT_EQ(result, QDialog::Rejected);
        // mainPagesShown stays empty: Enter showed no page.
        EXPECT_TRUE(services.mainPagesShown.isEmpty()) << services.mainPagesShown.join(u',').toStdString();
        EXPECT_FALSE(QFile::exists(notesPath(page)));
    }
}

TEST(DocumentInfoDialog, anUntitledDocumentGetsTheMessageAndAMissingPageItsOwn)
{
    FakeEditorServices services;
    // With no path in the services the document counts as unsaved, and showFor answers with this
    // message.
    Kit::prompt().expect(QStringLiteral("Bez zapisania nie ma oglądania:"), QMessageBox::Ok,
                         QStringLiteral("Musisz najpierw zapisać dokument na dysku"));
    DocumentInfoDialog::showFor(services);

    QTemporaryDir dir;
    services.path = dir.filePath(QStringLiteral("nie ma.html"));
    // A path to a missing file gets its own message, yet the dialog still opens and names the
    // file.
    Kit::prompt().expect(QStringLiteral("kestrune"), QMessageBox::Ok, QStringLiteral("Nie mogę pobrać informacji"));
    bool shown = false;
    Modal::queue(QStringLiteral("fdocinfo"), [&](QDialog* d) {
        shown = true;
        EXPECT_EQ(d->findChild<QLabel*>("Label2")->text(), QStringLiteral("nie ma.html"));
    });
    DocumentInfoDialog::showFor(services);
    EXPECT_TRUE(shown);
}

} // namespace
