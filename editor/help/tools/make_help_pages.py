#!/usr/bin/python3
"""Writes the help pages under data/dane/pomoc and the tool pages under
data/dane/dodatkowe: code page 1250, CR LF, HTML 4.01 with a charset meta.

The tag and attribute pages (html/e, html/a) come from the tag definition
files, the PHP pages from fwskrypty/php3.dat, so run make_tagdefs.py first.
nohelp.htm is not written here.
"""
import html
import os
import re
import urllib.parse

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data", "dane")
HELP = os.path.join(ROOT, "pomoc")
TOOLS = os.path.join(ROOT, "dodatkowe")
DEFS = os.path.join(ROOT, "definicje")

STYLE = """BODY { font-family: Verdana, Arial, sans-serif; font-size: 10pt; margin: 16px; }
H1 { font-size: 14pt; color: #1F3F7F; }
H2 { font-size: 11pt; color: #1F3F7F; margin-top: 18px; }
TABLE.lista { border-collapse: collapse; }
TABLE.lista TD, TABLE.lista TH { border: 1px solid #B8C4D8; padding: 2px 6px; vertical-align: top; }
TABLE.lista TH { background: #E8EEF6; text-align: left; }
A.wstaw { color: #7F1F1F; }
CODE { color: #1F5F1F; }"""


def esc(text):
    return html.escape(text, quote=True)


def insert_link(text, caption=None):
    """A link whose address inserts `text` at the caret of the document;
    a caption is HTML as it stands, the text shown as text otherwise."""
    # Blanks, quotes and "#" are written encoded so the address keeps them.
    href = "!doc_ins:" + urllib.parse.quote(text, safe="<>|/=!:;,.()*'$&@[]{}^~+-_")
    return '<A CLASS="wstaw" HREF="%s">%s</A>' % (esc(href), caption if caption else esc(text))


def as_inserted(text):
    """What a link inserts, as the reader will see it in the document: the
    caret marker "|" is not inserted."""
    return esc(text.replace("|", "", 1))


def page(title, body, depth=0):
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
<P><SMALL><A HREF="%spomoc.html">Spis treści pomocy</A></SMALL></P>
</BODY>
</HTML>
""" % (esc(title), STYLE, body.strip(), up))


def write(folder, rel, text):
    path = os.path.join(folder, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp1250")
    with open(path, "wb") as f:
        f.write(data)


def read_lines(path):
    with open(path, "rb") as f:
        text = f.read().decode("cp1250")
    lines = re.split(r"\r\n|\r|\n", text)
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def read_tag(path):
    """The records by the reader's rules (a cut record keeps its name)."""
    lines = read_lines(path)
    attrs, events, i = [], [], 1
    while i < len(lines):
        rec = []
        while len(rec) < 3 and i < len(lines) and lines[i] != "ZDARZENIA":
            rec.append(lines[i])
            i += 1
        if rec:
            attrs.append((rec + ["", ""])[:3])
        if i < len(lines) and lines[i] == "ZDARZENIA":
            i += 1
            break
    while i < len(lines):
        events.append((lines[i], lines[i + 1] if i + 1 < len(lines) else ""))
        i += 2
    return lines[0] if lines else "", attrs, events


def tag_pages():
    tags = {}
    for f in sorted(os.listdir(DEFS)):
        if f.endswith(".tdfa"):
            tags[f[:-5]] = read_tag(os.path.join(DEFS, f))
    attributes = {}
    for name, (header, attrs, events) in tags.items():
        desc = header.split(" - ", 1)[1] if " - " in header else header
        rows = []
        for a, values, d in attrs:
            shown = "dowolna wartość" if values == "not" else ", ".join(esc(v) for v in values.split("|"))
            rows.append('<TR><TD><A HREF="../a/%s.htm">%s</A></TD><TD>%s</TD><TD>%s</TD></TR>'
                        % (a.lower(), esc(a), shown, esc(d)))
            attributes.setdefault(a.lower(), [a, []])[1].append((name, d, values))
        ev_rows = []
        for e, d in events:
            ev_rows.append('<TR><TD><A HREF="../a/%s.htm">%s</A></TD><TD>%s</TD></TR>' % (e.lower(), esc(e), esc(d)))
            attributes.setdefault(e.lower(), [e, []])[1].append((name, d, None))
        void = name in ("br", "hr", "img", "input", "meta", "link", "param", "area", "col", "frame", "bgsound", "embed")
        sample = "<%s |>" % name.upper() if void else "<%s>|</%s>" % (name.upper(), name.upper())
        body = ["<H1>Znacznik &lt;%s&gt;</H1>" % name.upper(), "<P>%s.</P>" % esc(desc),
                "<P>Wstaw do dokumentu: %s</P>" % insert_link(sample, as_inserted(sample.replace(" |", "|")))]
        if rows:
            body.append("<H2>Atrybuty</H2>")
            body.append('<TABLE CLASS="lista"><TR><TH>Atrybut</TH><TH>Wartości</TH><TH>Opis</TH></TR>')
            body += rows
            body.append("</TABLE>")
        if ev_rows:
            body.append("<H2>Zdarzenia</H2>")
            body.append('<TABLE CLASS="lista"><TR><TH>Zdarzenie</TH><TH>Opis</TH></TR>')
            body += ev_rows
            body.append("</TABLE>")
        body.append('<P><A HREF="../index.htm">Wszystkie znaczniki</A></P>')
        write(HELP, "html/e/%s.htm" % name, page("Znacznik %s" % name.upper(), "\n".join(body), 2))

    for key, (shown, uses) in sorted(attributes.items()):
        body = ["<H1>%s</H1>" % esc(shown), '<TABLE CLASS="lista"><TR><TH>Znacznik</TH><TH>Znaczenie</TH><TH>Wartości</TH></TR>']
        for t, d, values in uses:
            vals = "" if values is None else ("dowolna wartość" if values == "not" else ", ".join(esc(v) for v in values.split("|")))
            body.append('<TR><TD><A HREF="../e/%s.htm">&lt;%s&gt;</A></TD><TD>%s</TD><TD>%s</TD></TR>' % (t, t.upper(), esc(d), vals))
        body.append("</TABLE>")
        body.append("<P>Wstaw do znacznika: %s</P>" % insert_link(' %s="|"' % shown, esc('%s=""' % shown)))
        write(HELP, "html/a/%s.htm" % key, page("Atrybut %s" % shown, "\n".join(body), 2))

    items = " ".join('<A HREF="e/%s.htm">&lt;%s&gt;</A>' % (t, t.upper()) for t in tags)
    write(HELP, "html/index.htm", page("Kurs HTML", """
<H1>Kurs HTML</H1>
<P>Strona HTML to zwykły plik tekstowy, w którym znaczniki ujęte w nawiasy &lt; i &gt; opisują
budowę dokumentu: nagłówki, akapity, listy, tabele, obrazki i odsyłacze. Przeglądarka czyta
znaczniki i na ich podstawie układa stronę na ekranie.</P>
<H2>Budowa dokumentu</H2>
<PRE>&lt;HTML&gt;
&lt;HEAD&gt;
  &lt;TITLE&gt;Tytuł strony&lt;/TITLE&gt;
&lt;/HEAD&gt;
&lt;BODY&gt;
  Treść strony
&lt;/BODY&gt;
&lt;/HTML&gt;</PRE>
<H2>Opisy znaczników</H2>
<P>%s</P>
""" % items, 1))
    return sorted(tags)


def php_pages():
    path = os.path.join(ROOT, "fwskrypty", "php3.dat")
    if not os.path.exists(path):
        return []
    lines = read_lines(path)
    found = []
    for i, line in enumerate(lines):
        m = re.match(r"^\S+ ([A-Za-z_][A-Za-z0-9_]*)\(", line)
        if m and i + 1 < len(lines):
            found.append((m.group(1), line, lines[i + 1]))
    for name, signature, desc in found:
        body = """<H1>%s</H1>
<P><CODE>%s</CODE></P>
<P>%s</P>
<P>Wstaw wywołanie: %s</P>
<P><A HREF="index.html">Lista funkcji</A></P>""" % (esc(name), esc(signature), esc(desc), insert_link(name + "(|)", as_inserted(name + "(|)")))
        write(HELP, "php/function.%s.html" % name.replace("_", "-"), page("Funkcja " + name, body, 1))
    items = "\n".join('<LI><A HREF="function.%s.html">%s</A> - %s</LI>' % (n.replace("_", "-"), esc(n), esc(d))
                      for n, _, d in found)
    write(HELP, "php/index.html", page("Podręcznik PHP", """
<H1>Podręcznik PHP</H1>
<P>Krótkie opisy funkcji języka PHP dostępnych w podpowiedziach edytora.</P>
<UL>
%s
</UL>""" % items, 1))
    return [n for n, _, _ in found]


def general_pages(tags):
    quick = "\n".join("<LI>%s</LI>" % insert_link(t, c) for t, c in [
        ("<BR>|", "złamanie wiersza &lt;BR&gt;"),
        ("&nbsp;|", "twarda spacja &amp;nbsp;"),
        ("<P>|</P>", "akapit &lt;P&gt;"),
        ("<B>|</B>", "pogrubienie &lt;B&gt;"),
        ("<I>|</I>", "pochylenie &lt;I&gt;"),
        ('<A HREF="|"></A>', "odsyłacz &lt;A&gt;"),
        ("<!-- | -->", "komentarz"),
    ])
    write(HELP, "pomoc.html", page("Pomoc programu Kestrune", """
<H1>Pomoc programu Kestrune</H1>
<P>Kestrune to edytor stron WWW i skryptów PHP. Dokumenty otwiera się w zakładkach, a znaczniki
wstawia przyciskami pasków narzędzi, oknami dialogowymi albo z edytora tagów.</P>
<H2>Spis treści</H2>
<UL>
<LI><A HREF="edytortagow.html">Edytor tagów HTML</A></LI>
<LI><A HREF="elementy.html">Elementy użytkownika</A></LI>
<LI><A HREF="html/index.htm">Opisy znaczników HTML</A></LI>
<LI><A HREF="php/index.html">Podręcznik funkcji PHP</A></LI>
<LI><A HREF="kursy.html">Kursy i przewodniki</A></LI>
<LI><A HREF="licencja.html">Licencja</A></LI>
</UL>
<H2>Szybkie wstawianie</H2>
<P>Kliknięcie odsyłacza poniżej wstawia wskazany fragment w miejscu kursora w bieżącym dokumencie,
a kursor staje tam, gdzie zwykle pisze się dalej.</P>
<UL>
%s
</UL>""" % quick))

    write(HELP, "kursy.html", page("Kursy i przewodniki", """
<H1>Kursy i przewodniki</H1>
<P>Materiały dołączone do programu. Otwierają się w tym oknie albo z menu Pomoc.</P>
<UL>
<LI><A HREF="html/index.htm">Kurs HTML</A> - budowa dokumentu i opisy znaczników.</LI>
<LI><A HREF="kurshtml/index.htm">Kurs HTML Verdany</A> - pierwsza strona krok po kroku.</LI>
<LI><A HREF="php/index.html">Podręcznik PHP</A> - funkcje z podpowiedzi edytora.</LI>
<LI><A HREF="edytortagow.html">Edytor tagów HTML</A> - praca z atrybutami znaczników.</LI>
</UL>"""))

    write(HELP, "licencja.html", page("Licencja", """
<H1>Licencja</H1>
<P>Program Kestrune wolno używać bezpłatnie w domu, w szkole i w firmie oraz kopiować go
w niezmienionej postaci razem z plikami z katalogu <CODE>dane</CODE>.</P>
<P>Program jest udostępniany w takim stanie, w jakim jest. Autorzy dokładają starań, aby działał
poprawnie, ale nie odpowiadają za szkody wynikłe z jego użycia. Przed pracą na ważnych plikach
warto zrobić ich kopię.</P>
<P>Strony, które tworzysz w programie, należą wyłącznie do Ciebie.</P>"""))

    write(HELP, "edytortagow.html", page("Edytor tagów HTML", """
<H1>Edytor tagów HTML</H1>
<P>Edytor tagów na lewym panelu pokazuje atrybuty i zdarzenia jednego znacznika w postaci tabeli.
Wybierz znacznik z listy albo ustaw kursor wewnątrz znacznika w dokumencie i naciśnij F5.</P>
<H2>Wartości</H2>
<P>Kliknięcie wiersza pokazuje jego opis i menu: wartości domyślne, wpisanie wartości, wybór koloru
z palety, wybór pliku albo edytor stylów. Przycisk <B>Przypisz</B> wstawia gotowy znacznik
do dokumentu.</P>
<H2>Atrybuty dodatkowe w oknach dialogowych</H2>
<P>Przycisk <B>Atrybuty</B> w oknach wstawiania otwiera okno <I>Atrybuty tagu</I>. Na stronie
<I>Atrybuty</I> wybierz nazwę i wartość, a potem <B>Dodaj</B>. Na stronie <I>Zdarzenia</I>
kliknij zdarzenie i wybierz funkcję skryptu z bieżącego dokumentu. Atrybuty zostaną dopisane
do każdego znacznika, który to okno dialogowe zbuduje, aż do następnej zmiany.</P>
<P>Opisy wszystkich znaczników: <A HREF="html/index.htm">Kurs HTML</A>.</P>"""))

    write(HELP, "elementy.html", page("Elementy użytkownika", """
<H1>Elementy użytkownika</H1>
<P>Elementy użytkownika to własne fragmenty tekstu, które program wstawia wokół zaznaczenia albo
w miejscu kursora. Każdy element składa się z części lewej i prawej i należy do kategorii.</P>
<P>Kategorie i elementy wybiera się na zakładce elementów lewego panelu. Element tworzy się
z bieżącego zaznaczenia albo od nowa, a pola w tekście elementu program wypełnia przy wstawianiu.</P>"""))

    write(HELP, "kurshtml/index.htm", page("Kurs HTML Verdany", """
<H1>Kurs HTML Verdany</H1>
<H2>Lekcja 1. Pierwsza strona</H2>
<P>Utwórz nowy dokument, wpisz tytuł strony między znacznikami TITLE i krótki tekst w treści.
Zapisz plik z rozszerzeniem <CODE>.html</CODE> i obejrzyj go na zakładce <B>Przeglądanie</B>.</P>
<H2>Lekcja 2. Akapity i nagłówki</H2>
<P>Tekst dzielimy na akapity znacznikiem %s, a tytuły rozdziałów oznaczamy nagłówkami
od %s do &lt;H6&gt;.</P>
<H2>Lekcja 3. Obrazki i odsyłacze</H2>
<P>Obrazek wstawia znacznik &lt;IMG&gt; z atrybutem SRC, a odsyłacz znacznik &lt;A&gt; z atrybutem HREF.</P>
""" % (insert_link("<P>|</P>", "&lt;P&gt;"), insert_link("<H1>|</H1>", "&lt;H1&gt;")), 1))


def tool_pages():
    colours = [("black", "#000000", "czarny"), ("white", "#FFFFFF", "biały"), ("red", "#FF0000", "czerwony"),
               ("lime", "#00FF00", "jasnozielony"), ("blue", "#0000FF", "niebieski"), ("yellow", "#FFFF00", "żółty"),
               ("aqua", "#00FFFF", "błękitny"), ("fuchsia", "#FF00FF", "purpurowy"), ("silver", "#C0C0C0", "srebrny"),
               ("gray", "#808080", "szary"), ("maroon", "#800000", "kasztanowy"), ("green", "#008000", "zielony"),
               ("navy", "#000080", "granatowy"), ("olive", "#808000", "oliwkowy"), ("purple", "#800080", "fioletowy"),
               ("teal", "#008080", "morski")]
    rows = "\n".join('<TR><TD BGCOLOR="%s">&nbsp;&nbsp;&nbsp;&nbsp;</TD><TD>%s</TD><TD>%s</TD><TD>%s</TD></TR>'
                     % (hexv, esc(pl), insert_link(hexv), insert_link(name)) for name, hexv, pl in colours)
    write(TOOLS, "Kolory HTML.ttml", page("Kolory HTML", """
<H1>Kolory HTML</H1>
<P>Szesnaście kolorów o nazwach znanych każdej przeglądarce. Kliknij wartość albo nazwę, aby wstawić ją do dokumentu.</P>
<TABLE CLASS="lista"><TR><TH></TH><TH>Kolor</TH><TH>Wartość</TH><TH>Nazwa</TH></TR>
%s
</TABLE>""" % rows).replace('<A HREF="pomoc.html">Spis treści pomocy</A>', '<A HREF="../pomoc/pomoc.html">Spis treści pomocy</A>'))

    snippets = [
        ("<?php\r|\r?>", "blok PHP"),
        ("<?php echo date('d.m.Y'); ?>|", "bieżąca data"),
        ("<?php include('|'); ?>", "dołączenie pliku"),
        ("<?php if (|) {\r\r} ?>", "instrukcja warunkowa"),
        ("<?php foreach ($tablica as $klucz => $wartosc) {\r|\r} ?>", "pętla po tablicy"),
        ("<?php echo htmlspecialchars($_GET['|']); ?>", "bezpieczne wypisanie parametru"),
    ]
    items = "\n".join("<LI>%s<BR><CODE>%s</CODE></LI>" % (insert_link(t, esc(c)), as_inserted(t.replace("\r", " "))) for t, c in snippets)
    write(TOOLS, "Wstawki PHP.ttml", page("Wstawki PHP", """
<H1>Wstawki PHP</H1>
<P>Gotowe fragmenty skryptów PHP. Kliknięcie opisu wstawia fragment w miejscu kursora,
a kursor staje tam, gdzie zwykle pisze się dalej.</P>
<UL>
%s
</UL>""" % items).replace('<A HREF="pomoc.html">Spis treści pomocy</A>', '<A HREF="../pomoc/pomoc.html">Spis treści pomocy</A>'))


# Code page 1250 codes of the Polish letters and the glyph names of the
# standard Helvetica, so the tutorial needs no embedded font.
PL_GLYPHS = {0xA5: "Aogonek", 0xB9: "aogonek", 0xC6: "Cacute", 0xE6: "cacute", 0xCA: "Eogonek", 0xEA: "eogonek",
             0xA3: "Lslash", 0xB3: "lslash", 0xD1: "Nacute", 0xF1: "nacute", 0xD3: "Oacute", 0xF3: "oacute",
             0x8C: "Sacute", 0x9C: "sacute", 0x8F: "Zacute", 0x9F: "zacute", 0xAF: "Zdotaccent", 0xBF: "zdotaccent"}


def pdf_text(s):
    out = b""
    for byte in s.encode("cp1250"):
        out += b"\\" + bytes([byte]) if byte in b"()\\" else bytes([byte])
    return out


def tutorial_pdf():
    """kestrune.pdf: a one-page tutorial opened by the help menu."""
    lines = [(18, "Samouczek programu Kestrune"), (11, ""),
             (11, "1. Nowy dokument: menu Plik, Nowy, Pusty dokument (Ctrl+N). Otwiera się w zakładce."),
             (11, "2. Znaczniki wstawiają przyciski pasków narzędzi i okna dialogowe."),
             (11, "3. Edytor tagów na lewym panelu pokazuje atrybuty znacznika przy kursorze."),
             (11, "4. Zakładka Przeglądanie pokazuje stronę tak, jak zobaczy ją przeglądarka."),
             (11, "5. Klawisz F1 otwiera pomoc; jej odsyłacze mogą wstawiać tekst do dokumentu."),
             (11, ""), (11, "Zapisuj pracę często: Ctrl+S.")]
    content = b"BT\n72 770 Td\n"
    for size, text in lines:
        content += b"/F1 %d Tf\n(" % size + pdf_text(text) + b") Tj\n0 -%d Td\n" % (size + 10)
    content += b"ET\n"
    diffs = b" ".join(b"%d /%s" % (code, name.encode()) for code, name in sorted(PL_GLYPHS.items()))
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding "
        b"/BaseEncoding /WinAnsiEncoding /Differences [" + diffs + b"] >> >>",
    ]
    out = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(os.path.join(HELP, "kestrune.pdf"), "wb") as f:
        f.write(out)


def main():
    tutorial_pdf()
    tags = tag_pages()
    php_pages()
    general_pages(tags)
    tool_pages()


if __name__ == "__main__":
    main()
