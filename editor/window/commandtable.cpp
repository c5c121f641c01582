/*
 * Builds the menu bar, the popup menus and the toolbar actions from a static table of rows, and
 * routes each triggered action to a handler looked up by name. The constructor first creates the
 * top-level menus in MenuCaptions order, then walks kRows once. Each row becomes a separator, a
 * submenu built through menu(path), or an action made by make(). Menus are cached by path in
 * m_menus and actions are recorded in m_items. Handler functions are installed later with
 * setHandler and looked up by name at trigger time. An application-wide event filter settles
 * shortcut keys that several owners in the main window share.
 */
#include "editor/window/commandtable.h"

#include "editor/services/glyphs.h"
#include "platform/ui/errorbox.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QToolBar>

#include <algorithm>
#include <utility>

// The top-level menus in bar order. The constructor creates them before reading any row, so a row
// listed out of place cannot reorder the bar: the "&Szukaj" rows come before the "&Edycja" ones in
// kRows, yet "&Edycja" stays second. Each caption is also the first segment of the rows' menu
// paths and must match them exactly, ampersand included. Otherwise menu() makes another top-level
// menu and appends it at the end of the bar.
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

using Glyphs::Glyph;

// Rows in menu order; a caption "-" is a separator. Toolbar buttons are
// listed left to right. Rows whose handler is not built yet do nothing.
const Command kRows[] = {
    // &Plik
    {.name = "Nowy1", .menu = "&Plik", .caption = "&Nowy"},
    {.name = "Pusty1", .menu = "&Plik/&Nowy", .caption = "P&usty dokument", .shortcut = "Ctrl+N", .handler = "Pusty1Click"},
    {.name = "Nowyzdomy1", .menu = "&Plik/&Nowy", .caption = "Nowy wg &domyślnego", .shortcut = "Ctrl+Shift+N", .glyph = Glyph::New, .handler = "Nowyzdomy1Click"},
    {.name = "Szablon1", .menu = "&Plik/&Nowy", .caption = "Sza&blony", .handler = "Szablon1Click"},
    {.name = "ekstformatownyweWYSIWYG1", .menu = "&Plik/&Nowy", .caption = "Tekst formatowny we &WYSIWYG", .handler = "ekstformatownyweWYSIWYG1Click"},
    {.name = "Otwrz1", .menu = "&Plik", .caption = "&Otwórz", .shortcut = "Ctrl+O", .glyph = Glyph::Open, .handler = "Otwrz1Click"},
    {.name = "Otwrzponownie1", .menu = "&Plik", .caption = "Otwórz po&nownie"},
    {.name = "N_plik1", .menu = "&Plik", .caption = "-"},
    {.name = "Zapisz1", .menu = "&Plik", .caption = "Zapi&sz", .shortcut = "Ctrl+S", .glyph = Glyph::Save, .handler = "Zapisz1Click", .enabling = Enabling::Modified, .document = true},
    {.name = "Zapiszjako1", .menu = "&Plik", .caption = "Zapisz &jako", .shortcut = "Ctrl+Shift+S", .handler = "Zapiszjako1Click", .document = true},
    {.name = "Zapiszjakoszablon1", .menu = "&Plik", .caption = "Zapisz jako szab&lon", .handler = "Zapiszjakoszablon1Click", .document = true},
    {.name = "Zapiszwszystkiedokumenty1", .menu = "&Plik", .caption = "Zapisz wszystkie &dokumenty", .glyph = Glyph::SaveAll, .handler = "Zapiszwszystkiedokumenty1Click", .document = true},
    {.name = "N_plik2", .menu = "&Plik", .caption = "-"},
    {.name = "Zamknijplik1", .menu = "&Plik", .caption = "&Zamknij plik", .shortcut = "Ctrl+F4", .handler = "Zamknijplik1Click", .document = true},
    {.name = "Zamknijwszytskie1", .menu = "&Plik", .caption = "Zamknij wsz&ystkie", .handler = "Zamknijwszytskie1Click", .document = true},
    {.name = "N_plik4", .menu = "&Plik", .caption = "-"},
    {.name = "ImportEksportdokumentu1", .menu = "&Plik", .caption = "&Import/Eksport dokumentu"},
    {.name = "Import1", .menu = "&Plik/&Import//Eksport dokumentu", .caption = "&Import"},
    {.name = "RichTextrtf1", .menu = "&Plik/&Import//Eksport dokumentu/&Import", .caption = "&RichText RTF", .handler = "RichTextrtf1Click"},
    {.name = "abeleCSV1", .menu = "&Plik/&Import//Eksport dokumentu/&Import", .caption = "Tabele C&SV", .handler = "abeleCSV1Click", .document = true},
    {.name = "FTP1", .menu = "&Plik", .caption = "F&TP", .handler = "PublikowaniestronyFTP1Click", .document = true},
    {.name = "N_plik5", .menu = "&Plik", .caption = "-"},
    {.name = "print", .menu = "&Plik", .caption = "&Drukuj", .shortcut = "Ctrl+P", .handler = "printExecute", .enabling = Enabling::EditPage, .document = true},
    {.name = "Ustawieniadrukarki1", .menu = "&Plik", .caption = "&Ustawienia drukarki", .handler = "Ustawieniadrukarki1Click"},
    {.name = "N_plik3", .menu = "&Plik", .caption = "-"},
    {.name = "Koniecprogramu1", .menu = "&Plik", .caption = "&Koniec programu", .shortcut = "Alt+F4", .handler = "Koniecprogramu1Click"},

    // &Szukaj
    {.name = "szukaj", .menu = "&Szukaj", .caption = "&Szukaj", .shortcut = "Ctrl+F", .handler = "szukajExecute", .enabling = Enabling::EditPage},
    {.name = "zastap", .menu = "&Szukaj", .caption = "&Zastąp", .shortcut = "Ctrl+R", .handler = "zastapExecute", .enabling = Enabling::EditPage},
    {.name = "ponownie", .menu = "&Szukaj", .caption = "Szukaj ponownie", .shortcut = "F3", .handler = "ponownieExecute", .enabling = Enabling::EditPage},
    {.name = "gotoline", .menu = "&Szukaj", .caption = "&Idź do linii", .shortcut = "Alt+G", .handler = "gotolineExecute", .enabling = Enabling::EditPage},

    // &Edycja
    {.name = "EditUndo1", .menu = "&Edycja", .caption = "&Cofnij", .shortcut = "Ctrl+Z", .handler = "EditUndo1Execute", .enabling = Enabling::CanUndo, .editorKey = true},
    {.name = "Action1", .menu = "&Edycja", .caption = "Po&nów", .shortcut = "Ctrl+Shift+Z", .handler = "Action1Execute", .enabling = Enabling::CanRedo, .editorKey = true},
    {.name = "N_edycja1", .menu = "&Edycja", .caption = "-"},
    {.name = "EditCut1", .menu = "&Edycja", .caption = "&Wytnij", .shortcut = "Ctrl+X", .glyph = Glyph::Cut, .handler = "EditCut1Execute", .enabling = Enabling::Selection, .editorKey = true},
    {.name = "EditCopy1", .menu = "&Edycja", .caption = "&Kopiuj", .shortcut = "Ctrl+C", .glyph = Glyph::Copy, .handler = "EditCopy1Execute", .enabling = Enabling::Selection, .editorKey = true},
    {.name = "EditPaste1", .menu = "&Edycja", .caption = "W&klej ze schowka", .shortcut = "Ctrl+V", .glyph = Glyph::Paste, .handler = "EditPaste1Execute", .enabling = Enabling::CanPaste, .editorKey = true},
    {.name = "EditDelete1", .menu = "&Edycja", .caption = "&Usuń", .shortcut = "Ctrl+Del", .handler = "EditDelete1Execute", .enabling = Enabling::Selection},
    {.name = "N_edycja2", .menu = "&Edycja", .caption = "-"},
    {.name = "EditSelectAll1", .menu = "&Edycja", .caption = "Zaznacz ws&zystko", .shortcut = "Ctrl+A", .handler = "EditSelectAll1Execute", .enabling = Enabling::EditPage, .editorKey = true},

    // &Edycja: the clipboard pasted with markup, the selection reworked
    {.name = "Wklejzeschowkazezamian1", .menu = "&Edycja", .caption = "Wklej ze schowka ze &zamianą"},
    {.name = "nakomenatrz", .menu = "&Edycja/Wklej ze schowka ze &zamianą", .caption = "na komentarz", .handler = "nakomenatrzExecute", .enabling = Enabling::EditPage},
    {.name = "pretekst", .menu = "&Edycja/Wklej ze schowka ze &zamianą", .caption = "na tekst preformatowny <PRE>", .handler = "pretekstExecute", .enabling = Enabling::EditPage},
    {.name = "naakapitowy", .menu = "&Edycja/Wklej ze schowka ze &zamianą", .caption = "na tekst akapitowy <P> ze stylem", .handler = "naakapitowyExecute", .enabling = Enabling::EditPage},
    {.name = "naliste", .menu = "&Edycja/Wklej ze schowka ze &zamianą", .caption = "na listę"},
    {.name = "naliste1", .menu = "&Edycja/Wklej ze schowka ze &zamianą/na listę", .caption = "na listę numerowaną", .handler = "naliste1Execute", .enabling = Enabling::EditPage},
    {.name = "naliste2", .menu = "&Edycja/Wklej ze schowka ze &zamianą/na listę", .caption = "na listę nienumerowaną", .handler = "naliste2Execute", .enabling = Enabling::EditPage},
    {.name = "Edycjazaznaczenia1", .menu = "&Edycja", .caption = "Edycja &zaznaczenia"},
    {.name = "obejmijP", .menu = "&Edycja/Edycja &zaznaczenia", .caption = "Obejmij tagiem &P ze stylem", .handler = "obejmijPExecute", .enabling = Enabling::EditPage},
    {.name = "naliniebr", .menu = "&Edycja/Edycja &zaznaczenia", .caption = "Na linie z odstępem <BR>", .handler = "naliniebrExecute", .enabling = Enabling::EditPage},
    {.name = "usunwszystkie", .menu = "&Edycja", .caption = "&Usuń wszystkie znaczniki z tekstu", .handler = "usunwszystkieExecute", .enabling = Enabling::EditPage},
    {.name = "idatetime", .menu = "&Edycja", .caption = "Godzina i &data", .handler = "idatetimeExecute", .enabling = Enabling::EditPage},
    {.name = "ostatnio_Wstawione", .menu = "&Edycja", .caption = "&Powtórz ostatnio wstawione", .handler = "ostatnio_WstawioneExecute", .enabling = Enabling::EditPage},
    {.name = "Znajdzamiewplikach1", .menu = "&Szukaj", .caption = "Znajdź/zamień w &plikach", .handler = "Znajdzamiewplikach1Click"},

    // &Ogonki
    {.name = "naiso", .menu = "&Ogonki", .caption = "kodowanie &ISO", .handler = "naisoExecute", .enabling = Enabling::EditPage, .checkable = true},
    {.name = "nacp", .menu = "&Ogonki", .caption = "kodowanie &Windows CP", .handler = "nacpExecute", .enabling = Enabling::EditPage, .checkable = true},

    // &Znaczniki HTML
    // &Znaczniki HTML: fixed markup and the selection wrapped in tags
    {.name = "NowaliniaBR1", .menu = "&Znaczniki HTML", .caption = "Nowa linia <&BR>"},
    {.name = "ylkonowalinia1", .menu = "&Znaczniki HTML/Nowa linia <&BR>", .caption = "&Tylko nowa linia", .shortcut = "Ctrl+Return", .handler = "ylkonowalinia1Click", .document = true},
    {.name = "Poniejdolewej1", .menu = "&Znaczniki HTML/Nowa linia <&BR>", .caption = "Poniżej do &lewej", .handler = "Poniejdolewej1Click", .document = true},
    {.name = "Poniejdoprawej1", .menu = "&Znaczniki HTML/Nowa linia <&BR>", .caption = "Poniżej do &prawej", .handler = "Poniejdoprawej1Click", .document = true},
    {.name = "Poniejobamarginesy1", .menu = "&Znaczniki HTML/Nowa linia <&BR>", .caption = "Poniżej oba marginesy", .shortcut = "Ctrl+Shift+Return", .handler = "Poniejobamarginesy1Click", .document = true},
    {.name = "Spacjanbsp1", .menu = "&Znaczniki HTML", .caption = "Spacja &&nbsp;", .shortcut = "Alt+Space", .handler = "Spacjanbsp1Click", .document = true},
    {.name = "Poziomalinia1", .menu = "&Znaczniki HTML", .caption = "Pozioma &linia", .shortcut = "Ctrl+L", .handler = "Poziomalinia1Click", .document = true},
    {.name = "Pustyznacznik1", .menu = "&Znaczniki HTML", .caption = "Pusty &znacznik", .shortcut = "Ctrl+F3", .handler = "Pustyznacznik1Click", .document = true},
    {.name = "N_znaczniki1", .menu = "&Znaczniki HTML", .caption = "-"},
    {.name = "Wyrwnanie1", .menu = "&Znaczniki HTML", .caption = "&Wyrównanie"},
    {.name = "Nowyakapit1", .menu = "&Znaczniki HTML/&Wyrównanie", .caption = "Nowy &akapit", .shortcut = "Ctrl+Shift+P", .handler = "Nowyakapit1Click", .document = true},
    {.name = "Dolewej1", .menu = "&Znaczniki HTML/&Wyrównanie", .caption = "Do &lewej", .handler = "Dolewej1Click", .document = true},
    {.name = "Narodek1", .menu = "&Znaczniki HTML/&Wyrównanie", .caption = "Na &środek", .shortcut = "Ctrl+E", .handler = "Narodek1Click", .document = true},
    {.name = "Doprawej1", .menu = "&Znaczniki HTML/&Wyrównanie", .caption = "Do &prawej", .handler = "Doprawej1Click", .document = true},
    {.name = "Justowanie1", .menu = "&Znaczniki HTML/&Wyrównanie", .caption = "&Justowanie", .handler = "Justowanie1Click", .document = true},
    {.name = "ZnacznikSPAN1", .menu = "&Znaczniki HTML/&Wyrównanie", .caption = "Znacznik <SPAN>", .handler = "ZnacznikSPAN1Click", .document = true},
    {.name = "Nagwki1", .menu = "&Znaczniki HTML", .caption = "Na&główki"},
    {.name = "poziom11", .menu = "&Znaczniki HTML/Na&główki", .caption = "poziom &1", .shortcut = "Ctrl+H", .handler = "poziom11Click", .document = true},
    {.name = "poziom21", .menu = "&Znaczniki HTML/Na&główki", .caption = "poziom &2", .handler = "poziom21Click", .document = true},
    {.name = "poziom31", .menu = "&Znaczniki HTML/Na&główki", .caption = "poziom &3", .handler = "poziom31Click", .document = true},
    {.name = "poziom41", .menu = "&Znaczniki HTML/Na&główki", .caption = "poziom &4", .handler = "poziom41Click", .document = true},
    {.name = "poziom51", .menu = "&Znaczniki HTML/Na&główki", .caption = "poziom &5", .handler = "poziom51Click", .document = true},
    {.name = "poziom61", .menu = "&Znaczniki HTML/Na&główki", .caption = "poziom &6", .handler = "poziom61Click", .document = true},
    {.name = "Tekst1", .menu = "&Znaczniki HTML", .caption = "&Tekst"},
    {.name = "PogrubionyB1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Pogrubiony <&B>", .shortcut = "Ctrl+B", .handler = "PogrubionyB1Click", .document = true},
    {.name = "PochylonyI1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Pochylony <&I>", .shortcut = "Ctrl+I", .handler = "PochylonyI1Click", .document = true},
    {.name = "PodkrelonyU1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Podkreślony <&U>", .shortcut = "Ctrl+U", .handler = "PodkrelonyU1Click", .document = true},
    {.name = "PrzekreslonySTRIKE1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Przekreslony <&STRIKE>", .handler = "PrzekreslonySTRIKE1Click", .document = true},
    {.name = "MigajcyBLINK1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Migający <B&LINK>", .handler = "MigajcyBLINK1Click", .document = true},
    {.name = "CzcionkanieproporcjonalnaTT1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Czcionka nieproporcjonalna <&TT>", .handler = "CzcionkanieproporcjonalnaTT1Click", .document = true},
    {.name = "WiekszaczcionkaBIG1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Wieksza czcionka <BI&G>", .handler = "WiekszaczcionkaBIG1Click", .document = true},
    {.name = "MniejszaczcionkaSMALL1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Mniejsza czcionka <&SMALL>", .handler = "MniejszaczcionkaSMALL1Click", .document = true},
    {.name = "ekstsformatowanyPRE1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Tekst sformatowany <&PRE>", .handler = "ekstsformatowanyPRE1Click", .document = true},
    {.name = "IndeksgrnySUP1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Indeks górny <SU&P>", .handler = "IndeksgrnySUP1Click", .document = true},
    {.name = "IndeksdolnySUB1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Indeks dolny <SU&B>", .handler = "IndeksdolnySUB1Click", .document = true},
    {.name = "WyrnionyEM1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Wyróżniony <&EM>", .handler = "WyrnionyEM1Click", .document = true},
    {.name = "MocnowyrnionySTRONG1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Mocno wyróżniony <S&TRONG>", .handler = "MocnowyrnionySTRONG1Click", .document = true},
    {.name = "CytatodwolaniedoinnychrdelCITE1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Cytat/odwolanie do innych źródel <&CITE>", .handler = "CytatodwolaniedoinnychrdelCITE1Click", .document = true},
    {.name = "DefinicjaDFN1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Definicja <D&FN>", .handler = "DefinicjaDFN1Click", .document = true},
    {.name = "KodCODE1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Kod <C&ODE>", .handler = "KodCODE1Click", .document = true},
    {.name = "PrzykadowewyjcieSAMP1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Przykładowe wyjście <S&AMP>", .handler = "PrzykadowewyjcieSAMP1Click", .document = true},
    {.name = "ekstwprowadzanyzklawiaturyKBD1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Tekst wprowadzany z klawiatury <&KBD>", .handler = "ekstwprowadzanyzklawiaturyKBD1Click", .document = true},
    {.name = "ZmiennaprogramuVAR1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Zmienna programu <&VAR>", .handler = "ZmiennaprogramuVAR1Click", .document = true},
    {.name = "SkrtABBR1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Skrót <ABB&R>", .handler = "SkrtABBR1Click", .document = true},
    {.name = "AkronimACRONYM1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Akronim <ACRON&YM>", .handler = "AkronimACRONYM1Click", .document = true},
    {.name = "CytatQ1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Cytat <&Q>", .handler = "CytatQ1Click", .document = true},
    {.name = "BlokcytatuBLOCKQUOTE1", .menu = "&Znaczniki HTML/&Tekst", .caption = "Blok cytatu <BLOCKQUOTE>", .handler = "BlokcytatuBLOCKQUOTE1Click", .document = true},
    {.name = "Zmiany1", .menu = "&Znaczniki HTML", .caption = "Z&miany"},
    {.name = "FragmentdodanyINS1", .menu = "&Znaczniki HTML/Z&miany", .caption = "Fragment dodany <I&NS>", .handler = "FragmentdodanyINS1Click", .document = true},
    {.name = "FragmentusunietyDEL1", .menu = "&Znaczniki HTML/Z&miany", .caption = "Fragment usuniety <&DEL>", .handler = "FragmentusunietyDEL1Click", .document = true},
    {.name = "N_znaczniki2", .menu = "&Znaczniki HTML", .caption = "-"},
    {.name = "Lista1", .menu = "&Znaczniki HTML", .caption = "&Lista"},
    {.name = "ElementlistyLI1", .menu = "&Znaczniki HTML/&Lista", .caption = "Element listy <&LI>", .handler = "ElementlistyLI1Click", .document = true},
    {.name = "NumerowanaOL1", .menu = "&Znaczniki HTML/&Lista", .caption = "Numerowana <&OL>", .handler = "NumerowanaOL1Click", .document = true},
    {.name = "NienumerowanaUL1", .menu = "&Znaczniki HTML/&Lista", .caption = "Nienumerowana <&UL>", .handler = "NienumerowanaUL1Click", .document = true},
    {.name = "DefinicyjnaDL1", .menu = "&Znaczniki HTML/&Lista", .caption = "Definicyjna <&DL>", .handler = "DefinicyjnaDL1Click", .document = true},
    {.name = "Tabele1", .menu = "&Znaczniki HTML", .caption = "&Tabele"},
    {.name = "abelaTABLE1", .menu = "&Znaczniki HTML/&Tabele", .caption = "&Tabela <TABLE>", .handler = "abelaTABLE1Click", .document = true},
    {.name = "WierszTR1", .menu = "&Znaczniki HTML/&Tabele", .caption = "&Wiersz <TR>", .handler = "WierszTR1Click", .document = true},
    {.name = "NagwekTH1", .menu = "&Znaczniki HTML/&Tabele", .caption = "&Nagłówek <TH>", .handler = "NagwekTH1Click", .document = true},
    {.name = "KomrkaTD1", .menu = "&Znaczniki HTML/&Tabele", .caption = "&Komórka <TD>", .handler = "KomrkaTD1Click", .document = true},
    {.name = "NagwekTHEAD1", .menu = "&Znaczniki HTML/&Tabele", .caption = "Nagłówek <T&HEAD>", .handler = "NagwekTHEAD1Click", .document = true},
    {.name = "ZawartoTBODY1", .menu = "&Znaczniki HTML/&Tabele", .caption = "Zawartość <T&BODY>", .handler = "ZawartoTBODY1Click", .document = true},
    {.name = "StopkaTFOOT1", .menu = "&Znaczniki HTML/&Tabele", .caption = "Stopka <T&FOOT>", .handler = "StopkaTFOOT1Click", .document = true},
    {.name = "KolumnyCOL1", .menu = "&Znaczniki HTML/&Tabele", .caption = "Kolumny <&COL>", .handler = "KolumnyCOL1Click", .document = true},
    {.name = "GrupakolumnCOLGROUP1", .menu = "&Znaczniki HTML/&Tabele", .caption = "Grupa kolumn <COL&GROUP>", .handler = "GrupakolumnCOLGROUP1Click", .document = true},
    {.name = "Ramka1", .menu = "&Znaczniki HTML", .caption = "&Ramka"},
    {.name = "FRAMESET1", .menu = "&Znaczniki HTML/&Ramka", .caption = "<&FRAMESET>", .handler = "FRAMESET1Click", .document = true},
    {.name = "FRAME1", .menu = "&Znaczniki HTML/&Ramka", .caption = "<F&RAME>", .handler = "FRAME1Click", .document = true},
    {.name = "NOFRAMES1", .menu = "&Znaczniki HTML/&Ramka", .caption = "<&NOFRAMES>", .handler = "NOFRAMES1Click", .document = true},
    {.name = "Pywajcaramka1", .menu = "&Znaczniki HTML/&Ramka", .caption = "&Pływająca ramka", .handler = "Pywajcaramka1Click", .document = true},
    {.name = "Formularze1", .menu = "&Znaczniki HTML", .caption = "&Formularze"},
    {.name = "Szkieletformularza1", .menu = "&Znaczniki HTML/&Formularze", .caption = "&Szkielet formularza", .handler = "Szkieletformularza1Click", .document = true},
    {.name = "Poletekstowe1", .menu = "&Znaczniki HTML/&Formularze", .caption = "Pole &tekstowe", .handler = "Poletekstowe1Click", .document = true},
    {.name = "Polehasa1", .menu = "&Znaczniki HTML/&Formularze", .caption = "Pole &hasła", .handler = "Polehasa1Click", .document = true},
    {.name = "Poleukryte1", .menu = "&Znaczniki HTML/&Formularze", .caption = "Pole &ukryte", .handler = "Poleukryte1Click", .document = true},
    {.name = "Opcjaradio1", .menu = "&Znaczniki HTML/&Formularze", .caption = "Opcja \"&radio\"", .handler = "Opcjaradio1Click", .document = true},
    {.name = "Opcjacheckbox1", .menu = "&Znaczniki HTML/&Formularze", .caption = "Opcja \"&checkbox\"", .handler = "Opcjacheckbox1Click", .document = true},
    {.name = "PrzyciskWylij1", .menu = "&Znaczniki HTML/&Formularze", .caption = "Przycisk \"&Wyślij\"", .handler = "PrzyciskWylij1Click", .document = true},
    {.name = "PrzyciskWyczy1", .menu = "&Znaczniki HTML/&Formularze", .caption = "Przycisk \"&Wyczyść\"", .handler = "PrzyciskWyczy1Click", .document = true},
    {.name = "N_znaczniki3", .menu = "&Znaczniki HTML", .caption = "-"},
    {.name = "DoklejarkuszstylwCSS1", .menu = "&Znaczniki HTML", .caption = "Doklej arkusz stylów (C&SS)", .handler = "DoklejarkuszstylwCSS1Click", .document = true},
    {.name = "insertcolor", .menu = "&Znaczniki HTML", .caption = "Wstaw kolor z &palety", .shortcut = "Ctrl+Shift+C", .handler = "insertcolorExecute", .enabling = Enabling::EditPage},

    {.name = "Znakispecjalne1", .menu = "&Znaczniki HTML", .caption = "Znaki &specjalne ...", .handler = "Znakispecjalne1Click"},
    {.name = "Dodatkowe1", .menu = "&Znaczniki HTML", .caption = "&Dodatkowe ...", .handler = "Dodatkowe1Click"},
    {.name = "Walidacjakodu1", .menu = "&Znaczniki HTML", .caption = "&Walidacja kodu", .shortcut = "F8", .handler = "Walidacjakodu1Click", .document = true, .defaultItem = true},
    {.name = "Weryfikacjaodnonikow1", .menu = "&Znaczniki HTML", .caption = "Weryfikacja &odnośnikow", .shortcut = "Ctrl+Shift+V", .handler = "ToolbarButton9728Click", .document = true},

    // &Generatory (no shortcut: Ctrl+Shift+S is "Zapisz &jako"'s)
    {.name = "StylCSS1", .menu = "&Generatory", .caption = "Styl &CSS", .glyph = Glyph::Css, .handler = "ToolbarButton9715Click", .document = true},
    {.name = "Tekst1", .menu = "&Generatory", .caption = "&Tekst"},
    {.name = "Atrybuty1", .menu = "&Generatory/&Tekst", .caption = "&Atrybuty", .glyph = Glyph::Font, .handler = "ToolbarButton9717Click", .document = true},
    {.name = "PywajcytekstMARQUEE1", .menu = "&Generatory/&Tekst", .caption = "&Pływający tekst MARQUEE", .glyph = Glyph::Marquee, .handler = "PywajcytekstMARQUEE1Click", .document = true},
    {.name = "Formularze1", .menu = "&Generatory", .caption = "&Formularze"},
    {.name = "Edytorformularzy1", .menu = "&Generatory/&Formularze", .caption = "&Edytor formularzy", .glyph = Glyph::Form, .handler = "ToolbarButton9742Click", .document = true},
    {.name = "Okienkotekstowe1", .menu = "&Generatory/&Formularze", .caption = "&Okienko tekstowe", .glyph = Glyph::TextArea, .handler = "ToolbarButton9743Click", .document = true},
    {.name = "Edytorlistwyboru1", .menu = "&Generatory/&Formularze", .caption = "&Edytor list wyboru", .glyph = Glyph::Select, .handler = "ToolbarButton9744Click", .document = true},
    {.name = "Wyliczeniaidefinicje1", .menu = "&Generatory/&Formularze", .caption = "&Wyliczenia i definicje", .glyph = Glyph::List, .handler = "ToolbarButton9745Click", .document = true},
    {.name = "Skrypty1", .menu = "&Generatory", .caption = "&Skrypty"},
    {.name = "Skrypt1", .menu = "&Generatory/&Skrypty", .caption = "&Skrypt", .glyph = Glyph::Script, .handler = "ToolbarButton9746Click", .document = true},
    {.name = "Noweoknoprzegldarki1", .menu = "&Generatory/&Skrypty", .caption = "&Nowe okno przeglądarki", .glyph = Glyph::WindowOpen, .handler = "ToolbarButton9747Click", .document = true},
    {.name = "Oknodialogowe1", .menu = "&Generatory/&Skrypty", .caption = "&Okno dialogowe", .glyph = Glyph::ScriptDialogs, .handler = "ToolbarButton9748Click", .document = true},

    // &Narzędzia
    {.name = "Projekty1", .menu = "&Narzędzia", .caption = "&Projekty", .glyph = Glyph::Projects, .handler = "ToolbarButton9727Click"},
    {.name = "Szablony1", .menu = "&Narzędzia", .caption = "&Szablony"},
    {.name = "schematszablonuaktualizujcegosi1", .menu = "&Narzędzia/&Szablony", .caption = "schemat szablonu aktualizującego się", .handler = "schematszablonuaktualizujcegosi1Click", .document = true},
    {.name = "zapytaniedowebmastera1", .menu = "&Narzędzia/&Szablony", .caption = "zapytanie do webmastera", .handler = "zapytaniedowebmastera1Click", .document = true},
    {.name = "GIFWEAVE1", .menu = "&Narzędzia", .caption = "&Animowane gify (GIFWEAVE)", .handler = "GIFWEAVE1Click"},
    {.name = "PublikowaniestronyFTP1", .menu = "&Narzędzia", .caption = "Publikowanie strony (&FTP)", .handler = "PublikowaniestronyFTP1Click"},
    {.name = "Pomrel10edytorekWYSIWYG1", .menu = "&Narzędzia", .caption = "Pomrel 1.0 - edytorek W&YSIWYG", .handler = "Pomrel10edytorekWYSIWYG1Click"},
    {.name = "WalidacjaiporzdkowanieHTMLSprucel1", .menu = "&Narzędzia", .caption = "Walidacja  i porządkowanie HTML (&Sprucel)", .handler = "WalidacjaiporzdkowanieHTMLSprucel1Click", .defaultItem = true},
    {.name = "dinfo", .menu = "&Narzędzia", .caption = "Informacje o d&okumencie", .glyph = Glyph::DocumentInfo, .handler = "dinfoExecute", .enabling = Enabling::EditPage},
    {.name = "Szukanieizamianawplikach1", .menu = "&Narzędzia", .caption = "Szukanie i zamiana w &plikach", .handler = "Szukanieizamianawplikach1Click"},
    {.name = "Ramki1", .menu = "&Generatory", .caption = "&Ramki", .shortcut = "Ctrl+Shift+R", .glyph = Glyph::FrameWizard, .handler = "ToolbarButton9738Click", .document = true},
    {.name = "Tabeleiramki1", .menu = "&Generatory", .caption = "Tabele i ramki"},
    {.name = "Szybkatabela1", .menu = "&Generatory/Tabele i ramki", .caption = "&Szybka tabela", .glyph = Glyph::QuickTable, .handler = "ToolbarButton9732Click", .document = true},
    {.name = "Edytortabel1", .menu = "&Generatory/Tabele i ramki", .caption = "&Edytor tabel", .glyph = Glyph::TableEditor, .handler = "ToolbarButton9733Click", .document = true},
    {.name = "Edytorramek1", .menu = "&Generatory/Tabele i ramki", .caption = "E&dytor ramek", .glyph = Glyph::FrameWizard, .handler = "ToolbarButton9738Click", .document = true},
    {.name = "ZestawramekFRAMESET1", .menu = "&Generatory/Tabele i ramki", .caption = "&Zestaw ramek FRAMESET", .glyph = Glyph::Frameset, .handler = "ToolbarButton9739Click", .document = true},
    {.name = "Ramka2", .menu = "&Generatory/Tabele i ramki", .caption = "&Ramka", .glyph = Glyph::Frame, .handler = "ToolbarButton9740Click", .document = true},
    {.name = "Pywajcaramka2", .menu = "&Generatory/Tabele i ramki", .caption = "&Pływająca ramka", .glyph = Glyph::InlineFrame, .handler = "ToolbarButton9741Click", .document = true},

    // &Serwisy (the sites' radio items go under "&Otwórz")
    {.name = "NowyserwisWEB1", .menu = "&Serwisy", .caption = "&Nowy serwis WEB", .handler = "NowyserwisWEB1Click"},
    {.name = "Plikiserwisu1", .menu = "&Serwisy", .caption = "&Pliki serwisu", .handler = "Plikiserwisu1Click"},
    {.name = "Otwrz2", .menu = "&Serwisy", .caption = "&Otwórz"},
    {.name = "Zamknij1", .menu = "&Serwisy", .caption = "&Zamknij", .handler = "Zamknij1Click"},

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
    {.name = "ZmiennePHP1", .menu = "menu_doc", .caption = "&Zmienne PHP"},
    {.name = "HTTPPOSTVARS1", .menu = "menu_doc/&Zmienne PHP", .caption = "$_POST[]", .handler = "HTTPPOSTVARS1Click"},
    {.name = "HTTPGETVARS1", .menu = "menu_doc/&Zmienne PHP", .caption = "$_GET[]", .handler = "HTTPPOSTVARS1Click"},
    {.name = "HTTPSERVERVARS1", .menu = "menu_doc/&Zmienne PHP", .caption = "$_SERVER[]", .handler = "HTTPPOSTVARS1Click"},
    {.name = "HTTPCOOKIEVARS1", .menu = "menu_doc/&Zmienne PHP", .caption = "$_COOKIE[]", .handler = "HTTPPOSTVARS1Click"},
    {.name = "HTTPREQUESTVARS1", .menu = "menu_doc/&Zmienne PHP", .caption = "$_REQUEST[]", .handler = "HTTPPOSTVARS1Click"},
    {.name = "Powtrzostatniowstawione1", .menu = "menu_doc", .caption = "&Powtórz ostatnio wstawione", .handler = "ostatnio_WstawioneExecute", .enabling = Enabling::EditPage},
    {.name = "Wewstawianiuna1", .menu = "menu_doc", .caption = "We wstawianiu zmień: \" na \\\"", .shortcut = "F4", .handler = "Wewstawianiuna1Click", .checkable = true},
    {.name = "Wewstawianiuzamiena1", .menu = "menu_doc", .caption = "We wstawianiu zmień ' na \\'", .shortcut = "F6", .handler = "Wewstawianiuzamiena1Click", .checkable = true},
    {.name = "agimaymiliteramizgodnezXHTMLbeta1", .menu = "menu_doc", .caption = "Tagi małymi literami (zgodne z XHTML) - beta", .handler = "agimaymiliteramizgodnezXHTMLbeta1Click", .checkable = true},
    {.name = "N_doc2", .menu = "menu_doc", .caption = "-"},
    {.name = "ManualPHP1", .menu = "menu_doc", .caption = "Manual &PHP", .shortcut = "F2", .handler = "ManualPHP1Click"},
    {.name = "Action2", .menu = "menu_doc", .caption = "&Ponów", .handler = "Action1Execute", .enabling = Enabling::CanRedo},
    {.name = "linie_ch", .menu = "menu_doc", .caption = "&Numeruj linie", .handler = "linie_chExecute", .checkable = true},
    {.name = "columns", .menu = "menu_doc", .caption = "Zaznaczanie &kolumnowe", .handler = "columnsExecute", .checkable = true},
    {.name = "Ustawzakadk1", .menu = "menu_doc", .caption = "Ustaw &zakładkę"},
    {.name = "N110", .menu = "menu_doc/Ustaw &zakładkę", .caption = "&1", .handler = "N110Click"},
    {.name = "N210", .menu = "menu_doc/Ustaw &zakładkę", .caption = "&2", .handler = "N210Click"},
    {.name = "N310", .menu = "menu_doc/Ustaw &zakładkę", .caption = "&3", .handler = "N310Click"},
    {.name = "N41", .menu = "menu_doc/Ustaw &zakładkę", .caption = "&4", .handler = "N41Click"},
    {.name = "N51", .menu = "menu_doc/Ustaw &zakładkę", .caption = "&5", .handler = "N51Click"},
    {.name = "N61", .menu = "menu_doc/Ustaw &zakładkę", .caption = "&6", .handler = "N61Click"},
    {.name = "N71", .menu = "menu_doc/Ustaw &zakładkę", .caption = "&7", .handler = "N71Click"},
    {.name = "N81", .menu = "menu_doc/Ustaw &zakładkę", .caption = "&8", .handler = "N81Click"},
    {.name = "N91", .menu = "menu_doc/Ustaw &zakładkę", .caption = "&9", .handler = "N91Click"},
    {.name = "Przejdzdozakadki1", .menu = "menu_doc", .caption = "Przejdź do &zakładki"},
    {.name = "N111", .menu = "menu_doc/Przejdź do &zakładki", .caption = "&1", .handler = "N111Click"},
    {.name = "N211", .menu = "menu_doc/Przejdź do &zakładki", .caption = "&2", .handler = "N211Click"},
    {.name = "N311", .menu = "menu_doc/Przejdź do &zakładki", .caption = "&3", .handler = "N311Click"},
    {.name = "N42", .menu = "menu_doc/Przejdź do &zakładki", .caption = "&4", .handler = "N42Click"},
    {.name = "N52", .menu = "menu_doc/Przejdź do &zakładki", .caption = "&5", .handler = "N52Click"},
    {.name = "N62", .menu = "menu_doc/Przejdź do &zakładki", .caption = "&6", .handler = "N62Click"},
    {.name = "N72", .menu = "menu_doc/Przejdź do &zakładki", .caption = "&7", .handler = "N72Click"},
    {.name = "N82", .menu = "menu_doc/Przejdź do &zakładki", .caption = "&8", .handler = "N82Click"},
    {.name = "N92", .menu = "menu_doc/Przejdź do &zakładki", .caption = "&9", .handler = "N92Click"},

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
    {.name = "Wdomylnejprzegldarce1", .menu = "&Widok", .caption = "W domyślnej &przeglądarce", .handler = "Wdomylnejprzegldarce1Click", .document = true},
    {.name = "N_widok1", .menu = "&Widok", .caption = "-"},
    {.name = "Konfiguracjaprogramu1", .menu = "&Widok", .caption = "&Konfiguracja programu", .handler = "Konfiguracjaprogramu1Click"},

    // tlb_main
    {.name = "tb_Nowyzdomy1", .toolbar = "tlb_main", .hint = "Nowy dokument", .glyph = Glyph::New, .handler = "Nowyzdomy1Click"},
    {.name = "tb_Otwrz1", .toolbar = "tlb_main", .hint = "Otwórz dokument", .glyph = Glyph::Open, .handler = "Otwrz1Click"},
    {.name = "tb_Zapisz1", .toolbar = "tlb_main", .hint = "Zapisz dokument", .glyph = Glyph::Save, .handler = "Zapisz1Click", .document = true},
    {.name = "tb_Zapiszwszystkiedokumenty1", .toolbar = "tlb_main", .hint = "Zapisz wszystkie", .glyph = Glyph::SaveAll, .handler = "Zapiszwszystkiedokumenty1Click", .document = true},
    {.name = "ToolbarButton976", .toolbar = "tlb_main", .hint = "Drukuj kod dokumentu", .glyph = Glyph::Print, .handler = "printExecute", .enabling = Enabling::EditPage, .document = true},
    {.name = "ToolbarButton977", .toolbar = "tlb_main", .hint = "Kopiuj", .glyph = Glyph::Copy, .handler = "EditCopy1Execute", .enabling = Enabling::Selection, .document = true},
    {.name = "ToolbarButton978", .toolbar = "tlb_main", .hint = "Wytnij", .glyph = Glyph::Cut, .handler = "EditCut1Execute", .enabling = Enabling::Selection, .document = true},
    {.name = "ToolbarButton979", .toolbar = "tlb_main", .hint = "Wklej", .glyph = Glyph::Paste, .handler = "EditPaste1Execute", .enabling = Enabling::CanPaste, .document = true},

    // tlb_czeste
    {.name = "ToolbarButton9711", .toolbar = "tlb_czeste", .hint = "Rozpocznij ...", .glyph = Glyph::Start, .handler = "ToolbarButton9711Click"},
    {.name = "ToolbarButton9710", .toolbar = "tlb_czeste", .hint = "Sekcja BODY", .glyph = Glyph::Body, .handler = "ToolbarButton9710Click", .document = true},
    {.name = "ToolbarButton972", .toolbar = "tlb_czeste", .hint = "Sekcja META", .glyph = Glyph::Meta, .handler = "ToolbarButton972Click", .document = true},
    {.name = "ToolbarButton9712", .toolbar = "tlb_czeste", .hint = "Wstaw obrazek", .glyph = Glyph::Image, .handler = "ToolbarButton9712Click", .document = true},
    {.name = "ToolbarButton9713", .toolbar = "tlb_czeste", .hint = "Wstaw odnośnik", .glyph = Glyph::Link, .handler = "ToolbarButton9713Click", .document = true},
    {.name = "ToolbarButton9714", .toolbar = "tlb_czeste", .hint = "Wstaw komentarz", .glyph = Glyph::Comment, .handler = "ToolbarButton9714Click", .document = true},
    {.name = "ToolbarButton9715", .toolbar = "tlb_czeste", .hint = "Edytuj arkusz stylów", .glyph = Glyph::Css, .handler = "ToolbarButton9715Click", .document = true},
    {.name = "ToolbarButton9716", .toolbar = "tlb_czeste", .hint = "Edytuj styl dla znacznika", .glyph = Glyph::Style, .handler = "ToolbarButton9716Click", .document = true},

    // tlb_tekst
    {.name = "ToolbarButton9717", .toolbar = "tlb_tekst", .hint = "Ustaw czcionkę", .glyph = Glyph::Font, .handler = "ToolbarButton9717Click"},
    {.name = "ToolbarButton9718", .toolbar = "tlb_tekst", .hint = "Przesuwający się tekst MARQUEE", .glyph = Glyph::Marquee, .handler = "ToolbarButton9718Click"},
    {.name = "tb_PogrubionyB1", .toolbar = "tlb_tekst", .hint = "Pogrubienie", .glyph = Glyph::Bold, .handler = "PogrubionyB1Click"},
    {.name = "tb_PochylonyI1", .toolbar = "tlb_tekst", .hint = "Kursywa", .glyph = Glyph::Italic, .handler = "PochylonyI1Click"},
    {.name = "tb_PodkrelonyU1", .toolbar = "tlb_tekst", .hint = "Podkreślony", .glyph = Glyph::Underline, .handler = "PodkrelonyU1Click"},
    {.name = "tb_Nowyakapit1", .toolbar = "tlb_tekst", .hint = "Nowy akapit", .glyph = Glyph::Paragraph, .handler = "Nowyakapit1Click"},
    {.name = "tb_Dolewej1", .toolbar = "tlb_tekst", .hint = "Do lewej ...", .glyph = Glyph::AlignLeft, .handler = "Dolewej1Click"},
    {.name = "tb_Narodek1", .toolbar = "tlb_tekst", .hint = "Wyśrodkowanie ...", .glyph = Glyph::AlignCenter, .handler = "Narodek1Click"},
    {.name = "tb_Doprawej1", .toolbar = "tlb_tekst", .hint = "Do prawej ...", .glyph = Glyph::AlignRight, .handler = "Doprawej1Click"},
    {.name = "tb_Justowanie1", .toolbar = "tlb_tekst", .hint = "Justowanie ...", .glyph = Glyph::Justify, .handler = "Justowanie1Click"},
    {.name = "tb_ylkonowalinia1", .toolbar = "tlb_tekst", .hint = "Odstęp <BR>", .glyph = Glyph::LineBreak, .handler = "ylkonowalinia1Click"},
    {.name = "tb_Spacjanbsp1", .toolbar = "tlb_tekst", .hint = "Spacja niełamliwa", .glyph = Glyph::NonBreakingSpace, .handler = "Spacjanbsp1Click"},

    // tlb_tools
    {.name = "ToolbarButton9727", .toolbar = "tlb_tools", .hint = "Menedżer  projektów", .glyph = Glyph::Projects, .handler = "ToolbarButton9727Click"},
    {.name = "ToolbarButton9728", .toolbar = "tlb_tools", .hint = "Weryfikuj odnośniki lokalne i globalne", .glyph = Glyph::Verify, .handler = "ToolbarButton9728Click", .document = true},
    {.name = "ToolbarButton9731", .toolbar = "tlb_tools", .hint = "Pokaż informacje o dokumencie", .glyph = Glyph::DocumentInfo, .handler = "ToolbarButton9731Click", .document = true},
    {.name = "ToolbarButton9758", .toolbar = "tlb_tools", .hint = "Walidacja i porządkowanie HTML", .glyph = Glyph::Validate, .handler = "ToolbarButton9758Click", .document = true},

    // tlb_tabele
    {.name = "ToolbarButton9732", .toolbar = "tlb_tabele", .hint = "Szybka tabelka", .glyph = Glyph::QuickTable, .handler = "ToolbarButton9732Click", .document = true},
    {.name = "ToolbarButton9733", .toolbar = "tlb_tabele", .hint = "Edytor tabelek", .glyph = Glyph::TableEditor, .handler = "ToolbarButton9733Click", .document = true},
    {.name = "ToolbarButton9734", .toolbar = "tlb_tabele", .hint = "Tabelka - <TABLE>", .glyph = Glyph::Table, .handler = "ToolbarButton9734Click"},
    {.name = "ToolbarButton9735", .toolbar = "tlb_tabele", .hint = "Opis tabelki - <CAPTION>", .glyph = Glyph::TableCaption, .handler = "ToolbarButton9735Click"},
    {.name = "ToolbarButton9736", .toolbar = "tlb_tabele", .hint = "Komórka - <TD>", .glyph = Glyph::TableCell, .handler = "ToolbarButton9736Click"},
    {.name = "ToolbarButton9737", .toolbar = "tlb_tabele", .hint = "Wiersz tabeli - <TR>", .glyph = Glyph::TableRow, .handler = "ToolbarButton9737Click"},
    {.name = "ToolbarButton9738", .toolbar = "tlb_tabele", .hint = "Kreator ramek", .glyph = Glyph::FrameWizard, .handler = "ToolbarButton9738Click", .document = true},
    {.name = "ToolbarButton9739", .toolbar = "tlb_tabele", .hint = "Parametry zestawu - <FRAMESET>", .glyph = Glyph::Frameset, .handler = "ToolbarButton9739Click", .document = true},
    {.name = "ToolbarButton9740", .toolbar = "tlb_tabele", .hint = "Ramka - <FRAME>", .glyph = Glyph::Frame, .handler = "ToolbarButton9740Click", .document = true},
    {.name = "ToolbarButton9741", .toolbar = "tlb_tabele", .hint = "Ramka pływająca - <IFRAME>", .glyph = Glyph::InlineFrame, .handler = "ToolbarButton9741Click", .document = true},

    // tlb_forms
    {.name = "ToolbarButton9742", .toolbar = "tlb_forms", .hint = "Edytor formularzy", .glyph = Glyph::Form, .handler = "ToolbarButton9742Click", .document = true},
    {.name = "ToolbarButton9743", .toolbar = "tlb_forms", .hint = "Wstaw okienko tekstowe", .glyph = Glyph::TextArea, .handler = "ToolbarButton9743Click", .document = true},
    {.name = "ToolbarButton9744", .toolbar = "tlb_forms", .hint = "Wstaw listę", .glyph = Glyph::Select, .handler = "ToolbarButton9744Click", .document = true},
    {.name = "ToolbarButton9745", .toolbar = "tlb_forms", .hint = "Wyliczenia i definicje", .glyph = Glyph::List, .handler = "ToolbarButton9745Click", .document = true},

    // tlb_script
    {.name = "ToolbarButton9746", .toolbar = "tlb_script", .hint = "Wstaw skrypt", .glyph = Glyph::Script, .handler = "ToolbarButton9746Click", .document = true},
    {.name = "ToolbarButton9747", .toolbar = "tlb_script", .hint = "Otwórzcie okno! - window.open()", .glyph = Glyph::WindowOpen, .handler = "ToolbarButton9747Click", .document = true},
    {.name = "ToolbarButton9748", .toolbar = "tlb_script", .hint = "Okienka dialogowe", .glyph = Glyph::ScriptDialogs, .handler = "ToolbarButton9748Click", .document = true},
    {.name = "ToolbarButton9749", .toolbar = "tlb_script", .hint = "Elementy skryptów", .glyph = Glyph::ScriptElements, .handler = "ToolbarButton9749Click"},
    {.name = "ToolbarButton9753", .toolbar = "tlb_script", .hint = "Szybkie (i fajne) skrypty", .glyph = Glyph::FastScripts, .handler = "ToolbarButton9753Click"},

    // tlb_mm
    {.name = "ToolbarButton9750", .toolbar = "tlb_mm", .hint = "Wstaw dźwięk lub muzykę", .glyph = Glyph::Sound, .handler = "ToolbarButton9750Click", .document = true},
    {.name = "ToolbarButton9751", .toolbar = "tlb_mm", .hint = "Wstaw obiekt FLASH", .glyph = Glyph::Flash, .handler = "ToolbarButton9751Click", .document = true},
    {.name = "ToolbarButton9752", .toolbar = "tlb_mm", .hint = "Linia pozioma HR", .glyph = Glyph::HorizontalRule, .handler = "ToolbarButton9752Click", .document = true},
    {.name = "ToolbarButton9757", .toolbar = "tlb_mm", .hint = "Wstaw Applet Java", .glyph = Glyph::Applet, .handler = "ToolbarButton9757Click"},

    // tlb_php
    {.name = "ToolbarButton9754", .toolbar = "tlb_php", .hint = "Funkcje PHP", .glyph = Glyph::PhpFunctions, .handler = "ToolbarButton9754Click"},
    {.name = "ToolbarButton9755", .toolbar = "tlb_php", .hint = "Budowniczy kwerend SQL", .glyph = Glyph::Sql, .handler = "ToolbarButton9755Click"},
    {.name = "ToolbarButton9756", .toolbar = "tlb_php", .hint = "Wstaw skrypt PHP", .glyph = Glyph::Php, .handler = "ToolbarButton9756Click"},
};

// Each entry names either a menu path or a toolbar name and leaves the other field null. It uses
// the same strings as the menu and toolbar fields of kRows, such as "&Znaczniki HTML" or "tlb_mm".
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

// Optional text fields of a row are null pointers when left out. These become a null QString, so
// no null pointer is read, and comparisons such as the one with "-" simply fail. The rest is
// decoded as UTF-8, which captions such as "&Narzędzia" need.
QString str(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

} // namespace

// Spans over static arrays that live for the whole program, so callers may keep the span and
// pointers to its rows.
std::span<const Command> CommandTable::rows() { return kRows; }

// Like rows(), a span over a static array that never changes.
std::span<const DocumentSwitched> CommandTable::documentSwitched() { return kDocumentSwitched; }

// Every menu and action made here is parented to the window and lives as long as it. The toolbars
// are looked up in the given hash by the toolbar names the rows use.
CommandTable::CommandTable(QMainWindow* window, QMenuBar* bar, const QHash<QString, QToolBar*>& toolbars)
    : m_window(window)
    , m_bar(bar)
{
    // Called only to create and cache the menus; the returned pointers are dropped. Because
    // m_menus now holds each caption under its own path, the rows' later lookups find these menus
    // instead of creating new ones.
    for (const QString& caption : MenuCaptions)
        menu(caption);
    // Shortcut events go straight to their owners: only the application sees
    // them all.
    qApp->installEventFilter(this);

    // Rows are read once, in table order, and that order fixes the order of items within each menu
    // and of buttons on each toolbar. The menu part and the toolbar part of a row are handled
    // independently, so a row with both gets two actions.
    for (const Command& row : kRows) {
        if (row.menu) {
            // The parent path is created on demand. If a row names a submenu that no earlier row
            // declared, the submenu is made at this point and appended to its own parent. So a
            // submenu needs its declaring row before its items to take the intended place.
            QMenu* parent = menu(str(row.menu));
            // A menu row takes one of three shapes: separator, submenu or action. For a submenu, a
            // "/" in the caption is doubled, so "&Import/Eksport dokumentu" becomes the single
            // segment "&Import//Eksport dokumentu" that the rows under it use in their paths. The
            // submenu then takes the row's name, for example "Otwrz2" instead of the derived
            // "Otwrz1". Its menu action keeps the derived name plus "_menu".
            if (str(row.caption) == QLatin1String("-")) {
                // The separator's action gets the row's name so it can be found as a child by that
                // name. It is not recorded in m_items, however, so action() never returns it.
                parent->addSeparator()->setObjectName(str(row.name));
            } else if (!row.handler && !row.checkable) {
                // A row without a handler names a submenu.
                menu(str(row.menu) + QLatin1Char('/') + str(row.caption).replace(u'/', QStringLiteral("//")))
                    ->setObjectName(str(row.name));
            } else {
                // A row with a handler, or a checkable one, becomes a menu item. make() records it
                // in m_items, where action() finds it by name and settleSharedKey finds it by
                // shortcut.
                QAction* a = make(row, false);
                parent->addAction(a);
                // A menu has one default action, and a later call replaces an earlier one, so the
                // last row marked defaultItem in a menu wins. How the default is shown depends on
                // the style.
                if (row.defaultItem)
                    parent->setDefaultAction(a);
            }
        }
        // Toolbar rows are placed only when the caller supplied a toolbar of that name. A row
        // naming a toolbar missing from the hash gets no action at all, so action() finds nothing
        // under its name.
        if (row.toolbar) {
            QToolBar* tb = toolbars.value(str(row.toolbar));
            if (tb) {
                // The toolbar copy is made with onToolbar set, so it never carries a shortcut and
                // settleSharedKey skips it.
                QAction* a = make(row, true);
                tb->addAction(a);
                // The button widget gets the action's name, so the button itself can be found by
                // object name. widgetForAction may return null, hence the check.
                if (QWidget* w = tb->widgetForAction(a))
                    w->setObjectName(a->objectName());
            }
        }
    }
}

// Returns true only when it settled the key itself, which stops Qt's delivery of that event. Every
// other event passes on unchanged.
bool CommandTable::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, this filter sees nearly every event, so the cheap type test
    // comes first. A shortcut with one owner is not ambiguous and is left to Qt, which delivers it
    // to that owner.
    if (event->type() != QEvent::Shortcut || !static_cast<QShortcutEvent*>(event)->isAmbiguous())
        return false;
    // Only keys that owners in the main window itself share, not those of
    // the tool windows it owns.
    bool ours = false;
    // A widget counts when its top-level window is the main window, so a shortcut owned by a
    // widget in a separate tool window does not count. An action counts only if this table made
    // it. Any other watched object never counts.
    if (auto* w = qobject_cast<QWidget*>(watched))
        ours = w->window() == m_window;
    else if (auto* a = qobject_cast<QAction*>(watched))
        ours = std::any_of(m_items.cbegin(), m_items.cend(), [a](const Item& i) { return i.action == a; });
    // When the key cannot be settled, false lets Qt treat the ambiguous event as it normally
    // would.
    return ours && settleSharedKey(static_cast<QShortcutEvent*>(event)->key());
}

// Two rules, tried in turn: first an enabled menu action holding the key, then a menu-bar menu
// whose mnemonic is the key. Example: Alt+G is the shortcut of "gotoline" and also the mnemonic of
// "&Generatory". While gotoline is enabled it runs; when it is disabled, the Generatory menu opens
// instead.
bool CommandTable::settleSharedKey(const QKeySequence& key)
{
    // m_items is in table order, so among several enabled actions with the same key the earliest
    // row wins. Toolbar copies are skipped because make() never gives them a shortcut. as_const
    // keeps the loop from detaching the list.
    for (const Item& i : std::as_const(m_items))
        if (!i.onToolbar && i.action->isEnabled() && i.action->shortcuts().contains(key)) {
            // trigger() runs the connected handler just as a click would, and it also flips the
            // mark of a checkable action.
            i.action->trigger();
            return true;
        }
    // The bar's actions come in MenuCaptions order. Alt+S is the mnemonic of both "&Szukaj" and
    // "&Serwisy", so "&Szukaj" is found first and opened. Disabled or hidden menus are passed
    // over.
    for (QAction* a : m_bar->actions())
        if (a->isEnabled() && a->isVisible() && QKeySequence::mnemonic(a->text()) == key) {
            // Making the menu's action active opens that menu, as pressing its mnemonic alone
            // would.
            m_bar->setActiveAction(a);
            return true;
        }
    // Neither rule matched, so the caller leaves the event to Qt.
    return false;
}

// Returns the menu at a slash-separated path and creates each missing level from the root down.
// The cache is keyed by the path exactly as written, so rows must spell the doubled "//" form the
// same way every time, or a second menu results.
QMenu* CommandTable::menu(const QString& path)
{
    if (QMenu* m = m_menus.value(path))
        return m;
    // "//" in a path is a "/" of a caption ("&Import/Eksport dokumentu").
    qsizetype slash = path.size() - 1;
    // Scans back from the end for the last "/" that is not half of a "//" pair. For
    // "&Plik/&Import//Eksport dokumentu", both slashes of the pair are passed over and the slash
    // at index 5 is found. That gives the parent "&Plik" and the caption "&Import//Eksport
    // dokumentu".
    while (slash >= 0 && (path[slash] != u'/' || (slash > 0 && path[slash - 1] == u'/') || (slash + 1 < path.size() && path[slash + 1] == u'/')))
        --slash;
    // With no lone slash, the whole path is a top-level caption.
    QString caption = slash < 0 ? path : path.mid(slash + 1);
    // The shown caption gets its single "/" back, as in "&Import/Eksport dokumentu", while the
    // path used as the cache key keeps the doubled form.
    caption.replace(QStringLiteral("//"), QStringLiteral("/"));
    // Parented to the window, which deletes it; m_menus holds only pointers.
    auto* m = new QMenu(caption, m_window);
    // Menus are named as the form names them: the caption's letters and a 1.
    QString name;
    // Only ASCII letters and digits are kept, so "&", blanks and letters such as "ę" drop out.
    // "&Narzędzia" gives "Narzdzia1" and "&Import/Eksport dokumentu" gives
    // "ImportEksportdokumentu1".
    for (QChar c : caption)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            name += c;
    // A top-level path beginning with "menu_", such as "menu_doc" or "menu_docs", is a popup. It
    // keeps its path as its name and is never put on the bar. Its submenus, such as
    // "menu_doc/&Zmienne PHP", are named like any other submenu and added to the popup.
    const bool popup = slash < 0 && path.startsWith(QLatin1String("menu_"));
    m->setObjectName(popup ? path : name + QLatin1Char('1'));
    // The entry that opens the menu from its parent gets the same name plus "_menu", so the entry
    // and the menu can be told apart by name. A submenu row later renames the menu but not this
    // action.
    m->menuAction()->setObjectName((popup ? path : name + QLatin1Char('1')) + QStringLiteral("_menu"));
    // The recursion builds the parent first, so a path's levels are made from the top down. Each
    // new menu is appended to its parent in the order it is first asked for.
    if (slash >= 0)
        menu(path.left(slash))->addMenu(m);
    else if (!popup)
        m_bar->addMenu(m);
    // Cached under the full path, a popup's included, so a later call with the same path returns
    // this menu.
    m_menus.insert(path, m);
    return m;
}

// Builds one action for each appearance of a row; the menu copy and the toolbar copy are made
// separately. Each is recorded in m_items with a pointer to its row and whether it is the toolbar
// copy.
QAction* CommandTable::make(const Command& row, bool onToolbar)
{
    // Toolbar-only rows carry no caption, so their hint becomes the action's text.
    const QString caption = row.caption ? str(row.caption) : str(row.hint);
    auto* a = new QAction(caption, m_window);
    QString name = str(row.name);
    // Without this, a row on both a menu and a toolbar would give two actions with one name, and
    // action() returns only the first. The toolbar copy takes row.button when set; otherwise the
    // name N becomes "tb_" + N.
    if (onToolbar && row.menu)
        name = row.button ? str(row.button) : QStringLiteral("tb_") + name;
    a->setObjectName(name);
    // The tooltip and the status-bar tip share the hint text.
    if (row.hint) {
        a->setToolTip(str(row.hint));
        a->setStatusTip(str(row.hint));
    }
    // The glyph is optional; a row without one gets no icon.
    if (row.glyph)
        a->setIcon(Glyphs::icon(*row.glyph));
    // Only the menu copy carries the shortcut, so a command on both a menu and a toolbar never has
    // two of its own actions claiming one key in the window.
    if (row.shortcut && !onToolbar)
        a->setShortcut(QKeySequence(str(row.shortcut)));
    // Each copy keeps its own checked state. Callers that set a mark do it on the action they look
    // up by name.
    a->setCheckable(row.checkable);
    // A row without a handler still yields an action, but nothing is connected to it, so
    // triggering it does nothing.
    if (row.handler) {
        const QString handler = str(row.handler);
        // The handler name is captured as a copy and the row by pointer. With the table as
        // context, the connection ends when either the action or the table is destroyed.
        connect(a, &QAction::triggered, this, [this, handler, r = &row] {
            // m_running names the row whose handler is running. std::exchange saves the previous
            // value and the line after restores it. So a handler that triggers another command
            // sees the inner row during that call and its own row again afterwards.
            const Command* outer = std::exchange(m_running, r);
            run(handler);
            m_running = outer;
        });
    }
    // Appended in creation order, which is table order. action() and settleSharedKey rely on this
    // order to decide which match comes first.
    m_items.append({a, &row, onToolbar});
    return a;
}

// Linear search by object name over every action made here, menu items and toolbar buttons alike.
// The first match wins. The result is null when nothing matches, as for a separator, a submenu, or
// a row whose toolbar was not supplied.
QAction* CommandTable::action(const QString& objectName) const
{
    for (const Item& i : m_items)
        if (i.action->objectName() == objectName)
            return i.action;
    return nullptr;
}

// Keyed by the row's handler name, not by the action's name, so rows that share a handler run one
// function. The five PHP variable items all use "HTTPPOSTVARS1Click". Setting the same name again
// replaces the earlier function.
void CommandTable::setHandler(const QString& handler, std::function<void()> fn)
{
    m_handlers.insert(handler, std::move(fn));
}

// True once setHandler has been called for that name, whether or not any row uses it.
bool CommandTable::hasHandler(const QString& handler) const { return m_handlers.contains(handler); }

// A handler with no registered condition counts as holding. Otherwise the stored predicate is
// called every time; nothing is cached.
bool CommandTable::conditionHolds(const QString& handler) const
{
    const auto it = m_conditions.constFind(handler);
    return it == m_conditions.constEnd() || it.value()();
}

// The name is looked up at trigger time, so a handler set after the actions were made still runs.
// Returns false and does nothing when no handler has that name.
bool CommandTable::run(const QString& handler)
{
    const auto it = m_handlers.constFind(handler);
    if (it == m_handlers.constEnd())
        return false;
    // A copy: the handler may replace itself.
    const auto fn = it.value();
    runGuarded(fn);
    return true;
}
