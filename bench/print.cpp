// The print job of bench/print_job.sh on the other print devices, in process: a cover
// file (made by that script, or any) printed
//   pdf      to a PDF file (the export path: photos carried as their own bytes),
//   printer  through a QPrinter writing PDF, which is the engine a CUPS queue gets on
//            Linux (photos decoded at the DCT scale the page needs and re-encoded),
//   preview  the same with pictures capped at 150 dpi, as the print preview draws them.
// Prints wall time, peak resident memory (VmHWM) and output size of that one mode.
// Usage: bench_print pdf|printer|preview FILE.mvf OUT.pdf

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>

#include <cstdio>

#include "BenchMemory.h"
#include "document/CoverFile.h"
#include "printing/CoverPrintOut.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_print pdf|printer|preview FILE.mvf OUT.pdf\n");
        return 2;
    }
    const QByteArray mode(argv[1]);
    const CoverReadResult read = ReadCoverFile(QString::fromLocal8Bit(argv[2]));
    if (read.status != CoverReadStatus::Record) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[3]);
    QElapsedTimer timer;
    timer.start();
    TPrintOptions options;
    try {
        if (mode == "pdf") {
            PdfFileDevice device(out, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
            PrintCover(cpAll, read.document, out, device, options);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Landscape);
            if (mode == "preview")
                options.maxPictureDpi = 150;
            QPrinterDevice device(printer);
            PrintCover(cpAll, read.document, out, device, options);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const qint64 ms = timer.elapsed();
    std::printf("%-8s %6lld ms   peak %6.1f MiB   output %6.1f MB\n", mode.constData(), ms, ProcStatusKb("VmHWM") / 1024.0,
                QFile(out).size() / 1e6);
    return 0;
}
