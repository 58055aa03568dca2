// Reading the recovery offers at the first activation, which holds up the first window:
//  (a) a state folder left by many killed runs: 20 damaged recovery files of 64 MB
//      (a right header, then junk) and 219 stale locks, at the first start after them;
//  (b) the same folder at the next start;
//  (c) 20 whole recovery files, each with the largest part of whole strings a save
//      writes (every text at its bound, about 10 MB), until the first is offered.
// Prints for each the milliseconds until the first message or question (until the end
// of OfferRecoveredCovers when there is none), the time the first window waits; median
// of the runs where a run can be repeated. The goal is under 50 ms for each.
// Usage: bench_recovery [folder for the generated files]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "BenchStart.h"
#include "document/CoverExtension.h"
#include "editor/EditorContext.h"
#include "editor/Recovery.h"
#include "ui/Dialogs.h"

namespace {

constexpr int Files = 20;
constexpr int StaleLocks = 219;

CoverDocument fullTexts()
{
    CoverDocument d;
    for (int slot = 0; slot < 101; ++slot) {
        TextSlotRecord &t = d.TextSlots[size_t(slot)];
        // Three bytes of UTF-8 each, as a Japanese caption takes.
        t.Text = QString(MaxWholeTextLength, QChar(0x4E00 + slot));
        t.RealFontSize = 12;
        t.FontName = QStringLiteral("Arial");
        t.zoom = 0.75f;
    }
    return d;
}

qint64 deadPid()
{
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"));
    gone.waitForStarted();
    const qint64 pid = gone.processId();
    gone.waitForFinished();
    return pid;
}

// Answers nothing (every offer is left for later) and notes when the first message or
// question came: until then the window waits for the offers.
struct Stopwatch : ScriptedDialogs
{
    QElapsedTimer timer;
    double firstMs = -1;
    void note()
    {
        if (firstMs < 0)
            firstMs = double(timer.nsecsElapsed()) / 1e6;
    }
    QMessageBox::StandardButton ask(QWidget *parent, const QString &caption, const QString &text,
                                    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override
    {
        note();
        return ScriptedDialogs::ask(parent, caption, text, buttons, icon);
    }
    void tell(QWidget *parent, const QString &caption, const QString &text, QMessageBox::Icon icon) override
    {
        note();
        ScriptedDialogs::tell(parent, caption, text, icon);
    }
};

// Milliseconds until the first message or question, or until the end when there is none.
double offerMs(EditorContext &editor, const QString &folder)
{
    Stopwatch dialogs;
    dialogs.timer.start();
    OfferRecoveredCovers(editor, nullptr, folder);
    dialogs.note();
    QThreadPool::globalInstance()->waitForDone();
    return dialogs.firstMs;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (const int child = StartBenchmark(argc, argv); child >= 0)
        return child;
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    EditorContext editor;

    // (a), (b): damaged files, sparse so that the bench writes little.
    const QString killed = base + QStringLiteral("/killed");
    QDir(killed).removeRecursively();
    QDir().mkpath(killed);
    const QByteArray header =
        EncodeRecoveryFile(CoverDocument(), QStringLiteral("/home/a/cover.mvf"), QDateTime::currentDateTime()).left(80);
    const QByteArray head = header.left(header.indexOf('\n', 20) + 1) + "this is no zlib stream";
    for (int i = 0; i < Files; ++i) {
        QFile f(killed + QStringLiteral("/recovery-%1-1.mvr").arg(100 + i));
        if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size() || !f.resize(64 * 1024 * 1024)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    const QByteArray stale = QByteArray::number(deadPid()) + "\nmivora\n" + QSysInfo::machineHostName().toUtf8() + "\n"
                             + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n";
    for (int i = 0; i < StaleLocks; ++i) {
        QFile f(killed + QStringLiteral("/recovery-%1-2.lock").arg(1000 + i));
        if (f.open(QIODevice::WriteOnly))
            f.write(stale);
    }
    // What the set-up wrote reaches the disk first, so that it is not counted.
    ::sync();
    const double first = offerMs(editor, killed);
    const int left = int(QDir(killed).entryList({QStringLiteral("recovery-*")}, QDir::Files).size());
    std::vector<double> next;
    for (int run = 0; run < 5; ++run)
        next.push_back(offerMs(editor, killed));

    // (c): whole files with the largest part.
    const QString whole = base + QStringLiteral("/whole");
    QDir(whole).removeRecursively();
    QDir().mkpath(whole);
    const QByteArray bytes = EncodeRecoveryFile(fullTexts(), QString(), QDateTime::currentDateTime());
    for (int i = 0; i < Files; ++i) {
        QFile f(whole + QStringLiteral("/recovery-%1-3.mvr").arg(100 + i));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    ::sync();
    std::vector<double> offered;
    for (int run = 0; run < 5; ++run)
        offered.push_back(offerMs(editor, whole));

    std::printf("recovery offers at the first activation (goal: under 50 ms each)\n");
    std::printf("  (a) first start after %d damaged 64 MB files and %d stale locks: %.1f ms (%d recovery-* names left)\n",
                Files, StaleLocks, first, left);
    std::printf("  (b) the next start: %.1f ms (median of 5)\n", median(next));
    std::printf("  (c) %d whole files of %.1f MB each, until the first offer: %.1f ms (median of 5)\n", Files,
                double(bytes.size()) / (1024 * 1024), median(offered));
    return 0;
}
