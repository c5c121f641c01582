#include "oldinifile.h"

#include "platform/core/codec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

// Sections and keys match when their case-folded forms are equal. Names are
// mostly ASCII, whose folded form is the lower case: those are hashed and
// compared without making the folded string.
constexpr char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

quint32 hashFoldedChars(QStringView folded, quint32 h)
{
    for (const QChar c : folded)
        h = (h ^ c.unicode()) * 0x01000193u;
    return h;
}

quint32 foldedHash(QStringView name)
{
    quint32 h = 0x811C9DC5u;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return hashFoldedChars(name.mid(i).toString().toCaseFolded(), h);
        h = (h ^ asciiLower(c)) * 0x01000193u;
    }
    return h;
}

bool sameFoldedSlowly(QStringView a, QStringView b)
{
    return a.toString().toCaseFolded() == b.toString().toCaseFolded();
}

bool sameFolded(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if ((x | y) >= 0x80)
            return sameFoldedSlowly(a, b);
        if (asciiLower(x) != asciiLower(y))
            return false;
    }
    if (a.size() == b.size())
        return true;
    // ASCII to here: only what the longer one holds beyond could fold away.
    for (const QChar c : (a.size() > n ? a : b).mid(n))
        if (c.unicode() >= 0x80)
            return sameFoldedSlowly(a, b);
    return false;
}

bool hasNonAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of an unfinished UTF-8 sequence at the end of bytes (0 when the
// last character is whole).
qsizetype cutUtf8Tail(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype k = 1; k <= 3 && k <= n; ++k) {
        const auto c = static_cast<unsigned char>(bytes[n - k]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const int needed = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
            : (c & 0xF8) == 0xF0                                       ? 4
                                                                       : 1;
        return needed > k ? k : 0;
    }
    return 0;
}

// The character starting at i of UTF-8 bytes checked when read, and its length.
char32_t utf8At(QByteArrayView b, qsizetype i, qsizetype* length)
{
    const auto c = static_cast<unsigned char>(b[i]);
    const qsizetype n = std::min<qsizetype>(c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4, b.size() - i);
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (qsizetype k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(b[i + k]) & 0x3F);
    *length = n;
    return cp;
}

// Blanks trimmed as QString::trimmed() trims the decoded text.
QByteArrayView trimmedBytes(QByteArrayView b, bool utf8)
{
    qsizetype from = 0, to = b.size();
    while (from < to) {
        const char c = b[from];
        qsizetype length = 1;
        const char32_t cp = static_cast<unsigned char>(c) < 0x80 ? char32_t(c)
            : utf8                                               ? utf8At(b, from, &length)
                                                                 : char32_t(Codec::charFrom1250(c).unicode());
        if (!QChar::isSpace(cp))
            break;
        from += length;
    }
    while (to > from) {
        qsizetype at = to - 1;
        char32_t cp;
        if (static_cast<unsigned char>(b[at]) < 0x80) {
            cp = char32_t(b[at]);
        } else if (utf8) {
            while (at > from && isContinuation(b[at]))
                --at;
            qsizetype length;
            cp = utf8At(b, at, &length);
        } else {
            cp = Codec::charFrom1250(b[at]).unicode();
        }
        if (!QChar::isSpace(cp))
            break;
        to = at;
    }
    return b.sliced(from, to - from);
}

// Line ends are looked for eight bytes at a time.
constexpr quint64 kOnes = 0x0101010101010101ull;

// One in the low bit of each byte of w that is zero.
constexpr quint64 zeroBytes(quint64 w)
{
    constexpr quint64 kLow = 0x7F7F7F7F7F7F7F7Full;
    return (~(((w & kLow) + kLow) | w | kLow)) >> 7;
}

// How many LF and CR bytes there are.
void countLineEnds(const char* p, qsizetype n, qsizetype* lf, qsizetype* cr)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        *lf += qsizetype((zeroBytes(w ^ (kOnes * '\n')) * kOnes) >> 56);
        *cr += qsizetype((zeroBytes(w ^ (kOnes * '\r')) * kOnes) >> 56);
    }
    for (; i < n; ++i) {
        *lf += p[i] == '\n';
        *cr += p[i] == '\r';
    }
}

// How far the line starting at p runs before its CR or LF (or the end).
qsizetype lineLength(const char* p, qsizetype n)
{
    qsizetype end = 0;
    for (quint64 w; end + 8 <= n; end += 8) {
        std::memcpy(&w, p + end, 8);
        if (zeroBytes(w ^ (kOnes * '\n')) | zeroBytes(w ^ (kOnes * '\r')))
            break;
    }
    while (end < n && p[end] != '\r' && p[end] != '\n')
        ++end;
    return end;
}

qsizetype indexOfEq(QByteArrayView b)
{
    const void* at = b.isEmpty() ? nullptr : std::memchr(b.data(), '=', size_t(b.size()));
    return at ? static_cast<const char*>(at) - b.data() : -1;
}

// The text as read: UTF-8 (a mark at the start of a stretch stays a
// character, as it did within the whole file) or code page 1250.
void appendDecoded(QString& out, QByteArrayView b, bool utf8)
{
    const qsizetype at = out.size();
    if (!utf8) {
        out.resize(at + b.size());
        QChar* d = out.data() + at;
        for (qsizetype i = 0; i < b.size(); ++i)
            d[i] = Codec::charFrom1250(b[i]);
    } else if (!hasNonAscii(b)) {
        out.append(QLatin1String(b.data(), b.size()));
    } else if (!b.startsWith("\xEF\xBB\xBF")) {
        // Checked when read: fromUtf8 gives what the decoder gives, but for
        // a leading mark, which it drops.
        out.append(QString::fromUtf8(b.data(), b.size()));
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        out.resize(at + decoder.requiredSpace(b.size()));
        const QChar* end = decoder.appendToBuffer(out.data() + at, b);
        out.resize(end - out.constData());
    }
}

// The helpers below take OldIniFile's Text: characters of a line of its own,
// or bytes of the file's text.
template<class Text> void appendText(QString& out, const Text& t)
{
    if (t.inBytes)
        appendDecoded(out, t.bytes, t.utf8);
    else
        out.append(t.chars);
}

template<class Text> QString toString(const Text& t)
{
    if (!t.inBytes)
        return t.chars.toString();
    if (t.utf8 && !hasNonAscii(t.bytes))
        return QString::fromLatin1(t.bytes.data(), t.bytes.size());
    if (t.utf8 && !t.bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(t.bytes.data(), t.bytes.size());
    QString out;
    appendDecoded(out, t.bytes, t.utf8);
    return out;
}

template<class Text> Text trimmedText(const Text& t)
{
    Text out = t;
    if (t.inBytes)
        out.bytes = trimmedBytes(t.bytes, t.utf8);
    else
        out.chars = t.chars.trimmed();
    return out;
}

template<class Text> quint32 foldedTextHash(const Text& name)
{
    if (!name.inBytes)
        return foldedHash(name.chars);
    quint32 h = 0x811C9DC5u;
    for (qsizetype i = 0; i < name.bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(name.bytes[i]);
        if (c >= 0x80) // ASCII to here: i bytes are i characters
            return hashFoldedChars(toString(name).mid(i).toCaseFolded(), h);
        h = (h ^ asciiLower(c)) * 0x01000193u;
    }
    return h;
}

// 1 when the names are the same as ASCII without regard to case, 0 when
// they differ, -1 when a character outside ASCII leaves it to folding.
template<class A, class B> int sameAsciiFolded(const A* a, qsizetype na, const B* b, qsizetype nb)
{
    const qsizetype n = std::min(na, nb);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i], y = b[i];
        if ((x | y) >= 0x80)
            return -1;
        if (asciiLower(x) != asciiLower(y))
            return 0;
    }
    if (na == nb)
        return 1;
    // ASCII to here: only what the longer one holds beyond could fold away.
    if (na > n) {
        for (qsizetype i = n; i < na; ++i)
            if (char16_t(a[i]) >= 0x80)
                return -1;
    } else {
        for (qsizetype i = n; i < nb; ++i)
            if (char16_t(b[i]) >= 0x80)
                return -1;
    }
    return 0;
}

template<class Text> bool sameFoldedText(const Text& a, const Text& b)
{
    if (!a.inBytes && !b.inBytes)
        return sameFolded(a.chars, b.chars);
    const auto bytes = [](const Text& t) { return reinterpret_cast<const unsigned char*>(t.bytes.data()); };
    const int same = a.inBytes && b.inBytes ? sameAsciiFolded(bytes(a), a.size(), bytes(b), b.size())
        : a.inBytes                         ? sameAsciiFolded(bytes(a), a.size(), b.chars.utf16(), b.size())
                                            : sameAsciiFolded(a.chars.utf16(), a.size(), bytes(b), b.size());
    return same >= 0 ? same == 1 : sameFoldedSlowly(toString(a), toString(b));
}

} // namespace

OldIniFile::OldIniFile(const QString& path)
    : m_path(path)
{
    reload();
}

bool OldIniFile::reload(QString* error)
{
    m_lines.clear();
    m_own.clear();
    m_blocks.clear();
    m_blockAt.clear();
    m_size = 0;
    m_utf8Text = false;
    m_tail.clear();
    dropIndex();
    m_modified = false;
    m_readError.clear();
    m_bom = false;
    const QFileInfo info(m_path);
    m_existed = info.exists();
    if (!m_existed)
        return true;
    const bool read = info.size() > kMaxBytes ? (m_readError = tooLargeError(info.size()), false) : readFile(&m_readError);
    if (!read) {
        m_blocks.clear();
        m_blockAt.clear();
        m_size = 0;
        if (error)
            *error = m_readError;
        return false;
    }
    return true;
}

QString OldIniFile::tooLargeError(qint64 size) const
{
    return QStringLiteral("Plik %1 jest za duży na plik ustawień (%2 MiB, najwyżej %3 MiB).")
        .arg(m_path)
        .arg(size / (1024 * 1024))
        .arg(kMaxBytes / (1024 * 1024));
}

bool OldIniFile::readFile(QString* error)
{
    const auto tooLarge = [&](qint64 size) {
        *error = tooLargeError(size);
        return false;
    };
    const auto unreadable = [&](const QFile& file) {
        *error = QStringLiteral("Nie można odczytać pliku %1: %2").arg(m_path, file.errorString());
        return false;
    };
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return unreadable(file);

    // UTF-8 when the bytes after an optional mark are valid UTF-8 holding
    // more than ASCII (or behind the mark), also when the file was cut
    // inside its last character. Each block is checked while it is in the
    // cache; as it ends after a line end, and the pieces of the check end
    // before the start of a character, the check sees what one over the
    // whole text would see.
    bool bom = false;
    qsizetype textFrom = 0;
    bool valid = true, nonAscii = false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    constexpr qsizetype kPiece = 16 * 1024;
    std::vector<QChar> decoded;
    const auto check = [&](QByteArrayView bytes) {
        qsizetype at = 0;
        while (valid && at < bytes.size()) {
            qsizetype end = std::min(at + kPiece, bytes.size());
            if (end < bytes.size()) {
                qsizetype start = end;
                while (start > at && isContinuation(bytes[start]))
                    --start;
                if (start > at)
                    end = start;
            }
            const QByteArrayView piece = bytes.sliced(at, end - at);
            if (hasNonAscii(piece)) {
                nonAscii = true;
                decoded.resize(size_t(decoder.requiredSpace(piece.size())));
                decoder.appendToBuffer(decoded.data(), piece);
                valid = !decoder.hasError();
            }
            at = end;
        }
    };

    // Blocks of about kBlock bytes, read straight into place; the start of
    // a line a block does not hold whole moves on to the next one. The
    // spare bytes are for a cut last character, which grows by up to two.
    constexpr qsizetype kBlock = qsizetype(1) << kBlockBits;
    constexpr qsizetype kSpare = 2;
    std::vector<Block> blocks;
    QByteArray cur;
    qsizetype used = 0, total = 0, lf = 0, cr = 0;
    const auto finish = [&](qsizetype length) {
        QByteArray rest;
        if (length < used) {
            rest.resize(used - length + kBlock + kSpare);
            std::memcpy(rest.data(), cur.constData() + length, size_t(used - length));
        }
        cur.resize(length);
        if (blocks.empty()) {
            bom = cur.startsWith("\xEF\xBB\xBF");
            textFrom = bom ? 3 : 0;
        }
        const qsizetype start = blocks.empty() ? 0 : blocks.back().start + blocks.back().bytes.size();
        blocks.push_back({start, std::move(cur)});
        cur = std::move(rest);
        used -= length;
    };
    for (;;) {
        if (cur.size() < used + kBlock + kSpare)
            cur.resize(std::max(used + kBlock + kSpare, std::min(cur.size() * 2, qsizetype(kMaxBytes) + kBlock)));
        const qint64 got = file.read(cur.data() + used, kBlock);
        if (got < 0)
            return unreadable(file);
        if (got == 0)
            break;
        total += got;
        if (total > kMaxBytes)
            return tooLarge(total);
        const char* const read = cur.constData() + used;
        countLineEnds(read, qsizetype(got), &lf, &cr);
        used += qsizetype(got);
        if (used < kBlock)
            continue;
        // After the last line end; a CR last may yet be followed by its LF.
        // What came before held none, but for such a CR.
        for (qsizetype q = used - 1, stop = std::max<qsizetype>(used - qsizetype(got) - 1, 0); q >= stop; --q) {
            if (cur[q] == '\n' || (cur[q] == '\r' && q + 1 < used)) {
                const QByteArrayView whole(cur.constData(), q + 1);
                check(blocks.empty() && whole.startsWith("\xEF\xBB\xBF") ? whole.sliced(3) : whole);
                finish(q + 1);
                break;
            }
        }
    }
    // The rest, when there is any, is the last block, yet to be checked.
    const bool rest = used > 0 || blocks.empty();
    if (rest)
        finish(used);
    // A cut last character reads as U+FFFD; its bytes are kept for a save
    // that leaves it last. Blocks before the last end with a line end.
    QByteArray& last = blocks.back().bytes;
    const QByteArrayView lastText = QByteArrayView(last).sliced(blocks.size() == 1 ? textFrom : 0);
    const qsizetype cut = cutUtf8Tail(lastText);
    if (rest)
        check(lastText.chopped(cut));
    const bool utf8 = valid && (bom || nonAscii);
    if (utf8) {
        m_encoding = TextFile::Encoding::Utf8;
        m_bom = bom;
        if (cut > 0) {
            m_tail = last.right(cut);
            last.chop(cut);
            last.append("\xEF\xBF\xBD", 3);
        }
    } else {
        m_encoding = TextFile::Encoding::Cp1250;
        textFrom = 0;
    }
    m_blocks = std::move(blocks);
    m_size = m_blocks.back().start + m_blocks.back().bytes.size();
    m_blockAt.reserve(size_t(m_size >> kBlockBits) + 1);
    for (qsizetype at = 0, b = 0; at <= m_size; at += kBlock) {
        while (b + 1 < qsizetype(m_blocks.size()) && m_blocks[size_t(b + 1)].start <= at)
            ++b;
        m_blockAt.push_back(int(b));
    }
    m_utf8Text = utf8;
    const QByteArray& end = m_blocks.back().bytes;
    m_finalEol = m_tail.isEmpty() && (m_size == textFrom || end.endsWith('\n') || end.endsWith('\r'));
    parse(textFrom, std::max(lf, cr));
    return true;
}

const char* OldIniFile::lineStart(const Line& l, const char** blockEnd) const
{
    const qsizetype from = l.from;
    size_t b = size_t(m_blockAt[size_t(from >> kBlockBits)]);
    while (b + 1 < m_blocks.size() && m_blocks[b + 1].start <= from)
        ++b;
    const Block& block = m_blocks[b];
    *blockEnd = block.bytes.constData() + block.bytes.size();
    return block.bytes.constData() + (from - block.start);
}

QByteArrayView OldIniFile::lineBytes(const Line& l, Line::Eol* eol) const
{
    const char* end;
    const char* const p = lineStart(l, &end);
    const qsizetype n = lineLength(p, end - p);
    if (eol) {
        // A block ends after a line end, never between CR and LF.
        const char* const e = p + n;
        *eol = e == end ? Line::Usual : *e == '\n' ? Line::Lf : e + 1 < end && e[1] == '\n' ? Line::CrLf : Line::Cr;
    }
    return QByteArrayView(p, n);
}

void OldIniFile::parse(qsizetype textFrom, qsizetype lineEnds)
{
    int crlf = 0, lf = 0, cr = 0;
    // Room for the lines at once (a file mixing line ends grows it once
    // more), and for lines added later: without it the first key added to
    // a large file copies every record into a list twice the size. Room
    // never used is never touched, so it takes no memory.
    m_lines.reserve(size_t(lineEnds) + size_t(lineEnds) / 8 + 16);
    // No line goes on from one block into the next.
    for (const Block& block : m_blocks) {
        const char* const chars = block.bytes.constData();
        const qsizetype n = block.bytes.size();
        qsizetype start = std::max<qsizetype>(textFrom - block.start, 0);
        while (start < n) {
            const qsizetype end = start + lineLength(chars + start, n - start);
            Line line;
            line.from = quint32(block.start + start);
            qsizetype eolLength = 0;
            if (end < n) {
                if (chars[end] == '\r' && end + 1 < n && chars[end + 1] == '\n') {
                    eolLength = 2;
                    ++crlf;
                } else if (chars[end] == '\r') {
                    eolLength = 1;
                    ++cr;
                } else {
                    eolLength = 1;
                    ++lf;
                }
            }
            const QByteArrayView r(chars + start, end - start);
            const QByteArrayView t = trimmedBytes(r, m_utf8Text);
            if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
                line.kind = Line::Section;
            } else if (t.isEmpty() || (t.front() != ';' && t.front() != '#')) {
                const qsizetype eq = indexOfEq(r);
                if (eq >= 0 && !trimmedBytes(r.first(eq), m_utf8Text).isEmpty())
                    line.kind = Line::Pair;
            }
            m_lines.push_back(line);
            start = end + eolLength;
        }
    }
    // New lines take the line end most lines have (CR LF when none do).
    m_eol = lf > crlf && lf >= cr ? QStringLiteral("\n") : cr > crlf && cr > lf ? QStringLiteral("\r")
                                                                                : QStringLiteral("\r\n");
}

void OldIniFile::setEncoding(TextFile::Encoding encoding)
{
    if (m_encoding != encoding) {
        m_encoding = encoding;
        m_modified = true;
    }
}

void OldIniFile::Table::reserve(qsizetype n)
{
    // At most half full.
    std::size_t size = 16;
    while (size < std::size_t(n) * 2)
        size *= 2;
    if (size <= cells.size())
        return;
    std::vector<Slot> grown(size, Slot {0, -1});
    const std::size_t mask = size - 1;
    for (const Slot& s : cells) {
        if (s.value < 0)
            continue;
        std::size_t at = s.hash & mask;
        while (grown[at].value >= 0)
            at = (at + 1) & mask;
        grown[at] = s;
    }
    cells.swap(grown);
}

template<class Same>
int OldIniFile::Table::find(quint32 hash, Same same) const
{
    if (cells.empty())
        return -1;
    const std::size_t mask = cells.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& s = cells[at];
        if (s.value < 0)
            return -1;
        if (s.hash == hash && same(s.value))
            return s.value;
    }
}

void OldIniFile::Table::insert(quint32 hash, int value)
{
    if (std::size_t(used + 1) * 2 > cells.size())
        reserve(used + 1);
    const std::size_t mask = cells.size() - 1;
    std::size_t at = hash & mask;
    while (cells[at].value >= 0)
        at = (at + 1) & mask;
    cells[at] = {hash, value};
    ++used;
}

void OldIniFile::buildIndex() const
{
    if (m_indexed)
        return;
    m_spans.clear();
    m_sectionIndex.clear();
    m_keyTables.clear();
    m_lastKeyLine = -1;
    m_lastSpan = -1;
    qsizetype headers = 0;
    for (const Line& l : m_lines)
        headers += l.kind == Line::Section;
    m_spans.reserve(size_t(headers));
    m_sectionIndex.reserve(headers);
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line& l = m_lines[size_t(i)];
        l.firstOfKey = false;
        if (l.kind == Line::Section) {
            if (!m_spans.empty())
                m_spans.back().end = i;
            addSpan(i);
        }
    }
    if (!m_spans.empty())
        m_spans.back().end = int(m_lines.size());
    m_indexed = true;
}

void OldIniFile::addSpan(int header) const
{
    const Text name = nameOf(m_lines[size_t(header)]);
    const quint32 hash = foldedTextHash(name);
    const bool first = m_sectionIndex.find(hash, [&](int s) {
        return sameFoldedText(nameOf(m_lines[size_t(m_spans[size_t(s)].header)]), name);
    }) < 0;
    m_spans.push_back({header, header + 1, first});
    if (first)
        m_sectionIndex.insert(hash, int(m_spans.size()) - 1);
}

void OldIniFile::indexKeys(Span& span) const
{
    span.keys = int(m_keyTables.size());
    m_keyTables.emplace_back();
    m_keyTables.back().reserve(span.end - span.header);
    for (int i = span.header + 1; i < span.end; ++i)
        if (m_lines[size_t(i)].kind == Line::Pair)
            indexKey(span, i);
}

void OldIniFile::indexKey(const Span& span, int line) const
{
    // The first of a key given twice counts.
    Table& keys = m_keyTables[size_t(span.keys)];
    const Line& l = m_lines[size_t(line)];
    const Text key = nameOf(l);
    const quint32 hash = foldedTextHash(key);
    const bool known = keys.find(hash, [&](int k) { return sameFoldedText(nameOf(m_lines[size_t(k)]), key); }) >= 0;
    if (!known) {
        keys.insert(hash, line);
        l.firstOfKey = true;
    }
}

void OldIniFile::appendLine(const Line& line)
{
    const int at = int(m_lines.size());
    m_lines.push_back(line);
    if (!m_indexed)
        return;
    if (line.kind == Line::Section) {
        addSpan(at);
    } else if (!m_spans.empty()) {
        // The line joins the last section, if any.
        Span& last = m_spans.back();
        last.end = at + 1;
        if (line.kind == Line::Pair && last.keys >= 0)
            indexKey(last, at);
    }
}

OldIniFile::Text OldIniFile::nameOf(const Line& l) const
{
    if (l.own)
        return charsText(m_own[l.from].name);
    if (l.kind == Line::Pair) {
        // A pair holds an '=' before its line end: the name needs no more.
        const char* end;
        const char* const p = lineStart(l, &end);
        const auto eq = static_cast<const char*>(std::memchr(p, '=', size_t(end - p)));
        return bytesText(trimmedBytes(QByteArrayView(p, eq - p), m_utf8Text));
    }
    const QByteArrayView t = trimmedBytes(lineBytes(l), m_utf8Text);
    return bytesText(trimmedBytes(t.sliced(1, t.size() - 2), m_utf8Text)); // within the brackets
}

OldIniFile::Text OldIniFile::valueOf(const Line& l) const
{
    if (l.own)
        return charsText(m_own[l.from].value);
    const char* end;
    const char* const p = lineStart(l, &end);
    const char* const value = static_cast<const char*>(std::memchr(p, '=', size_t(end - p))) + 1;
    return bytesText(trimmedBytes(QByteArrayView(value, lineLength(value, end - value)), m_utf8Text));
}

OldIniFile::Line OldIniFile::ownLine(Line::Kind kind, const QString& raw, const QString& name, const QString& value, Line::Eol eol)
{
    Line l;
    l.kind = kind;
    l.own = true;
    l.from = quint32(m_own.size());
    m_own.push_back({raw, name, value, eol});
    return l;
}

int OldIniFile::findSpan(const QString& section) const
{
    buildIndex();
    const QStringView name(section);
    // Readers mostly ask for the same section many times over.
    if (m_lastSpan >= 0 && sameFoldedText(nameOf(m_lines[size_t(m_spans[size_t(m_lastSpan)].header)]), charsText(name)))
        return m_lastSpan;
    const int span = m_sectionIndex.find(foldedHash(name), [&](int s) {
        return sameFoldedText(nameOf(m_lines[size_t(m_spans[size_t(s)].header)]), charsText(name));
    });
    if (span >= 0)
        m_lastSpan = span;
    return span;
}

int OldIniFile::findKeyIn(int spanIndex, QStringView key) const
{
    Span& s = m_spans[size_t(spanIndex)];
    if (s.keys < 0 && s.end - s.header <= kScannedLines) {
        for (int i = s.header + 1; i < s.end; ++i) {
            const Line& l = m_lines[size_t(i)];
            if (l.kind == Line::Pair && sameFoldedText(nameOf(l), charsText(key)))
                return i;
        }
        return -1;
    }
    // Keys are mostly read in the order they stand: the next pair after the
    // last key found is tried before the index, which for a large file is
    // a look-up far away in memory.
    if (m_lastKeyLine > s.header) {
        for (int i = m_lastKeyLine + 1; i < s.end && i <= m_lastKeyLine + 4; ++i) {
            const Line& l = m_lines[size_t(i)];
            if (l.kind != Line::Pair)
                continue;
            if (l.firstOfKey && sameFoldedText(nameOf(l), charsText(key))) {
                m_lastKeyLine = i;
                return i;
            }
            break;
        }
    }
    if (s.keys < 0)
        indexKeys(s);
    const int i = m_keyTables[size_t(s.keys)].find(foldedHash(key), [&](int k) { return sameFoldedText(nameOf(m_lines[size_t(k)]), charsText(key)); });
    if (i >= 0)
        m_lastKeyLine = i;
    return i;
}

int OldIniFile::findKey(const QString& section, const QString& key) const
{
    const int span = findSpan(section);
    return span < 0 ? -1 : findKeyIn(span, key);
}

QString OldIniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return def;
    const Line& l = m_lines[size_t(i)];
    return l.own ? m_own[l.from].value : toString(valueOf(l));
}

int OldIniFile::readInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    const QString v = readString(section, key);
    const int n = v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16)
                                                                          : v.toInt(&ok);
    return ok ? n : def;
}

bool OldIniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void OldIniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const int i = findKey(section, key);
    if (i >= 0) {
        Line& l = m_lines[size_t(i)];
        if (l.own ? m_own[l.from].value == value : toString(valueOf(l)) == value)
            return;
        if (l.own) {
            m_own[l.from].value = value;
        } else {
            // The line now holds its own strings; the index keeps it, it is
            // the same line with the same key.
            const Line was = l;
            Line::Eol eol;
            lineBytes(was, &eol);
            l = ownLine(Line::Pair, {}, toString(nameOf(was)), value, eol);
            l.firstOfKey = was.firstOfKey;
        }
        m_modified = true;
        return;
    }
    const Line pair = ownLine(Line::Pair, {}, key, value);
    const int span = findSpan(section);
    if (span < 0) {
        appendLine(ownLine(Line::Section, QLatin1Char('[') + section + QLatin1Char(']'), section, {}));
        appendLine(pair);
    } else {
        const int header = m_spans[size_t(span)].header;
        int at = m_spans[size_t(span)].end;
        // New keys go after the section's last key, before its trailing blank lines.
        while (at > header + 1 && m_lines[size_t(at - 1)].kind == Line::Other && trimmedText(rawOf(m_lines[size_t(at - 1)])).size() == 0)
            --at;
        if (at == int(m_lines.size())) {
            appendLine(pair);
        } else {
            m_lines.insert(m_lines.begin() + at, pair);
            dropIndex();
        }
    }
    m_modified = true;
}

void OldIniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void OldIniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList OldIniFile::sections() const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (l.kind == Line::Section)
            out << toString(nameOf(l));
    return out;
}

void OldIniFile::forEachPair(const QString& section, const std::function<void(QStringView, QStringView)>& visit) const
{
    const int span = findSpan(section);
    if (span < 0)
        return;
    // Names and values of the file's own lines are decoded into the same
    // two buffers, pair after pair.
    QString key, value;
    for (int i = m_spans[size_t(span)].header + 1, end = m_spans[size_t(span)].end; i < end; ++i) {
        const Line& l = m_lines[size_t(i)];
        if (l.kind != Line::Pair)
            continue;
        if (l.own) {
            visit(m_own[l.from].name, m_own[l.from].value);
            continue;
        }
        key.resize(0);
        value.resize(0);
        appendText(key, nameOf(l));
        appendText(value, valueOf(l));
        visit(key, value);
    }
}

QStringList OldIniFile::keys(const QString& section) const
{
    QStringList out;
    const int span = findSpan(section);
    if (span < 0)
        return out;
    for (int i = m_spans[size_t(span)].header + 1, end = m_spans[size_t(span)].end; i < end; ++i)
        if (m_lines[size_t(i)].kind == Line::Pair)
            out << toString(nameOf(m_lines[size_t(i)]));
    return out;
}

QStringList OldIniFile::sectionValues(const QString& section) const
{
    QStringList out;
    forEachPair(section, [&](QStringView key, QStringView value) {
        QString pair;
        pair.reserve(key.size() + 1 + value.size());
        out << pair.append(key).append(QLatin1Char('=')).append(value);
    });
    return out;
}

bool OldIniFile::sectionExists(const QString& section) const
{
    return findSpan(section) >= 0;
}

bool OldIniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

void OldIniFile::eraseSection(const QString& section)
{
    int span;
    while ((span = findSpan(section)) >= 0) {
        m_lines.erase(m_lines.begin() + m_spans[size_t(span)].header, m_lines.begin() + m_spans[size_t(span)].end);
        dropIndex();
        m_modified = true;
    }
}

void OldIniFile::deleteKey(const QString& section, const QString& key)
{
    const int i = findKey(section, key);
    if (i >= 0) {
        m_lines.erase(m_lines.begin() + i);
        dropIndex();
        m_modified = true;
    }
}

namespace {

// What a save hands on: stored bytes as they are, characters encoded a
// piece at a time, in pieces of about kPiece bytes; a long stretch of
// stored bytes goes on as it stands, without a copy.
class PieceOut {
public:
    PieceOut(const TextFile::PieceWriter& write, TextFile::Encoding encoding)
        : m_write(write)
        , m_encoding(encoding)
    {
    }
    bool ok() const { return m_ok; }
    void bytes(QByteArrayView b)
    {
        encodePending();
        if (b.size() >= kDirect) {
            flush();
            m_ok = m_ok && m_write(b);
            return;
        }
        m_out.append(b);
        if (m_out.size() >= kPiece)
            flush();
    }
    void chars(QStringView c)
    {
        m_text.append(c);
        if (m_text.size() >= kPiece)
            encodePending();
    }
    // Stored bytes whose encoding is not the one written, decoded in pieces
    // that end at the end of a character.
    void transcoded(QByteArrayView b, bool utf8)
    {
        while (!b.isEmpty() && m_ok) {
            qsizetype n = std::min(b.size(), kPiece);
            if (utf8 && n < b.size()) {
                qsizetype start = n;
                while (start > 0 && isContinuation(b[start]))
                    --start;
                if (start > 0)
                    n = start;
            }
            appendDecoded(m_text, b.first(n), utf8);
            encodePending();
            b = b.sliced(n);
        }
    }
    bool finish()
    {
        encodePending();
        flush();
        return m_ok;
    }

private:
    static constexpr qsizetype kPiece = 64 * 1024;
    static constexpr qsizetype kDirect = 16 * 1024;
    void encodePending()
    {
        if (m_text.isEmpty())
            return;
        m_out += TextFile::encode(m_text, m_encoding);
        m_text.resize(0);
        if (m_out.size() >= kPiece)
            flush();
    }
    void flush()
    {
        if (!m_out.isEmpty() && m_ok)
            m_ok = m_write(m_out);
        m_out.resize(0);
    }

    const TextFile::PieceWriter& m_write;
    TextFile::Encoding m_encoding;
    QByteArray m_out;
    QString m_text;
    bool m_ok = true;
};

qsizetype eolLength(int eol) { return eol == 1 ? 2 : eol == 0 ? 0 : 1; }

} // namespace

TextFile::Encoding OldIniFile::savedEncoding() const
{
    if (m_encoding != TextFile::Encoding::Cp1250)
        return m_encoding;
    // A value the code page cannot hold turns the file into UTF-8 rather
    // than losing it. Bytes read as code page 1250 hold nothing else.
    QString decoded;
    const auto fits = [&](const Text& t) {
        QStringView chars = t.chars;
        if (t.inBytes) {
            if (!t.utf8 || !hasNonAscii(t.bytes))
                return true;
            decoded.resize(0);
            appendDecoded(decoded, t.bytes, true);
            chars = decoded;
        }
        return std::all_of(chars.begin(), chars.end(), Codec::canEncode1250);
    };
    for (const Line& l : m_lines)
        if (l.own && l.kind == Line::Pair ? !fits(nameOf(l)) || !fits(valueOf(l)) : !fits(rawOf(l)))
            return TextFile::Encoding::Utf8;
    return TextFile::Encoding::Cp1250;
}

bool OldIniFile::writeOut(const TextFile::PieceWriter& write) const
{
    const TextFile::Encoding enc = savedEncoding();
    const bool utf8 = enc == TextFile::Encoding::Utf8;
    const bool asStored = utf8 == m_utf8Text;
    PieceOut out(write, enc);
    if (m_bom && utf8)
        out.bytes("\xEF\xBB\xBF");
    // Stored lines that still follow each other go out as one stretch.
    QByteArrayView run;
    const auto flushRun = [&] {
        if (run.isEmpty())
            return;
        if (asStored)
            out.bytes(run);
        else
            out.transcoded(run, m_utf8Text);
        run = {};
    };
    const auto stored = [&](QByteArrayView b) {
        if (!run.isEmpty() && run.data() + run.size() == b.data()) {
            run = QByteArrayView(run.data(), run.size() + b.size());
        } else {
            flushRun();
            run = b;
        }
    };
    const auto eolText = [&](Line::Eol eol) -> QStringView {
        switch (eol) {
        case Line::CrLf:
            return u"\r\n";
        case Line::Lf:
            return u"\n";
        case Line::Cr:
            return u"\r";
        case Line::Usual:
            break;
        }
        return m_eol;
    };
    for (size_t i = 0; i < m_lines.size() && out.ok(); ++i) {
        const Line& l = m_lines[i];
        const bool withEol = i + 1 < m_lines.size() || m_finalEol;
        if (!l.own) {
            Line::Eol eol;
            const QByteArrayView b = lineBytes(l, &eol);
            if (withEol && eol != Line::Usual) {
                // Its line end is stored right after it.
                stored(QByteArrayView(b.data(), b.size() + eolLength(eol)));
                continue;
            }
            // The bytes of a cut last character go back only where they
            // were, at the very end; anywhere else they would make the file
            // invalid UTF-8. The text ends with the character that stands
            // for them.
            if (!withEol && !m_tail.isEmpty() && b.data() + b.size() == m_blocks.back().bytes.constEnd() && utf8) {
                stored(b.chopped(3));
                flushRun();
                out.bytes(m_tail);
                continue;
            }
            stored(b);
            flushRun();
            if (withEol)
                out.chars(m_eol);
            continue;
        }
        flushRun();
        const Own& own = m_own[l.from];
        if (l.kind == Line::Pair) {
            out.chars(own.name);
            out.chars(u"=");
            out.chars(own.value);
        } else {
            out.chars(own.raw);
        }
        if (withEol)
            out.chars(eolText(own.eol));
    }
    flushRun();
    return out.finish();
}

QByteArray OldIniFile::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(m_size + 64);
    writeOut([&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

bool OldIniFile::save(QString* error)
{
    // A file we could not read would lose all it holds.
    if (!m_readError.isEmpty()) {
        if (error)
            *error = m_readError + QStringLiteral(" Zmiany nie zostały zapisane.");
        return false;
    }
    // Written block by block from what was read, so a large file is never
    // held a second time as text or bytes.
    if (!TextFile::writeInPieces(m_path, [this](const TextFile::PieceWriter& write) { return writeOut(write); }, error))
        return false;
    m_modified = false;
    m_existed = true;
    return true;
}
