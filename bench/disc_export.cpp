// Export of a CD label holding a 6000 x 4000 photo fitted to the whole label, with a
// title along the top of the ring: the PDF (the photo carried as its own bytes), a PNG
// at 300 dpi (decoded at the DCT scale the label needs) and an SVG (the photo, 9.4 MB,
// is too large to carry as it is: decoded at the size the label needs, stored as a
// JPEG), then the PNG and SVG of the same photo turned by its EXIF orientation. Each is run five times through the command line's own entry; the median wall
// time and the output's size are printed (goal: within 0.2 s each).
// Usage: bench_disc_export [FOLDER]   (a temporary folder by default)

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchPhoto.h"
#include "document/CoverFile.h"
#include "printing/ExportCommandLine.h"

namespace {
// The photo with an EXIF block right after its start saying "turn by 90 degrees".
bool WriteTurnedCopy(const QString &from, const QString &to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray jpeg = in.readAll();
    // Big-endian TIFF, one directory entry: Orientation (0x0112), SHORT, 1 value, 6.
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008000101120003000000010006000000000000");
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(body.size()) + 2;
    QByteArray app1 = QByteArray::fromHex("ffe1");
    app1.append(char(length >> 8)).append(char(length & 0xff)).append(body);
    return out.write(jpeg.left(2) + app1 + jpeg.mid(2)) == jpeg.size() + app1.size();
}

CoverDocument LabelWithPhoto(const QString &photo)
{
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
    return d;
}
} // namespace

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
    const QString turned = folder + QStringLiteral("/turned.jpg");
    if (!WriteTurnedCopy(photo, turned)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(turned));
        return 1;
    }
    const QString cover = folder + QStringLiteral("/label.mvf");
    const QString turnedCover = folder + QStringLiteral("/turned.mvf");
    WriteCoverFile(LabelWithPhoto(photo), cover);
    WriteCoverFile(LabelWithPhoto(turned), turnedCover);

    const struct
    {
        const char *name;
        QStringList arguments;
    } runs[] = {
        {"pdf", {"--export-pdf", cover, folder + "/label.pdf", "--covers", "disc"}},
        {"png 300 dpi", {"--export-png", cover, folder + "/label.png", "--cover", "disc"}},
        {"svg 300 dpi", {"--export-svg", cover, folder + "/label.svg", "--cover", "disc"}},
        {"turned png", {"--export-png", turnedCover, folder + "/turned.png", "--cover", "disc"}},
        {"turned svg", {"--export-svg", turnedCover, folder + "/turned.svg", "--cover", "disc"}},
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
        std::printf("%-12s median %7.1f ms  (best %.1f, worst %.1f)  %.1f MB%s\n", run.name, ms[2], ms[0], ms[4],
                    QFileInfo(run.arguments[2]).size() / 1e6, ms[2] <= 200 ? "" : "  over 0.2 s");
    }
    return failed ? 1 : 0;
}
