#include "platform/core/inifile.h"

#include "platform/core/codec.h"

#include <QFileInfo>

namespace {

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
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
    m_modified = false;
    m_existed = QFileInfo::exists(m_path);
    if (!m_existed)
        return true;
    const auto bytes = TextFile::readBytes(m_path, error);
    if (!bytes)
        return false;
    QByteArray data = *bytes;
    m_encoding = Codec::looksUtf8(data) ? TextFile::Encoding::Utf8 : TextFile::Encoding::Cp1250;
    const QString text = TextFile::decode(data, m_encoding);
    m_eol = text.contains(QStringLiteral("\r\n")) || !text.contains(u'\n') ? QStringLiteral("\r\n")
                                                                           : QStringLiteral("\n");
    m_finalEol = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
    parse(text);
    return true;
}

void IniFile::parse(const QString& text)
{
    QString body = text;
    if (body.endsWith(m_eol))
        body.chop(m_eol.size());
    if (text.isEmpty())
        return;
    const QStringList raw = body.split(m_eol);
    for (const QString& r : raw) {
        Line line;
        line.raw = r;
        const QString t = r.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2) {
            line.kind = Line::Section;
            line.name = t.mid(1, t.size() - 2).trimmed();
        } else if (!t.startsWith(u';') && !t.startsWith(u'#') && t.contains(u'=')) {
            const qsizetype eq = r.indexOf(u'=');
            const QString key = r.left(eq).trimmed();
            if (!key.isEmpty()) {
                line.kind = Line::Pair;
                line.name = key;
                line.value = r.mid(eq + 1).trimmed();
            }
        }
        m_lines.push_back(line);
    }
}

void IniFile::setEncoding(TextFile::Encoding encoding)
{
    if (m_encoding != encoding) {
        m_encoding = encoding;
        m_modified = true;
    }
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < int(m_lines.size()); ++i)
        if (m_lines[i].kind == Line::Section && same(m_lines[i].name, section))
            return i;
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < int(m_lines.size()) && m_lines[i].kind != Line::Section)
        ++i;
    return i;
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    if (header < 0)
        return -1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Pair && same(m_lines[i].name, key))
            return i;
    return -1;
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
        m_lines.push_back(head);
        m_lines.push_back(pair);
    } else {
        int at = sectionEnd(header);
        // New keys go after the section's last key, before its trailing blank lines.
        while (at > header + 1 && m_lines[at - 1].kind == Line::Other && m_lines[at - 1].raw.trimmed().isEmpty())
            --at;
        m_lines.insert(m_lines.begin() + at, pair);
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
        m_modified = true;
    }
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const int i = findKey(section, key);
    if (i >= 0) {
        m_lines.erase(m_lines.begin() + i);
        m_modified = true;
    }
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        text += l.dirty ? l.name + QLatin1Char('=') + l.value : l.raw;
        if (i + 1 < m_lines.size() || m_finalEol)
            text += m_eol;
    }
    // A value the code page cannot hold turns the file into UTF-8 rather than losing it.
    const auto enc = m_encoding == TextFile::Encoding::Cp1250 && Codec::firstNot1250(text) >= 0
        ? TextFile::Encoding::Utf8
        : m_encoding;
    return TextFile::encode(text, enc);
}

bool IniFile::save(QString* error)
{
    if (!TextFile::writeBytes(m_path, toBytes(), error))
        return false;
    m_modified = false;
    m_existed = true;
    return true;
}
