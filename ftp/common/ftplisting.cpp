/*
 * Turns single LIST reply lines into ListingEntry values and offers the helpers around them.
 * ParseListingBytes() strips a trailing CR, splits the line into blank-separated tokens and takes
 * the DOS reading when the line starts with a digit, the Unix reading otherwise; it then drops
 * ".", ".." and unreadable lines and fills permissions and the decoded name. The QString wrappers
 * encode their input as UTF-8 and reshape that one result for each list.
 */
#include "ftp/common/ftplisting.h"

#include <cctype>

QStringList potnij(const QString& path)
{
    QStringList parts;
    QString current;
    for (QChar c : path) {
        if (c == u'/' || c == u'\\') {
            // A separator ends a component; text after the last one is never added, so "a/b/c.txt"
            // gives "a" and "b".
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    return parts;
}

QString NameExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

int IconForFile(const QString& name)
{
    static const struct {
        int image;
        // Each row ends at a nullptr; eight slots fit the longest row's seven extensions plus that
        // end.
        const char* extensions[8];
    } table[] = {
        {3, {".jpg", ".jpeg", ".bmp", ".png", ".gif", ".pcx", ".tiff", nullptr}},
        {4, {".zip", ".rar", ".gz", ".tar", nullptr}},
        {5, {".exe", ".com", ".bat", ".dll", nullptr}},
        {6, {".pdf", nullptr}},
        {7, {".wav", ".mp3", ".midi", ".mpeg", nullptr}},
        {8, {".html", ".htm", ".php", ".css", ".js", ".vbs", ".asp", nullptr}},
    };
    const QString ext = NameExtension(name);
    for (const auto& row : table)
        for (const char* const* e = row.extensions; *e; ++e)
            if (ext == QLatin1String(*e))
                return row.image;
    return 2;
}

QString PolishMonth(const QString& month)
{
    static const char* const names[][2] = {
        {"Jan", "Sty"},
        {"Feb", "Lut"},
        {"Mar", "Mar"},
        {"Apr", "Kwi"},
        {"May", "Maj"},
        {"Jun", "Cze"},
        {"Jul", "Lip"},
        {"Aug", "Sie"},
        {"Sep", "Wrz"},
        {"Oct", "Paź"},
        {"Nov", "Lis"},
        {"Dec", "Gru"},
    };
    for (const auto& n : names)
        if (month == QLatin1String(n[0]))
            return QString::fromUtf8(n[1]);
    return {};
}

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isMonth(const QByteArray& token)
{
    for (const char* m : kMonths)
        if (token == m)
            return true;
    return false;
}

bool allDigits(const QByteArray& token, qsizetype min, qsizetype max)
{
    if (token.size() < min || token.size() > max)
        return false;
    for (char c : token)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isClock(const QByteArray& token)
{
    const qsizetype colon = token.indexOf(':');
    // Accepts one or two digits, a colon and exactly two digits, e.g. "9:05" or "12:34".
    return colon > 0 && allDigits(token.left(colon), 1, 2) && allDigits(token.mid(colon + 1), 2, 2);
}

struct Token {
    QByteArray text;
    qsizetype end; // index after its last character
};

// Blank-separated tokens with where each ends, up to max tokens.
QList<Token> tokens(const QByteArray& line, int max)
{
    QList<Token> out;
    qsizetype i = 0;
    // The name is later cut from the line itself at a token's end, so blanks inside names survive
    // the token limit.
    while (i < line.size() && out.size() < max) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size())
            break;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        out.push_back({line.mid(start, i - start), i});
    }
    return out;
}

QString defaultDecode(const QByteArray& b) { return QString::fromUtf8(b); }

std::optional<ListingEntry> parseDos(const QByteArray& line, const QList<Token>& t)
{
    // 01-05-03  12:34PM       <DIR>          name
    if (t.size() < 4)
        return std::nullopt;
    const QByteArray& date = t[0].text;
    // The date must be two digits, a dash, two digits, a dash and two to four digits, e.g.
    // "01-05-03" or "01-05-2003".
    if (date.size() < 8 || date[2] != '-' || date[5] != '-' || !allDigits(date.left(2), 2, 2)
        || !allDigits(date.mid(3, 2), 2, 2) || !allDigits(date.mid(6), 2, 4))
        return std::nullopt;
    const QByteArray& time = t[1].text;
    if (!(time.endsWith("AM") || time.endsWith("PM")) || !isClock(time.chopped(2)))
        return std::nullopt;
    ListingEntry e;
    if (t[2].text == "<DIR>") {
        e.kind = ListingEntry::Kind::Folder;
        e.sizeText = QStringLiteral("0");
    } else if (allDigits(t[2].text, 1, 20)) {
        e.sizeText = QString::fromLatin1(t[2].text);
        e.size = t[2].text.toLongLong();
    } else {
        return std::nullopt;
    }
    // The name starts after the size column and the blanks that follow it, so blanks inside the
    // name are kept.
    qsizetype nameStart = t[2].end;
    while (nameStart < line.size() && line[nameStart] == ' ')
        ++nameStart;
    e.rawName = line.mid(nameStart);
    const int month = date.left(2).toInt();
    // The first date field is read as the month: "01" picks kMonths[0], "Jan", and so "Sty"; a
    // number outside 1..12 leaves the month empty.
    e.month = month >= 1 && month <= 12 ? PolishMonth(QLatin1String(kMonths[month - 1])) : QString();
    e.day = QString::number(date.mid(3, 2).toInt());
    e.timeOrYear = QString::fromLatin1(time);
    return e;
}

} // namespace

std::optional<ListingEntry> ParseListingBytes(const QByteArray& line, const std::function<QString(const QByteArray&)>& decode)
{
    QByteArray text = line;
    if (text.endsWith('\r'))
        text.chop(1);
    const QList<Token> t = tokens(text, 12);
    // An empty or all-blank line has no tokens and gives nothing.
    if (t.isEmpty())
        return std::nullopt;
    std::optional<ListingEntry> found;
    if (std::isdigit(uchar(text[0]))) {
        found = parseDos(text, t);
    } else {
        // The date: a month, a day and a time or year, with the size before it.
        for (qsizetype k = 2; k + 2 < t.size() && !found; ++k) {
            if (!isMonth(t[k].text) || !allDigits(t[k - 1].text, 1, 20) || !allDigits(t[k + 1].text, 1, 2)
                || !(isClock(t[k + 2].text) || allDigits(t[k + 2].text, 4, 4)))
                continue;
            // One blank after the time or year is skipped, so "my file.txt" is taken whole; a line
            // ending at its date stops the search and gives nothing.
            const qsizetype nameStart = t[k + 2].end + 1;
            if (nameStart >= text.size())
                break;
            ListingEntry e;
            switch (text[0]) {
            case 'd':
                e.kind = ListingEntry::Kind::Folder;
                break;
            case 'l':
                e.kind = ListingEntry::Kind::Link;
                break;
            case '-':
                e.kind = ListingEntry::Kind::File;
                break;
            default:
                e.kind = ListingEntry::Kind::Other;
            }
            e.rawName = text.mid(nameStart);
            if (e.kind == ListingEntry::Kind::Link) {
                // " -> " after at least one character marks a link target, which is cut off so
                // rawName holds only the link's own name.
                const qsizetype arrow = e.rawName.indexOf(" -> ");
                if (arrow > 0)
                    e.rawName.truncate(arrow);
            }
            e.sizeText = QString::fromLatin1(t[k - 1].text);
            e.size = t[k - 1].text.toLongLong();
            e.month = PolishMonth(QString::fromLatin1(t[k].text));
            e.day = QString::number(t[k + 1].text.toInt());
            e.timeOrYear = QString::fromLatin1(t[k + 2].text);
            found = e;
        }
    }
    if (!found || found->rawName.isEmpty() || found->rawName == "." || found->rawName == "..")
        return std::nullopt;
    const qsizetype blank = text.indexOf(' ');
    // Taken from the line's start in either form, so for a DOS line it holds the date and its
    // blank.
    found->permissions = blank < 0 ? QString() : QString::fromLatin1(text.left(blank + 1));
    found->name = decode ? decode(found->rawName) : defaultDecode(found->rawName);
    return found;
}

ListingFields SplitListingLine(const QString& line)
{
    ListingFields f;
    const auto e = ParseListingBytes(line.toUtf8());
    if (!e)
        return f;
    f.name = e->name;
    f.time = e->timeOrYear;
    f.day = e->day;
    f.month = e->month;
    f.size = e->sizeText.isEmpty() ? QStringLiteral("0") : e->sizeText;
    f.permissions = e->permissions;
    return f;
}

ListingItem ItemForEntry(const ListingEntry& e)
{
    ListingItem item;
    item.name = e.name;
    // E.g. "5 Sty 12:34" for the Unix example above.
    item.date = e.day + u' ' + e.month + u' ' + e.timeOrYear;
    item.permissions = e.permissions;
    item.isFile = !e.isFolder();
    item.sizeText = item.isFile ? e.sizeText : QStringLiteral("folder");
    item.image = item.isFile ? IconForFile(e.name) : 0;
    return item;
}

std::optional<ListingItem> ParseListingLine(const QString& line)
{
    const auto e = ParseListingBytes(line.toUtf8());
    if (!e)
        return std::nullopt;
    return ItemForEntry(*e);
}

ListLineName NameFromListLine(const QString& line)
{
    ListLineName out;
    if (const auto e = ParseListingBytes(line.toUtf8())) {
        out.name = e->name;
        out.isFolder = e->isFolder();
    } else {
        // An unreadable line, and also "." or "..", comes back whole as a file name.
        out.name = line;
    }
    return out;
}
