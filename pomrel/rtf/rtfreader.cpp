#include "pomrel/rtf/rtfreader.h"

#include "platform/core/codec.h"

#include <QHash>
#include <QStringDecoder>

#include <climits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Rtf {

namespace {

// Actions a control word can map to. Several words share one: \sect, \page, \row and \nestrow all
// act as \par.
enum class Kw {
    Unknown,
    // header
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    // destinations
    FontTbl,
    ColorTbl,
    SkipDest,
    Pn,
    // font table
    F,
    FCharset,
    Cpg,
    // colour table
    Red,
    Green,
    Blue,
    // paragraph
    Par,
    Pard,
    Ql,
    Qr,
    Qc,
    Qj,
    Ls,
    Line,
    Tab,
    Cell,
    // characters
    Plain,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Striked,
    Fs,
    Cf,
    V,
    Bin,
    // pn group
    PnLvlCont,
    PnLvlBullet,
    PnTextDest,
    Symbol,
};

// symbol is the character emitted for Kw::Symbol and is zero for every other kind.
struct KwInfo {
    Kw kw;
    char16_t symbol = 0;
};

// Built once, on the first call, and only read afterwards. The keys view string literals of static
// storage, and a lookup with a view into the input compares contents only.
const std::unordered_map<std::string_view, KwInfo>& keywords()
{
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        std::unordered_map<std::string_view, KwInfo> t {
            {"ansi", {Kw::Ansi}},
            {"mac", {Kw::Mac}},
            {"pc", {Kw::Pc}},
            {"pca", {Kw::Pca}},
            {"ansicpg", {Kw::AnsiCpg}},
            {"deff", {Kw::Deff}},
            {"uc", {Kw::Uc}},
            {"u", {Kw::U}},
            {"fonttbl", {Kw::FontTbl}},
            {"colortbl", {Kw::ColorTbl}},
            {"pn", {Kw::Pn}},
            {"f", {Kw::F}},
            {"fcharset", {Kw::FCharset}},
            {"cpg", {Kw::Cpg}},
            {"red", {Kw::Red}},
            {"green", {Kw::Green}},
            {"blue", {Kw::Blue}},
            {"par", {Kw::Par}},
            {"sect", {Kw::Par}},
            {"page", {Kw::Par}},
            {"row", {Kw::Par}},
            {"nestrow", {Kw::Par}},
            {"pard", {Kw::Pard}},
            {"ql", {Kw::Ql}},
            {"qr", {Kw::Qr}},
            {"qc", {Kw::Qc}},
            {"qj", {Kw::Qj}},
            {"qd", {Kw::Qj}},
            {"ls", {Kw::Ls}},
            {"line", {Kw::Line}},
            {"tab", {Kw::Tab}},
            {"cell", {Kw::Cell}},
            {"nestcell", {Kw::Cell}},
            {"plain", {Kw::Plain}},
            {"b", {Kw::B}},
            {"i", {Kw::I}},
            {"ul", {Kw::Ul}},
            {"ulnone", {Kw::UlNone}},
            {"strike", {Kw::Strike}},
            {"striked", {Kw::Striked}},
            {"fs", {Kw::Fs}},
            {"cf", {Kw::Cf}},
            {"v", {Kw::V}},
            {"bin", {Kw::Bin}},
            {"pnlvlcont", {Kw::PnLvlCont}},
            {"pnlvlblt", {Kw::PnLvlBullet}},
            {"pnlvlbody", {Kw::PnLvlBullet}},
            {"pnlvl", {Kw::PnLvlBullet}},
            {"pntxta", {Kw::PnTextDest}},
            {"pntxtb", {Kw::PnTextDest}},
            {"emdash", {Kw::Symbol, 0x2014}},
            {"endash", {Kw::Symbol, 0x2013}},
            {"emspace", {Kw::Symbol, 0x2003}},
            {"enspace", {Kw::Symbol, 0x2002}},
            {"qmspace", {Kw::Symbol, 0x2005}},
            {"bullet", {Kw::Symbol, 0x2022}},
            {"lquote", {Kw::Symbol, 0x2018}},
            {"rquote", {Kw::Symbol, 0x2019}},
            {"ldblquote", {Kw::Symbol, 0x201C}},
            {"rdblquote", {Kw::Symbol, 0x201D}},
        };
        // Every kind of underline but its colour (\ulc).
        for (const char* w : {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                              "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                              "ulwave"})
            t.emplace(w, KwInfo {Kw::Ul});
        // Destinations whose content is not document text.
        for (const char* w : {"stylesheet", "info", "pict", "object", "objdata", "header", "headerl", "headerr",
                              "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "annotation",
                              "atnid", "atnauthor", "pntext", "listtext", "fldinst", "xe", "tc", "txe", "rxe",
                              "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "nonshppict", "shp",
                              "do", "filetbl", "revtbl", "listtable", "listoverridetable", "template", "comment",
                              "author", "operator", "title", "subject", "keywords", "doccomm", "company",
                              "category", "creatim", "revtim", "printim", "buptim", "themedata",
                              "colorschememapping", "datastore", "latentstyles", "generator", "macpict",
                              "wmetafile", "dibitmap", "wbitmap", "private", "result"})
            t.emplace(w, KwInfo {Kw::SkipDest});
        return t;
    }();
    return table;
}

// Windows code page of an RTF character set.
int codepageOfCharset(int charset, int ansiCodepage)
{
    // Charsets 0 and 1 and any unlisted charset fall back to the document code page. For example,
    // charset 238 gives 1250 even under \ansicpg1252.
    switch (charset) {
    case 0:
    case 1:
        // Writers on Polish systems label their code page 1250 text as
        // "ANSI"; the document's code page says what that is.
        return ansiCodepage;
    case 2: return 1252; // Symbol: no better reading than the bytes themselves
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return ansiCodepage;
    }
}

// ICU's name of a code page; nullptr for those read as Latin-1.
QByteArray decoderName(int codepage)
{
    // Code pages 1251 to 1258 are named by pattern; 1253, for example, gives "windows-1253". 1250
    // lies outside that range, but decode() handles it before asking for a name.
    switch (codepage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default:
        if (codepage >= 1251 && codepage <= 1258)
            return "windows-" + QByteArray::number(codepage);
        return {};
    }
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Assumes isHex(c); any other character falls into the last branch.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// ASCII letters only. A digit ends the control word and starts its parameter.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Characters that have no place in a run of text: controls (the tab apart),
// paragraph marks and object placeholders.
bool droppedChar(char16_t c)
{
    return (c < 0x20 && c != u'\t') || c == 0x7F || c == 0x2029 || c == 0xFFFC || c == 0xFEFF || c == 0xFDD0
        || c == 0xFDD1;
}

// Lone surrogates become U+FFFD, so the text encodes anywhere.
QString sanitized(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate is kept only together with the low surrogate right after it. Both are
        // copied, and i skips over the pair.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            out += QChar(0xFFFD);
        } else {
            out += c;
        }
    }
    return out;
}

// Upper bound, in UTF-16 units, on a font table name; longer names are cut in textChars.
constexpr qsizetype kMaxFontName = 256;

// Where text goes: the body, nowhere, the font table, the colour table, or a numbering group in
// which only bullet words count.
enum class Dest { Body,
                  Skip,
                  FontTable,
                  ColorTable,
                  Pn };

// halfPoints 24 is 12 points. color indexes the colour table, and 0 means automatic. Hidden text
// (\v) is dropped in textChars.
struct CharState {
    int font = -1; // -1: the default font (\deff)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int color = 0;
};

struct State {
    Dest dest = Dest::Body;
    CharState chr;
    int uc = 1;
};

// charset stays -1 when the entry has no \fcharset.
struct FontEntry {
    QString name;
    int charset = -1;
    int codepage = 0; // from \cpg; 0 when not given
};

// Reads one byte array once, with m_p moving through it, so the bytes must outlive the Reader.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_p(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
    {
    }

    Document run();

private:
    void parseControl();
    void handleWord(std::string_view word, bool hasParam, int param);
    void handleSymbol(char c);
    void openGroup();
    void closeGroup();

    void textByte(char byte, bool literal);
    void textChars(const QString& text);
    void flushBytes();
    QString decode(const QByteArray& bytes, int codepage);
    void endParagraph();
    void finishFont();
    void finishColor();

    int fontIndex() const { return m_cur.chr.font < 0 ? m_deff : m_cur.chr.font; }
    int codepage() const;
    CharFormat format() const;
    // Consumes one fallback character after \uN; true when it was skipped.
    bool skipFallback()
    {
        if (m_skip <= 0)
            return false;
        --m_skip;
        return true;
    }

    const char* m_p;
    const char* m_end;
    bool m_done = false;

    // Saved states of the enclosing groups, outermost first; m_cur is the innermost group.
    std::vector<State> m_stack;
    State m_cur;
    int m_overflow = 0; // groups opened beyond the depth limit
    // Set by \* and cleared by the next word, group or text. That next item makes the group a
    // skipped destination, unless it is \pn in the body.
    bool m_star = false;
    int m_skip = 0; // fallback characters still to skip after \uN

    // Set by \ansi, \mac, \pc, \pca or \ansicpg. Charsets 0, 1 and unlisted ones map to it.
    int m_ansiCodepage = 1252;
    int m_deff = 0;
    // Keyed by the N of \fN.
    QHash<int, FontEntry> m_fonts;
    // The colour table in order. An entry with no \red, \green or \blue is empty, meaning
    // automatic.
    QList<std::optional<QColor>> m_colors;

    // The font table entry being read.
    int m_ftNumber = -1;
    FontEntry m_ft;
    bool m_ftOpen = false;
    // The colour table entry being read.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    // Paragraph state, kept across groups until \pard.
    Align m_align = Align::Left;
    // \pn and \ls each mark a bullet, and either one makes the paragraph a bullet.
    bool m_pnBullet = false;
    bool m_lsBullet = false;

    // Text bytes not yet decoded, all in m_bytesCodepage. A change of code page flushes them
    // first.
    QByteArray m_bytes;
    int m_bytesCodepage = 1252;
    // Stateless, so one per code page serves the whole read.
    std::unordered_map<int, std::unique_ptr<QStringDecoder>> m_decoders;

    Paragraph m_para;
    Document m_doc;
};

// Inside the font table, the entry being read supplies its own code page, so its name is decoded
// in its charset. Elsewhere the order is the current font's \cpg, then its charset, then the
// document code page when the font is unknown. For example, a font with \fcharset238 and no \cpg
// gives 1250.
int Reader::codepage() const
{
    if (m_cur.dest == Dest::FontTable) {
        if (m_ft.codepage > 0)
            return m_ft.codepage;
        return codepageOfCharset(m_ft.charset, m_ansiCodepage);
    }
    const auto it = m_fonts.constFind(fontIndex());
    if (it == m_fonts.cend())
        return m_ansiCodepage;
    if (it->codepage > 0)
        return it->codepage;
    return codepageOfCharset(it->charset, m_ansiCodepage);
}

// The family is empty when the font is not in the table, which the model reads as the default
// family. A colour index of 0 or one past the table leaves the colour automatic. For example, \cf2
// with three table entries takes the third.
CharFormat Reader::format() const
{
    CharFormat f;
    f.family = m_fonts.value(fontIndex()).name;
    f.pointSize = m_cur.chr.halfPoints / 2.0;
    f.bold = m_cur.chr.bold;
    f.italic = m_cur.chr.italic;
    f.underline = m_cur.chr.underline;
    f.strike = m_cur.chr.strike;
    if (m_cur.chr.color > 0 && m_cur.chr.color < m_colors.size())
        f.color = m_colors.at(m_cur.chr.color);
    return f;
}

Document Reader::run()
{
    // Bytes before the first '{' are skipped. Later, bare CR and LF in the source are ignored
    // rather than taken as text.
    while (m_p < m_end && *m_p != '{')
        ++m_p;
    // Stops at the end of input or when the outermost group closes; anything after that is
    // ignored.
    while (m_p < m_end && !m_done) {
        const char c = *m_p;
        if (c == '{') {
            ++m_p;
            openGroup();
        } else if (c == '}') {
            ++m_p;
            closeGroup();
        } else if (c == '\\') {
            ++m_p;
            parseControl();
        } else if (c == '\r' || c == '\n') {
            ++m_p;
        } else {
            ++m_p;
            textByte(c, true);
        }
    }
    // Pending bytes are decoded. A paragraph with runs but no closing \par is still kept, while an
    // empty trailing one is dropped.
    flushBytes();
    if (!m_para.runs.isEmpty())
        endParagraph();
    for (Paragraph& p : m_doc.paragraphs)
        for (Run& r : p.runs)
            r.text = sanitized(r.text);
    return m_doc;
}

// Pending bytes are decoded under the outer group's state before that state is saved. Any pending
// fallback skip ends with the group.
void Reader::openGroup()
{
    flushBytes();
    m_skip = 0;
    if (m_star) {
        // "{\*" followed by a group: an ignorable destination all the same.
        m_star = false;
        m_cur.dest = Dest::Skip;
    }
    // Beyond the depth limit a group is only counted, not saved. Everything inside it is ignored
    // until the matching '}' brings m_overflow back to zero.
    if (m_overflow > 0 || int(m_stack.size()) >= kMaxGroupDepth) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_cur);
}

void Reader::closeGroup()
{
    flushBytes();
    m_skip = 0;
    m_star = false;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    // A font entry left open without ';' is still stored when its group ends.
    if (m_cur.dest == Dest::FontTable && m_ftOpen)
        finishFont();
    // A '}' with nothing saved ends the read.
    if (m_stack.empty()) {
        m_done = true;
        return;
    }
    m_cur = m_stack.back();
    m_stack.pop_back();
    if (m_stack.empty())
        m_done = true; // the document's own group has closed
}

// A control word is ASCII letters, then an optional '-' (only when a digit follows), then digits.
// A single space after it is a delimiter and is consumed. Accumulation stops growing once the
// value reaches 10^11, and the result is clamped to int, so \fs99999999999999 yields INT_MAX.
void Reader::parseControl()
{
    if (m_p >= m_end)
        return;
    const char c = *m_p;
    // A non-letter after the backslash is a control symbol such as \', \* or \{.
    if (!isLetter(c)) {
        ++m_p;
        handleSymbol(c);
        return;
    }
    const char* start = m_p;
    while (m_p < m_end && isLetter(*m_p))
        ++m_p;
    const std::string_view word(start, size_t(m_p - start));
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && *(m_p + 1) >= '0' && *(m_p + 1) <= '9') {
        negative = true;
        ++m_p;
    }
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
        hasParam = true;
        if (value < 100000000000LL)
            value = value * 10 + (*m_p - '0');
        ++m_p;
    }
    if (negative)
        value = -value;
    value = qBound(qint64(INT_MIN), value, qint64(INT_MAX));
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    handleWord(word, hasParam, int(value));
}

void Reader::handleSymbol(char c)
{
    if (m_overflow > 0)
        return;
    if (c == '\'') {
        int value = -1;
        if (m_p < m_end && isHex(*m_p)) {
            value = hexValue(*m_p++);
            if (m_p < m_end && isHex(*m_p))
                value = value * 16 + hexValue(*m_p++);
        }
        if (value >= 0 && !skipFallback())
            textByte(char(value), false);
        return;
    }
    // \* is only remembered here; the next word, group or text acts on it.
    if (c == '*') {
        m_star = true;
        return;
    }
    if (skipFallback())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslash become text bytes in the current code page.
        textByte(c, false);
        break;
    case '~':
        textChars(QString(QChar(0x00A0)));
        break;
    case '_':
        textChars(QString(QChar(0x2011)));
        break;
    // In the body, a backslash before a line break ends the paragraph, as \par does.
    case '\r':
    case '\n':
        flushBytes();
        if (m_cur.dest == Dest::Body)
            endParagraph();
        break;
    default: // \- \: \| and the unknown ones
        break;
    }
}

void Reader::handleWord(std::string_view word, bool hasParam, int param)
{
    const auto it = keywords().find(word);
    const KwInfo info = it == keywords().end() ? KwInfo {Kw::Unknown} : it->second;

    if (info.kw == Kw::Bin) {
        // Binary data is never text, wherever it stands; its length is
        // bounded by what is left.
        flushBytes();
        // A missing or non-positive length skips nothing. \bin5 skips the next five bytes, or
        // fewer at the end of input.
        const qint64 n = hasParam && param > 0 ? param : 0;
        m_p += qMin<qint64>(n, m_end - m_p);
        // The binary data counts as one fallback character.
        if (m_overflow == 0)
            skipFallback();
        return;
    }
    if (m_overflow > 0)
        return;
    // After \*, \pn in the body opens a numbering group. Every other word, known or not, makes the
    // group's content skipped.
    if (m_star) {
        m_star = false;
        if (info.kw == Kw::Pn && m_cur.dest == Dest::Body) {
            flushBytes();
            m_cur.dest = Dest::Pn;
            m_pnBullet = true;
        } else {
            m_cur.dest = Dest::Skip;
        }
        return;
    }
    if (m_cur.dest == Dest::Skip)
        return;
    if (info.kw != Kw::U && skipFallback())
        return;
    // Buffered bytes are decoded before this word can change the font, code page or destination.
    flushBytes();

    // A toggle with no parameter or a non-zero one turns on: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParam || param != 0;
    switch (m_cur.dest) {
    case Dest::Skip:
        return;
    // In a numbering group only level words matter. \pnlvlcont clears the bullet, the bullet and
    // level words set it, and text subgroups are skipped.
    case Dest::Pn:
        if (info.kw == Kw::PnLvlCont)
            m_pnBullet = false;
        else if (info.kw == Kw::PnLvlBullet)
            m_pnBullet = true;
        else if (info.kw == Kw::PnTextDest || info.kw == Kw::SkipDest)
            m_cur.dest = Dest::Skip;
        return;
    case Dest::ColorTable:
        // Components are clamped to 0..255. The entry itself is stored when ';' arrives in
        // textByte.
        if (info.kw == Kw::Red || info.kw == Kw::Green || info.kw == Kw::Blue) {
            const int v = qBound(0, param, 255);
            (info.kw == Kw::Red ? m_red : info.kw == Kw::Green ? m_green
                                                               : m_blue)
                = v;
            m_colorSet = true;
        }
        return;
    case Dest::FontTable:
        switch (info.kw) {
        // \fN starts a new entry, storing any unfinished one first.
        case Kw::F:
            if (m_ftOpen)
                finishFont();
            m_ftOpen = true;
            m_ftNumber = param;
            m_ft = FontEntry {};
            break;
        case Kw::FCharset:
            m_ft.charset = param;
            break;
        case Kw::Cpg:
            m_ft.codepage = param > 0 ? param : 0;
            break;
        // Adds the character to the font name. A negative N is the signed form of a UTF-16 unit,
        // so -1 gives 65535.
        case Kw::U:
            m_skip = m_cur.uc;
            textChars(QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
            break;
        case Kw::Uc:
            m_cur.uc = qBound(0, param, 16);
            break;
        case Kw::SkipDest:
            m_cur.dest = Dest::Skip;
            break;
        default:
            break;
        }
        return;
    case Dest::Body:
        break;
    }

    CharState& chr = m_cur.chr;
    switch (info.kw) {
    case Kw::Ansi: m_ansiCodepage = 1252; break;
    case Kw::Mac: m_ansiCodepage = 10000; break;
    case Kw::Pc: m_ansiCodepage = 437; break;
    case Kw::Pca: m_ansiCodepage = 850; break;
    case Kw::AnsiCpg:
        if (param > 0)
            m_ansiCodepage = param;
        break;
    case Kw::Deff: m_deff = param; break;
    case Kw::Uc: m_cur.uc = qBound(0, param, 16); break;
    case Kw::U: {
        const int unit = param < 0 ? param + 65536 : param;
        m_skip = 0;
        if (unit >= 0 && unit <= 0xFFFF)
            textChars(QString(QChar(char16_t(unit))));
        m_skip = m_cur.uc;
        break;
    }
    // Reading starts with no entry open, so text before the first \f is ignored.
    case Kw::FontTbl:
        m_cur.dest = Dest::FontTable;
        m_ftOpen = false;
        break;
    // A new colour table replaces any earlier one.
    case Kw::ColorTbl:
        m_cur.dest = Dest::ColorTable;
        m_colors.clear();
        m_colorSet = false;
        m_red = m_green = m_blue = 0;
        break;
    case Kw::SkipDest:
    case Kw::PnTextDest:
        m_cur.dest = Dest::Skip;
        break;
    case Kw::Pn:
        m_cur.dest = Dest::Pn;
        m_pnBullet = true;
        break;
    case Kw::Par: endParagraph(); break;
    // Resets the alignment and both bullet sources; character formatting is left untouched.
    case Kw::Pard:
        m_align = Align::Left;
        m_pnBullet = false;
        m_lsBullet = false;
        break;
    case Kw::Ql: m_align = Align::Left; break;
    case Kw::Qr: m_align = Align::Right; break;
    case Kw::Qc: m_align = Align::Center; break;
    case Kw::Qj: m_align = Align::Justify; break;
    // \ls0 or a bare \ls means no list.
    case Kw::Ls: m_lsBullet = hasParam && param > 0; break;
    case Kw::Line: textChars(QString(QChar(QChar::LineSeparator))); break;
    case Kw::Tab:
    case Kw::Cell:
        textChars(QStringLiteral("\t"));
        break;
    case Kw::Symbol: textChars(QString(QChar(info.symbol))); break;
    // Restores every character default, including the default font and colour 0.
    case Kw::Plain: chr = CharState {}; break;
    case Kw::F: chr.font = param; break;
    case Kw::B: chr.bold = on; break;
    case Kw::I: chr.italic = on; break;
    case Kw::Ul: chr.underline = on; break;
    case Kw::UlNone: chr.underline = false; break;
    case Kw::Strike:
    case Kw::Striked:
        chr.strike = on;
        break;
    // Sizes are in half points. Values 1..3276 are accepted, a bare \fs resets to 24 (12 pt), and
    // 0, negatives or larger values keep the current size.
    case Kw::Fs:
        if (hasParam && param > 0 && param <= 3276)
            chr.halfPoints = param;
        else if (!hasParam)
            chr.halfPoints = 24;
        break;
    case Kw::Cf: chr.color = param; break;
    case Kw::V: chr.hidden = on; break;
    default:
        break;
    }
}

// Order matters. \* first turns the group into a skipped destination, skipped and numbering groups
// then drop the byte, and only after that does a literal byte count as a fallback character. In
// the tables only a literal ';' ends an entry; other colour table text is ignored.
void Reader::textByte(char byte, bool literal)
{
    if (m_overflow > 0)
        return;
    if (m_star) {
        // "{\*" followed by text: an ignorable destination all the same.
        m_star = false;
        m_cur.dest = Dest::Skip;
    }
    if (m_cur.dest == Dest::Skip || m_cur.dest == Dest::Pn)
        return;
    if (literal && skipFallback())
        return;
    if (m_cur.dest == Dest::ColorTable) {
        if (literal && byte == ';')
            finishColor();
        return;
    }
    // Font name bytes are buffered like body text and decoded with the entry's own code page.
    if (m_cur.dest == Dest::FontTable) {
        if (literal && byte == ';') {
            flushBytes();
            finishFont();
            return;
        }
        if (!m_ftOpen)
            return;
    }
    // Bytes of different code pages are never decoded together. Text in a 1250 font followed by a
    // 1252 font flushes the first bytes before buffering the next.
    const int cp = codepage();
    if (!m_bytes.isEmpty() && cp != m_bytesCodepage)
        flushBytes();
    m_bytesCodepage = cp;
    m_bytes.append(byte);
}

// Control characters, paragraph marks and object marks are dropped first. What is left goes to the
// open font name, or, in the body and when not hidden, to the paragraph in the current format.
void Reader::textChars(const QString& text)
{
    flushBytes();
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text)
        if (!droppedChar(c.unicode()))
            clean += c;
    if (clean.isEmpty())
        return;
    if (m_cur.dest == Dest::FontTable) {
        if (m_ftOpen)
            m_ft.name = (m_ft.name + clean).left(kMaxFontName);
        return;
    }
    if (m_cur.dest != Dest::Body || m_cur.chr.hidden)
        return;
    m_para.append(clean, format());
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // The buffer is copied and cleared before decoding because textChars calls flushBytes again.
    // Without clearing first, that call would process the same bytes once more.
    const QByteArray bytes = m_bytes;
    m_bytes.clear();
    textChars(decode(bytes, m_bytesCodepage));
}

// Code page 1250 goes to the platform codec. Every other code page gets one cached decoder; when
// the name is unknown or unsupported, a null entry is cached and the bytes are read as Latin-1.
QString Reader::decode(const QByteArray& bytes, int codepage)
{
    if (codepage == 1250)
        return Codec::decode1250(bytes);
    auto it = m_decoders.find(codepage);
    if (it == m_decoders.end()) {
        const QByteArray name = decoderName(codepage);
        // A broken sequence becomes U+FFFD instead of waiting for more bytes.
        auto decoder = name.isEmpty() ? nullptr
                                      : std::make_unique<QStringDecoder>(name.constData(),
                                                                         QStringConverter::Flag::Stateless);
        if (decoder && !decoder->isValid())
            decoder.reset();
        it = m_decoders.emplace(codepage, std::move(decoder)).first;
    }
    return it->second ? it->second->decode(bytes) : QString::fromLatin1(bytes);
}

// A paragraph takes the alignment and bullet state in force when it ends, not when it began. An
// empty paragraph is still appended, so \par\par gives an empty line.
void Reader::endParagraph()
{
    flushBytes();
    m_para.align = m_align;
    m_para.bullet = m_pnBullet || m_lsBullet;
    m_doc.paragraphs.append(m_para);
    m_para = Paragraph {};
}

// Names are trimmed, and a later entry with the same number replaces the earlier one.
void Reader::finishFont()
{
    if (m_ftOpen) {
        m_ft.name = m_ft.name.trimmed();
        m_fonts.insert(m_ftNumber, m_ft);
    }
    m_ftOpen = false;
    m_ft = FontEntry {};
}

// Each ';' appends one entry, so a table starting with ';' gives index 0 an automatic colour. The
// table stops growing at 65536 entries.
void Reader::finishColor()
{
    if (m_colors.size() < 65536)
        m_colors.append(m_colorSet ? std::optional<QColor>(QColor(m_red, m_green, m_blue)) : std::nullopt);
    m_colorSet = false;
    m_red = m_green = m_blue = 0;
}

} // namespace

// Spaces, tabs, CR and LF may come before "{\rtf"; any version number after it is not checked.
bool looksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes.at(i) == ' ' || bytes.at(i) == '\t' || bytes.at(i) == '\r' || bytes.at(i) == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

// Returns nullopt only when the header is absent. Any input that looks like RTF yields a document,
// possibly an empty one.
std::optional<Document> read(const QByteArray& bytes)
{
    if (!looksLikeRtf(bytes))
        return std::nullopt;
    return Reader(bytes).run();
}

} // namespace Rtf
