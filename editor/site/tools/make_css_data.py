#!/usr/bin/python3
"""Writes the CSS editor's definition files and its help pages:
data/dane/definicje/css/css.trv (the property tree, one TAB per level),
data/dane/definicje/css/css.def (a section per property: "descr" and
"pars", the proposed values as comma text) and a page per property under
data/dane/pomoc/html/s/, with an index there. Code page 1250, CR LF.

Values in square brackets are placeholders the editor asks a value for:
[kolor] a colour from the palette, [plik] and [URL] a file, [nazwa] a font.
"""
import html
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data", "dane")
DEFS = os.path.join(ROOT, "definicje", "css")
PAGES = os.path.join(ROOT, "pomoc", "html", "s")

PLACEHOLDERS = {
    "[kolor]": "kolor wybrany z palety (np. #FF0000)",
    "[plik]": "plik wybrany z dysku, wstawiany jako url('...')",
    "[URL]": "adres pliku wybranego z dysku, wstawiany jako url('...')",
    "[nazwa]": "nazwa czcionki wybranej w oknie czcionek",
}

# (group, [(property, description, values)]) in the tree's order.
GROUPS = [
    ("Czcionka", [
        ("font", "Skrócony zapis właściwości czcionki: styl, wariant, grubość, rozmiar, interlinia i krój w jednej deklaracji.",
         ["bold 12px Arial", "italic 10pt Georgia, serif", "small-caps 14px/1.5 Verdana, sans-serif", "caption", "icon", "menu", "message-box", "small-caption", "status-bar"]),
        ("font-family", "Krój pisma: lista nazw czcionek oddzielonych przecinkami, od najbardziej pożądanej; na końcu warto podać rodzinę ogólną (serif, sans-serif, monospace).",
         ["[nazwa]", "Verdana, Arial, sans-serif", "Times New Roman", "Courier New", "Georgia", "serif", "sans-serif", "monospace", "cursive", "fantasy"]),
        ("font-size", "Rozmiar czcionki: słowo kluczowe, wielkość bezwzględna (px, pt) lub względna (em, %).",
         ["xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "smaller", "larger", "10px", "12px", "10pt", "1em", "120%"]),
        ("font-style", "Pochylenie czcionki: zwykła, kursywa lub pismo pochyłe.",
         ["normal", "italic", "oblique"]),
        ("font-variant", "Wariant czcionki: zwykły lub kapitaliki (małe litery jako zmniejszone wielkie).",
         ["normal", "small-caps"]),
        ("font-weight", "Grubość czcionki: słowo kluczowe lub liczba od 100 (najcieńsza) do 900 (najgrubsza).",
         ["normal", "bold", "bolder", "lighter", "100", "300", "400", "600", "700", "900"]),
    ]),
    ("Tekst", [
        ("text-align", "Wyrównanie tekstu w poziomie w obrębie bloku.",
         ["left", "right", "center", "justify"]),
        ("text-decoration", "Ozdobniki tekstu: podkreślenie, nadkreślenie, przekreślenie albo ich brak.",
         ["none", "underline", "overline", "line-through", "underline overline"]),
        ("text-indent", "Wcięcie pierwszego wiersza akapitu.",
         ["0", "1em", "20px", "5%"]),
        ("text-transform", "Zamiana wielkości liter: wszystkie wielkie, wszystkie małe albo wielka pierwsza litera wyrazu.",
         ["none", "capitalize", "uppercase", "lowercase"]),
        ("letter-spacing", "Dodatkowy odstęp między literami.",
         ["normal", "1px", "2px", "0.1em", "-1px"]),
        ("word-spacing", "Dodatkowy odstęp między wyrazami.",
         ["normal", "2px", "5px", "0.5em"]),
        ("line-height", "Wysokość wiersza (interlinia): liczba jest mnożnikiem rozmiaru czcionki.",
         ["normal", "1.2", "1.5", "2", "150%", "18px"]),
        ("white-space", "Traktowanie odstępów i złamań wiersza w tekście.",
         ["normal", "pre", "nowrap", "pre-wrap", "pre-line"]),
        ("vertical-align", "Wyrównanie w pionie elementu w wierszu lub treści w komórce tabeli.",
         ["baseline", "sub", "super", "top", "text-top", "middle", "bottom", "text-bottom", "50%", "2px"]),
        ("direction", "Kierunek pisma: od lewej do prawej lub od prawej do lewej.",
         ["ltr", "rtl"]),
        ("unicode-bidi", "Sposób stosowania kierunku pisma do tekstu mieszanego (razem z direction).",
         ["normal", "embed", "bidi-override"]),
    ]),
    ("Kolory i tło", [
        ("color", "Kolor tekstu elementu.",
         ["[kolor]", "black", "white", "red", "green", "blue", "navy", "maroon", "gray", "silver", "#000000", "#336699"]),
        ("background", "Skrócony zapis tła: kolor, obrazek, powtarzanie, przewijanie i położenie w jednej deklaracji.",
         ["[kolor]", "[URL]", "none", "transparent", "white url('tlo.gif') repeat-x", "#FFFFCC no-repeat center"]),
        ("background-color", "Kolor tła elementu.",
         ["[kolor]", "transparent", "white", "black", "silver", "#FFFFCC"]),
        ("background-image", "Obrazek tła elementu.",
         ["[URL]", "none"]),
        ("background-repeat", "Powtarzanie obrazka tła: w obu kierunkach, tylko w poziomie, tylko w pionie lub wcale.",
         ["repeat", "repeat-x", "repeat-y", "no-repeat"]),
        ("background-attachment", "Czy obrazek tła przewija się z treścią, czy stoi w miejscu.",
         ["scroll", "fixed"]),
        ("background-position", "Położenie obrazka tła: słowa kluczowe, procenty lub odległości od lewego górnego rogu.",
         ["left top", "center center", "right bottom", "50% 50%", "0 0", "top", "center"]),
    ]),
    ("Marginesy", [
        ("margin", "Skrócony zapis marginesów zewnętrznych: jedna do czterech wartości (góra, prawy, dół, lewy).",
         ["0", "auto", "10px", "1em", "5%", "0 auto", "10px 20px", "5px 10px 5px 10px"]),
        ("margin-top", "Górny margines zewnętrzny.", ["0", "auto", "10px", "1em", "5%"]),
        ("margin-right", "Prawy margines zewnętrzny.", ["0", "auto", "10px", "1em", "5%"]),
        ("margin-bottom", "Dolny margines zewnętrzny.", ["0", "auto", "10px", "1em", "5%"]),
        ("margin-left", "Lewy margines zewnętrzny.", ["0", "auto", "10px", "1em", "5%"]),
    ]),
    ("Dopełnienie", [
        ("padding", "Skrócony zapis dopełnienia (odstępu między treścią a ramką): jedna do czterech wartości.",
         ["0", "5px", "1em", "5%", "5px 10px", "2px 4px 2px 4px"]),
        ("padding-top", "Górne dopełnienie.", ["0", "5px", "1em", "5%"]),
        ("padding-right", "Prawe dopełnienie.", ["0", "5px", "1em", "5%"]),
        ("padding-bottom", "Dolne dopełnienie.", ["0", "5px", "1em", "5%"]),
        ("padding-left", "Lewe dopełnienie.", ["0", "5px", "1em", "5%"]),
    ]),
    ("Ramki", [
        ("border", "Skrócony zapis ramki ze wszystkich stron: grubość, styl i kolor.",
         ["none", "1px solid black", "2px dashed gray", "3px double navy", "thin dotted red"]),
        ("border-width", "Grubość ramki: jedna do czterech wartości.",
         ["thin", "medium", "thick", "1px", "2px", "1px 2px"]),
        ("border-style", "Styl linii ramki.",
         ["none", "hidden", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset", "outset"]),
        ("border-color", "Kolor ramki: jedna do czterech wartości.",
         ["[kolor]", "black", "gray", "silver", "#C0C0C0", "black white"]),
        ("border-top", "Górna krawędź ramki: grubość, styl i kolor.", ["none", "1px solid black", "2px dotted gray"]),
        ("border-right", "Prawa krawędź ramki: grubość, styl i kolor.", ["none", "1px solid black", "2px dotted gray"]),
        ("border-bottom", "Dolna krawędź ramki: grubość, styl i kolor.", ["none", "1px solid black", "2px dotted gray"]),
        ("border-left", "Lewa krawędź ramki: grubość, styl i kolor.", ["none", "1px solid black", "2px dotted gray"]),
        ("outline", "Obrys rysowany poza ramką, nie zajmujący miejsca (np. wokół aktywnego elementu).",
         ["none", "1px dotted black", "2px solid blue"]),
        ("outline-color", "Kolor obrysu.", ["[kolor]", "black", "blue", "red"]),
        ("outline-style", "Styl linii obrysu.", ["none", "dotted", "dashed", "solid", "double"]),
        ("outline-width", "Grubość obrysu.", ["thin", "medium", "thick", "1px", "3px"]),
    ]),
    ("Wymiary", [
        ("width", "Szerokość obszaru treści elementu.", ["auto", "100px", "50%", "20em"]),
        ("height", "Wysokość obszaru treści elementu.", ["auto", "100px", "50%", "10em"]),
        ("min-width", "Najmniejsza szerokość elementu.", ["0", "100px", "50%"]),
        ("max-width", "Największa szerokość elementu.", ["none", "800px", "100%"]),
        ("min-height", "Najmniejsza wysokość elementu.", ["0", "50px", "10em"]),
        ("max-height", "Największa wysokość elementu.", ["none", "300px", "50%"]),
    ]),
    ("Pozycjonowanie", [
        ("position", "Sposób umieszczenia elementu: w biegu dokumentu, przesunięty, względem przodka lub okna.",
         ["static", "relative", "absolute", "fixed"]),
        ("top", "Odległość górnej krawędzi elementu pozycjonowanego.", ["auto", "0", "10px", "50%", "1em"]),
        ("right", "Odległość prawej krawędzi elementu pozycjonowanego.", ["auto", "0", "10px", "50%", "1em"]),
        ("bottom", "Odległość dolnej krawędzi elementu pozycjonowanego.", ["auto", "0", "10px", "50%", "1em"]),
        ("left", "Odległość lewej krawędzi elementu pozycjonowanego.", ["auto", "0", "10px", "50%", "1em"]),
        ("z-index", "Kolejność nakładania się elementów pozycjonowanych: wyższy leży wyżej.",
         ["auto", "0", "1", "10", "100"]),
        ("float", "Opływanie: element przesuwa się do lewej lub prawej, a tekst go opływa.",
         ["none", "left", "right"]),
        ("clear", "Po której stronie elementu nie może być elementów opływanych.",
         ["none", "left", "right", "both"]),
        ("overflow", "Co zrobić z treścią, która nie mieści się w elemencie.",
         ["visible", "hidden", "scroll", "auto"]),
        ("clip", "Przycięcie widocznej części elementu pozycjonowanego bezwzględnie do prostokąta (góra, prawo, dół, lewo).",
         ["auto", "rect(0px, 100px, 50px, 0px)"]),
        ("visibility", "Czy element jest widoczny (niewidoczny nadal zajmuje miejsce).",
         ["visible", "hidden", "collapse"]),
        ("display", "Rodzaj pola, jakie tworzy element: wierszowe, blokowe, pozycja listy, części tabeli albo żadne.",
         ["inline", "block", "list-item", "inline-block", "table", "inline-table", "table-row", "table-cell", "none"]),
    ]),
    ("Listy", [
        ("list-style", "Skrócony zapis wyglądu listy: rodzaj znacznika, jego położenie i obrazek.",
         ["none", "disc", "square inside", "decimal outside", "circle"]),
        ("list-style-type", "Rodzaj znacznika pozycji listy: symbol, cyfry lub litery.",
         ["disc", "circle", "square", "decimal", "decimal-leading-zero", "lower-roman", "upper-roman", "lower-alpha",
          "upper-alpha", "lower-greek", "lower-latin", "upper-latin", "none"]),
        ("list-style-position", "Czy znacznik pozycji stoi wewnątrz, czy na zewnątrz bloku tekstu.",
         ["inside", "outside"]),
        ("list-style-image", "Obrazek używany jako znacznik pozycji listy.",
         ["[plik]", "none"]),
    ]),
    ("Tabele", [
        ("border-collapse", "Czy ramki sąsiednich komórek łączą się w jedną, czy stoją osobno.",
         ["collapse", "separate"]),
        ("border-spacing", "Odstęp między ramkami sąsiednich komórek (przy osobnych ramkach).",
         ["0", "2px", "2px 4px"]),
        ("caption-side", "Położenie tytułu tabeli (CAPTION): nad lub pod tabelą.",
         ["top", "bottom"]),
        ("empty-cells", "Czy rysować ramki i tło pustych komórek.",
         ["show", "hide"]),
        ("table-layout", "Sposób wyznaczania szerokości kolumn: według treści albo według pierwszego wiersza (szybszy).",
         ["auto", "fixed"]),
    ]),
    ("Treść generowana", [
        ("content", "Treść wstawiana przed lub za elementem (w regułach z :before i :after).",
         ["normal", "none", "open-quote", "close-quote", "attr(title)", "counter(rozdzial)", "'» '"]),
        ("quotes", "Znaki cudzysłowu używane przez open-quote i close-quote.",
         ["none", "'«' '»'", "'„' '”'"]),
        ("counter-reset", "Ustawia licznik na początkową wartość (domyślnie 0).",
         ["none", "rozdzial", "rozdzial 0"]),
        ("counter-increment", "Zwiększa licznik (domyślnie o 1).",
         ["none", "rozdzial", "rozdzial 2"]),
    ]),
    ("Inne", [
        ("cursor", "Wygląd wskaźnika myszy nad elementem.",
         ["auto", "default", "pointer", "crosshair", "move", "text", "wait", "help", "progress", "e-resize", "n-resize",
          "ne-resize", "nw-resize", "s-resize", "se-resize", "sw-resize", "w-resize"]),
        ("page-break-before", "Podział strony przy drukowaniu przed elementem.",
         ["auto", "always", "avoid", "left", "right"]),
        ("page-break-after", "Podział strony przy drukowaniu za elementem.",
         ["auto", "always", "avoid", "left", "right"]),
        ("page-break-inside", "Czy wolno dzielić element między strony przy drukowaniu.",
         ["auto", "avoid"]),
    ]),
]

STYLE = """BODY { font-family: Verdana, Arial, sans-serif; font-size: 10pt; margin: 16px; }
H1 { font-size: 14pt; color: #1F3F7F; }
H2 { font-size: 11pt; color: #1F3F7F; margin-top: 18px; }
TABLE.lista { border-collapse: collapse; }
TABLE.lista TD, TABLE.lista TH { border: 1px solid #B8C4D8; padding: 2px 6px; vertical-align: top; }
TABLE.lista TH { background: #E8EEF6; text-align: left; }
CODE, PRE { color: #1F5F1F; }"""


def esc(text):
    return html.escape(text, quote=True)


def comma_text(values):
    """Comma text: an item holding a blank, a comma or a quote is quoted, its
    quotes doubled."""
    items = []
    for v in values:
        if any(c in v for c in ' ,"') or v == "":
            items.append('"' + v.replace('"', '""') + '"')
        else:
            items.append(v)
    return ",".join(items)


def example(name, values):
    real = [v for v in values if v not in PLACEHOLDERS]
    value = real[-1] if name in ("display", "position") else real[0] if real else "url('obrazek.gif')"
    if name == "content" or name == "quotes":
        return "Q:before { content: open-quote; }\nQ { quotes: '«' '»'; }"
    if name.startswith("counter"):
        return "H2 { counter-increment: rozdzial; }\nH2:before { content: counter(rozdzial) '. '; }\nBODY { counter-reset: rozdzial; }"
    if name in ("border-collapse", "border-spacing", "caption-side", "empty-cells", "table-layout"):
        return "TABLE { %s: %s; }" % (name, value)
    if name.startswith("list-style"):
        return "UL { %s: %s; }" % (name, value)
    return "P { %s: %s; }\n<P STYLE=\"%s: %s;\">Tekst akapitu</P>" % (name, value, name, value)


def page(title, body, depth):
    up = "../" * depth
    return ("""<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<HTML>
<HEAD>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=windows-1250">
<TITLE>%s</TITLE>
<STYLE TYPE="text/css">
%s
</STYLE>
</HEAD>
<BODY>
%s
<P><SMALL><A HREF="index.htm">Właściwości CSS</A> | <A HREF="%spomoc.html">Spis treści pomocy</A></SMALL></P>
</BODY>
</HTML>
""" % (esc(title), STYLE, body.strip(), up))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp1250"))


def main():
    tree = []
    ini = []
    for group, props in GROUPS:
        tree.append(group)
        for name, descr, values in props:
            tree.append("\t" + name)
            ini.append("[%s]\ndescr=%s\npars=%s\n" % (name, descr, comma_text(values)))
            rows = "\n".join(
                "<TR><TD><CODE>%s</CODE></TD><TD>%s</TD></TR>" % (esc(v), esc(PLACEHOLDERS.get(v, "")))
                for v in values)
            body = """<H1>%s</H1>
<P>%s</P>
<P>Grupa: %s</P>
<H2>Wartości</H2>
<TABLE CLASS="lista"><TR><TH>Wartość</TH><TH>Uwagi</TH></TR>
%s
</TABLE>
<H2>Przykład</H2>
<PRE>%s</PRE>""" % (esc(name), esc(descr), esc(group), rows, esc(example(name, values)))
            write(os.path.join(PAGES, name + ".htm"), page("Właściwość CSS " + name, body, 2))
    write(os.path.join(DEFS, "css.trv"), "\n".join(tree) + "\n")
    write(os.path.join(DEFS, "css.def"), "\n".join(ini))
    index = []
    for group, props in GROUPS:
        index.append("<H2>%s</H2>\n<P>%s</P>" % (esc(group), ", ".join(
            '<A HREF="%s.htm">%s</A>' % (esc(n), esc(n)) for n, _, _ in props)))
    write(os.path.join(PAGES, "index.htm"),
          page("Właściwości CSS", "<H1>Właściwości CSS</H1>\n" + "\n".join(index), 2))
    gitkeep = os.path.join(DEFS, ".gitkeep")
    if os.path.exists(gitkeep):
        os.remove(gitkeep)


if __name__ == "__main__":
    main()
