/*
 * Builds the markup text of the form-related dialogs from plain field structs: INPUT tags, the
 * FORM element around a list of lines, TEXTAREA, SELECT, OL/UL and DL. An INPUT kind indexes two
 * parallel tables, its catalogue caption and its type keyword. It also picks an attribute order
 * that decides which fields reach the tag. Numbers are written only when non-zero and flags only
 * when on. Text attributes mostly go through attributeIfSet, while ALIGN, TYPE and START go
 * through attribute. List kinds map list positions to TYPE values, and sorting uses a Polish,
 * case-insensitive collator.
 */
#include "editor/dialogs/forms/formsmarkup.h"

#include "editor/dialogs/common/markuptext.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

using MarkupText::attribute;
using MarkupText::attributeIfSet;

namespace FormsMarkup {

namespace {

// Indexed by int(InputKind) and sized by kInputKinds, so the enum and both tables must keep the
// same order and count.
const char* const kCatalogue[kInputKinds] = {
    "Pole edycujne \"Text\"",
    "Pole hasła \"Password\"",
    "Pole ukryte \"Hidden\"",
    "Opcja 1 \"CheckBox\"",
    "Opcja 2 \"Radio:",
    "Plik \"File\"",
    "Zwykły przycisk",
    "Przycisk \"Reset\"",
    "Przycisk \"Submit\"",
    "Obrazek potwierdzenie",
};
// The type keyword of each kind, parallel to kCatalogue: Radio, position 4, writes type="RADIO".
const char* const kTypes[kInputKinds] = {"TEXT", "PASSWORD", "HIDDEN", "CHECKBOX", "RADIO",
                                         "FILE", "BUTTON", "RESET", "SUBMIT", "IMAGE"};

// The attributes an INPUT may carry; order() says which of them a kind writes and in what
// sequence, and input() turns each one into text.
enum class Attr { Name,
                  Value,
                  Src,
                  Size,
                  MaxLength,
                  Align,
                  Checked,
                  Disabled,
                  ReadOnly,
                  TabIndex,
                  AccessKey,
                  Style };

// An attribute missing from a kind's list is never written for that kind, even with its field
// filled: Hidden drops SIZE, ALIGN and STYLE. Buttons and images put ALIGN first.
QList<Attr> order(InputKind kind)
{
    using enum Attr;
    switch (kind) {
    case InputKind::Text:
    case InputKind::Password:
        return {Name, Value, Size, MaxLength, Align, Disabled, ReadOnly, TabIndex, AccessKey, Style};
    case InputKind::Hidden:
        return {Name, Value};
    case InputKind::CheckBox:
    case InputKind::Radio:
        return {Name, Value, Size, Align, Checked, Disabled, ReadOnly, TabIndex, AccessKey, Style};
    case InputKind::File:
        return {Name, Value, Size, Align, Disabled, ReadOnly, TabIndex, AccessKey, Style};
    case InputKind::Button:
    case InputKind::Reset:
    case InputKind::Submit:
        return {Align, Name, Value, Size, Disabled, TabIndex, AccessKey, Style};
    case InputKind::Image:
        return {Align, Name, Src, Disabled, TabIndex, AccessKey, Style};
    }
    return {};
}

// Zero counts as unset: SIZE 0 writes nothing, SIZE 20 writes the attribute with the text "20".
// Negative values are written as they are.
QString number(const QString& name, int value) { return value != 0 ? attribute(name, QString::number(value)) : QString(); }

// A bare attribute preceded by one space, e.g. " CHECKED", or nothing when off.
QString flag(const QString& name, bool on) { return on ? u' ' + name : QString(); }

} // namespace

// Read as UTF-8 because the captions hold Polish letters.
QString catalogueText(InputKind kind) { return QString::fromUtf8(kCatalogue[int(kind)]); }

QString input(InputKind kind, const InputFields& f)
{
    // Starts with the quoted type keyword. The kind's attributes follow in order, and the closing
    // '>' comes last.
    QString out = QStringLiteral("<INPUT type=\"%1\"").arg(QLatin1String(kTypes[int(kind)]));
    for (Attr a : order(kind)) {
        switch (a) {
        case Attr::Name: out += attributeIfSet(QStringLiteral("NAME"), f.name); break;
        case Attr::Value: out += attributeIfSet(QStringLiteral("VALUE"), f.value); break;
        // SRC takes the value field: an image's source is typed into the value box, which
        // visibility() captions differently.
        case Attr::Src: out += attributeIfSet(QStringLiteral("SRC"), f.value); break;
        case Attr::Size: out += number(QStringLiteral("SIZE"), f.size); break;
        case Attr::MaxLength: out += number(QStringLiteral("MAXLENGTH"), f.maxLength); break;
        // ALIGN goes through attribute, not attributeIfSet, so it is written even with no
        // alignment chosen.
        case Attr::Align: out += attribute(QStringLiteral("ALIGN"), f.align); break;
        case Attr::Checked: out += flag(QStringLiteral("CHECKED"), f.checked); break;
        case Attr::Disabled: out += flag(QStringLiteral("DISABLED"), f.disabled); break;
        case Attr::ReadOnly: out += flag(QStringLiteral("READONLY"), f.readOnly); break;
        // TABINDEX needs the tab box checked and a non-zero index; checked with index 0 still
        // writes nothing.
        case Attr::TabIndex:
            if (f.tab)
                out += number(QStringLiteral("TABINDEX"), f.tabIndex);
            break;
        // ACCESSKEY depends only on the hot-key box. With it on and no letter chosen, the
        // attribute is still written, empty.
        case Attr::AccessKey:
            if (f.hotKey)
                out += attribute(QStringLiteral("ACCESSKEY"), f.accessKey);
            break;
        case Attr::Style: out += attributeIfSet(QStringLiteral("STYLE"), f.style); break;
        }
    }
    return out + u'>';
}

InputVisibility visibility(InputKind kind)
{
    // Starts from the struct's defaults, with every box but "checked" shown, and turns boxes off
    // per kind below.
    InputVisibility v;
    v.valueCaption = QStringLiteral("Wartosc:");
    switch (kind) {
    case InputKind::Text:
    case InputKind::Password: break;
    // Hidden keeps only name and value, the two attributes order() gives it.
    case InputKind::Hidden: v.align = v.size = v.maxLength = v.common = v.readOnly = false; break;
    case InputKind::CheckBox:
    case InputKind::Radio:
        v.maxLength = false;
        v.checked = true;
        break;
    case InputKind::File: v.maxLength = false; break;
    case InputKind::Button:
    case InputKind::Reset:
    case InputKind::Submit: v.maxLength = v.readOnly = false; break;
    case InputKind::Image:
        v.size = v.maxLength = v.readOnly = false;
        // The image's value box holds SRC, so its caption changes too.
        v.valueCaption = QStringLiteral("Źródlo obrazka:");
        break;
    }
    return v;
}

// The letters in alphabetical order without Q and V: 24 entries.
QStringList accessKeys()
{
    QStringList out;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q' && c != 'V')
            out << QString(QLatin1Char(c));
    return out;
}

// Examples: "a\r\nb\r\n" gives "a" and "b"; "" gives no lines. A lone "\n" becomes "" after the
// chop but passes the contains test, so it gives one empty line.
QStringList listLines(const QString& list)
{
    QString text = list;
    // CRLF is replaced first so one break is not counted twice, then any lone CR becomes LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Only one trailing break is dropped: "a\n\n" gives "a" and "".
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty() && !list.contains(u'\n') && !list.contains(u'\r'))
        return {};
    return text.split(u'\n');
}

// Each list line ends in CRLF. The selection follows, then a CR, the caret marker and "</FORM>",
// so the caret lands before the closing tag.
QString form(const FormFields& f)
{
    QString out = QStringLiteral("<FORM");
    out += attributeIfSet(QStringLiteral("ACTION"), f.action);
    out += attributeIfSet(QStringLiteral("METHOD"), f.method);
    out += attributeIfSet(QStringLiteral("TARGET"), f.target);
    out += attributeIfSet(QStringLiteral("ENCTYPE"), f.enctype);
    out += attributeIfSet(QStringLiteral("ACCEPT-CHARSET"), f.acceptCharset);
    out += attributeIfSet(QStringLiteral("ACCEPT"), f.accept);
    out += attributeIfSet(QStringLiteral("STYLE"), f.style);
    // The extra attributes text is appended as it stands, with no separator added.
    out += f.extra + u'>';
    for (const QString& line : listLines(f.list))
        out += line + QStringLiteral("\r\n");
    out += f.selection + u'\r' + MarkupText::Caret + QStringLiteral("</FORM>");
    return out;
}

// Unlike form(), a non-empty extra text gets its own leading space. The memo text sits between a
// CR after '>' and the CR before the caret, which lands before "</TEXTAREA>".
QString textarea(const TextareaFields& f)
{
    QString out = QStringLiteral("<TEXTAREA");
    out += attributeIfSet(QStringLiteral("NAME"), f.name);
    out += number(QStringLiteral("COLS"), f.cols);
    out += number(QStringLiteral("ROWS"), f.rows);
    out += flag(QStringLiteral("READONLY"), f.readOnly);
    out += attributeIfSet(QStringLiteral("STYLE"), f.style);
    if (!f.extra.isEmpty())
        out += u' ' + f.extra;
    out += u'>' + QStringLiteral("\r") + f.text + u'\r' + MarkupText::Caret + QStringLiteral("</TEXTAREA>");
    return out;
}

QString select(const SelectFields& f)
{
    QString out = QStringLiteral("<SELECT");
    out += attributeIfSet(QStringLiteral("NAME"), f.name);
    out += number(QStringLiteral("SIZE"), f.size);
    out += flag(QStringLiteral("MULTIPLE"), f.multiple);
    // The tab-order box would do nothing otherwise: it writes as the form editor's does.
    if (f.tab)
        out += number(QStringLiteral("TABINDEX"), f.tabIndex);
    out += attributeIfSet(QStringLiteral("STYLE"), f.style);
    out += f.extra + QStringLiteral(">\r");
    // Each option goes on its own line, indented four spaces, with value and text inserted as
    // typed.
    for (const SelectOption& o : f.options)
        out += QStringLiteral("    <OPTION VALUE=\"") + o.value + QStringLiteral("\">") + o.text
            + QStringLiteral("</OPTION>\r");
    // Selection and caret come after "</SELECT>", so the caret ends up past the whole element.
    return out + QStringLiteral("</SELECT>") + f.selection + MarkupText::Caret;
}

// The names must keep the order of typeValue's tables, since a position in this list picks the
// value.
QStringList typeNames(bool ordered)
{
    if (ordered)
        return {QStringLiteral("liczby arabskie"), QStringLiteral("duże litery"), QStringLiteral("małe litery"),
                QStringLiteral("duże liczby rzymskie"), QStringLiteral("małe liczby rzymskie")};
    return {QStringLiteral("dyski"), QStringLiteral("kólka"), QStringLiteral("kwadraty")};
}

QString typeValue(bool ordered, int position)
{
    static const QStringList ol = {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("I"),
                                   QStringLiteral("i")};
    static const QStringList ul = {QStringLiteral("disc"), QStringLiteral("circle"), QStringLiteral("square")};
    // QStringList::value returns an empty string out of range, so -1 (none chosen) and positions
    // past the end give "".
    return (ordered ? ol : ul).value(position);
}

QString list(const ListFields& f)
{
    // Only position 0 is ordered; 1 and -1 both give UL.
    const bool ordered = f.kind == 0;
    const QString tag = ordered ? QStringLiteral("OL") : QStringLiteral("UL");
    // TYPE goes through attribute, so it is written even when typeValue gives "".
    QString out = u'<' + tag + attribute(QStringLiteral("TYPE"), typeValue(ordered, f.type));
    if (ordered)
        out += attribute(QStringLiteral("START"), QString::number(f.start));
    out += flag(QStringLiteral("COMPACT"), f.compact);
    out += attributeIfSet(QStringLiteral("STYLE"), f.style);
    out += f.extra + QStringLiteral(">\r");
    // Each item gets a three-space indent and a CR; items are inserted as typed, empty ones
    // included.
    for (const QString& item : f.items)
        out += QStringLiteral("   <LI>") + item + u'\r';
    return out + QStringLiteral("</") + tag + u'>';
}

QString definitionList(const DefinitionFields& f)
{
    // The tag name is followed by a space, and STYLE carries its own trailing space, so the extra
    // text is appended with no separator.
    QString out = QStringLiteral("<DL ");
    if (!f.style.isEmpty())
        out += QStringLiteral("STYLE=\"") + f.style + QStringLiteral("\" ");
    out += f.extra + QStringLiteral(">\r");
    // Each row writes a DT and an indented DD on the next line, empty cells included.
    for (const Definition& d : f.rows)
        out += QStringLiteral("   <DT>") + d.term + QStringLiteral("\r      <DD>") + d.definition + u'\r';
    return out + QStringLiteral("</DL>");
}

// stable_sort keeps items the collator calls equal, such as ones differing only in case, in their
// given order.
QStringList sorted(QStringList items)
{
    QCollator collator {QLocale(QLocale::Polish, QLocale::Poland)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return items;
}

} // namespace FormsMarkup
