// Picture element costs on screen, with generated 6000 x 4000 photographic JPEGs
// (baseline and progressive), each figure a ratio measured in this one run:
//  (a) loading a picture element at the front cover's fitted size and painting it once,
//      against a bare libjpeg decode at the DCT scale that size needs (the floor) and
//      against a full-size decode;
//  (b) repainting a cover panel with three such pictures and 40 text elements, against
//      the same panel without the pictures;
//  (c) the peak resident memory of a process holding the three pictures on screen,
//      against the same process without them (child processes, VmHWM), and the peak of
//      the decoding children it started;
//  (d) opening a cover of 40 texts and three such photos: how long until the texts are
//      on screen, how long until all three pictures are, against the sum of their three
//      scaled decodes (the pictures decode on worker threads, in parallel), and the
//      longest the event loop was kept waiting meanwhile;
//  (e) small hostile pictures (a metafile whose wide pens would take the rasteriser
//      minutes, an 82-byte bitmap of 14000 x 14000 pixels, SVGs that would keep Qt's
//      renderer busy for minutes or that nest 100000 groups deep, drawn only in the
//      decoding child) and large metafiles (16 and 64 MB, of which loading reads only the
//      head): how long loading takes on the GUI thread, the longest the event loop waits
//      while each is prepared, and the message it ends in.
// Usage: bench_picture [folder for the generated files]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <sys/resource.h>

#include "BenchMemory.h"
#include "../tests/support/HostilePictures.h"

#include "common/ChildMode.h"
#include "common/ScreenMetrics.h"
#include "common/CoverGeometry.h"
#include "common/Units.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "pictures/JpegDecoder.h"
#include "pictures/Metafile.h"

#include "BenchPhoto.h"

namespace {

constexpr int kWidth = BenchPhotoWidth;
constexpr int kHeight = BenchPhotoHeight;
constexpr float kCoverZoom = DefaultCoverZoom;
constexpr float kFrontWidthInches = 4.8031497f;
constexpr float kFrontHeightInches = 4.7637796f;

QSize frontCoverPixels()
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    return {InchesToScreenPixels(kFrontWidthInches, ppi, kCoverZoom),
            InchesToScreenPixels(kFrontHeightInches, ppi, kCoverZoom)};
}

template<typename F>
double medianMs(int runs, F &&work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A front cover panel with 40 text elements, shown.
QWidget *makePanel()
{
    auto *panel = new QWidget;
    panel->setAttribute(Qt::WA_OpaquePaintEvent, false);
    panel->setAutoFillBackground(true);
    panel->resize(frontCoverPixels());
    for (int i = 0; i < 40; ++i) {
        auto *label = new TextLabel(panel);
        label->setZoom(kCoverZoom);
        label->setCaption(QStringLiteral("Track %1 - A song title").arg(i + 1));
        label->setTransparent(true);
        label->setAngle(i % 4 == 3 ? 90 : 360);
        label->move((i % 2) * 170, (i / 2) * 17);
        label->show();
    }
    panel->show();
    return panel;
}

PictureElement *addPicture(QWidget *panel, const QString &file, int shift)
{
    auto *element = new PictureElement(panel);
    element->hide();
    element->setZoom(kCoverZoom);
    element->setGeometry(QRect(QPoint(shift, shift), frontCoverPixels()));
    element->setStretch(true);
    element->Picture()->LoadFromFile(file);
    element->lower(); // pictures lie behind the texts
    element->show();
    return element;
}

// Runs the event loop until no element waits for its picture; returns the longest time
// in ms the loop was kept from running a 1 ms timer meanwhile (-1 when it timed out).
double waitUntilShown(const std::vector<PictureElement *> &elements, double *waitedMs = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, (now - last) / 1e6);
        last = now;
    });
    tick.start();
    const auto pending = [&] {
        return std::any_of(elements.begin(), elements.end(),
                           [](PictureElement *e) { return e->PicturePending(); });
    };
    while (pending() && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    longest = std::max(longest, (clock.nsecsElapsed() - last) / 1e6);
    if (waitedMs)
        *waitedMs = clock.nsecsElapsed() / 1e6;
    return pending() ? -1 : longest;
}

// Child: a panel with 40 texts and n pictures on screen, painted; prints VmHWM.
int rssChild(const QStringList &arguments)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_picture";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const int count = arguments.value(0).toInt();
    QWidget *panel = makePanel();
    std::vector<PictureElement *> elements;
    for (int i = 0; i < count; ++i)
        elements.push_back(addPicture(panel, arguments.value(1), i * 4));
    waitUntilShown(elements);
    for (int i = 0; i < 5; ++i) {
        panel->repaint();
        QApplication::processEvents();
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("%ld %ld\n", ProcStatusKb("VmHWM"), children.ru_maxrss);
    delete panel;
    return 0;
}
const bool rssChildRegistered = registerChildMode("--bench-picture-rss", rssChild);

// The child's own VmHWM: ru_maxrss of a spawned child also counts the parent's pages
// it shared before exec.
long childPeakKb(int pictures, const QString &file, long *decoderKb = nullptr)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--bench-picture-rss"), QString::number(pictures), file});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return -1;
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    bool ok = false;
    const long kb = figures.value(0).toLong(&ok);
    if (decoderKb)
        *decoderKb = figures.value(1).toLong();
    return ok ? kb : -1;
}

} // namespace

int main(int argc, char **argv)
{
    int childExit = 0;
    if (runChildModeIfRequested(argc, argv, childExit))
        return childExit;
    Q_UNUSED(rssChildRegistered);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    struct Case
    {
        const char *name;
        bool progressive;
    };
    const Case cases[] = {{"baseline", false}, {"progressive", true}};
    const QSize front = frontCoverPixels();
    const int d = JpegScaleDenominator(kWidth, kHeight, front.width(), front.height());
    std::printf("front cover %d x %d px at %d ppi, zoom %.2f: DCT scale 1/%d\n", front.width(),
                front.height(), ScreenMetrics::pixelsPerInch(), kCoverZoom, d);

    for (const Case &c : cases) {
        const QString file = folder + QStringLiteral("/photo-%1.jpg").arg(QLatin1String(c.name));
        const QByteArray native = file.toLocal8Bit();
        if (!WriteBenchPhoto(native.constData(), 12345u, c.progressive)) {
            std::fprintf(stderr, "cannot write %s\n", native.constData());
            return 1;
        }
        std::printf("\n%s, %d x %d, %.1f MB\n", c.name, kWidth, kHeight,
                    QFileInfo(file).size() / 1e6);

        // (a)
        BareJpegDecode(native.constData(), d); // warm the page cache
        const double floor = medianMs(7, [&] { BareJpegDecode(native.constData(), d); });
        const double full = medianMs(5, [&] { BareJpegDecode(native.constData(), 1); });
        QWidget host;
        host.resize(front);
        host.show();
        const double element = medianMs(7, [&] {
            PictureElement *e = addPicture(&host, file, 0);
            waitUntilShown({e});
            e->repaint();
            delete e;
        });
        std::printf("(a) floor 1/%d %.1f ms, full %.1f ms, element load+paint %.1f ms\n", d,
                    floor, full, element);
        std::printf("    element / floor = %.2f (goal <= 1.25); full / element = %.2f (goal >= 1.5)\n",
                    element / floor, full / element);

        // (b)
        QWidget *panel = makePanel();
        QApplication::processEvents();
        const int repaints = 300;
        // The whole panel painted with its children into a ready target, as a repaint of
        // the panel paints it (repaint() itself stops early on a panel that opaque
        // pictures cover, and update() waits for the window's next frame).
        QPixmap target(panel->size());
        const auto repaintAll = [&] {
            for (int i = 0; i < repaints; ++i)
                panel->render(&target);
        };
        repaintAll();
        const double bare = medianMs(5, repaintAll) / repaints;
        const QImage textsOnly = target.toImage();
        std::vector<PictureElement *> three;
        for (int i = 0; i < 3; ++i)
            three.push_back(addPicture(panel, file, i * 4));
        waitUntilShown(three);
        panel->repaint();
        const double withPictures = medianMs(5, repaintAll) / repaints;
        if (target.toImage() == textsOnly) {
            std::fprintf(stderr, "the pictures were not drawn\n");
            return 1;
        }
        std::printf("(b) panel repaint %.3f ms with 3 pictures, %.3f ms without: ratio %.2f (goal <= 1.5)\n",
                    withPictures, bare, withPictures / bare);
        delete panel;

        // (c)
        const long without = childPeakKb(0, file);
        long decoders = 0;
        const long with = childPeakKb(3, file, &decoders);
        std::printf("(c) peak RSS %.1f MB with 3 pictures, %.1f MB without: %.1f MB above (goal <= 10); "
                    "decoding children's peak %.1f MB\n",
                    with / 1024.0, without / 1024.0, (with - without) / 1024.0, decoders / 1024.0);

        // (d)
        {
            QElapsedTimer open;
            open.start();
            QWidget *cover = makePanel();
            std::vector<PictureElement *> photos;
            for (int i = 0; i < 3; ++i)
                photos.push_back(addPicture(cover, file, i * 4));
            cover->repaint(); // the texts, with placeholders where the photos will be
            QApplication::processEvents();
            const double texts = open.nsecsElapsed() / 1e6;
            double waited = 0;
            const double gap = waitUntilShown(photos, &waited);
            const double all = texts + waited;
            const double sum = 3 * floor;
            std::printf("(d) cover opened: texts on screen after %.1f ms, all 3 pictures after %.1f ms; "
                        "sum of 3 scaled decodes %.1f ms: ratio %.2f (goal <= 1.25); longest event-loop "
                        "wait %.1f ms\n",
                        texts, all, sum, all / sum, gap);
            delete cover;
        }
    }

    // (e)
    std::printf("\nhostile pictures (each on a shown panel):\n");
    // A metafile of megabytes MB whose drawing is one small square: a comment record holds
    // the rest, so only reading the file costs.
    const auto paddedEmf = [](int megabytes) {
        const int padding = megabytes * 1024 * 1024;
        QByteArray records;
        for (qint64 v : {70, 12 + padding, padding})
            HostilePictures::Put32(records, v);
        records += QByteArray(padding, '\0');
        for (qint64 v : {43, 24, 10, 10, 100, 100}) // EMR_RECTANGLE
            HostilePictures::Put32(records, v);
        return HostilePictures::EmfOf(records, 2);
    };
    struct Hostile
    {
        const char *name;
        const char *file;
        QByteArray bytes;
        bool stretch;
    };
    const Hostile hostile[] = {
        {"EMF, 1000-point polygon, 2000-unit pen", "polygon.emf", HostilePictures::EmfWidePen(3, 1000, 2000), false},
        {"EMF, 10000-point polyline, wide pen", "polyline.emf", HostilePictures::EmfWidePen(4, 10000, 300), false},
        {"WMF, 32000-point polyline, 200-unit pen", "polyline.wmf", HostilePictures::WmfWidePolyline(32000, 200), false},
        {"EMF, 4 polylines of a million points", "points.emf", HostilePictures::EmfManyPoints(4, 1000000), false},
        {"BMP, 60 bytes declaring 14000 x 14000", "bomb.bmp", HostilePictures::RleBomb(14000, 14000), true},
        {"SVG, 20000-point polyline, wide pen", "polyline.svg", HostilePictures::SvgWidePolyline(20000, 40), true},
        {"SVG, 100000 nested groups", "nested.svg", HostilePictures::SvgDeepNesting(100000), true},
        {"EMF of 16 MB (one comment record)", "large16.emf", paddedEmf(16), true},
        {"EMF of 64 MB (one comment record)", "large64.emf", paddedEmf(64), true},
    };
    for (const Hostile &h : hostile) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(h.file);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(h.bytes) != h.bytes.size())
            return 1;
        out.close();
        QWidget host;
        host.resize(front);
        host.show();
        QElapsedTimer load;
        load.start();
        auto *element = new PictureElement(&host);
        element->setGeometry(QRect(QPoint(0, 0), front));
        element->setStretch(h.stretch);
        element->Picture()->LoadFromFile(path);
        element->show();
        const double loaded = load.nsecsElapsed() / 1e6;
        double waited = 0;
        const double gap = waitUntilShown({element}, &waited);
        const QString message = element->PictureError();
        std::printf("(e) %-42s %8d bytes: load %.1f ms, done after %.1f ms, longest event-loop wait "
                    "%.1f ms (goal <= 100): %s\n",
                    h.name, int(h.bytes.size()), loaded, waited, gap,
                    message.isEmpty() ? "shown"
                                      : qPrintable(message.mid(message.indexOf(QLatin1String(": ")) + 2)));
        if (QByteArray(h.file).endsWith(".emf") && h.bytes.size() > kMetafileHeadBytes) {
            // What loading cost when it read and checked the whole file.
            QElapsedTimer whole;
            whole.start();
            const QSize size = MetafileNaturalSize(path, 96);
            std::printf("    the whole file read and checked instead: %.1f ms (%dx%d)\n",
                        whole.nsecsElapsed() / 1e6, size.width(), size.height());
        }
    }
    return 0;
}
