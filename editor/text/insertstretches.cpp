#include "editor/text/insertstretches.h"

#include "editor/text/editorbytes.h"

#include <QChar>
#include <QString>

#include <algorithm>

namespace InsertStretches {

namespace {

// The character of valid UTF-8 at o[i] (n bytes in all) and its length, or
// a length of 0 when the bytes there are not one.
std::pair<char32_t, int> utf8At(const unsigned char* o, qsizetype i, qsizetype n)
{
    const unsigned char b = o[i];
    if (b < 0x80)
        return {b, 1};
    const int len = b >= 0xC2 && b < 0xE0 ? 2 : b >= 0xE0 && b < 0xF0 ? 3
        : b >= 0xF0 && b < 0xF5                                       ? 4
                                                                      : 0;
    if (len == 0 || i + len > n)
        return {0, 0};
    char32_t c = b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        if ((o[i + k] & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (o[i + k] & 0x3F);
    }
    static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Least[len] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return {0, 0};
    return {c, len};
}

// Moves i (bytes of `old`) and j (units of `now`) over what they share,
// character by character.
void skipCommon(QByteArrayView old, const NewText& now, qsizetype& i, qsizetype& j)
{
    const auto* o = reinterpret_cast<const unsigned char*>(old.data());
    const qsizetype n = old.size();
    while (i < n && j < now.size()) {
        const QStringView w = now.restOfPiece(j);
        const char16_t* u = w.utf16();
        const qsizetype m = w.size();
        qsizetype k = 0;
        while (k < m && i < n) {
            if (o[i] < 0x80 && u[k] < 0x80) {
                if (o[i] != u[k])
                    return void(j += k);
                ++i;
                ++k;
                continue;
            }
            const auto [c, len] = utf8At(o, i, n);
            const bool pair = QChar::isHighSurrogate(u[k]) && k + 1 < m && QChar::isLowSurrogate(u[k + 1]);
            if (len == 0 || c != (pair ? QChar::surrogateToUcs4(u[k], u[k + 1]) : char32_t(u[k])))
                return void(j += k);
            i += len;
            k += pair ? 2 : 1;
        }
        j += k;
    }
}

// Where, at or after unit j, the character c stands in `now`; -1 if nowhere.
qsizetype findChar(const NewText& now, char32_t c, qsizetype j)
{
    char16_t units[2] = {char16_t(c), 0};
    qsizetype count = 1;
    if (QChar::requiresSurrogates(c)) {
        units[0] = QChar::highSurrogate(c);
        units[1] = QChar::lowSurrogate(c);
        count = 2;
    }
    const QStringView s(units, count);
    for (; j < now.size();) {
        const QStringView w = now.restOfPiece(j);
        const qsizetype at = count == 1 ? w.indexOf(QChar(units[0])) : w.indexOf(s);
        if (at >= 0)
            return j + at;
        j += w.size();
    }
    return -1;
}

// The stretches that make `now` of `old` by insertions alone, front to
// back, each old character matched at the first place it can be. Empty
// when `now` does not hold `old` in order, or would take more than `limit`
// stretches. Each character of both is looked at a bounded number of times.
std::vector<Added> insertionsOnly(QByteArrayView old, const NewText& now, std::size_t limit)
{
    // Room for the most there may be, of which only what is used is
    // touched: the list is not copied as it grows.
    std::vector<Added> out;
    out.reserve(limit);
    const auto* o = reinterpret_cast<const unsigned char*>(old.data());
    const qsizetype n = old.size();
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        skipCommon(old, now, i, j);
        if (i == n)
            break;
        const auto [c, len] = utf8At(o, i, n);
        if (len == 0 || j >= now.size())
            return {};
        // A character on: the one at j differs.
        const QStringView w = now.restOfPiece(j);
        const qsizetype step = w.size() > 1 && w[0].isHighSurrogate() && w[1].isLowSurrogate() ? 2 : 1;
        const qsizetype at = findChar(now, c, j + step);
        if (at < 0 || out.size() == limit)
            return {};
        out.push_back({i, j, at - j});
        j = at;
    }
    if (j < now.size()) {
        if (out.size() == limit)
            return {};
        out.push_back({n, j, now.size() - j});
    }
    return out;
}

// Where the whole of `old` stands in `now`, or -1: found from its start,
// a few tries at most.
qsizetype oldInside(QByteArrayView old, const NewText& now)
{
    constexpr qsizetype ProbeBytes = 64;
    constexpr int Tries = 16;
    if (now.size() < old.size() / 4)
        return -1;
    qsizetype probeEnd = std::min(ProbeBytes, old.size());
    while (probeEnd < old.size() && (static_cast<unsigned char>(old[probeEnd]) & 0xC0) == 0x80)
        ++probeEnd;
    const QString probe = EditorBytes::toText(old.first(probeEnd));
    int tries = 0;
    for (int p = 0; p < 2; ++p) {
        const QStringView piece = p == 0 ? now.a : now.b;
        const qsizetype offset = p == 0 ? 0 : now.a.size();
        for (qsizetype at = piece.indexOf(probe); at >= 0 && tries < Tries; at = piece.indexOf(probe, at + 1), ++tries) {
            qsizetype i = 0;
            qsizetype j = offset + at;
            skipCommon(old, now, i, j);
            if (i == old.size())
                return offset + at;
        }
    }
    return -1;
}

} // namespace

std::vector<Added> around(QByteArrayView old, const NewText& now)
{
    constexpr qsizetype LargeSelection = 64 * 1024;
    const qsizetype length = old.size();
    if (length < LargeSelection || now.size() < length / 4)
        return {};
    if (const qsizetype at = oldInside(old, now); at >= 0) {
        std::vector<Added> stretches;
        qsizetype i = 0;
        qsizetype j = at;
        skipCommon(old, now, i, j);
        if (at > 0)
            stretches.push_back({0, 0, at});
        if (j < now.size())
            stretches.push_back({length, j, now.size() - j});
        return stretches;
    }
    // Past this many, one replacement costs less than the insertions.
    const std::size_t limit = std::size_t(length / 16);
    return insertionsOnly(old, now, limit);
}

} // namespace InsertStretches
