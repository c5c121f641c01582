/*
 * Drives the attributes dialog through modal callbacks: each test queues code for the dialog
 * "events_frm", then attr_getattr opens it for a tag and returns the attribute text built from
 * what the callback did. The fixture writes a tag definition, encoded in code page 1250, into the
 * program's data folder. It also hands the dialog a fake document whose script lines supply
 * handler candidates and whose selection setter is recorded. Helpers add two attributes and give
 * onClick a handler, so tests can compare what OK, Esc and the buttons keep.
 */
#include "editor/dialogs/common/attributesdialog.h"
#include "editor/services/glyphs.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/dialogs/qtprint.h"
#include "tests/support/kit.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>

namespace {

class EventsDialog : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        QDir().mkpath(DataPaths::data("definicje"));
        // After the title line, each attribute takes three lines: its name, its values split by
        // "|" or "not", and a caption. After ZDARZENIA each event takes two lines. ALIGN thus
        // offers three values and SRC offers none.
        const QString img = QStringLiteral(
            "Definicja znacznika IMG\r\n"
            "SRC\r\nnot\r\nAdres obrazka\r\n"
            "ALT\r\nnot\r\nTekst zastępczy\r\n"
            "ALIGN\r\ntop|middle|bottom\r\nWyrównanie\r\n"
            "BORDER\r\n0|1|2\r\nRamka\r\n"
            "ZDARZENIA\r\n"
            "onClick\r\nKliknięcie\r\n"
            "onMouseOver\r\nMysz nad obrazkiem\r\n");
        ASSERT_TRUE(TextFile::writeBytes(DataPaths::data("definicje/img.tdfa"), Codec::encode1250(img)));
    }

    // Each call builds a document whose callbacks read the fixture's current lines and selection.
    // Its setter both replaces the selection and appends it to selectionSets, so a test can tell
    // the dialog set the selection at all.
    AttributesDocument document()
    {
        AttributesDocument d;
        d.lines = [this] { return lines; };
        d.selection = [this] { return selection; };
        d.setSelection = [this](const AttributesSelection& s) {
            selection = s;
            selectionSets << s;
        };
        return d;
    }

    template <typename T>
    static T* child(QDialog* dlg, const char* name)
    {
        // EXPECT_NE rather than ASSERT_NE, because a gtest ASSERT can only return from a void
        // function; a missing widget is still reported by its name.
        T* w = dlg->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Adds two attributes: ALIGN chosen from its values, BORDER typed.
    static void addTwoAttributes(QDialog* dlg)
    {
        auto* names = child<QComboBox>(dlg, "ComboBox2");
        auto* values = child<QComboBox>(dlg, "ComboBox3");
        auto* add = child<QPushButton>(dlg, "SpeedButton1");
        // ALIGN's values from the definition, top|middle|bottom, fill the value box, so index 1 is
        // "middle".
        names->setCurrentIndex(names->findText("ALIGN"));
        EXPECT_EQ(values->count(), 3);
        EXPECT_EQ(values->itemText(1), "middle");
        values->setCurrentIndex(1);
        Kit::click(add, Qt::LeftButton);

        names->lineEdit()->clear();
        // Typing a name, rather than choosing it, must also refresh the value box: BORDER's 0|1|2
        // replace ALIGN's values.
        QTest::keyClicks(names->lineEdit(), "BORDER");
        ASSERT_EQ(values->count(), 3);
        values->setCurrentIndex(values->findText("1"));
        Kit::click(add, Qt::LeftButton);
    }

    // Gives onClick the first handler candidate.
    static void giveHandler(QDialog* dlg)
    {
        auto* bar = child<QToolBox>(dlg, "rmOutlookControl1");
        // Page 1 of the tool box holds the event list. Clicking the onClick row selects it, so the
        // handler chosen next goes to that row.
        bar->setCurrentIndex(1);
        auto* m_eventList = child<QTreeWidget>(dlg, "ev");
        QTreeWidgetItem* row = m_eventList->findItems("onClick", Qt::MatchExactly).value(0);
        ASSERT_NE(row, nullptr);
        Kit::click(m_eventList->viewport(), Qt::LeftButton, {}, m_eventList->visualItemRect(row).center());
        auto* handlers = child<QComboBox>(dlg, "ComboBox1");
        handlers->setCurrentIndex(0);
        // The row's second column shows the handler exactly as the candidate box lists it, leading
        // blank included.
        EXPECT_EQ(row->text(1), " pokaz(x)");
    }

    // Both the "function" and the indented "Function" lines give a candidate, as the first test's
    // handler list shows; the blank line and the tags give none.
    QStringList lines {"<script>", "function pokaz(x)", "", "  Function Ukryj()", "</script>"};
    // "pokaz" selected from its end back to its start.
    AttributesSelection selection {QPoint(10, 2), QPoint(5, 2)};
    QList<AttributesSelection> selectionSets;
};

TEST_F(EventsDialog, LoadsTheTagAndOkReturnsHandlersThenAttributes)
{
    AttributesDialog dlg(nullptr, document());
    QStringList seenNames, seenEvents, seenHandlers;
    // The callback runs while attr_getattr holds the dialog open, so everything about its widgets
    // must be read here, before it closes.
    Modal::queue("events_frm", [&](QDialog* d) {
        auto* names = child<QComboBox>(d, "ComboBox2");
        for (int i = 0; i < names->count(); ++i)
            seenNames << names->itemText(i);
        EXPECT_TRUE(names->currentText().isEmpty());
        auto* m_eventList = child<QTreeWidget>(d, "ev");
        for (int i = 0; i < m_eventList->topLevelItemCount(); ++i)
            seenEvents << m_eventList->topLevelItem(i)->text(0);
        auto* handlers = child<QComboBox>(d, "ComboBox1");
        for (int i = 0; i < handlers->count(); ++i)
            seenHandlers << handlers->itemText(i);
        // Compared as images because QIcon has no equality operator.
        EXPECT_EQ(child<QPushButton>(d, "SpeedButton4")->icon().pixmap(16).toImage(),
                  Glyphs::dialogButton(1).pixmap(16).toImage());
        addTwoAttributes(d);
        giveHandler(d);
        // Enter in a combo box is OK, not a new item.
        Kit::key(handlers->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    const QString text = dlg.attr_getattr("img");
    EXPECT_EQ(seenNames, QStringList({"SRC", "ALT", "ALIGN", "BORDER"}));
    EXPECT_EQ(seenEvents, QStringList({"onClick", "onMouseOver"}));
    EXPECT_EQ(seenHandlers, QStringList({" pokaz(x)", " Ukryj()"}));
    // Handlers come before attributes. Each is written as a blank, its name, "=" and the value in
    // quotes, and attributes keep the order they were added in.
    EXPECT_EQ(text, " onClick=\" pokaz(x)\" ALIGN=\"middle\" BORDER=\"1\"");
    EXPECT_EQ(AttributesDialog::loadedTag(), "img");
    // The selection is as it was, anchor and caret.
    EXPECT_EQ(selection, AttributesSelection({QPoint(10, 2), QPoint(5, 2)}));
    EXPECT_FALSE(selectionSets.isEmpty());
    // savedCaret keeps the second point, the caret, not the anchor.
    EXPECT_EQ(AttributesDialog::savedCaret(), QPoint(5, 2));
}

TEST_F(EventsDialog, EscReturnsTheAttributesWithoutHandlers)
{
    AttributesDialog dlg(nullptr, document());
    Modal::queue("events_frm", [&](QDialog* d) {
        addTwoAttributes(d);
        giveHandler(d);
        Kit::key(d, Qt::Key_Escape);
        EXPECT_EQ(d->result(), QDialog::Rejected);
    });
    // "IMG" in capitals still finds img.tdfa, since addTwoAttributes checks that ALIGN and BORDER
    // offer three values each. Esc drops the onClick handler but keeps both attributes.
    EXPECT_EQ(dlg.attr_getattr("IMG"), " ALIGN=\"middle\" BORDER=\"1\"");
}

TEST_F(EventsDialog, OneHandlerAndNothingElse)
{
    AttributesDialog dlg(nullptr, document());
    Modal::queue("events_frm", [&](QDialog* d) {
        giveHandler(d);
        // SpeedButton4 closes the dialog with the handler kept, though no attribute was added.
        Kit::click(child<QPushButton>(d, "SpeedButton4"), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.attr_getattr("img"), " onClick=\" pokaz(x)\"");
}

TEST_F(EventsDialog, RemoveClearAndEmptyValues)
{
    AttributesDialog dlg(nullptr, document());
    Modal::queue("events_frm", [&](QDialog* d) {
        auto* names = child<QComboBox>(d, "ComboBox2");
        auto* values = child<QComboBox>(d, "ComboBox3");
        auto* m_attributeList = child<QTreeWidget>(d, "atr");
        auto* add = child<QPushButton>(d, "SpeedButton1");
        names->setEditText("SRC");
        // SRC's values line is "not", so it offers nothing and is added with an empty value.
        EXPECT_EQ(values->count(), 0) << "\"not\" offers no values";
        Kit::click(add, Qt::LeftButton);
        names->setEditText("ALT");
        values->setEditText("opis");
        Kit::click(add, Qt::LeftButton);
        names->setEditText("TITLE");
        Kit::click(add, Qt::LeftButton);
        // The rows are SRC, ALT and TITLE in that order, so row 1 is ALT, which SpeedButton2 then
        // removes.
        ASSERT_EQ(m_attributeList->topLevelItemCount(), 3);
        m_attributeList->setCurrentItem(m_attributeList->topLevelItem(1));
        Kit::click(child<QPushButton>(d, "SpeedButton2"), Qt::LeftButton);
        EXPECT_EQ(m_attributeList->topLevelItemCount(), 2);
        d->accept();
    });
    EXPECT_EQ(dlg.attr_getattr("img"), " SRC=\"\" TITLE=\"\"") << "a name the file does not know offers no value";

    AttributesDialog again(nullptr, document());
    Modal::queue("events_frm", [&](QDialog* d) {
        child<QComboBox>(d, "ComboBox2")->setEditText("X");
        Kit::click(child<QPushButton>(d, "SpeedButton1"), Qt::LeftButton);
        // SpeedButton3 empties the attribute list, so OK returns an empty string.
        Kit::click(child<QPushButton>(d, "SpeedButton3"), Qt::LeftButton);
        d->accept();
    });
    EXPECT_EQ(again.attr_getattr("img"), "");
}

TEST_F(EventsDialog, WithoutADefinitionFileTypedNamesStillWork)
{
    AttributesDialog dlg(nullptr, document());
    Modal::queue("events_frm", [&](QDialog* d) {
        // Both lists start empty: with "../definicje/img" the dialog loads no definition, though
        // img.tdfa exists in the data folder.
        EXPECT_EQ(child<QComboBox>(d, "ComboBox2")->count(), 0);
        EXPECT_EQ(child<QTreeWidget>(d, "ev")->topLevelItemCount(), 0);
        child<QComboBox>(d, "ComboBox2")->setEditText("CLASS");
        EXPECT_EQ(child<QComboBox>(d, "ComboBox3")->count(), 0);
        child<QComboBox>(d, "ComboBox3")->setEditText("duzy");
        Kit::click(child<QPushButton>(d, "SpeedButton1"), Qt::LeftButton);
        d->accept();
    });
    // A path-like name reads nothing outside the data folder.
    EXPECT_EQ(dlg.attr_getattr("../definicje/img"), " CLASS=\"duzy\"");
}

TEST_F(EventsDialog, LongNamesShowWholeInBothLists)
{
    const QString marquee = QStringLiteral(
        "Definicja znacznika MARQUEE\r\n"
        "SCROLLAMOUNT\r\n1|2\r\nKrok\r\n"
        "ZDARZENIA\r\n"
        "onMouseDown\r\nNaciśnięcie\r\n");
    // The extra definition is written here, after SetUp, so only this test has a marquee tag.
    ASSERT_TRUE(TextFile::writeBytes(DataPaths::data("definicje/marquee.tdfa"), Codec::encode1250(marquee)));
    AttributesDialog dlg(nullptr, document());
    Modal::queue("events_frm", [&](QDialog* d) {
        auto* m_eventList = child<QTreeWidget>(d, "ev");
        auto* m_attributeList = child<QTreeWidget>(d, "atr");
        child<QComboBox>(d, "ComboBox2")->setEditText("SCROLLAMOUNT");
        Kit::click(child<QPushButton>(d, "SpeedButton1"), Qt::LeftButton);
        for (QTreeWidget* list : {m_eventList, m_attributeList}) {
            ASSERT_EQ(list->topLevelItemCount(), 1);
            const QTreeWidgetItem* row = list->topLevelItem(0);
            const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize);
            // The first column must be wider than the text plus a small icon, so neither long name
            // is cut; 100 pixels is the floor even for short names.
            const int needed = list->fontMetrics().horizontalAdvance(row->text(0)) + icon;
            EXPECT_GT(list->columnWidth(0), needed) << row->text(0).toStdString();
            EXPECT_GE(list->columnWidth(0), 100);
        }
        d->reject();
    });
    dlg.attr_getattr("marquee");
}

TEST_F(EventsDialog, NoDocumentOpenGivesNoCandidates)
{
    // Built without a document, the dialog has no script lines to take handlers from.
    AttributesDialog dlg;
    Modal::queue("events_frm", [&](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "ComboBox1")->count(), 0);
        d->reject();
    });
    // Rejected with nothing added, the result is empty.
    EXPECT_EQ(dlg.attr_getattr("img"), "");
}

} // namespace
