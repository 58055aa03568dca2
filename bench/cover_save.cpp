// Cover file saving:
//  (a) the time to encode and to save a full cover set (101 texts, 51 pictures), plain
//      Western and with strings that need the part after the stream;
//  (b) a saver killed with SIGKILL at random moments while it saves in a loop: after
//      each kill the target must be a whole cover file (one of the two covers being
//      saved); what else remains beside it is counted and checked.
// Usage: bench_cover_save [kill rounds, default 100] [folder]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/ChildMode.h"
#include "common/MivoraError.h"
#include "document/CoverFile.h"

namespace {

// Builds a cover set from fixed values, so two calls with the same flag give equal documents. The
// kill test relies on this: the child process makes its own pair of covers and main compares what
// it reads with a pair made separately.
CoverDocument fullCover(bool foreign)
{
    CoverDocument d;
    for (int i = 0; i < 101; ++i) {
        TextSlotRecord &t = d.TextSlots[size_t(i)];
        // The seconds are padded to two digits: i = 64 gives "Track 65" and "(4:04)".
        t.Text = QStringLiteral("Track %1 \u2013 Something to sing along to (4:%2)").arg(i + 1).arg(i % 60, 2, 10, QLatin1Char('0'));
        if (foreign)
            t.Text += QStringLiteral(" \u017c\u00f3\u0142\u0107 \u8868\u7d19");
        t.XPosCm = 0.5f + float(i % 10);
        t.YPosCm = 0.25f * float(i % 40);
        t.XPosInches = t.XPosCm / 2.54f;
        t.YPosInches = t.YPosCm / 2.54f;
        t.RealFontSize = 10;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.FontSize = 7;
        t.Angle = 360;
        t.BackColor = 0xFFFFFF;
        // Slots 0 to 39 get cover 0, 40 to 69 cover 1 and 70 to 100 cover 3; the value 2 is not
        // used, here or for the pictures below.
        t.Cover = i < 40 ? 0 : i < 70 ? 1 : 3;
        t.ArrayIndex = i;
        t.zoom = 0.75f;
    }
    for (int j = 0; j < 51; ++j) {
        ImageSlotRecord &m = d.ImageSlots[size_t(j)];
        m.ImageFileName = QStringLiteral("/home/someone/Pictures/covers/album-%1/photo-%2.jpg").arg(j / 10).arg(j);
        if (foreign)
            m.ImageFileName.replace(QLatin1String("someone"), QStringLiteral("\u30e6\u30fc\u30b6\u30fc"));
        m.ImageType = 4;
        m.WidthCm = 3.5f;
        m.HeightCm = 2.5f;
        m.WidthInches = m.WidthCm / 2.54f;
        m.HeightInches = m.HeightCm / 2.54f;
        m.Cover = j < 20 ? 0 : j < 35 ? 1 : 3;
        m.ArrayIndex = j;
        // Runs from 1 to 7 and starts over, so pictures on the same cover share order values.
        m.Order = j % 7 + 1;
        m.zoom = 0.75f;
    }
    return d;
}

// Body of the child process. The loop has no exit of its own: it ends by the parent's kill or by
// an exception from a save.
int SaveForever(const QStringList &arguments)
{
    const CoverDocument covers[2] = {fullCover(false), fullCover(true)};
    try {
        // Alternating two different covers makes each save replace the other content, so a mixture
        // of old and new would equal neither.
        for (unsigned n = 0;; ++n) {
            WriteCoverFile(covers[n % 2], arguments.value(0));
            // Reported after the first complete save, so the parent's random delay starts inside
            // the loop and not during program start. The flush is needed because output to a pipe
            // is buffered and the parent waits for this line.
            if (n == 0) {
                std::fputs("saving\n", stdout);
                std::fflush(stdout);
            }
        }
    } catch (const MivoraError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 3;
    }
}
// Registered during static initialisation, before main looks for a child mode; the parent starts
// its own executable with this flag.
const bool SaveForeverRegistered = registerChildMode("--bench-save-forever", SaveForever);

struct Figures
{
    double median, max;
};

// Needs at least one run, since an empty list has no middle or last element. With 200 runs the
// median is ms[100], the 101st smallest.
template<typename Work>
Figures timeIt(int runs, Work work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char **argv)
{
    // The child leaves here, before the application object and the temporary folder are made.
    int childExit = 0;
    if (runChildModeIfRequested(argc, argv, childExit))
        return childExit;
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    QTemporaryDir temporary(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/bench-save-XXXXXX"
                                     : QDir::tempPath() + "/bench-save-XXXXXX");
    if (!temporary.isValid())
        return 2;
    const QString target = temporary.filePath("cover.mvf");

    for (const bool foreign : {false, true}) {
        const CoverDocument d = fullCover(foreign);
        const qsizetype size = EncodeCoverFile(d).size();
        const Figures encode = timeIt(200, [&] { (void)EncodeCoverFile(d); });
        const Figures save = timeIt(200, [&] { WriteCoverFile(d, target); });
        std::printf("full cover set, %s: %lld bytes; encode median %.3f ms (max %.3f); "
                    "save to disk median %.3f ms (max %.3f)\n",
                    foreign ? "with whole strings after the stream" : "Western", qlonglong(size),
                    encode.median, encode.max, save.median, save.max);
    }

    const CoverDocument covers[2] = {fullCover(false), fullCover(true)};
    WriteCoverFile(covers[0], target);
    QRandomGenerator random(QRandomGenerator::global()->generate());
    int whole = 0, broken = 0, strays = 0, completeStrays = 0, refused = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < rounds; ++round) {
        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(), {"--bench-save-forever", target});
        // A saver that reports nothing within ten seconds, or ends before its first save is done,
        // counts as refused; the target is not checked in that round.
        if (!saver.waitForReadyRead(10000)) {
            ++refused;
            saver.kill();
            saver.waitForFinished();
            continue;
        }
        QThread::usleep(random.bounded(5000));
        // On Unix this sends SIGKILL, so the saver gets no chance to clean up. Waiting for its end
        // makes sure that nothing still writes when the target is read.
        saver.kill();
        saver.waitForFinished(10000);
        const CoverReadResult read = ReadCoverFile(target);
        // A readable record is not enough: it must equal one of the two covers. A missing target
        // counts as broken too.
        if (read.status == CoverReadStatus::Record && (read.document == covers[0] || read.document == covers[1]))
            ++whole;
        else
            ++broken;
        // The pattern needs a dot after the target's name, so it does not match the target itself.
        // Strays are deleted once counted, so the next round does not count them again.
        for (const QString &name : QDir(temporary.path()).entryList({"cover.mvf.*"}, QDir::Files)) {
            ++strays;
            if (ReadCoverFile(temporary.filePath(name)).status == CoverReadStatus::Record)
                ++completeStrays;
            QFile::remove(temporary.filePath(name));
        }
    }
    std::printf("%d saver(s) killed with SIGKILL at random moments (0-5 ms into their save loop) "
                "in %.1f s: target whole %d, partial or missing %d, did not start %d; "
                "stray temporaries beside the target %d (complete cover files: %d)\n",
                rounds - refused, double(clock.elapsed()) / 1000.0, whole, broken, refused, strays,
                completeStrays);
    // Strays are reported but do not affect the exit code.
    return broken == 0 && refused == 0 ? 0 : 1;
}
