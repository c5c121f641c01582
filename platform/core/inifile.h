#pragma once

#include "platform/core/textfile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Ini files whose format the programs define. Sections and keys match
// without regard to case; the order of lines, comments and lines we do not
// understand are kept; values are taken raw (only blanks around key and
// value are trimmed; no quotes or escapes are interpreted). Each line keeps
// its own line end (CR LF, LF or a lone CR); new lines take the file's most
// common one. A file that is valid UTF-8 with non-ASCII bytes (also one cut
// inside its last character) stays UTF-8, any other is code page 1250, and
// new files are code page 1250 with CR LF line ends. Changes stay in memory
// until save(), which writes the whole file or nothing. A file that exists
// but cannot be read (or is larger than kMaxBytes) is never overwritten.
class IniFile {
public:
    explicit IniFile(const QString& path);

    // Ini files are small; a larger one is refused before it is read.
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

    const QString& path() const { return m_path; }
    bool existed() const { return m_existed; }
    // Re-reads the file; false (with the reason) when it exists but cannot be read.
    bool reload(QString* error = nullptr);
    // Why the file could not be read at the last (re)load; empty when it was.
    const QString& readError() const { return m_readError; }
    bool save(QString* error = nullptr);
    bool modified() const { return m_modified; }

    TextFile::Encoding encoding() const { return m_encoding; }
    void setEncoding(TextFile::Encoding encoding);

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    bool readBool(const QString& section, const QString& key, bool def = false) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // "key=value" for every key of the section, in file order.
    QStringList sectionValues(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // The bytes save() would write.
    QByteArray toBytes() const;

private:
    struct Line {
        enum Kind { Other,
                    Section,
                    Pair } kind
            = Other;
        // The line as read (without its line end): a stretch of the file's
        // text, or for a line added since, its own.
        qsizetype rawFrom = -1;
        qsizetype rawLength = 0;
        QString raw;
        QString eol; // its own line end; empty: the file's usual one
        QByteArray tail; // bytes of a UTF-8 character cut off by the file's end
        QString name; // section name or key
        QString value; // for pairs
        bool dirty = false;
        // Whether the key index gives this line for its key.
        mutable bool firstOfKey = false;
    };

    void parse(const QString& text, const QByteArray& tail);
    int findSection(const QString& section) const; // index of the header line, -1 if none
    int sectionEnd(int header) const; // index after the last line of the section
    int findKey(const QString& section, const QString& key) const;
    QStringList pairs(const QString& section, bool withValues) const;
    // Lines added after the last one keep the index; any other change of
    // the line list drops it, and the next look-up builds it again.
    void buildIndex() const;
    void dropIndex()
    {
        m_indexed = false;
        m_lastKeyLine = -1;
    }
    void indexKey(int header, const QString& key, int line) const;
    void appendLine(const Line& line);
    QStringView rawOf(const Line& l) const
    {
        return l.rawFrom < 0 ? QStringView(l.raw) : QStringView(m_text).mid(l.rawFrom, l.rawLength);
    }

    QString m_path;
    QString m_text; // the file as read; lines hold stretches of it
    std::vector<Line> m_lines;
    TextFile::Encoding m_encoding = TextFile::Encoding::Cp1250;
    QString m_eol = QStringLiteral("\r\n");
    bool m_finalEol = true;
    bool m_bom = false;
    QString m_readError;
    bool m_existed = false;
    bool m_modified = false;

    // Look-ups by lower-case name, so a file of many thousand keys is not
    // scanned once for every key read or written.
    mutable bool m_indexed = false;
    mutable QHash<QString, int> m_sectionIndex; // first header of each section
    mutable QHash<int, int> m_sectionEnds; // header -> index after its last line
    mutable int m_lastHeader = -1; // the header of the section the file ends in
    // A key of the first header of its section; the key folded.
    struct KeyId {
        int header;
        QString key;
        bool operator==(const KeyId&) const = default;
        friend size_t qHash(const KeyId& id, size_t seed) { return qHashMulti(seed, id.header, id.key); }
    };
    mutable QHash<KeyId, int> m_keyIndex; // -> the key's first line in that section
    mutable int m_lastKeyLine = -1; // the line of the last key found
};
