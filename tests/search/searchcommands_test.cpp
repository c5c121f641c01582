// The "&Szukaj" commands and printing through the real main window.
#include "editor/documents/documents.h"
#include "editor/search/findwindow.h"
#include "editor/search/searchbridge.h"
#include "editor/search/searchcommands.h"
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString kTitle = QStringLiteral("Tervion Software: Kestrune 4.1 PHP");

class SearchInTheWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        MainOptions o;
        o.registryPath = Kit::registryPath();
        o.splashMs = 0;
        InstallSearchCommands(o.entryPoints);
        w = std::make_unique<MainWindow>(std::move(o));
        commands = w->commands().findChild<SearchCommands*>(QStringLiteral("searchCommands"));
        ASSERT_NE(commands, nullptr);
    }
    // Destroys the window at the end of each test; `commands` points to an object found under the
    // window, so it is only valid until this reset.
    void TearDown() override { w.reset(); }

    // A saved page, so its tab shows its file name.
    void openPage(const QString& name, const QString& text)
    {
        // The text is written as UTF-8 to a real file, so the document is opened as a saved file
        // rather than as a new, unnamed one.
        const QString path = Kit::tempDir() + u'/' + name;
        QFile f(path);
        // An ASSERT inside a void helper only returns from the helper; the calling test still goes
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        w->documents().OpenDocument(path);
        ASSERT_NE(w->CurrentEditor(), nullptr);
    }
    QAction* action(const char* name) { return w->commands().action(QString::fromLatin1(name)); }

    std::unique_ptr<MainWindow> w;
    SearchCommands* commands = nullptr;
};

// Runs pdftotext with "-" as the output, so the text arrives on standard output. It waits up to 60
// s and returns an empty string on a timeout, so the later `contains` checks fail instead of
// hanging.
QString pdfText(const QString& pdf, const QStringList& options)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), options + QStringList {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST_F(SearchInTheWindow, findAgainWaitsForTheFindButtonAndKeepsItsSelectionOnlyBit)
{
    w->documents().NewDocument({});
    DocumentEditor& e = *w->CurrentEditor();
    e.setText(QStringLiteral("jeden dwa jeden dwa jeden"));
    w->updateActions();
    EXPECT_TRUE(action("szukaj")->isEnabled());
    // No search has been confirmed in the find window yet, so "ponownie" starts disabled while
    // "szukaj" is enabled.
    EXPECT_FALSE(action("ponownie")->isEnabled());

    e.setSelection({1, 1}, {1, 16}); // "jeden dwa jeden"
    action("szukaj")->trigger();
    QPointer<FindWindow> window = w->findChild<FindWindow*>(QStringLiteral("findfrm"));
    ASSERT_NE(window, nullptr);
    // With text selected when the window opens, CheckBox4 (the selection-only bit named in the
    // test) starts ticked.
    EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("CheckBox4"))->isChecked());
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    Kit::click(box);
    Kit::type(box, QStringLiteral("jeden"));
    // SpeedButton1 searches within the selection, and the first "jeden" at column 1 is selected.
    Kit::click(window->findChild<QPushButton*>(QStringLiteral("SpeedButton1")));
    EXPECT_EQ(e.selectionStart(), (TextPos {1, 1}));
    // SpeedButton3 closes the window. The QPointer turns null only once the window is destroyed,
    // and QTRY_VERIFY runs the event loop until that happens.
    Kit::click(window->findChild<QPushButton*>(QStringLiteral("SpeedButton3")));
    QTRY_VERIFY(window.isNull());
    w->updateActions();
    EXPECT_TRUE(action("ponownie")->isEnabled());

    // Again within the selection only: the second "jeden" inside " dwa
    // jeden", then nothing in an empty selection, though a third follows.
    e.setSelection({1, 6}, {1, 16});
    action("ponownie")->trigger();
    // "jeden dwa " is 10 characters, so the second "jeden" starts at column 11, inside the
    // selection that begins at 6.
    EXPECT_EQ(e.selectionStart(), (TextPos {1, 11}));
    e.setSelection({1, 16}, {1, 16});
    // An empty selection at column 16 leaves no room to search. The third "jeden" at column 17
    // lies outside it and is not selected.
    action("ponownie")->trigger();
    EXPECT_FALSE(e.hasSelection());
    EXPECT_EQ(e.caret(), (TextPos {1, 16}));
}

TEST_F(SearchInTheWindow, goToLineMovesTheCaretKeepingItsColumnAndAWordIsNoLineNumber)
{
    w->documents().NewDocument({});
    DocumentEditor& e = *w->CurrentEditor();
    e.setText(QStringLiteral("pierwsza linia\ndruga\ntrzecia linia"));
    w->updateActions();
    e.setCaret(1, 10);
    const QString caption = QStringLiteral("Przejdź do linii:");
    // The prompts are scripted in the order they appear: first the line-number input answered
    // "trzy", then the message box that rejects it.
    Kit::prompt().expect(caption, QStringLiteral("trzy"), QStringLiteral("Podaj numer linii (zakres 0 - 3)"));
    Kit::prompt().expect(kTitle, QMessageBox::Ok, QStringLiteral("trzy to nie numer linii :)"));
    action("gotoline")->trigger();
    // A non-numeric answer leaves the caret where it was.
    EXPECT_EQ(e.caret(), (TextPos {1, 10}));

    const struct {
        const char* answer;
        TextPos caret;
    } cases[] = {
        {"3", {3, 10}},
        {"99", {3, 10}}, // past the end: the last line
        {"2", {2, 6}}, // the column clamped to the line
        {"0", {1, 6}},
        {"", {1, 6}}, // nothing
    };
    for (const auto& c : cases) {
        Kit::prompt().expect(caption, QString::fromLatin1(c.answer));
        action("gotoline")->trigger();
        EXPECT_EQ(e.caret(), c.caret) << c.answer;
    }
}

TEST_F(SearchInTheWindow, printingWritesTheTabCaptionAndEveryLineAtTheLeftMargin)
{
    // A missing pdftotext skips the test locally but fails it under CI.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        if (Kit::inCi())
            FAIL() << "pdftotext (poppler-utils) is missing";
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    }
    const QString pdf = Kit::tempDir() + QStringLiteral("/wydruk.pdf");
    // The factory makes printing write a high-resolution PDF at a known path, which pdftotext then
    // reads back.
    commands->setPrinterFactory([pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    });
    // The page is saved under a non-ASCII name because its tab caption, that file name, must
    // appear as the printed header.
    openPage(QStringLiteral("zażółć.html"), QStringLiteral("Pierwsza linia\n<p>Zażółć gęślą jaźń</p>\nostatnia"));
    w->updateActions();
    ASSERT_TRUE(action("print")->isEnabled());
    action("print")->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf));

    // With -layout, pdftotext keeps the page order, so comparing indexOf positions shows the
    // header printed above the first line.
    const QString layout = pdfText(pdf, {QStringLiteral("-layout")});
    EXPECT_TRUE(layout.contains(QStringLiteral("zażółć.html"))) << layout.toStdString();
    for (const char* line : {"Pierwsza linia", "<p>Zażółć gęślą jaźń</p>", "ostatnia"})
        EXPECT_TRUE(layout.contains(QString::fromUtf8(line))) << line << "\n"
                                                              << layout.toStdString();
    // The header stands above the text.
    EXPECT_LT(layout.indexOf(QStringLiteral("zażółć.html")), layout.indexOf(QStringLiteral("Pierwsza")));

    // 25 mm from the left edge is 70.9 pt.
    const QString boxes = pdfText(pdf, {QStringLiteral("-bbox")});
    // The -bbox output gives each word an xMin in points. Here 25 mm × 72 / 25.4 ≈ 70.87 pt,
    // checked within 1.5 pt.
    const QRegularExpression first(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>Pierwsza</word>"));
    const auto m = first.match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 70.87, 1.5);
}

TEST_F(SearchInTheWindow, withNoPrinterPrintingSaysSoAndWritesNothing)
{
    // A factory that returns a null printer stands for a system with no printer. print() then
    // returns false after a message box, and the printer-settings command shows its own box.
    commands->setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    w->documents().NewDocument({});
    Kit::prompt().expect(QStringLiteral("Drukowanie:"), QMessageBox::Ok, QStringLiteral("nie zainstalowano żadnej drukarki"));
    EXPECT_FALSE(commands->print());
    Kit::prompt().expect(QStringLiteral("Ustawienia drukarki:"), QMessageBox::Ok);
    action("Ustawieniadrukarki1")->trigger();
}
