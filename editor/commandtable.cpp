/*
 * Builds the main window's menu bar, popup menus and toolbar buttons from a static table of
 * command rows, and sends their triggers to functions registered by handler name. The constructor
 * creates the top-level menus in MenuCaptions order and then walks every row. menu() turns a slash
 * path into nested QMenus, creating and caching each level on first use. make() builds each action
 * and records it in m_items for action(). A triggered action calls run() with its handler name,
 * and setHandler may fill that name map before or after construction.
 */
#include "editor/commandtable.h"

#include "editor/services/glyphs.h"
#include "platform/ui/errorbox.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

// Every caption here becomes a top-level menu before any row is read, so the bar keeps this order,
// and a caption that no row uses, such as "&Szukaj", still appears as an empty menu.
const QStringList CommandTable::MenuCaptions = {
    QStringLiteral("&Plik"),
    QStringLiteral("&Edycja"),
    QStringLiteral("&Szukaj"),
    QStringLiteral("&Ogonki"),
    QStringLiteral("&Znaczniki HTML"),
    QStringLiteral("&Generatory"),
    QStringLiteral("&Narzędzia"),
    QStringLiteral("&Serwisy"),
    QStringLiteral("&Widok"),
    QStringLiteral("Pomo&c"),
};

namespace {

// Rows in menu order; a caption "-" is a separator. Toolbar buttons are
// listed left to right. Rows whose handler is not built yet do nothing.
const Command kRows[] = {
    // &Plik
    {.name = "Nowy1", .menu = "&Plik", .caption = "&Nowy"},
    {.name = "Pusty1", .menu = "&Plik/&Nowy", .caption = "P&usty dokument", .shortcut = "Ctrl+N", .handler = "Pusty1Click"},
    {.name = "Nowyzdomy1", .menu = "&Plik/&Nowy", .caption = "Nowy wg &domyślnego", .shortcut = "Ctrl+Shift+N", .glyph = "new", .handler = "Nowyzdomy1Click"},
    {.name = "Szablon1", .menu = "&Plik/&Nowy", .caption = "Sza&blony", .handler = "Szablon1Click"},
    {.name = "Otwrz1", .menu = "&Plik", .caption = "&Otwórz", .shortcut = "Ctrl+O", .glyph = "open", .handler = "Otwrz1Click"},
    {.name = "Otwrzponownie1", .menu = "&Plik", .caption = "Otwórz po&nownie"},
    {.name = "N_plik1", .menu = "&Plik", .caption = "-"},
    {.name = "Zapisz1", .menu = "&Plik", .caption = "Zapi&sz", .shortcut = "Ctrl+S", .glyph = "save", .handler = "Zapisz1Click", .enabling = Enabling::Modified, .document = true},
    {.name = "Zapiszjako1", .menu = "&Plik", .caption = "Zapisz &jako", .shortcut = "Ctrl+Shift+S", .handler = "Zapiszjako1Click", .document = true},
    {.name = "Zapiszjakoszablon1", .menu = "&Plik", .caption = "Zapisz jako szab&lon", .handler = "Zapiszjakoszablon1Click", .document = true},
    {.name = "Zapiszwszystkiedokumenty1", .menu = "&Plik", .caption = "Zapisz wszystkie &dokumenty", .glyph = "saveall", .handler = "Zapiszwszystkiedokumenty1Click", .document = true},
    {.name = "N_plik2", .menu = "&Plik", .caption = "-"},
    {.name = "Zamknijplik1", .menu = "&Plik", .caption = "&Zamknij plik", .shortcut = "Ctrl+F4", .handler = "Zamknijplik1Click", .document = true},
    {.name = "Zamknijwszytskie1", .menu = "&Plik", .caption = "Zamknij wsz&ystkie", .handler = "Zamknijwszytskie1Click", .document = true},
    {.name = "N_plik3", .menu = "&Plik", .caption = "-"},
    // "\\/" is a slash of the caption, not a step of the path.
    {.name = "Importeksportdokumentu1", .menu = "&Plik", .caption = "&Import\\/Eksport dokumentu"},
    {.name = "Import1", .menu = "&Plik/&Import\\/Eksport dokumentu", .caption = "&Import"},
    {.name = "abeleCSV1", .menu = "&Plik/&Import\\/Eksport dokumentu/&Import", .caption = "Tabele C&SV", .handler = "abeleCSV1Click", .document = true},
    {.name = "N_plik4", .menu = "&Plik", .caption = "-"},
    {.name = "Koniecprogramu1", .menu = "&Plik", .caption = "&Koniec programu", .shortcut = "Alt+F4", .handler = "Koniecprogramu1Click"},

    // &Ogonki
    {.name = "naiso", .menu = "&Ogonki", .caption = "kodowanie &ISO", .handler = "naisoExecute", .enabling = Enabling::EditPage, .checkable = true},
    {.name = "nacp", .menu = "&Ogonki", .caption = "kodowanie &Windows CP", .handler = "nacpExecute", .enabling = Enabling::EditPage, .checkable = true},

    // &Znaczniki HTML
    {.name = "insertcolor", .menu = "&Znaczniki HTML", .caption = "Wstaw kolor z &palety", .shortcut = "Ctrl+Shift+C", .handler = "insertcolorExecute", .enabling = Enabling::EditPage},

    {.name = "Dodatkowe1", .menu = "&Znaczniki HTML", .caption = "&Dodatkowe ...", .handler = "Dodatkowe1Click"},

    // &Generatory (no shortcut: Ctrl+Shift+S is "Zapisz &jako"'s)
    {.name = "StylCSS1", .menu = "&Generatory", .caption = "Styl &CSS", .glyph = "css", .handler = "ToolbarButton9715Click", .document = true},
    {.name = "Ramki1", .menu = "&Generatory", .caption = "&Ramki", .shortcut = "Ctrl+Shift+R", .glyph = "framewizard", .handler = "ToolbarButton9738Click", .document = true},
    {.name = "Tabeleiramki1", .menu = "&Generatory", .caption = "Tabele i ramki"},
    {.name = "Szybkatabela1", .menu = "&Generatory/Tabele i ramki", .caption = "&Szybka tabela", .glyph = "quicktable", .handler = "ToolbarButton9732Click", .document = true},
    {.name = "Edytortabel1", .menu = "&Generatory/Tabele i ramki", .caption = "&Edytor tabel", .glyph = "tableedit", .handler = "ToolbarButton9733Click", .document = true},
    {.name = "Edytorramek1", .menu = "&Generatory/Tabele i ramki", .caption = "E&dytor ramek", .glyph = "framewizard", .handler = "ToolbarButton9738Click", .document = true},
    {.name = "ZestawramekFRAMESET1", .menu = "&Generatory/Tabele i ramki", .caption = "&Zestaw ramek FRAMESET", .glyph = "frameset", .handler = "ToolbarButton9739Click", .document = true},
    {.name = "Ramka2", .menu = "&Generatory/Tabele i ramki", .caption = "&Ramka", .glyph = "frame", .handler = "ToolbarButton9740Click", .document = true},
    {.name = "Pywajcaramka2", .menu = "&Generatory/Tabele i ramki", .caption = "&Pływająca ramka", .glyph = "iframe", .handler = "ToolbarButton9741Click", .document = true},

    // Pomo&c (the hosting item takes its caption from the help addresses)
    {.name = "Pomoc2", .menu = "Pomo&c", .caption = "Pom&oc", .shortcut = "F1", .handler = "Pomoc2Click"},
    {.name = "SamouczekprogramuKestrune1", .menu = "Pomo&c", .caption = "&Samouczek programu Kestrune", .handler = "SamouczekprogramuKestrune1Click"},
    {.name = "Kursyiprzewodniki1", .menu = "Pomo&c", .caption = "&Kursy i przewodniki"},
    {.name = "KursHTML1", .menu = "Pomo&c/&Kursy i przewodniki", .caption = "Kurs &HTML", .handler = "KursHTML1Click"},
    {.name = "KursHTMLVerdany1", .menu = "Pomo&c/&Kursy i przewodniki", .caption = "Kurs HTML &Verdany", .handler = "KursHTMLVerdany1Click"},
    {.name = "ManualPHPeng1", .menu = "Pomo&c/&Kursy i przewodniki", .caption = "Manual P&HP (eng)", .handler = "ManualPHPeng1Click"},
    {.name = "Pokawszystkiedostpne1", .menu = "Pomo&c/&Kursy i przewodniki", .caption = "Pokaż &wszystkie dostępne", .handler = "Kursyiprzewodniki1Click"},
    {.name = "HostingdlaCiebie1", .menu = "Pomo&c", .caption = "Hosting", .handler = "HostingdlaCiebie1Click"},
    {.name = "StronaWWWprogramu1", .menu = "Pomo&c", .caption = "Strona &WWW programu", .handler = "StronaWWWprogramu1Click"},
    {.name = "PomocOnLine1", .menu = "Pomo&c", .caption = "Pomoc On&Line", .handler = "PomocOnLine1Click"},
    {.name = "Forumuytkownikw1", .menu = "Pomo&c", .caption = "&Forum użytkowników", .handler = "Forumuytkownikw1Click"},
    {.name = "Uaktualnieniaitp1", .menu = "Pomo&c", .caption = "&Uaktualnienia itp...", .handler = "Uaktualnieniaitp1Click"},
    {.name = "MagazynNullpress1", .menu = "Pomo&c", .caption = "Magazyn &Nullpress", .handler = "MagazynNullpress1Click"},
    {.name = "Licencja1", .menu = "Pomo&c", .caption = "&Licencja", .handler = "Licencja1Click"},
    {.name = "Oautorze1", .menu = "Pomo&c", .caption = "O &autorze", .handler = "Oautorze1Click"},

    // menu_doc: the document editors' popup
    {.name = "Otwrzplikpodkursorem1", .menu = "menu_doc", .caption = "&Otwórz plik pod kursorem", .handler = "Otwrzplikpodkursorem1Click"},
    {.name = "N_doc1", .menu = "menu_doc", .caption = "-"},
    {.name = "Wewstawianiuna1", .menu = "menu_doc", .caption = "We wstawianiu zmień: \" na \\\"", .shortcut = "F4", .handler = "Wewstawianiuna1Click", .checkable = true},
    {.name = "Wewstawianiuzamiena1", .menu = "menu_doc", .caption = "We wstawianiu zmień ' na \\'", .shortcut = "F6", .handler = "Wewstawianiuzamiena1Click", .checkable = true},
    {.name = "agimaymiliteramizgodnezXHTMLbeta1", .menu = "menu_doc", .caption = "Tagi małymi literami (zgodne z XHTML) - beta", .handler = "agimaymiliteramizgodnezXHTMLbeta1Click", .checkable = true},

    // menu_docs: the document tabs' popup
    {.name = "Zamknijwszystkie2", .menu = "menu_docs", .caption = "Zamknij &wszystkie", .handler = "Zamknijwszytskie1Click"},

    // &Widok
    {.name = "Paskinarzdzi1", .menu = "&Widok", .caption = "&Paski narzędzi"},
    {.name = "tlbmain_ch", .menu = "&Widok/&Paski narzędzi", .caption = "Podstawowe n&arzędzia", .handler = "tlbmain_chExecute", .checkable = true},
    {.name = "czeste_ch", .menu = "&Widok/&Paski narzędzi", .caption = "Podstawy &HTML", .handler = "czeste_chExecute", .checkable = true},
    {.name = "tekst_ch", .menu = "&Widok/&Paski narzędzi", .caption = "&Operacje na tekście", .handler = "tekst_chExecute", .checkable = true},
    {.name = "tools_ch", .menu = "&Widok/&Paski narzędzi", .caption = "Pojekty i &narzędzia", .handler = "tools_chExecute", .checkable = true},
    {.name = "tabele_ch", .menu = "&Widok/&Paski narzędzi", .caption = "Tabele i &ramki", .handler = "tabele_chExecute", .checkable = true},
    {.name = "forms_ch", .menu = "&Widok/&Paski narzędzi", .caption = "Formularze i &listy", .handler = "forms_chExecute", .checkable = true},
    {.name = "scripts_ch", .menu = "&Widok/&Paski narzędzi", .caption = "Elementy &skryptów", .handler = "scripts_chExecute", .checkable = true},
    {.name = "media_ch", .menu = "&Widok/&Paski narzędzi", .caption = "&Multimedia i inne", .handler = "media_chExecute", .checkable = true},
    {.name = "php_ch", .menu = "&Widok/&Paski narzędzi", .caption = "P&HP, SQL ...", .handler = "php_chExecute", .checkable = true},
    {.name = "zasoby_ch", .menu = "&Widok", .caption = "Paleta za&sobów", .handler = "zasoby_chExecute", .checkable = true},
    {.name = "N_widok1", .menu = "&Widok", .caption = "-"},
    {.name = "Konfiguracjaprogramu1", .menu = "&Widok", .caption = "&Konfiguracja programu", .handler = "Konfiguracjaprogramu1Click"},

    // tlb_main
    {.name = "tb_Nowyzdomy1", .toolbar = "tlb_main", .hint = "Nowy dokument", .glyph = "new", .handler = "Nowyzdomy1Click"},
    {.name = "tb_Otwrz1", .toolbar = "tlb_main", .hint = "Otwórz dokument", .glyph = "open", .handler = "Otwrz1Click"},
    {.name = "tb_Zapisz1", .toolbar = "tlb_main", .hint = "Zapisz dokument", .glyph = "save", .handler = "Zapisz1Click", .document = true},
    {.name = "tb_Zapiszwszystkiedokumenty1", .toolbar = "tlb_main", .hint = "Zapisz wszystkie", .glyph = "saveall", .handler = "Zapiszwszystkiedokumenty1Click", .document = true},
    {.name = "tb_print", .toolbar = "tlb_main", .hint = "Drukuj kod dokumentu", .glyph = "print", .handler = "printExecute", .document = true},
    {.name = "tb_EditCopy1", .toolbar = "tlb_main", .hint = "Kopiuj", .glyph = "copy", .handler = "EditCopy1Execute", .document = true},
    {.name = "tb_EditCut1", .toolbar = "tlb_main", .hint = "Wytnij", .glyph = "cut", .handler = "EditCut1Execute", .document = true},
    {.name = "tb_EditPaste1", .toolbar = "tlb_main", .hint = "Wklej", .glyph = "paste", .handler = "EditPaste1Execute", .document = true},

    // tlb_czeste
    {.name = "ToolbarButton9711", .toolbar = "tlb_czeste", .hint = "Rozpocznij ...", .glyph = "start", .handler = "ToolbarButton9711Click"},
    {.name = "ToolbarButton9710", .toolbar = "tlb_czeste", .hint = "Sekcja BODY", .glyph = "body", .handler = "ToolbarButton9710Click", .document = true},
    {.name = "ToolbarButton972", .toolbar = "tlb_czeste", .hint = "Sekcja META", .glyph = "meta", .handler = "ToolbarButton972Click", .document = true},
    {.name = "ToolbarButton9712", .toolbar = "tlb_czeste", .hint = "Wstaw obrazek", .glyph = "image", .handler = "ToolbarButton9712Click", .document = true},
    {.name = "ToolbarButton9713", .toolbar = "tlb_czeste", .hint = "Wstaw odnośnik", .glyph = "link", .handler = "ToolbarButton9713Click", .document = true},
    {.name = "ToolbarButton9714", .toolbar = "tlb_czeste", .hint = "Wstaw komentarz", .glyph = "comment", .handler = "ToolbarButton9714Click", .document = true},
    {.name = "ToolbarButton9715", .toolbar = "tlb_czeste", .hint = "Edytuj arkusz stylów", .glyph = "css", .handler = "ToolbarButton9715Click", .document = true},
    {.name = "ToolbarButton9716", .toolbar = "tlb_czeste", .hint = "Edytuj styl dla znacznika", .glyph = "style", .handler = "ToolbarButton9716Click", .document = true},

    // tlb_tekst
    {.name = "ToolbarButton9717", .toolbar = "tlb_tekst", .hint = "Ustaw czcionkę", .glyph = "font", .handler = "ToolbarButton9717Click"},
    {.name = "ToolbarButton9718", .toolbar = "tlb_tekst", .hint = "Przesuwający się tekst MARQUEE", .glyph = "marquee", .handler = "ToolbarButton9718Click"},
    {.name = "tb_PogrubionyB1", .toolbar = "tlb_tekst", .hint = "Pogrubienie", .glyph = "bold", .handler = "PogrubionyB1Click"},
    {.name = "tb_PochylonyI1", .toolbar = "tlb_tekst", .hint = "Kursywa", .glyph = "italic", .handler = "PochylonyI1Click"},
    {.name = "tb_PodkrelonyU1", .toolbar = "tlb_tekst", .hint = "Podkreślony", .glyph = "underline", .handler = "PodkrelonyU1Click"},
    {.name = "tb_Nowyakapit1", .toolbar = "tlb_tekst", .hint = "Nowy akapit", .glyph = "para", .handler = "Nowyakapit1Click"},
    {.name = "tb_Dolewej1", .toolbar = "tlb_tekst", .hint = "Do lewej ...", .glyph = "left", .handler = "Dolewej1Click"},
    {.name = "tb_Narodek1", .toolbar = "tlb_tekst", .hint = "Wyśrodkowanie ...", .glyph = "center", .handler = "Narodek1Click"},
    {.name = "tb_Doprawej1", .toolbar = "tlb_tekst", .hint = "Do prawej ...", .glyph = "right", .handler = "Doprawej1Click"},
    {.name = "tb_Justowanie1", .toolbar = "tlb_tekst", .hint = "Justowanie ...", .glyph = "justify", .handler = "Justowanie1Click"},
    {.name = "tb_ylkonowalinia1", .toolbar = "tlb_tekst", .hint = "Odstęp <BR>", .glyph = "br", .handler = "ylkonowalinia1Click"},
    {.name = "tb_Spacjanbsp1", .toolbar = "tlb_tekst", .hint = "Spacja niełamliwa", .glyph = "nbsp", .handler = "Spacjanbsp1Click"},

    // tlb_tools
    {.name = "ToolbarButton9727", .toolbar = "tlb_tools", .hint = "Menedżer  projektów", .glyph = "projects", .handler = "ToolbarButton9727Click"},
    {.name = "ToolbarButton9728", .toolbar = "tlb_tools", .hint = "Weryfikuj odnośniki lokalne i globalne", .glyph = "verify", .handler = "ToolbarButton9728Click", .document = true},
    {.name = "ToolbarButton9731", .toolbar = "tlb_tools", .hint = "Pokaż informacje o dokumencie", .glyph = "docinfo", .handler = "ToolbarButton9731Click", .document = true},
    {.name = "ToolbarButton9758", .toolbar = "tlb_tools", .hint = "Walidacja i porządkowanie HTML", .glyph = "validate", .handler = "ToolbarButton9758Click", .document = true},

    // tlb_tabele
    {.name = "ToolbarButton9732", .toolbar = "tlb_tabele", .hint = "Szybka tabelka", .glyph = "quicktable", .handler = "ToolbarButton9732Click", .document = true},
    {.name = "ToolbarButton9733", .toolbar = "tlb_tabele", .hint = "Edytor tabelek", .glyph = "tableedit", .handler = "ToolbarButton9733Click", .document = true},
    {.name = "ToolbarButton9734", .toolbar = "tlb_tabele", .hint = "Tabelka - <TABLE>", .glyph = "table", .handler = "ToolbarButton9734Click"},
    {.name = "ToolbarButton9735", .toolbar = "tlb_tabele", .hint = "Opis tabelki - <CAPTION>", .glyph = "caption", .handler = "ToolbarButton9735Click"},
    {.name = "ToolbarButton9736", .toolbar = "tlb_tabele", .hint = "Komórka - <TD>", .glyph = "td", .handler = "ToolbarButton9736Click"},
    {.name = "ToolbarButton9737", .toolbar = "tlb_tabele", .hint = "Wiersz tabeli - <TR>", .glyph = "tr", .handler = "ToolbarButton9737Click"},
    {.name = "ToolbarButton9738", .toolbar = "tlb_tabele", .hint = "Kreator ramek", .glyph = "framewizard", .handler = "ToolbarButton9738Click", .document = true},
    {.name = "ToolbarButton9739", .toolbar = "tlb_tabele", .hint = "Parametry zestawu - <FRAMESET>", .glyph = "frameset", .handler = "ToolbarButton9739Click", .document = true},
    {.name = "ToolbarButton9740", .toolbar = "tlb_tabele", .hint = "Ramka - <FRAME>", .glyph = "frame", .handler = "ToolbarButton9740Click", .document = true},
    {.name = "ToolbarButton9741", .toolbar = "tlb_tabele", .hint = "Ramka pływająca - <IFRAME>", .glyph = "iframe", .handler = "ToolbarButton9741Click", .document = true},

    // tlb_forms
    {.name = "ToolbarButton9742", .toolbar = "tlb_forms", .hint = "Edytor formularzy", .glyph = "form", .handler = "ToolbarButton9742Click"},
    {.name = "ToolbarButton9743", .toolbar = "tlb_forms", .hint = "Wstaw okienko tekstowe", .glyph = "textarea", .handler = "ToolbarButton9743Click"},
    {.name = "ToolbarButton9744", .toolbar = "tlb_forms", .hint = "Wstaw listę", .glyph = "select", .handler = "ToolbarButton9744Click"},
    {.name = "ToolbarButton9745", .toolbar = "tlb_forms", .hint = "Wyliczenia i definicje", .glyph = "list", .handler = "ToolbarButton9745Click"},

    // tlb_script
    {.name = "ToolbarButton9746", .toolbar = "tlb_script", .hint = "Wstaw skrypt", .glyph = "script", .handler = "ToolbarButton9746Click"},
    {.name = "ToolbarButton9747", .toolbar = "tlb_script", .hint = "Otwórzcie okno! - window.open()", .glyph = "windowopen", .handler = "ToolbarButton9747Click"},
    {.name = "ToolbarButton9748", .toolbar = "tlb_script", .hint = "Okienka dialogowe", .glyph = "dialogs", .handler = "ToolbarButton9748Click"},
    {.name = "ToolbarButton9749", .toolbar = "tlb_script", .hint = "Elementy skryptów", .glyph = "scriptelements", .handler = "ToolbarButton9749Click"},
    {.name = "ToolbarButton9753", .toolbar = "tlb_script", .hint = "Szybkie (i fajne) skrypty", .glyph = "fastscripts", .handler = "ToolbarButton9753Click"},

    // tlb_mm
    {.name = "ToolbarButton9750", .toolbar = "tlb_mm", .hint = "Wstaw dźwięk lub muzykę", .glyph = "sound", .handler = "ToolbarButton9750Click"},
    {.name = "ToolbarButton9751", .toolbar = "tlb_mm", .hint = "Wstaw obiekt FLASH", .glyph = "flash", .handler = "ToolbarButton9751Click"},
    {.name = "ToolbarButton9752", .toolbar = "tlb_mm", .hint = "Linia pozioma HR", .glyph = "hr", .handler = "ToolbarButton9752Click"},
    {.name = "ToolbarButton9757", .toolbar = "tlb_mm", .hint = "Wstaw Applet Java", .glyph = "applet", .handler = "ToolbarButton9757Click"},

    // tlb_php
    {.name = "ToolbarButton9754", .toolbar = "tlb_php", .hint = "Funkcje PHP", .glyph = "phpfunctions", .handler = "ToolbarButton9754Click"},
    {.name = "ToolbarButton9755", .toolbar = "tlb_php", .hint = "Budowniczy kwerend SQL", .glyph = "sql", .handler = "ToolbarButton9755Click"},
    {.name = "ToolbarButton9756", .toolbar = "tlb_php", .hint = "Wstaw skrypt PHP", .glyph = "php", .handler = "ToolbarButton9756Click"},
};

// Returned by documentSwitched(). Each entry sets only one of menu or toolbar, using the same keys
// as the rows: a top-level menu path like "&Ogonki" or a toolbar key like "tlb_mm".
const DocumentSwitched kDocumentSwitched[] = {
    {.menu = "&Ogonki"},
    {.menu = "&Generatory"},
    {.menu = "&Znaczniki HTML"},
    {.toolbar = "tlb_mm"},
    {.toolbar = "tlb_script"},
    {.toolbar = "tlb_forms"},
    {.toolbar = "tlb_tabele"},
    {.toolbar = "tlb_tekst"},
    {.toolbar = "tlb_php"},
};

// Table fields are UTF-8 C strings and unset fields are null. Null becomes an empty QString, so
// callers can compare and concatenate without checks.
QString str(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

} // namespace

// The span views the static array, which lives as long as the program; make() relies on this when
// it stores row pointers in m_items.
std::span<const Command> CommandTable::rows() { return kRows; }

// Same static lifetime as rows().
std::span<const DocumentSwitched> CommandTable::documentSwitched() { return kDocumentSwitched; }

// toolbars maps keys such as "tlb_main" to toolbars the caller has already made; rows with a key
// that is missing from it get no button.
CommandTable::CommandTable(QMainWindow* window, QMenuBar* bar, const QHash<QString, QToolBar*>& toolbars)
    : m_window(window)
    , m_bar(bar)
{
    // Pre-creating the top-level menus fixes their order on the bar; later menu() calls for these
    // captions return the cached menus.
    for (const QString& caption : MenuCaptions)
        menu(caption);

    // Table order sets the position of entries: a submenu is placed in its parent when the first
    // row touches its path, and toolbar buttons are added left to right as listed.
    for (const Command& row : kRows) {
        // One row may have both a menu and a toolbar. It then yields two separate actions, each
        // connected to the same handler name.
        if (row.menu) {
            // Missing levels are created on the way. A submenu row, e.g. "Nowy1", then renames its
            // menu to the row name, while the menu's own action keeps the name menu() gave it plus
            // "_menu".
            QMenu* parent = menu(str(row.menu));
            if (str(row.caption) == QLatin1String("-")) {
                // The separator's action takes the row name, e.g. "N_plik1". Separators are not
                // added to m_items, so action() does not find them.
                parent->addSeparator()->setObjectName(str(row.name));
            } else if (!row.handler && !row.checkable) {
                // A row without a handler names a submenu.
                menu(str(row.menu) + QLatin1Char('/') + str(row.caption))->setObjectName(str(row.name));
            } else {
                // A row with a handler or a checkable row becomes an action. A checkable row
                // without a handler still gets one, and triggering it only toggles its check.
                QAction* a = make(row, false);
                parent->addAction(a);
            }
        }
        if (row.toolbar) {
            // value() gives null for an unknown key, so the row is skipped on that side.
            QToolBar* tb = toolbars.value(str(row.toolbar));
            if (tb) {
                QAction* a = make(row, true);
                tb->addAction(a);
                // The button widget takes the action's name, e.g. "tb_Zapisz1", so the button
                // itself can be found by object name; nothing is named when Qt gives no widget.
                if (QWidget* w = tb->widgetForAction(a))
                    w->setObjectName(a->objectName());
            }
        }
    }
}

// Paths are cached whole, so each path gives one QMenu. For "A/B/C" a miss creates "C" and then
// ensures "A/B", and through it "A", adding each level under its parent.
QMenu* CommandTable::menu(const QString& path)
{
    if (QMenu* m = m_menus.value(path))
        return m;
    // The last slash that is no "\\/" of a caption splits off the caption.
    int slash = path.lastIndexOf(u'/');
    // Steps back past each escaped slash. For "&Plik/&Import\\/Eksport dokumentu" the slash after
    // the backslash is skipped, and the split falls right after "&Plik".
    while (slash > 0 && path[slash - 1] == u'\\')
        slash = path.lastIndexOf(u'/', slash - 2);
    QString caption = slash < 0 ? path : path.mid(slash + 1);
    // The escape is undone for display, giving the caption "&Import/Eksport dokumentu".
    caption.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    // Menus are owned by the main window, not by their parent menu.
    auto* m = new QMenu(caption, m_window);
    // Menus are named as the form names them: the caption's letters and a 1.
    QString name;
    // Only ASCII letters and digits are kept: "&Znaczniki HTML" gives "ZnacznikiHTML1", and
    // "&Narzędzia" loses its Polish letter and gives "Narzdzia1".
    for (QChar c : caption)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            name += c;
    // Only a top-level path starting with "menu_" is a popup. It is named by the path itself and
    // never put on the bar, so "menu_doc" stays a free-standing menu.
    const bool popup = slash < 0 && path.startsWith(QLatin1String("menu_"));
    m->setObjectName(popup ? path : name + QLatin1Char('1'));
    // The entry that opens the menu gets the same name plus "_menu", e.g. "Plik1_menu".
    m->menuAction()->setObjectName((popup ? path : name + QLatin1Char('1')) + QStringLiteral("_menu"));
    if (slash >= 0)
        menu(path.left(slash))->addMenu(m);
    else if (!popup)
        m_bar->addMenu(m);
    // Cached under the raw path, escapes included, so rows must spell a path exactly as the row
    // that made the submenu did.
    m_menus.insert(path, m);
    return m;
}

// Builds one action for a row, either its menu copy or its toolbar copy, and records it in
// m_items.
QAction* CommandTable::make(const Command& row, bool onToolbar)
{
    // Toolbar rows have no caption, so their hint becomes the action's text.
    const QString caption = row.caption ? str(row.caption) : str(row.hint);
    auto* a = new QAction(caption, m_window);
    QString name = str(row.name);
    // The toolbar copy of a row that also has a menu gets a different name: the row's button field
    // if it has one, otherwise "tb_" plus the row name. This keeps action() lookups apart.
    if (onToolbar && row.menu)
        name = row.button ? str(row.button) : QStringLiteral("tb_") + name;
    a->setObjectName(name);
    // The hint serves as both the tooltip and the status bar text.
    if (row.hint) {
        a->setToolTip(str(row.hint));
        a->setStatusTip(str(row.hint));
    }
    if (row.glyph)
        a->setIcon(Glyphs::icon(str(row.glyph)));
    // Only the menu copy takes the shortcut. Two actions in one window with the same shortcut
    // would be ambiguous to Qt, and neither would fire.
    if (row.shortcut && !onToolbar)
        a->setShortcut(QKeySequence(str(row.shortcut)));
    // The menu copy and the toolbar copy of one row keep separate check states.
    a->setCheckable(row.checkable);
    if (row.handler) {
        const QString handler = str(row.handler);
        // The name is captured, not the function, so a handler set or replaced after construction
        // is the one that runs. Several rows share one name: "StylCSS1" and "ToolbarButton9715"
        // both run "ToolbarButton9715Click".
        connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
    }
    // The entry holds the action, a pointer into the static table and the side it was placed on.
    m_items.append({a, &row, onToolbar});
    return a;
}

// Searches in creation order and returns the first action with the name. Null is returned for
// unknown names and for menus and separators, which m_items does not hold.
QAction* CommandTable::action(const QString& objectName) const
{
    for (const Item& i : m_items)
        if (i.action->objectName() == objectName)
            return i.action;
    return nullptr;
}

void CommandTable::setHandler(const QString& handler, std::function<void()> fn)
{
    // Setting a name again replaces its earlier function.
    m_handlers.insert(handler, std::move(fn));
}

// True only once setHandler has stored the name; a handler name in the table alone does not count.
bool CommandTable::hasHandler(const QString& handler) const { return m_handlers.contains(handler); }

bool CommandTable::run(const QString& handler)
{
    // When no function is stored under the name, a trigger does nothing and returns false; this is
    // how rows without a handler stay inert.
    const auto it = m_handlers.constFind(handler);
    if (it == m_handlers.constEnd())
        return false;
    // A copy: the handler may replace itself.
    const auto fn = it.value();
    // Running through runGuarded lets what the function throws reach the error box declared in the
    // included header instead of escaping the trigger signal.
    runGuarded(fn);
    return true;
}
