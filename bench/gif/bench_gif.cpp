// The GIF codec against giflib, ImageMagick and gifsicle on the same inputs.
//
//     bench_gif [benchmark flags] [FILE ...]
//
// GIF files are read by ours and by giflib (AGREE / DIFFER / REFUSED line
// each) and then decoded and encoded in-process by both: MPixel/s and the
// image-data bytes for the same index rasters. Decoding is timed in rounds
// that alternate the two sides, and the median of the rounds is reported. Other pictures are reduced
// to 256 colours by our six methods and by ImageMagick's -colors 256, each
// as a whole command (start-up included), with PSNR against the source.
// Without files, inputs are made into a temporary folder: by ImageMagick
// (noise, 1 x N and N x 1, every code size, 4000 x 4000, many tiny frames)
// and the same pictures again by gifsicle and by our encoder.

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
#include <map>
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

std::map<std::string, double> secondsPerIteration;

class CapturingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0)
                secondsPerIteration[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

struct MemoryIn {
    const GifByteType* p;
    size_t left;
};

int readMemory(GifFileType* gif, GifByteType* buf, int len)
{
    auto* in = static_cast<MemoryIn*>(gif->UserData);
    const size_t n = std::min(size_t(len), in->left);
    std::memcpy(buf, in->p, n);
    in->p += n;
    in->left -= n;
    return int(n);
}

bool giflibDecode(const QByteArray& bytes)
{
    MemoryIn in {reinterpret_cast<const GifByteType*>(bytes.constData()), size_t(bytes.size())};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readMemory, &error);
    if (!gif)
        return false;
    const bool ok = DGifSlurp(gif) == GIF_OK;
    DGifCloseFile(gif, &error);
    return ok;
}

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

void line(const std::string& what, double ours, const char* peer, double theirs, const char* unit, bool higherIsBetter)
{
    const double ratio = higherIsBetter ? (theirs > 0 ? ours / theirs : 0) : (ours > 0 ? theirs / ours : 0);
    std::printf("BENCH %s: ours %.3f %s; %s %.3f %s; ratio %.3f\n", what.c_str(), ours, unit, peer, theirs, unit, ratio);
}

// Reads a GIF with both; prints the verdict; keeps it for the benchmarks when both read it.
bool checkAgreement(GifInput& input)
{
    const OracleGif theirs = giflibRead(input.bytes);
    const OracleGif ours = oursRead(input.bytes);
    if (!ours.error.isEmpty()) {
        std::printf("REFUSED %s: %s (giflib: %s)\n", input.name.c_str(), qPrintable(ours.error),
                    theirs.error.isEmpty() ? "read" : qPrintable(theirs.error));
        return false;
    }
    const QString difference = compareGifs(theirs, ours, false);
    if (difference.isEmpty())
        std::printf("AGREE %s\n", input.name.c_str());
    else
        std::printf("DIFFER %s: %s\n", input.name.c_str(), qPrintable(difference));
    if (!theirs.error.isEmpty())
        return false;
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
    return input.pixels > 0;
}

void registerCodecBenchmarks(const std::vector<GifInput>& inputs)
{
    for (const GifInput& input : inputs) {
        const GifInput* in = &input;
        benchmark::RegisterBenchmark(("encode/ours/" + in->name).c_str(), [in](benchmark::State& state) {
            for (auto _ : state) {
                for (const SpewFrame& f : in->rasters) {
                    QByteArray out;
                    EncodeLZW(out, {f.indices.data(), f.width, f.width, f.height, in->bits}, false, {});
                    benchmark::DoNotOptimize(out.size());
                }
            }
        });
        benchmark::RegisterBenchmark(("encode/giflib/" + in->name).c_str(), [in](benchmark::State& state) {
            const QList<QRgb> palette = grayPalette(in->bits);
            for (auto _ : state)
                benchmark::DoNotOptimize(giflibSpew(in->width, in->height, palette, in->rasters).size());
        });
    }
}

// Both sides decode to the same product: every frame's indices and its
// colour table, all frames kept.
void decodeOurs(const QByteArray& bytes)
{
    GifOptions options;
    GifImage image(options);
    ReadGIFStream(image, bytes, false);
    image.DecodeEveryFrame();
    benchmark::DoNotOptimize(image.FrameCount());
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
        auto rate = [&](const std::string& key) {
            const double s = secondsPerIteration[key + in.name];
            return s > 0 ? mp / s : 0;
        };
        const Interleaved d = interleaved([&] { decodeOurs(in.bytes); }, [&] { benchmark::DoNotOptimize(giflibDecode(in.bytes)); });
        std::printf("BENCH decode %s (median of 11 alternating rounds): ours %.3f MPixel/s; giflib %.3f MPixel/s; ratio %.3f\n",
                    in.name.c_str(), mp / d.ours, mp / d.theirs, d.ratio);
        line("encode " + in.name, rate("encode/ours/"), "giflib", rate("encode/giflib/"), "MPixel/s", true);
        qint64 ours = 0;
        for (const SpewFrame& f : in.rasters) {
            QByteArray out;
            EncodeLZW(out, {f.indices.data(), f.width, f.width, f.height, in.bits}, false, {});
            ours += out.size();
        }
        const qint64 theirs = imageDataBytes(giflibSpew(in.width, in.height, grayPalette(in.bits), in.rasters));
        line("image data " + in.name, double(ours), "giflib", double(theirs), "bytes", false);
    }
}

// Median wall time of a whole command, in milliseconds; -1 when it failed.
double timeCommand(const QString& program, const QStringList& arguments, int runs = 5)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const Launcher::Result r = Launcher::run({program, arguments, {}}, 120000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!r.ok()) {
            std::fprintf(stderr, "%s failed: %s %s\n", qPrintable(program), qPrintable(r.error), r.standardError.constData());
            return -1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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

void wholeCommands(const QStringList& pictures, const std::vector<GifInput>& gifs, const QString& scratch)
{
    const QString ours = QCoreApplication::applicationDirPath() + "/gifweave-bench";
    static const char* const methods[] = {"frequency", "median cut", "truncate 7x8x4", "truncate 6x6x6", "tripel", "gray"};
    for (const QString& picture : pictures) {
        const std::string name = QFileInfo(picture).fileName().toStdString();
        const QImage source(picture);
        const QString theirsOut = scratch + "/magick.gif";
        const double theirsMs = timeCommand(magick(), {picture, "-colors", "256", theirsOut});
        const double theirsPsnr = psnr(source, theirsOut);
        const qint64 theirsSize = QFileInfo(theirsOut).size();
        for (int m = 0; m < 6; ++m) {
            const QString oursOut = scratch + QStringLiteral("/ours-%1.gif").arg(m);
            const double oursMs = timeCommand(ours, {"reduce", picture, oursOut, QString::number(m)});
            const std::string what = name + " " + methods[m];
            line("reduce + encode " + what, oursMs, "ImageMagick -colors 256", theirsMs, "ms", false);
            line("PSNR " + what, psnr(source, oursOut), "ImageMagick -colors 256", theirsPsnr, "dB", true);
            line("file size " + what, double(QFileInfo(oursOut).size()), "ImageMagick -colors 256", double(theirsSize), "bytes", false);
        }
    }
    for (const GifInput& gif : gifs) {
        const double oursMs = timeCommand(ours, {"recode", gif.path, scratch + "/recode-ours.gif"});
        const double sicleMs = timeCommand("gifsicle", {"-O0", gif.path, "-o", scratch + "/recode-gifsicle.gif"});
        const double magickMs = timeCommand(magick(), {gif.path, scratch + "/recode-magick.gif"});
        // Whole commands: start-up, reading the file, decoding every frame,
        // encoding every frame again and writing the file. gifsicle may copy
        // compressed data it does not change.
        line("whole command (start, read, decode, re-encode, write) " + gif.name, oursMs, "gifsicle -O0", sicleMs, "ms", false);
        line("whole command (start, read, decode, re-encode, write) " + gif.name, oursMs, "ImageMagick", magickMs, "ms", false);
    }
}

// Inputs made with ImageMagick when no files are given.
QStringList makeInputs(const QString& dir)
{
    struct Recipe {
        const char* file;
        QStringList args;
    };
    const Recipe recipes[] = {
        {"plasma-800x600.png", {"-seed", "7", "-size", "800x600", "plasma:fractal"}},
        {"rose-700x460.png", {"rose:", "-resize", "700x460"}},
        {"logo-640x480.png", {"logo:", "-resize", "640x480"}},
        {"photo-256.gif", {"-seed", "7", "-size", "800x600", "plasma:fractal", "-colors", "256"}},
        {"noise-512.gif", {"-seed", "3", "-size", "512x512", "xc:", "+noise", "Random", "-colors", "256"}},
        {"logo-16.gif", {"logo:", "-colors", "16"}},
        {"noise-300.gif", {"-seed", "1", "-size", "300x300", "xc:", "+noise", "Random", "-colors", "256"}},
        {"noise-1x16000.gif", {"-seed", "2", "-size", "1x16000", "xc:", "+noise", "Random", "-colors", "256"}},
        {"noise-16000x1.gif", {"-seed", "2", "-size", "16000x1", "xc:", "+noise", "Random", "-colors", "256"}},
        {"plasma-2x8000-4.gif", {"-seed", "9", "-size", "2x8000", "plasma:fractal", "-colors", "4"}},
        {"plasma-400x300-2.gif", {"-seed", "4", "-size", "400x300", "plasma:fractal", "-colors", "2"}},
        {"plasma-400x300-8.gif", {"-seed", "4", "-size", "400x300", "plasma:fractal", "-colors", "8"}},
        {"plasma-400x300-32.gif", {"-seed", "4", "-size", "400x300", "plasma:fractal", "-colors", "32"}},
        {"plasma-400x300-64.gif", {"-seed", "4", "-size", "400x300", "plasma:fractal", "-colors", "64"}},
        {"plasma-4000x4000.gif", {"-seed", "3", "-size", "4000x4000", "plasma:fractal", "-colors", "256"}},
        {"anim-8x320x240.gif",
         {"-seed", "5", "-delay", "10", "-size", "320x240", "plasma:", "plasma:", "plasma:", "plasma:", "plasma:", "plasma:",
          "plasma:", "plasma:", "-colors", "128"}},
    };
    QStringList files;
    for (const Recipe& r : recipes) {
        const QString path = dir + "/" + r.file;
        // True-colour PNGs: a palette PNG would be inserted with its own palette.
        const QString target = path.endsWith(".png") ? "PNG24:" + path : path;
        if (timeCommand(magick(), QStringList(r.args) << target, 1) >= 0)
            files.append(path);
    }
    // Many tiny frames.
    QStringList tiny {"-delay", "1", "-size", "4x4"};
    for (int i = 0; i < 300; ++i)
        tiny << QStringLiteral("xc:rgb(%1,%2,9)").arg(i % 256).arg(i * 3 % 256);
    if (timeCommand(magick(), tiny << dir + "/tiny-300x4x4.gif", 1) >= 0)
        files.append(dir + "/tiny-300x4x4.gif");
    // The same pictures by other encoders: gifsicle's and ours.
    const QString ours = QCoreApplication::applicationDirPath() + "/gifweave-bench";
    for (const char* name : {"noise-300.gif", "photo-256.gif"}) {
        const QString from = dir + "/" + name;
        const QString base = from.left(from.size() - 4);
        if (timeCommand("gifsicle", {"-O2", from, "-o", base + "-gifsicle.gif"}, 1) >= 0)
            files.append(base + "-gifsicle.gif");
        if (timeCommand(ours, {"recode", from, base + "-ours.gif"}, 1) >= 0)
            files.append(base + "-ours.gif");
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files.append(QString::fromLocal8Bit(argv[i]));
    if (files.isEmpty())
        files = makeInputs(scratch.path());

    std::vector<GifInput> gifs;
    QStringList pictures;
    for (const QString& path : files) {
        if (QFileInfo(path).suffix().compare("gif", Qt::CaseInsensitive) != 0) {
            pictures.append(path);
            continue;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::printf("REFUSED %s: cannot open\n", qPrintable(path));
            continue;
        }
        GifInput input {QFileInfo(path).fileName().toStdString(), path, f.readAll(), {}, 8, 0, 0, 0};
        if (checkAgreement(input))
            gifs.push_back(std::move(input));
    }
    std::fflush(stdout);

    registerCodecBenchmarks(gifs);
    CapturingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reportCodec(gifs);
    wholeCommands(pictures, gifs, scratch.path());
    return 0;
}
