/*
 * Reads a page one UTF-16 code unit at a time with a small recursive-descent grammar (document,
 * tag, attributes, values). It records title text, BASE href, IMG src, A/AREA/LINK href and FRAME
 * src as symbols. Each value goes through add(), which hashes it and queues it in m_found.
 * addFound() then looks each queued entry up in the open-addressing m_slots table and appends only
 * kind-and-text pairs not seen before to m_symbols. The queued entries are views into m_text, so
 * parse() drains the queue on both the normal and the throwing path.
 */
#include "editor/site/linkscanner.h"

#include <algorithm>

namespace {

bool isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
// '!' and '-' count as identifier characters so that "!--" and "!DOCTYPE" read as tag names.
bool isIdentifierChar(int c) { return c == '!' || c == '-' || isDigit(c) || isAsciiLetter(c); }
// An unquoted value may hold letters, digits and ' + - . / : ? only: "page.html" reads whole,
// while an underscore or '#' ends the value there.
bool isPlainValueChar(int c)
{
    switch (c) {
    case '\'':
    case '+':
    case '-':
    case '.':
    case '/':
    case ':':
    case '?':
        return true;
    default:
        return isDigit(c) || isAsciiLetter(c);
    }
}
// Codes 0 to 32 are blanks, so tabs, newlines and every other control code are skipped like
// spaces; the end marker -1 is not a blank, which stops skipBlanks at the end.
bool isBlank(int c) { return c >= 0 && c <= 32; }
// Case-insensitive comparison with an ASCII name, so "title", "Title" and "TITLE" all match.
bool is(QStringView a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

LinkScannerError::LinkScannerError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void LinkScanner::parse(const QString& text)
{
    // Cleared so that text at the start of this page is not taken as the title of a tag from an
    // earlier page.
    m_tagName.clear();
    setText(text);
    next();
    try {
        document();
    } catch (...) {
        // What was found before the error stays; nothing is left pointing
        // into this text.
        addFound();
        throw;
    }
    addFound();
}

void LinkScanner::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_position = 0;
}

void LinkScanner::next()
{
    if (m_position >= m_text.size()) {
        m_code = -1;
        return;
    }
    m_code = m_text.at(m_position).unicode();
    ++m_position;
}

void LinkScanner::add(int kind, QStringView text)
{
    // One symbol per kind and exact text, letter case included.
    const auto hash = quint32(qHash(text, QHashSeed::globalSeed() ^ size_t(kind)));
    // The slot count is 0 or a power of two (64, then doubled), so masking with size-1 gives the
    // home slot; the prefetch only warms that slot for the later lookup.
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    m_found[m_foundCount++] = {kind, hash, text};
    if (m_foundCount == kFoundAtOnce)
        addFound();
}

void LinkScanner::addFound()
{
    const int count = m_foundCount;
    m_foundCount = 0;
    for (int f = 0; f < count; ++f) {
        const Found& found = m_found[f];
        // The table grows before it passes three quarters full. With 64 slots and 48 symbols,
        // (48+1)*4 = 196 > 192, so it doubles to 128; with 47 symbols, 192 is not above 192. An
        // empty table grows to 64 on the first lookup.
        if ((size_t(m_symbols.size()) + 1) * 4 > m_slots.size() * 3)
            growSlots();
        const size_t mask = m_slots.size() - 1;
        // Linear probing: an empty slot ends the search and the symbol is appended with its index
        // + 1. A slot with the same stored hash is checked against the symbol's kind and text, so
        // two different texts that share 32 hash bits keep probing.
        for (size_t i = found.hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.symbol == 0) {
                slot = {found.hash, quint32(m_symbols.size() + 1)};
                m_symbols.append({found.kind, found.text.toString()});
                break;
            }
            if (slot.hash == found.hash) {
                const LinkSymbol& s = m_symbols[slot.symbol - 1];
                if (s.kind == found.kind && s.text == found.text)
                    break;
            }
        }
    }
}

void LinkScanner::growSlots()
{
    // Doubled: each slot's position is its hash's low bits, read from the
    // slot itself.
    std::vector<Slot> grown(std::max<size_t>(64, m_slots.size() * 2));
    const size_t mask = grown.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.symbol == 0)
            continue;
        size_t i = slot.hash & mask;
        while (grown[i].symbol != 0)
            i = (i + 1) & mask;
        grown[i] = slot;
    }
    m_slots.swap(grown);
}

void LinkScanner::document()
{
    while (!atEnd()) {
        skipBlanks();
        if (m_code == '<')
            tag();
        else
            text();
    }
    expect(-1);
}

void LinkScanner::skipBlanks()
{
    while (isBlank(m_code))
        next();
}

void LinkScanner::expect(int code)
{
    if (m_code != code)
        throw LinkScannerError(QStringLiteral("HTML syntax error. Expected %1").arg(code));
    next();
}

void LinkScanner::text()
{
    // A title is only the text directly after a tag named Title in any case; text after any other
    // tag is read and dropped.
    const bool title = is(m_tagName, "Title");
    const qsizetype start = takenFrom();
    while (!atEnd() && m_code != '<')
        next();
    // Empty text adds nothing, as in "<title></title>".
    if (title && takenFrom() > start)
        add(LinkSymbol::Title, QStringView(m_text).mid(start, takenFrom() - start));
}

void LinkScanner::tag()
{
    expect('<');
    skipBlanks();
    // Emptied, not released: the name's buffer serves every tag.
    m_tagName.resize(0);
    // After '<' and blanks, a '/' makes an end tag, which keeps the '/' in its name and takes no
    // attributes.
    if (m_code != '/') {
        skipBlanks();
        tagNameRule();
        skipBlanks();
        attributes();
    } else {
        expect('/');
        m_tagName += u'/';
        skipBlanks();
        tagNameRule();
    }
    expect('>');
}

void LinkScanner::tagNameRule()
{
    m_tagName += identifier();
    if (m_tagName == QLatin1String("!--")) {
        // The identifier stopped on the comment's last dash without taking
        // it, so that dash is seen again here: dashes right after "<!--"
        // do not end the comment.
        do {
            // The loop ends once two dashes in a row have been read, with the character after them
            // current; any other character resets the count. Reaching the end also stops it, and
            // tag()'s expect('>') then throws.
            if (atEnd())
                break;
            if (m_code == '-')
                m_tagName += QLatin1Char('-');
            else
                m_tagName.resize(0);
            next();
        } while (m_tagName != QLatin1String("--"));
    } else if (is(m_tagName, "META")) {
        // Everything up to '>' is skipped, so a META tag's attributes are never read, whatever
        // characters they hold.
        while (!atEnd() && m_code != '>')
            next();
    }
}

QStringView LinkScanner::identifier()
{
    if (!isIdentifierChar(m_code))
        throw LinkScannerError(QStringLiteral("HTML syntax error. Expected identifier, but got : ") + current()
                               + QStringLiteral(" in tag ") + m_tagName);
    const qsizetype start = takenFrom();
    qsizetype length = 0;
    do {
        ++length;
        // Stops at exactly three code units when they are "!--", so "<!--x" gives "!--" and leaves
        // the comment body unread.
        if (length == 3 && QStringView(m_text).mid(start, 3) == u"!--")
            break;
        next();
    } while (isIdentifierChar(m_code));
    return QStringView(m_text).mid(start, length);
}

void LinkScanner::attributes()
{
    while (m_code != '>') {
        const QStringView name = attributeName();
        skipBlanks();
        // A name with no '=' after it is taken as a bare attribute, and the loop goes on to the
        // next name.
        if (m_code != '=')
            continue;
        expect('=');
        skipBlanks();
        const QStringView value = attributeValue();
        skipBlanks();
        // Only these tag and attribute pairs make symbols, compared in any case; FRAME SRC counts
        // as a Link, and any other attribute is read and dropped.
        if (is(m_tagName, "BASE") && is(name, "HREF"))
            add(LinkSymbol::Base, value);
        else if (is(m_tagName, "IMG") && is(name, "SRC"))
            add(LinkSymbol::Image, value);
        else if ((is(m_tagName, "A") || is(m_tagName, "AREA") || is(m_tagName, "LINK")) && is(name, "HREF"))
            add(LinkSymbol::Link, value);
        else if (is(m_tagName, "FRAME") && is(name, "SRC"))
            add(LinkSymbol::Link, value);
    }
}

QStringView LinkScanner::attributeName() { return m_code == '"' ? quotedString() : identifier(); }

QStringView LinkScanner::attributeValue() { return m_code == '"' ? quotedString() : plainValue(); }

QStringView LinkScanner::quotedString()
{
    expect('"');
    const qsizetype start = takenFrom();
    // Everything up to the closing quote is taken, '>' and blanks included; without a closing
    // quote the scan reaches the end and expect throws.
    while (!atEnd() && m_code != '"')
        next();
    const QStringView collected = QStringView(m_text).mid(start, takenFrom() - start);
    expect('"');
    return collected;
}

QStringView LinkScanner::plainValue()
{
    if (!isPlainValueChar(m_code))
        throw LinkScannerError(QStringLiteral("HTML syntax error. Expected plain value, but got : ") + current()
                               + QStringLiteral(" in tag ") + m_tagName);
    const qsizetype start = takenFrom();
    while (isPlainValueChar(m_code))
        next();
    return QStringView(m_text).mid(start, takenFrom() - start);
}
