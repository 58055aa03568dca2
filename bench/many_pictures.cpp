// A cover set with 51 small photos (17 on each cover, each 6000 x 4000, so each is
// decoded at 1/8) exported to a PDF at 600 dpi in this process, against its floors,
// measured in one run with the cases interleaved:
//  - the export with the pictures loaded on one thread per core (the program's way),
//  - the same export on one thread,
//  - 51 serial 1/8 decodes of the files with libjpeg alone, and the same decodes shared
//    by one thread per core (what the cores can give at best, with whatever else runs),
//  - reading the 51 files (as `cat` does; they are in the page cache).
// Run it pinned, e.g. `taskset -c 0-3 build/bench_many_pictures [folder]`: the cores it
// may use are printed. The photos are written once into the folder and kept there.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <unistd.h>

#include "common/ChildMode.h"
#include "common/CoverGeometry.h"
#include "printing/CoverPrintOut.h"
#include "printing/PrintPictures.h"

#include "BenchPhoto.h"

namespace {

constexpr int kPhotos = 51;

size_t catFile(const char *path)
{
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        std::abort();
    static char buffer[128 * 1024];
    size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        total += size_t(n);
    ::close(fd);
    return total;
}

double timeS(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 17 photos in a grid on each of the front, the inside and the back cover, each cell
// small enough at 600 dpi for a 1/8 decode (750 x 500 pixels).
CoverDocument ManyPhotos(const QStringList &files)
{
    const TCoverDimensions &d = CoverDimensions();
    CoverDocument doc;
    const quint8 covers[3] = {quint8(CoverKind::Front), quint8(CoverKind::Inside), quint8(CoverKind::Back)};
    const float widths[3] = {d.FrontCoverWidth, d.InsideCoverWidth, d.BackCoverWidth};
    const float heights[3] = {d.FrontCoverHeight, d.InsideCoverHeight, d.BackCoverHeight};
    for (int i = 0; i < kPhotos; ++i) {
        const int c = i / 17, k = i % 17;
        const int columns = int(std::ceil(widths[c] * 600 * 0.95 / (BenchPhotoWidth / 8)));
        const int rows = int(std::ceil(heights[c] * 600 * 0.95 / (BenchPhotoHeight / 8)));
        ImageSlotRecord &s = doc.ImageSlots[size_t(i)];
        s.ImageFileName = files[i];
        s.ImageType = 4;
        s.Cover = covers[c];
        s.WidthInches = widths[c] / float(columns) * 0.95f;
        s.HeightInches = heights[c] / float(rows) * 0.95f;
        s.XPosInches = widths[c] / float(columns) * float(k % columns);
        s.YPosInches = heights[c] / float(rows) * float(k / columns);
        s.Order = i;
    }
    return doc;
}

} // namespace

int main(int argc, char **argv)
{
    int childExit = 0;
    if (runChildModeIfRequested(argc, argv, childExit))
        return childExit;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();

    // Three distinct photos, each written once; the other files are hard links to them
    // (files of their own for the program, one copy on the disk and in the page cache).
    QStringList files;
    for (int i = 0; i < kPhotos; ++i) {
        const QString file = folder + QStringLiteral("/small-%1.jpg").arg(i);
        files << file;
        if (QFile::exists(file))
            continue;
        const bool ok = i < 3 ? WriteBenchPhoto(file.toLocal8Bit().constData(), 777u + unsigned(i))
                              : ::link(QFile::encodeName(files[i % 3]).constData(),
                                       QFile::encodeName(file).constData()) == 0;
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const CoverDocument doc = ManyPhotos(files);
    const QString pdf = temp.filePath(QStringLiteral("many.pdf"));
    const auto exportPdf = [&](int threads) {
        PdfFileDevice device(pdf, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()), 600);
        TPrintOptions options;
        options.decodeThreads = threads;
        const TPrintResult result = PrintCover(cpAll, doc, QString(), device, options);
        if (!result.skippedPictures.isEmpty()) {
            std::fprintf(stderr, "left out: %s\n", qPrintable(result.skippedPictures.first()));
            std::exit(1);
        }
    };
    std::vector<QByteArray> paths;
    for (const QString &f : files)
        paths.push_back(f.toLocal8Bit());

    const int cores = PrintPictureThreads();
    exportPdf(0); // warm the page cache and the fonts
    const int runs = 5;
    std::vector<double> pooled, serial, decodes, parallel, cat;
    for (int run = 0; run < runs; ++run) {
        pooled.push_back(timeS([&] { exportPdf(0); }));
        serial.push_back(timeS([&] { exportPdf(1); }));
        decodes.push_back(timeS([&] {
            for (const QByteArray &p : paths)
                BareJpegDecode(p.constData(), 8);
        }));
        parallel.push_back(timeS([&] {
            std::atomic<size_t> next{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < cores; ++t)
                threads.emplace_back([&] {
                    for (size_t i; (i = next++) < paths.size();)
                        BareJpegDecode(paths[i].constData(), 8);
                });
            for (std::thread &t : threads)
                t.join();
        }));
        cat.push_back(timeS([&] {
            size_t bytes = 0;
            for (const QByteArray &p : paths)
                bytes += catFile(p.constData());
            if (bytes == 0)
                std::abort();
        }));
    }
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s", load.readLine().constData());
    qint64 bytes = 0;
    for (const QString &f : files)
        bytes += QFileInfo(f).size();
    std::printf("%d photos of %d x %d (%.1f MB) on three covers, PDF at 600 dpi, %d cores, median of %d:\n", kPhotos,
                BenchPhotoWidth, BenchPhotoHeight, bytes / 1e6, cores, runs);
    std::printf("  export, %d threads:      %.3f s (goal <= 1.0 s on 4 cores)\n", cores, median(pooled));
    std::printf("  export, one thread:     %.3f s (%.2f x the pooled export)\n", median(serial),
                median(serial) / median(pooled));
    std::printf("  %d serial 1/8 decodes:  %.3f s (pooled export / these: %.2f)\n", kPhotos, median(decodes),
                median(pooled) / median(decodes));
    std::printf("  the same on %d threads:  %.3f s (pooled export / these: %.2f)\n", cores, median(parallel),
                median(pooled) / median(parallel));
    std::printf("  cat of the %d files:    %.3f s (pooled export / cat: %.1f)\n", kPhotos, median(cat),
                median(pooled) / median(cat));
    return 0;
}
