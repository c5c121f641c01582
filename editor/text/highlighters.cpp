/*
 * Maps named highlighter attributes (colours and font style bits per language family) onto the
 * style numbers of QScintilla lexers, and loads and saves them in a registry store. Highlighters
 * owns one Highlighter per kind except Web. apply() gives an editor its lexer and records which
 * kind it uses. restyle() walks every lexer style, asks roleOf which family and attribute name it
 * shows, and copies that attribute into the lexer. A change in any Highlighter comes back through
 * attributeChanged, which restyles the affected editors. attributeAt and lookAt read back what a
 * text position shows, after flushing edits and styling up to it.
 */
#include "editor/text/highlighters.h"

#include "editor/text/lexers.h"
#include "editor/text/webschemepass.h"

#include "platform/core/registrystore.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>

namespace {

using Sci = QsciScintillaBase;

// The stored colour layout: 0x00BBGGRR, with "none" as its own value.
constexpr int ColourNone = 0x1FFFFFFF;
// fromStored reads this as no colour, just like ColourNone; toStored never writes it.
constexpr int ColourDefault = 0x20000000;

// An invalid colour is stored as ColourNone. Otherwise red goes in the low byte, so
// QColor(0x12,0x34,0x56) is stored as 0x563412 and alpha is dropped.
int toStored(const QColor& c)
{
    if (!c.isValid())
        return ColourNone;
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// Either special value, or any value with bits in the top byte, gives an invalid QColor, which
// restyle draws as black text or white paper. 0x563412 gives back (0x12,0x34,0x56).
QColor fromStored(int v)
{
    if (v == ColourNone || v == ColourDefault || (v & 0xFF000000))
        return QColor();
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Left at their defaults, the colours are invalid and no style bits are set, so restyle shows the
// attribute black on white in the plain font.
HighlightAttribute attr(const char* name, QColor fg = {}, QColor bg = {}, int style = 0)
{
    return HighlightAttribute {QString::fromLatin1(name), fg, bg, style};
}

// Named colours shared by the designed tables below.
const QColor Green(0x00, 0x80, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Navy(0x00, 0x00, 0x80);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Olive(0x80, 0x80, 0x00);
const QColor Gray(0x80, 0x80, 0x80);
// Short aliases for the style bits used in the tables.
constexpr int B = HighlightAttribute::Bold;
constexpr int I = HighlightAttribute::Italic;

// The built-in attributes of each kind, in the order indexOf and setAttribute index them. The
// constructor and reset() both take these. Web has no list of its own: roleOf shows its styles
// with the HTML, JavaScript and PHP attributes, and its CSS regions get the CSS ones through the
// scheme pass.
QList<HighlightAttribute> designed(HighlighterKind kind)
{
    switch (kind) {
    case HighlighterKind::Html:
        return {attr("Comment", Green, QColor(0xFF, 0xF2, 0xE6), I),
                attr("Escape", QColor(0x80, 0x80, 0x40)),
                attr("Identifier", QColor(0x00, 0x00, 0x77)),
                attr("Reserved word", QColor(0x00, 0x00, 0xA0)),
                attr("Symbol"),
                attr("Text"),
                attr("Undefined keyword", Red),
                attr("Value", QColor(0x40, 0x80, 0x80), QColor(0xF4, 0xFA, 0xFF))};
    case HighlighterKind::Php:
        return {attr("Comment", QColor(0x40, 0x80, 0x80), QColor(0xFF, 0xF2, 0xE6)),
                attr("Identifier", QColor(0x01, 0x82, 0x8F)),
                attr("Number", Blue),
                attr("Reserved word", {}, {}, B),
                attr("String", QColor(0x40, 0x80, 0x80), QColor(0xF4, 0xFA, 0xFF)),
                attr("Symbol", {}, {}, B),
                attr("Variable", QColor(0x00, 0x00, 0xA0), {}, B)};
    case HighlighterKind::JavaScript:
        return {attr("Comment", Green, QColor(0xFF, 0xF2, 0xE6)),
                attr("Identifier", QColor(0x40, 0x80, 0x80), {}, B),
                attr("Number", Blue),
                attr("Reserved word", {}, {}, B),
                attr("Space"),
                attr("String", QColor(0x40, 0x80, 0x80), QColor(0xF4, 0xFA, 0xFF)),
                attr("Symbol", {}, {}, B)};
    case HighlighterKind::Xml:
        return {attr("Attribute", Maroon),
                attr("Attribute value", Navy, {}, B),
                attr("CDATA", Olive, {}, I),
                attr("Comment", Green, QColor(0xFF, 0xF2, 0xE6), I),
                attr("DocType", Blue, {}, I),
                attr("Element", Maroon, {}, B),
                attr("Entity reference", Blue, {}, B),
                attr("Processing instruction", Navy),
                attr("Symbol", Red),
                attr("Text")};
    // Entry k is CSS token k: attributeFor uses the style itself as the index. restyle reads the
    // first TokenCount entries directly, so the list must hold at least that many.
    case HighlighterKind::Css:
        // In CssScanner's token order.
        return {attr("Comment", Green, QColor(0xF0, 0xCA, 0xA6)),
                attr("Selector", Maroon),
                attr("Property", Navy),
                attr("Value"),
                attr("Number", Blue),
                attr("String", QColor(0x40, 0x80, 0x80), QColor(0xF4, 0xFA, 0xFF)),
                attr("Symbol"),
                attr("Text")};
    case HighlighterKind::Sql:
        return {attr("Comment", Green, QColor(0xFF, 0xF2, 0xE6), I),
                attr("Delimited identifier", Maroon),
                attr("Identifier", QColor(0x00, 0x00, 0x77)),
                attr("Number", Blue),
                attr("Reserved word", Navy, {}, B),
                attr("String", QColor(0x40, 0x80, 0x80), QColor(0xF4, 0xFA, 0xFF)),
                attr("Symbol", {}, {}, B)};
    // Web gets an empty list; forKind gives no Highlighter for it.
    case HighlighterKind::Web:
        break;
    }
    return {};
}

// What a lexer style shows, named by the attribute of its family.
enum class Family { Html,
                    Js,
                    Php,
                    Xml,
                    Css,
                    Sql };
// A family plus an attribute name. The name is null for CSS, whose style number is itself the
// attribute index.
struct Role {
    Family family;
    const char* name;
};

// Maps a QsciLexerHTML style to the attribute that shows it. The HTML, SGML and PHP styles are
// listed one by one, and embedded JavaScript styles are found as offsets from their two start
// styles. Any other style gets no role, so restyle draws it black on white in the plain font.
std::optional<Role> htmlLexerRole(int style)
{
    const Family H = Family::Html, J = Family::Js, P = Family::Php;
    switch (style) {
    case QsciLexerHTML::Default: return Role {H, "Text"};
    case QsciLexerHTML::Tag: return Role {H, "Reserved word"};
    case QsciLexerHTML::UnknownTag: return Role {H, "Undefined keyword"};
    case QsciLexerHTML::Attribute:
    case QsciLexerHTML::UnknownAttribute: return Role {H, "Identifier"};
    case QsciLexerHTML::HTMLNumber:
    case QsciLexerHTML::HTMLDoubleQuotedString:
    case QsciLexerHTML::HTMLSingleQuotedString:
    case QsciLexerHTML::HTMLValue: return Role {H, "Value"};
    case QsciLexerHTML::OtherInTag: return Role {H, "Symbol"};
    case QsciLexerHTML::HTMLComment:
    case QsciLexerHTML::ASPXCComment:
    case QsciLexerHTML::SGMLComment:
    case QsciLexerHTML::SGMLParameterComment: return Role {H, "Comment"};
    case QsciLexerHTML::Entity:
    case QsciLexerHTML::SGMLEntity: return Role {H, "Escape"};
    case QsciLexerHTML::XMLTagEnd:
    case QsciLexerHTML::Script:
    case QsciLexerHTML::SGMLDefault:
    case QsciLexerHTML::SGMLCommand: return Role {H, "Reserved word"};
    case QsciLexerHTML::XMLStart:
    case QsciLexerHTML::XMLEnd:
    case QsciLexerHTML::ASPAtStart:
    case QsciLexerHTML::ASPStart:
    case QsciLexerHTML::SGMLSpecial: return Role {H, "Symbol"};
    case QsciLexerHTML::PHPStart: return Role {P, "Symbol"};
    case QsciLexerHTML::CDATA:
    case QsciLexerHTML::SGMLBlockDefault: return Role {H, "Text"};
    case QsciLexerHTML::SGMLParameter:
    case QsciLexerHTML::SGMLDoubleQuotedString:
    case QsciLexerHTML::SGMLSingleQuotedString: return Role {H, "Value"};
    case QsciLexerHTML::SGMLError: return Role {H, "Undefined keyword"};
    case 104: // the complex variable inside a PHP string
    case QsciLexerHTML::PHPVariable:
    case QsciLexerHTML::PHPDoubleQuotedVariable: return Role {P, "Variable"};
    case QsciLexerHTML::PHPDefault: return Role {P, "Identifier"};
    case QsciLexerHTML::PHPDoubleQuotedString:
    case QsciLexerHTML::PHPSingleQuotedString: return Role {P, "String"};
    case QsciLexerHTML::PHPKeyword: return Role {P, "Reserved word"};
    case QsciLexerHTML::PHPNumber: return Role {P, "Number"};
    case QsciLexerHTML::PHPComment:
    case QsciLexerHTML::PHPCommentLine: return Role {P, "Comment"};
    case QsciLexerHTML::PHPOperator: return Role {P, "Symbol"};
    default: break;
    }
    // Embedded JavaScript, in a page and inside ASP.
    for (int base : {int(QsciLexerHTML::JavaScriptStart), int(QsciLexerHTML::ASPJavaScriptStart)}) {
        switch (style - base) {
        case 0: return Role {J, "Symbol"};
        case 1: return Role {J, "Space"};
        case 2:
        case 3:
        case 4: return Role {J, "Comment"};
        case 5: return Role {J, "Number"};
        case 6: return Role {J, "Identifier"};
        case 7: return Role {J, "Reserved word"};
        case 8:
        case 9:
        case 11:
        case 12: return Role {J, "String"};
        case 10: return Role {J, "Symbol"};
        default: break;
        }
    }
    return std::nullopt;
}

// The stand-alone JavaScript lexer. Clearing bit 0x40 folds each inactive style onto its active
// one, so a Keyword with that bit set is still a Reserved word.
std::optional<Role> jsLexerRole(int style)
{
    const Family J = Family::Js;
    switch (style & ~0x40) { // inactive styles look like their active ones
    case QsciLexerJavaScript::Default: return Role {J, "Space"};
    case QsciLexerJavaScript::Comment:
    case QsciLexerJavaScript::CommentLine:
    case QsciLexerJavaScript::CommentDoc:
    case QsciLexerJavaScript::CommentLineDoc:
    case QsciLexerJavaScript::CommentDocKeyword:
    case QsciLexerJavaScript::CommentDocKeywordError:
    case QsciLexerJavaScript::PreProcessorComment:
    case QsciLexerJavaScript::PreProcessorCommentLineDoc: return Role {J, "Comment"};
    case QsciLexerJavaScript::Number: return Role {J, "Number"};
    case QsciLexerJavaScript::Keyword:
    case QsciLexerJavaScript::KeywordSet2:
    case QsciLexerJavaScript::GlobalClass: return Role {J, "Reserved word"};
    case QsciLexerJavaScript::DoubleQuotedString:
    case QsciLexerJavaScript::SingleQuotedString:
    case QsciLexerJavaScript::UnclosedString:
    case QsciLexerJavaScript::VerbatimString:
    case QsciLexerJavaScript::Regex:
    case QsciLexerJavaScript::RawString:
    case QsciLexerJavaScript::TripleQuotedVerbatimString:
    case QsciLexerJavaScript::HashQuotedString: return Role {J, "String"};
    case QsciLexerJavaScript::Operator: return Role {J, "Symbol"};
    case QsciLexerJavaScript::Identifier: return Role {J, "Identifier"};
    default: return std::nullopt;
    }
}

// Reads the QsciLexerHTML style numbers as XML parts. The whole SGML range from SGMLDefault to
// SGMLBlockDefault shows as DocType, and any style outside it and the list gets no role.
std::optional<Role> xmlLexerRole(int style)
{
    const Family X = Family::Xml;
    switch (style) {
    case QsciLexerHTML::Default: return Role {X, "Text"};
    case QsciLexerHTML::Tag:
    case QsciLexerHTML::UnknownTag:
    case QsciLexerHTML::XMLTagEnd: return Role {X, "Element"};
    case QsciLexerHTML::Attribute:
    case QsciLexerHTML::UnknownAttribute: return Role {X, "Attribute"};
    case QsciLexerHTML::HTMLNumber:
    case QsciLexerHTML::HTMLDoubleQuotedString:
    case QsciLexerHTML::HTMLSingleQuotedString:
    case QsciLexerHTML::HTMLValue: return Role {X, "Attribute value"};
    case QsciLexerHTML::OtherInTag: return Role {X, "Symbol"};
    case QsciLexerHTML::HTMLComment:
    case QsciLexerHTML::SGMLComment:
    case QsciLexerHTML::SGMLParameterComment: return Role {X, "Comment"};
    case QsciLexerHTML::Entity:
    case QsciLexerHTML::SGMLEntity: return Role {X, "Entity reference"};
    case QsciLexerHTML::XMLStart:
    case QsciLexerHTML::XMLEnd:
    case QsciLexerHTML::PHPStart: return Role {X, "Processing instruction"};
    case QsciLexerHTML::CDATA: return Role {X, "CDATA"};
    default:
        if (style >= QsciLexerHTML::SGMLDefault && style <= QsciLexerHTML::SGMLBlockDefault)
            return Role {X, "DocType"};
        return std::nullopt;
    }
}

// Styles of the MySQL-configured SQL lexer. The default style, plain identifiers and the prompt
// style all show as Identifier.
std::optional<Role> sqlLexerRole(int style)
{
    const Family S = Family::Sql;
    switch (style) {
    case QsciLexerSQL::Comment:
    case QsciLexerSQL::CommentLine:
    case QsciLexerSQL::CommentDoc:
    case QsciLexerSQL::CommentLineHash:
    case QsciLexerSQL::CommentDocKeyword:
    case QsciLexerSQL::CommentDocKeywordError:
    case QsciLexerSQL::PlusComment: return Role {S, "Comment"};
    case QsciLexerSQL::Number: return Role {S, "Number"};
    case QsciLexerSQL::Keyword:
    case QsciLexerSQL::PlusKeyword:
    case QsciLexerSQL::KeywordSet5:
    case QsciLexerSQL::KeywordSet6:
    case QsciLexerSQL::KeywordSet7:
    case QsciLexerSQL::KeywordSet8: return Role {S, "Reserved word"};
    case QsciLexerSQL::DoubleQuotedString:
    case QsciLexerSQL::SingleQuotedString: return Role {S, "String"};
    case QsciLexerSQL::Operator:
    case QsciLexerSQL::QuotedOperator: return Role {S, "Symbol"};
    case QsciLexerSQL::QuotedIdentifier: return Role {S, "Delimited identifier"};
    case QsciLexerSQL::Default:
    case QsciLexerSQL::Identifier:
    case QsciLexerSQL::PlusPrompt: return Role {S, "Identifier"};
    default: return std::nullopt;
    }
}

// Picks the lexer table for a highlighter kind, then bends its result for kinds that show only one
// family.
std::optional<Role> roleOf(HighlighterKind kind, int style)
{
    switch (kind) {
    case HighlighterKind::Web: return htmlLexerRole(style);
    case HighlighterKind::Html: {
        // The HTML highlighter alone shows scripts as page text.
        auto role = htmlLexerRole(style);
        // So a script keyword in an HTML-highlighted page takes HTML's Text attribute, not
        // JavaScript's Reserved word.
        if (role && role->family != Family::Html)
            return Role {Family::Html, "Text"};
        return role;
    }
    case HighlighterKind::Php: {
        // Everything is PHP: other families borrow the PHP attribute of the same sense.
        auto role = htmlLexerRole(style);
        if (!role)
            return std::nullopt;
        if (role->family == Family::Php)
            return role;
        // Example: an HTML tag (Html, Reserved word) becomes PHP's Reserved word, an HTML value
        // becomes PHP String and an entity becomes PHP Symbol. Anything else, such as HTML Text or
        // JavaScript Space, becomes PHP Identifier.
        const QString n = QString::fromLatin1(role->name);
        if (n == u"Comment" || n == u"Number" || n == u"Symbol" || n == u"Reserved word" || n == u"Identifier"
            || n == u"String")
            return Role {Family::Php, role->name};
        if (n == u"Value")
            return Role {Family::Php, "String"};
        if (n == u"Escape")
            return Role {Family::Php, "Symbol"};
        return Role {Family::Php, "Identifier"};
    }
    case HighlighterKind::JavaScript: return jsLexerRole(style);
    case HighlighterKind::Xml: return xmlLexerRole(style);
    // CSS styles are CssScanner token numbers, so any of them is a valid role with no name needed.
    case HighlighterKind::Css:
        if (style >= 0 && style < CssScanner::TokenCount)
            return Role {Family::Css, nullptr};
        return std::nullopt;
    case HighlighterKind::Sql: return sqlLexerRole(style);
    }
    return std::nullopt;
}

// How far restyle walks: the CSS token count for CSS, and every style up to 127 for the QScintilla
// lexers.
int highestStyle(HighlighterKind kind)
{
    return kind == HighlighterKind::Css ? CssScanner::TokenCount - 1 : 127;
}

// Turns a 1-based line and UTF-16 column into a Scintilla byte position, clamping the line into
// the text. A column of 1 or less gives the line start. A column past the line end, or a move that
// returns 0 or less, gives the line end. Example: column 3 on a line starting "żab" moves over ż
// and a, landing at line start + 3 bytes.
long bytePos(QsciScintilla* sci, TextPos pos)
{
    const long lines = sci->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long line0 = std::clamp<long>(pos.line - 1, 0, lines - 1);
    const long start = sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, line0);
    const long end = sci->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line0);
    if (pos.column <= 1)
        return start;
    const long at = sci->SendScintilla(Sci::SCI_POSITIONRELATIVECODEUNITS, start, pos.column - 1);
    return (at <= 0 || at > end) ? end : at;
}

// Styles the text up to a little past a position: a lexer stopped in the
// middle of a word may not know yet what the word is.
void colourise(QsciScintilla* sci, long byte)
{
    const long line = sci->SendScintilla(Sci::SCI_LINEFROMPOSITION, byte);
    const long end = sci->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line + 1);
    const long styled = sci->SendScintilla(Sci::SCI_GETENDSTYLED);
    // Styling runs from where it last stopped to the end of the next line. If it already reaches
    // beyond that, nothing is done.
    if (styled <= end)
        sci->SendScintilla(Sci::SCI_COLOURISE, styled, end);
}

} // namespace

// --- Highlighter ---

Highlighter::Highlighter(Highlighters* owner, HighlighterKind kind, QString name, QString key)
    : m_owner(owner)
    , m_kind(kind)
    , m_name(std::move(name))
    , m_key(std::move(key))
    , m_attributes(designed(kind))
{
}

// Names in index order, the order indexOf and setAttribute use.
QStringList Highlighter::attributeNames() const
{
    QStringList names;
    for (const HighlightAttribute& a : m_attributes)
        names.append(a.name);
    return names;
}

// Matches names case-insensitively. It returns -1 when no name matches, which attributeFor treats
// as no attribute.
int Highlighter::indexOf(const QString& attributeName) const
{
    for (int i = 0; i < m_attributes.size(); ++i)
        if (m_attributes.at(i).name.compare(attributeName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Ignores out-of-range indices. An unchanged attribute sends no notice, so editors are restyled
// only on a real change.
void Highlighter::setAttribute(int index, const HighlightAttribute& attribute)
{
    if (index < 0 || index >= m_attributes.size())
        return;
    HighlightAttribute a = attribute;
    a.name = m_attributes.at(index).name; // the name belongs to the highlighter
    if (m_attributes.at(index) == a)
        return;
    m_attributes[index] = a;
    m_owner->attributeChanged(this);
}

// Each single-field setter copies the attribute, changes one field and goes through setAttribute,
// so the range check and the change notice are shared.
void Highlighter::setForeground(int index, const QColor& colour)
{
    if (index < 0 || index >= m_attributes.size())
        return;
    HighlightAttribute a = m_attributes.at(index);
    a.foreground = colour;
    setAttribute(index, a);
}

void Highlighter::setBackground(int index, const QColor& colour)
{
    if (index < 0 || index >= m_attributes.size())
        return;
    HighlightAttribute a = m_attributes.at(index);
    a.background = colour;
    setAttribute(index, a);
}

void Highlighter::setStyle(int index, int styleBits)
{
    if (index < 0 || index >= m_attributes.size())
        return;
    HighlightAttribute a = m_attributes.at(index);
    // Only the low four bits are kept, the same mask load applies to stored values.
    a.style = styleBits & 0xF;
    setAttribute(index, a);
}

// Always notifies, even when nothing differed, so every editor using this kind is restyled.
void Highlighter::reset()
{
    m_attributes = designed(m_kind);
    m_owner->attributeChanged(this);
}

// Each attribute lives under key + name + backslash, with the values Foreground, Background and
// Style. A missing value leaves that field as it was, so a partial store overrides only what it
// holds.
static bool loadAttributes(QList<HighlightAttribute>& attributes, const RegistryStore& store, const QString& key)
{
    bool any = false;
    for (HighlightAttribute& a : attributes) {
        // Example: for the HTML key and the attribute Comment, the sub-key is that key followed by
        // Comment and a backslash.
        const QString sub = key + a.name + u'\\';
        if (store.valueExists(sub, QStringLiteral("Foreground"))) {
            a.foreground = fromStored(store.readInteger(sub, QStringLiteral("Foreground")));
            any = true;
        }
        if (store.valueExists(sub, QStringLiteral("Background"))) {
            a.background = fromStored(store.readInteger(sub, QStringLiteral("Background")));
            any = true;
        }
        if (store.valueExists(sub, QStringLiteral("Style"))) {
            a.style = store.readInteger(sub, QStringLiteral("Style")) & 0xF;
            any = true;
        }
    }
    return any;
}

// True if the store holds a sub-key for at least one attribute name under this key.
static bool anyStored(const QList<HighlightAttribute>& attributes, const RegistryStore& store, const QString& key)
{
    for (const HighlightAttribute& a : attributes)
        if (store.keyExists(key + a.name + u'\\'))
            return true;
    return false;
}

// Loads into a copy, so the owner is told, and editors restyled, only when the loaded values
// differ from those held.
void Highlighter::load(const RegistryStore& store)
{
    QList<HighlightAttribute> loaded = m_attributes;
    QString key = m_key;
    // Stores written before PHP had a key of its own kept its colours under "css\".
    if (m_kind == HighlighterKind::Php && !anyStored(loaded, store, key))
        key = QStringLiteral("Software\\Kestrune\\higlighter\\css\\");
    // After the fallback, PHP names the CSS list lacks (Identifier, Reserved word, Variable) are
    // simply not found and keep their current values.
    loadAttributes(loaded, store, key);
    if (loaded != m_attributes) {
        m_attributes = loaded;
        m_owner->attributeChanged(this);
    }
}

// Writes all three values of every attribute, an invalid colour as ColourNone. PHP always writes
// under its own key, so after one save load no longer falls back to the CSS key.
void Highlighter::save(RegistryStore& store) const
{
    for (const HighlightAttribute& a : m_attributes) {
        const QString sub = m_key + a.name + u'\\';
        store.writeInteger(sub, QStringLiteral("Foreground"), toStored(a.foreground));
        store.writeInteger(sub, QStringLiteral("Background"), toStored(a.background));
        store.writeInteger(sub, QStringLiteral("Style"), a.style);
    }
}

// --- Highlighters ---

Highlighters::Highlighters(QObject* parent)
    : QObject(parent)
    , m_html(new Highlighter(this, HighlighterKind::Html, QStringLiteral("SynHTMLSyn1"),
                             QStringLiteral("Software\\Kestrune\\higlighter\\html\\")))
    , m_php(new Highlighter(this, HighlighterKind::Php, QStringLiteral("SynPHPSyn1"),
                            QStringLiteral("Software\\Kestrune\\higlighter\\php\\")))
    , m_js(new Highlighter(this, HighlighterKind::JavaScript, QStringLiteral("SynJScriptSyn1"),
                           QStringLiteral("Software\\Kestrune\\higlighter\\js\\")))
    , m_xml(new Highlighter(this, HighlighterKind::Xml, QStringLiteral("kolorowanieXML"),
                            QStringLiteral("Software\\Kestrune\\higlighter\\xml\\")))
    , m_css(new Highlighter(this, HighlighterKind::Css, QStringLiteral("SynCssSyn1"),
                            QStringLiteral("Software\\Kestrune\\higlighter\\css\\")))
    , m_sql(new Highlighter(this, HighlighterKind::Sql, QStringLiteral("SynSQLSyn1"),
                            QStringLiteral("Software\\Kestrune\\higlighter\\sql\\")))
    , m_font(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    // The common font starts as the system fixed-pitch font at 10 points; setFont replaces it.
    m_font.setPointSize(10);
}

// Deletes the six highlighters made in the constructor.
Highlighters::~Highlighters()
{
    delete m_html;
    delete m_php;
    delete m_js;
    delete m_xml;
    delete m_css;
    delete m_sql;
}

// Web has no highlighter of its own, so it gives null; load(store, kind) checks for that.
Highlighter* Highlighters::forKind(HighlighterKind kind)
{
    switch (kind) {
    case HighlighterKind::Html: return m_html;
    case HighlighterKind::Php: return m_php;
    case HighlighterKind::JavaScript: return m_js;
    case HighlighterKind::Xml: return m_xml;
    case HighlighterKind::Css: return m_css;
    case HighlighterKind::Sql: return m_sql;
    case HighlighterKind::Web: break;
    }
    return nullptr;
}

// Exact, case-sensitive match on the names given in the constructor. It never finds Web.
Highlighter* Highlighters::byName(const QString& name)
{
    for (Highlighter* h : all())
        if (h->name() == name)
            return h;
    return nullptr;
}

// The six highlighters in a fixed order, used for loading, saving and lookup by name.
QList<Highlighter*> Highlighters::all() { return {m_html, m_php, m_js, m_xml, m_css, m_sql}; }

// kindNamed inverts this table, and it is the only place a name leads back to Web.
QString Highlighters::nameOf(HighlighterKind kind)
{
    switch (kind) {
    case HighlighterKind::Web: return QStringLiteral("kolorowanieWEB");
    case HighlighterKind::Html: return QStringLiteral("SynHTMLSyn1");
    case HighlighterKind::Php: return QStringLiteral("SynPHPSyn1");
    case HighlighterKind::JavaScript: return QStringLiteral("SynJScriptSyn1");
    case HighlighterKind::Xml: return QStringLiteral("kolorowanieXML");
    case HighlighterKind::Css: return QStringLiteral("SynCssSyn1");
    case HighlighterKind::Sql: return QStringLiteral("SynSQLSyn1");
    }
    return QString();
}

std::optional<HighlighterKind> Highlighters::kindNamed(const QString& name)
{
    for (HighlighterKind k : {HighlighterKind::Web, HighlighterKind::Html, HighlighterKind::Php,
                              HighlighterKind::JavaScript, HighlighterKind::Xml, HighlighterKind::Css,
                              HighlighterKind::Sql})
        if (nameOf(k) == name)
            return k;
    return std::nullopt;
}

// Matches the lowercased extension with its dot: .xml, .js and .css exactly, and anything
// containing php. Other extensions give none.
std::optional<HighlighterKind> Highlighters::kindForExtension(const QString& extension)
{
    const QString ext = extension.toLower();
    if (ext == u".xml")
        return HighlighterKind::Xml;
    if (ext == u".js")
        return HighlighterKind::JavaScript;
    if (ext == u".css")
        return HighlighterKind::Css;
    if (ext.contains(u"php"))
        return HighlighterKind::Php;
    return std::nullopt;
}

// Built once from WebSchemes::table(). starts[i] is paired with table row i, so the table may have
// no more rows than there are markers. Css regions are highlighted as CSS, all others as
// JavaScript.
const QList<WebScheme>& Highlighters::webSchemes()
{
    static const QList<WebScheme> schemes = [] {
        QList<WebScheme> list;
        // The markers as they are written; matching ignores case.
        const char* const starts[] = {"<style>", "<script>", "<style type=\"text/css\">",
                                      "<script language=\"JavaScript\" type=\"text/javascript\">",
                                      "<script language=\"JavaScript\">"};
        const auto& table = WebSchemes::table();
        for (std::size_t i = 0; i < table.size(); ++i)
            list.append(WebScheme {QString::fromLatin1(table[i].name), QString::fromLatin1(starts[i]),
                                   QString::fromLatin1(table[i].end.data(), qsizetype(table[i].end.size())),
                                   table[i].kind == WebSchemes::RegionKind::Css ? HighlighterKind::Css
                                                                                : HighlighterKind::JavaScript});
        return list;
    }();
    return schemes;
}

// Uses whose editor is gone are skipped.
void Highlighters::setFont(const QFont& font)
{
    m_font = font;
    for (const Use& use : m_uses)
        if (use.editor)
            restyle(use.editor);
}

// Drops any earlier use of this editor, and any use whose editor is gone, before adding the new
// one, so each editor is listed once and kindOf finds its current kind.
void Highlighters::apply(DocumentEditor* editor, HighlighterKind kind)
{
    if (!editor)
        return;
    std::erase_if(m_uses, [editor](const Use& u) { return !u.editor || u.editor == editor; });
    m_uses.push_back(Use {editor, kind});

    // The old scheme pass is detached and deleted before the new lexer goes in, so a page leaving
    // Web keeps none. A new pass is made below only for Web.
    if (auto* pass = editor->findChild<WebSchemePass*>(QStringLiteral("webSchemePass"), Qt::FindDirectChildrenOnly)) {
        pass->detach();
        delete pass;
    }
    QsciLexer* lexer = nullptr;
    switch (kind) {
    case HighlighterKind::Web:
    // Web and HTML share one lexer. They differ only in roleOf and in Web's scheme pass.
    case HighlighterKind::Html: lexer = new QsciLexerHTML(editor); break;
    case HighlighterKind::Php: lexer = new PhpScriptLexer(editor); break;
    case HighlighterKind::JavaScript: lexer = new QsciLexerJavaScript(editor); break;
    case HighlighterKind::Xml: {
        auto* xml = new QsciLexerXML(editor);
        // Scripts inside XML are not styled as scripts, so xmlLexerRole meets only markup styles.
        xml->setScriptsStyled(false);
        lexer = xml;
        break;
    }
    case HighlighterKind::Css: lexer = new CssLexer(editor); break;
    case HighlighterKind::Sql: {
        // MySQL: backslash escapes in strings, # comments, `quoted` names.
        auto* sql = new QsciLexerSQL(editor);
        sql->setBackslashEscapes(true);
        sql->setHashComments(true);
        sql->setQuotedIdentifiers(true);
        lexer = sql;
        break;
    }
    }
    editor->setLexer(lexer);
    // QScintilla turns folding on with every lexer, but the editor shows no
    // fold margin: working out fold levels would only slow every restyle.
    editor->scintilla()->SendScintilla(Sci::SCI_SETPROPERTY, "fold", "0");
    // The pass is created before restyle so that restyle finds it and hands it the CSS colours.
    if (kind == HighlighterKind::Web)
        new WebSchemePass(editor);
    restyle(editor);
}

// An editor never given a kind counts as Web.
HighlighterKind Highlighters::kindOf(const DocumentEditor* editor) const
{
    for (const Use& use : m_uses)
        if (use.editor == editor)
            return use.kind;
    return HighlighterKind::Web;
}

// Looks up the family's Highlighter, then the attribute by name, or for CSS by the style number
// itself. It returns null when there is no role or no such index, and fills ref only on success.
const HighlightAttribute* Highlighters::attributeFor(HighlighterKind kind, int style, AttributeRef* ref)
{
    const auto role = roleOf(kind, style);
    if (!role)
        return nullptr;
    Highlighter* h = nullptr;
    int index = -1;
    switch (role->family) {
    case Family::Html: h = m_html; break;
    case Family::Js: h = m_js; break;
    case Family::Php: h = m_php; break;
    case Family::Xml: h = m_xml; break;
    case Family::Css:
        h = m_css;
        index = style;
        break;
    case Family::Sql: h = m_sql; break;
    }
    if (index < 0)
        index = h->indexOf(QString::fromLatin1(role->name));
    // This range check also covers CSS, where the style is used as the index without a name
    // lookup.
    if (index < 0 || index >= h->attributes().size())
        return nullptr;
    if (ref)
        *ref = AttributeRef {h, index};
    return &h->attribute(index);
}

// Sets the lexer's defaults to the common font, black on white. Then, for each style up to
// highestStyle, it copies the attribute's colours and bold, italic, underline and strike-out bits
// into the lexer; a style with no attribute gets the plain font in black on white. Example: on a
// Web page JavaScriptStart + 7 maps to the JavaScript Reserved word, which is bold with no
// colours, so it is drawn bold in black on white.
void Highlighters::restyle(DocumentEditor* editor)
{
    QsciScintilla* sci = editor->scintilla();
    QsciLexer* lexer = sci->lexer();
    if (!lexer)
        return;
    const HighlighterKind kind = kindOf(editor);
    lexer->setDefaultFont(m_font);
    lexer->setDefaultColor(Qt::black);
    lexer->setDefaultPaper(Qt::white);
    for (int style = 0; style <= highestStyle(kind); ++style) {
        const HighlightAttribute* a = attributeFor(kind, style, nullptr);
        QFont font = m_font;
        font.setBold(a && (a->style & HighlightAttribute::Bold));
        font.setItalic(a && (a->style & HighlightAttribute::Italic));
        font.setUnderline(a && (a->style & HighlightAttribute::Underline));
        font.setStrikeOut(a && (a->style & HighlightAttribute::StrikeOut));
        lexer->setColor(a && a->foreground.isValid() ? a->foreground : QColor(Qt::black), style);
        lexer->setPaper(a && a->background.isValid() ? a->background : QColor(Qt::white), style);
        lexer->setFont(font, style);
        // With end-of-line fill off, a style's paper stops at the line's last character.
        lexer->setEolFill(false, style);
    }
    // The gutter's line numbers follow the same font.
    sci->setMarginsFont(m_font);
    // A Web page's pass gets the CSS token colours straight from the CSS attributes, indexed by
    // token number. The CSS style bits are not passed on.
    if (auto* pass = editor->findChild<WebSchemePass*>(QStringLiteral("webSchemePass"), Qt::FindDirectChildrenOnly)) {
        std::array<WebSchemePass::Colours, CssScanner::TokenCount> colours;
        for (int k = 0; k < CssScanner::TokenCount; ++k)
            colours[std::size_t(k)] = {m_css->attribute(k).foreground, m_css->attribute(k).background};
        pass->setCssColours(colours);
    }
}

// Web pages show the HTML, JavaScript, PHP and, through the pass, CSS attributes, so a change to
// any of these restyles them too; XML and SQL changes never do. Uses whose editor is gone are
// dropped first, so restyle never gets a null editor.
void Highlighters::attributeChanged(Highlighter* highlighter)
{
    const HighlighterKind changedKind = highlighter->kind();
    std::erase_if(m_uses, [](const Use& u) { return !u.editor; });
    for (const Use& use : m_uses) {
        const bool affected = use.kind == changedKind
            || (use.kind == HighlighterKind::Web && changedKind != HighlighterKind::Xml
                && changedKind != HighlighterKind::Sql);
        if (affected)
            restyle(use.editor);
    }
    emit changed(changedKind);
}

// Pending edits are flushed first, so the byte position matches the text the caller sees. On a Web
// page, a CSS token from the scheme pass takes precedence over the lexer style there. Otherwise
// the text is styled up to just past the position and the style's attribute is looked up, giving
// none when the style shows no attribute.
std::optional<Highlighters::AttributeRef> Highlighters::attributeAt(DocumentEditor* editor, TextPos pos)
{
    if (!editor)
        return std::nullopt;
    editor->flushEdits();
    QsciScintilla* sci = editor->scintilla();
    const long byte = bytePos(sci, pos);
    const HighlighterKind kind = kindOf(editor);
    if (kind == HighlighterKind::Web) {
        if (auto* pass = editor->findChild<WebSchemePass*>(QStringLiteral("webSchemePass"))) {
            if (auto token = pass->cssTokenAt(byte))
                return AttributeRef {m_css, int(*token)};
        }
    }
    colourise(sci, byte);
    const int style = int(sci->SendScintilla(Sci::SCI_GETSTYLEAT, byte));
    AttributeRef ref;
    if (!attributeFor(kind, style, &ref))
        return std::nullopt;
    return ref;
}

Highlighters::Look Highlighters::lookAt(DocumentEditor* editor, TextPos pos)
{
    Look look;
    if (!editor)
        return look;
    editor->flushEdits();
    QsciScintilla* sci = editor->scintilla();
    const long byte = bytePos(sci, pos);
    colourise(sci, byte);
    const int style = int(sci->SendScintilla(Sci::SCI_GETSTYLEAT, byte));
    // Scintilla colours share the stored layout, with red in the low byte.
    auto colour = [](long v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); };
    look.foreground = colour(sci->SendScintilla(Sci::SCI_STYLEGETFORE, style));
    look.background = colour(sci->SendScintilla(Sci::SCI_STYLEGETBACK, style));
    // QScintilla hands Scintilla Qt's own font weights, so ask the lexer.
    const QFont font = sci->lexer() ? sci->lexer()->font(style) : sci->font();
    look.bold = font.bold();
    look.italic = font.italic();
    if (auto* pass = editor->findChild<WebSchemePass*>(QStringLiteral("webSchemePass"))) {
        // Makes the pass's indicators at this byte current before they are read. In the loop, a
        // text-colour indicator sets the foreground and a straight-box one the background, and a
        // later indicator overrides an earlier one.
        pass->ensurePainted(byte);
        for (int ind = WebSchemePass::MarkerForeIndicator; ind <= WebSchemePass::LastIndicator; ++ind) {
            if (sci->SendScintilla(Sci::SCI_INDICATORVALUEAT, ind, byte) == 0)
                continue;
            const long indStyle = sci->SendScintilla(Sci::SCI_INDICGETSTYLE, ind);
            const QColor c = colour(sci->SendScintilla(Sci::SCI_INDICGETFORE, ind));
            if (indStyle == Sci::INDIC_TEXTFORE)
                look.foreground = c;
            else if (indStyle == Sci::INDIC_STRAIGHTBOX)
                look.background = c;
        }
    }
    return look;
}

void Highlighters::load(const RegistryStore& store)
{
    for (Highlighter* h : all())
        h->load(store);
}

void Highlighters::load(const RegistryStore& store, HighlighterKind kind)
{
    if (Highlighter* h = forKind(kind))
        h->load(store);
}

// Writes every highlighter, then returns the store's flush result, with error filled as flush
// fills it.
bool Highlighters::save(RegistryStore& store, QString* error)
{
    for (Highlighter* h : all())
        h->save(store);
    return store.flush(error);
}
