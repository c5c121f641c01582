// Tokenizer throughput and peak memory on the same page: a generated 20 MB
// page, plus any files named on the command line. The peer of the ratio is
// libxml2's HTML push parser with SAX callbacks only, which like ours builds
// no tree; gumbo, a full HTML5 tree builder with error recovery, is a
// second line for reference.
//
//     bench_tokenizer [--rounds=N] [page.html ...]
//
// Ours runs as the programs run it: the tokenizer over the page's UTF-8
// bytes as the editor holds them (the link checker, the tag editor, BODY,
// META and the image maps read the editor's buffer in place; document
// information a UTF-8 file's bytes), cutting every tag's name and
// parameters and every text's decoded line, as libxml2 hands names,
// attributes and decoded characters to its callbacks. libxml2 gets the
// page's own bytes and encoding: UTF-8 when the bytes are, else the
// charset its META names, else Windows-1250, the code page the editor
// reads such a page in; ours gets the same characters as UTF-8, converted
// before the clock as the editor converted them when it opened the page.
// What ran before in the same process changes the heap and so the figures
// (by a factor of three and more), so every measurement is one parse in a
// child forked from the same parent state, the sides taking turns; each
// side's figure is the median of the rounds. Peak memory is the growth of
// the child's peak resident size over its parse. Before the rounds, ours
// and libxml2 must count the same start tags of the names neither side
// ever implies (A, IMG, TD, TABLE) outside comments, scripts and styles,
// whose insides libxml2 does not read as markup, or the run exits
// non-zero.

#include "bench/common/procstatus.h"
#include "editor/html/htmlutf8tokenizer.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <iconv.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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
    std::string bytes; // as the file holds them, for libxml2
    std::string encoding; // the page's own
    std::string utf8; // the same characters, as the editor holds them
};

bool validUtf8(const std::string& bytes)
{
    return QUtf8StringView(bytes.data(), qsizetype(bytes.size())).isValidUtf8();
}

// UTF-8 when the bytes are, else the charset the page's META names, else
// the code page the editor reads such a page in.
std::string pageEncoding(const std::string& bytes)
{
    if (validUtf8(bytes))
        return "UTF-8";
    std::string head = bytes.substr(0, 8192);
    for (char& c : head)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = head.find("charset=");
    if (at != std::string::npos) {
        std::size_t from = at + 8;
        while (from < head.size() && (head[from] == '"' || head[from] == '\''))
            ++from;
        std::size_t to = from;
        while (to < head.size() && (std::isalnum(static_cast<unsigned char>(head[to])) || head[to] == '-' || head[to] == '_'))
            ++to;
        if (to > from)
            return head.substr(from, to - from);
    }
    return "windows-1250";
}

// The page's characters as UTF-8; empty when the encoding is unknown or
// the bytes do not fit it.
std::string toUtf8(const std::string& bytes, const std::string& encoding)
{
    if (encoding == "UTF-8" || encoding == "utf-8")
        return bytes;
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (cd == iconv_t(-1))
        return {};
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &in, &inLeft, &to, &outLeft) != std::size_t(-1);
    iconv_close(cd);
    if (!ok)
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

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

// A push parser reading the page in its own encoding; null when libxml2
// does not know the encoding.
htmlParserCtxtPtr pushParser(htmlSAXHandler* sax, void* user, const std::string& encoding)
{
    const bool utf8 = encoding == "UTF-8";
    htmlParserCtxtPtr ctxt = htmlCreatePushParserCtxt(sax, user, nullptr, 0, nullptr,
                                                      utf8 ? XML_CHAR_ENCODING_UTF8 : XML_CHAR_ENCODING_NONE);
    if (!ctxt)
        return nullptr;
    if (!utf8) {
        xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.c_str());
        if (!handler || xmlSwitchToEncoding(ctxt, handler) != 0) {
            htmlFreeParserCtxt(ctxt);
            return nullptr;
        }
    }
    htmlCtxtUseOptions(ctxt, HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT);
    return ctxt;
}

// Fed in chunks, as a push parser is meant to be.
void pushPage(htmlParserCtxtPtr ctxt, const std::string& bytes)
{
    constexpr std::size_t chunk = 64 * 1024;
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        htmlParseChunk(ctxt, bytes.data() + at, int(std::min(chunk, bytes.size() - at)), 0);
    htmlParseChunk(ctxt, nullptr, 0, 1);
    if (ctxt->myDoc) // no tree is asked for; free anything made anyway
        xmlFreeDoc(ctxt->myDoc);
    htmlFreeParserCtxt(ctxt);
}

std::size_t libxml2SaxOnce(const std::string& bytes, const std::string& encoding)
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
    htmlParserCtxtPtr ctxt = pushParser(&sax, &counts, encoding);
    if (!ctxt)
        return 0;
    pushPage(ctxt, bytes);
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

bool named(QUtf8StringView name, const char* what)
{
    return std::size_t(name.size()) == std::strlen(what) && qstrnicmp(name.data(), what, name.size()) == 0;
}

bool endsWithDashes(QUtf8StringView s) { return s.size() >= 2 && s.last(2) == QUtf8StringView("--"); }

TagCounts countTags(const Input& input)
{
    TagCounts out;
    {
        // libxml2 reads the insides of comments, scripts and styles as text:
        // what is markup there is ours alone.
        HtmlUtf8Tokenizer parser(QByteArrayView(input.utf8.data(), qsizetype(input.utf8.size())));
        const char* skipTo = nullptr;
        bool inComment = false;
        for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
            if (!t.isTag()) {
                inComment = inComment && !endsWithDashes(parser.text(t).Raw);
                continue;
            }
            const HtmlTagUtf8 tag = parser.tag(t);
            if (inComment) {
                inComment = !endsWithDashes(tag.Raw);
                continue;
            }
            if (skipTo) {
                if (named(tag.Name, skipTo))
                    skipTo = nullptr;
                continue;
            }
            if (tag.Raw.size() >= 3 && tag.Raw.first(3) == QUtf8StringView("!--")) {
                inComment = tag.Raw.size() < 5 || !endsWithDashes(tag.Raw);
                continue;
            }
            if (named(tag.Name, "SCRIPT"))
                skipTo = "/SCRIPT";
            else if (named(tag.Name, "STYLE"))
                skipTo = "/STYLE";
            for (std::size_t i = 0; i < Counted; ++i)
                if (named(tag.Name, CountedTags[i]))
                    ++out.ours[i];
        }
    }
    htmlSAXHandler sax {};
    sax.startElement = saxCountStart;
    sax.warning = saxQuiet;
    sax.error = saxQuiet;
    htmlParserCtxtPtr ctxt = pushParser(&sax, out.libxml2, input.encoding);
    if (!ctxt)
        return out;
    pushPage(ctxt, input.bytes);
    out.made = true;
    return out;
}

// The counts taken in a child, so that the whole page's heap is not left
// to the measuring children.
TagCounts countTagsInChild(const Input& input)
{
    TagCounts counts;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return counts;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const TagCounts out = countTags(input);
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
    {
        std::string page = generatePage(20u * 1000 * 1000);
        inputs.push_back({"generated 20 MB page", page, "UTF-8", page});
    }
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
        Input input {argv[i], bytes.str(), {}, {}};
        input.encoding = pageEncoding(input.bytes);
        input.utf8 = toUtf8(input.bytes, input.encoding);
        if (input.utf8.empty() != input.bytes.empty() || !validUtf8(input.utf8)) {
            std::fprintf(stderr, "%s is not %s, no comparison\n", argv[i], input.encoding.c_str());
            return 1;
        }
        inputs.push_back(std::move(input));
    }

    // Every side's code and static tables resident before the forks, so no
    // child pays for them; then the heap is left as it is for every child.
    xmlInitParser();
    const std::string warmUp = inputs.front().bytes.substr(0, 4096);
    oursOnce(warmUp);
    for (const Input& input : inputs)
        libxml2SaxOnce(input.bytes.substr(0, 4096), input.encoding);
    gumboOnce(warmUp);
    malloc_trim(0);

    struct Side {
        const char* name;
        std::function<void(const Input&)> run;
        std::vector<double> times, peaks;
    };
    bool failed = false;
    for (const Input& input : inputs) {
        std::vector<Side> sides = {
            {"ours", [](const Input& in) { benchmark::DoNotOptimize(oursOnce(in.utf8)); }, {}, {}},
            {"libxml2 SAX", [](const Input& in) { benchmark::DoNotOptimize(libxml2SaxOnce(in.bytes, in.encoding)); }, {}, {}},
            {"gumbo tree", [](const Input& in) { gumboOnce(in.utf8); }, {}, {}},
        };
        std::printf("      %s: %s\n", input.name.c_str(), input.encoding.c_str());
        // A side that sees nothing makes no comparison. Tried on the start
        // only: a whole page's heap left here would be the children's too.
        if (libxml2SaxOnce(input.bytes.substr(0, 65536), input.encoding) == 0) {
            std::fprintf(stderr, "libxml2's SAX parser reported nothing for %s\n", input.name.c_str());
            return 1;
        }
        if (oursOnce(input.utf8.substr(0, 65536)) == 0) {
            std::fprintf(stderr, "our tokenizer reported nothing for %s\n", input.name.c_str());
            return 1;
        }
        const TagCounts counts = countTagsInChild(input);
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
                const Measure m = inFreshChild([&] { side.run(input); });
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
        };
        for (const Pair& p : pairs) {
            const double ratio = rate(p.ours) / rate(p.peer);
            std::printf("BENCH tokenizer throughput%s, %s (median of %d fresh processes each): ours %.1f MB/s; %s "
                        "%.1f MB/s; ratio %.2f%s%s\n",
                        p.what, input.name.c_str(), rounds, rate(p.ours), p.peer.name, rate(p.peer), ratio, p.goal,
                        *p.goal ? (ratio >= 1.0 ? ": met" : ": NOT met") : "");
        }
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
                            &s != &ours                            ? ""
                                : median(s.peaks) / megabytes <= 2 ? " (goal <= 2): met"
                                                                   : " (goal <= 2): NOT met");
        } else {
            std::printf("peak memory of %s not measured (no /proc/self/clear_refs)\n", input.name.c_str());
            failed = true;
        }
        std::fflush(stdout);
    }
    xmlCleanupParser();
    return failed ? 1 : 0;
}
