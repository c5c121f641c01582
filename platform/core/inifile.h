#pragma once

#include "platform/core/textfile.h"

#include <QString>
#include <QStringList>

#include <functional>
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
    // Every key of the section with its value, in file order, without
    // making strings; the views last while the call does.
    void forEachPair(const QString& section, const std::function<void(QStringView key, QStringView value)>& visit) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // The bytes save() would write.
    QByteArray toBytes() const;

private:
    // A line is a stretch of the file's text, its name and value found
    // again within it when asked; a line added or changed since holds its
    // own strings (in m_own). Kept small, as a large file has millions.
    struct Line {
        enum Kind { Other,
                    Section,
                    Pair };
        enum Eol { Usual, // the file's usual one
                   CrLf,
                   Lf,
                   Cr };
        // In m_text; for a line of its own, from is its index in m_own.
        quint32 from = 0;
        quint32 length = 0;
        quint32 eq = 0; // for pairs, where in the line the first '=' stands
        Kind kind : 3 = Other;
        Eol eol : 3 = Usual;
        bool own : 1 = false;
        bool dirty : 1 = false; // written back as name=value
        bool tail : 1 = false; // stands for the bytes of a UTF-8 character cut off by the file's end
        // Whether the key index gives this line for its key.
        mutable bool firstOfKey : 1 = false;
    };
    static_assert(sizeof(Line) <= 16);
    struct Own {
        QString raw;
        QString name;
        QString value;
    };
    // Open addressing by the hash of a folded name; value -1 is empty.
    struct Slot {
        quint32 hash;
        qint32 value;
    };
    struct Table {
        std::vector<Slot> cells;
        qsizetype used = 0;
        void clear()
        {
            cells.clear();
            used = 0;
        }
        void reserve(qsizetype n);
        template<class Same> int find(quint32 hash, Same same) const;
        void insert(quint32 hash, int value);
    };

    // A section as the index sees it: its header and the index after its
    // last line; only the first section of a name is looked into. A short
    // one is searched line by line; a longer one gets a table of its keys
    // when one is first looked up in it.
    struct Span {
        int header;
        int end;
        bool first;
        int keys = -1; // its table in m_keyTables (key -> the first line of that key)
    };
    static constexpr int kScannedLines = 16;

    void parse(const QString& text);
    int findSpan(const QString& section) const; // index in m_spans, -1 if none
    int findKey(const QString& section, const QString& key) const;
    int findKeyIn(int span, QStringView key) const;
    // Lines added after the last one keep the index; any other change of
    // the line list drops it, and the next look-up builds it again.
    void buildIndex() const;
    void dropIndex()
    {
        m_indexed = false;
        m_lastKeyLine = -1;
        m_lastSpan = -1;
    }
    void addSpan(int header) const;
    void indexKeys(Span& span) const;
    void indexKey(const Span& span, int line) const;
    void appendLine(const Line& line);
    // A line of its own holding these strings.
    Line ownLine(Line::Kind kind, const QString& raw, const QString& name, const QString& value);
    QStringView rawOf(const Line& l) const
    {
        return l.own ? QStringView(m_own[l.from].raw) : QStringView(m_text).mid(l.from, l.length);
    }
    // The section name or key.
    QStringView nameOf(const Line& l) const;
    QStringView valueOf(const Line& l) const;

    QString m_path;
    QString m_text; // the file as read; lines hold stretches of it
    std::vector<Line> m_lines;
    std::vector<Own> m_own;
    QByteArray m_tail; // the bytes a cut last character stands for
    TextFile::Encoding m_encoding = TextFile::Encoding::Cp1250;
    QString m_eol = QStringLiteral("\r\n");
    bool m_finalEol = true;
    bool m_bom = false;
    QString m_readError;
    bool m_existed = false;
    bool m_modified = false;

    // Look-ups by folded name, so a file of many thousand keys is not
    // scanned once for every key read or written.
    mutable bool m_indexed = false;
    mutable std::vector<Span> m_spans; // in file order
    mutable Table m_sectionIndex; // -> the span of the first section of each name
    mutable std::vector<Table> m_keyTables;
    mutable int m_lastKeyLine = -1; // the line of the last key found
    mutable int m_lastSpan = -1; // the span of the last section found
};
