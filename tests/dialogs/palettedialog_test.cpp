/*
 * These tests cover PaletteDialog, shown as "colorfrm", and PickHtmlColor, using palette files
 * that the fixture writes into a fresh program's "palety" data folder. There are three files: a
 * 250-colour default "Internet Explorer" palette, a short "Mała" palette given by colour names and
 * a $-hex value, and "Zła", whose second line differs. Tests act inside the modal dialog through
 * queued handlers. They click cells placed by PaletteGrid's geometry and answer typed-colour and
 * system-colour prompts through Kit::prompt. The checks cover the chosen slot, Label2's HTML text,
 * Panel1's colour and what the dialog returns. A missing or broken default palette must reach the
 * error box instead of a dialog.
 */
#include "editor/dialogs/common/htmlcolor.h"
#include "editor/dialogs/common/palettedialog.h"
#include "editor/services/glyphs.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "tests/dialogs/qtprint.h"
#include "tests/support/kit.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Slot n holds the colour value n * 0x010203 + 7, so every slot differs.
quint32 fixtureColor(int slot) { return quint32(slot) * 0x010203u + 7u; }

class ThePalette : public testing::Test {
protected:
    // Each file is CRLF-joined lines: a first line, the line that differs only for "Zła", the name
    // shown in the window title, then one colour per line. The default palette gives slots 0 to
    // 249 the value slot * 0x010203 + 7; for example slot 53 gets 0x356AA6 and slot 249 gets
    // 0xFAF4F2.
    void SetUp() override
    {
        Kit::freshProgramDir();
        QDir(DataPaths::data("palety")).removeRecursively();
        QDir().mkpath(DataPaths::data("palety"));
        QStringList lines {"Paleta kolorów", "RUDEDU1", "Testowa"};
        for (int i = 0; i < 250; ++i)
            lines << QString::number(fixtureColor(i));
        writePalette("Internet Explorer", lines);
        writePalette("Mała", {"x", "RUDEDU1", "Mała", "clRed", "$00FF00", "clBlue"});
        writePalette("Zła", {"x", "RUDEDU2", "Zła", "clRed"});
    }
    static void writePalette(const QString& name, const QStringList& lines)
    {
        // Inside a static void helper, ASSERT_TRUE only returns from the helper; the test goes on
        // with the failure recorded.
        ASSERT_TRUE(TextFile::saveText(DataPaths::data("palety/") + name + ".rgb", lines.join("\r\n")));
    }
    static void choosePalette(QDialog* d, const QString& name)
    {
        auto* box = d->findChild<QComboBox*>("ComboBox1");
        // findText returns -1 for a missing name, which leaves the box with no current item.
        // setCurrentIndex does not emit textActivated, so it is emitted by hand as the user's
        // choice would be.
        box->setCurrentIndex(box->findText(name));
        emit box->textActivated(box->currentText());
    }
    static QColor panelColor(QDialog* d)
    {
        return d->findChild<QLabel*>("Panel1")->palette().color(QPalette::Window);
    }
    static QString label2(QDialog* d) { return d->findChild<QLabel*>("Label2")->text(); }
    static QWidget* grid(QDialog* d) { return d->findChild<QWidget*>("DrawGrid1"); }
};

TEST_F(ThePalette, ClickOnColumnThreeRowTwoSelectsSlot53)
{
    // cellRect and slotAt are inverse for any point of a cell, corners included. A point 2 pixels
    // past the last cell's bottom-right corner maps to -1.
    EXPECT_EQ(PaletteGrid::slotAt(PaletteGrid::cellRect(53).center()), 53);
    EXPECT_EQ(PaletteGrid::slotAt(PaletteGrid::cellRect(0).topLeft()), 0);
    EXPECT_EQ(PaletteGrid::slotAt(PaletteGrid::cellRect(249).bottomRight()), 249);
    EXPECT_EQ(PaletteGrid::slotAt(PaletteGrid::cellRect(249).bottomRight() + QPoint(2, 2)), -1);

    PaletteDialog dlg;
    Modal::queue("colorfrm", [&](QDialog* d) {
        // The dialog opens on the default palette, named in the title by its third line, with
        // black shown.
        EXPECT_EQ(d->windowTitle(), "Paleta: Testowa");
        EXPECT_EQ(d->findChild<QComboBox*>("ComboBox1")->currentText(), "Internet Explorer");
        EXPECT_EQ(label2(d), "#000000");
        EXPECT_EQ(panelColor(d), QColor(Qt::black));
        // The main window's OK and cancel pictures, as on every dialog.
        EXPECT_EQ(d->findChild<QPushButton*>("SpeedButton1")->icon().pixmap(16).toImage(),
                  Glyphs::dialogButton(1).pixmap(16).toImage());
        EXPECT_EQ(d->findChild<QPushButton*>("SpeedButton2")->icon().pixmap(16).toImage(),
                  Glyphs::dialogButton(2).pixmap(16).toImage());
        // Column 3 and row 2 yield slot 53, which means 25 cells per row: 2 * 25 + 3. The point
        // lies 5 and 10 pixels inside that cell.
        const QPoint cell(PaletteGrid::kLine + 3 * (PaletteGrid::kCellWidth + PaletteGrid::kLine) + 5,
                          PaletteGrid::kLine + 2 * (PaletteGrid::kCellHeight + PaletteGrid::kLine) + 10);
        Kit::click(grid(d), Qt::LeftButton, {}, cell);
        EXPECT_EQ(label2(d), ColorToHtml(fixtureColor(53)));
        EXPECT_EQ(panelColor(d), fromColorValue(fixtureColor(53)));
        Kit::click(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    });
    ASSERT_TRUE(dlg.run());
    EXPECT_EQ(dlg.selectedSlot(), 53);
    EXPECT_EQ(dlg.htmlText(), ColorToHtml(fixtureColor(53)));
    EXPECT_EQ(dlg.color(), fixtureColor(53));
}

TEST_F(ThePalette, TabRunsFromThePaletteBoxToWstawAnulujAndTheColourButtons)
{
    PaletteDialog dlg;
    QWidget* w = dlg.findChild<QWidget*>("ComboBox1");
    QStringList order {w->objectName()};
    // Walks the focus chain from ComboBox1 and keeps only widgets that take focus by Tab, until
    // five names are collected.
    while (order.size() < 5) {
        w = w->nextInFocusChain();
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
    }
    EXPECT_EQ(order, QStringList({"ComboBox1", "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"}));
}

TEST_F(ThePalette, DoubleClickAcceptsAndEscCancels)
{
    Modal::queue("colorfrm", [&](QDialog* d) {
        // A double click on a cell accepts the dialog without a button, and PickHtmlColor returns
        // that slot's HTML text.
        Kit::doubleClick(grid(d), Qt::LeftButton, {}, PaletteGrid::cellRect(249).center());
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_EQ(PickHtmlColor(), ColorToHtml(fixtureColor(249)));

    Modal::queue("colorfrm", [&](QDialog* d) {
        // Esc cancels even after a colour was clicked, so nothing is picked. A bare Return
        // afterwards gives the black the dialog starts with.
        Kit::click(grid(d), Qt::LeftButton, {}, PaletteGrid::cellRect(1).center());
        Kit::key(d, Qt::Key_Escape);
    });
    EXPECT_EQ(PickHtmlColor(), std::nullopt);

    Modal::queue("colorfrm", [&](QDialog* d) { Kit::key(d, Qt::Key_Return); });
    EXPECT_EQ(PickHtmlColor(), QString("#000000"));
}

// A colour chosen, the user tabs to a button and presses Return: on
// "&Anuluj" nothing is picked; on the other buttons Enter stays "&Wstaw"
// (the colour buttons ask nothing).
TEST_F(ThePalette, ReturnOnAnulujCancelsAndOnTheOtherButtonsInserts)
{
    const struct {
        const char* button;
        std::optional<QString> picked;
    } cases[] = {
        {"SpeedButton2", std::nullopt},
        {"SpeedButton1", ColorToHtml(fixtureColor(5))},
        {"SpeedButton3", ColorToHtml(fixtureColor(5))},
        {"SpeedButton4", ColorToHtml(fixtureColor(5))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Modal::queue("colorfrm", [&](QDialog* d) {
            Kit::click(grid(d), Qt::LeftButton, {}, PaletteGrid::cellRect(5).center());
            auto* button = d->findChild<QPushButton*>(c.button);
            // Up to ten Tab presses move focus to the button. ASSERT_EQ inside the handler only
            // returns from the lambda, and the failure is still reported.
            for (int i = 0; i < 10 && d->focusWidget() != button; ++i)
                Kit::key(d, Qt::Key_Tab);
            ASSERT_EQ(d->focusWidget(), button);
            Kit::key(button, Qt::Key_Return);
            // Return closes the dialog on each of the four buttons; only the expected pick
            // differs.
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(PickHtmlColor(), c.picked);
    }
}

TEST_F(ThePalette, TypedColourKeepsTheTextAndColoursTheSelectedSwatch)
{
    PaletteDialog dlg;
    Modal::queue("colorfrm", [&](QDialog* d) {
        Kit::click(grid(d), Qt::LeftButton, {}, PaletteGrid::cellRect(7).center());
        Kit::prompt().expect("Wpisz swój kolor:", QString("blue"));
        Kit::click(d->findChild<QPushButton*>("SpeedButton3"), Qt::LeftButton);
        EXPECT_EQ(label2(d), "blue");
        EXPECT_EQ(panelColor(d), QColor(0, 0, 255));
        EXPECT_EQ(d->findChild<QLabel*>("Panel1")->palette().color(QPalette::WindowText), QColor(Qt::white))
            << "the panel's caption stays readable on dark blue";
        // Colour values keep red in the low byte, so "blue" becomes 0xFF0000 in slot 7 while
        // Label2 keeps the typed text.
        EXPECT_EQ(dlg.slotColor(7), 0xFF0000u);
        // The input box proposes what m_hexText shows.
        EXPECT_EQ(Kit::prompt().records().last().value, ColorToHtml(fixtureColor(7)));

        Kit::prompt().expect("Wpisz swój kolor:", QString("granatowy"));
        Kit::click(d->findChild<QPushButton*>("SpeedButton3"), Qt::LeftButton);
        EXPECT_EQ(label2(d), "granatowy");
        // An unknown name still sets Label2 but stores 0 in the slot.
        EXPECT_EQ(dlg.slotColor(7), 0u);

        // Cancel and an empty answer change nothing.
        Kit::prompt().expect("Wpisz swój kolor:", ScriptedPrompt::NoAnswer {});
        Kit::click(d->findChild<QPushButton*>("SpeedButton3"), Qt::LeftButton);
        Kit::prompt().expect("Wpisz swój kolor:", QString());
        Kit::click(d->findChild<QPushButton*>("SpeedButton3"), Qt::LeftButton);
        EXPECT_EQ(label2(d), "granatowy");

        Kit::prompt().expect("Wpisz swój kolor:", QString("#FF0000"));
        Kit::click(d->findChild<QPushButton*>("SpeedButton3"), Qt::LeftButton);
        EXPECT_EQ(panelColor(d), QColor(255, 0, 0));
        d->accept();
    });
    ASSERT_TRUE(dlg.run());
    EXPECT_EQ(dlg.htmlText(), "#FF0000");
    // "#FF0000" is stored as 0x0000FF, following the same byte order as "blue".
    EXPECT_EQ(dlg.color(), 0x0000FFu);
}

TEST_F(ThePalette, SystemColourDialogReplacesTheSelectedSwatch)
{
    PaletteDialog dlg;
    Modal::queue("colorfrm", [&](QDialog* d) {
        Kit::click(grid(d), Qt::LeftButton, {}, PaletteGrid::cellRect(30).center());
        Kit::prompt().expect("Kolor", QColor(0x12, 0x34, 0x56));
        Kit::click(d->findChild<QPushButton*>("SpeedButton4"), Qt::LeftButton);
        EXPECT_EQ(label2(d), "#123456");
        Kit::prompt().expect("Kolor", ScriptedPrompt::NoAnswer {});
        Kit::click(d->findChild<QPushButton*>("SpeedButton4"), Qt::LeftButton);
        EXPECT_EQ(label2(d), "#123456");
        d->accept();
    });
    ASSERT_TRUE(dlg.run());
    // "#123456" from the system dialog is stored as 0x563412; a cancelled second dialog leaves
    // both the label and the slot as they were.
    EXPECT_EQ(dlg.slotColor(30), 0x563412u);
    EXPECT_EQ(dlg.color(), 0x563412u);
}

TEST_F(ThePalette, ChoosingPalettesFromTheBox)
{
    PaletteDialog dlg;
    Modal::queue("colorfrm", [&](QDialog* d) {
        auto* box = d->findChild<QComboBox*>("ComboBox1");
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        EXPECT_EQ(names, QStringList({"Internet Explorer", "Mała", "Zła"}));

        choosePalette(d, "Mała");
        EXPECT_EQ(d->windowTitle(), "Paleta: Mała");
        // In "Mała", clRed fills slot 0 as 0x0000FF and clBlue fills slot 2 as 0xFF0000. Slot 3,
        // which the file does not give, stays 0.
        EXPECT_EQ(dlg.slotColor(0), 0x0000FFu);
        EXPECT_EQ(dlg.slotColor(2), 0xFF0000u);
        EXPECT_EQ(dlg.slotColor(3), 0u);

        // A wrong magic line: all black, caption as it was.
        choosePalette(d, "Zła");
        // With the wrong second line, every slot is reset to 0 but the title keeps the last good
        // palette's name.
        EXPECT_EQ(d->windowTitle(), "Paleta: Mała");
        for (int i = 0; i < Palette::kSlots; ++i)
            EXPECT_EQ(dlg.slotColor(i), 0u);
        d->reject();
    });
    EXPECT_FALSE(dlg.run());
}

TEST_F(ThePalette, MissingDefaultPaletteReachesTheErrorBoxAndNothingShows)
{
    ASSERT_TRUE(QFile::remove(DataPaths::data("palety/Internet Explorer.rgb")));
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok);
    // picked starts true and only PickHtmlColor's return could set it false, so a normal return
    // with nothing chosen would fail the check.
    bool picked = true;
    runGuarded([&] { picked = PickHtmlColor().has_value(); });
    EXPECT_TRUE(picked) << "the error left before the dialog returned";
    ASSERT_FALSE(Kit::prompt().records().isEmpty());
    EXPECT_EQ(Kit::prompt().records().last().caption, ErrorBox::caption());
}

TEST_F(ThePalette, InvalidLineInTheDefaultPaletteIsAnErrorToo)
{
    // An empty line among the colours makes the default palette invalid, and it must reach the
    // error box just as a missing file does.
    writePalette("Internet Explorer", {"x", "RUDEDU1", "Zepsuta", "clRed", "", "clBlue"});
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok);
    runGuarded([&] { PickHtmlColor(); });
}

} // namespace
