#include "editor/site/linkscanner.h"

namespace {

bool isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isIdentifierChar(int c) { return c == '!' || c == '-' || isDigit(c) || isAsciiLetter(c); }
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
bool isBlank(int c) { return c >= 0 && c <= 32; }
bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

LinkScannerError::LinkScannerError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void LinkScanner::parse(const QString& text)
{
    m_tagName.clear();
    setText(text);
    next();
    document();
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

void LinkScanner::add(int kind, const QString& text)
{
    for (const LinkSymbol& s : m_symbols)
        if (s.kind == kind && s.text == text)
            return;
    m_symbols.append({kind, text});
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
    QString taken;
    const bool title = is(m_tagName, "Title");
    while (!atEnd() && m_code != '<') {
        if (title)
            taken += current();
        next();
    }
    if (!taken.isEmpty())
        add(LinkSymbol::Title, taken);
}

void LinkScanner::tag()
{
    expect('<');
    skipBlanks();
    if (m_code != '/') {
        m_tagName.clear();
        skipBlanks();
        tagNameRule();
        skipBlanks();
        attributes();
    } else {
        expect('/');
        m_tagName = QStringLiteral("/");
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
            if (atEnd())
                break;
            if (m_code == '-')
                m_tagName += QLatin1Char('-');
            else
                m_tagName.clear();
            next();
        } while (m_tagName != QLatin1String("--"));
    } else if (is(m_tagName, "META")) {
        while (!atEnd() && m_code != '>')
            next();
    }
}

QString LinkScanner::identifier()
{
    if (!isIdentifierChar(m_code))
        throw LinkScannerError(QStringLiteral("HTML syntax error. Expected identifier, but got : ") + current()
                               + QStringLiteral(" in tag ") + m_tagName);
    QString collected;
    do {
        collected += current();
        if (collected == QLatin1String("!--"))
            break;
        next();
    } while (isIdentifierChar(m_code));
    return collected;
}

void LinkScanner::attributes()
{
    while (m_code != '>') {
        const QString name = attributeName();
        skipBlanks();
        if (m_code != '=')
            continue;
        expect('=');
        skipBlanks();
        const QString value = attributeValue();
        skipBlanks();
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

QString LinkScanner::attributeName() { return m_code == '"' ? quotedString() : identifier(); }

QString LinkScanner::attributeValue() { return m_code == '"' ? quotedString() : plainValue(); }

QString LinkScanner::quotedString()
{
    expect('"');
    QString collected;
    while (!atEnd() && m_code != '"') {
        collected += current();
        next();
    }
    expect('"');
    return collected;
}

QString LinkScanner::plainValue()
{
    if (!isPlainValueChar(m_code))
        throw LinkScannerError(QStringLiteral("HTML syntax error. Expected plain value, but got : ") + current()
                               + QStringLiteral(" in tag ") + m_tagName);
    QString collected;
    while (isPlainValueChar(m_code)) {
        collected += current();
        next();
    }
    return collected;
}
