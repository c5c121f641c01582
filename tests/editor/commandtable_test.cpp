/*
 * Tests CommandTable: that its static rows mark document commands, that the document switch names
 * whole menus or toolbars, and that handlers given to setHandlers run members of a given object
 * and carry their conditions. The first two tests walk CommandTable::rows() and
 * documentSwitched(). The last two build a table on a bare QMainWindow and register a local
 * struct's members under handler names.
 */
#include "editor/window/commandtable.h"
#include "tests/support/kit.h"

#include <QMainWindow>
#include <QMenuBar>

namespace {

// The captions and hints of the commands that needed an open document when
// they were still matched by their texts; a row added later with one of
// them (such as "Tabele C&SV", "F&TP" or "W domyślnej &przeglądarce") must
// carry the document column.
const QStringList kDocumentMenuItems = {
    "Tabele C&SV",
    "W domyślnej &przeglądarce",
    "schemat szablonu aktualizującego się",
    "zapytanie do webmastera",
    "Zapi&sz",
    "Zapisz &jako",
    "Zapisz jako szab&lon",
    "Zapisz wszystkie &dokumenty",
    "F&TP",
    "&Zamknij plik",
    "Zamknij wsz&ystkie",
};
// Toolbar rows are matched by their hint text, menu rows by their caption.
const QStringList kDocumentButtons = {
    "Walidacja i porządkowanie HTML",
    "Pokaż informacje o dokumencie",
    "Weryfikuj odnośniki lokalne i globalne",
    "Edytuj arkusz stylów",
    "Edytuj styl dla znacznika",
    "Wstaw komentarz",
    "Sekcja BODY",
    "Sekcja META",
    "Wstaw obrazek",
    "Wstaw odnośnik",
    "Wklej",
    "Wytnij",
    "Kopiuj",
    "Drukuj kod dokumentu",
    "Zapisz wszystkie",
    "Zapisz dokument",
};

TEST(CommandRows, aRowWithTheCaptionOrHintOfADocumentCommandIsOne)
{
    // Counted so that the check below fails if the texts stop matching, rather than the loop
    // passing with no rows checked.
    int documentRows = 0;
    for (const Command& row : CommandTable::rows()) {
        // A row counts only with the menu flag and a caption, or the toolbar flag and a hint, so
        // no null text is converted.
        const bool byCaption = row.menu && row.caption && kDocumentMenuItems.contains(QString::fromUtf8(row.caption));
        const bool byHint = row.toolbar && row.hint && kDocumentButtons.contains(QString::fromUtf8(row.hint));
        if (byCaption || byHint) {
            EXPECT_TRUE(row.document) << row.name;
            ++documentRows;
        }
    }
    // The six of "&Plik" and the sixteen buttons that exist today.
    EXPECT_GE(documentRows, 22);
}

TEST(CommandRows, theDocumentSwitchTurnsThreeMenusAndSixToolbarsOffAsAWhole)
{
    QStringList menus;
    QStringList toolbars;
    for (const DocumentSwitched& s : CommandTable::documentSwitched()) {
        // Exactly one of menu and toolbar must be set; comparing their negations fails when both
        // or neither are set.
        EXPECT_NE(!s.menu, !s.toolbar) << "one of the two";
        if (s.menu)
            menus << QString::fromUtf8(s.menu);
        if (s.toolbar)
            toolbars << QString::fromUtf8(s.toolbar);
    }
    // The lists are compared in order, so the table's order matters as well.
    EXPECT_EQ(menus, (QStringList {"&Ogonki", "&Generatory", "&Znaczniki HTML"}));
    EXPECT_EQ(toolbars, (QStringList {"tlb_mm", "tlb_script", "tlb_forms", "tlb_tabele", "tlb_tekst", "tlb_php"}));
}

TEST(CommandRows, theTypedRegistrationRunsTheObjectsMemberAndDropsWhatItReturns)
{
    struct Feature {
        int opened = 0;
        bool saved = false;
        void open() { ++opened; }
        bool save() { return saved = true; }
    } feature;
    QMainWindow window;
    CommandTable table(&window, window.menuBar(), {});
    // Keyed by handler name: open returns nothing and save returns bool, and both register alike,
    // the bool being dropped.
    table.setHandlers(&feature, {{"Otwrz1Click", &Feature::open}, {"Zapisz1Click", &Feature::save}});
    EXPECT_TRUE(table.run("Otwrz1Click"));
    EXPECT_TRUE(table.run("Zapisz1Click"));
    EXPECT_EQ(feature.opened, 1);
    EXPECT_TRUE(feature.saved);
    // Nothing else answers, whatever the window has.
    EXPECT_FALSE(table.hasHandler("Pusty1Click"));
    EXPECT_FALSE(table.run("Pusty1Click"));
}

TEST(CommandRows, aRowsConditionComesWithItsHandlerAndFollowsTheObject)
{
    struct Feature {
        QString found;
        bool canRepeat() const { return !found.isEmpty(); }
        void repeat() { }
    } feature;
    QMainWindow window;
    CommandTable table(&window, window.menuBar(), {});
    // ponownieExecute gets a condition member; szukajExecute is a lambda that takes the object and
    // has no condition.
    table.setHandlers(&feature, {{"ponownieExecute", &Feature::repeat, &Feature::canRepeat}, {"szukajExecute", [](Feature& f) { f.found = QStringLiteral("tekst"); }}});
    // The condition is evaluated against the object's state at each query, so it follows found as
    // it changes.
    EXPECT_FALSE(table.conditionHolds("ponownieExecute"));
    // A row with no condition always holds.
    EXPECT_TRUE(table.conditionHolds("szukajExecute"));
    EXPECT_TRUE(table.run("szukajExecute"));
    EXPECT_TRUE(table.conditionHolds("ponownieExecute"));
    feature.found.clear();
    EXPECT_FALSE(table.conditionHolds("ponownieExecute"));
    // A row registered again without one needs nothing more.
    table.setHandlers(&feature, {{"ponownieExecute", &Feature::repeat}});
    // Registering the name again replaces the earlier entry, condition included.
    EXPECT_TRUE(table.conditionHolds("ponownieExecute"));
}

} // namespace
