/*
 * Tests ByteSearch, which finds every match of a pattern inside a stretch of UTF-8 bytes for
 * replace all, on the byte path, the text path or the path it picks itself. Each SearchCase row
 * runs once per path. bytesServe must report whether the bytes may answer for that stretch, and
 * the byte path is skipped where they may not. The matches found are shown as brackets in the text
 * and compared with the row's expectation, so every path that runs must give the same brackets.
 */
#include "editor/text/bytesearch.h"

#include "tests/support/kit.h"

#include <string>
#include <tuple>

namespace {

// Bit flags combined with "|" and passed in this order: match case, whole words, backward.
constexpr int MC = 1;
constexpr int WW = 2;
constexpr int BW = 4;

// One row of replace-all's search: `found` is the text with each match in
// brackets. The stretch searched runs from byte `from` to `to` (-1: the end).
// `bytes` says whether the byte path may answer for it.
struct SearchCase {
    const char* name;
    const char* text;
    const char* what;
    int flags;
    qsizetype from;
    qsizetype to;
    bool bytes;
    const char* found;
};

// Lets gtest print the case's name instead of its raw fields.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

// As the editor's rule with "-" among the extra word characters.
bool wordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.isMark() || c == u'-'; }

// Matches are byte offsets, taken in ascending order without overlap; brackets are added to the
// bytes before decoding. For "a a\na" with matches at 0, 2 and 4 this gives "[a] [a]\n[a]".
QString bracketed(QByteArrayView text, const QList<ByteSearch::Match>& matches)
{
    QByteArray out;
    qsizetype at = 0;
    for (const ByteSearch::Match& m : matches) {
        out += text.sliced(at, m.start - at);
        out += '[';
        out += text.sliced(m.start, m.end - m.start);
        out += ']';
        at = m.end;
    }
    out += text.sliced(at);
    return QString::fromUtf8(out);
}

// The suffix that tells the three paths apart in test names.
const char* pathName(ByteSearch::Path p)
{
    return p == ByteSearch::Path::Bytes ? "bytes" : p == ByteSearch::Path::Text ? "text"
                                                                                : "chosen";
}

class ByteSearchTest : public ::testing::TestWithParam<std::tuple<SearchCase, ByteSearch::Path>> { };

// Every row on each path: the byte and the text way must agree wherever the
// bytes are allowed to answer, and the choice must fall on the text where
// they would answer wrong.
TEST_P(ByteSearchTest, FindsEveryOccurrenceOnEachPath)
{
    const auto& [c, path] = GetParam();
    const QByteArray text(c.text);
    // -1 stands for the end of the text.
    const qsizetype to = c.to < 0 ? text.size() : c.to;
    const ByteSearch search(QString::fromUtf8(c.what), {bool(c.flags & MC), bool(c.flags & WW), bool(c.flags & BW)},
                            wordCharacter);
    // Only the searched stretch is offered to bytesServe, so a long s before byte 2 leaves the
    // bytes allowed.
    const bool bytesServe = search.bytesServe(QByteArrayView(text).sliced(c.from, to - c.from));
    EXPECT_EQ(bytesServe, c.bytes);
    // The byte path is skipped where bytes may not answer; the chosen path still runs and must
    // pick the text there.
    if (path == ByteSearch::Path::Bytes && !c.bytes)
        return;
    // The whole text is passed with the bounds, so whole-word checks can see neighbours outside
    // the stretch.
    const QList<ByteSearch::Match> matches = search.all(text, c.from, to, path);
    EXPECT_EQ(bracketed(text, matches), QString::fromUtf8(c.found));
}

// 31 rows times 3 paths make 93 tests. Stretch bounds count bytes: from 4 in
// "pastCharactersOutsideTheBmp" starts just after the 4-byte first character. Bytes are refused
// where ignoring case needs more than ASCII folding: Polish letters, the long s and the Kelvin
// sign beside a "k". Matches never overlap: "aa" in "aaaaa" gives "[aa][aa]a" forward, and in
// "aaa" gives "a[aa]" backward.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteSearchTest,
    ::testing::Combine(
        ::testing::Values(
            SearchCase {"everyOccurrence", "a a\na", "a", 0, 0, -1, true, "[a] [a]\n[a]"},
            SearchCase {"onlyInsideTheStretch", "a b a b a", "a", 0, 3, -1, true, "a b [a] b [a]"},
            SearchCase {"notAcrossTheStretchEnd", "abcabc", "abc", 0, 0, 4, true, "[abc]abc"},
            SearchCase {"backwardInsideTheStretch", "a b a b a", "a", BW, 0, 5, true, "[a] b [a] b a"},
            SearchCase {"overlappingFromTheFront", "aaaaa\naa", "aa", MC, 0, -1, true, "[aa][aa]a\n[aa]"},
            SearchCase {"overlappingFromTheBack", "aaa", "aa", BW, 0, -1, true, "a[aa]"},
            SearchCase {"overlappingFromTheBackMatchingCase", "aaa", "aa", MC | BW, 0, -1, true, "a[aa]"},
            SearchCase {"ignoringCaseOfPolishLetters", "Żaba ŻABA żaba", "żaba", 0, 0, -1, false,
                        "[Żaba] [ŻABA] [żaba]"},
            SearchCase {"ignoringCaseOfAsciiBesidePolishLetters", "ćStrona STRONA\nstronaś", "strona", 0, 0, -1, true,
                        "ć[Strona] [STRONA]\n[strona]ś"},
            SearchCase {"ignoringCaseBackward", "Ab ab AB", "ab", BW, 0, -1, true, "[Ab] [ab] [AB]"},
            SearchCase {"ignoringCaseWholeWords", "Ab żab AB abc", "ab", WW, 0, -1, true, "[Ab] żab [AB] abc"},
            SearchCase {"longSFoldsIntoS", "ſtop Stop", "stop", 0, 0, -1, false, "[ſtop] [Stop]"},
            SearchCase {"longSOutsideTheStretchLeavesTheBytes", "ſtop stop STOP", "stop", 0, 2, -1, true,
                        "ſtop [stop] [STOP]"},
            SearchCase {"kelvinSignFoldsIntoK", "\u212Aot kot", "KOT", 0, 0, -1, false, "[\u212Aot] [kot]"},
            SearchCase {"kelvinSignWithoutKInThePattern", "\u212Aot tot", "TOT", 0, 0, -1, true, "\u212Aot [tot]"},
            SearchCase {"matchingCase", "Żaba żaba ŻABA żaba", "żaba", MC, 0, -1, true, "Żaba [żaba] ŻABA [żaba]"},
            SearchCase {"matchingCaseKeepsTheLongS", "ſtop stop", "stop", MC, 0, -1, true, "ſtop [stop]"},
            SearchCase {"wholeWordsBesidePolishLetters", "ala ąala alaś ala", "ala", MC | WW, 0, -1, true,
                        "[ala] ąala alaś [ala]"},
            SearchCase {"wholeWordsSeeTheNeighbourBeforeTheStretch", "xala ala", "ala", WW, 1, -1, true, "xala [ala]"},
            SearchCase {"wholeWordsSeeTheNeighbourAfterTheStretch", "ala alax", "ala", WW, 0, 7, true, "[ala] alax"},
            SearchCase {"wholeWordsAtLineEnds", "kot\nkot\nkotek", "kot", WW, 0, -1, true, "[kot]\n[kot]\nkotek"},
            SearchCase {"wholeWordsWithAnExtraWordCharacter", "pół-ala ala", "ala", WW, 0, -1, true, "pół-ala [ala]"},
            SearchCase {"wholeWordsPolishPatternBesideAMark", "żaba\u0301 żaba", "ŻABA", WW, 0, -1, false,
                        "żaba\u0301 [żaba]"},
            SearchCase {"backwardWholeWords", "kot kotek kot", "kot", MC | WW | BW, 0, -1, true, "[kot] kotek [kot]"},
            SearchCase {"pastCharactersOutsideTheBmp", "\U0001D11EAB \U0001D11E ab", "ab", 0, 4, -1, true,
                        "\U0001D11E[AB] \U0001D11E [ab]"},
            SearchCase {"polishPatternPastCharactersOutsideTheBmp", "\U0001D11E Żaba\n\U0001D11E\U0001D11E żaba", "żaba",
                        0, 5, -1, false, "\U0001D11E [Żaba]\n\U0001D11E\U0001D11E [żaba]"},
            SearchCase {"polishPatternFromTheMiddleOfALine", "żaba żaba\nżaba", "żaba", 0, 6, -1, false,
                        "żaba [żaba]\n[żaba]"},
            SearchCase {"markAtTheStartIsACharacter", "\uFEFFab ab", "ab", WW, 0, -1, true, "\uFEFF[ab] [ab]"},
            SearchCase {"emptyPatternFindsNothing", "abc", "", 0, 0, -1, true, "abc"},
            SearchCase {"lineBreakInThePatternFindsNothing", "a\nb", "a\nb", MC, 0, -1, true, "a\nb"},
            SearchCase {"emptyStretchFindsNothing", "abc", "b", 0, 1, 1, true, "abc"}),
        ::testing::Values(ByteSearch::Path::Bytes, ByteSearch::Path::Text, ByteSearch::Path::Chosen)),
    [](const auto& info) {
        // Names such as "everyOccurrence_bytes" join the row's name and the path's.
        return std::string(std::get<0>(info.param).name) + "_" + pathName(std::get<1>(info.param));
    });

} // namespace
