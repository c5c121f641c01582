#include "editor/documenttext.h"

#include "platform/core/codec.h"
#include "platform/core/textfile.h"

#include <QStringDecoder>

#include <condition_variable>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace DocumentText {

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QString kIsoLine = QStringLiteral("<!--ISO-->");

// The editor's form of a file's text: LF line ends, the final line break
// ending the last line rather than starting an empty one.
QString editorForm(QString text)
{
    // In place and in one pass: large pages open often.
    if (const qsizetype first = text.indexOf(u'\r'); first >= 0) {
        QChar* d = text.data();
        const qsizetype n = text.size();
        qsizetype w = first;
        for (qsizetype r = first; r < n; ++r) {
            if (d[r] == u'\r') {
                d[w++] = u'\n';
                if (r + 1 < n && d[r + 1] == u'\n')
                    ++r;
            } else {
                d[w++] = d[r];
            }
        }
        text.truncate(w);
    }
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Code page 1250 bytes of every character, with the six letters already in
// ISO-8859-2 for the "iso" table; -1 for a character the code page lacks.
struct CodeTable {
    std::vector<qint16> win;
    std::vector<qint16> iso;
};
const CodeTable& codeTable()
{
    static const CodeTable tables = [] {
        CodeTable t {std::vector<qint16>(0x10000, -1), std::vector<qint16>(0x10000, -1)};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QByteArray one(&byte, 1);
            const char16_t c = Codec::decode1250(one).at(0).unicode();
            t.win[c] = qint16(b);
            t.iso[c] = qint16(static_cast<unsigned char>(Codec::cp1250ToIso(one).at(0)));
        }
        return t;
    }();
    return tables;
}

bool lastLineIsIsoMark(const QString& text)
{
    return text == kIsoLine || text.endsWith(QLatin1Char('\n') + kIsoLine);
}

} // namespace

namespace {

// Whole characters of the editor's UTF-8 bytes from `s` until at least
// `stop` into `d`, in the code page of the table; nullptr when one is
// outside it.
const unsigned char* encodeStretch(const unsigned char* s, const unsigned char* stop, const unsigned char* end,
                                   const qint16* table, char*& d)
{
    while (s < stop) {
#if defined(__SSE2__)
        // Sixteen bytes copied at a time, then kept only as far as the first
        // high bit or line end among them; the buffer has room for the rest.
        const __m128i lf = _mm_set1_epi8('\n');
        while (stop - s >= 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), w);
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(w, _mm_cmpeq_epi8(w, lf))));
            if (mask) {
                const int plain = __builtin_ctz(mask);
                s += plain;
                d += plain;
                break;
            }
            s += 16;
            d += 16;
        }
#else
        // Eight plain bytes at a time: no high bit and no line end among them.
        while (stop - s >= 8) {
            quint64 w;
            std::memcpy(&w, s, 8);
            const quint64 lf = w ^ 0x0A0A0A0A0A0A0A0AULL;
            const quint64 hasLf = (lf - 0x0101010101010101ULL) & ~lf & 0x8080808080808080ULL;
            if ((w & 0x8080808080808080ULL) | hasLf)
                break;
            std::memcpy(d, s, 8);
            d += 8;
            s += 8;
        }
#endif
        if (s >= stop)
            break;
        const unsigned lead = *s;
        if (lead < 0x80) {
            if (lead == '\n')
                *d++ = '\r';
            *d++ = char(lead);
            ++s;
            continue;
        }
        // Two and three bytes reach every character of the code page.
        unsigned code;
        if ((lead & 0xE0) == 0xC0 && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
            code = ((lead & 0x1F) << 6) | (s[1] & 0x3F);
            s += 2;
        } else if ((lead & 0xF0) == 0xE0 && end - s >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
            code = ((lead & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
            s += 3;
        } else {
            return nullptr;
        }
        const qint16 b = table[code];
        if (b < 0)
            return nullptr;
        *d++ = char(b);
    }
    return s;
}

const qint16* tableFor(bool iso) { return (iso ? codeTable().iso : codeTable().win).data(); }

// The editor's UTF-8 bytes as they are, with CR before every LF.
char* copyStretch(const unsigned char* s, const unsigned char* stop, char* d)
{
    while (s < stop) {
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        while (stop - s >= 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), w);
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(w, lf)));
            if (mask) {
                const int plain = __builtin_ctz(mask);
                s += plain;
                d += plain;
                break;
            }
            s += 16;
            d += 16;
        }
        if (s >= stop)
            break;
#endif
        if (*s == '\n')
            *d++ = '\r';
        *d++ = char(*s++);
    }
    return d;
}

// Encodes [from, to) into d (room for twice its size and 64 bytes more),
// moving d past what it wrote; false for a character it cannot write.
using StretchEncoder = std::function<bool(const unsigned char* from, const unsigned char* to, char*& d)>;

// Writes `lead` and then the editor's bytes, encoded in stretches, with CR
// LF after the last line, in one pass through QSaveFile, whole or not at
// all. Encoder threads fill a ring of buffers ahead of this thread, which
// writes them in order and encodes the next stretch itself when no encoder
// has taken it yet; so encoding and writing overlap, and a large page needs
// no second copy of itself.
bool writeStretches(const QString& path, QByteArrayView utf8, QByteArrayView lead, const StretchEncoder& encode,
                    bool* fits, QString* error)
{
    *fits = true;
    error->clear();
    // Large enough that handing stretches between threads costs little.
    constexpr qsizetype kStretch = 1 << 20;
    constexpr std::size_t kEncoders = 3;
    constexpr std::size_t kSlots = 2 * kEncoders + 2;
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.constData());
    const auto* const end = begin + utf8.size();
    // Each stretch ends where a character starts (a run of more continuation
    // bytes than a character has is refused anyway).
    std::vector<const unsigned char*> seams {begin};
    while (seams.back() < end) {
        const unsigned char* to = std::min(seams.back() + kStretch, end);
        for (int k = 0; k < 3 && to < end && (*to & 0xC0) == 0x80; ++k)
            ++to;
        seams.push_back(to);
    }
    const std::size_t stretches = seams.size() - 1;

    struct Slot {
        char* buffer = nullptr;
        qsizetype size = 0;
        std::size_t stretch = 0;
        bool ready = false;
        bool fits = true;
    };
    // A small page needs one small buffer.
    std::vector<Slot> ring(kSlots);
    const std::size_t used = std::min(kSlots, stretches);
    const qsizetype slotBytes = 2 * std::min(kStretch, qsizetype(utf8.size())) + 64;
    std::unique_ptr<char[]> buffers(used ? new char[used * slotBytes] : nullptr);
    for (std::size_t i = 0; i < used; ++i)
        ring[i].buffer = buffers.get() + i * slotBytes;
    // Encodes stretch j into its slot's buffer: its size, or -1 when it
    // holds a character that cannot be written.
    const auto encodeInto = [&](std::size_t j) -> qsizetype {
        char* const start = ring[j % kSlots].buffer;
        char* d = start;
        if (!encode(seams[j], seams[j + 1], d))
            return -1;
        if (seams[j + 1] == end) {
            *d++ = '\r';
            *d++ = '\n';
        }
        return d - start;
    };

    const auto produce = [&](const TextFile::PieceWriter& write) {
        if (!lead.isEmpty() && !write(lead))
            return false;
        std::mutex lock;
        std::condition_variable changed;
        std::size_t handedOut = 0;
        std::size_t written = 0;
        bool stop = false;
        // Takes the next stretch under the lock and encodes it outside.
        const auto encodeNext = [&](std::unique_lock<std::mutex>& held) {
            const std::size_t j = handedOut++;
            held.unlock();
            const qsizetype size = encodeInto(j);
            held.lock();
            Slot& slot = ring[j % kSlots];
            slot.size = size;
            slot.fits = size >= 0;
            slot.stretch = j;
            slot.ready = true;
            changed.notify_all();
        };
        const auto encoder = [&] {
            std::unique_lock held(lock);
            for (;;) {
                // A stretch's slot is free once the one kSlots before it is written.
                changed.wait(held, [&] { return stop || handedOut >= stretches || handedOut < written + kSlots; });
                if (stop || handedOut >= stretches)
                    return;
                encodeNext(held);
            }
        };
        std::vector<std::thread> threads;
        for (std::size_t i = 0; stretches > 1 && i < std::min(kEncoders, stretches - 1); ++i) {
            try {
                threads.emplace_back(encoder);
            } catch (const std::system_error&) {
                break;
            }
        }
        const auto finish = [&](bool ok) {
            {
                const std::lock_guard held(lock);
                stop = true;
            }
            changed.notify_all();
            for (std::thread& t : threads)
                t.join();
            return ok;
        };
        for (std::size_t j = 0; j < stretches; ++j) {
            Slot& slot = ring[j % kSlots];
            {
                std::unique_lock held(lock);
                // Nobody has taken it yet: encoding it beats waiting.
                if (handedOut == j)
                    encodeNext(held);
                changed.wait(held, [&] { return slot.ready && slot.stretch == j; });
            }
            if (!slot.fits) {
                *fits = false;
                return finish(false);
            }
            if (!write(QByteArrayView(slot.buffer, slot.size)))
                return finish(false);
            {
                const std::lock_guard held(lock);
                slot.ready = false;
                written = j + 1;
            }
            changed.notify_all();
        }
        return finish(true);
    };
    return TextFile::writeInPieces(path, produce, error);
}

} // namespace

bool writeCodePage(const QString& path, QByteArrayView utf8, bool iso, bool* fits, QString* error)
{
    const qint16* const table = tableFor(iso);
    const auto* const end = reinterpret_cast<const unsigned char*>(utf8.constData()) + utf8.size();
    // A character running over a stretch's end could only be a faulty one.
    const auto encode = [table, end](const unsigned char* from, const unsigned char* to, char*& d) {
        return encodeStretch(from, to, end, table, d) == to;
    };
    return writeStretches(path, utf8, {}, encode, fits, error);
}

bool writeUtf8Page(const QString& path, QByteArrayView utf8, bool utf8Mark, QString* error)
{
    const auto copy = [](const unsigned char* from, const unsigned char* to, char*& d) {
        d = copyStretch(from, to, d);
        return true;
    };
    bool fits = true;
    return writeStretches(path, utf8, utf8Mark ? QByteArrayView(kUtf8Mark) : QByteArrayView(), copy, &fits, error);
}

namespace {

Utf16 utf16FormOf(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return Utf16::None;
    if (bytes.startsWith("\xFF\xFE"))
        return Utf16::LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return Utf16::BigEndian;
    return Utf16::None;
}

} // namespace

QByteArray utf16Page(const QString& fileText, Utf16 form)
{
    const bool big = form == Utf16::BigEndian;
    QByteArray out;
    out.reserve(2 * fileText.size() + 2);
    const auto put = [&out, big](char16_t u) {
        const char hi = char(u >> 8);
        const char lo = char(u & 0xFF);
        out += big ? hi : lo;
        out += big ? lo : hi;
    };
    put(0xFEFF);
    for (const QChar c : fileText)
        put(c.unicode());
    return out;
}

Decoded decode(const QByteArray& bytes)
{
    Decoded d;
    if (const Utf16 form = utf16FormOf(bytes); form != Utf16::None) {
        QStringDecoder toText(form == Utf16::BigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        // A file cut at an odd byte keeps its whole characters.
        const qsizetype whole = bytes.size() - bytes.size() % 2;
        const QString text = toText(QByteArrayView(bytes).sliced(2, whole - 2));
        // A stray half of a pair: not UTF-16 after all.
        if (!toText.hasError()) {
            d.text = editorForm(text);
            d.marker = Utf8;
            d.utf16 = form;
            d.utf16Tail = bytes.sliced(whole);
            return d;
        }
    }
    if (Codec::looksUtf8(bytes)) {
        d.utf8Mark = bytes.startsWith(kUtf8Mark);
        d.text = editorForm(QString::fromUtf8(d.utf8Mark ? bytes.mid(kUtf8Mark.size()) : bytes));
        d.marker = Utf8;
        return d;
    }
    d.marker = Iso;
    d.text = editorForm(Codec::decode1250(bytes));
    // Detected on the raw bytes, before any decoding.
    if (lastLineIsIsoMark(d.text) || Codec::hasIsoLetters(bytes))
        d.text = editorForm(Codec::decode1250(Codec::isoToCp1250(bytes)));
    return d;
}

QString decodePlain(const QByteArray& bytes) { return editorForm(TextFile::decode(bytes, TextFile::Encoding::Auto)); }

QString fileText(const QString& editorText)
{
    if (editorText.isEmpty())
        return {};
    QString out(editorText.size() + editorText.count(u'\n') + 2, Qt::Uninitialized);
    QChar* d = out.data();
    for (const QChar c : editorText) {
        if (c == u'\n')
            *d++ = u'\r';
        *d++ = c;
    }
    *d++ = u'\r';
    *d++ = u'\n';
    return out;
}

QString withCharacterReferences(const QString& text)
{
    if (Codec::firstNot1250(text) < 0)
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (Codec::canEncode1250(c)) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        out += QStringLiteral("&#%1;").arg(quint32(code));
    }
    return out;
}

QByteArray encode(const QString& fileText, const QString& marker, bool utf8Mark)
{
    if (marker == Utf8)
        return utf8Mark ? kUtf8Mark + fileText.toUtf8() : fileText.toUtf8();
    const QByteArray bytes = Codec::encode1250(fileText);
    return marker == Iso ? Codec::cp1250ToIso(bytes) : bytes;
}

const QList<FileType>& saveTypes()
{
    static const QList<FileType> types = {
        {QStringLiteral("Dokumenty HTML (*.html;*.htm)"), QStringLiteral(".html")},
        {QStringLiteral("Skrypty PHP (*.php;*.php3;*.php4)"), QStringLiteral(".php")},
        {QStringLiteral("Skrypty JS (*.js)"), QStringLiteral(".js")},
        {QStringLiteral("Skrypty VBS (*.vbs)"), QStringLiteral(".vbs")},
        {QStringLiteral("Strony ASP (*.asp)"), QStringLiteral(".asp")},
        {QStringLiteral("Arkusze stylów (*.css)"), QStringLiteral(".css")},
        {QStringLiteral("Pliki tekstowe (*.txt)"), QStringLiteral(".txt")},
        {QStringLiteral("Szablony Kestrune (*mtp)"), QStringLiteral(".mtp")},
        {QStringLiteral("Dokumenty XML (*.xml)"), QStringLiteral(".xml")},
        {QStringLiteral("Wszystkie pliki (*.*)"), QString()},
    };
    return types;
}

QStringList openTypes()
{
    return {
        QStringLiteral("Dokumenty HTML (*.html;*.htm;*.php)"),
        QStringLiteral("Skrypty PHP (*.php;*.php3;*.php4)"),
        QStringLiteral("Skrypty JS (*.js)"),
        QStringLiteral("Skrypty VBS (*.vbs)"),
        QStringLiteral("Strony ASP (*.asp)"),
        QStringLiteral("Arkusze stylów (*.css)"),
        QStringLiteral("Pliki tekstowe (*.txt)"),
        QStringLiteral("Szablony Kestrune (*mtp)"),
        QStringLiteral("Dokumenty XML (*.xml;*.x*)"),
        QStringLiteral("Pliki graficzne (*.gif;*.jpg;*.png;*.jpeg)"),
        QStringLiteral("Wszystkie pliki (*.*)"),
    };
}

QString filterOf(const QStringList& typeTexts)
{
    // Qt's dialogs split the patterns at blanks only.
    QStringList out;
    for (QString text : typeTexts) {
        const qsizetype open = text.lastIndexOf(u'(');
        for (qsizetype i = open + 1; open >= 0 && i < text.size(); ++i)
            if (text.at(i) == u';')
                text[i] = u' ';
        out << text;
    }
    return out.join(QStringLiteral(";;"));
}

QString finalSaveName(const QString& chosen, int typeIndex)
{
    const qsizetype cut = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\'));
    const QString name = chosen.mid(cut + 1);
    for (int back = 3; back <= 5; ++back)
        if (name.size() >= back && name.at(name.size() - back) == u'.')
            return chosen;
    if (typeIndex < 1 || typeIndex > saveTypes().size())
        return chosen;
    return chosen + saveTypes().at(typeIndex - 1).extension;
}

} // namespace DocumentText
