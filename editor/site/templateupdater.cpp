#include "editor/site/templateupdater.h"

#include "platform/core/textfile.h"

#include <QFileInfo>

#include <cstring>

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool isLetter(char c) { return lower(c) >= 'a' && lower(c) <= 'z'; }

// The first place of an ASCII marker at or after `from`, ASCII letters
// compared without regard to case; -1 when there is none. The marker's
// start up to its first letter ("<!--") is looked for as it is, which a
// page holds rarely, so a page is searched at memory speed.
qsizetype find(QByteArrayView hay, QByteArrayView marker, qsizetype from)
{
    qsizetype exact = 0;
    while (exact < marker.size() && !isLetter(marker[exact]))
        ++exact;
    const QByteArrayView head = marker.first(exact);
    const qsizetype last = hay.size() - marker.size();
    for (qsizetype i = from; i <= last; ++i) {
        if (exact > 0) {
            i = hay.indexOf(head, i);
            if (i < 0 || i > last)
                return -1;
        }
        qsizetype k = exact;
        while (k < marker.size() && lower(hay[i + k]) == lower(marker[k]))
            ++k;
        if (k == marker.size())
            return i;
    }
    return -1;
}

// A document made of pieces (views into the read bytes, and the blocks
// copied in), so an update is built once, at the end, or written as it is.
struct Pieces {
    QList<QByteArrayView> parts;

    qsizetype size() const
    {
        qsizetype n = 0;
        for (QByteArrayView p : parts)
            n += p.size();
        return n;
    }
    // Markers begin with "<" and pieces end at a marker's ">", so no marker
    // starts in one piece and ends in the next: each piece is searched alone.
    qsizetype find(QByteArrayView marker, qsizetype from) const
    {
        qsizetype offset = 0;
        for (QByteArrayView p : parts) {
            if (from < offset + p.size()) {
                const qsizetype at = ::find(p, marker, std::max<qsizetype>(0, from - offset));
                if (at >= 0)
                    return offset + at;
            }
            offset += p.size();
        }
        return -1;
    }
    // The range [begin, end) replaced by the text.
    void replace(qsizetype begin, qsizetype end, QByteArrayView text)
    {
        QList<QByteArrayView> out;
        qsizetype offset = 0;
        bool inserted = false;
        for (QByteArrayView p : parts) {
            const qsizetype pEnd = offset + p.size();
            if (offset < begin)
                out << p.first(std::min(pEnd, begin) - offset);
            if (!inserted && pEnd >= begin) {
                out << text;
                inserted = true;
            }
            if (pEnd > end)
                out << p.sliced(std::max(end, offset) - offset);
            offset = pEnd;
        }
        parts.clear();
        for (QByteArrayView p : out)
            if (!p.isEmpty())
                parts << p;
    }
};

struct Block {
    qsizetype begin = -1; // just after the opening marker
    qsizetype end = -1; // just after the closing marker
};

// 0 when found, 1 when the opening marker is missing, 2 the closing one.
template<class Text>
int locate(const Text& text, QByteArrayView open, QByteArrayView close, Block& block)
{
    const qsizetype o = text.find(open, 0);
    if (o < 0)
        return 1;
    block.begin = o + open.size();
    const qsizetype c = text.find(close, block.begin);
    if (c < 0)
        return 2;
    block.end = c + close.size();
    return 0;
}

struct Whole {
    QByteArrayView bytes;
    qsizetype find(QByteArrayView marker, qsizetype from) const { return ::find(bytes, marker, from); }
};

using TemplateUpdater::Stop;

QByteArray lineBreakOf(qsizetype crlf, qsizetype lf, qsizetype cr)
{
    if (crlf == 0 && lf == 0 && cr == 0)
        return {};
    if (crlf >= lf && crlf >= cr)
        return QByteArrayLiteral("\r\n");
    return lf >= cr ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r");
}

// Replaces one block; Stop::None on success. The copied text is kept in
// `copied`, which the document's pieces then point into.
Stop replaceBlock(QByteArrayView templ, Pieces& doc, QByteArrayView open, QByteArrayView close, Stop firstStop,
                  const QByteArray& lineBreak, QByteArray& copied)
{
    Block source, target;
    switch (locate(Whole {templ}, open, close, source)) {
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
    copied = templ.sliced(source.begin, source.end - source.begin).toByteArray();
    if (!lineBreak.isEmpty())
        copied = TemplateUpdater::withLineBreaks(copied, lineBreak);
    doc.replace(target.begin, target.end, copied);
    return Stop::None;
}

// The document with both blocks replaced, as pieces that point into the
// document and into header and footer.
struct Update {
    Stop stop = Stop::None;
    QByteArray header, footer;
    Pieces pieces;
};

void update(const QByteArray& templateBytes, const QByteArray& document, Update& u)
{
    u.pieces.parts = {QByteArrayView(document)};
    const QByteArray lineBreak = TemplateUpdater::dominantLineBreak(document);
    u.stop = replaceBlock(templateBytes, u.pieces, "<!--HEADER-->", "<!--/HEADER-->", Stop::TemplateHeaderOpen,
                          lineBreak, u.header);
    if (u.stop == Stop::None)
        u.stop = replaceBlock(templateBytes, u.pieces, "<!--FOOTER-->", "<!--/FOOTER-->", Stop::TemplateFooterOpen,
                              lineBreak, u.footer);
}

// Whether the pieces spell the document again.
bool same(const Pieces& pieces, const QByteArray& document)
{
    if (pieces.size() != document.size())
        return false;
    qsizetype offset = 0;
    for (QByteArrayView p : pieces.parts) {
        const char* at = document.constData() + offset;
        if (p.data() != at && std::memcmp(p.data(), at, std::size_t(p.size())) != 0)
            return false;
        offset += p.size();
    }
    return true;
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
    // memchr from break to break: a page is counted at memory speed.
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    const auto next = [end](const char* from, char c) {
        return static_cast<const char*>(std::memchr(from, c, std::size_t(end - from)));
    };
    qsizetype lf = 0, cr = 0, crlf = 0;
    for (const char* p = next(begin, '\n'); p; p = next(p + 1, '\n')) {
        ++lf;
        crlf += p > begin && p[-1] == '\r';
    }
    for (const char* p = next(begin, '\r'); p; p = next(p + 1, '\r'))
        ++cr;
    // Lone breaks: those not in a CR LF pair.
    return lineBreakOf(crlf, lf - crlf, cr - crlf);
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
    Update u;
    update(templateBytes, document, u);
    Result r;
    r.stop = u.stop;
    if (r.stop != Stop::None)
        return r;
    r.bytes.reserve(u.pieces.size());
    for (QByteArrayView p : u.pieces.parts)
        r.bytes.append(p);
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
        Update updated;
        update(templateBytes, *bytes, updated);
        if (updated.stop != Stop::None) {
            r.outcome = Run::Outcome::Marker;
            r.stop = updated.stop;
            return r;
        }
        // A document already up to date is left as it is on disk; the others
        // are written from their pieces, without a copy built first.
        const auto write = [&updated](const TextFile::PieceWriter& piece) {
            for (QByteArrayView p : updated.pieces.parts)
                if (!piece(p))
                    return false;
            return true;
        };
        if (!same(updated.pieces, *bytes) && !TextFile::writeInPieces(path, write, &r.error)) {
            r.outcome = Run::Outcome::WriteFailed;
            return r;
        }
        ++r.written;
    }
    r.path.clear();
    return r;
}

} // namespace TemplateUpdater
