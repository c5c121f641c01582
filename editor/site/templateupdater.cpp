#include "editor/site/templateupdater.h"

#include "platform/core/textfile.h"

#include <QFileInfo>

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The first place of an ASCII marker at or after `from`, ASCII letters
// compared without regard to case; -1 when there is none.
qsizetype find(const QByteArray& hay, const QByteArray& marker, qsizetype from)
{
    const qsizetype last = hay.size() - marker.size();
    for (qsizetype i = from; i <= last; ++i) {
        qsizetype k = 0;
        while (k < marker.size() && lower(hay[i + k]) == lower(marker[k]))
            ++k;
        if (k == marker.size())
            return i;
    }
    return -1;
}

struct Block {
    qsizetype begin = -1; // just after the opening marker
    qsizetype end = -1; // just after the closing marker
};

// 0 when found, 1 when the opening marker is missing, 2 the closing one.
int locate(const QByteArray& text, const QByteArray& open, const QByteArray& close, Block& block)
{
    const qsizetype o = find(text, open, 0);
    if (o < 0)
        return 1;
    block.begin = o + open.size();
    const qsizetype c = find(text, close, block.begin);
    if (c < 0)
        return 2;
    block.end = c + close.size();
    return 0;
}

using TemplateUpdater::Stop;

// Replaces one block; Stop::None on success.
Stop replaceBlock(const QByteArray& templ, QByteArray& doc, const QByteArray& open, const QByteArray& close,
                  Stop firstStop, const QByteArray& lineBreak)
{
    Block source, target;
    switch (locate(templ, open, close, source)) {
    case 1:
        return firstStop;
    case 2:
        return Stop(int(firstStop) + 1);
    }
    switch (locate(doc, open, close, target)) {
    case 1:
        return Stop(int(firstStop) + 2);
    case 2:
        return Stop(int(firstStop) + 3);
    }
    QByteArray copied = templ.mid(source.begin, source.end - source.begin);
    if (!lineBreak.isEmpty())
        copied = TemplateUpdater::withLineBreaks(copied, lineBreak);
    doc.replace(target.begin, target.end - target.begin, copied);
    return Stop::None;
}

} // namespace

namespace TemplateUpdater {

QString message(Stop stop)
{
    const char* marker = nullptr;
    const char* where = nullptr;
    switch (stop) {
    case Stop::None:
        return {};
    case Stop::TemplateHeaderOpen: marker = "<!--HEADER-->", where = "szablonie"; break;
    case Stop::TemplateHeaderClose: marker = "<!--/HEADER-->", where = "szablonie"; break;
    case Stop::FileHeaderOpen: marker = "<!--HEADER-->", where = "pliku"; break;
    case Stop::FileHeaderClose: marker = "<!--/HEADER-->", where = "pliku"; break;
    case Stop::TemplateFooterOpen: marker = "<!--FOOTER-->", where = "szablonie"; break;
    case Stop::TemplateFooterClose: marker = "<!--/FOOTER-->", where = "szablonie"; break;
    case Stop::FileFooterOpen: marker = "<!--FOOTER-->", where = "pliku"; break;
    case Stop::FileFooterClose: marker = "<!--/FOOTER-->", where = "pliku"; break;
    }
    return QStringLiteral("Nie mogę odnaleźć znacznika %1 w %2 - proces zatrzymany !")
        .arg(QLatin1String(marker), QLatin1String(where));
}

QByteArray dominantLineBreak(const QByteArray& bytes)
{
    qsizetype crlf = 0, lf = 0, cr = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (bytes[i] == '\n') {
            ++lf;
        }
    }
    if (crlf == 0 && lf == 0 && cr == 0)
        return {};
    if (crlf >= lf && crlf >= cr)
        return QByteArrayLiteral("\r\n");
    return lf >= cr ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r");
}

QByteArray withLineBreaks(const QByteArray& bytes, const QByteArray& lineBreak)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            out += lineBreak;
        } else if (c == '\n') {
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

Result apply(const QByteArray& templateBytes, const QByteArray& document)
{
    Result r;
    r.bytes = document;
    const QByteArray lineBreak = dominantLineBreak(document);
    r.stop = replaceBlock(templateBytes, r.bytes, QByteArrayLiteral("<!--HEADER-->"),
                          QByteArrayLiteral("<!--/HEADER-->"), Stop::TemplateHeaderOpen, lineBreak);
    if (r.stop == Stop::None)
        r.stop = replaceBlock(templateBytes, r.bytes, QByteArrayLiteral("<!--FOOTER-->"),
                              QByteArrayLiteral("<!--/FOOTER-->"), Stop::TemplateFooterOpen, lineBreak);
    if (r.stop != Stop::None)
        r.bytes.clear();
    return r;
}

Run run(const QByteArray& templateBytes, const QStringList& documents)
{
    Run r;
    for (const QString& path : documents) {
        r.path = path;
        if (!QFileInfo(path).isFile()) {
            r.outcome = Run::Outcome::MissingFile;
            return r;
        }
        const auto bytes = TextFile::readBytes(path, &r.error);
        if (!bytes) {
            r.outcome = Run::Outcome::ReadFailed;
            return r;
        }
        const Result updated = apply(templateBytes, *bytes);
        if (updated.stop != Stop::None) {
            r.outcome = Run::Outcome::Marker;
            r.stop = updated.stop;
            return r;
        }
        // A document already up to date is left as it is on disk.
        if (updated.bytes != *bytes && !TextFile::writeBytes(path, updated.bytes, &r.error)) {
            r.outcome = Run::Outcome::WriteFailed;
            return r;
        }
        ++r.written;
    }
    r.path.clear();
    return r;
}

} // namespace TemplateUpdater
