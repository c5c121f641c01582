#include "ftp/common/ftplisting.h"

QStringList potnij(const QString& path)
{
    QStringList parts;
    QString current;
    for (QChar c : path) {
        if (c == u'/' || c == u'\\') {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    return parts;
}

QString ReplaceAllText(QChar pattern, const QString& replacement, const QString& text)
{
    QString out;
    for (QChar c : text)
        out += c == pattern ? replacement : QString(c);
    return out;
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

ListingFields SplitListingLine(const QString& line)
{
    ListingFields f;
    qsizetype i = line.size() - 1;
    QString name;
    for (; i >= 0; --i) {
        const QChar c = line[i];
        if (c != u' ') {
            name.prepend(c);
            continue;
        }
        if (i > 0 && line[i - 1].isDigit())
            break;
    }
    f.name = name;
    // Skips blanks backwards, then takes the characters up to the next blank.
    auto field = [&]() {
        while (i >= 0 && line[i] == u' ')
            --i;
        QString out;
        while (i >= 0 && line[i] != u' ')
            out.prepend(line[i--]);
        return out;
    };
    f.time = field();
    f.day = field();
    f.month = field();
    f.size = field();
    if (f.size.isEmpty())
        f.size = QStringLiteral("0");
    const qsizetype blank = line.indexOf(u' ');
    f.permissions = blank < 0 ? QString() : line.left(blank + 1);
    return f;
}

std::optional<ListingItem> ParseListingLine(const QString& line)
{
    const ListingFields f = SplitListingLine(line);
    if (f.name.isEmpty() || f.name == QLatin1String(".") || f.name == QLatin1String(".."))
        return std::nullopt;
    ListingItem item;
    item.name = f.name;
    item.date = f.day + u' ' + PolishMonth(f.month) + u' ' + f.time;
    item.permissions = f.permissions;
    item.isFile = f.size != QLatin1String("512") && f.size != QLatin1String("1024") && f.name.contains(u'.');
    item.sizeText = item.isFile ? f.size : QStringLiteral("folder");
    item.image = item.isFile ? IconForFile(f.name) : 0;
    return item;
}

ListLineName NameFromListLine(const QString& line)
{
    ListLineName out;
    QString rest = line;
    const bool unixFolder = rest.startsWith(u'd');
    out.isFolder = unixFolder;
    // A field is the text up to and including the first blank, with the
    // blanks after it; a last field without a blank is not removed.
    auto removeField = [&rest] {
        const qsizetype blank = rest.indexOf(u' ');
        if (blank < 0)
            return;
        qsizetype end = blank + 1;
        while (end < rest.size() && rest[end] == u' ')
            ++end;
        rest.remove(0, end);
    };
    for (int n = 1; n <= 8; ++n) {
        if (n == 3 && !unixFolder) {
            const qsizetype blank = rest.indexOf(u' ');
            const QString field = blank < 0 ? rest : rest.left(blank);
            const bool dir = field == QLatin1String("<DIR>");
            if (dir)
                out.isFolder = true;
            if (dir || (!field.isEmpty() && field[0].isDigit())) {
                removeField();
                break;
            }
        }
        removeField();
    }
    out.name = rest;
    return out;
}
