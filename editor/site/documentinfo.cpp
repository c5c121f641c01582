/*
 * Computes what the document information dialog shows of a saved page: numbers formatted for the
 * locale, download times at the speeds in kSpeeds, the files the page's tags draw in with their
 * sizes, and the author, expiry date and note lines kept in the page's .info file. pageElements
 * reads the page's tags through HtmlUtf8Tokenizer and looks up the size of each distinct file
 * once. readNotes and writeNotes share the "File Information" section and its three keys. The note
 * lines go to disk through joinCommaText and come back through CssDefinitions::splitCommaText.
 */
#include "editor/site/documentinfo.h"

#include "editor/html/htmlutf8tokenizer.h"
#include "editor/site/cssdefinitions.h"
#include "platform/core/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cmath>

namespace DocumentInfo {

namespace {

// The section that both readNotes and writeNotes use in the .info file.
const QString kSection = QStringLiteral("File Information");

} // namespace

QString decimal(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = plain.toString(value, 'f', 2);
    const QString point = locale.decimalPoint();
    // Only zeros after the separator are dropped: "1.50" becomes "1.5", and "2.00" becomes "2."
    // and then "2". Without this check, an integer text such as "100" would lose its zeros.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

// Example: 1536 bytes are 1.5 KB, shown as "1.5KB"; 18432 bytes give "18KB".
QString kilobytes(qint64 bytes, const QLocale& locale) { return decimal(bytes / 1024.0, locale) + QStringLiteral("KB"); }

QList<double> times(qint64 bytes)
{
    QList<double> t;
    // Example: 14720 bytes take about 7.99, 3.99, 3.14, 2.05 and 1 seconds.
    for (double speed : kSpeeds)
        t << bytes / speed;
    return t;
}

QList<Element> pageElements(QByteArrayView utf8, const QString& folder)
{
    HtmlUtf8Tokenizer parser(utf8);
    QList<Element> elements;
    const QDir base(folder);
    QHash<QString, qint64> sizes;
    for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
        if (!t.isTag())
            continue;
        const HtmlTagUtf8 tag = parser.tag(t);
        for (const HtmlParamUtf8& p : tag.Params) {
            // Only these three attributes name a drawn file; values holding "//", such as full web
            // addresses, are skipped just below.
            if (!(p.Name == "SRC" || p.Name == "BACKGROUND" || (p.Name == "HREF" && tag.Name == "LINK")))
                continue;
            const QString value = toQString(p.Value);
            if (value.contains(QLatin1String("//")))
                continue;
            Element el;
            // The caption is what follows the last "\" or ":". With neither, lastIndexOf gives -1
            // and the whole value stays, so "img\logo.gif" becomes "logo.gif" while "img/logo.gif"
            // is kept whole and resolved under the folder.
            el.caption = value.mid(std::max(value.lastIndexOf(QLatin1Char('\\')), value.lastIndexOf(QLatin1Char(':'))) + 1);
            const qsizetype dot = el.caption.lastIndexOf(QLatin1Char('.'));
            // The extension keeps its dot, as the entries of the two lists below do; a caption
            // without a dot is Other.
            const QString ext = dot < 0 ? QString() : el.caption.mid(dot);
            static const QStringList pages = {".html", ".htm", ".js", ".vbs", ".css"};
            static const QStringList images = {".gif", ".jpg", ".jpeg", ".bmp", ".png"};
            el.picture = pages.contains(ext) ? Element::Page : images.contains(ext) ? Element::Image
                                                                                    : Element::Other;
            // A page draws the same few files many times: each is looked at once.
            const auto known = sizes.constFind(el.caption);
            if (known != sizes.cend()) {
                el.size = *known;
            } else {
                const QFileInfo file(base.filePath(el.caption));
                // An empty caption (a value ending in "\" or ":") and a path that is not a regular
                // file both count as 0 bytes, and that 0 is cached too.
                el.size = !el.caption.isEmpty() && file.isFile() ? file.size() : 0;
                sizes.insert(el.caption, el.size);
            }
            elements << el;
        }
    }
    return elements;
}

QString notesPath(const QString& documentPath)
{
    const QFileInfo info(documentPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "index.html" gives "index.info", "a.tar.gz" gives
    // "a.tar.info", and a name without a dot gets ".info" appended.
    const QString base = dot < 0 ? name : name.left(dot);
    return QDir(info.path()).filePath(base + QStringLiteral(".info"));
}

Notes readNotes(const QString& documentPath)
{
    const IniFile ini(notesPath(documentPath));
    Notes notes;
    notes.author = ini.readString(kSection, QStringLiteral("author"));
    const QString date = ini.readString(kSection, QStringLiteral("expire_date"));
    // ISO is the format writeNotes stores, so it is tried first. The system's short format is
    // tried next, and today stands in when neither parses.
    notes.expires = QDate::fromString(date, Qt::ISODate);
    if (!notes.expires.isValid())
        notes.expires = QLocale::system().toDate(date, QLocale::ShortFormat);
    if (!notes.expires.isValid())
        notes.expires = QDate::currentDate();
    const QString info = ini.readString(kSection, QStringLiteral("Additional_info"));
    // An empty value is not split, so lines stays an empty list.
    if (!info.isEmpty())
        notes.lines = CssDefinitions::splitCommaText(info);
    return notes;
}

bool writeNotes(const QString& documentPath, const Notes& notes, QString* error)
{
    IniFile ini(notesPath(documentPath));
    ini.writeString(kSection, QStringLiteral("author"), notes.author);
    ini.writeString(kSection, QStringLiteral("expire_date"), notes.expires.toString(Qt::ISODate));
    ini.writeString(kSection, QStringLiteral("Additional_info"), joinCommaText(notes.lines));
    // Nothing reaches the disk before save, and its result and error text are passed on unchanged.
    return ini.save(error);
}

QString joinCommaText(const QStringList& items)
{
    QStringList out;
    for (const QString& item : items) {
        // An empty item is quoted so it keeps its place as "" between the commas.
        bool quote = item.isEmpty();
        for (QChar c : item)
            if (c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"'))
                quote = true;
        if (!quote) {
            out << item;
            continue;
        }
        QString q = item;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out << QLatin1Char('"') + q + QLatin1Char('"');
    }
    return out.join(QLatin1Char(','));
}

} // namespace DocumentInfo
