// Tokenizer throughput and peak memory, ours against gumbo on the same
// page: a generated 20 MB page, plus any files named on the command line.
//
//     bench_tokenizer [benchmark flags] [page.html ...]
//
// Both sides start from the page's UTF-8 bytes in memory; ours includes
// decoding them into the text the editor holds. Peak memory is the growth
// of the peak resident size over one run, measured in a forked child so
// each side starts from the same clean process.

#include "editor/html/htmltokenizer.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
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

// Growth of the peak resident size while `work` runs, in a child process.
double peakMegabytes(const std::function<void()>& work)
{
    malloc_trim(0);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        long grown = -1;
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5" << std::flush; // resets the peak to the current size
        if (clear) {
            const long before = statusKb("VmHWM");
            work();
            grown = statusKb("VmHWM") - before;
        }
        if (write(pipeFds[1], &grown, sizeof grown) != sizeof grown)
            _exit(1);
        _exit(0);
    }
    close(pipeFds[1]);
    long grown = -1;
    if (pid < 0 || read(pipeFds[0], &grown, sizeof grown) != sizeof grown)
        grown = -1;
    close(pipeFds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return grown < 0 ? -1 : double(grown) / 1024.0;
}

// Seconds per iteration of every benchmark, by name.
class Recorder : public benchmark::ConsoleReporter {
public:
    Recorder()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);

    std::vector<Input> inputs;
    inputs.push_back({"generated 20 MB page", generatePage(20u * 1000 * 1000)});
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        std::ostringstream bytes;
        bytes << file.rdbuf();
        inputs.push_back({argv[i], bytes.str()});
    }

    // Memory first, while the process holds nothing from timed runs; a small
    // warm-up makes both sides' code and tables resident before the forks.
    const std::string warmUp = inputs.front().bytes.substr(0, 4096);
    oursOnce(warmUp);
    gumboOnce(warmUp);
    std::vector<std::pair<double, double>> peaks;
    for (const Input& input : inputs) {
        const double ours = peakMegabytes([&] { benchmark::DoNotOptimize(oursOnce(input.bytes)); });
        const double theirs = peakMegabytes([&] { gumboOnce(input.bytes); });
        peaks.emplace_back(ours, theirs);
    }

    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& bytes = inputs[i].bytes;
        const auto processed = std::int64_t(bytes.size());
        benchmark::RegisterBenchmark(("ours/" + std::to_string(i)).c_str(), [&bytes, processed](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(oursOnce(bytes));
            state.SetBytesProcessed(state.iterations() * processed);
        })->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(("gumbo/" + std::to_string(i)).c_str(), [&bytes, processed](benchmark::State& state) {
            for (auto _ : state)
                gumboOnce(bytes);
            state.SetBytesProcessed(state.iterations() * processed);
        })->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    }
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const double megabytes = double(inputs[i].bytes.size()) / 1e6;
        const auto ours = recorder.seconds.find("ours/" + std::to_string(i));
        const auto theirs = recorder.seconds.find("gumbo/" + std::to_string(i));
        if (ours != recorder.seconds.end() && theirs != recorder.seconds.end()) {
            const double oursRate = megabytes / ours->second, theirRate = megabytes / theirs->second;
            std::printf("BENCH tokenizer throughput, %s: ours %.1f MB/s; gumbo %.1f MB/s; ratio %.2f\n",
                        inputs[i].name.c_str(), oursRate, theirRate, oursRate / theirRate);
        }
        const auto [oursPeak, theirPeak] = peaks[i];
        if (oursPeak > 0 && theirPeak > 0)
            std::printf("BENCH tokenizer peak memory, %s: ours %.1f MB; gumbo %.1f MB; ratio %.2f\n",
                        inputs[i].name.c_str(), oursPeak, theirPeak, theirPeak / oursPeak);
        else
            std::printf("peak memory of %s not measured (no /proc/self/clear_refs)\n", inputs[i].name.c_str());
    }
    return 0;
}
