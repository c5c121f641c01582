#include "platform/core/inifile.h"

#include "platform/core/codec.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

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

bool hasNonAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The length of an unfinished UTF-8 sequence at the end of bytes (0 when the
// last character is whole).
qsizetype cutUtf8Tail(const QByteArray& bytes)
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

} // namespace

IniFile::IniFile(const QString& path)
    : m_path(path)
{
    reload();
}

bool IniFile::reload(QString* error)
{
    m_lines.clear();
    m_own.clear();
    m_text.clear();
    m_tail.clear();
    dropIndex();
    m_modified = false;
    m_readError.clear();
    m_bom = false;
    const QFileInfo info(m_path);
    m_existed = info.exists();
    if (!m_existed)
        return true;
    if (info.size() > kMaxBytes) {
        m_readError = QStringLiteral("Plik %1 jest za duży na plik ustawień (%2 MiB, najwyżej %3 MiB).")
                          .arg(m_path)
                          .arg(info.size() / (1024 * 1024))
                          .arg(kMaxBytes / (1024 * 1024));
        if (error)
            *error = m_readError;
        return false;
    }
    QString readError;
    const auto bytes = TextFile::readBytes(m_path, &readError);
    if (!bytes) {
        m_readError = QStringLiteral("Nie można odczytać pliku %1: %2").arg(m_path, readError);
        if (error)
            *error = m_readError;
        return false;
    }
    const QByteArray& data = *bytes;
    // UTF-8 when the bytes after an optional mark are valid UTF-8 holding
    // more than ASCII (or behind the mark), also when the file was cut
    // inside its last character; that character reads as U+FFFD and its
    // bytes are kept for a save that leaves it last.
    const bool bom = data.startsWith("\xEF\xBB\xBF");
    const QByteArray body = bom ? data.mid(3) : data;
    const qsizetype cut = cutUtf8Tail(body);
    const QByteArray whole = body.left(body.size() - cut);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(whole);
    const bool utf8 = !decoder.hasError() && (bom || hasNonAscii(whole));
    QByteArray tail;
    if (utf8) {
        m_encoding = TextFile::Encoding::Utf8;
        m_bom = bom;
        if (cut > 0) {
            tail = body.right(cut);
            text += QChar(QChar::ReplacementCharacter);
        }
    } else {
        m_encoding = TextFile::Encoding::Cp1250;
        text = Codec::decode1250(data);
    }
    m_finalEol = tail.isEmpty() && (text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r'));
    m_text = text;
    m_tail = tail;
    parse(m_text);
    return true;
}

void IniFile::parse(const QString& text)
{
    int crlf = 0, lf = 0, cr = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar* const chars = text.constData();
    // Room for the lines at once (a file mixing line ends grows it once more).
    m_lines.reserve(size_t(std::max(text.count(u'\n'), text.count(u'\r')) + 1));
    while (start < n) {
        qsizetype end = start;
        while (end < n && chars[end] != u'\r' && chars[end] != u'\n')
            ++end;
        Line line;
        line.from = quint32(start);
        line.length = quint32(end - start);
        qsizetype eolLength = 0;
        if (end < n) {
            if (chars[end] == u'\r' && end + 1 < n && chars[end + 1] == u'\n') {
                line.eol = Line::CrLf;
                eolLength = 2;
                ++crlf;
            } else if (chars[end] == u'\r') {
                line.eol = Line::Cr;
                eolLength = 1;
                ++cr;
            } else {
                line.eol = Line::Lf;
                eolLength = 1;
                ++lf;
            }
        } else {
            line.tail = !m_tail.isEmpty(); // the text's last character stands for these bytes
        }
        const QStringView r(chars + start, end - start);
        const QStringView t = r.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2) {
            line.kind = Line::Section;
        } else if (!t.startsWith(u';') && !t.startsWith(u'#')) {
            const qsizetype eq = r.indexOf(u'=');
            if (eq >= 0 && !r.left(eq).trimmed().isEmpty()) {
                line.kind = Line::Pair;
                line.eq = quint32(eq);
            }
        }
        m_lines.push_back(line);
        start = end + eolLength;
    }
    // New lines take the line end most lines have (CR LF when none do).
    m_eol = lf > crlf && lf >= cr ? QStringLiteral("\n") : cr > crlf && cr > lf ? QStringLiteral("\r")
                                                                                : QStringLiteral("\r\n");
}

void IniFile::setEncoding(TextFile::Encoding encoding)
{
    if (m_encoding != encoding) {
        m_encoding = encoding;
        m_modified = true;
    }
}

void IniFile::Table::reserve(qsizetype n)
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
int IniFile::Table::find(quint32 hash, Same same) const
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

void IniFile::Table::insert(quint32 hash, int value)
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

void IniFile::buildIndex() const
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

void IniFile::addSpan(int header) const
{
    const QStringView name = nameOf(m_lines[size_t(header)]);
    const quint32 hash = foldedHash(name);
    const bool first = m_sectionIndex.find(hash, [&](int s) {
        return sameFolded(nameOf(m_lines[size_t(m_spans[size_t(s)].header)]), name);
    }) < 0;
    m_spans.push_back({header, header + 1, first});
    if (first)
        m_sectionIndex.insert(hash, int(m_spans.size()) - 1);
}

void IniFile::indexKeys(Span& span) const
{
    span.keys = int(m_keyTables.size());
    m_keyTables.emplace_back();
    m_keyTables.back().reserve(span.end - span.header);
    for (int i = span.header + 1; i < span.end; ++i)
        if (m_lines[size_t(i)].kind == Line::Pair)
            indexKey(span, i);
}

void IniFile::indexKey(const Span& span, int line) const
{
    // The first of a key given twice counts.
    Table& keys = m_keyTables[size_t(span.keys)];
    const Line& l = m_lines[size_t(line)];
    const QStringView key = nameOf(l);
    const quint32 hash = foldedHash(key);
    const bool known = keys.find(hash, [&](int k) { return sameFolded(nameOf(m_lines[size_t(k)]), key); }) >= 0;
    if (!known) {
        keys.insert(hash, line);
        l.firstOfKey = true;
    }
}

void IniFile::appendLine(const Line& line)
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

QStringView IniFile::nameOf(const Line& l) const
{
    if (l.own)
        return m_own[l.from].name;
    const QStringView r = QStringView(m_text).mid(l.from, l.length);
    if (l.kind == Line::Pair)
        return r.left(l.eq).trimmed();
    const QStringView t = r.trimmed();
    return t.mid(1, t.size() - 2).trimmed(); // within the brackets
}

QStringView IniFile::valueOf(const Line& l) const
{
    if (l.own)
        return m_own[l.from].value;
    return QStringView(m_text).mid(l.from, l.length).mid(l.eq + 1).trimmed();
}

IniFile::Line IniFile::ownLine(Line::Kind kind, const QString& raw, const QString& name, const QString& value)
{
    Line l;
    l.kind = kind;
    l.own = true;
    l.from = quint32(m_own.size());
    m_own.push_back({raw, name, value});
    return l;
}

int IniFile::findSpan(const QString& section) const
{
    buildIndex();
    const QStringView name(section);
    // Readers mostly ask for the same section many times over.
    if (m_lastSpan >= 0 && sameFolded(nameOf(m_lines[size_t(m_spans[size_t(m_lastSpan)].header)]), name))
        return m_lastSpan;
    const int span = m_sectionIndex.find(foldedHash(name), [&](int s) {
        return sameFolded(nameOf(m_lines[size_t(m_spans[size_t(s)].header)]), name);
    });
    if (span >= 0)
        m_lastSpan = span;
    return span;
}

int IniFile::findKeyIn(int spanIndex, QStringView key) const
{
    Span& s = m_spans[size_t(spanIndex)];
    if (s.keys < 0 && s.end - s.header <= kScannedLines) {
        for (int i = s.header + 1; i < s.end; ++i) {
            const Line& l = m_lines[size_t(i)];
            if (l.kind == Line::Pair && sameFolded(nameOf(l), key))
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
            if (l.firstOfKey && sameFolded(nameOf(l), key)) {
                m_lastKeyLine = i;
                return i;
            }
            break;
        }
    }
    if (s.keys < 0)
        indexKeys(s);
    const int i = m_keyTables[size_t(s.keys)].find(foldedHash(key), [&](int k) { return sameFolded(nameOf(m_lines[size_t(k)]), key); });
    if (i >= 0)
        m_lastKeyLine = i;
    return i;
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    const int span = findSpan(section);
    return span < 0 ? -1 : findKeyIn(span, key);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return def;
    const Line& l = m_lines[size_t(i)];
    return l.own ? m_own[l.from].value : valueOf(l).toString();
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    const QString v = readString(section, key);
    const int n = v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16)
                                                                          : v.toInt(&ok);
    return ok ? n : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const int i = findKey(section, key);
    if (i >= 0) {
        Line& l = m_lines[size_t(i)];
        if (valueOf(l) == value)
            return;
        if (l.own) {
            m_own[l.from].value = value;
        } else {
            // The line now holds its own strings; the index keeps it, it is
            // the same line with the same key.
            const Line was = l;
            l = ownLine(Line::Pair, {}, nameOf(was).toString(), value);
            l.eol = was.eol;
            l.tail = was.tail;
            l.firstOfKey = was.firstOfKey;
        }
        l.dirty = true;
        m_modified = true;
        return;
    }
    Line pair = ownLine(Line::Pair, {}, key, value);
    pair.dirty = true;
    const int span = findSpan(section);
    if (span < 0) {
        appendLine(ownLine(Line::Section, QLatin1Char('[') + section + QLatin1Char(']'), section, {}));
        appendLine(pair);
    } else {
        const int header = m_spans[size_t(span)].header;
        int at = m_spans[size_t(span)].end;
        // New keys go after the section's last key, before its trailing blank lines.
        while (at > header + 1 && m_lines[size_t(at - 1)].kind == Line::Other && rawOf(m_lines[size_t(at - 1)]).trimmed().isEmpty())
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

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (l.kind == Line::Section)
            out << nameOf(l).toString();
    return out;
}

void IniFile::forEachPair(const QString& section, const std::function<void(QStringView, QStringView)>& visit) const
{
    const int span = findSpan(section);
    if (span < 0)
        return;
    for (int i = m_spans[size_t(span)].header + 1, end = m_spans[size_t(span)].end; i < end; ++i) {
        const Line& l = m_lines[size_t(i)];
        if (l.kind == Line::Pair)
            visit(nameOf(l), valueOf(l));
    }
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    forEachPair(section, [&](QStringView key, QStringView) { out << key.toString(); });
    return out;
}

QStringList IniFile::sectionValues(const QString& section) const
{
    QStringList out;
    forEachPair(section, [&](QStringView key, QStringView value) {
        QString pair;
        pair.reserve(key.size() + 1 + value.size());
        out << pair.append(key).append(QLatin1Char('=')).append(value);
    });
    return out;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSpan(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

void IniFile::eraseSection(const QString& section)
{
    int span;
    while ((span = findSpan(section)) >= 0) {
        m_lines.erase(m_lines.begin() + m_spans[size_t(span)].header, m_lines.begin() + m_spans[size_t(span)].end);
        dropIndex();
        m_modified = true;
    }
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const int i = findKey(section, key);
    if (i >= 0) {
        m_lines.erase(m_lines.begin() + i);
        dropIndex();
        m_modified = true;
    }
}

QByteArray IniFile::toBytes() const
{
    QString text;
    text.reserve(m_text.size() + 64);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.dirty)
            text.append(nameOf(l)).append(QLatin1Char('=')).append(valueOf(l));
        else
            text.append(rawOf(l));
        if (i + 1 < m_lines.size() || m_finalEol) {
            switch (l.eol) {
            case Line::Usual:
                text += m_eol;
                break;
            case Line::CrLf:
                text += QLatin1String("\r\n");
                break;
            case Line::Lf:
                text += QLatin1Char('\n');
                break;
            case Line::Cr:
                text += QLatin1Char('\r');
                break;
            }
        }
    }
    // A value the code page cannot hold turns the file into UTF-8 rather than losing it.
    const auto enc = m_encoding == TextFile::Encoding::Cp1250 && Codec::firstNot1250(text) >= 0
        ? TextFile::Encoding::Utf8
        : m_encoding;
    const QByteArray prefix = m_bom && enc == TextFile::Encoding::Utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    // The bytes of a cut last character go back only where they were, at
    // the very end; anywhere else they would make the file invalid UTF-8.
    const Line* last = m_lines.empty() ? nullptr : &m_lines.back();
    if (last && last->tail && !last->dirty && !m_finalEol && enc == TextFile::Encoding::Utf8)
        return prefix + TextFile::encode(text.chopped(1), enc) + m_tail;
    return prefix + TextFile::encode(text, enc);
}

bool IniFile::save(QString* error)
{
    // A file we could not read would lose all it holds.
    if (!m_readError.isEmpty()) {
        if (error)
            *error = m_readError + QStringLiteral(" Zmiany nie zostały zapisane.");
        return false;
    }
    if (!TextFile::writeBytes(m_path, toBytes(), error))
        return false;
    m_modified = false;
    m_existed = true;
    return true;
}
