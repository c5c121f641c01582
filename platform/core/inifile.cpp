/*
 * Holds a settings file as a vector of Line records. Each record points into the decoded text or,
 * once written, into strings of its own in m_own, so unchanged lines are saved exactly as they
 * were read. reload() reads at most kMaxBytes, picks UTF-8 or code page 1250, and splits the text
 * into lines. Lookups go through an index of section spans and per-section key tables; the index
 * is built lazily and dropped whenever lines shift. save() refuses after a read error; otherwise
 * it writes the lines encoded a piece at a time, and switches to UTF-8 when code page 1250 cannot
 * hold a value.
 */
#include "platform/core/inifile.h"

#include "platform/core/codec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>

namespace {

bool isAscii(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool hasNonAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The length of an unfinished UTF-8 sequence at the end of bytes (0 when the
// last character is whole).
qsizetype cutUtf8Tail(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    // E.g. for bytes ending E4 B8: at k=1 the continuation byte B8 is skipped, and at k=2 the lead
    // E4 needs 3, so 2 bytes are cut. A final ASCII byte or a whole sequence gives 0, and so do
    // more than three trailing continuation bytes.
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

QStringView eolText(int eol, QStringView usual)
{
    // Values other than 1 to 3 take usual, the file's prevailing line end.
    switch (eol) {
    case 1:
        return u"\r\n";
    case 2:
        return u"\n";
    case 3:
        return u"\r";
    }
    return usual;
}

} // namespace

// Sections and keys match when their case-folded forms are equal. Names are
// mostly ASCII, whose folded form is the lower case: those are compared and
// hashed without making the folded string.
bool operator==(const IniFile::Name& a, const IniFile::Name& b)
{
    // Equality must agree with qHash. ASCII names compare case-insensitively and hash their
    // lower-case copy; other names compare and hash their case-folded string, which for ASCII is
    // the same lower case.
    if (isAscii(a.text) && isAscii(b.text))
        return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
    return a.text.toString().toCaseFolded() == b.text.toString().toCaseFolded();
}

size_t qHash(const IniFile::Name& n, size_t seed)
{
    if (!isAscii(n.text))
        return qHash(n.text.toString().toCaseFolded(), seed);
    // The 64-entry inline buffer keeps short names off the heap. Only A to Z are shifted, which
    // matches the ASCII comparison in operator==.
    QVarLengthArray<char16_t, 64> lower(n.text.size());
    std::transform(n.text.begin(), n.text.end(), lower.begin(), [](QChar c) {
        return c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + 32) : c.unicode();
    });
    return qHash(QStringView(lower.data(), lower.size()), seed);
}

IniFile::IniFile(const QString& path)
    : m_path(path)
{
    reload();
}

bool IniFile::reload(QString* error)
{
    // All cached state is reset, so a missing file leaves an empty, unmodified document that
    // save() can create.
    dropIndex();
    m_lines.clear();
    m_own.clear();
    m_text.clear();
    m_tail.clear();
    m_utf8Text = false;
    m_modified = false;
    m_readError.clear();
    m_bom = false;
    const QFileInfo info(m_path);
    m_existed = info.exists();
    if (!m_existed)
        return true;
    QByteArray data;
    if (info.size() > kMaxBytes) {
        m_readError = tooLargeError(info.size());
    } else {
        QFile file(m_path);
        bool read = file.open(QIODevice::ReadOnly);
        // Up to the end, so a file that grew past the bound since is
        // refused too.
        qint64 n = 0;
        while (read && data.size() <= kMaxBytes) {
            const qsizetype at = data.size();
            // Each pass asks for the rest of the expected size, at least 64 KiB, then shrinks the
            // buffer to what was read. E.g. for a 100-byte file: a 65536-byte buffer, 100 bytes
            // read, then a read of 0 ends the loop with no error.
            data.resize(at + std::max<qsizetype>(info.size() - at, 64 * 1024));
            n = file.read(data.data() + at, data.size() - at);
            data.resize(at + std::max<qint64>(n, 0));
            if (n <= 0)
                break;
        }
        // n < 0 is a read failure; a size past kMaxBytes here means the file grew after it was
        // measured.
        if (!read || n < 0)
            m_readError = QStringLiteral("Nie można odczytać pliku %1: %2").arg(m_path, file.errorString());
        else if (data.size() > kMaxBytes)
            m_readError = tooLargeError(data.size());
    }
    if (!m_readError.isEmpty()) {
        if (error)
            *error = m_readError;
        return false;
    }

    // UTF-8 when the bytes after an optional mark are valid UTF-8 holding
    // more than ASCII (or behind the mark), also when the file was cut
    // inside its last character; that character reads as U+FFFD and its
    // bytes are kept for a save that leaves it last.
    const bool bom = data.startsWith("\xEF\xBB\xBF");
    const QByteArrayView body = QByteArrayView(data).sliced(bom ? 3 : 0);
    const qsizetype cut = cutUtf8Tail(body);
    const QByteArrayView whole = body.chopped(cut);
    // The mark is already sliced off, and decoding only whole keeps the cut tail out of the error
    // check.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    m_text = decoder.decode(whole);
    // Pure ASCII without a mark counts as code page 1250, which reads it the same way.
    m_utf8Text = !decoder.hasError() && (bom || hasNonAscii(whole));
    if (m_utf8Text) {
        m_encoding = TextFile::Encoding::Utf8;
        m_bom = bom;
        if (cut > 0) {
            m_tail = body.last(cut).toByteArray();
            m_text += QChar(QChar::ReplacementCharacter);
        }
    } else {
        m_encoding = TextFile::Encoding::Cp1250;
        // The fallback decodes all of data, mark bytes included, since every byte has a code page
        // 1250 character.
        m_text = Codec::decode1250(data);
    }
    m_finalEol = m_tail.isEmpty() && (m_text.isEmpty() || m_text.endsWith(u'\n') || m_text.endsWith(u'\r'));
    parse();
    return true;
}

QString IniFile::tooLargeError(qint64 size) const
{
    // Sizes are whole MiB rounded down, so 5.5 MiB shows as 5.
    return QStringLiteral("Plik %1 jest za duży na plik ustawień (%2 MiB, najwyżej %3 MiB).")
        .arg(m_path)
        .arg(size / (1024 * 1024))
        .arg(kMaxBytes / (1024 * 1024));
}

void IniFile::parse()
{
    int crlf = 0, lf = 0, cr = 0;
    const QChar* const text = m_text.constData();
    const int n = int(m_text.size());
    m_lines.reserve(size_t(QStringView(m_text).count(u'\n')) + 1);
    int start = 0;
    while (start < n) {
        int end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        Line line;
        line.from = start;
        line.length = end - start;
        start = end;
        if (end < n) {
            // A CR followed directly by an LF is one CR LF end; a lone CR or a lone LF also ends a
            // line.
            if (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') {
                line.eol = Line::CrLf;
                ++crlf;
                start += 2;
            } else {
                line.eol = text[end] == u'\r' ? Line::Cr : Line::Lf;
                ++(line.eol == Line::Cr ? cr : lf);
                start += 1;
            }
        }
        const QStringView r = rawOf(line);
        const QStringView t = r.trimmed();
        // Lines starting with ';' or '#' stay Other, and so does any line with no '=' or with
        // nothing before it, such as "=x".
        if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
            line.kind = Line::Section;
        } else if (t.isEmpty() || (t.front() != u';' && t.front() != u'#')) {
            const qsizetype eq = r.indexOf(u'=');
            if (eq >= 0 && !r.first(eq).trimmed().isEmpty())
                line.kind = Line::Pair;
        }
        m_lines.push_back(line);
    }
    // New lines take the line end most lines have (CR LF when none do).
    m_eol = lf > crlf && lf >= cr ? QStringLiteral("\n") : cr > crlf && cr > lf ? QStringLiteral("\r")
                                                                                : QStringLiteral("\r\n");
}

QStringView IniFile::rawOf(const Line& l) const
{
    // For own lines, from is an index into m_own, not an offset in the text.
    return l.own ? QStringView(m_own[size_t(l.from)].raw) : QStringView(m_text).sliced(l.from, l.length);
}

QStringView IniFile::nameOf(const Line& l) const
{
    if (l.own)
        return m_own[size_t(l.from)].name;
    const QStringView r = rawOf(l);
    // The name ends at the first '=', so "a = b=c" has the name "a" and the value "b=c".
    if (l.kind == Line::Pair)
        return r.first(r.indexOf(u'=')).trimmed();
    const QStringView t = r.trimmed();
    // E.g. "  [ Main ]  " gives "Main".
    return t.sliced(1, t.size() - 2).trimmed(); // within the brackets
}

QStringView IniFile::valueOf(const Line& l) const
{
    if (l.own)
        return m_own[size_t(l.from)].value;
    const QStringView r = rawOf(l);
    return r.sliced(r.indexOf(u'=') + 1).trimmed();
}

void IniFile::setEncoding(TextFile::Encoding encoding)
{
    if (m_encoding != encoding) {
        m_encoding = encoding;
        m_modified = true;
    }
}

void IniFile::buildIndex() const
{
    // Rebuilt on the next lookup after dropIndex; its members change even from const methods.
    if (m_indexed)
        return;
    dropIndex();
    for (int i = 0; i < int(m_lines.size()); ++i)
        indexLine(i);
    m_indexed = true;
}

void IniFile::dropIndex() const
{
    m_indexed = false;
    m_spans.clear();
    m_sectionIndex.clear();
    m_keyTables.clear();
}

void IniFile::indexLine(int i) const
{
    const Line& l = m_lines[size_t(i)];
    if (l.kind == Line::Section) {
        m_spans.push_back({i, i + 1});
        const Name name {nameOf(l)};
        // For a section written twice, the second copy gets its own span but is never found by
        // name.
        if (!m_sectionIndex.contains(name))
            m_sectionIndex.insert(name, int(m_spans.size()) - 1);
        return;
    }
    // Lines before the first section belong to none.
    if (m_spans.empty())
        return;
    Span& span = m_spans.back();
    span.end = i + 1;
    // Only spans whose key table findKey has already made are kept current here; the others are
    // scanned on demand.
    if (l.kind == Line::Pair && span.keys >= 0)
        indexKey(span, i);
}

void IniFile::indexKey(Span& span, int line) const
{
    // The first of a key given twice counts.
    QHash<Name, int>& keys = m_keyTables[size_t(span.keys)];
    const Name key {nameOf(m_lines[size_t(line)])};
    if (!keys.contains(key))
        keys.insert(key, line);
}

void IniFile::appendLine(const Line& line)
{
    m_lines.push_back(line);
    if (m_indexed)
        indexLine(int(m_lines.size()) - 1);
}

IniFile::Line IniFile::ownLine(Line::Kind kind, const QString& raw, const QString& name, const QString& value, Line::Eol eol)
{
    Line l;
    l.kind = kind;
    l.own = true;
    l.eol = eol;
    l.from = int(m_own.size());
    m_own.push_back({raw, name, value});
    return l;
}

int IniFile::findSpan(const QString& section) const
{
    buildIndex();
    return m_sectionIndex.value(Name {section}, -1);
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    const int spanIndex = findSpan(section);
    if (spanIndex < 0)
        return -1;
    Span& span = m_spans[size_t(spanIndex)];
    const Name name {key};
    // A section of at most kScannedLines lines is scanned on each lookup. A larger one gets a key
    // table, built on its first lookup and kept while the index lives. Both ways return the first
    // line of a repeated key.
    if (span.keys < 0 && span.end - span.header <= kScannedLines) {
        for (int i = span.header + 1; i < span.end; ++i) {
            const Line& l = m_lines[size_t(i)];
            if (l.kind == Line::Pair && Name {nameOf(l)} == name)
                return i;
        }
        return -1;
    }
    if (span.keys < 0) {
        span.keys = int(m_keyTables.size());
        m_keyTables.emplace_back();
        for (int i = span.header + 1; i < span.end; ++i)
            if (m_lines[size_t(i)].kind == Line::Pair)
                indexKey(span, i);
    }
    return m_keyTables[size_t(span.keys)].value(name, -1);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int i = findKey(section, key);
    return i < 0 ? def : valueOf(m_lines[size_t(i)]).toString();
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    const QString v = readString(section, key);
    // "0x1F" and "0X1f" both read as 31. An empty or non-numeric value, including a missing key,
    // gives def.
    const int n = v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16)
                                                                          : v.toInt(&ok);
    return ok ? n : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // Any nonzero number is true; a value that is not a number falls back to def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const int i = findKey(section, key);
    if (i >= 0) {
        Line& l = m_lines[size_t(i)];
        // Writing the value that is already there leaves the file unmodified.
        if (valueOf(l) == value)
            return;
        if (l.own) {
            m_own[size_t(l.from)].value = value;
        } else {
            // The line now holds its own strings, keeping its line end; the
            // index keeps it, it is the same line with the same key.
            l = ownLine(Line::Pair, {}, nameOf(l).toString(), value, l.eol);
        }
        m_modified = true;
        return;
    }
    const Line pair = ownLine(Line::Pair, {}, key, value);
    const int span = findSpan(section);
    if (span < 0) {
        // A missing section is added at the end of the file with its key. appendLine keeps a built
        // index current, since lines added at the end move no earlier line.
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
            // Inserting shifts every later line, so the index is dropped instead of patched.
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
        // Both parts are trimmed, so "a = b" comes back as "a=b".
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
    // Loops because each erase drops the index, after which the next section of that name is the
    // one found, so every copy is removed.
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
        // Only the first line of a repeated key is removed.
        m_lines.erase(m_lines.begin() + i);
        dropIndex();
        m_modified = true;
    }
}

TextFile::Encoding IniFile::savedEncoding() const
{
    if (m_encoding != TextFile::Encoding::Cp1250)
        return m_encoding;
    // A value the code page cannot hold turns the file into UTF-8 rather
    // than losing it. Text read as code page 1250 holds nothing else.
    const auto fits = [](QStringView s) { return std::all_of(s.begin(), s.end(), Codec::canEncode1250); };
    for (const Line& l : m_lines) {
        // Text lines read as code page 1250 always fit. So only own lines are checked, or every
        // line when a UTF-8 file has been switched to code page 1250.
        if (!l.own && !m_utf8Text)
            continue;
        if (l.own && l.kind == Line::Pair ? !fits(nameOf(l)) || !fits(valueOf(l)) : !fits(rawOf(l)))
            return TextFile::Encoding::Utf8;
    }
    return TextFile::Encoding::Cp1250;
}

bool IniFile::writeOut(const TextFile::PieceWriter& write) const
{
    const TextFile::Encoding enc = savedEncoding();
    const bool utf8 = enc == TextFile::Encoding::Utf8;
    // The mark is written back only if the file had one and is still saved as UTF-8.
    if (m_bom && utf8 && !write("\xEF\xBB\xBF"))
        return false;
    // Encoded a piece of lines at a time, so a large file is not held
    // again whole as text.
    QString piece;
    const auto flush = [&] {
        const bool ok = piece.isEmpty() || write(TextFile::encode(piece, enc));
        piece.resize(0);
        return ok;
    };
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        const bool last = i + 1 == m_lines.size();
        if (l.own && l.kind == Line::Pair)
            piece.append(nameOf(l)).append(u'=').append(valueOf(l));
        else if (last && !l.own && !m_tail.isEmpty() && utf8 && l.from + l.length == m_text.size()) {
            // The bytes of a cut last character go back only where they
            // were, at the very end; anywhere else they would make the file
            // invalid UTF-8.
            piece.append(rawOf(l).chopped(1));
            // The line's text ends with the added U+FFFD, which chopped(1) drops before the raw
            // tail bytes go out. No line end follows, matching a false m_finalEol.
            return flush() && write(m_tail);
        } else
            piece.append(rawOf(l));
        // Every line but the last gets a line end, even the old last line once keys were added
        // after it. The final line gets one only if the file had it.
        if (!last || m_finalEol)
            piece.append(eolText(l.eol, m_eol));
        // Flushes about every 64 Ki characters, so only one piece of encoded text is held at a
        // time.
        if (piece.size() >= 64 * 1024 && !flush())
            return false;
    }
    return flush();
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes;
    writeOut([&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

bool IniFile::save(QString* error)
{
    // A file we could not read would lose all it holds.
    if (!m_readError.isEmpty()) {
        if (error)
            *error = m_readError + QStringLiteral(" Zmiany nie zostały zapisane.");
        return false;
    }
    if (!TextFile::writeInPieces(
            m_path, [this](const TextFile::PieceWriter& write) { return writeOut(write); }, error))
        return false;
    // The file is marked saved and existing only after every piece was written.
    m_modified = false;
    m_existed = true;
    return true;
}
