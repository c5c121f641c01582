#include "platform/core/inifile.h"

#include "platform/core/codec.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Sections and keys match without regard to case, as compare(…, CaseInsensitive) does.
QString folded(const QString& name) { return name.toCaseFolded(); }

// The length of an unfinished UTF-8 sequence at the end of bytes (0 when the
// last character is whole).
bool hasNonAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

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
    m_text.clear();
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
    parse(m_text, tail);
    return true;
}

void IniFile::parse(const QString& text, const QByteArray& tail)
{
    int crlf = 0, lf = 0, cr = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar* const chars = text.constData();
    // Room for every line at once: a line end is one or two of these.
    m_lines.reserve(size_t(text.count(u'\n') + text.count(u'\r') + 1));
    while (start < n) {
        qsizetype end = start;
        while (end < n && chars[end] != u'\r' && chars[end] != u'\n')
            ++end;
        Line line;
        line.rawFrom = start;
        line.rawLength = end - start;
        if (end < n) {
            if (chars[end] == u'\r' && end + 1 < n && chars[end + 1] == u'\n') {
                line.eol = QStringLiteral("\r\n");
                ++crlf;
            } else if (chars[end] == u'\r') {
                line.eol = QStringLiteral("\r");
                ++cr;
            } else {
                line.eol = QStringLiteral("\n");
                ++lf;
            }
        } else {
            line.tail = tail; // the text's last character stands for these bytes
        }
        start = end + line.eol.size();
        const QStringView r = QStringView(text).mid(line.rawFrom, line.rawLength);
        const QStringView t = r.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2) {
            line.kind = Line::Section;
            line.name = t.mid(1, t.size() - 2).trimmed().toString();
        } else if (!t.startsWith(u';') && !t.startsWith(u'#') && t.contains(u'=')) {
            const qsizetype eq = r.indexOf(u'=');
            const QStringView key = r.left(eq).trimmed();
            if (!key.isEmpty()) {
                line.kind = Line::Pair;
                line.name = key.toString();
                line.value = r.mid(eq + 1).trimmed().toString();
            }
        }
        m_lines.push_back(std::move(line));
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

void IniFile::buildIndex() const
{
    if (m_indexed)
        return;
    m_sectionIndex.clear();
    m_sectionEnds.clear();
    m_keyIndex.clear();
    m_keyIndex.reserve(qsizetype(m_lines.size()));
    int header = -1;
    bool first = false; // whether this header is the first of its name
    m_lastKeyLine = -1;
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line& l = m_lines[i];
        l.firstOfKey = false;
        if (l.kind == Line::Section) {
            if (header >= 0)
                m_sectionEnds.insert(header, i);
            header = i;
            const QString sectionName = folded(l.name);
            first = !m_sectionIndex.contains(sectionName);
            if (first)
                m_sectionIndex.insert(sectionName, i);
        } else if (l.kind == Line::Pair && header >= 0 && first) {
            indexKey(header, l.name, i);
        }
    }
    if (header >= 0)
        m_sectionEnds.insert(header, int(m_lines.size()));
    m_lastHeader = header;
    m_indexed = true;
}

void IniFile::indexKey(int header, const QString& key, int line) const
{
    // The first of a key given twice counts.
    // One look-up: a pair never stands on line 0, so 0 is "not there yet".
    int& first = m_keyIndex[KeyId {header, folded(key)}];
    if (first == 0) {
        first = line;
        m_lines[size_t(line)].firstOfKey = true;
    }
}

void IniFile::appendLine(const Line& line)
{
    const int at = int(m_lines.size());
    m_lines.push_back(line);
    if (!m_indexed)
        return;
    if (line.kind == Line::Section) {
        const QString name = folded(line.name);
        if (!m_sectionIndex.contains(name))
            m_sectionIndex.insert(name, at);
        m_sectionEnds.insert(at, at + 1);
        m_lastHeader = at;
    } else {
        // The line joins the last section, if any.
        const int lastHeader = m_lastHeader;
        if (lastHeader >= 0) {
            m_sectionEnds[lastHeader] = at + 1;
            if (line.kind == Line::Pair && m_sectionIndex.value(folded(m_lines[lastHeader].name), -1) == lastHeader)
                indexKey(lastHeader, line.name, at);
        }
    }
}

int IniFile::findSection(const QString& section) const
{
    buildIndex();
    return m_sectionIndex.value(folded(section), -1);
}

int IniFile::sectionEnd(int header) const
{
    buildIndex();
    return m_sectionEnds.value(header, int(m_lines.size()));
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    if (header < 0)
        return -1;
    const QString wanted = folded(key);
    // Keys are mostly read in the order they stand: the next pair after the
    // last key found is tried before the index, which for a large file is
    // a look-up far away in memory.
    if (m_lastKeyLine > header) {
        const int end = sectionEnd(header);
        for (int i = m_lastKeyLine + 1; i < end && i <= m_lastKeyLine + 4; ++i) {
            const Line& l = m_lines[size_t(i)];
            if (l.kind != Line::Pair)
                continue;
            if (l.firstOfKey && folded(l.name) == wanted) {
                m_lastKeyLine = i;
                return i;
            }
            break;
        }
    }
    const int i = m_keyIndex.value(KeyId {header, wanted}, -1);
    if (i >= 0)
        m_lastKeyLine = i;
    return i;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int i = findKey(section, key);
    return i < 0 ? def : m_lines[i].value;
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
        if (m_lines[i].value == value)
            return;
        m_lines[i].value = value;
        m_lines[i].dirty = true;
        m_modified = true;
        return;
    }
    Line pair;
    pair.kind = Line::Pair;
    pair.name = key;
    pair.value = value;
    pair.dirty = true;
    int header = findSection(section);
    if (header < 0) {
        Line head;
        head.kind = Line::Section;
        head.name = section;
        head.raw = QLatin1Char('[') + section + QLatin1Char(']');
        appendLine(head);
        appendLine(pair);
    } else {
        int at = sectionEnd(header);
        // New keys go after the section's last key, before its trailing blank lines.
        while (at > header + 1 && m_lines[at - 1].kind == Line::Other && rawOf(m_lines[at - 1]).trimmed().isEmpty())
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
            out << l.name;
    return out;
}

QStringList IniFile::pairs(const QString& section, bool withValues) const
{
    QStringList out;
    const int header = findSection(section);
    if (header < 0)
        return out;
    for (int i = header + 1, end = sectionEnd(header); i < end; ++i)
        if (m_lines[i].kind == Line::Pair)
            out << (withValues ? m_lines[i].name + QLatin1Char('=') + m_lines[i].value : m_lines[i].name);
    return out;
}

QStringList IniFile::keys(const QString& section) const { return pairs(section, false); }

QStringList IniFile::sectionValues(const QString& section) const { return pairs(section, true); }

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

void IniFile::eraseSection(const QString& section)
{
    int header;
    while ((header = findSection(section)) >= 0) {
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + sectionEnd(header));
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
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.dirty)
            text += l.name + QLatin1Char('=') + l.value;
        else
            text += rawOf(l);
        if (i + 1 < m_lines.size() || m_finalEol)
            text += l.eol.isEmpty() ? m_eol : l.eol;
    }
    // A value the code page cannot hold turns the file into UTF-8 rather than losing it.
    const auto enc = m_encoding == TextFile::Encoding::Cp1250 && Codec::firstNot1250(text) >= 0
        ? TextFile::Encoding::Utf8
        : m_encoding;
    const QByteArray prefix = m_bom && enc == TextFile::Encoding::Utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    // The bytes of a cut last character go back only where they were, at
    // the very end; anywhere else they would make the file invalid UTF-8.
    const Line* last = m_lines.empty() ? nullptr : &m_lines.back();
    if (last && !last->tail.isEmpty() && !last->dirty && !m_finalEol && enc == TextFile::Encoding::Utf8)
        return prefix + TextFile::encode(text.chopped(1), enc) + last->tail;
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
