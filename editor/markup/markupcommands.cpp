/*
 * Turns command keys into edits of the current document. Three tables (fixed texts, open and close
 * pairs, tags to wrap) and a list of special rows are built once into handlers(), and run() looks
 * a key up among them. Almost every edit goes through EditorServices, mainly InsertText or
 * WrapSelection; only the paste-as-list and remove-all-tags rows write into the editor directly.
 * Markup built around the selection marks the caret with kCaret, so a "|" inside the selection
 * stays text. The clock and the clicked caption are set from outside, which lets the date and the
 * caption be supplied.
 */
#include "editor/markup/markupcommands.h"

#include "editor/markup/markuptexts.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"

#include <iterator>
#include <vector>

namespace {

// Where the caret ends in markup built around the selection: a "|" in the
// selected text stays text.
const QChar kCaret = QChar(0xE000);

// A key and a text inserted as it stands, including its "|" caret mark.
struct Fixed {
    const char* key;
    const char* text;
};

// Fixed texts keep the "|" caret rule of InsertText.
const Fixed kFixed[] = {
    {"ylkonowalinia1Click", "<br>"},
    {"Poniejdolewej1Click", "<br clear=\"left\">"},
    {"Poniejdoprawej1Click", "<br clear=\"right\">"},
    {"Poniejobamarginesy1Click", "<BR CLEAR=\"ALL\">"},
    {"Spacjanbsp1Click", "&nbsp;"},
    {"Poziomalinia1Click", "<HR>"},
    {"Pustyznacznik1Click", "<|>"},
    {"Poletekstowe1Click", "<INPUT TYPE=\"TEXT\" NAME=\"|\" VALUE=\"\">"},
    {"Polehasa1Click", "<INPUT TYPE=\"PASSWORD\" NAME=\"|\" VALUE=\"\">"},
    {"Poleukryte1Click", "<INPUT TYPE=\"HIDDEN\" NAME=\"|\" VALUE=\"\">"},
    {"Opcjaradio1Click", "<INPUT TYPE=\"RADIO\" NAME=\"|\" VALUE=\"\">"},
    {"Opcjacheckbox1Click", "<INPUT TYPE=\"CHECKBOX\" NAME=\"|\" VALUE=\"\">"},
    {"PrzyciskWylij1Click", "<INPUT TYPE=\"SUBMIT\" NAME=\"|\" VALUE=\"Ok\">"},
    {"PrzyciskWyczy1Click", "<INPUT TYPE=\"RESET\" NAME=\"|\" VALUE=\"Anuluj\">"},
    {"ToolbarButton9756Click", "<?PHP|\rPHP?>"},
    {"schematszablonuaktualizujcegosi1Click",
     "<!--HEADER-->\rTutaj umiesc naglowek swojego szablonu\r<!--/HEADER-->\r\r<!--CursorPleaseHere-->\r\r"
     "<!--FOOTER-->\rTutaj umiesc stopke swojego szablonu\r<!--/FOOTER-->"},
    {"zapytaniedowebmastera1Click", "%%zapytanie do webmastera, ktore zostanie zastapione podanym tekstem%%"},
};

// Tags placed around the selected text, with the caret put just before the closing tag.
struct Pair {
    const char* key;
    const char* open;
    const char* close;
};

const Pair kPairs[] = {
    {"Nowyakapit1Click", "<p>", "</p>"},
    {"Dolewej1Click", "<P ALIGN=\"LEFT\">", "</P>"},
    {"Narodek1Click", "<P ALIGN=\"CENTER\">", "</P>"},
    {"Doprawej1Click", "<P ALIGN=\"RIGHT\">", "</P>"},
    {"Justowanie1Click", "<P ALIGN=\"JUSTIFY\">", "</P>"},
    {"ZnacznikSPAN1Click", "<SPAN>", "</SPAN>"},
    {"FragmentdodanyINS1Click", "<INS>", "</INS>"},
    {"FragmentusunietyDEL1Click", "<DEL>", "</DEL>"},
    {"poziom11Click", "<H1>", "</H1>"},
    {"poziom21Click", "<H2>", "</H2>"},
    {"poziom31Click", "<H3>", "</H3>"},
    {"poziom41Click", "<H4>", "</H4>"},
    {"poziom51Click", "<H5>", "</H5>"},
    {"poziom61Click", "<H6>", "</H6>"},
    {"PogrubionyB1Click", "<B>", "</B>"},
    {"PochylonyI1Click", "<I>", "</I>"},
    {"PodkrelonyU1Click", "<U>", "</U>"},
    {"PrzekreslonySTRIKE1Click", "<STRIKE>", "</STRIKE>"},
    {"MigajcyBLINK1Click", "<BLINK>", "</BLINK>"},
    {"CzcionkanieproporcjonalnaTT1Click", "<TT>", "</TT>"},
    {"WiekszaczcionkaBIG1Click", "<BIG>", "</BIG>"},
    {"MniejszaczcionkaSMALL1Click", "<SMALL>", "</SMALL>"},
    {"ekstsformatowanyPRE1Click", "<PRE>", "</PRE>"},
    {"IndeksgrnySUP1Click", "<SUP>", "</SUP>"},
    {"IndeksdolnySUB1Click", "<SUB>", "</SUB>"},
    {"WyrnionyEM1Click", "<EM>", "</EM>"},
    {"MocnowyrnionySTRONG1Click", "<STRONG>", "</STRONG>"},
};

// A tag passed to WrapSelection with no attributes.
struct Wrap {
    const char* key;
    const char* tag;
};

const Wrap kWraps[] = {
    {"CytatodwolaniedoinnychrdelCITE1Click", "CITE"},
    {"DefinicjaDFN1Click", "DFN"},
    {"KodCODE1Click", "CODE"},
    {"PrzykadowewyjcieSAMP1Click", "SAMP"},
    {"ekstwprowadzanyzklawiaturyKBD1Click", "KBD"},
    {"ZmiennaprogramuVAR1Click", "VAR"},
    {"SkrtABBR1Click", "ABBR"},
    {"AkronimACRONYM1Click", "ACRONYM"},
    {"CytatQ1Click", "Q"},
    {"BlokcytatuBLOCKQUOTE1Click", "BLOCKQUOTE"},
    {"FRAMESET1Click", "FRAMESET"},
    {"FRAME1Click", "FRAME"},
    {"NOFRAMES1Click", "NOFRAMES"},
    {"Pywajcaramka1Click", "IFRAME"},
    {"ElementlistyLI1Click", "LI"},
    {"NumerowanaOL1Click", "OL"},
    {"NienumerowanaUL1Click", "UL"},
    {"DefinicyjnaDL1Click", "DL"},
    {"abelaTABLE1Click", "TABLE"},
    {"WierszTR1Click", "TR"},
    {"NagwekTH1Click", "TH"},
    {"KomrkaTD1Click", "TD"},
    {"NagwekTHEAD1Click", "THEAD"},
    {"ZawartoTBODY1Click", "TBODY"},
    {"StopkaTFOOT1Click", "TFOOT"},
    {"KolumnyCOL1Click", "COL"},
    {"GrupakolumnCOLGROUP1Click", "COLGROUP"},
};

// The tables hold UTF-8 literals, so each one is converted here.
QString str(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The default clock reads the current local date and time; setClock replaces it.
MarkupCommands::MarkupCommands(EditorServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

// Built once on the first call and kept for the rest of the program, so the returned span stays
// valid. The rows come in this order: fixed texts, pairs, wraps, then the special rows. run()
// takes the first row whose key matches.
std::span<const CommandHandler<MarkupCommands>> MarkupCommands::handlers()
{
    using Row = CommandHandler<MarkupCommands>;
    static const std::vector<Row> rows = [] {
        std::vector<Row> out;
        for (const Fixed& f : kFixed)
            out.push_back({f.key, [text = str(f.text)](MarkupCommands& c) { c.m_services.InsertText(text); }});
        for (const Pair& p : kPairs)
            out.push_back({p.key, [open = str(p.open), close = str(p.close)](MarkupCommands& c) {
                               // For example, "<B>" with "abc" selected gives "<B>abc", then
                               // kCaret, then "</B>". With nothing selected the tags are inserted
                               // empty and the caret lands between them.
                               c.m_services.InsertText(open + c.selectedText() + kCaret + close);
                           }});
        for (const Wrap& w : kWraps)
            out.push_back({w.key, [tag = str(w.tag)](MarkupCommands& c) { c.m_services.WrapSelection(tag, QString()); }});
        // These helpers return a handler that captures its own converted tags, so each row carries
        // its pair.
        const auto pasteBetween = [](const char* open, const char* close) {
            return [open = str(open), close = str(close)](MarkupCommands& c) { c.pasteBetween(open, close); };
        };
        const auto pasteAsList = [](const char* open, const char* close) {
            return [open = str(open), close = str(close)](MarkupCommands& c) { c.pasteAsList(open, close); };
        };
        // Rows with a third member are enabled only when that check holds, such as something to
        // paste or a selection; the other rows have no check.
        const Row others[] = {
            {"Szkieletformularza1Click", &MarkupCommands::formSkeleton},
            {"HTTPPOSTVARS1Click", &MarkupCommands::insertClickedCaption},
            {"nakomenatrzExecute", pasteBetween("<!--", "-->"), &MarkupCommands::canPaste},
            {"pretekstExecute", pasteBetween("<pre>", "</pre>"), &MarkupCommands::canPaste},
            {"naakapitowyExecute", pasteBetween("<p style=\"\">", "</p>"), &MarkupCommands::canPaste},
            {"naliste1Execute", pasteAsList("<OL>", "</OL>"), &MarkupCommands::canPaste},
            {"naliste2Execute", pasteAsList("<UL>", "</UL>"), &MarkupCommands::canPaste},
            {"obejmijPExecute", &MarkupCommands::styledParagraph, &MarkupCommands::hasSelection},
            {"naliniebrExecute", &MarkupCommands::linesWithBreaks, &MarkupCommands::hasSelection},
            {"usunwszystkieExecute", &MarkupCommands::removeAllTags},
            {"idatetimeExecute", [](MarkupCommands& c) { c.m_services.InsertText(MarkupTexts::dateTime(c.m_clock())); }},
            {"ostatnio_WstawioneExecute", [](MarkupCommands& c) { c.m_services.InsertText(c.m_services.LastInserted()); },
             &MarkupCommands::hasSomethingToRepeat},
            {"DoklejarkuszstylwCSS1Click", &MarkupCommands::attachStyleSheet},
        };
        out.insert(out.end(), std::begin(others), std::end(others));
        return out;
    }();
    return rows;
}

// This is a linear search by key. A match runs the handler without checking the row's condition
// and returns true; an unknown key returns false.
bool MarkupCommands::run(const QString& key)
{
    for (const CommandHandler<MarkupCommands>& row : handlers())
        if (key == row.key) {
            row.run(*this);
            return true;
        }
    return false;
}

bool MarkupCommands::hasSelection() const
{
    DocumentEditor* editor = m_services.CurrentEditor();
    return editor && editor->hasSelection();
}

bool MarkupCommands::canPaste() const
{
    DocumentEditor* editor = m_services.CurrentEditor();
    return editor && editor->canPaste();
}

// Repeating is offered only when the last insertion is not empty.
bool MarkupCommands::hasSomethingToRepeat() const { return !m_services.LastInserted().isEmpty(); }

// Read only by the commands that use it: a whole page selected is not
// decoded for the others.
QString MarkupCommands::selectedText() const
{
    DocumentEditor* editor = m_services.CurrentEditor();
    // With no editor the text is empty, so the markup goes in with nothing between its tags.
    return editor ? editor->selectedText() : QString();
}

void MarkupCommands::formSkeleton()
{
    // The caret ends inside the ACTION value, and the selection moves between the FORM tags.
    m_services.InsertText(QStringLiteral("<FORM NAME=\"\" ACTION=\"") + kCaret + QStringLiteral("\" METHOD=\"POST\">")
                          + selectedText() + QStringLiteral("</FORM>"));
}

void MarkupCommands::insertClickedCaption()
{
    // Without a caption source an empty text is inserted; otherwise every '&' in the caption is
    // removed first.
    m_services.InsertText(m_clickedCaption ? m_clickedCaption().remove(u'&') : QString());
}

void MarkupCommands::pasteBetween(const QString& open, const QString& close)
{
    // Three edits, each text with its own options and question.
    m_services.InsertText(open);
    // The paste happens only when there is an editor, but both tags are still passed to
    // InsertText.
    if (DocumentEditor* editor = m_services.CurrentEditor())
        editor->paste();
    m_services.InsertText(close);
}

void MarkupCommands::pasteAsList(const QString& open, const QString& close)
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor)
        return;
    // The paste replaces any selection, so the pasted text starts at the selection's start, or at
    // the caret when nothing is selected.
    const TextPos begin = editor->hasSelection() ? editor->selectionStart() : editor->caret();
    editor->paste();
    // Selecting from begin to the new caret marks exactly the pasted text. For example, "a" and
    // "b" on two lines pasted with "<OL>" become "<OL>", "<LI>a", "<LI>b" and "</OL>", each
    // followed by LF.
    editor->setSelection(begin, editor->caret());
    editor->setFocus();
    // Straight into the editor: no options, no question, LastInserted kept.
    editor->replaceSelection(MarkupTexts::asList(editor->selectedText(), open, close));
}

void MarkupCommands::styledParagraph()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor)
        return;
    // The dialog starts from an empty style.
    const QString style = m_services.EditStyle(QString());
    // Built in one buffer: a whole page selected is not copied once per piece.
    const QString open = QStringLiteral("<P style=\"") + style + QStringLiteral("\">");
    // kCaret follows "</p>", so the caret lands after the paragraph.
    const QString close = QStringLiteral("</p>") + kCaret;
    m_services.InsertText(editor->selectedTextBetween(open, close));
}

void MarkupCommands::linesWithBreaks()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor)
        return;
    // Read from the editor's bytes: a whole page selected is decoded once.
    const QStringView caret(&kCaret, 1);
    // The editor's UTF-8 bytes are used when it can give them; otherwise the decoded selected text
    // is used. For example, "a", CR LF, "b" gives "a<BR>", LF, "b<BR>", LF, then kCaret.
    const std::optional<QByteArrayView> bytes = editor->selectionUtf8View();
    m_services.InsertText(bytes ? MarkupTexts::withBreaks(*bytes, caret)
                                : MarkupTexts::withBreaks(editor->selectedText(), caret));
}

void MarkupCommands::removeAllTags()
{
    DocumentEditor* editor = m_services.CurrentEditor();
    if (!editor)
        return;
    editor->setCaret(1, 1);
    editor->setFocus();
    // Each deletion is an edit of its own, as the offsets count them; all
    // go in at once, so a page on one long line is not laid out per tag.
    QList<std::pair<qsizetype, qsizetype>> stretches;
    // Each offset already subtracts the earlier deletions. "a<b>c<i>d" gives (1,3), then (2,3),
    // since after the first deletion "ac<i>d" has its "<" at index 2. A "<" with no ">" after it
    // is deleted alone.
    for (const MarkupTexts::Stretch& s : MarkupTexts::tagStretches(editor->text()))
        stretches.append({s.start, s.length});
    editor->deleteStretches(stretches);
}

void MarkupCommands::attachStyleSheet()
{
    const auto file = m_services.chooseDocumentFile();
    // A cancelled choice inserts nothing.
    if (!file)
        return;
    // ResourcePath turns the chosen file into the path written into HREF.
    const QString path = m_services.ResourcePath(*file);
    m_services.InsertText(QStringLiteral("<LINK REL=\"STYLESHEET\" HREF=\"") + path
                          + QStringLiteral("\" TYPE=\"text/css\">"));
}
