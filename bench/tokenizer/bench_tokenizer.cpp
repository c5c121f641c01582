// Tokenizer throughput and peak memory on the same page: a generated 20 MB
// page, plus any files named on the command line. The peer of the ratio is
// libxml2's HTML push parser with SAX callbacks only, which like ours builds
// no tree; gumbo, a full HTML5 tree builder with error recovery, is a
// second line for reference.
//
//     bench_tokenizer [--rounds=N] [page.html ...]
//
// Every side starts from the page's UTF-8 bytes in memory. Ours walks them
// in place and cuts every tag's name and parameters and every text's
// decoded line, as libxml2 hands names, attributes and decoded characters
// to its callbacks. The QString path, which first decodes the bytes into
// the text the editor holds, is a line of its own. What ran before in the
// same process changes the heap and so the figures (by a factor of three
// and more), so every measurement is one parse in a child forked from the
// same parent state, the two sides taking turns; each side's figure is the
// median of the rounds. Peak memory is the growth of the child's peak
// resident size over its parse. Before the rounds, ours and libxml2 must
// count the same start tags of the names neither side ever implies (A, IMG,
// TD, TABLE), or the run exits non-zero.

#include "bench/common/procstatus.h"
#include "editor/html/htmltokenizer.h"
#include "editor/html/htmlutf8tokenizer.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    HtmlUtf8Tokenizer parser(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    std::size_t seen = 0;
    for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
        if (t.isTag()) {
            const HtmlTagUtf8 tag = parser.tag(t);
            seen += 1 + std::size_t(tag.Name.size());
            for (const HtmlParamUtf8& p : tag.Params)
                seen += std::size_t(p.Name.size() + p.Value.size());
        } else {
            seen += std::size_t(parser.text(t).Line.size());
        }
    }
    return seen;
}

std::size_t oursFromTextOnce(const std::string& bytes)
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

// Callbacks only: the counts keep the compiler from skipping the work and
// stand for what a tokenizer hands on.
struct SaxCounts {
    std::size_t elements = 0;
    std::size_t textBytes = 0;
};

void saxStart(void* ctx, const xmlChar*, const xmlChar**) { ++static_cast<SaxCounts*>(ctx)->elements; }
void saxEnd(void* ctx, const xmlChar*) { ++static_cast<SaxCounts*>(ctx)->elements; }
void saxCharacters(void* ctx, const xmlChar*, int len) { static_cast<SaxCounts*>(ctx)->textBytes += std::size_t(len); }
void saxComment(void* ctx, const xmlChar*) { ++static_cast<SaxCounts*>(ctx)->elements; }
void saxQuiet(void*, const char*, ...) { }

std::size_t libxml2SaxOnce(const std::string& bytes)
{
    htmlSAXHandler sax {};
    sax.startElement = saxStart;
    sax.endElement = saxEnd;
    sax.characters = saxCharacters;
    sax.ignorableWhitespace = saxCharacters;
    sax.comment = saxComment;
    sax.warning = saxQuiet;
    sax.error = saxQuiet;
    SaxCounts counts;
    // Fed in chunks, as a push parser is meant to be; the page says UTF-8.
    constexpr std::size_t chunk = 64 * 1024;
    htmlParserCtxtPtr ctxt = htmlCreatePushParserCtxt(&sax, &counts, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    if (!ctxt)
        return 0;
    htmlCtxtUseOptions(ctxt, HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        htmlParseChunk(ctxt, bytes.data() + at, int(n), 0);
    }
    htmlParseChunk(ctxt, nullptr, 0, 1);
    if (ctxt->myDoc) // no tree is asked for; free anything made anyway
        xmlFreeDoc(ctxt->myDoc);
    htmlFreeParserCtxt(ctxt);
    return counts.elements + counts.textBytes;
}

// Start tags of names that are never implied: what both must find alike.
constexpr const char* CountedTags[] = {"a", "img", "td", "table"};
constexpr std::size_t Counted = std::size(CountedTags);

struct TagCounts {
    std::size_t ours[Counted] = {};
    std::size_t libxml2[Counted] = {};
    bool made = false;
};

void saxCountStart(void* ctx, const xmlChar* name, const xmlChar**)
{
    auto* counts = static_cast<std::size_t*>(ctx);
    for (std::size_t i = 0; i < Counted; ++i)
        if (xmlStrcasecmp(name, reinterpret_cast<const xmlChar*>(CountedTags[i])) == 0)
            ++counts[i];
}

TagCounts countTags(const std::string& bytes)
{
    TagCounts out;
    {
        HtmlUtf8Tokenizer parser(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
            if (!t.isTag())
                continue;
            const QUtf8StringView name = parser.tag(t).Name;
            for (std::size_t i = 0; i < Counted; ++i)
                if (std::size_t(name.size()) == std::strlen(CountedTags[i])
                    && qstrnicmp(name.data(), CountedTags[i], name.size()) == 0)
                    ++out.ours[i];
        }
    }
    htmlSAXHandler sax {};
    sax.startElement = saxCountStart;
    sax.warning = saxQuiet;
    sax.error = saxQuiet;
    htmlParserCtxtPtr ctxt = htmlCreatePushParserCtxt(&sax, out.libxml2, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    if (!ctxt)
        return out;
    htmlCtxtUseOptions(ctxt, HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT);
    constexpr std::size_t chunk = 64 * 1024;
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        htmlParseChunk(ctxt, bytes.data() + at, int(std::min(chunk, bytes.size() - at)), 0);
    htmlParseChunk(ctxt, nullptr, 0, 1);
    if (ctxt->myDoc)
        xmlFreeDoc(ctxt->myDoc);
    htmlFreeParserCtxt(ctxt);
    out.made = true;
    return out;
}

// The counts taken in a child, so that the whole page's heap is not left
// to the measuring children.
TagCounts countTagsInChild(const std::string& bytes)
{
    TagCounts counts;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return counts;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const TagCounts out = countTags(bytes);
        _exit(write(pipeFds[1], &out, sizeof out) == sizeof out ? 0 : 1);
    }
    close(pipeFds[1]);
    if (pid < 0 || read(pipeFds[0], &counts, sizeof counts) != sizeof counts)
        counts = TagCounts {};
    close(pipeFds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return counts;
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
                before = procStatusKb("VmHWM");
        }
        const auto t0 = std::chrono::steady_clock::now();
        work();
        out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (before >= 0)
            out.peakMegabytes = double(procStatusKb("VmHWM") - before) / 1024.0;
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

    // Every side's code and static tables resident before the forks, so no
    // child pays for them; then the heap is left as it is for every child.
    xmlInitParser();
    const std::string warmUp = inputs.front().bytes.substr(0, 4096);
    oursOnce(warmUp);
    oursFromTextOnce(warmUp);
    libxml2SaxOnce(warmUp);
    gumboOnce(warmUp);
    malloc_trim(0);

    struct Side {
        const char* name;
        std::function<void(const std::string&)> run;
        std::vector<double> times, peaks;
    };
    bool failed = false;
    for (const Input& input : inputs) {
        std::vector<Side> sides = {
            {"ours", [](const std::string& b) { benchmark::DoNotOptimize(oursOnce(b)); }, {}, {}},
            {"libxml2 SAX", [](const std::string& b) { benchmark::DoNotOptimize(libxml2SaxOnce(b)); }, {}, {}},
            {"gumbo tree", [](const std::string& b) { gumboOnce(b); }, {}, {}},
            {"ours from a QString", [](const std::string& b) { benchmark::DoNotOptimize(oursFromTextOnce(b)); }, {}, {}},
        };
        // A side that sees nothing makes no comparison. Tried on the start
        // only: a whole page's heap left here would be the children's too.
        const std::string start = input.bytes.substr(0, 65536);
        if (libxml2SaxOnce(start) == 0) {
            std::fprintf(stderr, "libxml2's SAX parser reported nothing for %s\n", input.name.c_str());
            return 1;
        }
        if (oursOnce(start) == 0 || oursFromTextOnce(start) == 0) {
            std::fprintf(stderr, "our tokenizer reported nothing for %s\n", input.name.c_str());
            return 1;
        }
        const TagCounts counts = countTagsInChild(input.bytes);
        if (!counts.made) {
            std::fprintf(stderr, "the start tags of %s could not be counted\n", input.name.c_str());
            return 1;
        }
        std::string tally;
        bool same = true;
        for (std::size_t i = 0; i < Counted; ++i) {
            tally += std::string(i ? ", " : "") + CountedTags[i] + " " + std::to_string(counts.ours[i]) + "/"
                + std::to_string(counts.libxml2[i]);
            same = same && counts.ours[i] == counts.libxml2[i];
        }
        std::printf("      start tags of %s, ours/libxml2: %s%s\n", input.name.c_str(), tally.c_str(),
                    same ? "" : "; they differ, no comparison");
        if (!same)
            return 1;
        for (int r = 0; r < rounds; ++r) {
            // The order rotates each round, so a slow moment of the machine
            // does not always fall on the same side.
            for (std::size_t k = 0; k < sides.size(); ++k) {
                Side& side = sides[(k + std::size_t(r)) % sides.size()];
                const Measure m = inFreshChild([&] { side.run(input.bytes); });
                if (m.seconds < 0) {
                    std::fprintf(stderr, "a measuring child failed\n");
                    return 1;
                }
                side.times.push_back(m.seconds);
                if (m.peakMegabytes >= 0)
                    side.peaks.push_back(m.peakMegabytes);
            }
        }
        const double megabytes = double(input.bytes.size()) / 1e6;
        auto rate = [&](const Side& s) { return megabytes / median(s.times); };
        const Side& ours = sides[0];
        const Side& libxml2 = sides[1];
        const Side& gumbo = sides[2];
        const Side& fromText = sides[3];
        // Ours against a peer; only the first line has a goal.
        struct Pair {
            const Side& ours;
            const Side& peer;
            const char* what;
            const char* goal;
        };
        const Pair pairs[] = {
            {ours, libxml2, "", " (goal >= 1.0)"},
            {ours, gumbo, " against a full HTML5 tree builder", ""},
            {fromText, libxml2, " from a QString", ""},
        };
        for (const Pair& p : pairs)
            std::printf("BENCH tokenizer throughput%s, %s (median of %d fresh processes each): ours %.1f MB/s; %s "
                        "%.1f MB/s; ratio %.2f%s\n",
                        p.what, input.name.c_str(), rounds, rate(p.ours), p.peer.name, rate(p.peer),
                        rate(p.ours) / rate(p.peer), p.goal);
        if (std::all_of(sides.begin(), sides.end(), [](const Side& s) { return !s.peaks.empty(); })) {
            for (const Pair& p : pairs) {
                const double oursPeak = median(p.ours.peaks);
                const double peerPeak = median(p.peer.peaks);
                std::printf("BENCH tokenizer peak memory%s, %s: ours %.1f MB; %s %.1f MB; ratio %.2f\n", p.what,
                            input.name.c_str(), oursPeak, p.peer.name, peerPeak, peerPeak / oursPeak);
            }
            for (const Side& s : sides)
                std::printf("BENCH tokenizer peak memory over input, %s, %s: %.1f MB for %.1f MB, %.2fx the input%s\n",
                            input.name.c_str(), s.name, median(s.peaks), megabytes, median(s.peaks) / megabytes,
                            &s == &ours ? " (goal <= 2)" : "");
        } else {
            std::printf("peak memory of %s not measured (no /proc/self/clear_refs)\n", input.name.c_str());
            failed = true;
        }
        std::fflush(stdout);
    }
    xmlCleanupParser();
    return failed ? 1 : 0;
}
