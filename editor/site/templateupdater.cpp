#include "editor/site/templateupdater.h"

#include "platform/core/textfile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <optional>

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

// Read through one buffer a block at a time: a page of any size costs the
// buffer, not a copy of the page.
class FileReader {
public:
    static constexpr qint64 BlockBytes = 1 << 20;
    explicit FileReader(QFile* file)
        : m_file(file)
    {
    }
    bool failed() const { return m_failed; }
    // Bytes [from, from + length) of the file, length at most BlockBytes;
    // valid until the next read. Empty, and failed() set, when they cannot be read.
    QByteArrayView read(qint64 from, qint64 length)
    {
        if (m_failed || !m_file)
            return {};
        m_buffer.resize(length);
        if (!m_file->seek(from) || m_file->read(m_buffer.data(), length) != length) {
            m_failed = true;
            return {};
        }
        return m_buffer;
    }

private:
    QFile* m_file;
    QByteArray m_buffer;
    bool m_failed = false;
};

// A stretch of the document: bytes in memory (the blocks copied in, or the
// whole document), or a range of the file still on disk.
struct Piece {
    const char* data = nullptr; // null for a range of the file
    qint64 offset = 0; // where a file range starts in the file
    qsizetype size = 0;
    Piece sliced(qsizetype from, qsizetype length) const
    {
        return data ? Piece {data + from, 0, length} : Piece {nullptr, offset + from, length};
    }
};

// A document made of pieces (views into the read bytes or ranges of the
// file, and the blocks copied in), so an update is built once, at the end,
// or written as it is.
struct Pieces {
    QList<Piece> parts;
    FileReader* reader = nullptr;

    qsizetype size() const
    {
        qsizetype n = 0;
        for (const Piece& p : parts)
            n += p.size;
        return n;
    }
    // The first place of the marker in a file range at or after `from`,
    // block by block, each block holding the end of the one before.
    qsizetype findInFile(const Piece& p, QByteArrayView marker, qsizetype from) const
    {
        const qsizetype overlap = marker.size() - 1;
        for (qsizetype at = from; at + marker.size() <= p.size;) {
            const qsizetype length = std::min<qsizetype>(FileReader::BlockBytes, p.size - at);
            const QByteArrayView block = reader->read(p.offset + at, length);
            if (block.isEmpty())
                return -1;
            const qsizetype found = ::find(block, marker, 0);
            if (found >= 0)
                return at + found;
            if (at + length >= p.size)
                break;
            at += length - overlap;
        }
        return -1;
    }
    // Markers begin with "<" and pieces end at a marker's ">", so no marker
    // starts in one piece and ends in the next: each piece is searched alone.
    qsizetype find(QByteArrayView marker, qsizetype from) const
    {
        qsizetype offset = 0;
        for (const Piece& p : parts) {
            if (from < offset + p.size) {
                const qsizetype local = std::max<qsizetype>(0, from - offset);
                const qsizetype at = p.data ? ::find(QByteArrayView(p.data, p.size), marker, local)
                                            : findInFile(p, marker, local);
                if (at >= 0)
                    return offset + at;
            }
            offset += p.size;
        }
        return -1;
    }
    // The range [begin, end) replaced by the text.
    void replace(qsizetype begin, qsizetype end, QByteArrayView text)
    {
        QList<Piece> out;
        qsizetype offset = 0;
        bool inserted = false;
        for (const Piece& p : parts) {
            const qsizetype pEnd = offset + p.size;
            if (offset < begin)
                out << p.sliced(0, std::min(pEnd, begin) - offset);
            if (!inserted && pEnd >= begin) {
                out << Piece {text.data(), 0, text.size()};
                inserted = true;
            }
            if (pEnd > end) {
                const qsizetype from = std::max(end, offset) - offset;
                out << p.sliced(from, p.size - from);
            }
            offset = pEnd;
        }
        parts.clear();
        for (const Piece& p : out)
            if (p.size > 0)
                parts << p;
    }
};

struct Block {
    qsizetype begin = -1; // just after the opening marker
    qsizetype end = -1; // just after the closing marker
};

// 0 when found, 1 when the opening marker is missing, 2 the closing one.
template <class Text>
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

void update(const QByteArray& templateBytes, const QByteArray& lineBreak, Update& u)
{
    u.stop = replaceBlock(templateBytes, u.pieces, "<!--HEADER-->", "<!--/HEADER-->", Stop::TemplateHeaderOpen,
                          lineBreak, u.header);
    if (u.stop == Stop::None)
        u.stop = replaceBlock(templateBytes, u.pieces, "<!--FOOTER-->", "<!--/FOOTER-->", Stop::TemplateFooterOpen,
                              lineBreak, u.footer);
}

// Whether the pieces spell the document again: each file range at its own
// place, and the copied blocks as the bytes they stand in for.
bool same(const Pieces& pieces, qsizetype documentSize, const char* document, FileReader* reader)
{
    if (pieces.size() != documentSize)
        return false;
    qsizetype offset = 0;
    for (const Piece& p : pieces.parts) {
        if (p.data && document) {
            if (p.data != document + offset && std::memcmp(p.data, document + offset, std::size_t(p.size)) != 0)
                return false;
        } else if (p.data) {
            for (qsizetype k = 0; k < p.size; k += FileReader::BlockBytes) {
                const qsizetype length = std::min<qsizetype>(FileReader::BlockBytes, p.size - k);
                const QByteArrayView block = reader->read(offset + k, length);
                if (block.isEmpty() || std::memcmp(p.data + k, block.data(), std::size_t(length)) != 0)
                    return false;
            }
        } else if (p.offset != offset) {
            return false;
        }
        offset += p.size;
    }
    return true;
}

// The line break a file mostly uses, counted a block at a time (a CR LF may
// straddle two blocks); nullopt when it cannot be read.
std::optional<QByteArray> dominantLineBreakOf(FileReader& reader, qint64 size)
{
    qsizetype lf = 0, cr = 0, crlf = 0;
    char last = 0;
    for (qint64 at = 0; at < size; at += FileReader::BlockBytes) {
        const QByteArrayView block = reader.read(at, std::min<qint64>(FileReader::BlockBytes, size - at));
        if (block.isEmpty())
            return std::nullopt;
        const char* const begin = block.data();
        const char* const end = begin + block.size();
        const auto next = [end](const char* from, char c) {
            return static_cast<const char*>(std::memchr(from, c, std::size_t(end - from)));
        };
        for (const char* p = next(begin, '\n'); p; p = next(p + 1, '\n')) {
            ++lf;
            crlf += (p > begin ? p[-1] : last) == '\r';
        }
        for (const char* p = next(begin, '\r'); p; p = next(p + 1, '\r'))
            ++cr;
        last = end[-1];
    }
    return lineBreakOf(crlf, lf - crlf, cr - crlf);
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
    u.pieces.parts = {Piece {document.constData(), 0, document.size()}};
    update(templateBytes, dominantLineBreak(document), u);
    Result r;
    r.stop = u.stop;
    if (r.stop != Stop::None)
        return r;
    r.bytes.reserve(u.pieces.size());
    for (const Piece& p : u.pieces.parts)
        r.bytes.append(p.data, p.size);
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
        // The document stays on disk and is read a block at a time: only
        // the blocks copied in are held.
        QFile file(path);
        FileReader reader(&file);
        const auto readFailed = [&] {
            r.outcome = Run::Outcome::ReadFailed;
            r.error = file.errorString();
            return r;
        };
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return readFailed();
        const qint64 size = file.size();
        const std::optional<QByteArray> lineBreak = dominantLineBreakOf(reader, size);
        if (!lineBreak)
            return readFailed();
        Update updated;
        updated.pieces.reader = &reader;
        if (size > 0)
            updated.pieces.parts = {Piece {nullptr, 0, qsizetype(size)}};
        update(templateBytes, *lineBreak, updated);
        if (reader.failed())
            return readFailed();
        if (updated.stop != Stop::None) {
            r.outcome = Run::Outcome::Marker;
            r.stop = updated.stop;
            return r;
        }
        // A document already up to date is left as it is on disk; the others
        // are written from their pieces, without a copy built first.
        const bool upToDate = same(updated.pieces, qsizetype(size), nullptr, &reader);
        if (reader.failed())
            return readFailed();
        const auto write = [&](const TextFile::PieceWriter& piece) {
            for (const Piece& p : updated.pieces.parts) {
                if (p.data) {
                    if (!piece(QByteArrayView(p.data, p.size)))
                        return false;
                    continue;
                }
                for (qsizetype k = 0; k < p.size; k += FileReader::BlockBytes) {
                    const QByteArrayView block
                        = reader.read(p.offset + k, std::min<qsizetype>(FileReader::BlockBytes, p.size - k));
                    if (block.isEmpty() || !piece(block))
                        return false;
                }
            }
            return true;
        };
        if (!upToDate && !TextFile::writeInPieces(path, write, &r.error)) {
            if (reader.failed())
                return readFailed();
            r.outcome = Run::Outcome::WriteFailed;
            return r;
        }
        ++r.written;
    }
    r.path.clear();
    return r;
}

} // namespace TemplateUpdater
