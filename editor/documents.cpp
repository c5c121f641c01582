/*
 * Reads and writes document files and keeps the tabs that hold them. DocumentText decodes file
 * bytes in order: UTF-16 with a byte order mark, then UTF-8, else code page 1250, or ISO-8859-2
 * when marked or detected. It turns them into the editor's LF-only form, and turns editor text
 * back into files that end in CR LF. The 8-bit code pages are written straight from the editor's
 * UTF-8 in parallel stretches. DocumentTab pairs one editor with its path hint, encoding flags and
 * icon index; Documents drives opening, saving, closing and template filling through DocumentHost.
 * Save As leads to SaveDocument and then writeCurrent, and the modified flag and icon are cleared
 * only after a write.
 */
#include "editor/documents.h"

#include "editor/commandtable.h"
#include "editor/filefolders.h"
#include "editor/insertion.h"
#include "editor/texthelpers.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace DocumentText {

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
// decode treats text whose last line is exactly this mark as ISO-8859-2 even when no ISO letter
// byte is present.
const QString kIsoLine = QStringLiteral("<!--ISO-->");

// The editor's form of a file's text: LF line ends, the final line break
// ending the last line rather than starting an empty one.
QString editorForm(QString text)
{
    // In place and in one pass: large pages open often.
    if (const qsizetype first = text.indexOf(u'\r'); first >= 0) {
        // Writes through d behind the read index r. CR LF and a lone CR both become one LF, so w
        // never passes r. "a\r\nb\rc" becomes "a\nb\nc", then is truncated to its new length.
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
    // Only one trailing LF is dropped: "a\nb\n" becomes "a\nb", and "a\n\n" keeps one empty last
    // line. fileText and utf8Page add the final line end back when saving.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Whether the bytes hold any of the six ISO-8859-2 letters (one table, one pass).
bool hasIsoLetters(const QByteArray& bytes)
{
    // Built once by asking Codec about each byte alone; bytes below 0x80 stay false. The scan then
    // costs one lookup per byte.
    static const auto table = [] {
        std::array<bool, 256> t {};
        for (int b = 0x80; b < 256; ++b) {
            const char byte = char(b);
            t[b] = Codec::hasIsoLetters(QByteArray(&byte, 1));
        }
        return t;
    }();
    for (const char c : bytes)
        if (table[static_cast<unsigned char>(c)])
            return true;
    return false;
}

// Code page 1250 bytes of every character, with the six letters already in
// ISO-8859-2 for the "iso" table; -1 for a character the code page lacks.
struct CodeTable {
    // Indexed by UTF-16 code unit: the code page byte for that character, or -1.
    std::vector<qint16> win;
    std::vector<qint16> iso;
};
const CodeTable& codeTable()
{
    static const CodeTable tables = [] {
        // 0x10000 entries cover any code encodeStretch can build, since it decodes at most three
        // UTF-8 bytes and so never exceeds 0xFFFF.
        CodeTable t {std::vector<qint16>(0x10000, -1), std::vector<qint16>(0x10000, -1)};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QByteArray one(&byte, 1);
            const char16_t c = Codec::decode1250(one).at(0).unicode();
            t.win[c] = qint16(b);
            // The same character's byte after cp1250ToIso, so the six letters get their ISO-8859-2
            // bytes and the other bytes follow that conversion.
            t.iso[c] = qint16(static_cast<unsigned char>(Codec::cp1250ToIso(one).at(0)));
        }
        return t;
    }();
    return tables;
}

// Matches a text that is only the mark or whose last line is the mark. Because editorForm already
// dropped one trailing LF, a file ending "\n<!--ISO-->\r\n" matches too.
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
    // Every LF is written as CR LF, so output is at most twice the input. The return may pass stop
    // when the last character starts before stop and ends after it. end bounds that overrun, so a
    // sequence cut by the end of the data is refused.
    while (s < stop) {
#if defined(__SSE2__)
        // Sixteen bytes copied at a time, then kept only as far as the first
        // high bit or line end among them; the buffer has room for the rest.
        const __m128i lf = _mm_set1_epi8('\n');
        // The store always writes sixteen bytes. movemask takes each byte's top bit, and cmpeq
        // sets it for LF bytes, so ctz gives the count of plain bytes. With mask 0b1000, three
        // bytes are kept and the fourth goes to the byte-by-byte step below. The stored bytes
        // beyond them are overwritten later.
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
        // An LF here is the first byte the fast run stopped at, and it gets its CR written first.
        if (lead < 0x80) {
            if (lead == '\n')
                *d++ = '\r';
            *d++ = char(lead);
            ++s;
            continue;
        }
        // Two and three bytes reach every character of the code page.
        unsigned code;
        // Continuation bytes must have the form 10xxxxxx and lie before end. A four-byte lead, a
        // stray continuation byte or a cut sequence returns nullptr, which the caller reads as a
        // character outside the code page.
        if ((lead & 0xE0) == 0xC0 && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
            code = ((lead & 0x1F) << 6) | (s[1] & 0x3F);
            s += 2;
        } else if ((lead & 0xF0) == 0xE0 && end - s >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
            code = ((lead & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
            s += 3;
        } else {
            return nullptr;
        }
        // -1 from codeTable means the code page has no byte for this character.
        const qint16 b = table[code];
        if (b < 0)
            return nullptr;
        *d++ = char(b);
    }
    return s;
}

const qint16* tableFor(bool iso) { return (iso ? codeTable().iso : codeTable().win).data(); }

} // namespace

// *fits is false only when a character cannot be encoded; an I/O failure leaves it true and fills
// *error. QSaveFile replaces the target only on commit, so every failure path cancels and the old
// file stays as it was. An empty view makes one lane, skips the loop and commits an empty file.
bool writeCodePage(const QString& path, QByteArrayView utf8, bool iso, bool* fits, QString* error)
{
    *fits = true;
    error->clear();
    // In stretches through a few buffers, encoded side by side and written in
    // order: a large page needs no second copy of itself.
    constexpr qsizetype kStretch = 1 << 20;
    constexpr int kLanes = 4;
    const qint16* const table = tableFor(iso);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.constData());
    const auto* const end = s + utf8.size();
    // One lane per started mebibyte, at most four. 2.5 MiB gives three lanes, and 9 MiB gives four
    // lanes over three rounds.
    const int lanes = s == end ? 1 : int(std::min<qsizetype>(kLanes, (utf8.size() + kStretch - 1) / kStretch));
    struct Lane {
        const unsigned char* from = nullptr;
        const unsigned char* to = nullptr;
        const unsigned char* reached = nullptr;
        QByteArray buffer;
        qsizetype size = 0;
    };
    std::array<Lane, kLanes> lane;
    for (int i = 0; i < lanes; ++i)
        lane[i].buffer = QByteArray(2 * kStretch + 64, Qt::Uninitialized);
    const auto encodeLane = [table, end](Lane& l) {
        char* d = l.buffer.data();
        l.reached = encodeStretch(l.from, l.to, end, table, d);
        l.size = d - l.buffer.constData();
    };
    // Each round gives up to `lanes` consecutive stretches, encodes them together and writes them
    // in order, so file order matches text order.
    while (s < end) {
        int used = 0;
        for (; used < lanes && s < end; ++used) {
            // Each stretch ends where a character starts (a run of more
            // continuation bytes than a character has is refused anyway).
            const unsigned char* to = std::min(s + kStretch, end);
            // to moves past at most three continuation bytes, the most a character can have after
            // its lead, so a stretch does not end inside a character.
            for (int k = 0; k < 3 && to < end && (*to & 0xC0) == 0x80; ++k)
                ++to;
            lane[used].from = s;
            lane[used].to = to;
            s = to;
        }
        // Lanes from 1 on run on helper threads while lane 0 runs here. If a thread cannot be
        // started, std::system_error is caught and that lane is encoded on this thread instead.
        std::array<std::thread, kLanes> helpers;
        for (int i = 1; i < used; ++i) {
            try {
                helpers[i] = std::thread(encodeLane, std::ref(lane[i]));
            } catch (const std::system_error&) {
                encodeLane(lane[i]);
            }
        }
        encodeLane(lane[0]);
        for (int i = 1; i < used; ++i)
            if (helpers[i].joinable())
                helpers[i].join();
        // Any lane that met a character outside the code page fails the whole write before
        // anything more reaches the file.
        for (int i = 0; i < used; ++i) {
            if (!lane[i].reached) {
                file.cancelWriting();
                *fits = false;
                return false;
            }
        }
        // A character running over a seam could only be a faulty one.
        for (int i = 0; i + 1 < used; ++i) {
            if (lane[i].reached != lane[i].to) {
                file.cancelWriting();
                *fits = false;
                return false;
            }
        }
        // The next round resumes where the last lane stopped, which may be past its planned end
        // when a character crossed it.
        s = lane[used - 1].reached;
        for (int i = 0; i < used; ++i) {
            Lane& l = lane[i];
            // Only the lane that reached the end of the text gets the final CR LF, matching
            // fileText and utf8Page.
            if (l.reached == end) {
                l.buffer[l.size++] = '\r';
                l.buffer[l.size++] = '\n';
            }
            if (file.write(l.buffer.constData(), l.size) != l.size) {
                *error = file.errorString();
                file.cancelWriting();
                return false;
            }
        }
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// The optional mark, then every LF as CR LF, then a closing CR LF: "a\nb" gives "a\r\nb\r\n". An
// empty text gives only the mark, or nothing. The buffer is sized exactly: input plus one byte per
// LF plus two.
QByteArray utf8Page(QByteArrayView utf8, bool utf8Mark)
{
    QByteArray out;
    if (utf8Mark)
        out = kUtf8Mark;
    if (utf8.isEmpty())
        return out;
    const qsizetype start = out.size();
    out.resize(start + utf8.size() + utf8.count('\n') + 2);
    char* d = out.data() + start;
    for (const char c : utf8) {
        if (c == '\n')
            *d++ = '\r';
        *d++ = c;
    }
    *d++ = '\r';
    *d++ = '\n';
    return out;
}

namespace {

// Only even lengths of at least two that start with a byte order mark count as UTF-16.
Utf16 utf16FormOf(const QByteArray& bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return Utf16::None;
    if (bytes.startsWith("\xFF\xFE"))
        return Utf16::LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return Utf16::BigEndian;
    return Utf16::None;
}

} // namespace

// Writes the mark 0xFEFF and then each code unit in the chosen byte order, so surrogate pairs pass
// as two units. 'A' in big-endian becomes 00 41 and in little-endian 41 00.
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

// Files found to be UTF-16 get the Utf8 marker with utf16 set. writeCurrent takes that marker's
// road and writes them back with utf16Page.
Decoded decode(const QByteArray& bytes)
{
    Decoded d;
    if (const Utf16 form = utf16FormOf(bytes); form != Utf16::None) {
        QStringDecoder toText(form == Utf16::BigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        // The two mark bytes are skipped before decoding.
        const QString text = toText(QByteArrayView(bytes).sliced(2));
        // A stray half of a pair: not UTF-16 after all.
        if (!toText.hasError()) {
            d.text = editorForm(text);
            d.marker = Utf8;
            d.utf16 = form;
            return d;
        }
    }
    if (Codec::looksUtf8(bytes)) {
        // Recorded so that a save can put the mark back.
        d.utf8Mark = bytes.startsWith(kUtf8Mark);
        d.text = editorForm(QString::fromUtf8(d.utf8Mark ? bytes.mid(kUtf8Mark.size()) : bytes));
        d.marker = Utf8;
        return d;
    }
    d.marker = Iso;
    d.text = editorForm(Codec::decode1250(bytes));
    // Detected on the raw bytes, before any decoding.
    if (lastLineIsIsoMark(d.text) || hasIsoLetters(bytes))
        d.text = editorForm(Codec::decode1250(Codec::isoToCp1250(bytes)));
    return d;
}

// Used for templates. Encoding flags are not kept, so the tab keeps its default Iso marker.
QString decodePlain(const QByteArray& bytes) { return editorForm(TextFile::decode(bytes, TextFile::Encoding::Auto)); }

// Same shape as utf8Page on characters: each LF becomes CR LF, and a CR LF is added at the end. An
// empty text stays empty. The size is exact, so the uninitialized string is filled completely.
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

// Returns the text unchanged when every character fits code page 1250. A surrogate pair becomes
// one reference: U+1F600 gives "&#128512;". A lone surrogate gets the number of its own code unit.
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

// Any marker other than Utf8 and Iso yields plain 1250 bytes.
QByteArray encode(const QString& fileText, const QString& marker, bool utf8Mark)
{
    if (marker == Utf8)
        return utf8Mark ? kUtf8Mark + fileText.toUtf8() : fileText.toUtf8();
    const QByteArray bytes = Codec::encode1250(fileText);
    return marker == Iso ? Codec::cp1250ToIso(bytes) : bytes;
}

bool takesCharacterReferences(HighlighterKind kind)
{
    return kind == HighlighterKind::Web || kind == HighlighterKind::Html;
}

// finalSaveName reads these by the dialog's 1-based filter index. The last entry's empty extension
// leaves the name unchanged.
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

// Only the semicolons after the last '(' become blanks: "HTML (*.html;*.htm)" becomes "HTML
// (*.html *.htm)". A text with no '(' stays as is.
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
    // The name part after the last slash or backslash.
    const qsizetype cut = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\'));
    const QString name = chosen.mid(cut + 1);
    // A dot three, four or five characters from the end counts as an extension: "page.js" and
    // "a.html" are kept. "notes" with filter 1 becomes "notes.html", and "a.c" becomes "a.c.html".
    for (int back = 3; back <= 5; ++back)
        if (name.size() >= back && name.at(name.size() - back) == u'.')
            return chosen;
    // 0 or an index past the list leaves the name as chosen.
    if (typeIndex < 1 || typeIndex > saveTypes().size())
        return chosen;
    return chosen + saveTypes().at(typeIndex - 1).extension;
}

} // namespace DocumentText

// ------------------------------------------------------------------ tab

DocumentTab::DocumentTab(int number, QWidget* parent)
    : QWidget(parent)
    , m_editor(new DocumentEditor(this))
    , m_number(number)
    , m_hint(Insertion::Untitled)
{
    // Numbered object names tell the tabs and editors apart. The Iso marker is the default until
    // decode sets a file's own.
    setObjectName(QStringLiteral("doc_%1").arg(number));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    m_editor->setObjectName(QStringLiteral("editor_%1").arg(number));
    m_editor->setDocumentNumber(number);
    m_editor->setEncodingMarker(DocumentText::Iso);
    setFocusProxy(m_editor);
}

// NewDocument gives the hint this prefix, and only a save under a real path replaces it.
bool DocumentTab::isUntitled() const { return m_hint.startsWith(Insertion::Untitled); }

// ------------------------------------------------------------------ documents

namespace {

const QString kQuestion = QStringLiteral("Pytanie:");
const QString kSaveCaption = QStringLiteral("Zapisz dokument:");

// Both separators count; with neither, cut is -1 and the whole path is returned.
QString fileNameOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// Keeps the trailing separator so a file name can be appended; a bare name gives an empty folder.
QString folderOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.left(cut + 1);
}

// Icon index 1 draws the red dot of a modified page.
QPixmap pagePicture(bool modified)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    p.setPen(QPen(QColor(150, 150, 170), 1));
    for (int y = 5; y <= 11; y += 2)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    if (modified) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 40, 30));
        p.drawEllipse(QRectF(9, 9, 6.5, 6.5));
    }
    return pm;
}

} // namespace

const QString Documents::OpeningCaption = QStringLiteral("Otwieranie ...");
const QStringList Documents::PanelSkippedExtensions = {
    QStringLiteral(".exe"),
    QStringLiteral(".dll"),
    QStringLiteral(".ocx"),
    QStringLiteral(".ovl"),
    QStringLiteral(".gif"),
    QStringLiteral(".jpg"),
    QStringLiteral(".jpeg"),
    QStringLiteral(".bmp"),
    QStringLiteral(".png"),
    QStringLiteral(".zip"),
    QStringLiteral(".rar"),
    QStringLiteral(".arj"),
    QStringLiteral("."),
    QStringLiteral(".."),
    QStringLiteral(".tiff"),
};

// Every tab switch selects the current editor, wrapped in runGuarded.
Documents::Documents(DocumentHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
    connect(m_host.documentTabs(), &QTabWidget::currentChanged, this,
            [this](int) { runGuarded([this] { SelectCurrentEditor(); }); });
}

int Documents::count() const { return m_host.documentTabs()->count(); }

DocumentTab* Documents::tab(int index) const
{
    return qobject_cast<DocumentTab*>(m_host.documentTabs()->widget(index));
}

DocumentTab* Documents::currentTab() const
{
    return qobject_cast<DocumentTab*>(m_host.documentTabs()->currentWidget());
}

DocumentEditor* Documents::currentEditor() const
{
    DocumentTab* t = currentTab();
    return t ? t->editor() : nullptr;
}

// Undoes setCaption's "&&" escaping. A tab not in the widget gives an empty caption.
QString Documents::caption(const DocumentTab* tab) const
{
    QTabWidget* tabs = m_host.documentTabs();
    const int index = tabs->indexOf(const_cast<DocumentTab*>(tab));
    return index < 0 ? QString() : tabs->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString Documents::currentCaption() const
{
    DocumentTab* t = currentTab();
    return t ? caption(t) : QString();
}

QString Documents::currentHint() const
{
    DocumentTab* t = currentTab();
    return t ? t->hint() : QString();
}

// Both icons are painted once; any index but 1 shows the unchanged page.
QIcon Documents::image(int index)
{
    static const QIcon unchanged(pagePicture(false));
    static const QIcon modified(pagePicture(true));
    return index == 1 ? modified : unchanged;
}

void Documents::setCaption(DocumentTab* tab, const QString& caption)
{
    QTabWidget* tabs = m_host.documentTabs();
    // "&" in a file name is a letter, not a mnemonic.
    tabs->setTabText(tabs->indexOf(tab), QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void Documents::setImage(DocumentTab* tab, int index)
{
    // Skipping an unchanged index lets UpdateStatusBar call this on every caret move without
    // resetting the tab icon each time.
    if (!tab || tab->imageIndex() == index)
        return;
    tab->setImageIndex(index);
    QTabWidget* tabs = m_host.documentTabs();
    tabs->setTabIcon(tabs->indexOf(tab), image(index));
}

DocumentTab* Documents::AddDocumentTab()
{
    m_host.enableDocumentControls();
    m_host.showEditPage();
    const int number = m_host.nextDocumentNumber();
    auto* t = new DocumentTab(number);
    DocumentEditor* e = t->editor();
    // Web is the default until applyHighlighterFor picks one by extension.
    m_host.highlighters().apply(e, HighlighterKind::Web);
    connect(e, &DocumentEditor::modificationChanged, this, [this, e](bool modified) {
        // Every edit marks the document, undoing one too; only a save clears it.
        if (modified)
            e->setModified(true);
        editorStatusChanged(e);
    });
    connect(e, &DocumentEditor::caretMoved, this, [this, e](TextPos) { editorStatusChanged(e); });
    connect(e, &DocumentEditor::overwriteModeChanged, this, [this, e](bool) { editorStatusChanged(e); });
    m_host.editorCreated(e);
    QTabWidget* tabs = m_host.documentTabs();
    // setCurrentIndex reports no change when addTab already made this tab current, so
    // SelectCurrentEditor is called directly as well.
    const int index = tabs->addTab(t, image(0), QString());
    tabs->setCurrentIndex(index);
    SelectCurrentEditor();
    m_host.documentStateChanged();
    return t;
}

// The host is told even when there is no editor left. Line numbers, encoding ticks, focus and the
// status bar follow only for a real one.
void Documents::SelectCurrentEditor()
{
    DocumentTab* t = currentTab();
    DocumentEditor* e = t ? t->editor() : nullptr;
    m_host.currentEditorChanged(e);
    if (!e)
        return;
    e->setLineNumbersVisible(m_host.showLineNumbers());
    const QString marker = e->encodingMarker();
    m_host.encodingTicks(marker == DocumentText::Iso, marker == DocumentText::Win);
    e->setFocus();
    UpdateStatusBar();
}

// The tab exists before the template is read. A read failure throws FileError and leaves the empty
// untitled tab; an empty path gives just that tab.
void Documents::NewDocument(const QString& templatePath)
{
    DocumentTab* t = AddDocumentTab();
    setCaption(t, Insertion::Untitled);
    t->setHint(Insertion::Untitled);
    if (templatePath.isEmpty())
        return;
    QString error;
    const auto bytes = TextFile::readBytes(templatePath, &error);
    if (!bytes)
        throw FileError((QStringLiteral("nie można odczytać pliku ") + templatePath + QStringLiteral(": ") + error)
                            .toStdString());
    t->editor()->loadText(DocumentText::decodePlain(*bytes));
}

// WithBackslash is applied to the project path only; without a project, the home folder is used as
// Qt gives it.
QString Documents::startFolder()
{
    const QString project = m_host.projectPath();
    return project.isEmpty() ? QDir::homePath() : WithBackslash(project);
}

// Save As passes keepOtherwise so an unknown extension keeps the current highlighter, while Open
// resets it to Web.
void Documents::applyHighlighterFor(DocumentTab* t, const QString& path, bool keepOtherwise)
{
    const auto kind = Highlighters::kindForExtension(FileExtension(fileNameOf(path)));
    if (kind)
        m_host.highlighters().apply(t->editor(), *kind);
    else if (!keepOtherwise)
        m_host.highlighters().apply(t->editor(), HighlighterKind::Web);
}

// Both the empty path and a cancelled dialog return with no tab made. The tab is added and shows
// the opening caption, repainted at once, before the possibly slow read. On a read failure the tab
// stays, captioned with the file name, and FileError is thrown.
void Documents::OpenDocument(const QString& given)
{
    QString path = given;
    if (path.isEmpty()) {
        Prompt::FileQuestion q;
        q.caption = QStringLiteral("Otwórz dokument:");
        q.folder = startFolder();
        q.filter = DocumentText::filterOf(DocumentText::openTypes());
        const auto chosen = Prompt::instance().openFile(m_host.dialogParent(), q);
        if (!chosen || chosen->isEmpty())
            return;
        path = *chosen;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        Prompt::instance().warning(m_host.dialogParent(), QStringLiteral("Brak pliku:"),
                                   QStringLiteral("Nie mogę zlokalizować wybranego przez Ciebie pliku. Być może plik "
                                                  "został usunięty, lub zapisany z inną nazwą."));
        return;
    }
    // The hint and the recent list hold the absolute path, and OpenFileUnderCaret later takes its
    // folder from that hint.
    path = info.absoluteFilePath();
    DocumentTab* t = AddDocumentTab();
    m_host.addRecentFile(path);
    applyHighlighterFor(t, path, false);
    setCaption(t, OpeningCaption);
    m_host.documentTabs()->repaint();
    t->setHint(path);
    QString error;
    const auto bytes = TextFile::readBytes(path, &error);
    setCaption(t, info.fileName());
    if (!bytes)
        throw FileError((QStringLiteral("nie można odczytać pliku ") + path + QStringLiteral(": ") + error)
                            .toStdString());
    DocumentText::Decoded decoded = DocumentText::decode(*bytes);
    DocumentEditor* e = t->editor();
    e->loadText(decoded.text);
    e->setEncodingMarker(decoded.marker);
    t->setUtf8Mark(decoded.utf8Mark);
    t->setUtf16(decoded.utf16);
    // Encoding ticks reflect only the current tab; SelectCurrentEditor sets them for others when
    // they are chosen.
    if (t == currentTab())
        m_host.encodingTicks(decoded.marker == DocumentText::Iso, decoded.marker == DocumentText::Win);
}

// There are three roads. An 8-bit marker writes the editor's UTF-8 straight through writeCodePage.
// Utf8 writes utf8Page, or utf16Page for UTF-16 files. When a character does not fit the code
// page, the text road runs: web and HTML text gets character references; otherwise the user may
// switch to UTF-8, and No writes nothing.
bool Documents::writeCurrent(const QString& path)
{
    DocumentTab* t = currentTab();
    if (!t)
        return false;
    DocumentEditor* e = t->editor();
    QString marker = e->encodingMarker();
    // Straight from the editor's bytes; characters the code page lacks take
    // the slower road through the text.
    // Nothing below changes the text while the view is in use.
    const QByteArrayView utf8 = e->utf8View();
    QString error;
    bool written = false;
    bool fits = true;
    if (marker != DocumentText::Utf8)
        written = DocumentText::writeCodePage(path, utf8, marker == DocumentText::Iso, &fits, &error);
    // Only the Utf8 marker reaches this. A code page write that failed on I/O is not retried and
    // goes to the error box.
    if (!written && fits && marker == DocumentText::Utf8) {
        const QByteArray page = t->utf16() == DocumentText::Utf16::None
            ? DocumentText::utf8Page(utf8, t->utf8Mark())
            : DocumentText::utf16Page(DocumentText::fileText(e->text()), t->utf16());
        written = TextFile::writeBytes(path, page, &error);
    }
    if (!fits) {
        QString text = DocumentText::fileText(e->text());
        const qsizetype bad = Codec::firstNot1250(text);
        // Nothing outside 1250 in the text itself: it is encoded again with the original marker.
        if (bad < 0) {
            // Nothing stranger than the code page after all.
        } else if (DocumentText::takesCharacterReferences(m_host.highlighters().kindOf(e))) {
            text = DocumentText::withCharacterReferences(text);
        } else {
            // Both halves of a surrogate pair are shown, so the sample is one whole character.
            const QString sample = text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1);
            if (!Prompt::instance().yesNo(
                    m_host.dialogParent(), QStringLiteral("Kodowanie znaków:"),
                    QStringLiteral("Dokument zawiera znaki, których nie można zapisać w jego stronie kodowej "
                                   "(na przykład „")
                        + sample
                        + QStringLiteral("”). Czy zapisać go w kodowaniu UTF-8?\r\rNIE - nie zapisuj dokumentu")))
                return false;
            marker = DocumentText::Utf8;
        }
        written = TextFile::writeBytes(path, DocumentText::encode(text, marker, t->utf8Mark()), &error);
    }
    if (!written) {
        ErrorBox::show(QStringLiteral("nie można zapisać pliku ") + path + QStringLiteral(": ") + error);
        return false;
    }
    // The marker changes only when the user chose UTF-8. Both ticks go off, since neither 8-bit
    // page applies now.
    if (marker != e->encodingMarker()) {
        e->setEncodingMarker(marker);
        if (t == currentTab())
            m_host.encodingTicks(false, false);
    }
    return true;
}

bool Documents::SaveEditorTextTo(const QString& path) { return writeCurrent(path); }

// An untitled document goes to Save As, which sets a real hint and comes back here.
bool Documents::SaveDocument()
{
    DocumentTab* t = currentTab();
    if (!t)
        return false;
    if (t->isUntitled())
        return SaveDocumentAs();
    // The modified state goes only once the file is there.
    if (!writeCurrent(t->hint()))
        return false;
    setImage(t, 0);
    t->editor()->setModified(false);
    m_host.documentStateChanged();
    templateLinkCheck(t);
    return true;
}

// Runs only for a caption of the form name.mtp whose name passes SafeName and has a links file in
// the template data folder. After a yes, the host gets the template path and the links file's
// lines.
void Documents::templateLinkCheck(DocumentTab* t)
{
    const QString cap = caption(t);
    if (!cap.endsWith(QStringLiteral(".mtp")))
        return;
    const QString name = cap.left(cap.size() - 4);
    if (!SafeName(name))
        return;
    const QString links = DataPaths::under(QStringLiteral("\\dane\\szablony\\") + name + QStringLiteral(".inf"));
    if (!QFileInfo(links).isFile())
        return;
    if (!Prompt::instance().yesNo(
            m_host.dialogParent(), QStringLiteral("Aktualizacja powiązań:"),
            QStringLiteral("Edytowany jest właśnie szablon, który posiada powiązania. Czy chcesz je uaktualnić ?")))
        return;
    const QString templatePath = DataPaths::under(QStringLiteral("\\dane\\szablony\\") + name + QStringLiteral(".mtp"));
    m_host.templateUpdate(templatePath, TextFile::splitLines(LoadTextFile(links)));
}

// The dialog's overwrite question covered the typed name only. The question is asked again when an
// extension was appended and that file exists. The hint, recent list and caption take the new name
// before SaveDocument writes it.
bool Documents::SaveDocumentAs()
{
    DocumentTab* t = currentTab();
    if (!t)
        return false;
    QStringList types;
    for (const DocumentText::FileType& type : DocumentText::saveTypes())
        types << type.text;
    Prompt::FileQuestion q;
    q.caption = kSaveCaption;
    q.folder = startFolder();
    q.filter = DocumentText::filterOf(types);
    const auto answer = Prompt::instance().saveFile(m_host.dialogParent(), q);
    if (!answer || answer->path().isEmpty())
        return false;
    const QString chosen = answer->path();
    const QString name = DocumentText::finalSaveName(chosen, answer->filterIndex);
    // The dialog asked about the name typed, not about this one.
    if (name != chosen && QFileInfo::exists(name)
        && !Prompt::instance().yesNo(m_host.dialogParent(), kSaveCaption,
                                     QStringLiteral("Plik \"") + name
                                         + QStringLiteral("\" już istnieje.\rCzy chcesz go zastąpić?")))
        return false;
    applyHighlighterFor(t, name, true);
    t->setHint(name);
    m_host.addRecentFile(name);
    setCaption(t, fileNameOf(name));
    return SaveDocument();
}

// Writes through SaveEditorTextTo alone, so the modified flag and icon stay as they were. The hint
// and caption switch to the template only after the write.
void Documents::SaveAsTemplate()
{
    DocumentTab* t = currentTab();
    if (!t)
        return;
    const QString caption = QStringLiteral("Zapisz jako szablon:");
    const auto name = Prompt::instance().inputText(m_host.dialogParent(), caption, QStringLiteral("Wprowadź nazwę nowego szablonu:"));
    if (!name || name->isEmpty())
        return;
    // The template stays in the template folder.
    if (!SafeName(*name)) {
        Prompt::instance().warning(m_host.dialogParent(), caption,
                                   QStringLiteral("Nazwa szablonu nie może zawierać znaków / ani \\, nie może też być "
                                                  "nazwą \".\" ani \"..\"."));
        return;
    }
    const QString path = DataPaths::under(QStringLiteral("\\dane\\szablony\\") + *name + QStringLiteral(".mtp"));
    if (!SaveEditorTextTo(path))
        return;
    t->setHint(path);
    setCaption(t, *name + QStringLiteral(".mtp"));
}

// Each tab is made current because SaveDocument works on the current tab only; untitled ones open
// the Save As dialog. Results are not checked, and the tab current at the start is selected again.
void Documents::SaveAll()
{
    QTabWidget* tabs = m_host.documentTabs();
    const int keep = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        SelectCurrentEditor();
        SaveDocument();
    }
    if (keep >= 0 && keep < tabs->count()) {
        tabs->setCurrentIndex(keep);
        SelectCurrentEditor();
    }
}

// The question is asked only for a tab with the modified icon. No, or a successful save, closes
// the tab; Cancel or a failed save keep it.
bool Documents::CloseDocument()
{
    m_host.showEditPage();
    QTabWidget* tabs = m_host.documentTabs();
    QWidget* page = tabs->currentWidget();
    if (!page)
        return false;
    auto* t = qobject_cast<DocumentTab*>(page);
    if (t && t->imageIndex() == 1) {
        const auto answer = Prompt::instance().yesNoCancel(
            m_host.dialogParent(), kQuestion,
            QStringLiteral("Dokument: \"") + caption(t)
                + QStringLiteral("\" był modyfikowany i nie został zapisany. Zapisać?"));
        if (answer == QMessageBox::Cancel)
            return false;
        // A save that did not happen keeps the text open.
        if (answer == QMessageBox::Yes && !SaveDocument())
            return false;
    }
    if (t && !t->isUntitled()) {
        // The preview file in the document's folder is deleted, when present, for titled documents
        // only.
        const QString preview = folderOf(t->hint()) + QStringLiteral("kestrune_temp.html");
        if (QFileInfo(preview).isFile())
            QFile::remove(preview);
    }
    if (t)
        m_host.editorClosing(t->editor());
    // The next tab becomes active, or the first after the last.
    const int index = tabs->indexOf(page);
    // The removed index is kept, so the next tab takes its place. Closing index 2 of three tabs
    // leaves two, and index 2 equals the count, so tab 0 becomes current.
    tabs->removeTab(index);
    if (tabs->count() > 0)
        tabs->setCurrentIndex(index < tabs->count() ? index : 0);
    // The page is deleted only after removal, once the tab widget no longer refers to it.
    delete page;
    if (tabs->count() > 0) {
        SelectCurrentEditor();
    } else {
        m_host.currentEditorChanged(nullptr);
        m_host.disableDocumentControls();
    }
    m_host.documentStateChanged();
    return true;
}

// One confirmation covers all tabs. Closing stops at the first document whose save question is
// cancelled or whose save fails; the result says whether every tab closed.
bool Documents::CloseAll()
{
    const int open = count();
    if (open == 0)
        return true;
    if (!Prompt::instance().yesNo(m_host.dialogParent(), QStringLiteral("Potrzebna zgoda:"),
                                  QStringLiteral("Czy chcesz zamknąć wszystkie otwarte dokumenty?")))
        return false;
    for (int i = 0; i < open && count() > 0; ++i)
        if (!CloseDocument())
            break;
    return count() == 0;
}

void Documents::FillTemplateFields()
{
    DocumentTab* t = currentTab();
    if (!t)
        return;
    DocumentEditor* e = t->editor();
    const QString mark = QStringLiteral("%%");
    // Each pair of "%%" encloses a field: the selection runs from the first mark's start to the
    // second's end. "%%Title%%" asks with the prompt "Title", and a cancelled prompt erases the
    // field.
    while (e->find(mark, {})) {
        const TextPos start = e->selectionStart();
        e->find(mark, {});
        e->setSelection(start, e->selectionEnd());
        const QString field = e->selectedText();
        const QString prompt = field.mid(2, field.size() - 4);
        const auto answer = Prompt::instance().inputText(m_host.dialogParent(), prompt, prompt);
        // The search goes on after the answer, so "%%" in it is no field.
        e->replaceSelection(answer.value_or(QString()));
    }
    // The cursor mark is deleted where it is found, and the tab icon is reset to unchanged.
    if (e->find(QStringLiteral("<!--CursorPleaseHere-->"), {}))
        e->deleteSelection();
    setImage(t, 0);
}

void Documents::markModified()
{
    DocumentTab* t = currentTab();
    if (!t)
        return;
    t->editor()->setModified(true);
    setImage(t, 1);
    UpdateStatusBar();
    m_host.documentStateChanged();
}

// For the current tab UpdateStatusBar sets the icon; other tabs get theirs straight from the
// editor's flag.
void Documents::editorStatusChanged(DocumentEditor* e)
{
    auto* t = qobject_cast<DocumentTab*>(e->parentWidget());
    if (!t)
        return;
    if (t == currentTab())
        UpdateStatusBar();
    else
        setImage(t, e->isModified() ? 1 : 0);
}

// Each status panel is optional. documentStateChanged fires only when the icon actually changed.
void Documents::UpdateStatusBar()
{
    DocumentTab* t = currentTab();
    if (!t)
        return;
    DocumentEditor* e = t->editor();
    const TextPos caret = e->caret();
    const bool modified = e->isModified();
    if (QLabel* p = m_host.statusPanel(0))
        p->setText(QStringLiteral("ln %1:zn %2").arg(caret.line).arg(caret.column));
    if (QLabel* p = m_host.statusPanel(1))
        p->setText(modified ? QStringLiteral("modyfikowany") : QStringLiteral("bez zmian"));
    if (QLabel* p = m_host.statusPanel(2))
        p->setText(e->overwriteMode() ? QStringLiteral("nadpisywanie") : QStringLiteral("wstawianie"));
    const int before = t->imageIndex();
    setImage(t, modified ? 1 : 0);
    if (before != t->imageIndex())
        m_host.documentStateChanged();
}

void Documents::convertEncoding(const QString& marker)
{
    DocumentEditor* e = currentEditor();
    if (!e)
        return;
    // The caret is saved before setText and put back after, so the whole-text replacement keeps
    // its place.
    const TextPos caret = e->caret();
    e->setText(Codec::isoToCp1250(e->text()));
    e->setCaret(caret);
    e->setEncodingMarker(marker);
    m_host.encodingTicks(marker == DocumentText::Iso, marker == DocumentText::Win);
}

void Documents::naisoExecute() { convertEncoding(DocumentText::Iso); }
void Documents::nacpExecute() { convertEncoding(DocumentText::Win); }

// Untitled documents have no folder to search. Each suffix is tried in order with the bare word
// first, and every existing match is opened, so one word can open several tabs.
void Documents::OpenFileUnderCaret()
{
    DocumentTab* t = currentTab();
    if (!t || t->isUntitled())
        return;
    const QString word = t->editor()->wordAtCaret();
    if (word.isEmpty() || !SafeName(word))
        return;
    const QString base = folderOf(t->hint()) + word;
    static const QStringList suffixes = {
        QString(),
        QStringLiteral(".php"),
        QStringLiteral(".php3"),
        QStringLiteral(".php4"),
        QStringLiteral(".inc"),
        QStringLiteral(".html"),
        QStringLiteral(".htm"),
        QStringLiteral(".js"),
        QStringLiteral(".txt"),
        QStringLiteral(".sql"),
    };
    for (const QString& suffix : suffixes)
        if (QFileInfo(base + suffix).isFile())
            OpenDocument(base + suffix);
}

void Documents::OpenFromFilePanel(const QString& path)
{
    // Files with no extension, or one in PanelSkippedExtensions, are ignored.
    const QString extension = FileExtension(fileNameOf(path));
    if (extension.isEmpty() || PanelSkippedExtensions.contains(extension))
        return;
    OpenDocument(path);
}

void Documents::registerCommands(CommandTable& table, std::function<QString()> defaultTemplate)
{
    // Each handler is a member of this object, and registration does not take ownership of it.
    table.setHandlers(this, {
                                {"Zapisz1Click", &Documents::SaveDocument},
                                {"Zapiszjako1Click", &Documents::SaveDocumentAs},
                                {"Zapiszjakoszablon1Click", &Documents::SaveAsTemplate},
                                {"Zapiszwszystkiedokumenty1Click", &Documents::SaveAll},
                                {"Zamknijplik1Click", &Documents::CloseDocument},
                                {"Zamknijwszytskie1Click", &Documents::CloseAll},
                                {"naisoExecute", &Documents::naisoExecute},
                                {"nacpExecute", &Documents::nacpExecute},
                                {"Otwrzplikpodkursorem1Click", &Documents::OpenFileUnderCaret},
                            });
    table.setHandler(QStringLiteral("Pusty1Click"), [this] { NewDocument({}); });
    table.setHandler(QStringLiteral("Otwrz1Click"), [this] { OpenDocument({}); });
    table.setHandler(QStringLiteral("Nowyzdomy1Click"), [this, defaultTemplate = std::move(defaultTemplate)] {
        // A template that cannot be read leaves its empty tab and fills nothing.
        NewDocument(defaultTemplate());
        FillTemplateFields();
    });
}
