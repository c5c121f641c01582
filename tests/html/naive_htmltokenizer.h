#pragma once

// A slow, literal tokenizer used as the oracle for HtmlTokenizer: it builds
// every string character by character and decodes references by cutting
// them off the front of the text, as the rules read. The randomised test
// and the fuzz target compare the real parser with it.

#include <QList>
#include <QString>
#include <QStringList>

namespace naive {

struct Param {
    QString Raw, Name, Value;
};

struct Element {
    bool isTag = false;
    QString Name, Raw, Line; // Name and Params for tags, Line for texts
    QList<Param> Params;
};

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
    static const QStringList names = [] {
        QStringList n = {"quot", "amp", "lt", "gt"};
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
    static const int first[4] = {34, 38, 60, 62};
    const int code = index < 4 ? first[index] : 160 + index - 4;
    return "&#" + QString::number(code) + ";";
}

// Delphi-style integer reading: optional '+', then decimal digits, or hex
// digits after "x", "X", "$" or "0x". No minus.
inline bool readNumber(QString t, int& value)
{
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
    QString out;
    while (!v.isEmpty()) {
        if (v[0] != u'&') {
            out += v[0];
            v.remove(0, 1);
            continue;
        }
        QString ref = "&";
        bool ended = false, again = false;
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
        if (again) {
            out += ref;
            v.remove(0, ref.size());
            continue;
        }
        if (!ended) {
            out += v;
            break;
        }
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
        const qsizetype index = entityNames().indexOf(ref.mid(1, ref.size() - 2));
        if (ref.endsWith(u';') && index >= 0) {
            v.replace(0, ref.size(), numericForm(int(index)));
        } else {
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
    const qsizetype blank = raw.indexOf(u' ');
    e.Name = upperAscii(blank < 0 ? raw : raw.left(blank));
    if (blank < 0)
        return e;
    QString rest = raw.mid(blank + 1), gathered;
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
        if (!inTag && !pendingText.isEmpty())
            pendingText += u'\n';
    }
    if (inTag && !pendingTag.isEmpty())
        addTag();
    if (!inTag && !pendingText.isEmpty())
        addText();
    return out;
}

} // namespace naive
