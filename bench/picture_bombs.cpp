// Memory of the decoding children for small pictures that decode huge: six copies of a
// 14000 x 14000 PNG of about 190 KB on one cover, a 16-bit 7000 x 7000 PNG and an RLE8
// bitmap of 14000 x 14000 pixels in 60 bytes, each shown on the front cover (the screen
// path, on the worker threads) and drawn at 600 dpi for the print-out (six threads at
// once). The goals: no child above 256 MB resident, all children together at most 1 GiB.
// A sampler reads the resident memory of every child of this process from /proc every
// 2 ms; the figures are the peaks of one child and of all of them together, with the
// decoder ledger's own peak.
// Usage: bench_picture_bombs [folder for the generated files]

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <memory>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../tests/support/HostilePictures.h"

#include "common/ChildMode.h"
#include "common/CoverGeometry.h"
#include "pictures/DecoderMemory.h"
#include "pictures/Picture.h"

namespace {

// The resident bytes of every direct child of this process, read from /proc.
struct ChildrenRss
{
    long totalKb = 0;
    long largestKb = 0;
};

ChildrenRss sampleChildren()
{
    ChildrenRss out;
    const long self = long(::getpid());
    const long pageKb = ::sysconf(_SC_PAGESIZE) / 1024;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return out;
    while (dirent *entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        char path[300];
        std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
        FILE *stat = std::fopen(path, "r");
        if (!stat)
            continue;
        char buffer[512] = {};
        const size_t got = std::fread(buffer, 1, sizeof buffer - 1, stat);
        std::fclose(stat);
        buffer[got] = 0;
        // The parent id follows the name, which is in parentheses and may hold spaces.
        const char *close = std::strrchr(buffer, ')');
        long parent = -1;
        if (!close || std::sscanf(close + 2, "%*c %ld", &parent) != 1 || parent != self)
            continue;
        std::snprintf(path, sizeof path, "/proc/%s/statm", entry->d_name);
        FILE *statm = std::fopen(path, "r");
        long size = 0, resident = 0;
        if (statm) {
            if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
                resident = 0;
            std::fclose(statm);
        }
        out.totalKb += resident * pageKb;
        out.largestKb = std::max(out.largestKb, resident * pageKb);
    }
    ::closedir(proc);
    return out;
}

struct Sampler
{
    std::atomic<bool> stop{false};
    std::atomic<long> totalKb{0};
    std::atomic<long> largestKb{0};
    std::thread thread{[this] {
        while (!stop.load()) {
            const ChildrenRss now = sampleChildren();
            if (now.totalKb > totalKb.load())
                totalKb = now.totalKb;
            if (now.largestKb > largestKb.load())
                largestKb = now.largestKb;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }};
    ~Sampler()
    {
        stop = true;
        thread.join();
    }
};

QStringList writeCopies(const QString &folder, const QString &name, const QByteArray &bytes, int copies)
{
    QStringList paths;
    for (int i = 0; i < copies; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1-%2").arg(i).arg(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
        paths << path;
    }
    return paths;
}

QString shortMessage(const QString &message)
{
    return message.isEmpty() ? QStringLiteral("shown") : message.section(QStringLiteral(": "), 1);
}

void report(const char *what, const Sampler &sampler, qint64 ms, QStringList outcomes)
{
    std::printf("%-44s children peak %6.1f MB together (goal <= 1024), largest %6.1f MB (goal <= 256), "
                "ledger peak %6.1f MB, %lld ms\n",
                what, sampler.totalKb.load() / 1024.0, sampler.largestKb.load() / 1024.0,
                DecoderMemory().peak() / (1024.0 * 1024.0), ms);
    outcomes.removeDuplicates();
    for (const QString &outcome : outcomes)
        std::printf("    %s\n", qPrintable(outcome));
}

// On screen: each picture prepared for the front cover on the worker threads.
void onScreen(const char *what, const QStringList &paths)
{
    const QSize front(346, 343);
    std::vector<std::unique_ptr<TPicture>> pictures;
    QStringList outcomes;
    Sampler sampler;
    QElapsedTimer timer;
    timer.start();
    for (const QString &path : paths) {
        auto picture = std::make_unique<TPicture>(96);
        try {
            picture->LoadFromFile(path);
            picture->prepareAsync(front);
        } catch (const std::exception &) {
        }
        pictures.push_back(std::move(picture));
    }
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        bool pending = false;
        for (const auto &p : pictures)
            pending = pending || p->isPending();
        if (!pending)
            break;
    }
    for (const auto &p : pictures)
        outcomes << shortMessage(p->failureMessage());
    report(what, sampler, timer.elapsed(), outcomes);
}

// For the print-out: each picture at 600 dpi on the front cover, six threads at once.
void forPrint(const char *what, const QStringList &paths)
{
    const QSize printed(int(CoverDimensions().FrontCoverWidth * 600), int(CoverDimensions().FrontCoverHeight * 600));
    std::vector<QString> outcomes(std::size_t(paths.size()));
    Sampler sampler;
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < paths.size(); ++i)
        threads.emplace_back([&, i] {
            try {
                TPicture picture(96);
                picture.LoadFromFile(paths.at(i));
                const QImage image = picture.ImageForSize(printed);
                outcomes[std::size_t(i)] = image.size() == printed ? QStringLiteral("drawn") : QStringLiteral("wrong size");
            } catch (const std::exception &error) {
                outcomes[std::size_t(i)] = QString::fromUtf8(error.what());
            }
        });
    for (std::thread &t : threads)
        t.join();
    QStringList list(outcomes.begin(), outcomes.end());
    report(what, sampler, timer.elapsed(), list);
}

} // namespace

int main(int argc, char **argv)
{
    int childExit = 0;
    if (runChildModeIfRequested(argc, argv, childExit))
        return childExit;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
    QDir().mkpath(folder);

    const QByteArray grey = HostilePictures::PngBomb(14000, 14000);
    const QByteArray deep = HostilePictures::PngBomb(7000, 7000, true);
    const QByteArray rle = HostilePictures::RleBomb(14000, 14000);
    std::printf("files: 14000 x 14000 grey PNG %lld bytes, 7000 x 7000 16-bit PNG %lld bytes, "
                "14000 x 14000 RLE8 BMP %lld bytes\n",
                qint64(grey.size()), qint64(deep.size()), qint64(rle.size()));
    const QStringList six = writeCopies(folder, QStringLiteral("grey.png"), grey, 6);
    const QStringList sixteen = writeCopies(folder, QStringLiteral("deep.png"), deep, 1);
    const QStringList bitmap = writeCopies(folder, QStringLiteral("rle.bmp"), rle, 1);
    onScreen("screen: 6 x 14000^2 PNG", six);
    onScreen("screen: 16-bit 7000^2 PNG", sixteen);
    onScreen("screen: RLE8 14000^2 BMP", bitmap);
    forPrint("print, 6 threads: 6 x 14000^2 PNG", six);
    forPrint("print: 16-bit 7000^2 PNG", sixteen);
    forPrint("print: RLE8 14000^2 BMP", bitmap);
    return 0;
}
