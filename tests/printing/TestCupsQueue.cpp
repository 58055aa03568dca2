#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

#include "PrintTestSupport.h"
#include "TestRegistry.h"
#include "document/CoverFile.h"
#include "printing/CoverPrintOut.h"
#include "printing/ExportCommandLine.h"
#include "ui/OffTheGuiThread.h"

using namespace PrintTest;

namespace {
// The first dark column and the dark columns of one row of a page rendered at 100 dpi.
QList<int> DarkColumns(const QImage &page, int y)
{
    QList<int> columns;
    for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 160 && (columns.isEmpty() || columns.back() < x - 3))
            columns << x;
    return columns;
}

QString Join(const QList<int> &list)
{
    QStringList parts;
    for (int v : list)
        parts << QString::number(v);
    return parts.join(QLatin1Char(' '));
}

QList<QImage> Render(const QString &pdf, const QString &prefix)
{
    // The queue's converter writes fonts that poppler warns about; the pages are fine.
    QProcess render;
    render.setStandardErrorFile(QProcess::nullDevice());
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), pdf, prefix});
    render.waitForFinished(60000);
    QList<QImage> pages;
    for (int i = 1;; ++i) {
        const QImage page(QStringLiteral("%1-%2.png").arg(prefix).arg(i));
        if (page.isNull())
            break;
        pages << page;
    }
    return pages;
}
} // namespace

// Run by cups_queue.sh, which starts a private CUPS server with a cups-pdf queue.
class TestCupsQueue : public QObject
{
    Q_OBJECT
private slots:
    void queueGivesTheExportedPages()
    {
        const QString queue = qEnvironmentVariable("MIVORA_CUPS_QUEUE");
        const QString outDir = qEnvironmentVariable("MIVORA_CUPS_OUT");
        if (queue.isEmpty())
            QSKIP("needs the private print queue of tests/printing/cups_queue.sh");
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        CoverDocument doc;
        doc.TextSlots[0] = Text(QStringLiteral("Queue"), CoverKind::Front, 1.0f, 1.0f, 0);
        doc.TextSlots[1] = Text(QStringLiteral("Spine"), CoverKind::Back, 0.02f, 1.0f, 270);
        const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
        const QString mvf = dir.filePath(QStringLiteral("queue%1.mvf").arg(stamp));
        WriteCoverFile(doc, mvf);

        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        QVERIFY2(printer.isValid() && printer.outputFormat() == QPrinter::NativeFormat, qPrintable(queue));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        QPrinterDevice device(printer);
        QVERIFY(device.isPrinter());
        const TPageGeometry g = GetPageGeometry(device);
        QVERIFY(g.OffsetX < 1.181f && g.OffsetY < 1.181f);
        // On a thread of its own, as the window prints.
        int pages = 0;
        RunOffTheGuiThread(nullptr, QStringLiteral("Printing the covers..."),
                           [&] { pages = PrintCover(cpAll, doc, mvf, device).pages; });
        QCOMPARE(pages, 2);

        // cups-pdf names its file after the job title.
        QString printed;
        for (int i = 0; i < 300 && printed.isEmpty(); ++i) {
            const QFileInfoList files = QDir(outDir).entryInfoList({QStringLiteral("*queue%1*.pdf").arg(stamp)}, QDir::Files);
            if (!files.isEmpty() && files.front().size() > 0 && files.front().lastModified().msecsTo(QDateTime::currentDateTime()) > 300)
                printed = files.front().absoluteFilePath();
            QThread::msleep(100);
        }
        QVERIFY2(!printed.isEmpty(), qPrintable(QStringLiteral("no output from the queue in %1").arg(outDir)));
        const QString exported = dir.filePath("exported.pdf");
        std::FILE *err = std::tmpfile();
        QCOMPARE(runExportCommand({QStringLiteral("--export-pdf"), mvf, exported}, err), 0);
        std::fclose(err);

        const QList<QImage> fromQueue = Render(printed, dir.filePath("queue"));
        const QList<QImage> fromExport = Render(exported, dir.filePath("export"));
        QFile::remove(printed);
        QCOMPARE(fromQueue.size(), 2);
        QCOMPARE(fromExport.size(), 2);
        for (int page = 0; page < 2; ++page) {
            // A landscape job reaches the printer as portrait sheets with the page turned.
            QImage sheet = fromQueue[page];
            if (sheet.height() > sheet.width())
                sheet = sheet.transformed(QTransform().rotate(90));
            QCOMPARE(sheet.size(), fromExport[page].size());
            // The outline, fold and spine columns on a row through the covers (below the
            // texts, whose glyphs the queue's converter draws a little differently),
            // within a pixel (0.25 mm) of each other.
            const QList<int> a = DarkColumns(sheet, 400);
            const QList<int> b = DarkColumns(fromExport[page], 400);
            QVERIFY2(a.size() == b.size() && !a.isEmpty(), qPrintable(QStringLiteral("page %1: columns %2 vs %3").arg(page).arg(Join(a), Join(b))));
            for (int i = 0; i < a.size(); ++i)
                QVERIFY2(qAbs(a[i] - b[i]) <= 1, qPrintable(QStringLiteral("page %1 column %2: %3 vs %4").arg(page).arg(i).arg(a[i]).arg(b[i])));
        }
    }
};

MIVORA_TEST(TestCupsQueue)
#include "TestCupsQueue.moc"
