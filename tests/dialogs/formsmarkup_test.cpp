/*
 * Checks the FormsMarkup builders directly, with no widgets: the INPUT tag for each kind, which
 * fields each kind shows, and the texts of form, textarea, select, ordered, unordered and
 * definition lists, plus the sort order. Most cases are built with DialogTest::with and set only
 * the fields that matter to them, so the expected strings also show what default fields produce.
 * Tags open and close with "\r", and C marks where the builder leaves the caret.
 */
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/forms/formsmarkup.h"
#include "tests/dialogs/dialogtesthelpers.h"
#include "tests/support/kit.h"

using namespace FormsMarkup;

using DialogTest::with;

namespace {

// Caret marker appended by the builders, as in the dialog tests.
const QChar C = MarkupText::Caret;

// Every field of the "&Obiekty" page filled, also those the kind hides.
InputFields everyField()
{
    InputFields f;
    f.name = "n";
    f.value = "v";
    f.size = 5;
    f.maxLength = 9;
    f.align = "LEFT";
    f.readOnly = f.disabled = f.checked = true;
    // Tab ticked with index 3 and hot key ticked with "K" make both TABINDEX and ACCESSKEY appear
    // in the shared tail.
    f.tab = true;
    f.tabIndex = 3;
    f.hotKey = true;
    f.accessKey = "K";
    f.style = "color: red";
    return f;
}

} // namespace

TEST(FormsMarkup, EachInputKindWritesOnlyItsAttributesInItsOrder)
{
    // Every kind here except Hidden ends with this same tail.
    const QString common = " TABINDEX=\"3\" ACCESSKEY=\"K\" STYLE=\"color: red\">";
    // Order differs by kind. TEXT and PASSWORD put ALIGN after MAXLENGTH, and the button kinds and
    // IMAGE put it right after type. Only TEXT and PASSWORD write MAXLENGTH, and only CHECKBOX and
    // RADIO write CHECKED. IMAGE writes the value as SRC with no SIZE, and HIDDEN writes just NAME
    // and VALUE.
    const std::pair<InputKind, QString> cases[] = {
        {InputKind::Text, "<INPUT type=\"TEXT\" NAME=\"n\" VALUE=\"v\" SIZE=\"5\" MAXLENGTH=\"9\" ALIGN=\"LEFT\" DISABLED READONLY" + common},
        {InputKind::Password, "<INPUT type=\"PASSWORD\" NAME=\"n\" VALUE=\"v\" SIZE=\"5\" MAXLENGTH=\"9\" ALIGN=\"LEFT\" DISABLED READONLY" + common},
        {InputKind::Hidden, "<INPUT type=\"HIDDEN\" NAME=\"n\" VALUE=\"v\">"},
        {InputKind::CheckBox, "<INPUT type=\"CHECKBOX\" NAME=\"n\" VALUE=\"v\" SIZE=\"5\" ALIGN=\"LEFT\" CHECKED DISABLED READONLY" + common},
        {InputKind::Radio, "<INPUT type=\"RADIO\" NAME=\"n\" VALUE=\"v\" SIZE=\"5\" ALIGN=\"LEFT\" CHECKED DISABLED READONLY" + common},
        {InputKind::File, "<INPUT type=\"FILE\" NAME=\"n\" VALUE=\"v\" SIZE=\"5\" ALIGN=\"LEFT\" DISABLED READONLY" + common},
        {InputKind::Button, "<INPUT type=\"BUTTON\" ALIGN=\"LEFT\" NAME=\"n\" VALUE=\"v\" SIZE=\"5\" DISABLED" + common},
        {InputKind::Reset, "<INPUT type=\"RESET\" ALIGN=\"LEFT\" NAME=\"n\" VALUE=\"v\" SIZE=\"5\" DISABLED" + common},
        {InputKind::Submit, "<INPUT type=\"SUBMIT\" ALIGN=\"LEFT\" NAME=\"n\" VALUE=\"v\" SIZE=\"5\" DISABLED" + common},
        {InputKind::Image, "<INPUT type=\"IMAGE\" ALIGN=\"LEFT\" NAME=\"n\" SRC=\"v\" DISABLED" + common},
    };
    for (const auto& [kind, expected] : cases)
        EXPECT_EQ(input(kind, everyField()), expected) << int(kind);
}

TEST(FormsMarkup, InputFieldsLeftAtTheirStartAndTheTabAndHotKeyBoxes)
{
    // With default fields, an empty ALIGN is still written for TEXT, while an empty name or value
    // is left out.
    EXPECT_EQ(input(InputKind::Text, {}), "<INPUT type=\"TEXT\" ALIGN=\"\">");
    // For SUBMIT a filled name goes after ALIGN.
    EXPECT_EQ(input(InputKind::Submit, with<InputFields>([](auto& f) { f.name = "a"; })),
              "<INPUT type=\"SUBMIT\" ALIGN=\"\" NAME=\"a\">");
    // A tab value with the box unticked, or ticked at 0, writes nothing.
    EXPECT_EQ(input(InputKind::Text, with<InputFields>([](auto& f) { f.tabIndex = 4; })), "<INPUT type=\"TEXT\" ALIGN=\"\">");
    EXPECT_EQ(input(InputKind::Text, with<InputFields>([](auto& f) { f.tab = true; })), "<INPUT type=\"TEXT\" ALIGN=\"\">");
    // The hot key ticked with no letter still writes ACCESSKEY; a letter alone does not.
    EXPECT_EQ(input(InputKind::Text, with<InputFields>([](auto& f) { f.hotKey = true; })),
              "<INPUT type=\"TEXT\" ALIGN=\"\" ACCESSKEY=\"\">");
    EXPECT_EQ(input(InputKind::Text, with<InputFields>([](auto& f) { f.accessKey = "B"; })), "<INPUT type=\"TEXT\" ALIGN=\"\">");
}

TEST(FormsMarkup, KindsShowTheirFields)
{
    // One flag per InputVisibility field, in the same order as the tuple compared below.
    struct Row {
        InputKind kind;
        bool align, size, maxLength, common, readOnly, checked;
        const char* caption;
    };
    const Row rows[] = {
        {InputKind::Text, true, true, true, true, true, false, "Wartosc:"},
        {InputKind::Password, true, true, true, true, true, false, "Wartosc:"},
        {InputKind::Hidden, false, false, false, false, false, false, "Wartosc:"},
        {InputKind::CheckBox, true, true, false, true, true, true, "Wartosc:"},
        {InputKind::Radio, true, true, false, true, true, true, "Wartosc:"},
        {InputKind::File, true, true, false, true, true, false, "Wartosc:"},
        {InputKind::Button, true, true, false, true, false, false, "Wartosc:"},
        {InputKind::Reset, true, true, false, true, false, false, "Wartosc:"},
        {InputKind::Submit, true, true, false, true, false, false, "Wartosc:"},
        {InputKind::Image, true, false, false, true, false, false, "Źródlo obrazka:"},
    };
    for (const Row& r : rows) {
        const InputVisibility v = visibility(r.kind);
        EXPECT_EQ(std::tuple(v.align, v.size, v.maxLength, v.common, v.readOnly, v.checked),
                  std::tuple(r.align, r.size, r.maxLength, r.common, r.readOnly, r.checked))
            << int(r.kind);
        // Only IMAGE has the image-source caption; every other kind shows the value caption.
        EXPECT_EQ(v.valueCaption, QString::fromUtf8(r.caption));
    }
    const QStringList keys = accessKeys();
    // Twenty-four keys: the 26 letters A to Z without Q and V.
    EXPECT_EQ(keys.size(), 24);
    EXPECT_FALSE(keys.contains("Q"));
    EXPECT_FALSE(keys.contains("V"));
    EXPECT_EQ(keys.first(), "A");
    EXPECT_EQ(keys.last(), "Z");
}

TEST(FormsMarkup, FormWrapsTheListAndTheSelection)
{
    const QString end = QStringLiteral("\r") + C + "</FORM>";
    EXPECT_EQ(form({}), "<FORM ACTION=\"http://\">" + end);
    EXPECT_EQ(form(with<FormFields>([](auto& f) { f.action.clear(); })), "<FORM>" + end);
    // Attributes come in the order METHOD, TARGET, ENCTYPE, ACCEPT-CHARSET, ACCEPT, STYLE. The
    // extra text is appended as given, with its own leading space. The selection follows the
    // opening tag, with its pipes unchanged.
    EXPECT_EQ(form(with<FormFields>([](auto& f) {
                  f.method = "POST";
                  f.target = "_blank";
                  f.enctype = "utf-8";
                  f.acceptCharset = "iso-8859-2";
                  f.accept = "image/png";
                  f.style = "margin: 0";
                  f.extra = " onSubmit=\"a||b\"";
                  f.selection = "zaznaczone | tu";
              })),
              "<FORM ACTION=\"http://\" METHOD=\"POST\" TARGET=\"_blank\" ENCTYPE=\"utf-8\" ACCEPT-CHARSET=\"iso-8859-2\" "
              "ACCEPT=\"image/png\" STYLE=\"margin: 0\" onSubmit=\"a||b\">zaznaczone | tu"
                  + end);
    // The list: every line with CR LF, hand-typed lines as they stand, a final
    // line break adding no empty line.
    EXPECT_EQ(form(with<FormFields>([](auto& f) { f.list = "<INPUT type=\"TEXT\" NAME=\"a\" ALIGN=\"\">"; })),
              "<FORM ACTION=\"http://\"><INPUT type=\"TEXT\" NAME=\"a\" ALIGN=\"\">\r\n" + end);
    // A trailing newline in the list adds no empty line, and leading spaces and pipes stay as
    // typed.
    EXPECT_EQ(form(with<FormFields>([](auto& f) { f.list = "<BR>\n  ręcznie |\n"; })),
              "<FORM ACTION=\"http://\"><BR>\r\n  ręcznie |\r\n" + end);
    // listLines splits on "\n": empty text gives no lines, a final "\n" is dropped and an inner
    // empty line is kept.
    EXPECT_EQ(listLines(""), QStringList());
    EXPECT_EQ(listLines("a\n"), QStringList({"a"}));
    EXPECT_EQ(listLines("a\n\nb"), QStringList({"a", "", "b"}));
}

TEST(FormsMarkup, Textarea)
{
    const QString end = QStringLiteral("\r") + C + "</TEXTAREA>";
    // The text sits between the "\r" after the opening tag and the "\r" before the caret, with its
    // own "\n" line breaks unchanged.
    EXPECT_EQ(textarea({}), "<TEXTAREA>\r" + end);
    // Here the extra text follows STYLE after an extra space, giving two spaces, unlike the single
    // space in the form tag.
    EXPECT_EQ(textarea(with<TextareaFields>([](auto& f) {
                  f.name = "opis";
                  f.cols = 40;
                  f.rows = 5;
                  f.readOnly = true;
                  f.style = "width: 100%";
                  f.extra = " WRAP=\"soft\"";
                  f.text = "pierwszy || wiersz\ndrugi\n";
              })),
              "<TEXTAREA NAME=\"opis\" COLS=\"40\" ROWS=\"5\" READONLY STYLE=\"width: 100%\"  WRAP=\"soft\">\r"
              "pierwszy || wiersz\ndrugi\n"
                  + end);
}

TEST(FormsMarkup, SelectKeepsItsOptionsInOrder)
{
    // With no options the select is just the opening tag, "\r", the closing tag and the caret.
    EXPECT_EQ(select({}), QStringLiteral("<SELECT>\r</SELECT>") + C);
    // Each option is indented four spaces and ends in "\r". An empty value still writes VALUE="".
    // The selection goes after </SELECT>, before the caret.
    EXPECT_EQ(select(with<SelectFields>([](auto& f) {
                  f.name = "kraj";
                  f.size = 3;
                  f.multiple = true;
                  f.tab = true;
                  f.tabIndex = 2;
                  f.style = "color: red";
                  f.extra = " onChange=\"go()\"";
                  f.options = {{"Polska", "pl"}, {"Bez wartości", ""}, {"a|b", "c||d"}};
                  f.selection = "dalej |";
              })),
              QStringLiteral("<SELECT NAME=\"kraj\" SIZE=\"3\" MULTIPLE TABINDEX=\"2\" STYLE=\"color: red\" onChange=\"go()\">\r"
                             "    <OPTION VALUE=\"pl\">Polska</OPTION>\r"
                             "    <OPTION VALUE=\"\">Bez wartości</OPTION>\r"
                             "    <OPTION VALUE=\"c||d\">a|b</OPTION>\r"
                             "</SELECT>dalej |")
                  + C);
    // The tab box unticked or at 0 writes no TABINDEX.
    EXPECT_EQ(select(with<SelectFields>([](auto& f) { f.tabIndex = 2; })), QStringLiteral("<SELECT>\r</SELECT>") + C);
    EXPECT_EQ(select(with<SelectFields>([](auto& f) { f.tab = true; })), QStringLiteral("<SELECT>\r</SELECT>") + C);
}

TEST(FormsMarkup, OrderedAndUnorderedLists)
{
    // Default fields give UL with an empty TYPE. OL always writes START, even at 0, while UL never
    // does, even with start 7. The type is looked up by position in that kind's names, so position
    // 3 on OL gives "I".
    const std::pair<ListFields, QString> cases[] = {
        {{}, "<UL TYPE=\"\">\r</UL>"},
        {with<ListFields>([](auto& f) { f.kind = 0; f.type = 3; f.start = 5; }), "<OL TYPE=\"I\" START=\"5\">\r</OL>"},
        {with<ListFields>([](auto& f) { f.kind = 0; }), "<OL TYPE=\"\" START=\"0\">\r</OL>"},
        {with<ListFields>([](auto& f) { f.kind = 1; f.type = 2; f.start = 7; f.compact = true; }),
         "<UL TYPE=\"square\" COMPACT>\r</UL>"},
        // A type position the UL names do not reach gives an empty value.
        {with<ListFields>([](auto& f) { f.kind = 1; f.type = 4; }), "<UL TYPE=\"\">\r</UL>"},
        {with<ListFields>([](auto& f) {
             f.kind = 0;
             f.type = 0;
             f.style = "color: red";
             f.extra = " ID=\"x\"";
             // Each item, an empty one too, gets a "   <LI>" line ending in "\r".
             f.items = {"jeden", "", "a|b"};
         }),
         "<OL TYPE=\"1\" START=\"0\" STYLE=\"color: red\" ID=\"x\">\r   <LI>jeden\r   <LI>\r   <LI>a|b\r</OL>"},
    };
    for (const auto& [fields, expected] : cases)
        EXPECT_EQ(list(fields), expected);
    // Three unordered type names, in the order that the type positions above index.
    EXPECT_EQ(typeNames(false), QStringList({"dyski", "kólka", "kwadraty"}));
    EXPECT_EQ(typeNames(true).size(), 5);
}

TEST(FormsMarkup, DefinitionLists)
{
    // Without a style the DL tag keeps a space before ">". Each row writes DT indented three
    // spaces and DD indented six, even when its cells are empty.
    EXPECT_EQ(definitionList(with<DefinitionFields>([](auto& f) { f.rows = {{}, {}}; })),
              "<DL >\r   <DT>\r      <DD>\r   <DT>\r      <DD>\r</DL>");
    EXPECT_EQ(definitionList(with<DefinitionFields>([](auto& f) {
                  f.style = "margin: 0";
                  f.extra = " ID=\"d\"";
                  f.rows = {{"HTML", "język stron"}};
              })),
              "<DL STYLE=\"margin: 0\"  ID=\"d\">\r   <DT>HTML\r      <DD>język stron\r</DL>");
}

TEST(FormsMarkup, SortIsPolishAndIgnoresCase)
{
    // Case is ignored and Polish letters sort after their base letter: ą after a and Ala, before
    // b. b and B, equal when case is ignored, keep their input order here.
    EXPECT_EQ(sorted({"b", "ą", "Ź", "a", "z", "B", "ćma", "Ala"}),
              QStringList({"a", "Ala", "ą", "b", "B", "ćma", "z", "Ź"}));
}
