#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "PrintTestSupport.h"
#include "TestRegistry.h"
#include "document/CoverFile.h"
#include "printing/ExportCommandLine.h"

using namespace PrintTest;

namespace {
// What a call left behind: its exit code and everything it wrote to the error stream, which the
// tests also print when a check fails.
struct Run
{
    int code;
    QString err;
};

Run Export(const QStringList &arguments)
{
    // An unnamed temporary file takes the messages, so they can be compared and do not mix with
    // the test's own output. It disappears when it is closed.
    std::FILE *err = std::tmpfile();
    const int code = runExportCommand(arguments, err);
    // Writing left the position at the end of the file; without going back to the start, the loop
    // below would read nothing.
    std::rewind(err);
    QByteArray text;
    char buffer[512];
    // fread returns 0 at the end of the file, which ends the loop. The buffer is not
    // null-terminated, so the count has to go along with it.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, err))
        text.append(buffer, qsizetype(n));
    std::fclose(err);
    return {code, QString::fromLocal8Bit(text)};
}

// A cover set as the editor saves it: a photo fitted to the front cover, a text on it.
QString WriteCoverSet(const QTemporaryDir &dir)
{
    CoverDocument doc;
    // WriteJpeg hands back the path it wrote, so the file exists before the record that names it.
    // The green of 160 has a qGray of 160 * 16 / 32 = 80, which tells the photo from white paper
    // and black lines.
    doc.ImageSlots[0] = FittedPicture(WriteJpeg(dir.filePath("green.jpg"), {600, 400}, QColor(0, 160, 0)),
                                      CoverKind::Front, 1);
    // The text goes on the back cover. The photo on the front page is therefore free of glyphs
    // where the tests sample it, and the back page is where they look for the ink.
    doc.TextSlots[0] = Text(QStringLiteral("Title"), CoverKind::Back, 1.0f, 1.0f, 0);
    const QString path = dir.filePath("set.mvf");
    WriteCoverFile(doc, path);
    return path;
}

// A cover set with pictures that cannot be printed: one whose file is gone (front), one
// that is no picture at all (back), and a JPEG whose first code table cannot decode
// anything, whose header still reads (inside).
QString WriteLostPictures(const QTemporaryDir &dir)
{
    CoverDocument doc;
    doc.ImageSlots[0] = FittedPicture(dir.filePath("gone.jpg"), CoverKind::Front, 1);
    QFile bad(dir.filePath("bad.png"));
    if (bad.open(QIODevice::WriteOnly))
        bad.write("not a picture at all");
    bad.close();
    doc.ImageSlots[1] = FittedPicture(bad.fileName(), CoverKind::Back, 5);
    doc.ImageSlots[1].ImageType = 0;
    QFile cut(WriteJpeg(dir.filePath("cut.jpg"), {600, 400}, QColor(0, 0, 160)));
    if (cut.open(QIODevice::ReadWrite)) {
        // All the codes of the first Huffman table made one bit long: more than one bit holds.
        QByteArray bytes = cut.readAll();
        const qsizetype table = bytes.indexOf(QByteArray("\xFF\xC4", 2)) + 5;
        int codes = 0;
        for (int i = 0; i < 16; ++i)
            codes += quint8(bytes[table + i]);
        bytes[table] = char(codes);
        for (int i = 1; i < 16; ++i)
            bytes[table + i] = 0;
        cut.seek(0);
        cut.write(bytes);
    }
    cut.close();
    doc.ImageSlots[2] = FittedPicture(cut.fileName(), CoverKind::Inside, 2);
    const QString path = dir.filePath("lost.mvf");
    WriteCoverFile(doc, path);
    return path;
}

// Dark enough to be a line, anti-aliased across a pixel boundary or not.
bool Inked(const QImage &page, int x, int y) { return qGray(page.pixel(x, y)) < 200; }
// Allows a line to lie one pixel off its computed column. A black line spread evenly over two
// columns leaves about 128 in both, still under the limit of 200. The column must have a neighbour
// on either side.
bool NearInk(const QImage &page, int x, int y)
{
    return Inked(page, x - 1, y) || Inked(page, x, y) || Inked(page, x + 1, y);
}
} // namespace

// Each test function makes its own QTemporaryDir, which is deleted with its content at the end of
// the function, so no row finds the output of an earlier one.
class TestExport : public QObject
{
    Q_OBJECT
private slots:
    // Both papers share one set of expected positions, since the covers are placed from the top
    // left corner of the page. The rightmost probe at 6480 still lies on the narrower Letter page,
    // which is 6600 pixels wide.
    void pdfLinesWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::newRow("A4") << QStringLiteral("A4");
        QTest::newRow("Letter") << QStringLiteral("Letter");
    }
    void pdfLinesWhereTheyBelong()
    {
        QFETCH(QString, paper);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("out.pdf");
        const Run run = Export({QStringLiteral("--export-pdf"), WriteCoverSet(dir), pdf, QStringLiteral("--paper"), paper});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // execute waits for the program to end, so the page files are complete when they are read.
        // A program that cannot start gives a negative code and fails here too.
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"), pdf,
                                    dir.filePath("page")}),
                 0);
        // pdftoppm adds the page number to the name it was given. Page 1 holds front and inside,
        // page 2 the back; a third page would mean the job was split wrongly.
        const QImage front = ReadPgm(dir.filePath("page-1.pgm"));
        const QImage back = ReadPgm(dir.filePath("page-2.pgm"));
        QVERIFY(!front.isNull() && !back.isNull());
        QVERIFY(!QFile::exists(dir.filePath("page-3.pgm")));
        // A PDF has no unprintable edge: the page origin is the 3 cm (1.181 inch) margin.
        // Front and inside: outline 709..6472 x 709..3567, fold at 3590.
        const int mid = 2000;
        // The margin of 3 cm is 3 / 2.54 * 600 = 708.7, so the outline starts at 709. The fold
        // lies 2881 pixels further on, about 4.8 inches.
        for (int x : {709, 3590, 6472})
            QVERIFY2(NearInk(front, x, mid), qPrintable(QString::number(x)));
        // Just beyond the outline, 9 pixels to the left and 8 to the right, the paper must be
        // blank. This catches a line that is too thick or drawn twice.
        for (int x : {700, 6480})
            QVERIFY(!Inked(front, x, mid));
        // Column 2000 lies on the inside cover, left of the fold, where no photo covers the paper
        // above and below the lines.
        for (int y : {709, 3567}) {
            QVERIFY(Inked(front, 2000, y - 1) || Inked(front, 2000, y) || Inked(front, 2000, y + 1));
            QVERIFY(!Inked(front, 2000, y + 8) && !Inked(front, 2000, y - 8));
        }
        // The photo fills the front cover, right of the fold.
        const QRgb photo = front.pixel(5000, 2000);
        // The range is wide enough for JPEG loss and for another weighting of green than qGray's,
        // yet shuts out both blank paper and a black line.
        QVERIFY(qGray(photo) > 60 && qGray(photo) < 140);
        // Back: outline 709..4264 x 709..3496, spines at 850 and 4122.
        for (int x : {709, 850, 4122, 4264})
            QVERIFY2(NearInk(back, x, mid), qPrintable(QString::number(x)));
        // 800 lies between outline and left spine line, 4200 between the right spine line and the
        // outline, and 4275 outside the cover.
        for (int x : {800, 4200, 4275})
            QVERIFY(!Inked(back, x, mid));
        QVERIFY(Inked(back, 2000, 3495) || Inked(back, 2000, 3496) || Inked(back, 2000, 3497));
        // The text's cell starts 1 inch right and below the back cover's corner.
        bool ink = false;
        // 709 + 600 = 1309. The window is 200 rows high because 24 points at 600 dpi are 24 / 72 *
        // 600 = 200 pixels; one dark pixel is enough.
        for (int y = 1309; y < 1309 + 200 && !ink; ++y)
            for (int x = 1309; x < 1309 + 400 && !ink; ++x)
                ink = Inked(back, x, y);
        QVERIFY(ink);
        // Above the cell the column must stay blank, so a text placed too high fails even if part
        // of it reaches the window searched before.
        for (int y = 1200; y < 1300; ++y)
            QVERIFY(!Inked(back, 1400, y));
    }

    // Gives the options together and looks at the exit code and the file size alone; where marks
    // and bleed fall is not measured here.
    void printShopOptionsAreTaken()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("shop.pdf");
        const Run run = Export({QStringLiteral("--export-pdf"), WriteCoverSet(dir), pdf, QStringLiteral("--covers"),
                                QStringLiteral("front"), QStringLiteral("--crop-marks"), QStringLiteral("--no-outlines"),
                                QStringLiteral("--bleed"), QStringLiteral("3"), QStringLiteral("--unit"), QStringLiteral("in"),
                                QStringLiteral("--margins"), QStringLiteral("1.5,1")});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void pngOfOneCoverAtTrueSize()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath("front.png");
        const Run run = Export({QStringLiteral("--export-png"), WriteCoverSet(dir), png, QStringLiteral("--cover"),
                                QStringLiteral("front"), QStringLiteral("--dpi"), QStringLiteral("100")});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QImage image(png);
        // At 100 dpi the front cover measures 480 by 476 pixels, about 4.8 by 4.76 inches. The
        // extra pixel each way holds the closing line at the far edge.
        QCOMPARE(image.size(), QSize(480 + 1, 476 + 1));
        // The middle of the cover must show the photo's green. The limits leave room for JPEG loss
        // around the written 0, 160, 0.
        const QColor c = image.pixel(240, 240);
        QVERIFY(c.green() > 120 && c.red() < 40);
    }

    void svgOfOneCover()
    {
        QTemporaryDir dir;
        const QString svg = dir.filePath("back.svg");
        const Run run = Export({QStringLiteral("--export-svg"), WriteCoverSet(dir), svg, QStringLiteral("--cover"),
                                QStringLiteral("back")});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The size is compared as the start of a number, so later decimals may differ: the back
        // cover is about 150 mm wide and 118.1 mm high.
        QVERIFY(text.contains("width=\"150.") && text.contains("height=\"118.1"));
        QVERIFY(text.contains(">Title<") || text.contains("Title"));
    }

    void eachLostPictureIsToldOnce_data()
    {
        // A name under "told" must occur in exactly one line of the messages, a name under
        // "untold" in none.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("untold");
        // cut.jpg stands in neither list, so this row does not decide whether it is reported. The
        // same holds for the check row.
        QTest::newRow("pdf") << QStringList{"--export-pdf", "@LOST@", "@OUT@.pdf"} << 0 << "the PDF"
                             << QStringList{"gone.jpg", "bad.png"} << QStringList{};
        QTest::newRow("pdf of the front") << QStringList{"--export-pdf", "@LOST@", "@OUT@.pdf", "--covers", "front"} << 0
                                          << "the PDF" << QStringList{"gone.jpg"} << QStringList{"bad.png", "cut.jpg"};
        QTest::newRow("png") << QStringList{"--export-png", "@LOST@", "@OUT@.png", "--cover", "front"} << 0 << "the PNG"
                             << QStringList{"gone.jpg"} << QStringList{"bad.png", "cut.jpg"};
        // Only decoding finds the cut JPEG out.
        QTest::newRow("png, pixels unreadable") << QStringList{"--export-png", "@LOST@", "@OUT@.png", "--cover", "inside"}
                                                << 0 << "the PNG" << QStringList{"cut.jpg"} << QStringList{"gone.jpg", "bad.png"};
        QTest::newRow("svg") << QStringList{"--export-svg", "@LOST@", "@OUT@.svg", "--cover", "back"} << 0 << "the SVG"
                             << QStringList{"bad.png"} << QStringList{"gone.jpg", "cut.jpg"};
        // The check ends with 1 when it finds something, while the exports above report the same
        // pictures and still end with 0.
        QTest::newRow("check") << QStringList{"--check", "@LOST@"} << 1 << "the print"
                               << QStringList{"gone.jpg", "bad.png"} << QStringList{};
    }
    void eachLostPictureIsToldOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, output);
        QFETCH(QStringList, told);
        QFETCH(QStringList, untold);
        QTemporaryDir dir;
        const QString lost = WriteLostPictures(dir);
        // The rows are built before the temporary directory exists, so the real paths can only be
        // put in here.
        for (QString &a : arguments)
            a.replace(QLatin1String("@LOST@"), lost).replace(QLatin1String("@OUT@"), dir.filePath("out"));
        Run run;
        if (arguments[0] == QLatin1String("--check")) {
            std::FILE *out = std::tmpfile();
            std::FILE *err = std::tmpfile();
            run.code = runCheckCommand(arguments, out, err);
            // Both streams are joined into one text; the test asks how often a picture is named,
            // not on which stream.
            for (std::FILE *f : {out, err}) {
                std::rewind(f);
                char buffer[512];
                while (size_t n = std::fread(buffer, 1, sizeof buffer, f))
                    run.err += QString::fromLocal8Bit(buffer, qsizetype(n));
                std::fclose(f);
            }
        } else {
            run = Export(arguments);
            // A lost picture must not stop the export: the output, always the third argument, has
            // to be there and not empty.
            QVERIFY(QFileInfo(arguments[2]).size() > 0);
        }
        QCOMPARE(run.code, code);
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        for (const QString &name : told) {
            // filter keeps the lines that contain the name. Two lines would mean that checking and
            // drawing each reported the same picture.
            const QStringList about = lines.filter(name);
            QVERIFY2(about.size() == 1, qPrintable(run.err));
            // Its whole path, and what became of it.
            QVERIFY2(about[0].contains(dir.filePath(name)) && about[0].contains(QStringLiteral("left out of ") + output),
                     qPrintable(about[0]));
        }
        for (const QString &name : untold)
            QVERIFY2(lines.filter(name).isEmpty(), qPrintable(run.err));
    }

    void badCallsSayWhatIsWrong_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString in = QStringLiteral("@SET@");
        // Code 2 goes with a call that is wrong in itself, code 1 with a sound call that fails on
        // its files or its paper.
        QTest::newRow("missing output") << QStringList{"--export-pdf", in} << 2 << "needs a cover file";
        QTest::newRow("unknown covers") << QStringList{"--export-pdf", in, "@OUT@", "--covers", "spine"} << 2 << "unknown covers \"spine\"";
        QTest::newRow("unknown paper") << QStringList{"--export-pdf", in, "@OUT@", "--paper", "Napkin"} << 2 << "unknown paper";
        QTest::newRow("bad margin") << QStringList{"--export-pdf", in, "@OUT@", "--margins", "1,x"} << 2 << "a margin must be a number";
        QTest::newRow("unit") << QStringList{"--export-pdf", in, "@OUT@", "--unit", "mm"} << 2 << "unknown unit";
        QTest::newRow("no value") << QStringList{"--export-pdf", in, "@OUT@", "--bleed"} << 2 << "--bleed needs a value";
        QTest::newRow("png without cover") << QStringList{"--export-png", in, "@OUT@"} << 2 << "--cover is needed";
        QTest::newRow("dpi") << QStringList{"--export-png", in, "@OUT@", "--cover", "front", "--dpi", "0"} << 2 << "--dpi must be";
        QTest::newRow("missing file") << QStringList{"--export-pdf", "/nonexistent/a.mvf", "@OUT@"} << 1 << "/nonexistent/a.mvf";
        QTest::newRow("not a cover file") << QStringList{"--export-pdf", "@JPEG@", "@OUT@"} << 1 << "green.jpg";
        // A5 is 210 mm on its long side, while front and inside together need about 9.6 inches, or
        // 244 mm.
        QTest::newRow("does not fit") << QStringList{"--export-pdf", in, "@OUT@", "--paper", "A5"} << 1 << "do not fit on A5";
        QTest::newRow("cannot write") << QStringList{"--export-pdf", in, "/nonexistent/out.pdf"} << 1 << "/nonexistent/out.pdf";
    }
    void badCallsSayWhatIsWrong()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString set = WriteCoverSet(dir);
        // green.jpg exists because WriteCoverSet has just written it, so the @JPEG@ row meets a
        // readable file that is no cover file.
        for (QString &a : arguments)
            a.replace(QLatin1String("@SET@"), set)
                .replace(QLatin1String("@OUT@"), dir.filePath("out.pdf"))
                .replace(QLatin1String("@JPEG@"), dir.filePath("green.jpg"));
        const Run run = Export(arguments);
        QCOMPARE(run.code, code);
        // What would print wrong may come first, as warnings.
        QString first;
        // Takes the first line that is not a warning. If there is none, the text stays empty and
        // the check of its start fails.
        for (const QString &line : run.err.split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1String("mivora: warning: "))) {
                first = line;
                break;
            }
        QVERIFY2(first.startsWith(QLatin1String("mivora: ")) && first.contains(message), qPrintable(run.err));
        // A refused call must not leave an output file behind, not even an empty one.
        QVERIFY(!QFile::exists(dir.filePath("out.pdf")));
    }
};

MIVORA_TEST(TestExport)
#include "TestExport.moc"
