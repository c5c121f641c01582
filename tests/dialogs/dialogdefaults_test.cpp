/*
 * Checks that each dialog starts from the right field values and that its controls hold every
 * field without change. Each row in defaults() runs a check against a FakeEditorServices, usually
 * through startsAsAndBinds. That helper compares the fresh dialog's fields() to an expected
 * struct, writes an extreme struct with setFields(), and reads it back. Rows that have no fields
 * struct check text or individual controls directly.
 */
#include "editor/dialogs/common/dialogfields.h"
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/htmlcolor.h"
#include "editor/dialogs/markup/bodydialog.h"
#include "editor/dialogs/markup/fontdialogs.h"
#include "editor/dialogs/markup/linkdialogs.h"
#include "editor/dialogs/markup/metadialogs.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

namespace {

// The dialog's button-face colour in HTML form, which the font and marquee dialogs use as their
// starting colour text.
QString face(const QWidget& w) { return ColorToHtml(w.palette().color(QPalette::Button)); }

// One row per dialog: a fresh dialog's fields hold their intended start values,
// and fields written into the controls read back the same, extreme values
// included (Qt's own spin range and first combo item would change them).
struct DefaultsRow {
    const char* dialog;
    std::function<void(FakeEditorServices&)> check;
};

// The fresh callback receives the built dialog, so an expected start value can depend on it, as
// with face(). Both comparisons need operator== on Fields. A field that a control clamps or rounds
// makes the read-back differ.
template <typename Dialog, typename Fields>
void startsAsAndBinds(FakeEditorServices& s, std::function<Fields(const Dialog&)> fresh, const Fields& extreme)
{
    Dialog d(s);
    EXPECT_EQ(d.fields(), fresh(d));
    d.setFields(extreme);
    EXPECT_EQ(d.fields(), extreme);
}

std::vector<DefaultsRow> defaults()
{
    return {
        {"body",
         [](FakeEditorServices& s) {
             BodyMarkup::Fields e;
             e.background = true;
             e.backgroundFile = "tło ż.gif";
             e.bgcolor = {true, "red"};
             e.text = {false, "#123456"};
             e.link = {true, "#ABCDEF"};
             e.alink = {true, "Dark Blue"};
             e.vlink = {true, ""};
             // The limit constants, a negative height and an empty colour name check that no spin
             // range or combo list alters what was written.
             e.left = {true, DialogFields::kNoMinimum};
             e.top = {false, 300};
             e.width = {true, DialogFields::kNoMaximum};
             e.height = {true, -1};
             e.style = "color: ąę";
             e.kept = {"onload=\"a()\""};
             startsAsAndBinds<BodyDialog, BodyMarkup::Fields>(
                 s, [](const BodyDialog&) { return BodyMarkup::Fields {}; }, e);
         }},
        {"odnies",
         [](FakeEditorServices& s) {
             LinkMarkup::Fields e {"ftp://żółw", "a@b", "Temat ą", "kotwica", "_parent", "s", "", "x\ny || z"};
             startsAsAndBinds<HyperlinkDialog, LinkMarkup::Fields>(
                 s, [](const HyperlinkDialog&) { return LinkMarkup::Fields {}; }, e);
         }},
        {"komenytarz",
         [](FakeEditorServices& s) {
             CommentDialog d(s);
             EXPECT_EQ(d.text(), "");
             d.setText("a\nb | c");
             EXPECT_EQ(d.text(), "a\nb | c");
         }},
        {"atrtext",
         [](FakeEditorServices& s) {
             FontMarkup::FontFields e;
             e.sizeChoice = FontMarkup::ExactSize;
             e.size = -300;
             e.colour = true;
             e.colourText = "#102030";
             // Face names keep their order and duplicates, so "Arial" twice must come back twice.
             e.faces = {"Żółta", "Arial", "Arial"};
             e.style = "ś";
             e.selection = "a||b";
             startsAsAndBinds<FontDialog, FontMarkup::FontFields>(
                 s,
                 [](const FontDialog& d) {
                     FontMarkup::FontFields f;
                     f.colourText = face(d);
                     return f;
                 },
                 e);
         }},
        {"marquee",
         [](FakeEditorServices& s) {
             FontMarkup::MarqueeFields e;
             e.align = 1;
             e.direction = 0;
             e.behavior = 2;
             e.bgcolor = "#FEDCBA";
             e.amount = 10000;
             e.delay = 301;
             e.loop = 300;
             e.infinite = true;
             e.style = "ł";
             e.content = "Przesuwa się |";
             startsAsAndBinds<MarqueeDialog, FontMarkup::MarqueeFields>(
                 s,
                 [](const MarqueeDialog& d) {
                     FontMarkup::MarqueeFields f;
                     f.bgcolor = face(d);
                     return f;
                 },
                 e);
         }},
        {"MetaForm",
         [](FakeEditorServices& s) {
             // Positional aggregate: the values follow the declaration order of
             // MetaMarkup::Fields, with true and false alternating so a swapped pair of fields
             // would show.
             MetaMarkup::Fields e {false, "utf-8", true, -30, "https://x", true, "ą", false, "k", true, "e", false, "", true, "Ż"};
             startsAsAndBinds<MetaDialog, MetaMarkup::Fields>(
                 s, [](const MetaDialog&) { return MetaMarkup::Fields {}; }, e);
         }},
        {"setup_document",
         [](FakeEditorServices& s) {
             SetupDialog d(s);
             // The doctype combo holds seven entries and starts on the first entry of
             // MetaMarkup::doctypes().
             EXPECT_EQ(d.findChild<QComboBox*>("ComboBox1")->currentText(), MetaMarkup::doctypes().first());
             EXPECT_EQ(d.findChild<QComboBox*>("ComboBox1")->count(), 7);
             EXPECT_EQ(d.findChild<QLineEdit*>("Edit1")->text(), "");
             EXPECT_EQ(d.findChild<QLineEdit*>("Edit2")->text(), "");
             EXPECT_FALSE(d.findChild<QCheckBox*>("CheckBox1")->isChecked());
             EXPECT_FALSE(d.findChild<QCheckBox*>("CheckBox2")->isChecked());
         }},
    };
}

// Each parameter gets a fresh program folder and cleared extra attributes, so no saved state
// changes the start values.
class DialogDefaults : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        ExtraAttributes::clearAll();
    }
    FakeEditorServices services;
};

} // namespace

// The test name comes from each row's dialog string and the body is the row's own check.
TEST_P(DialogDefaults, StartAtTheirDefaultsAndBindEveryField) { defaults().at(GetParam()).check(services); }

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogDefaults, testing::Range(0, int(defaults().size())),
                         [](const testing::TestParamInfo<int>& info) { return std::string(defaults().at(info.param).dialog); });
