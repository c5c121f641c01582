/*
 * Two literal tokenizers, one for each tag reading. tokenize takes the lines from splitText and
 * walks them character by character in the Blank reading. tokenizeWs walks the whole string,
 * jumping over the quoted values that quotedValueEnd bounds. Both hand every text to text(), which
 * joins lines, collapses blanks and calls decode(), and every tag to tag() or tagWs(), which split
 * parameters with param() or paramWs(). decode() relies on the order of entityNames() and
 * numericForm(), and the tests read that order as well.
 */
#pragma once

// A slow, literal tokenizer used as the oracle for HtmlUtf8Tokenizer: it
// builds every string character by character and decodes references by
// cutting them off the front of the text, as the rules read, in both
// readings of a tag. The tests and the fuzz target compare the real parser
// with it.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace naive {

struct Param {
    QString Raw, Name, Value;
};

// Texts use Raw and Line and leave Name and Params empty; tags use Name, Raw and Params and leave
// Line empty.
struct Element {
    bool isTag = false;
    QString Name, Raw, Line; // Name and Params for tags, Line for texts
    QList<Param> Params;
};

// Shifts only a to z down by 32. Every other character, letters beyond ASCII included, is kept, so
// żółw becomes żółW.
inline QString upperAscii(QString s)
{
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s;
}

// A whole text split as a string list splits it.
inline QStringList splitText(const QString& text)
{
    // Each CR, LF or CR LF ends a line, with CR LF counted once. Empty lines between breaks are
    // kept, but a trailing empty piece is not: "a" plus LF gives one line, "a", LF, LF, "b" gives
    // three, and LF, CR, LF gives two empty lines.
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

inline const QStringList& entityNames()
{
    // Built once, on the first call; a function-local static is initialised only once, even under
    // threads.
    static const QStringList names = [] {
        QStringList n = {"quot", "amp", "lt", "gt"};
        // Order matters: the name at index i, from 4 on, stands for code 160 + i - 4, ending with
        // yuml at 255.
        n << QString("nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr "
                     "deg plusmn sup2 sup3 acute micro para middot cedil sup1 ordm raquo frac14 frac12 "
                     "frac34 iquest Agrave Aacute Acirc Atilde Auml Aring AElig Ccedil Egrave Eacute "
                     "Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde Ograve Oacute Ocirc Otilde Ouml "
                     "times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN szlig agrave aacute acirc "
                     "atilde auml aring aelig ccedil egrave eacute ecirc euml igrave iacute icirc iuml "
                     "eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml "
                     "yacute thorn yuml")
                 .split(u' ');
        return n;
    }();
    return names;
}

inline QString numericForm(int index)
{
    // Indexes 0 to 3 map to the codes of quot, amp, lt and gt. For example, index 1 gives &#38;
    // and index 4 (nbsp) gives &#160;.
    static const int first[4] = {34, 38, 60, 62};
    const int code = index < 4 ? first[index] : 160 + index - 4;
    return "&#" + QString::number(code) + ";";
}

// Delphi-style integer reading: optional '+', then decimal digits, or hex
// digits after "x", "X", "$" or "0x". No minus.
inline bool readNumber(QString t, int& value)
{
    // Example: "+x41" loses its '+', then 'x' sets base 16 and "41" gives 65; "0x4a" gives 74. A
    // '-' fails the digit check, and an empty rest after a prefix fails too.
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    int base = 10;
    if (t.startsWith(u'x') || t.startsWith(u'X') || t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"))) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        const bool dec = c >= u'0' && c <= u'9';
        const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!(dec || (base == 16 && hex)))
            return false;
    }
    bool ok = false;
    value = t.toInt(&ok, base);
    return ok;
}

inline QString decode(QString v)
{
    // Consumes v from the front. Each round copies one plain character, emits a reference or its
    // literal text, or rewrites the front of v.
    QString out;
    while (!v.isEmpty()) {
        if (v[0] != u'&') {
            out += v[0];
            v.remove(0, 1);
            continue;
        }
        QString ref = "&";
        bool ended = false, again = false;
        // Collects the reference up to and including the first ';' or blank. A second '&' before
        // either of them stops the scan with the reference unended.
        for (qsizetype k = 1; k < v.size(); ++k) {
            if (v[k] == u'&') {
                again = true;
                break;
            }
            ref += v[k];
            if (v[k] == u';' || v[k] == u' ') {
                ended = true;
                break;
            }
        }
        // The partial reference goes out as written and reading restarts at the next '&', so
        // "&a&lt;" gives "&a" then "<".
        if (again) {
            out += ref;
            v.remove(0, ref.size());
            continue;
        }
        // No ';', blank or '&' follows, so the rest is copied verbatim and decoding ends.
        if (!ended) {
            out += v;
            break;
        }
        // The number between "&#" and the terminator must have at most three characters and lie in
        // 0 to 255. "&#65 x" gives A with the blank used up, while "&#0065;" stays as written.
        if (ref.size() > 2 && ref[1] == u'#') {
            const QString number = ref.mid(2, ref.size() - 3);
            int n = -1;
            if (number.size() <= 3 && readNumber(number, n) && n >= 0 && n <= 255)
                out += (n < 32 || n == 160) ? QChar(u' ') : QChar(char16_t(n));
            else
                out += ref;
            v.remove(0, ref.size());
            continue;
        }
        // A named reference needs its ';' and an exact, case-sensitive name from the list.
        const qsizetype index = entityNames().indexOf(ref.mid(1, ref.size() - 2));
        if (ref.endsWith(u';') && index >= 0) {
            // Puts the numeric form in place of the name, so the next round decodes it. The
            // character that round yields goes straight to out and is never read again, so
            // &amp;lt; gives &lt;.
            v.replace(0, ref.size(), numericForm(int(index)));
        } else {
            // Only the '&' goes out; the rest is read again as plain text, so "&amp x" stays as it
            // is.
            out += u'&';
            v.remove(0, 1);
        }
    }
    return out;
}

inline Element text(const QString& raw)
{
    Element e;
    e.Raw = raw;
    // Line feeds become blanks, then runs of blanks shrink one character at a time down to one.
    // Decoding comes after, so blanks from &nbsp; are not collapsed. Tabs are left untouched.
    QString v = raw;
    v.replace(u'\n', u' ');
    while (v.contains(QLatin1String("  ")))
        v.remove(v.indexOf(QLatin1String("  ")), 1);
    e.Line = decode(v);
    return e;
}

inline Param param(const QString& raw)
{
    Param p;
    p.Raw = raw;
    QString name = raw;
    // Only the first '=' splits. A value wrapped in double quotes loses both of them, but a lone
    // quote is kept. With no '=', the whole raw is the name and Value stays empty.
    const qsizetype eq = raw.indexOf(u'=');
    if (eq >= 0) {
        p.Value = raw.mid(eq + 1);
        if (p.Value.size() > 1 && p.Value.startsWith(u'"') && p.Value.endsWith(u'"'))
            p.Value = p.Value.mid(1, p.Value.size() - 2);
        name = raw.left(eq);
    }
    p.Name = upperAscii(name);
    return p;
}

inline Element tag(const QString& raw)
{
    Element e;
    e.isTag = true;
    e.Raw = raw;
    // The name ends at the first blank; with no blank there are no params.
    const qsizetype blank = raw.indexOf(u' ');
    e.Name = upperAscii(blank < 0 ? raw : raw.left(blank));
    if (blank < 0)
        return e;
    QString rest = raw.mid(blank + 1), gathered;
    // Double quotes toggle grouping and stay in the gathered text. Runs of blanks give no empty
    // param.
    bool quoted = false;
    while (!rest.isEmpty()) {
        const QChar c = rest[0];
        rest.remove(0, 1);
        if (c == u' ' && !quoted) {
            if (!gathered.isEmpty())
                e.Params << param(gathered);
            gathered.clear();
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        gathered += c;
    }
    if (!gathered.isEmpty())
        e.Params << param(gathered);
    return e;
}

inline QList<Element> tokenize(const QStringList& lines)
{
    QList<Element> out;
    QString pendingText, pendingTag;
    bool inTag = false;
    // A '<' ends pending text only outside a tag. A second '<' inside a tag is simply dropped.
    auto addText = [&] {
        if (!inTag && !pendingText.isEmpty()) {
            out << text(pendingText);
            pendingText.clear();
        }
    };
    auto addTag = [&] {
        inTag = false;
        out << tag(pendingTag);
        pendingTag.clear();
    };
    for (const QString& line : lines) {
        for (QChar c : line) {
            if (c == u'<') {
                addText();
                inTag = true;
            } else if (c == u'>') {
                addTag();
            } else if (inTag) {
                pendingTag += c;
            } else {
                pendingText += c;
            }
        }
        // Each line end adds a line feed to text already pending. Inside a tag nothing is added,
        // which fuses the tag's lines.
        if (!inTag && !pendingText.isEmpty())
            pendingText += u'\n';
    }
    // An open tag at the end is made only if it gathered something, so a bare '<' makes nothing.
    if (inTag && !pendingTag.isEmpty())
        addTag();
    if (!inTag && !pendingText.isEmpty())
        addText();
    return out;
}

// The reading for writing back (HtmlTagSeparators::WhiteSpace), on the
// whole text: any white space separates, a tag stands as written, and a
// quote right after '=' opens a value.

inline bool isBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Where the value whose quote stands at q ends, and whether its quote is
// closed there: the same quote closes it, on a later line only when no '<'
// stands between that line's start and it; else it ends with its line, and
// its tag with it.
inline std::pair<qsizetype, bool> quotedValueEnd(const QString& s, qsizetype q)
{
    // Example: in "p title='one", LF, "<b c='d'>x", with q at the first quote, the next quote lies
    // past the line feed and a '<' comes before it, so the value ends at the line feed, unclosed.
    qsizetype lineEnd = q + 1;
    while (lineEnd < s.size() && !isBreak(s[lineEnd]))
        ++lineEnd;
    const qsizetype close = s.indexOf(s[q], q + 1);
    if (close < 0)
        return {lineEnd, false};
    if (close < lineEnd)
        return {close, true};
    const qsizetype lt = s.indexOf(u'<', lineEnd);
    if (lt >= 0 && lt < close)
        return {lineEnd, false};
    return {close, true};
}

inline bool opensValue(const QString& s, qsizetype i, qsizetype from)
{
    // The i > from check keeps s[i - 1] inside the tag's own text.
    return (s[i] == u'"' || s[i] == u'\'') && i > from && s[i - 1] == u'=';
}

inline Param paramWs(const QString& raw)
{
    Param p;
    p.Raw = raw;
    QString name = raw;
    const qsizetype eq = raw.indexOf(u'=');
    if (eq >= 0) {
        QString v = raw.mid(eq + 1);
        // A quote of either kind is taken off both ends when it is closed, and only at the start
        // when it is not. Inside single quotes each double quote becomes &quot;, so the value fits
        // between double quotes.
        if (!v.isEmpty() && (v[0] == u'"' || v[0] == u'\'')) {
            const QChar quote = v[0];
            v = v.size() > 1 && v.endsWith(quote) ? v.mid(1, v.size() - 2) : v.mid(1);
            if (quote == u'\'')
                v.replace(u'"', QLatin1String("&quot;"));
        }
        p.Value = v;
        name = raw.left(eq);
    }
    p.Name = upperAscii(name);
    return p;
}

inline Element tagWs(const QString& raw)
{
    Element e;
    e.isTag = true;
    e.Raw = raw;
    qsizetype blank = 0;
    // QChar::isSpace also counts tabs, line breaks and Unicode spaces such as U+00A0.
    while (blank < raw.size() && !raw[blank].isSpace())
        ++blank;
    e.Name = upperAscii(raw.left(blank));
    QString gathered;
    // Starts past the separator that ended the name.
    for (qsizetype i = blank + 1; i < raw.size(); ++i) {
        if (opensValue(raw, i, 0)) {
            const auto [end, closed] = quotedValueEnd(raw, i);
            // A closed value takes its closing quote along. i lands on the value's last character,
            // so ++i resumes just after it.
            const qsizetype to = closed ? end + 1 : end;
            gathered += raw.mid(i, to - i);
            i = to - 1;
            continue;
        }
        if (raw[i].isSpace()) {
            if (!gathered.isEmpty())
                e.Params << paramWs(gathered);
            gathered.clear();
            continue;
        }
        gathered += raw[i];
    }
    if (!gathered.isEmpty())
        e.Params << paramWs(gathered);
    return e;
}

inline QList<Element> tokenizeWs(const QString& s)
{
    QList<Element> out;
    QString pendingText;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'<') {
            if (!pendingText.isEmpty())
                out << text(pendingText);
            pendingText.clear();
            // To the '>' outside quoted values, or the end of the line of a
            // quote never closed.
            qsizetype j = i + 1;
            bool gt = false;
            while (j < s.size()) {
                if (s[j] == u'>') {
                    gt = true;
                    break;
                }
                if (opensValue(s, j, i + 1)) {
                    const auto [end, closed] = quotedValueEnd(s, j);
                    if (!closed) {
                        j = end;
                        break;
                    }
                    j = end + 1;
                } else {
                    ++j;
                }
            }
            // A '<' that is the last character of the source makes no tag, while "<>" still makes
            // an empty one.
            if (j > i + 1 || j < s.size())
                out << tagWs(s.mid(i + 1, j - i - 1));
            // When an unclosed quote stopped the scan at a line break, that break is read next as
            // a break with no pending text, so it adds nothing.
            i = gt ? j + 1 : j;
        } else if (c == u'>') {
            // Pending text stays pending, as in the Blank reading.
            out << tag(QString());
            ++i;
        } else if (isBreak(c)) {
            i += c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n' ? 2 : 1;
            if (!pendingText.isEmpty())
                pendingText += u'\n';
        } else {
            pendingText += c;
            ++i;
        }
    }
    if (!pendingText.isEmpty())
        out << text(s.endsWith(u'\n') || s.endsWith(u'\r') ? pendingText : pendingText + u'\n');
    return out;
}

} // namespace naive
