// Export of a CD label holding a 6000 x 4000 photo fitted to the whole label, with a
// title along the top of the ring: the PDF (the photo carried as its own bytes), a PNG
// at 300 dpi (decoded at the DCT scale the label needs) and an SVG. Each is run five
// times through the command line's own entry; the median wall time is printed (goal:
// within 0.2 s each).
// Usage: bench_disc_export [FOLDER]   (a temporary folder by default)

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchPhoto.h"
#include "document/CoverFile.h"
#include "printing/ExportCommandLine.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString photo = folder + QStringLiteral("/photo.jpg");
    if (!WriteBenchPhoto(photo.toLocal8Bit().constData())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(photo));
        return 1;
    }
    CoverDocument d;
    DiscPicture picture;
    picture.picture.ImageFileName = photo;
    picture.picture.ImageType = 4;
    picture.fitLabel = true;
    d.Disc.pictures = {picture};
    DiscText title;
    title.text.Text = QStringLiteral("Summer on the Coast");
    title.text.FontName = QStringLiteral("Liberation Sans");
    title.text.RealFontSize = 24;
    title.text.Transparent = true;
    title.text.Angle = 360;
    title.ring = {RingSide::Top, 47.0f, true, 0.0f};
    d.Disc.texts = {title};
    const QString cover = folder + QStringLiteral("/label.mvf");
    WriteCoverFile(d, cover);

    const struct
    {
        const char *name;
        QStringList arguments;
    } runs[] = {
        {"pdf", {"--export-pdf", cover, folder + "/label.pdf", "--covers", "disc"}},
        {"png 300 dpi", {"--export-png", cover, folder + "/label.png", "--cover", "disc"}},
        {"svg 300 dpi", {"--export-svg", cover, folder + "/label.svg", "--cover", "disc"}},
    };
    int failed = 0;
    for (const auto &run : runs) {
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer timer;
            timer.start();
            const int code = runExportCommand(run.arguments, stderr);
            ms.push_back(timer.nsecsElapsed() / 1e6);
            failed += code != 0;
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-12s median %7.1f ms  (best %.1f, worst %.1f)%s\n", run.name, ms[2], ms[0], ms[4],
                    ms[2] <= 200 ? "" : "  over 0.2 s");
    }
    return failed ? 1 : 0;
}
