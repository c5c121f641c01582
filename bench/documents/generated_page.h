/*
 * generatePage appends blocks chosen by Random until the page reaches the requested size, then
 * closes it. Random always starts from the same state, so a given size always yields the same
 * page.
 */
#pragma once

// The page both document benchmarks work on: markup of the kind the editor's
// users write, with Polish text, tables, comments, style and script blocks
// and PHP, CR LF line ends.

#include <QString>

#include <cstdint>
#include <iterator>

namespace BenchPage {

class Random {
public:
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Only the top 31 bits are returned, since a power-of-two generator's low bits repeat
        // quickly.
        return std::uint32_t(m_state >> 33);
    }
    // n must be positive; the result lies in 0 to n-1.
    int below(int n) { return int(next() % std::uint32_t(n)); }

private:
    std::uint64_t m_state = 0x5eed;
};

inline QString generatePage(qsizetype size)
{
    static const char* const words[] = {"zażółć", "gęślą", "jaźń", "źdźbło", "strona", "edytor", "tekst",
                                        "akapit", "obrazek", "łącze", "dokument", "żółty", "w", "na", "i"};
    Random rng;
    QString page;
    // The loop stops only after passing size, and the closing tags follow, so some slack is
    // reserved.
    page.reserve(size + 4096);
    // "Strona" differs from "strona" only in case, so matched-case and unmatched-case searches
    // count it differently.
    page += QStringLiteral("<html>\r\n<head>\r\n<title>Strona</title>\r\n</head>\r\n<body>\r\n");
    auto sentence = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i) {
            s += QString::fromUtf8(words[rng.below(int(std::size(words)))]);
            s += u' ';
        }
        return s;
    };
    // Counts UTF-16 units, so the UTF-8 page is larger: each Polish letter takes two bytes.
    while (page.size() < size) {
        // Values 5 to 7 all fall to the paragraph, so three draws in eight make one.
        switch (rng.below(8)) {
        case 0:
            page += QStringLiteral("<style type=\"text/css\">\r\n/* wygląd */\r\np.k%1 { margin: %2px; color: #%3; "
                                   "font-family: \"Arial\"; }\r\ntd { padding: 0.5em; }\r\n</style>\r\n")
                        .arg(rng.below(1000))
                        .arg(rng.below(40))
                        .arg(rng.below(0xFFFFFF), 6, 16, QLatin1Char('0'));
            break;
        case 1:
            page += QStringLiteral("<script>\r\nvar licznik%1 = %2; // liczba\r\nfunction pokaz(a) { return a + "
                                   "'%3'; }\r\n</script>\r\n")
                        .arg(rng.below(1000))
                        .arg(rng.below(100000))
                        .arg(sentence(2));
            break;
        case 2:
            page += QStringLiteral("<?php\r\n$zmienna%1 = \"%2\";\r\nif ($zmienna%1 != '') { echo strlen($zmienna%1); "
                                   "}\r\n?>\r\n")
                        .arg(rng.below(1000))
                        .arg(sentence(3));
            break;
        case 3:
            // The "%" in "100%" is followed by a quote rather than a digit, so arg leaves it as
            // text.
            page += QStringLiteral("<table border=\"1\" width=\"100%\">\r\n<tr><td class=\"k\">%1</td><td>%2</td></tr>"
                                   "\r\n</table>\r\n")
                        .arg(sentence(4), sentence(3));
            break;
        case 4: page += QStringLiteral("<!-- %1 -->\r\n").arg(sentence(5)); break;
        default:
            // "strona" followed by digits is also replaced, because whole-word matching is off.
            page += QStringLiteral("<p align=\"left\">%1&nbsp;<a href=\"strona%2.html\">%3</a></p>\r\n")
                        .arg(sentence(12))
                        .arg(rng.below(100))
                        .arg(sentence(2));
            break;
        }
    }
    page += QStringLiteral("</body>\r\n</html>\r\n");
    return page;
}

} // namespace BenchPage
