// Tokenizer throughput and peak memory, ours against gumbo on the same
// page: a generated 20 MB page, plus any files named on the command line.
//
//     bench_tokenizer [--rounds=N] [page.html ...]
//
// Both sides start from the page's UTF-8 bytes in memory; ours includes
// decoding them into the text the editor holds. What ran before in the
// same process changes the heap and so the figures (by a factor of three
// and more), so every measurement is one parse in a child forked from the
// same parent state, the two sides taking turns; each side's figure is the
// median of the rounds. Peak memory is the growth of the child's peak
// resident size over its parse.

#include "editor/html/htmltokenizer.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Input {
    std::string name;
    std::string bytes;
};

class Random {
public:
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(m_state >> 33);
    }
    std::size_t below(std::size_t n) { return next() % n; }

private:
    std::uint64_t m_state = 0x5eed;
};

// A page like the ones the editor's users write: attribute-heavy tags, some
// spanning lines, long paragraphs of Polish text with references, CR LF.
std::string generatePage(std::size_t size)
{
    static const char* const words[] = {
        "zażółć",
        "gęślą",
        "jaźń",
        "źdźbło",
        "łódź",
        "strona",
        "internetowa",
        "edytor",
        "znaczniki",
        "tekst",
        "akapit",
        "obrazek",
        "łącze",
        "dokument",
        "środowisko",
        "ćwiczenie",
        "język",
        "wiadomość",
        "źródło",
        "pięść",
        "mąka",
        "żółty",
        "w",
        "na",
        "i",
        "oraz",
        "który",
        "będzie",
        "HTML",
        "tabela",
    };
    static const char* const refs[] = {
        "&amp;",
        "&nbsp;",
        "&lt;",
        "&gt;",
        "&quot;",
        "&copy;",
        "&#185;",
        "&#x41;",
        "&oacute;",
        "&eacute;",
        "&raquo;",
    };
    Random rnd;
    std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                       "<title>Strona testowa &amp; próbna</title>\r\n</head>\r\n<body bgcolor=\"#FFFFFF\" text=\"#000000\" "
                       "link=\"#0000FF\" vlink=\"#800080\">\r\n";
    page.reserve(size + 4096);
    auto text = [&](std::size_t chars) {
        std::size_t lineStart = page.size();
        const std::size_t end = page.size() + chars;
        while (page.size() < end) {
            if (rnd.below(12) == 0)
                page += refs[rnd.below(std::size(refs))];
            else
                page += words[rnd.below(std::size(words))];
            if (page.size() - lineStart > 90) {
                page += "\r\n";
                lineStart = page.size();
            } else {
                page += rnd.below(20) == 0 ? "  " : " ";
            }
        }
    };
    for (unsigned n = 0; page.size() < size; ++n) {
        const std::string id = std::to_string(n);
        page += "<div class=\"sekcja\" id=\"s" + id + "\" style=\"margin: 0 auto; color: #336699\" "
                                                      "data-kategoria=\"ogólne\" title=\"Zażółć gęślą jaźń\">\r\n<p align=left class=\"tekst główny\">";
        text(300 + rnd.below(1200));
        page += "</p>\r\n<a href=\"strony/dział " + id + "/index.html?id=" + id + "&amp;lang=pl\" target=\"_blank\" "
                                                                                  "title=\"Przejdź do działu\">Dział "
            + id + " &raquo;</a>\r\n<img src=\"obrazki/zdjęcie " + id + ".jpg\" width=" + std::to_string(50 + rnd.below(500)) + " height=" + std::to_string(50 + rnd.below(400)) + " alt=\"Zdjęcie numer " + id + "\" border=0\r\n     hspace=4 vspace=4>\r\n"
                                                                                                                                                                                                                  "<table border=1 cellpadding=2 cellspacing=0 width=\"100%\"><tr>";
        for (std::size_t c = 0, cells = 2 + rnd.below(5); c < cells; ++c) {
            page += "<td bgcolor=\"#EEEEEE\" valign=top>";
            text(10 + rnd.below(60));
            page += "</td>";
        }
        page += "</tr></table>\r\n</div>\r\n";
    }
    page += "</body>\r\n</html>\r\n";
    return page;
}

std::size_t oursOnce(const std::string& bytes)
{
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    HtmlTokenizer parser;
    parser.Lines.setText(text);
    parser.Execute();
    return parser.Elements().size();
}

void gumboOnce(const std::string& bytes)
{
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, bytes.data(), bytes.size());
    benchmark::DoNotOptimize(output);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
}

long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

struct Measure {
    double seconds = -1;
    double peakMegabytes = -1; // -1 where /proc/self/clear_refs is missing
};

// One run of work in a child forked from this process: its time and the
// growth of its peak resident size.
Measure inFreshChild(const std::function<void()>& work)
{
    Measure m;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return m;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        Measure out;
        long before = -1;
        {
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5" << std::flush; // resets the peak to the current size
            if (clear)
                before = statusKb("VmHWM");
        }
        const auto t0 = std::chrono::steady_clock::now();
        work();
        out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (before >= 0)
            out.peakMegabytes = double(statusKb("VmHWM") - before) / 1024.0;
        if (write(pipeFds[1], &out, sizeof out) != sizeof out)
            _exit(1);
        _exit(0);
    }
    close(pipeFds[1]);
    if (pid < 0 || read(pipeFds[0], &m, sizeof m) != sizeof m)
        m = Measure {};
    close(pipeFds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return m;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 7;
    std::vector<Input> inputs;
    inputs.push_back({"generated 20 MB page", generatePage(20u * 1000 * 1000)});
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0) {
            rounds = std::max(1, std::atoi(arg.c_str() + 9));
            continue;
        }
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        std::ostringstream bytes;
        bytes << file.rdbuf();
        inputs.push_back({argv[i], bytes.str()});
    }

    // Both sides' code and static tables resident before the forks, so no
    // child pays for them; then the heap is left as it is for every child.
    const std::string warmUp = inputs.front().bytes.substr(0, 4096);
    oursOnce(warmUp);
    gumboOnce(warmUp);
    malloc_trim(0);

    for (const Input& input : inputs) {
        std::vector<double> oursTimes, theirTimes, oursPeaks, theirPeaks;
        for (int r = 0; r < rounds; ++r) {
            // Turns alternate who goes first, so a slow moment of the machine
            // does not always fall on the same side.
            for (int side = 0; side < 2; ++side) {
                const bool ours = (side + r) % 2 == 0;
                const Measure m = ours ? inFreshChild([&] { benchmark::DoNotOptimize(oursOnce(input.bytes)); })
                                       : inFreshChild([&] { gumboOnce(input.bytes); });
                if (m.seconds < 0) {
                    std::fprintf(stderr, "a measuring child failed\n");
                    return 1;
                }
                (ours ? oursTimes : theirTimes).push_back(m.seconds);
                if (m.peakMegabytes >= 0)
                    (ours ? oursPeaks : theirPeaks).push_back(m.peakMegabytes);
            }
        }
        const double megabytes = double(input.bytes.size()) / 1e6;
        const double oursRate = megabytes / median(oursTimes), theirRate = megabytes / median(theirTimes);
        std::printf("BENCH tokenizer throughput, %s (median of %d fresh processes each): ours %.1f MB/s; gumbo "
                    "%.1f MB/s; ratio %.2f\n",
                    input.name.c_str(), rounds, oursRate, theirRate, oursRate / theirRate);
        if (!oursPeaks.empty() && !theirPeaks.empty()) {
            const double oursPeak = median(oursPeaks), theirPeak = median(theirPeaks);
            std::printf("BENCH tokenizer peak memory, %s: ours %.1f MB; gumbo %.1f MB; ratio %.2f\n",
                        input.name.c_str(), oursPeak, theirPeak, theirPeak / oursPeak);
        } else {
            std::printf("peak memory of %s not measured (no /proc/self/clear_refs)\n", input.name.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}
