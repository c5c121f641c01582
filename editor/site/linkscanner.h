#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <stdexcept>
#include <vector>

// A strict character-level reader of a page's title, base address, link and
// frame targets and image sources, for the page diagram. Markup outside its
// small grammar ends the scan with LinkScannerError; the symbols found up to
// then stay. It is deliberately not the editor's tokenizer: the diagram
// shows only pages this grammar accepts.
class LinkScannerError : public std::runtime_error {
public:
    explicit LinkScannerError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct LinkSymbol {
    enum Kind : int { Title = 0,
                      Base = 1,
                      Link = 2,
                      Image = 3 };
    int kind = Title;
    QString text;
    bool operator==(const LinkSymbol&) const = default;
};
Q_DECLARE_TYPEINFO(LinkSymbol, Q_RELOCATABLE_TYPE);

class LinkScanner {
public:
    // Scans the text and adds its symbols; throws LinkScannerError on a
    // syntax error. The symbols are not cleared, and the same text given
    // again continues from where the last scan stopped (its end), so adds
    // nothing: a caller makes one scanner per page.
    void parse(const QString& text);
    const QList<LinkSymbol>& symbols() const { return m_symbols; }
    // The name of the last tag read ("/" in front for an end tag).
    QString tagName() const { return m_tagName; }

private:
    // The current character's code, -1 at the end of the text.
    int m_code = -1;
    QString m_text;
    qsizetype m_position = 0; // next character to deliver, 0-based
    QString m_tagName;
    QList<LinkSymbol> m_symbols;
    // The symbols by the hash of their kind and text, so a page of many
    // links is not walked once for every link it holds. Open addressing in
    // one array at most three quarters full: a slot is the hash's low 32
    // bits and the symbol's index + 1 (0: empty), so a lookup reads a
    // symbol only when the bits agree, and growing reads no symbol. The
    // list's own memory (a LinkSymbol and a string per symbol) keeps it
    // far below 2^31 symbols.
    struct Slot {
        quint32 hash = 0;
        quint32 symbol = 0;
    };
    std::vector<Slot> m_slots;
    void growSlots();
    // Symbols read and not yet looked up: taken a few at a time, so the
    // slots they need come from memory while the text is read on. Their
    // texts are views into the text being scanned.
    struct Found {
        int kind = 0;
        quint32 hash = 0;
        QStringView text;
    };
    static constexpr int kFoundAtOnce = 16;
    Found m_found[kFoundAtOnce];
    int m_foundCount = 0;
    void addFound();

    void setText(const QString& text);
    void next();
    QChar current() const { return m_code < 0 ? QChar(0) : QChar(char16_t(m_code)); }
    bool atEnd() const { return m_code < 0; }
    // Where the current character stands in the text (its size at the
    // end): what a rule takes is cut from the text in one piece.
    qsizetype takenFrom() const { return atEnd() ? m_text.size() : m_position - 1; }
    void add(int kind, QStringView text);

    void document();
    void skipBlanks();
    void expect(int code);
    void text();
    void tag();
    void tagNameRule();
    // What these take are views into the text being scanned.
    QStringView identifier();
    void attributes();
    QStringView attributeName();
    QStringView attributeValue();
    QStringView quotedString();
    QStringView plainValue();
};
