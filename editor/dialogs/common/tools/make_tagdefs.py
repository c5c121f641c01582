#!/usr/bin/python3
"""Writes data/dane/definicje/<tag>.tdfa: code page 1250, CR LF.

Run from anywhere; the files are committed. Authoring rules the readers
rely on (the data-lint test checks them again): descriptions hold no "np."
and no ")", values no ", ", ")", blanks or "|", no line equals a later
attribute name, no empty line at the end.
"""
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "data", "dane", "definicje")

NOT = "not"

CORE = [
    ("ID", NOT, "Unikalny identyfikator elementu w dokumencie"),
    ("CLASS", NOT, "Nazwa klasy arkusza stylów"),
    ("STYLE", NOT, "Styl CSS zapisany bezpośrednio w znaczniku"),
    ("TITLE", NOT, "Podpowiedź pokazywana po wskazaniu elementu myszą"),
]
I18N = [
    ("LANG", "pl|en|de|fr", "Język treści elementu"),
    ("DIR", "ltr|rtl", "Kierunek pisania tekstu"),
]
ALIGN_BLOCK = ("ALIGN", "left|center|right|justify", "Wyrównanie treści w poziomie")

MOUSE = [
    ("onClick", "Kliknięcie elementu"),
    ("onDblClick", "Podwójne kliknięcie elementu"),
    ("onMouseDown", "Naciśnięcie przycisku myszy nad elementem"),
    ("onMouseUp", "Zwolnienie przycisku myszy nad elementem"),
    ("onMouseOver", "Wskaźnik myszy najeżdża na element"),
    ("onMouseMove", "Ruch wskaźnika myszy nad elementem"),
    ("onMouseOut", "Wskaźnik myszy opuszcza element"),
]
KEYS = [
    ("onKeyPress", "Naciśnięcie i zwolnienie klawisza"),
    ("onKeyDown", "Naciśnięcie klawisza"),
    ("onKeyUp", "Zwolnienie klawisza"),
]
STD_EVENTS = MOUSE + KEYS
FOCUS = [
    ("onFocus", "Element otrzymuje fokus"),
    ("onBlur", "Element traci fokus"),
]
FIELD = FOCUS + [
    ("onChange", "Zmiana wartości pola"),
    ("onSelect", "Zaznaczenie tekstu w polu"),
]

COLOR_VALUES = "#FFFFFF|#000000|#FF0000|#00FF00|#0000FF|#FFFF00|silver|gray|navy"
TARGETS = "_blank|_self|_parent|_top"
SIZE = "100|200|300|400|50%|100%"
BOOL_YES = "yes|no"

TAGS = {}


def tag(name, desc, attrs, events):
    TAGS[name] = (desc, attrs, events)


tag("a", "Odsyłacz albo kotwica w dokumencie", [
    ("HREF", NOT, "Adres dokumentu albo zasobu wskazywanego przez odsyłacz"),
    ("NAME", NOT, "Nazwa kotwicy, do której mogą prowadzić inne odsyłacze"),
    ("TARGET", TARGETS, "Okno albo ramka, w której otworzy się dokument"),
    ("REL", "nofollow|next|prev|stylesheet|alternate", "Związek bieżącego dokumentu z dokumentem wskazywanym"),
    ("TYPE", "text/html|application/pdf|image/gif", "Typ MIME wskazywanego zasobu"),
    ("HREFLANG", "pl|en|de", "Język wskazywanego dokumentu"),
    ("ACCESSKEY", NOT, "Klawisz skrótu przenoszący fokus na odsyłacz"),
    ("TABINDEX", "0|1|2|3", "Kolejność przechodzenia klawiszem Tab"),
] + CORE + I18N, STD_EVENTS + FOCUS)

tag("abbr", "Skrót albo skrótowiec", CORE + I18N, STD_EVENTS)

tag("applet", "Aplet Java osadzony na stronie", [
    ("CODE", NOT, "Nazwa pliku klasy apletu"),
    ("CODEBASE", NOT, "Adres katalogu z plikami apletu"),
    ("ARCHIVE", NOT, "Archiwa JAR potrzebne apletowi"),
    ("WIDTH", SIZE, "Szerokość obszaru apletu w pikselach"),
    ("HEIGHT", SIZE, "Wysokość obszaru apletu w pikselach"),
    ("ALT", NOT, "Tekst dla przeglądarek bez obsługi Javy"),
    ("NAME", NOT, "Nazwa apletu dla skryptów strony"),
    ("ALIGN", "top|middle|bottom|left|right", "Położenie apletu względem tekstu"),
    ("HSPACE", "0|5|10|20", "Odstęp w poziomie w pikselach"),
    ("VSPACE", "0|5|10|20", "Odstęp w pionie w pikselach"),
] + CORE, MOUSE)

tag("area", "Obszar aktywny mapy obrazkowej", [
    ("SHAPE", "rect|circle|poly|default", "Kształt obszaru"),
    ("COORDS", NOT, "Współrzędne obszaru w pikselach rozdzielone przecinkami"),
    ("HREF", NOT, "Adres, do którego prowadzi obszar"),
    ("NOHREF", "nohref", "Obszar bez odsyłacza"),
    ("ALT", NOT, "Tekst zastępczy obszaru"),
    ("TARGET", TARGETS, "Okno albo ramka docelowa"),
] + CORE, MOUSE + FOCUS)

tag("b", "Tekst pogrubiony", CORE + I18N, STD_EVENTS)

tag("bgsound", "Dźwięk odtwarzany w tle strony", [
    ("SRC", NOT, "Adres pliku dźwiękowego"),
    ("LOOP", "1|2|3|-1|infinite", "Liczba powtórzeń; -1 albo infinite bez końca"),
    ("BALANCE", "-10000|0|10000", "Rozkład dźwięku między głośniki"),
    ("VOLUME", "-10000|-5000|0", "Głośność odtwarzania"),
], [])

tag("blockquote", "Dłuższy cytat wydzielony z tekstu", [
    ("CITE", NOT, "Adres źródła cytatu"),
] + CORE + I18N, STD_EVENTS)

tag("body", "Treść dokumentu", [
    ("BGCOLOR", COLOR_VALUES, "Kolor tła strony"),
    ("TEXT", COLOR_VALUES, "Kolor tekstu"),
    ("LINK", COLOR_VALUES, "Kolor odsyłaczy nieodwiedzonych"),
    ("VLINK", COLOR_VALUES, "Kolor odsyłaczy odwiedzonych"),
    ("ALINK", COLOR_VALUES, "Kolor odsyłacza w chwili kliknięcia"),
    ("BACKGROUND", NOT, "Adres obrazka tła"),
    ("BGPROPERTIES", "fixed", "Tło nieruchome przy przewijaniu"),
    ("LEFTMARGIN", "0|5|10|20", "Lewy margines strony w pikselach"),
    ("TOPMARGIN", "0|5|10|20", "Górny margines strony w pikselach"),
    ("MARGINWIDTH", "0|5|10|20", "Margines poziomy dla innych przeglądarek"),
    ("MARGINHEIGHT", "0|5|10|20", "Margines pionowy dla innych przeglądarek"),
] + CORE + I18N, [
    ("onLoad", "Zakończenie wczytywania strony"),
    ("onUnload", "Opuszczanie strony"),
    ("onResize", "Zmiana rozmiaru okna"),
    ("onScroll", "Przewinięcie strony"),
] + STD_EVENTS)

tag("br", "Złamanie wiersza", [
    ("CLEAR", "none|left|right|all", "Przejście poniżej opływanych obiektów"),
] + CORE, [])

tag("button", "Przycisk formularza z dowolną treścią", [
    ("NAME", NOT, "Nazwa przycisku wysyłana z formularzem"),
    ("VALUE", NOT, "Wartość wysyłana z formularzem"),
    ("TYPE", "submit|reset|button", "Rodzaj przycisku"),
    ("DISABLED", "disabled", "Przycisk nieaktywny"),
    ("TABINDEX", "0|1|2|3", "Kolejność przechodzenia klawiszem Tab"),
    ("ACCESSKEY", NOT, "Klawisz skrótu przycisku"),
] + CORE, STD_EVENTS + FOCUS)

tag("caption", "Tytuł tabeli", [
    ("ALIGN", "top|bottom|left|right", "Położenie tytułu względem tabeli"),
    ("VALIGN", "top|bottom", "Tytuł nad albo pod tabelą"),
] + CORE + I18N, STD_EVENTS)

tag("center", "Treść wyśrodkowana", CORE, STD_EVENTS)

tag("col", "Kolumna tabeli", [
    ("SPAN", "1|2|3", "Liczba kolumn objętych ustawieniami"),
    ("WIDTH", "50|100|20%|*", "Szerokość kolumny"),
    ALIGN_BLOCK,
    ("VALIGN", "top|middle|bottom|baseline", "Wyrównanie treści w pionie"),
] + CORE, STD_EVENTS)

tag("dd", "Opis pojęcia na liście definicji", CORE + I18N, STD_EVENTS)

tag("div", "Blok treści", [ALIGN_BLOCK] + CORE + I18N, STD_EVENTS)

tag("dl", "Lista definicji", [
    ("COMPACT", "compact", "Lista w zwartej postaci"),
] + CORE + I18N, STD_EVENTS)

tag("dt", "Pojęcie na liście definicji", CORE + I18N, STD_EVENTS)

tag("embed", "Obiekt osadzony przez wtyczkę przeglądarki", [
    ("SRC", NOT, "Adres pliku obiektu"),
    ("TYPE", "application/x-shockwave-flash|audio/mpeg|video/mpeg", "Typ MIME obiektu"),
    ("WIDTH", SIZE, "Szerokość obiektu"),
    ("HEIGHT", SIZE, "Wysokość obiektu"),
    ("PLUGINSPAGE", NOT, "Adres strony, z której można pobrać wtyczkę"),
    ("QUALITY", "low|medium|high|best", "Jakość odtwarzania animacji"),
    ("LOOP", "true|false", "Odtwarzanie w pętli"),
    ("AUTOSTART", "true|false", "Odtwarzanie zaraz po wczytaniu"),
    ("HIDDEN", "true|false", "Obiekt niewidoczny na stronie"),
    ("NAME", NOT, "Nazwa obiektu dla skryptów strony"),
], [])

tag("fieldset", "Grupa pól formularza", CORE + I18N, STD_EVENTS)

tag("font", "Krój, rozmiar i kolor tekstu", [
    ("FACE", "Arial|Verdana|Tahoma|Georgia|Courier", "Krój pisma; kolejne kroje rozdziela się przecinkami"),
    ("SIZE", "1|2|3|4|5|6|7|+1|-1", "Rozmiar pisma od 1 do 7 albo zmiana względna"),
    ("COLOR", COLOR_VALUES, "Kolor tekstu"),
] + CORE + I18N, STD_EVENTS)

tag("form", "Formularz", [
    ("ACTION", NOT, "Adres programu, który przyjmie dane formularza"),
    ("METHOD", "get|post", "Sposób wysłania danych"),
    ("ENCTYPE", "application/x-www-form-urlencoded|multipart/form-data|text/plain", "Sposób zakodowania wysyłanych danych"),
    ("NAME", NOT, "Nazwa formularza dla skryptów strony"),
    ("TARGET", TARGETS, "Okno albo ramka na odpowiedź serwera"),
    ("ACCEPT-CHARSET", "iso-8859-2|windows-1250|utf-8", "Kodowania znaków przyjmowane przez serwer"),
] + CORE + I18N, [
    ("onSubmit", "Wysłanie formularza"),
    ("onReset", "Wyczyszczenie formularza"),
] + STD_EVENTS)

tag("frame", "Ramka w układzie ramek", [
    ("SRC", NOT, "Adres dokumentu wyświetlanego w ramce"),
    ("NAME", NOT, "Nazwa ramki, do której mogą kierować odsyłacze"),
    ("SCROLLING", "yes|no|auto", "Paski przewijania ramki"),
    ("NORESIZE", "noresize", "Użytkownik nie może zmienić rozmiaru ramki"),
    ("FRAMEBORDER", "0|1", "Obramowanie ramki"),
    ("MARGINWIDTH", "0|5|10", "Margines poziomy w pikselach"),
    ("MARGINHEIGHT", "0|5|10", "Margines pionowy w pikselach"),
    ("LONGDESC", NOT, "Adres dłuższego opisu ramki"),
] + CORE, [
    ("onLoad", "Zakończenie wczytywania dokumentu ramki"),
])

tag("frameset", "Układ ramek", [
    ("ROWS", "50%,50%|100,*|*,*,*", "Wysokości wierszy ramek rozdzielone przecinkami"),
    ("COLS", "50%,50%|200,*|*,*,*", "Szerokości kolumn ramek rozdzielone przecinkami"),
    ("BORDER", "0|1|2|5", "Grubość obramowania ramek"),
    ("FRAMEBORDER", "0|1|yes|no", "Obramowanie ramek"),
    ("FRAMESPACING", "0|2|5", "Odstęp między ramkami"),
    ("BORDERCOLOR", COLOR_VALUES, "Kolor obramowania ramek"),
] + CORE, [
    ("onLoad", "Zakończenie wczytywania wszystkich ramek"),
    ("onUnload", "Opuszczanie układu ramek"),
])

for level in range(1, 7):
    tag("h%d" % level, "Nagłówek stopnia %d" % level, [ALIGN_BLOCK] + CORE + I18N, STD_EVENTS)

tag("hr", "Linia pozioma", [
    ("ALIGN", "left|center|right", "Wyrównanie linii"),
    ("WIDTH", "100%|50%|200|400", "Długość linii w pikselach albo procentach"),
    ("SIZE", "1|2|3|5|10", "Grubość linii w pikselach"),
    ("NOSHADE", "noshade", "Linia jednolita, bez cienia"),
    ("COLOR", COLOR_VALUES, "Kolor linii"),
] + CORE, MOUSE)

tag("i", "Tekst pochylony", CORE + I18N, STD_EVENTS)

tag("iframe", "Ramka pływająca wewnątrz strony", [
    ("SRC", NOT, "Adres dokumentu wyświetlanego w ramce"),
    ("NAME", NOT, "Nazwa ramki, do której mogą kierować odsyłacze"),
    ("WIDTH", SIZE, "Szerokość ramki"),
    ("HEIGHT", SIZE, "Wysokość ramki"),
    ("ALIGN", "top|middle|bottom|left|right", "Położenie ramki względem tekstu"),
    ("SCROLLING", "yes|no|auto", "Paski przewijania ramki"),
    ("FRAMEBORDER", "0|1", "Obramowanie ramki"),
    ("MARGINWIDTH", "0|5|10", "Margines poziomy w pikselach"),
    ("MARGINHEIGHT", "0|5|10", "Margines pionowy w pikselach"),
    ("LONGDESC", NOT, "Adres dłuższego opisu ramki"),
] + CORE, [
    ("onLoad", "Zakończenie wczytywania dokumentu ramki"),
])

tag("img", "Obrazek", [
    ("SRC", NOT, "Adres pliku z obrazkiem"),
    ("ALT", NOT, "Tekst zastępczy pokazywany zamiast obrazka"),
    ("WIDTH", "16|32|100|200|50%", "Szerokość obrazka"),
    ("HEIGHT", "16|32|100|200|50%", "Wysokość obrazka"),
    ("BORDER", "0|1|2|3", "Grubość ramki wokół obrazka w pikselach"),
    ("ALIGN", "top|middle|bottom|left|right|absmiddle|baseline", "Wyrównanie obrazka względem tekstu"),
    ("HSPACE", "0|5|10|20", "Odstęp od tekstu w poziomie"),
    ("VSPACE", "0|5|10|20", "Odstęp od tekstu w pionie"),
    ("USEMAP", NOT, "Nazwa mapy obrazkowej poprzedzona znakiem #"),
    ("ISMAP", "ismap", "Mapa obrazkowa obsługiwana przez serwer"),
    ("LONGDESC", NOT, "Adres dłuższego opisu obrazka"),
    ("NAME", NOT, "Nazwa obrazka dla skryptów strony"),
    ("LOWSRC", NOT, "Adres mniejszego obrazka wczytywanego najpierw"),
] + CORE + I18N, [
    ("onLoad", "Zakończenie wczytywania obrazka"),
    ("onError", "Błąd wczytywania obrazka"),
    ("onAbort", "Przerwanie wczytywania obrazka"),
] + STD_EVENTS)

tag("input", "Pole formularza", [
    ("TYPE", "text|password|checkbox|radio|submit|reset|file|hidden|image|button", "Rodzaj pola"),
    ("NAME", NOT, "Nazwa pola wysyłana z formularzem"),
    ("VALUE", NOT, "Wartość początkowa pola"),
    ("SIZE", "10|20|30|40", "Szerokość pola w znakach"),
    ("MAXLENGTH", "10|20|50|100|255", "Największa liczba znaków w polu"),
    ("CHECKED", "checked", "Pole wyboru zaznaczone na początku"),
    ("DISABLED", "disabled", "Pole nieaktywne"),
    ("READONLY", "readonly", "Pole tylko do odczytu"),
    ("SRC", NOT, "Adres obrazka dla pola typu image"),
    ("ALT", NOT, "Tekst zastępczy pola typu image"),
    ("ACCEPT", "image/gif|image/jpeg|text/plain", "Typy plików przyjmowane przez pole typu file"),
    ("TABINDEX", "0|1|2|3", "Kolejność przechodzenia klawiszem Tab"),
    ("ACCESSKEY", NOT, "Klawisz skrótu pola"),
] + CORE + I18N, FIELD + STD_EVENTS)

tag("label", "Etykieta pola formularza", [
    ("FOR", NOT, "Identyfikator pola, którego dotyczy etykieta"),
    ("ACCESSKEY", NOT, "Klawisz skrótu etykiety"),
] + CORE + I18N, STD_EVENTS + FOCUS)

tag("legend", "Podpis grupy pól formularza", [
    ("ALIGN", "top|bottom|left|right", "Położenie podpisu"),
    ("ACCESSKEY", NOT, "Klawisz skrótu podpisu"),
] + CORE + I18N, STD_EVENTS)

tag("li", "Element listy", [
    ("TYPE", "disc|circle|square|1|a|A|i|I", "Znak albo rodzaj numeracji elementu"),
    ("VALUE", "1|5|10", "Numer elementu na liście numerowanej"),
] + CORE + I18N, STD_EVENTS)

tag("link", "Powiązanie dokumentu z innym zasobem", [
    ("REL", "stylesheet|alternate|icon|next|prev|start", "Rodzaj powiązania"),
    ("HREF", NOT, "Adres powiązanego zasobu"),
    ("TYPE", "text/css|text/html|image/x-icon", "Typ MIME powiązanego zasobu"),
    ("MEDIA", "screen|print|all|handheld", "Urządzenia, dla których jest zasób"),
    ("CHARSET", "iso-8859-2|windows-1250|utf-8", "Kodowanie znaków zasobu"),
    ("HREFLANG", "pl|en|de", "Język powiązanego dokumentu"),
] + CORE, [])

tag("map", "Mapa obrazkowa", [
    ("NAME", NOT, "Nazwa mapy, do której odwołuje się atrybut USEMAP obrazka"),
] + CORE, MOUSE)

tag("marquee", "Tekst przewijany", [
    ("BEHAVIOR", "scroll|slide|alternate", "Sposób przewijania"),
    ("DIRECTION", "left|right|up|down", "Kierunek przewijania"),
    ("SCROLLAMOUNT", "1|2|5|10", "Przesunięcie w jednym kroku w pikselach"),
    ("SCROLLDELAY", "50|85|100|200", "Przerwa między krokami w milisekundach"),
    ("LOOP", "1|2|3|-1|infinite", "Liczba przewinięć; -1 albo infinite bez końca"),
    ("BGCOLOR", COLOR_VALUES, "Kolor tła"),
    ("WIDTH", SIZE, "Szerokość obszaru przewijania"),
    ("HEIGHT", "20|50|100", "Wysokość obszaru przewijania"),
    ("HSPACE", "0|5|10", "Odstęp w poziomie"),
    ("VSPACE", "0|5|10", "Odstęp w pionie"),
] + CORE, [
    ("onStart", "Początek przewijania"),
    ("onFinish", "Koniec przewijania"),
    ("onBounce", "Odbicie tekstu od krawędzi"),
] + MOUSE)

tag("meta", "Informacje o dokumencie", [
    ("NAME", "description|keywords|author|generator|robots", "Nazwa informacji"),
    ("CONTENT", NOT, "Treść informacji"),
    ("HTTP-EQUIV", "Content-Type|Refresh|Expires|Pragma|Content-Language", "Nagłówek protokołu HTTP przekazywany przez stronę"),
    ("SCHEME", NOT, "Sposób zapisu treści informacji"),
], [])

tag("object", "Obiekt osadzony na stronie", [
    ("DATA", NOT, "Adres danych obiektu"),
    ("TYPE", "application/x-shockwave-flash|image/gif|text/html", "Typ MIME danych"),
    ("CLASSID", NOT, "Identyfikator klasy obiektu"),
    ("CODEBASE", NOT, "Adres, z którego można pobrać obiekt"),
    ("WIDTH", SIZE, "Szerokość obiektu"),
    ("HEIGHT", SIZE, "Wysokość obiektu"),
    ("NAME", NOT, "Nazwa obiektu dla skryptów strony"),
    ("STANDBY", NOT, "Tekst pokazywany podczas wczytywania"),
    ("ALIGN", "top|middle|bottom|left|right", "Położenie obiektu względem tekstu"),
    ("BORDER", "0|1|2", "Grubość ramki obiektu"),
] + CORE, STD_EVENTS)

tag("ol", "Lista numerowana", [
    ("TYPE", "1|a|A|i|I", "Rodzaj numeracji"),
    ("START", "1|5|10", "Numer pierwszego elementu"),
    ("COMPACT", "compact", "Lista w zwartej postaci"),
] + CORE + I18N, STD_EVENTS)

tag("optgroup", "Grupa opcji listy wyboru", [
    ("LABEL", NOT, "Podpis grupy"),
    ("DISABLED", "disabled", "Grupa nieaktywna"),
] + CORE, STD_EVENTS)

tag("option", "Opcja listy wyboru", [
    ("VALUE", NOT, "Wartość wysyłana z formularzem"),
    ("SELECTED", "selected", "Opcja wybrana na początku"),
    ("DISABLED", "disabled", "Opcja nieaktywna"),
    ("LABEL", NOT, "Krótszy podpis opcji"),
] + CORE, STD_EVENTS)

tag("p", "Akapit", [ALIGN_BLOCK] + CORE + I18N, STD_EVENTS)

tag("param", "Parametr obiektu albo apletu", [
    ("NAME", "movie|quality|loop|play|bgcolor|src", "Nazwa parametru"),
    ("VALUE", NOT, "Wartość parametru"),
    ("VALUETYPE", "data|ref|object", "Sposób odczytania wartości"),
    ("TYPE", NOT, "Typ MIME wartości wskazanej adresem"),
], [])

tag("pre", "Tekst sformatowany wstępnie, z zachowaniem odstępów", [
    ("WIDTH", "40|80|132", "Szerokość tekstu w znakach"),
] + CORE + I18N, STD_EVENTS)

tag("script", "Skrypt", [
    ("LANGUAGE", "JavaScript|JavaScript1.2|VBScript", "Język skryptu w starszym zapisie"),
    ("TYPE", "text/javascript|text/vbscript", "Typ MIME skryptu"),
    ("SRC", NOT, "Adres pliku ze skryptem"),
    ("CHARSET", "iso-8859-2|windows-1250|utf-8", "Kodowanie znaków pliku skryptu"),
    ("DEFER", "defer", "Wykonanie skryptu po wczytaniu strony"),
], [])

tag("select", "Lista wyboru", [
    ("NAME", NOT, "Nazwa listy wysyłana z formularzem"),
    ("SIZE", "1|3|5|10", "Liczba widocznych wierszy"),
    ("MULTIPLE", "multiple", "Można wybrać wiele opcji"),
    ("DISABLED", "disabled", "Lista nieaktywna"),
    ("TABINDEX", "0|1|2|3", "Kolejność przechodzenia klawiszem Tab"),
] + CORE + I18N, FOCUS + [("onChange", "Zmiana wybranej opcji")] + STD_EVENTS)

tag("span", "Fragment tekstu w wierszu", CORE + I18N, STD_EVENTS)

tag("style", "Arkusz stylów w dokumencie", [
    ("TYPE", "text/css", "Typ MIME arkusza"),
    ("MEDIA", "screen|print|all", "Urządzenia, dla których jest arkusz"),
    ("TITLE", NOT, "Nazwa arkusza"),
], [])

tag("table", "Tabela", [
    ("WIDTH", "100%|50%|400|600", "Szerokość tabeli w pikselach albo procentach"),
    ("BORDER", "0|1|2|3", "Grubość obramowania tabeli"),
    ("CELLSPACING", "0|1|2|5", "Odstęp między komórkami"),
    ("CELLPADDING", "0|1|2|5", "Odstęp treści od brzegu komórki"),
    ("ALIGN", "left|center|right", "Położenie tabeli na stronie"),
    ("BGCOLOR", COLOR_VALUES, "Kolor tła tabeli"),
    ("BACKGROUND", NOT, "Adres obrazka tła tabeli"),
    ("BORDERCOLOR", COLOR_VALUES, "Kolor obramowania"),
    ("FRAME", "void|above|below|hsides|vsides|lhs|rhs|box|border", "Które krawędzie obramowania widać"),
    ("RULES", "none|groups|rows|cols|all", "Linie między komórkami"),
    ("SUMMARY", NOT, "Streszczenie zawartości tabeli"),
    ("HEIGHT", "100|200|100%", "Wysokość tabeli"),
] + CORE + I18N, STD_EVENTS)

tag("tbody", "Treść tabeli", [
    ALIGN_BLOCK,
    ("VALIGN", "top|middle|bottom|baseline", "Wyrównanie treści w pionie"),
] + CORE, STD_EVENTS)

CELL = [
    ("COLSPAN", "1|2|3|4", "Liczba kolumn zajmowanych przez komórkę"),
    ("ROWSPAN", "1|2|3|4", "Liczba wierszy zajmowanych przez komórkę"),
    ("WIDTH", "50|100|25%|50%", "Szerokość komórki"),
    ("HEIGHT", "20|50|100", "Wysokość komórki"),
    ALIGN_BLOCK,
    ("VALIGN", "top|middle|bottom|baseline", "Wyrównanie treści w pionie"),
    ("BGCOLOR", COLOR_VALUES, "Kolor tła komórki"),
    ("BACKGROUND", NOT, "Adres obrazka tła komórki"),
    ("NOWRAP", "nowrap", "Tekst komórki bez zawijania"),
    ("ABBR", NOT, "Skrócona treść komórki"),
    ("SCOPE", "row|col|rowgroup|colgroup", "Komórki objęte nagłówkiem"),
]
tag("td", "Komórka tabeli", CELL + CORE + I18N, STD_EVENTS)
tag("th", "Komórka nagłówka tabeli", CELL + CORE + I18N, STD_EVENTS)

tag("textarea", "Wielowierszowe pole tekstowe", [
    ("NAME", NOT, "Nazwa pola wysyłana z formularzem"),
    ("ROWS", "3|5|10|20", "Liczba widocznych wierszy"),
    ("COLS", "20|40|60|80", "Liczba widocznych kolumn"),
    ("WRAP", "off|soft|hard|virtual|physical", "Zawijanie wierszy"),
    ("DISABLED", "disabled", "Pole nieaktywne"),
    ("READONLY", "readonly", "Pole tylko do odczytu"),
    ("TABINDEX", "0|1|2|3", "Kolejność przechodzenia klawiszem Tab"),
    ("ACCESSKEY", NOT, "Klawisz skrótu pola"),
] + CORE + I18N, FIELD + STD_EVENTS)

tag("title", "Tytuł dokumentu na pasku okna przeglądarki", I18N, [])

tag("tr", "Wiersz tabeli", [
    ALIGN_BLOCK,
    ("VALIGN", "top|middle|bottom|baseline", "Wyrównanie treści w pionie"),
    ("BGCOLOR", COLOR_VALUES, "Kolor tła wiersza"),
    ("HEIGHT", "20|50|100", "Wysokość wiersza"),
] + CORE + I18N, STD_EVENTS)

tag("u", "Tekst podkreślony", CORE + I18N, STD_EVENTS)

tag("ul", "Lista wypunktowana", [
    ("TYPE", "disc|circle|square", "Znak wypunktowania"),
    ("COMPACT", "compact", "Lista w zwartej postaci"),
] + CORE + I18N, STD_EVENTS)


def check(name, desc, attrs, events):
    lines = ["Definicja znacznika " + name.upper() + " - " + desc]
    names = [a[0] for a in attrs]
    assert len(set(names)) == len(names), name + ": attribute twice"
    for a, values, d in attrs:
        assert d and "np." not in d and ")" not in d, (name, a)
        if values != NOT:
            for v in values.split("|"):
                assert v and " " not in v and ")" not in v, (name, a, v)
            assert ", " not in values, (name, a)
        lines += [a, values, d]
    lines.append("ZDARZENIA")
    for e, d in events:
        assert d and "np." not in d and ")" not in d, (name, e)
        lines += [e, d]
    for i, line in enumerate(lines):
        assert line, (name, i)
        for later in names:
            if line == later:
                # Only the record's own name line may equal it.
                assert i >= 1 and (i - 1) % 3 == 0 and i <= 3 * len(attrs), (name, line)
    return lines


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (desc, attrs, events) in sorted(TAGS.items()):
        lines = check(name, desc, attrs, events)
        data = "\r\n".join(lines) + "\r\n"
        with open(os.path.join(OUT, name + ".tdfa"), "wb") as f:
            f.write(data.encode("cp1250"))
    print("%d tag definition files in %s" % (len(TAGS), os.path.normpath(OUT)), file=sys.stderr)


if __name__ == "__main__":
    main()
