// The GIF codec against giflib, ImageMagick and gifsicle on the same inputs.
//
//     bench_gif [FILE ...]
//
// GIF files are read by ours and by giflib: the model against giflib's
// reading (an AGREE, DIFFER, REFUSED BY BOTH, NO TRAILER, ENDS AT BYTE or
// REFUSED BY one side line each), and both decoders' product, every frame's
// indices and palette, checked equal. A file only one side refuses (beyond
// ours ending quietly where the data has no trailer, or a byte right after
// an image starts no record), a file the two read differently, or a
// comparison that could not be made, makes the run exit non-zero.
//
// Decoding and encoding are timed in rounds that alternate the two sides,
// and the medians of the rounds are reported: decoding every frame one at a
// time into one buffer, encoding every frame from the same indices (giflib
// writing them line by line as they are, as ours reads them); decoding again
// as whole processes (gifweave-bench decode against giflib-decode), with
// their peak memory and their products compared; and decoding with encoding
// again as a whole command against gifsicle and ImageMagick, the files ours
// and gifsicle write showing the input's frames in the same colours. Other
// pictures are reduced to 256 colours by our six methods and by
// ImageMagick's -colors 256, each as a whole command (start-up included),
// with PSNR against the source. The whole commands of one comparison run in
// rounds, the one going first turning each round; their medians are
// reported.
//
// Without files, inputs are made into a temporary folder by several
// encoders (ImageMagick, GraphicsMagick, netpbm, Python's PIL, gifsicle and
// ours) in extreme shapes: noise in 256 colours, 1 x N and N x 1, many tiny
// frames, every code size from 2 to 8, interlaced, and 4000 x 4000. An
// input that could not be made, or that both sides do not read alike and
// whole, fails the run: the hardest inputs are the ones left out otherwise.

#include "bench/gif/framedecoder.h"
#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/giflzw.h"
#include "gifweave/gif/gifstream.h"
#include "platform/core/launcher.h"
#include "tests/gif/giflib_oracle.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct GifInput {
    std::string name;
    QString path;
    QByteArray bytes;
    std::vector<SpewFrame> rasters; // every frame's indices, decoded by ours
    int bits = 8; // one depth for both encoders
    int width = 0, height = 0;
    double pixels = 0;
};

qint64 imageDataBytes(const QByteArray& gif)
{
    GifOptions options;
    GifImage image(options);
    ReadGIFStream(image, gif, false);
    qint64 total = 0;
    for (int i = 0; i < image.FrameCount(); ++i)
        total += image.FrameAt(i)->Data().LzwData.size();
    return total;
}

QList<QRgb> grayPalette(int bits)
{
    QList<QRgb> p;
    for (int i = 0; i < (1 << bits); ++i)
        p.append(qRgb(i, i, i));
    return p;
}

const char* met(bool yes) { return yes ? "met" : "NOT met"; }

void line(const std::string& what, double ours, const char* peer, double theirs, const char* unit, bool higherIsBetter)
{
    const double ratio = higherIsBetter ? (theirs > 0 ? ours / theirs : 0) : (ours > 0 ? theirs / ours : 0);
    std::printf("BENCH %s: ours %.3f %s; %s %.3f %s; ratio %.3f\n", what.c_str(), ours, unit, peer, theirs, unit, ratio);
}

struct MemoryReader {
    const QByteArray* bytes;
    qsizetype at = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* buf, int len)
{
    auto* in = static_cast<MemoryReader*>(gif->UserData);
    const qsizetype n = std::min(qsizetype(len), in->bytes->size() - in->at);
    std::memcpy(buf, in->bytes->constData() + in->at, size_t(n));
    in->at += n;
    return int(n);
}

// Where giflib met a byte that starts no record, or -1 when it did not.
qsizetype wrongRecordAt(const QByteArray& bytes)
{
    MemoryReader in {&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readFromMemory, &error);
    if (!gif)
        return -1;
    const bool wrong = DGifSlurp(gif) == GIF_ERROR && gif->Error == D_GIF_ERR_WRONG_RECORD;
    DGifCloseFile(gif, &error);
    return wrong ? in.at - 1 : -1;
}

struct Verdict {
    bool timed = false; // both read it: it goes on to the timings
    bool failed = false; // one side refused what the other read
};

// Reads a GIF with both and prints the verdict: AGREE, DIFFER, REFUSED BY
// BOTH (agreeing), NO TRAILER or ENDS AT BYTE (read by ours alone, quietly,
// as it must), or REFUSED BY OURS / BY GIFLIB, which fails the run.
Verdict checkAgreement(GifInput& input)
{
    const char* name = input.name.c_str();
    const OracleGif theirs = giflibRead(input.bytes);
    const OracleGif ours = oursRead(input.bytes);
    if (!ours.error.isEmpty() && !theirs.error.isEmpty()) {
        std::printf("REFUSED BY BOTH %s: ours: %s; giflib: %s\n", name, qPrintable(ours.error), qPrintable(theirs.error));
        return {};
    }
    if (!ours.error.isEmpty()) {
        std::printf("REFUSED BY OURS %s: %s (giflib reads it)\n", name, qPrintable(ours.error));
        return {false, true};
    }
    if (!theirs.error.isEmpty()) {
        // Data that ends without a trailer is read quietly by ours; giflib
        // refuses it. The same data with a trailer must then read alike.
        const OracleGif closed = giflibRead(input.bytes + QByteArray(1, ';'));
        if (closed.error.isEmpty() && compareGifs(closed, ours, false).isEmpty()) {
            std::printf("NO TRAILER %s: read quietly by ours, refused by giflib (%s); with a trailer added both read "
                        "it alike; not timed\n",
                        name, qPrintable(theirs.error));
            return {};
        }
        // A byte that starts no record right after an image ends ours'
        // reading quietly too, with the frames read kept.
        const qsizetype junk = wrongRecordAt(input.bytes);
        if (junk > 0) {
            const OracleGif cut = giflibRead(input.bytes.left(junk) + QByteArray(1, ';'));
            if (cut.error.isEmpty() && compareGifs(cut, ours, false).isEmpty()) {
                std::printf("ENDS AT BYTE %lld %s: read quietly by ours up to a byte that starts no record, refused "
                            "by giflib (%s); cut there, both read it alike; not timed\n",
                            static_cast<long long>(junk), name, qPrintable(theirs.error));
                return {};
            }
        }
        std::printf("REFUSED BY GIFLIB %s: %s (ours reads it)\n", name, qPrintable(theirs.error));
        return {false, true};
    }
    QString difference = compareGifs(theirs, ours, false);
    // The timed decoders' product, compared frame by frame.
    ProductHash oursHash, theirsHash;
    const auto* bytes = reinterpret_cast<const uint8_t*>(input.bytes.constData());
    const std::string oursFailure = decodeOurs(bytes, size_t(input.bytes.size()), [&](const DecodedFrame& f) { oursHash.add(f); });
    const std::string theirsFailure = decodeGiflib(bytes, size_t(input.bytes.size()), [&](const DecodedFrame& f) { theirsHash.add(f); });
    if (!oursFailure.empty() || !theirsFailure.empty()) {
        if (!oursFailure.empty() && !theirsFailure.empty()) {
            std::printf("REFUSED BY BOTH %s: frame decoders: ours: %s; giflib: %s\n", name, oursFailure.c_str(),
                        theirsFailure.c_str());
            return {};
        }
        std::printf("REFUSED BY %s %s: frame decoder: %s (the other reads it)\n", oursFailure.empty() ? "GIFLIB" : "OURS",
                    name, (oursFailure.empty() ? theirsFailure : oursFailure).c_str());
        return {false, true};
    }
    if (difference.isEmpty() && oursHash.value() != theirsHash.value())
        difference = QStringLiteral("decoded indices or palettes");
    if (difference.isEmpty()) {
        std::printf("AGREE %s: %d frames, every frame's indices and palette equal\n", name, oursHash.frames());
    } else {
        std::printf("DIFFER %s: %s; not timed\n", name, qPrintable(difference));
        return {false, true};
    }
    input.bits = 1;
    for (const OracleFrame& f : ours.frames) {
        input.rasters.push_back({f.width, f.height, f.indices});
        input.pixels += double(f.width) * f.height;
        input.width = std::max(input.width, f.left + f.width);
        input.height = std::max(input.height, f.top + f.height);
        const uint8_t top = f.indices.empty() ? 0 : *std::max_element(f.indices.begin(), f.indices.end());
        while ((1 << input.bits) <= top)
            input.bits = input.bits == 1 ? 4 : 8;
    }
    return {input.pixels > 0, false};
}

// Both sides decode every frame to its indices and palette, one frame at a time.
void decodeWith(std::string (*decoder)(const uint8_t*, size_t, const FrameSink&), const QByteArray& bytes)
{
    unsigned sum = 0;
    decoder(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
            [&](const DecodedFrame& frame) { sum += frame.width ? frame.indices[0] : 0; });
    benchmark::DoNotOptimize(sum);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Interleaved {
    double ours = 0, theirs = 0, ratio = 0; // seconds per run, and theirs / ours
};

// Rounds that time both sides back to back, in turn first, so that a
// machine busy with other work slows both alike; the medians of the rounds.
Interleaved interleaved(const std::function<void()>& ours, const std::function<void()>& theirs)
{
    const auto timed = [](const std::function<void()>& fn, int runs) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < runs; ++i)
            fn();
        return double(clock.nsecsElapsed()) / 1e9 / runs;
    };
    // Runs per round for about 20 ms of ours.
    const double once = std::max(timed(ours, 1), 1e-7);
    const int runs = std::clamp(int(0.02 / once), 1, 100000);
    std::vector<double> o, t, r;
    for (int round = 0; round < 11; ++round) {
        double a, b;
        if (round % 2) {
            b = timed(theirs, runs);
            a = timed(ours, runs);
        } else {
            a = timed(ours, runs);
            b = timed(theirs, runs);
        }
        o.push_back(a);
        t.push_back(b);
        r.push_back(b / a);
    }
    return {median(o), median(t), median(r)};
}

void reportCodec(const std::vector<GifInput>& inputs)
{
    for (const GifInput& in : inputs) {
        const double mp = in.pixels / 1e6;
        const Interleaved d = interleaved([&] { decodeWith(decodeOurs, in.bytes); }, [&] { decodeWith(decodeGiflib, in.bytes); });
        std::printf("BENCH decode %s (every frame's indices and palette, one frame held; median of 11 alternating "
                    "rounds): ours %.3f MPixel/s; giflib %.3f MPixel/s; ratio %.3f\n",
                    in.name.c_str(), mp / d.ours, mp / d.theirs, d.ratio);
        std::printf("      goal: ratio at least 1.5: %s\n", met(d.ratio >= 1.5));
        const QList<QRgb> palette = grayPalette(in.bits);
        const Interleaved e = interleaved(
            [&] {
                for (const SpewFrame& f : in.rasters) {
                    QByteArray out;
                    EncodeLZW(out, {f.indices.data(), f.width, f.width, f.height, in.bits}, false, {});
                    benchmark::DoNotOptimize(out.size());
                }
            },
            [&] { benchmark::DoNotOptimize(giflibSpew(in.width, in.height, palette, in.rasters).size()); });
        std::printf("BENCH encode %s (every frame from its indices; median of 11 alternating rounds): ours %.3f "
                    "MPixel/s; giflib %.3f MPixel/s; ratio %.3f\n",
                    in.name.c_str(), mp / e.ours, mp / e.theirs, e.ratio);
        std::printf("      goal: ratio at least 1.0: %s\n", met(e.ratio >= 1.0));
        qint64 ours = 0;
        for (const SpewFrame& f : in.rasters) {
            QByteArray out;
            EncodeLZW(out, {f.indices.data(), f.width, f.width, f.height, in.bits}, false, {});
            ours += out.size();
        }
        const qint64 theirs = imageDataBytes(giflibSpew(in.width, in.height, grayPalette(in.bits), in.rasters));
        line("image data " + in.name, double(ours), "giflib", double(theirs), "bytes", false);
        std::printf("      goal: within 0.5 %% of giflib's size: %s\n",
                    met(theirs > 0 && std::abs(double(ours) / double(theirs) - 1.0) <= 0.005));
    }
}

struct CommandRun {
    double ms = -1; // median wall time; -1 when it failed
    QByteArray output; // what the last run printed
};

// Median wall time of a whole command, in milliseconds.
CommandRun timeCommand(const QString& program, const QStringList& arguments, int runs = 5)
{
    std::vector<double> times;
    CommandRun result;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const Launcher::Result r = Launcher::run({program, arguments, {}}, 120000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!r.ok()) {
            std::fprintf(stderr, "%s failed: %s %s\n", qPrintable(program), qPrintable(r.error), r.standardError.constData());
            return {};
        }
        times.push_back(ms);
        result.output = r.standardOutput;
    }
    std::sort(times.begin(), times.end());
    result.ms = times[times.size() / 2];
    return result;
}

struct Command {
    QString program;
    QStringList arguments;
};

// Commands timed in rounds, each once a round, the one going first turning
// from round to round, so that a busy machine slows all alike; the median of
// each. One that fails is left out of the rounds after, its ms -1.
std::vector<CommandRun> timeInTurn(const std::vector<Command>& commands, int rounds = 7)
{
    const size_t n = commands.size();
    std::vector<std::vector<double>> times(n);
    std::vector<CommandRun> runs(n);
    std::vector<bool> failed(n, false);
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (k + size_t(round)) % n;
            if (failed[i])
                continue;
            const CommandRun r = timeCommand(commands[i].program, commands[i].arguments, 1);
            if (r.ms < 0) {
                failed[i] = true;
                continue;
            }
            times[i].push_back(r.ms);
            runs[i].output = r.output;
        }
    }
    for (size_t i = 0; i < n; ++i)
        runs[i].ms = failed[i] ? -1 : median(times[i]);
    return runs;
}

// What a GIF file shows as giflib reads it, every frame's size and the
// colour of each of its pixels (an encoder may renumber a palette, as
// gifsicle does with local ones); empty when it cannot be read.
std::string coloursOfFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    ProductHash hash;
    std::vector<uint8_t> rgb;
    const std::string failure = decodeGiflib(
        reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), [&](const DecodedFrame& frame) {
            const size_t pixels = size_t(frame.width) * frame.height;
            rgb.assign(pixels * 3, 0);
            for (size_t i = 0; i < pixels; ++i)
                if (frame.indices[i] < frame.colours)
                    std::memcpy(&rgb[i * 3], frame.palette + size_t(frame.indices[i]) * 3, 3);
            // Three times as wide, one byte a sample, no palette: the colours alone.
            hash.add({frame.width * 3, frame.height, rgb.data(), nullptr, 0});
        });
    if (!failure.empty())
        return {};
    char text[48];
    std::snprintf(text, sizeof text, "frames %d colours %016llx", hash.frames(),
                  static_cast<unsigned long long>(hash.value()));
    return text;
}

double psnr(const QImage& source, const QString& gifPath)
{
    GifOptions options;
    GifImage image(options);
    try {
        image.LoadFromFile(gifPath);
    } catch (const std::exception&) {
        return 0;
    }
    if (image.FrameCount() == 0)
        return 0;
    const QImage a = source.convertToFormat(QImage::Format_RGB32);
    const QImage b = image.FrameAt(0)->DecodedBitmap().convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const double dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            sum += dr * dr + dg * dg + db * db;
        }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

QString magick()
{
    return QFile::exists("/usr/bin/convert") ? QStringLiteral("/usr/bin/convert") : QStringLiteral("convert");
}

// Returns how many comparisons could not be made.
int wholeCommands(const QStringList& pictures, const std::vector<GifInput>& gifs, const QString& scratch)
{
    int failures = 0;
    const auto notCompared = [&](const std::string& what, const char* why) {
        std::printf("NOT COMPARED %s: %s\n", what.c_str(), why);
        ++failures;
    };
    const QString ours = QCoreApplication::applicationDirPath() + "/gifweave-bench";
    const QString reduce = QCoreApplication::applicationDirPath() + "/gifweave-reduce";
    const QString giflib = QCoreApplication::applicationDirPath() + "/giflib-decode";
    static const char* const methods[] = {"frequency", "median cut", "truncate 7x8x4", "truncate 6x6x6", "tripel", "gray"};
    for (const QString& picture : pictures) {
        const std::string name = QFileInfo(picture).fileName().toStdString();
        const QImage source(picture);
        const QString theirsOut = scratch + "/magick.gif";
        // ImageMagick first, then our six methods, in turn.
        std::vector<Command> commands {{magick(), {picture, "-colors", "256", theirsOut}}};
        for (int m = 0; m < 6; ++m)
            commands.push_back({reduce, {picture, scratch + QStringLiteral("/ours-%1.gif").arg(m), QString::number(m)}});
        const std::vector<CommandRun> runs = timeInTurn(commands, 5);
        const double theirsMs = runs[0].ms;
        if (theirsMs < 0) {
            notCompared("reduce + encode " + name, "ImageMagick failed");
            continue;
        }
        const double theirsPsnr = psnr(source, theirsOut);
        const qint64 theirsSize = QFileInfo(theirsOut).size();
        for (int m = 0; m < 6; ++m) {
            const QString oursOut = scratch + QStringLiteral("/ours-%1.gif").arg(m);
            const double oursMs = runs[size_t(m) + 1].ms;
            const std::string what = name + " " + methods[m];
            if (oursMs < 0) {
                notCompared("reduce + encode " + what, "gifweave-reduce failed");
                continue;
            }
            line("reduce + encode " + what, oursMs, "ImageMagick -colors 256", theirsMs, "ms", false);
            line("PSNR " + what, psnr(source, oursOut), "ImageMagick -colors 256", theirsPsnr, "dB", true);
            line("file size " + what, double(QFileInfo(oursOut).size()), "ImageMagick -colors 256", double(theirsSize), "bytes", false);
        }
    }
    for (const GifInput& gif : gifs) {
        // Whole processes decoding every frame one at a time, each from the
        // file read whole: start-up, reading, decoding, and the peak memory.
        const std::vector<CommandRun> decodes = timeInTurn({{ours, {"decode", gif.path}}, {giflib, {gif.path}}});
        const CommandRun& oursDecode = decodes[0];
        const CommandRun& giflibDecode = decodes[1];
        const auto product = [](const QByteArray& out) { return out.left(out.indexOf(" peak-kb")); };
        if (oursDecode.ms < 0 || giflibDecode.ms < 0)
            notCompared("whole-process decode " + gif.name, "gifweave-bench or giflib-decode failed");
        else if (product(oursDecode.output) != product(giflibDecode.output))
            notCompared("whole-process decode " + gif.name,
                        ("the products differ: " + product(oursDecode.output) + " vs " + product(giflibDecode.output))
                            .constData());
        else {
            const auto peak = [](const QByteArray& out) { return out.mid(out.indexOf("peak-kb ") + 8).trimmed().toDouble() / 1024; };
            line("whole-process decode (start, read, decode every frame) " + gif.name, oursDecode.ms, "giflib-decode",
                 giflibDecode.ms, "ms", false);
            line("whole-process decode peak memory " + gif.name, peak(oursDecode.output), "giflib-decode",
                 peak(giflibDecode.output), "MiB", false);
        }
        // Both sides decode every frame and encode it again: gifsicle -O0
        // does so even for data it does not change.
        const QString what = "whole command (start, read, decode every frame, encode it again, write) " + QString::fromStdString(gif.name);
        const QString oursOut = scratch + "/recode-ours.gif", sicleOut = scratch + "/recode-gifsicle.gif";
        QFile::remove(oursOut);
        QFile::remove(sicleOut);
        const std::vector<CommandRun> recodes = timeInTurn({{ours, {"recode", gif.path, oursOut}},
                                                            {"gifsicle", {"-O0", gif.path, "-o", sicleOut}},
                                                            {magick(), {gif.path, scratch + "/recode-magick.gif"}}});
        const CommandRun& oursRecode = recodes[0];
        const CommandRun& sicle = recodes[1];
        const double magickMs = recodes[2].ms;
        // What both wrote must show what the input shows.
        const std::string input = coloursOfFile(gif.path);
        const std::string oursWrote = coloursOfFile(oursOut), sicleWrote = coloursOfFile(sicleOut);
        if (oursRecode.ms < 0 || sicle.ms < 0)
            notCompared("whole command " + gif.name, "gifweave-bench recode or gifsicle failed");
        else if (input.empty() || oursWrote != input || sicleWrote != input)
            notCompared("whole command " + gif.name,
                        ("the files written do not show the input's frames: input " + input + "; ours "
                         + oursWrote + "; gifsicle " + sicleWrote)
                            .c_str());
        else
            line(what.toStdString(), oursRecode.ms, "gifsicle -O0", sicle.ms, "ms", false);
        // Debian's ImageMagick refuses pictures over 16K pixels a side (the
        // width and height limits of its policy, which -limit cannot raise):
        // that line is left out, and said so, without failing the run.
        if (magickMs < 0)
            std::printf("NO FIGURE %s: ImageMagick failed\n", what.toStdString().c_str());
        else if (oursRecode.ms >= 0 && oursWrote == input && !input.empty())
            line(what.toStdString(), oursRecode.ms, "ImageMagick", magickMs, "ms", false);
    }
    return failures;
}

// Made by Python's PIL (Debian's python3-pil): noise in 256 colours, also
// one pixel wide and high and 4000 x 4000, and an animation of many tiny
// frames. PIL interlaces what it writes.
const char* const PilScript = R"(
import random, sys
from PIL import Image
out = sys.argv[1]
random.seed(11)
def noise(w, h):
    img = Image.frombytes('P', (w, h), bytes(random.getrandbits(8) for _ in range(w * h)))
    img.putpalette([random.getrandbits(8) for _ in range(768)])
    return img
noise(300, 300).save(out + '/pil-noise-300.gif')
noise(1, 20000).save(out + '/pil-noise-1x20000.gif')
noise(20000, 1).save(out + '/pil-noise-20000x1.gif')
big = Image.frombytes('P', (4000, 4000), random.randbytes(16000000))
big.putpalette([random.getrandbits(8) for _ in range(768)])
big.save(out + '/pil-noise-4000x4000.gif')
frames = [noise(3, 3) for _ in range(400)]
frames[0].save(out + '/pil-tiny-400x3x3.gif', save_all=True, append_images=frames[1:], duration=20, loop=0)
# 300 frames of 4 x 4 in one colour each, a local palette each: ImageMagick
# takes minutes over these.
frames = [Image.new('RGB', (4, 4), (i % 256, i * 3 % 256, 9)) for i in range(300)]
frames[0].save(out + '/tiny-300x4x4.gif', save_all=True, append_images=frames[1:], duration=10, loop=0, optimize=False)
)";

struct MadeInputs {
    QStringList files;
    int failures = 0; // inputs that could not be made
};

// Inputs made when no files are given, by every encoder at hand. A maker
// that fails, runs past its limit or leaves an empty file is reported, and
// its files are not there to compare: the run fails.
MadeInputs makeInputs(const QString& dir)
{
    MadeInputs made;
    const auto make = [&](const QString& program, const QStringList& args, const QStringList& paths) {
        const bool ran = timeCommand(program, args, 1).ms >= 0;
        for (const QString& path : paths) {
            if (ran && QFileInfo(path).size() > 0) {
                made.files.append(path);
            } else {
                std::printf("NOT MADE %s: %s %s\n", qPrintable(QFileInfo(path).fileName()), qPrintable(program),
                            ran ? "left no file or an empty one" : "failed or ran past its limit");
                ++made.failures;
            }
        }
    };
    struct Recipe {
        QString program;
        const char* file;
        QStringList args;
    };
    const QString gm = QStringLiteral("gm");
    const Recipe recipes[] = {
        // ImageMagick.
        {magick(), "plasma-800x600.png", {"-seed", "7", "-size", "800x600", "plasma:fractal"}},
        {magick(), "rose-700x460.png", {"rose:", "-resize", "700x460"}},
        {magick(), "logo-640x480.png", {"logo:", "-resize", "640x480"}},
        {magick(), "photo-256.gif", {"-seed", "7", "-size", "800x600", "plasma:fractal", "-colors", "256"}},
        {magick(), "noise-512.gif", {"-seed", "3", "-size", "512x512", "xc:", "+noise", "Random", "-colors", "256"}},
        {magick(), "logo-16.gif", {"logo:", "-colors", "16"}},
        {magick(), "noise-300.gif", {"-seed", "1", "-size", "300x300", "xc:", "+noise", "Random", "-colors", "256"}},
        {magick(), "noise-1x16000.gif", {"-seed", "2", "-size", "1x16000", "xc:", "+noise", "Random", "-colors", "256"}},
        {magick(), "noise-16000x1.gif", {"-seed", "2", "-size", "16000x1", "xc:", "+noise", "Random", "-colors", "256"}},
        {magick(), "plasma-2x8000-4.gif", {"-seed", "9", "-size", "2x8000", "plasma:fractal", "-colors", "4"}},
        {magick(), "noise-400x300-interlaced.gif", {"-seed", "6", "-size", "400x300", "xc:", "+noise", "Random", "-colors", "256", "-interlace", "GIF"}},
        {magick(), "plasma-4000x4000.gif", {"-seed", "3", "-size", "4000x4000", "plasma:fractal", "-colors", "256"}},
        {magick(), "anim-8x320x240.gif", {"-seed", "5", "-delay", "10", "-size", "320x240", "plasma:", "plasma:", "plasma:", "plasma:", "plasma:", "plasma:", "plasma:", "plasma:", "-colors", "128"}},
        // GraphicsMagick.
        {gm, "gm-noise-300.gif", {"convert", "-size", "300x300", "xc:white", "+noise", "Random", "-colors", "256"}},
        {gm, "gm-plasma-640x480.gif", {"convert", "-size", "640x480", "plasma:fractal", "-colors", "256"}},
    };
    for (const Recipe& r : recipes) {
        const QString path = dir + "/" + r.file;
        // True-colour PNGs: a palette PNG would be inserted with its own palette.
        const QString target = path.endsWith(".png") ? "PNG24:" + path : path;
        make(r.program, QStringList(r.args) << target, {path});
    }
    // Every minimum code size from 2 to 8: 2 to 256 colours.
    for (int colours : {2, 4, 8, 16, 32, 64, 128, 256}) {
        const QString path = dir + QStringLiteral("/plasma-400x300-%1.gif").arg(colours);
        make(magick(), {"-seed", "4", "-size", "400x300", "plasma:fractal", "-colors", QString::number(colours), path}, {path});
    }
    // netpbm's pamtogif, from netpbm's own pictures: gray noise and a
    // quantised pattern. pipefail: a picture maker that fails is not hidden
    // behind pamtogif's exit code.
    const auto netpbm = [&](const QString& file, const QString& pipeline) {
        const QString path = dir + "/" + file;
        make("/bin/bash", {"-o", "pipefail", "-c", pipeline + " | pamtogif > '" + path + "'"}, {path});
    };
    netpbm("netpbm-noise-300.gif", "pgmnoise -randomseed=5 300 300");
    netpbm("netpbm-camo-640x480.gif", "ppmpat -randomseed=5 -camo 640 480 | pnmquant 256");
    // PIL.
    const QString pil = dir + "/make-pil.py";
    {
        QFile script(pil);
        if (script.open(QIODevice::WriteOnly))
            script.write(PilScript);
    }
    QStringList pilFiles;
    for (const char* name : {"pil-noise-300.gif", "pil-noise-1x20000.gif", "pil-noise-20000x1.gif", "pil-noise-4000x4000.gif",
                             "pil-tiny-400x3x3.gif", "tiny-300x4x4.gif"})
        pilFiles.append(dir + "/" + name);
    make("/usr/bin/python3", {pil, dir}, pilFiles);
    // The same pictures again by gifsicle's encoder and by ours.
    const QString ours = QCoreApplication::applicationDirPath() + "/gifweave-bench";
    for (const char* name : {"noise-300.gif", "photo-256.gif", "plasma-4000x4000.gif", "tiny-300x4x4.gif"}) {
        const QString from = dir + "/" + name;
        const QString base = from.left(from.size() - 4);
        make("gifsicle", {"-O2", from, "-o", base + "-gifsicle.gif"}, {base + "-gifsicle.gif"});
        make(ours, {"recode", from, base + "-ours.gif"}, {base + "-ours.gif"});
    }
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files.append(QString::fromLocal8Bit(argv[i]));
    int failures = 0;
    // Made inputs are whole by construction: one that does not read alike
    // and whole on both sides is a maker's fault, and fails the run.
    const bool made = files.isEmpty();
    if (made) {
        const MadeInputs inputs = makeInputs(scratch.path());
        files = inputs.files;
        failures += inputs.failures;
    }

    std::vector<GifInput> gifs;
    QStringList pictures;
    for (const QString& path : files) {
        if (QFileInfo(path).suffix().compare("gif", Qt::CaseInsensitive) != 0) {
            pictures.append(path);
            continue;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::printf("NOT COMPARED %s: cannot open\n", qPrintable(path));
            ++failures;
            continue;
        }
        GifInput input {QFileInfo(path).fileName().toStdString(), path, f.readAll(), {}, 8, 0, 0, 0};
        const Verdict verdict = checkAgreement(input);
        failures += verdict.failed ? 1 : 0;
        if (made && !verdict.timed && !verdict.failed) {
            std::printf("NOT COMPARED %s: a made input that is not read whole by both sides\n", input.name.c_str());
            ++failures;
        }
        if (verdict.timed)
            gifs.push_back(std::move(input));
    }
    std::fflush(stdout);

    reportCodec(gifs);
    failures += wholeCommands(pictures, gifs, scratch.path());
    if (failures > 0) {
        std::printf("FAILED: %d file(s) not made, refused by one side only, read differently, or not compared\n", failures);
        return 1;
    }
    return 0;
}
