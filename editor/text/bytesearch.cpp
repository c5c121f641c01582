/*
 * Finds every non-overlapping occurrence of a pattern inside a stretch of a UTF-8 buffer, either
 * directly on the bytes or by decoding the lines around the stretch. all() checks the pattern and
 * the stretch, lets bytesServe choose the byte path whenever byte comparison answers as text
 * comparison would, and hands off to onBytes or onText. Both paths apply the caller's
 * word-character predicate for whole words and, when searching backward, start from the end so the
 * later of two overlapping occurrences wins. Both return offsets into the whole buffer, front to
 * back, so onText converts its UTF-16 hits back into bytes.
 */
#include "editor/text/bytesearch.h"

#include "editor/text/editorbytes.h"

#include <QStringMatcher>

#include <algorithm>
#include <cstring>

namespace {

// Whether the UTF-8 bytes hold the character `seq` (two to four bytes). It is
// looked for by its last byte: a continuation byte that Polish letters do not
// use stops memchr seldom.
bool holdsCharacter(QByteArrayView bytes, QByteArrayView seq)
{
    const qsizetype n = seq.size();
    if (bytes.size() < n)
        return false;
    const char* const data = bytes.data();
    const char* const end = data + bytes.size();
    // The scan starts n - 1 bytes in, so p - (n - 1) never reads before data; each memchr hit on
    // the last byte is confirmed by comparing the whole sequence that ends there.
    for (const char* p = data + n - 1; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, seq.back(), std::size_t(end - p)));
        if (!p)
            return false;
        if (std::memcmp(p - (n - 1), seq.data(), std::size_t(n)) == 0)
            return true;
    }
    return false;
}

// The first occurrence of `needle` at or after byte `from`, or -1.
qsizetype findBytes(QByteArrayView bytes, QByteArrayView needle, qsizetype from)
{
    // from equal to the size is allowed and searches an empty tail.
    if (from < 0 || from > bytes.size())
        return -1;
    const void* at = memmem(bytes.data() + from, std::size_t(bytes.size() - from), needle.data(),
                            std::size_t(needle.size()));
    // The hit is turned back into an offset from the start of the whole view, not from `from`.
    return at ? qsizetype(static_cast<const char*>(at) - bytes.data()) : -1;
}

// onText widens its stretch up to these bytes; CR counts as well as LF.
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

} // namespace

ByteSearch::ByteSearch(QString pattern, Options options, std::function<bool(QChar)> isWordCharacter)
    : m_pattern(std::move(pattern))
    , m_options(options)
    , m_isWordCharacter(std::move(isWordCharacter))
{
}

bool ByteSearch::bytesServe(QByteArrayView span) const
{
    // With case, the pattern's UTF-8 bytes are compared exactly, so the byte path is always
    // chosen.
    if (m_options.matchCase)
        return true;
    // Without case, a pattern of ASCII letters matches the same on bytes as
    // on text, unless the searched stretch holds one of the two other letters
    // whose case folds into ASCII ("ſ" into "s", the Kelvin sign into "k").
    const bool asciiPattern
        = std::all_of(m_pattern.cbegin(), m_pattern.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // A non-ASCII pattern folds case in ways the byte path's A-Z lowering cannot follow.
    if (!asciiPattern)
        return false;
    // The stretch is only scanned for a folding character when the pattern holds the letter it
    // folds into: a pattern "abc" never triggers either scan.
    const bool foldsIntoAscii
        = (m_pattern.contains(u's', Qt::CaseInsensitive) && holdsCharacter(span, "\xC5\xBF"))
        || (m_pattern.contains(u'k', Qt::CaseInsensitive) && holdsCharacter(span, "\xE2\x84\xAA"));
    return !foldsIntoAscii;
}

QList<ByteSearch::Match> ByteSearch::all(QByteArrayView text, qsizetype from, qsizetype to, Path path) const
{
    // An empty stretch (to == from) or one outside the buffer finds nothing.
    if (m_pattern.isEmpty() || m_pattern.contains(u'\n') || from < 0 || to > text.size() || to <= from)
        return {};
    // Only Path::Chosen looks at the stretch; an explicit Bytes or Text path is used as given.
    if (path == Path::Chosen)
        path = bytesServe(text.sliced(from, to - from)) ? Path::Bytes : Path::Text;
    return path == Path::Bytes ? onBytes(text, from, to) : onText(text, from, to);
}

QList<ByteSearch::Match> ByteSearch::onBytes(QByteArrayView buffer, qsizetype spanStart, qsizetype spanEnd) const
{
    // A UTF-8 pattern only matches whole characters.
    const bool matchCase = m_options.matchCase;
    const bool whole = m_options.wholeWord;
    // Under Path::Chosen only ASCII patterns reach the case-insensitive branch, so the lowered
    // Latin-1 bytes equal the lowered UTF-8 ones.
    const QByteArray needle = matchCase ? m_pattern.toUtf8() : m_pattern.toLatin1().toLower();
    const qsizetype len = needle.size();
    // Only A-Z are lowered; bytes from 0x80 up are compared as they stand.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    // Only reached without case: with case, findFrom and findBack use whole-needle searches
    // instead.
    auto matchesAt = [&](qsizetype at) {
        for (qsizetype k = 0; k < len; ++k)
            if (lower(buffer[at + k]) != needle.at(k))
                return false;
        return true;
    };
    // The first occurrence at or after `from`, or -1.
    auto findFrom = [&](qsizetype from) -> qsizetype {
        if (matchCase)
            return findBytes(buffer, needle, from);
        // Both cases of the needle's first byte are looked for. Example: needle "ab" in "xAab":
        // 'a' is found at 2, 'A' before it at 1; at = 1 fails ("Aa"), then the search resumes at 2
        // and matches there.
        const char first = needle[0];
        const char other = (first >= 'a' && first <= 'z') ? char(first - ('a' - 'A')) : first;
        const char* const data = buffer.data();
        // The last start at which the needle still fits; if the buffer is shorter than the needle,
        // the loop does not run.
        const qsizetype last = buffer.size() - len;
        for (qsizetype i = from; i <= last;) {
            const auto* a = static_cast<const char*>(std::memchr(data + i, first, std::size_t(last - i + 1)));
            // limit bounds the upper-case search, so b, when found, lies before a, and at is the
            // earlier candidate.
            const qsizetype limit = a ? qsizetype(a - data) : last + 1;
            const auto* b = other == first
                ? nullptr
                : static_cast<const char*>(std::memchr(data + i, other, std::size_t(limit - i)));
            const qsizetype at = b ? qsizetype(b - data) : limit;
            // Neither case of the first byte occurs where the needle could still start.
            if (at > last)
                return -1;
            if (matchesAt(at))
                return at;
            i = at + 1;
        }
        return -1;
    };
    // The last occurrence starting at or before `from`, or -1.
    auto findBack = [&](qsizetype from) -> qsizetype {
        if (matchCase)
            return buffer.lastIndexOf(needle, from);
        // Starts no later than where the needle still fits, so matchesAt never reads past the end.
        for (qsizetype i = std::min<qsizetype>(from, buffer.size() - len); i >= 0; --i)
            if (lower(buffer[i]) == needle[0] && matchesAt(i))
                return i;
        return -1;
    };
    auto boundaryBefore = [&](qsizetype at) {
        if (at == 0)
            return true;
        // Steps back over continuation bytes (10xxxxxx) to the lead byte of the character before
        // `at`, and decodes just that character.
        qsizetype lead = at - 1;
        while (lead > 0 && (uchar(buffer[lead]) & 0xC0) == 0x80)
            --lead;
        const QString c = QString::fromUtf8(buffer.sliced(lead, at - lead));
        return c.isEmpty() || !m_isWordCharacter(c.back());
    };
    auto boundaryAfter = [&](qsizetype at) {
        if (at >= buffer.size())
            return true;
        const uchar b = uchar(buffer[at]);
        // The lead byte gives the character's length: below 0x80 one byte, from 0xF0 four, from
        // 0xE0 three, else two; the slice is cut short at the buffer's end.
        const qsizetype n = b < 0x80 ? 1 : b >= 0xF0 ? 4
            : b >= 0xE0                              ? 3
                                                     : 2;
        const QString c = QString::fromUtf8(buffer.sliced(at, std::min<qsizetype>(n, buffer.size() - at)));
        return c.isEmpty() || !m_isWordCharacter(c.front());
    };
    // boundaryAfter is asked at the match's end, so the character that follows the match decides.
    auto accepted = [&](qsizetype at) { return !whole || (boundaryBefore(at) && boundaryAfter(at + len)); };
    QList<Match> matches;
    if (!m_options.backward) {
        // Forward, an accepted match resumes the search at its end, so no two matches overlap; a
        // rejected one resumes one byte later. The first hit that reaches past spanEnd ends the
        // loop, since every later hit starts further on.
        for (qsizetype i = findFrom(spanStart); i >= 0 && i + len <= spanEnd;) {
            if (accepted(i)) {
                matches.append({i, i + len});
                i = findFrom(i + len);
            } else {
                i = findFrom(i + 1);
            }
        }
    } else {
        // The first candidate is the last start whose match still ends inside the stretch: spanEnd
        // 10 and len 3 give start 7. After an accepted match at i, the search goes on from i -
        // len, so the next match ends at or before i; prepending keeps the list front to back.
        for (qsizetype i = spanEnd - len >= spanStart ? findBack(spanEnd - len) : -1; i >= spanStart;) {
            if (accepted(i)) {
                matches.prepend({i, i + len});
                i = i - len >= 0 ? findBack(i - len) : -1;
            } else {
                // A rejected match steps back one byte.
                i = i > 0 ? findBack(i - 1) : -1;
            }
        }
    }
    return matches;
}

QList<ByteSearch::Match> ByteSearch::onText(QByteArrayView bytes, qsizetype spanStart, qsizetype spanEnd) const
{
    // Whole lines as text, so that case folds as letters do and whole words
    // see their neighbours.
    qsizetype textStart = spanStart;
    // Widened to whole lines so case folding and whole-word checks see the neighbouring
    // characters; matches still have to lie in [first, last).
    while (textStart > 0 && !isLineEnd(bytes[textStart - 1]))
        --textStart;
    qsizetype textEnd = spanEnd;
    while (textEnd < bytes.size() && !isLineEnd(bytes[textEnd]))
        ++textEnd;
    const QString text = EditorBytes::toText(bytes.sliced(textStart, textEnd - textStart));
    // first and last bound the original stretch in UTF-16 units within the decoded lines.
    const qsizetype first = EditorBytes::utf16Length(bytes.sliced(textStart, spanStart - textStart));
    const qsizetype last = first + EditorBytes::utf16Length(bytes.sliced(spanStart, spanEnd - spanStart));
    const Qt::CaseSensitivity cs = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool whole = m_options.wholeWord;
    const qsizetype len = m_pattern.size();
    auto accepted = [&](qsizetype at) {
        if (!whole)
            return true;
        if (at > 0 && m_isWordCharacter(text.at(at - 1)))
            return false;
        // A match that reaches the end of the lines has a boundary after it.
        return at + len >= text.size() || !m_isWordCharacter(text.at(at + len));
    };
    QList<qsizetype> found;
    if (!m_options.backward) {
        const QStringMatcher matcher(m_pattern, cs);
        // The same resume rules as onBytes: past an accepted match, one unit past a rejected one.
        for (qsizetype i = matcher.indexIn(text, first); i >= 0 && i + len <= last;) {
            if (accepted(i)) {
                found << i;
                i = matcher.indexIn(text, i + len);
            } else {
                i = matcher.indexIn(text, i + 1);
            }
        }
    } else {
        for (qsizetype i = last - len >= 0 ? text.lastIndexOf(m_pattern, last - len, cs) : -1; i >= first;) {
            if (accepted(i)) {
                found.prepend(i);
                i = i - len >= 0 ? text.lastIndexOf(m_pattern, i - len, cs) : -1;
            } else {
                i = i > 0 ? text.lastIndexOf(m_pattern, i - 1, cs) : -1;
            }
        }
    }
    QList<Match> matches;
    matches.reserve(found.size());
    // Unit offsets become byte offsets by walking forward: each match adds the UTF-8 length of the
    // text since the previous match's end, then its own. Example: lines "żab", pattern "ab" at
    // unit 1: start = textStart + 2, because ż takes two bytes, and end = start + 2.
    qsizetype byte = textStart;
    qsizetype at = 0;
    for (const qsizetype i : found) {
        byte += EditorBytes::utf8Length(QStringView(text).mid(at, i - at));
        const qsizetype length = EditorBytes::utf8Length(QStringView(text).mid(i, len));
        matches.append({byte, byte + length});
        byte += length;
        at = i + len;
    }
    return matches;
}
