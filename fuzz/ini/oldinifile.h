#pragma once

// The reader as it stood before it went back to simple lines, kept only
// to be run beside the new one.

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
class OldIniFile {
public:
    explicit OldIniFile(const QString& path);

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
    // Every key of the section with its value, in file order; the views
    // last only while visit runs.
    void forEachPair(const QString& section, const std::function<void(QStringView key, QStringView value)>& visit) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // The bytes save() would write.
    QByteArray toBytes() const;

private:
    // A line is a stretch of the file's bytes, its name and value found
    // again within it (and decoded) when asked; a line added or changed
    // since holds its own strings (in m_own). Four bytes, as a large file
    // has millions: a stored line's length and line end are found again
    // in its block, which it runs to the next CR or LF of.
    struct Line {
        enum Kind { Other,
                    Section,
                    Pair }; // one of its own is written back as name=value
        enum Eol { Usual, // the file's usual one
                   CrLf,
                   Lf,
                   Cr };
        // Where in the file's text it starts; for a line of its own, its
        // index in m_own (27 bits: more such lines would not fit in memory).
        quint32 from : 27 = 0;
        bool own : 1 = false;
        // Whether the key index gives this line for its key.
        mutable bool firstOfKey : 1 = false;
        Kind kind : 2 = Other;
    };
    static_assert(sizeof(Line) == 4);
    // Offsets of 27 bits hold a file of kMaxBytes and the few bytes a cut
    // last character grows by.
    static_assert(kMaxBytes + 4 < (qint64(1) << 27));
    struct Own {
        QString raw;
        QString name;
        QString value;
        Line::Eol eol = Line::Usual; // that of the stored line it stands for
    };
    // A name, value or raw line: the characters of a line of its own, or
    // bytes of the file's text in the encoding it was read in.
    struct Text {
        QStringView chars;
        QByteArrayView bytes;
        bool inBytes = false;
        bool utf8 = false; // how the bytes decode
        qsizetype size() const { return inBytes ? bytes.size() : chars.size(); }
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

    // The encoding a save writes in.
    TextFile::Encoding savedEncoding() const;
    // Hands the bytes save() writes to write, in order; false once it refused one.
    bool writeOut(const TextFile::PieceWriter& write) const;
    // Reads the file into m_blocks block by block; false with the reason.
    bool readFile(QString* error);
    QString tooLargeError(qint64 size) const;
    void parse(qsizetype textFrom, qsizetype lineEnds);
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
    Line ownLine(Line::Kind kind, const QString& raw, const QString& name, const QString& value, Line::Eol eol = Line::Usual);
    static Text charsText(QStringView chars)
    {
        Text t;
        t.chars = chars;
        return t;
    }
    Text bytesText(QByteArrayView bytes) const { return {{}, bytes, true, m_utf8Text}; }
    // Where a stored line starts; blockEnd is where its block ends.
    const char* lineStart(const Line& l, const char** blockEnd) const;
    // A stored line's bytes, without its line end (given in eol).
    QByteArrayView lineBytes(const Line& l, Line::Eol* eol = nullptr) const;
    Text rawOf(const Line& l) const { return l.own ? charsText(m_own[l.from].raw) : bytesText(lineBytes(l)); }
    // The section name or key.
    Text nameOf(const Line& l) const;
    Text valueOf(const Line& l) const;

    QString m_path;
    // The file's text as read (a UTF-8 mark before it, when there was
    // one), in blocks that each end with a line end, so no line is split
    // and no buffer has the size of the file; lines hold stretches of it.
    struct Block {
        qsizetype start; // where in the text it begins
        QByteArray bytes;
    };
    static constexpr int kBlockBits = 16;
    std::vector<Block> m_blocks;
    std::vector<int> m_blockAt; // for each 1 << kBlockBits bytes of the text, the block where they begin
    qsizetype m_size = 0; // of the text
    bool m_utf8Text = false; // the bytes are UTF-8, else code page 1250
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
