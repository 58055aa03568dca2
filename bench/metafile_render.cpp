// Renders WMF and EMF files to PNG the way the editor draws them, for comparing with
// another renderer (bench/metafile_compare.sh). Each picture is drawn at its natural size
// at the given resolution, fitted into the given box when one is given, so that both
// renderers can be asked for the same pixel size.
// Usage: bench_metafile_render DPI OUTDIR FILE... (writes OUTDIR/<file name>.png; prints
// "name width height milliseconds" or "name error: message")
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "common/MivoraError.h"
#include "pictures/Metafile.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DPI OUTDIR FILE...\n", argv[0]);
        return 2;
    }
    const int dpi = QString::fromLocal8Bit(argv[1]).toInt();
    const QString out = QString::fromLocal8Bit(argv[2]);
    int failed = 0;
    for (int i = 3; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QString name = QFileInfo(path).fileName();
        try {
            const QSize size = MetafileNaturalSize(path, dpi);
            QElapsedTimer clock;
            clock.start();
            const QImage image = RenderMetafile(path, size);
            const qint64 ms = clock.elapsed();
            image.save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
            std::printf("%s %d %d %lld\n", qPrintable(name), size.width(), size.height(),
                        static_cast<long long>(ms));
        } catch (const MivoraError &e) {
            std::printf("%s error: %s\n", qPrintable(name), qPrintable(e.message()));
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
