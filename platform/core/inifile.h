#pragma once

#include "platform/core/textfile.h"

#include <QHash>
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
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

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
    // A line of the file: a stretch of m_text (without its line end), or,
    // once added or changed, strings of its own in m_own.
    struct Line {
        enum Kind : quint8 { Other,
                             Section,
                             Pair }; // one of its own is written back as name=value
        enum Eol : quint8 { Usual, // the file's usual one
                            CrLf,
                            Lf,
                            Cr };
        int from = 0; // in m_text, or the index in m_own
        int length = 0;
        Kind kind = Other;
        Eol eol = Usual;
        bool own = false;
    };
    struct Own {
        QString raw;
        QString name;
        QString value;
    };
    // A section or key name as the index holds it, matched by its case
    // folded form: a view into m_text or into a name in m_own, whose
    // characters stay put when m_own grows (a moved QString keeps them).
    struct Name {
        QStringView text;
    };
    friend bool operator==(const Name& a, const Name& b);
    friend size_t qHash(const Name& n, size_t seed);
    // A section: its header and the index after its last line. A short one
    // is searched line by line; a longer one gets a table of its keys when
    // one is first looked up in it.
    struct Span {
        int header;
        int end;
        int keys = -1; // its table in m_keyTables (key -> the first line of that key)
    };
    static constexpr int kScannedLines = 16;

    void parse();
    QStringView rawOf(const Line& l) const;
    QStringView nameOf(const Line& l) const; // the section name or key
    QStringView valueOf(const Line& l) const;
    QString tooLargeError(qint64 size) const;
    TextFile::Encoding savedEncoding() const;
    // Hands the bytes save() writes to write, in order; false once it refused one.
    bool writeOut(const TextFile::PieceWriter& write) const;
    int findSpan(const QString& section) const; // index in m_spans, -1 if none
    int findKey(const QString& section, const QString& key) const;
    // Lines added after the last one keep the index; any other change of
    // the line list drops it, and the next look-up builds it again.
    void buildIndex() const;
    void dropIndex() const;
    void indexLine(int line) const;
    void indexKey(Span& span, int line) const; // into its table
    void appendLine(const Line& line);
    Line ownLine(Line::Kind kind, const QString& raw, const QString& name, const QString& value, Line::Eol eol = Line::Usual);

    QString m_path;
    QString m_text; // the file as read, decoded
    QByteArray m_tail; // the bytes a cut last character stands for
    std::vector<Line> m_lines;
    std::vector<Own> m_own;
    TextFile::Encoding m_encoding = TextFile::Encoding::Cp1250;
    bool m_utf8Text = false; // how m_text was read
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
    mutable QHash<Name, int> m_sectionIndex; // -> the span of the first section of that name
    mutable std::vector<QHash<Name, int>> m_keyTables;
};
