// Writes the files that are made from the program's own sources at build time:
//   mivora-buildtool manpage OUT VERSION DATE      the manual page from the option table
//   mivora-buildtool icon SVG SIZE OUT.png         one size of an icon, drawn from its SVG
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

#include "app/CommandLineHelp.h"

namespace {
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "mivora-buildtool: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("manpage") && argc == 5)
        return writeFile(QString::fromLocal8Bit(argv[2]),
                         ManualPageText(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])).toUtf8())
                   ? 0 : 1;
    if (mode == QLatin1String("icon") && argc == 5) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QSvgRenderer svg(QString::fromLocal8Bit(argv[2]));
        const int size = QByteArray(argv[3]).toInt();
        if (!svg.isValid() || size <= 0 || size > 1024) {
            std::fprintf(stderr, "mivora-buildtool: cannot draw %s at %s pixels\n", argv[2], argv[3]);
            return 1;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        QFile::remove(QString::fromLocal8Bit(argv[4]));
        if (!image.save(QString::fromLocal8Bit(argv[4]), "PNG")) {
            std::fprintf(stderr, "mivora-buildtool: cannot write %s\n", argv[4]);
            return 1;
        }
        return 0;
    }
    std::fputs("usage: mivora-buildtool manpage OUT VERSION DATE | icon SVG SIZE OUT.png\n", stderr);
    return 2;
}
