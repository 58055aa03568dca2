// Track import of files that are not what their names say: a hole of 1 GiB and of 4 GiB
// named as audio, and the start of each audio format followed by such a hole. Each is
// read (a) as "mivora --tracks-from" reads it, and (b) as the wizard reads it, on the
// import worker with the event loop running; (b) also gives the longest time the event
// loop went without turning (a 5 ms timer), which is what the window would wait.
// Goal: every file refused (or read) in under 0.2 s, and the loop never still for 100 ms.
// Usage: bench_track_import [folder for the sparse files, default a temporary one]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "common/ChildMode.h"
#include "wizard/TrackImport.h"

namespace {
QByteArray Mp3Frames(int count)
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x44);
    return frame.repeated(count);
}

bool WriteSparse(const QString &path, const QByteArray &head, const QByteArray &tail, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(head) == head.size() && f.resize(size)
        && f.seek(size - tail.size()) && f.write(tail) == tail.size();
}
} // namespace

int main(int argc, char **argv)
{
    int childExit = 0;
    if (runChildModeIfRequested(argc, argv, childExit))
        return childExit;
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();

    struct Case
    {
        const char *name;
        QByteArray head;
        QByteArray tail = {};
    };
    const QByteArray ogg = QByteArray("OggS\0\x02", 6) + QByteArray(22, '\0') + "\x01\x1e\x01vorbis";
    const QList<Case> cases{
        {"hole.mp3", {}},
        {"hole.flac", {}},
        {"hole.ogg", {}},
        {"frames.mp3", Mp3Frames(2)},
        // Audio at both ends passes the check: TagLib reads it without searching the hole.
        {"both ends.mp3", Mp3Frames(2), Mp3Frames(2)},
        {"both ends.ogg", ogg, ogg},
        {"id3.mp3", QByteArray("ID3\x03\0\0\0\0\0\x10", 10) + QByteArray(16, '\0') + Mp3Frames(2)},
        {"streaminfo.flac", QByteArray("fLaC\x00\x00\x00\x22\x10\x00\x10\x00", 12)},
        {"page.ogg", ogg},
        {"riff.wav", QByteArray("RIFF\xff\xff\xff\x7fWAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x44\xac\0\0\x01\0\x08\0", 36)},
        {"ftyp.m4a", QByteArray("\0\0\0\x18" "ftypM4A \0\0\0\0M4A mp42", 24)},
        {"mac.ape", QByteArray("MAC \x96\x0f", 6)},
        {"sv8.mpc", QByteArray("MPCKSH\x0a", 7)},
        {"sv7.mpc", QByteArray("MP+\x17", 4)},
        {"wvpk.wv", QByteArray("wvpk")},
        {"tta1.tta", QByteArray("TTA1")},
        {"form.aiff", QByteArray("FORM\x0f\xff\xff\xff" "AIFF", 12)},
        {"guid.wma", QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C")},
    };

    int slow = 0;
    std::printf("%-18s %6s %12s %12s %14s  %s\n", "file", "size", "command ms", "worker ms", "longest wait ms",
                "outcome");
    for (const qint64 size : {1ll << 30, 4ll << 30}) {
        for (const Case &c : cases) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
            if (!WriteSparse(path, c.head, c.tail, size)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            // (a) the command line.
            std::FILE *sink = std::fopen("/dev/null", "w");
            QElapsedTimer command;
            command.start();
            const int rc = runTrackImportCommand({QStringLiteral("--tracks-from"), path, QStringLiteral("--lengths")},
                                                 sink, sink);
            const double commandMs = command.nsecsElapsed() / 1e6;
            std::fclose(sink);

            // (b) the worker, with the loop's longest still time.
            TTrackImportJob job;
            QElapsedTimer sinceTick, worker;
            qint64 longestNs = 0;
            QTimer tick;
            tick.setTimerType(Qt::PreciseTimer);
            QObject::connect(&tick, &QTimer::timeout, [&] {
                longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
                sinceTick.restart();
            });
            bool done = false;
            QObject::connect(&job, &TTrackImportJob::finished, [&] { done = true; });
            tick.start(5);
            sinceTick.start();
            worker.start();
            job.start({path}, {});
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            const double workerMs = worker.nsecsElapsed() / 1e6;
            longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
            tick.stop();

            const bool tooSlow = commandMs >= 200 || workerMs >= 200 || longestNs >= 100'000'000;
            slow += tooSlow;
            std::printf("%-18s %4lld G %12.2f %12.2f %14.2f  %s%s\n", c.name, size >> 30, commandMs, workerMs,
                        longestNs / 1e6, rc == 0 ? "read" : "refused", tooSlow ? "  TOO SLOW" : "");
            std::fflush(stdout);
            QFile::remove(path);
        }
    }
    std::printf("%d of %lld over the goal\n", slow, qint64(cases.size()) * 2);
    return slow == 0 ? 0 : 1;
}
