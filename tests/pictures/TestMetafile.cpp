#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <initializer_list>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HostilePictures.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "pictures/Metafile.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureLoading.h"

namespace {

// With MIVORA_FIXTURES unset the variable reads as an empty string, so the path starts at
// /metafiles/ and the fixture tests fail on opening.
QString Fixture(const QString &name)
{
    return qEnvironmentVariable("MIVORA_FIXTURES") + QStringLiteral("/metafiles/") + name;
}

// A file that cannot be opened gives an empty array and no error here; the caller then sees it as
// an empty metafile.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Low byte first, as both formats store numbers: 0x0300 becomes 00 03. Bits above the sixteenth
// are dropped, so 60000 is written as an unsigned word although callers pass an int.
void Put16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// The 64-bit parameter lets one function take signed and unsigned 32-bit values alike: -1 gives FF
// FF FF FF, and 0x80000008 passes without a narrowing error in a braced list.
void Put32(QByteArray &out, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Overwrites a word in place, which keeps every later offset valid. Both at and at + 1 must
// already lie inside the array.
void Set16(QByteArray &out, int at, int v)
{
    out[at] = char(v & 0xFF);
    out[at + 1] = char((v >> 8) & 0xFF);
}

// A WMF record: its parameters in file order (GDI's last argument first).
QByteArray WmfRecord(int function, std::initializer_list<int> words, const QByteArray &data = {})
{
    QByteArray body;
    for (int w : words)
        Put16(body, w);
    body += data;
    // WMF sizes count 16-bit words, so a body with an odd number of bytes needs one more to keep
    // the next record aligned.
    if (body.size() % 2)
        body.append('\0');
    QByteArray record;
    // The size includes the record's own header of three words, two for the size and one for the
    // function. A record with two parameters is therefore 3 + 2 = 5 words long.
    Put32(record, 3 + body.size() / 2);
    Put16(record, function);
    return record + body;
}

// Red sits in the lowest byte, so (255, 0, 0) is stored as FF 00 00 00 and blue comes third.
QByteArray ColorRef(int r, int g, int b)
{
    QByteArray out;
    Put32(out, r | g << 8 | b << 16);
    return out;
}

// A placeable WMF with a frame of 0,0 to width,height at 1440 units per inch.
QByteArray Wmf(const QList<QByteArray> &records, int width = 2880, int height = 1920,
               bool placeable = true)
{
    QByteArray body;
    for (const QByteArray &r : records)
        body += r;
    // The end record has function 0 and no parameters, which makes it exactly 6 bytes.
    body += WmfRecord(0, {});
    QByteArray out;
    if (placeable) {
        // The placeable header takes 22 bytes. After the 4-byte key and a handle word, the frame's
        // right edge is at offset 10, its bottom at 12 and the units per inch at 14; the tests
        // that damage a header with Set16 rely on these offsets.
        Put32(out, 0x9AC6CDD7);
        for (int v : {0, 0, 0, width, height, 1440})
            Put16(out, v);
        Put32(out, 0);
        Put16(out, 0);
    }
    // The standard header that follows is 18 bytes, which is the 9 words given as its second
    // value.
    for (int v : {1, 9, 0x0300})
        Put16(out, v);
    // The total is in words and covers the standard header and the records, but not the placeable
    // header.
    Put32(out, (18 + body.size()) / 2);
    Put16(out, 16);
    Put32(out, 100);
    Put16(out, 0);
    return out + body;
}

// Unlike a WMF record, this one gives its size in bytes, pads to a multiple of four and puts the
// type before the size. The size includes those first 8 bytes: a rectangle with four values is 8 +
// 16 = 24 bytes.
QByteArray EmfRecord(quint32 type, std::initializer_list<qint64> values, const QByteArray &extra = {})
{
    QByteArray body;
    for (qint64 v : values)
        Put32(body, v);
    body += extra;
    while (body.size() % 4)
        body.append('\0');
    QByteArray record;
    Put32(record, type);
    Put32(record, 8 + body.size());
    return record + body;
}

// An EMF recorded on a device of 3.78 pixels per millimetre (96 per inch), so that a
// frame of 5080 x 2540 hundredths of a millimetre is 192 x 96 device pixels and logical
// units are the pixels of a rendering at natural size.
QByteArray Emf(const QList<QByteArray> &records, int frameWidth = 5080, int frameHeight = 2540)
{
    QByteArray body;
    for (const QByteArray &r : records)
        body += r;
    // The end record has no palette entries and closes with its own size, 20 bytes, as its last
    // value.
    body += EmfRecord(14, {0, 16, 20});
    QByteArray header;
    Put32(header, 1);
    Put32(header, 88);
    // The first four values are the bounds in device pixels, inclusive, so 0 to 191 is 192 pixels.
    // They stay the same whatever frame is passed; only the last two follow the arguments.
    for (qint64 v : {0, 0, 191, 95, 0, 0, frameWidth, frameHeight})
        Put32(header, v);
    Put32(header, 0x464D4520);
    Put32(header, 0x10000);
    Put32(header, 88 + body.size());
    // The two extra records are the header and the end record. The count is right only if each
    // list entry holds exactly one record; Wmf writes no such count, so its entries may hold
    // several joined together.
    Put32(header, records.size() + 2);
    Put16(header, 16);
    Put16(header, 0);
    // The last four values are the device size, 960 pixels over 254 millimetres each way. That
    // gives 3.78 pixels per millimetre, so a frame 50.8 mm wide comes to 192 pixels.
    for (qint64 v : {0, 0, 0, 960, 960, 254, 254})
        Put32(header, v);
    return header + body;
}

// This only creates the brush; a record 37 with the same index must follow before it fills
// anything. Indexes start at 1, because EMF keeps 0 for the metafile itself.
QByteArray SolidBrush(quint32 index, int r, int g, int b)
{
    return EmfRecord(39, {index, 0, r | g << 8 | b << 16, 0});
}

// Each channel is held to the tolerance on its own and alpha is ignored. A tolerance of 0 asks for
// the exact colour.
bool Near(QRgb pixel, QColor expected, int tolerance)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance
        && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

} // namespace

class TestMetafile : public QObject
{
    Q_OBJECT
private:
    // One folder serves all tests and is removed with the object, so each test uses file names of
    // its own.
    QTemporaryDir m_dir;
    // Returns an empty path if the file cannot be opened or is written only in part. An existing
    // file is replaced, and the file is closed before the caller gets the path, so a reader sees
    // all its bytes.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    void lengthToPixels_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("unitsPerInch");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("pixels");
        // 2880 / 1440 is 2 inches, times 96 is 192 pixels.
        QTest::newRow("two inches of twips") << 2880.0 << 1440.0 << 96 << 192;
        // 5 / 192 * 96 is exactly 2.5 and the next row exactly 3.5. Expecting 2 and 4 tells
        // rounding to even apart from rounding halves up, which would give 3 and 4.
        QTest::newRow("2.5 px rounds to even") << 5.0 << 192.0 << 96 << 2;
        QTest::newRow("3.5 px rounds to even") << 7.0 << 192.0 << 96 << 4;
        // 1 / 1440 * 96 is about 0.07, which would round to 0; a length above zero must still give
        // at least one pixel.
        QTest::newRow("tiny frame is 1 px") << 1.0 << 1440.0 << 96 << 1;
        QTest::newRow("0.01 mm at 120 ppi") << 3387.0 << 2540.0 << 120 << 160;
        // -1 is the answer for input without a usable pixel count: no units per inch, a negative
        // length, or a result too large, such as 2e9 inches at 96 per inch.
        QTest::newRow("no units per inch") << 100.0 << 0.0 << 96 << -1;
        QTest::newRow("negative") << -5.0 << 1440.0 << 96 << -1;
        QTest::newRow("absurdly large") << 2e9 << 1.0 << 96 << -1;
    }
    void lengthToPixels()
    {
        QFETCH(double, length);
        QFETCH(double, unitsPerInch);
        QFETCH(int, ppi);
        QFETCH(int, pixels);
        QCOMPARE(MetafileLengthToPixels(length, unitsPerInch, ppi), pixels);
    }

    void naturalSizeIsTheFrameAtTheGivenResolution_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QSize>("size");
        // Both fixtures are 2 inches wide, so going from 96 to 120 pixels per inch turns 192 x 128
        // into 240 x 160.
        QTest::newRow("wmf 96") << "picture.wmf" << 96 << QSize(192, 128);
        QTest::newRow("emf 96") << "picture.emf" << 96 << QSize(192, 128);
        QTest::newRow("wmf 120") << "picture.wmf" << 120 << QSize(240, 160);
        QTest::newRow("emf 120") << "picture.emf" << 120 << QSize(240, 160);
    }
    void naturalSizeIsTheFrameAtTheGivenResolution()
    {
        QFETCH(QString, file);
        QFETCH(int, ppi);
        QFETCH(QSize, size);
        QCOMPARE(MetafileNaturalSize(Fixture(file), ppi), size);
    }

    void naturalSizeOfOtherLayouts()
    {
        // No placeable header: the window extent, taken as twips.
        const QByteArray plain = Wmf({WmfRecord(0x020B, {0, 0}), WmfRecord(0x020C, {720, 1440})},
                                     0, 0, false);
        QCOMPARE(MetafileNaturalSizeOfBytes(plain, "plain.wmf", 96), QSize(96, 48));
        // No window at all: the box of its drawing, in pixels, at loading as well.
        QCOMPARE(MetafileNaturalSize(Fixture("plain-without-window.wmf"), 96), QSize(192, 64));
        QCOMPARE(MetafilePictureSize(Fixture("plain-without-window.wmf"), 120), QSize(240, 80));
        // The format is found from the content, whatever the extension says.
        QCOMPARE(MetafileNaturalSize(write("renamed.wmf", ReadAll(Fixture("picture.emf"))), 96),
                 QSize(192, 128));
    }

    void fixturesDrawTheirShapesInTheirColours_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        // Both fixtures hold the same drawing and share one table of points. At 192 x 128 a pixel
        // is 15 units, and the points lie away from edges so that the colours can be compared
        // exactly.
        for (const char *file : {"picture.wmf", "picture.emf"}) {
            const QString f = QString::fromLatin1(file);
            QTest::addRow("%s background", file) << f << QPoint(5, 5) << QColor(Qt::white);
            QTest::addRow("%s between shapes", file) << f << QPoint(96, 33) << QColor(Qt::white);
            QTest::addRow("%s rectangle", file) << f << QPoint(48, 33) << QColor(255, 0, 0);
            QTest::addRow("%s rectangle corner", file) << f << QPoint(11, 11) << QColor(255, 0, 0);
            QTest::addRow("%s ellipse", file) << f << QPoint(144, 33) << QColor(0, 0, 255);
            // This point is inside the box around the ellipse but outside its curve, so an ellipse
            // drawn as a rectangle would fail here.
            QTest::addRow("%s outside the ellipse", file) << f << QPoint(109, 12) << QColor(Qt::white);
            // The four corners differ in colour, so a bitmap drawn upside down or mirrored fails
            // even if it is in the right place.
            QTest::addRow("%s bitmap top left", file) << f << QPoint(124, 84) << QColor(255, 255, 0);
            QTest::addRow("%s bitmap top right", file) << f << QPoint(163, 84) << QColor(0, 255, 255);
            QTest::addRow("%s bitmap bottom left", file) << f << QPoint(124, 108) << QColor(255, 0, 255);
            QTest::addRow("%s bitmap bottom right", file) << f << QPoint(163, 108) << QColor(0, 0, 0);
        }
    }
    void fixturesDrawTheirShapesInTheirColours()
    {
        QFETCH(QString, file);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        const QImage image = RenderMetafile(Fixture(file), QSize(192, 128));
        QCOMPARE(image.size(), QSize(192, 128));
        QCOMPARE(QColor(image.pixel(at)), colour);
    }

    void fixturesDrawOutlineAndText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("wmf") << "picture.wmf";
        QTest::newRow("emf") << "picture.emf";
    }
    void fixturesDrawOutlineAndText()
    {
        QFETCH(QString, file);
        // Four times the natural size: the 30-unit outline is 8 pixels wide.
        const QImage image = RenderMetafile(Fixture(file), QSize(768, 512));
        // Row 38 falls within the green outline at the top of the ellipse; ten rows further down
        // the fill must already be pure blue.
        QVERIFY(Near(image.pixel(576, 38), QColor(0, 160, 0), 8));
        QVERIFY(Near(image.pixel(576, 48), QColor(0, 0, 255), 0));
        // "Mivora" on the baseline at y 1600 of 1920, from x 144, 288 units high.
        int ink = 0;
        // One unit is 4/15 of a pixel here, so the baseline is near row 427, the letters reach up
        // about 77 rows and the text starts near column 38. The scanned area covers that with some
        // room on every side.
        for (int y = 340; y < 440; ++y)
            for (int x = 30; x < 400; ++x)
                if (qGray(image.pixel(x, y)) < 80)
                    ++ink;
        // Some 2000 dark pixels out of the 37000 scanned prove that letters were drawn without
        // depending on the font that is installed.
        QVERIFY2(ink > 2000, qPrintable(QString::number(ink)));
        for (int x = 0; x < 400; ++x)
            QVERIFY(qGray(image.pixel(x, 300)) > 250); // nothing between rectangle and text
        QVERIFY(qGray(image.pixel(20, 380)) > 250);  // the text starts at x 144 units
    }

    void renderingStretchesTheFrameToTheSize()
    {
        // Twice the natural width and half the height: pixel (96, 16) is (48, 32) at natural size,
        // inside the rectangle, and (288, 16) is (144, 32), inside the ellipse.
        const QImage image = RenderMetafile(Fixture("picture.wmf"), QSize(384, 64));
        QCOMPARE(QColor(image.pixel(96, 16)), QColor(255, 0, 0));
        QCOMPARE(QColor(image.pixel(288, 16)), QColor(0, 0, 255));
        QCOMPARE(QColor(image.pixel(200, 16)), QColor(Qt::white));
    }

    void printFormDrawsInsideItsTarget()
    {
        QImage page(300, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.translate(50, 40);
        // The target rectangle has to add to the translation already on the painter. The fixture's
        // pixel (48, 33) is thus expected at 50 + 10 + 48 and 40 + 20 + 33.
        DrawMetafile(painter, QRectF(10, 20, 192, 128), ReadAll(Fixture("picture.emf")), "p.emf");
        painter.end();
        QCOMPARE(QColor(page.pixel(50 + 10 + 48, 40 + 20 + 33)), QColor(255, 0, 0));
        QCOMPARE(QColor(page.pixel(50 + 10 + 144, 40 + 20 + 33)), QColor(0, 0, 255));
        // Column 55 lies left of the target, which begins at column 60, so the page must still be
        // white there.
        QCOMPARE(QColor(page.pixel(50 + 5, 40 + 25)), QColor(Qt::white));
    }

    void printLoadingRoutineGivesTheNaturalSize()
    {
        // Only a resolution is passed, so the size of the bitmap has to come from the file's own
        // frame.
        const QImage image = LoadMetafileAsBitmap(Fixture("picture.wmf"), 96);
        QCOMPARE(image.size(), QSize(192, 128));
        QCOMPARE(QColor(image.pixel(48, 33)), QColor(255, 0, 0));
    }

    // Small files from make_cases.py, each recorded in a way a player can get wrong:
    // drawn at the size given, the colour at each point is GDI's.
    void casesDrawAsGdiDraws_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<QColor>>("colours");
        QTest::addColumn<QRect>("ink"); // a box that must hold dark text, if not empty
        const QColor white(Qt::white), red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255),
            black(Qt::black), yellow(255, 255, 0), cyan(0, 255, 255), magenta(255, 0, 255);
        // A header whose size counts the description, and 1446 logical units on 55 pixels.
        QTest::newRow("small device")
            << "mapping-small-device.emf" << QSize(220, 236)
            << QList<QPoint>{{11, 12}, {66, 71}, {176, 189}, {209, 224}}
            << QList<QColor>{white, red, green, white} << QRect();
        // Extents set in MM_TEXT are ignored, and MM_ANISOTROPIC keeps them at 1 to 1.
        QTest::newRow("extents in text mode")
            << "mapping-text-mode-extents.emf" << QSize(192, 128)
            << QList<QPoint>{{48, 64}, {144, 64}} << QList<QColor>{blue, white} << QRect();
        QTest::newRow("wmf without a window")
            << "plain-without-window.wmf" << QSize(192, 64)
            << QList<QPoint>{{4, 4}, {48, 32}, {144, 32}, {188, 60}}
            << QList<QColor>{red, red, blue, blue} << QRect();
        // SetDIBitsToDevice in bands, 32-bit DIBs without alpha, monochrome brushes in
        // the text and background colours.
        QTest::newRow("emf bitmaps")
            << "bitmaps.emf" << QSize(192, 128)
            << QList<QPoint>{{16, 4}, {16, 12}, {40, 8}, {48, 48}, {144, 48}, {1, 96}, {5, 96},
                             {9, 96}, {13, 96}}
            << QList<QColor>{blue, green, white, red, yellow, blue, red, blue, red} << QRect();
        QTest::newRow("wmf device-dependent bitmaps")
            << "bitmap16.wmf" << QSize(192, 128)
            << QList<QPoint>{{48, 32}, {144, 32}, {1, 96}, {5, 96}, {9, 96}}
            << QList<QColor>{blue, red, red, blue, red} << QRect();
        // A clip moved by OffsetClipRgn; a meta region that a reset clip does not widen.
        QTest::newRow("clip regions")
            << "clipping.emf" << QSize(192, 128)
            << QList<QPoint>{{48, 32}, {48, 96}, {144, 32}, {144, 90}}
            << QList<QColor>{white, red, blue, white} << QRect();
        // SetROP2 (NOT, XOR, NOP) and GradientFill (a rectangle, a triangle).
        QTest::newRow("raster operations and gradients")
            << "rop2-gradients.emf" << QSize(192, 128)
            << QList<QPoint>{{32, 32}, {96, 32}, {160, 32}, {8, 80}, {184, 80}, {12, 97}}
            << QList<QColor>{blue, green, yellow, black, white, red} << QRect();
        // EMF+ alone: a colour, brush objects (solid, gradient), a bitmap, a path, a pen,
        // a transform with a clip, and text.
        QTest::newRow("emf+ only")
            << "emfplus-only.emf" << QSize(192, 128)
            << QList<QPoint>{{32, 32}, {96, 32}, {66, 2}, {132, 32}, {188, 32}, {8, 70}, {56, 92},
                             {16, 104}, {48, 104}, {16, 120}, {48, 120}, {96, 96}, {96, 84},
                             {144, 96}, {176, 110}}
            << QList<QColor>{red, blue, white, black, white, green, white, yellow, cyan,
                             magenta, black, magenta, white, yellow, white}
            << QRect(160, 64, 32, 24);
        // EMF+ coordinates are the reference device's pixels, whatever the EMF+ header's
        // resolution.
        QTest::newRow("emf+ reference device")
            << "emfplus-reference-device.emf" << QSize(192, 128)
            << QList<QPoint>{{40, 64}, {150, 64}, {188, 124}} << QList<QColor>{white, red, red}
            << QRect();
        QTest::newRow("emf+ png image")
            << "emfplus-png-image.emf" << QSize(192, 128)
            << QList<QPoint>{{48, 64}, {144, 64}} << QList<QColor>{red, blue} << QRect();
        // An image object that is a metafile, drawn into its destination.
        QTest::newRow("emf+ metafile image")
            << "emfplus-metafile-image.emf" << QSize(192, 128)
            << QList<QPoint>{{48, 64}, {120, 64}, {170, 64}} << QList<QColor>{white, blue, white}
            << QRect();
        QTest::newRow("emf+ placeable wmf image")
            << "emfplus-wmf-image.emf" << QSize(192, 128)
            << QList<QPoint>{{48, 64}, {144, 64}} << QList<QColor>{red, white} << QRect();
        // Dual: the EMF+ records, and the plain ones only after a GetDC record.
        QTest::newRow("emf+ dual")
            << "emfplus-dual.emf" << QSize(192, 128)
            << QList<QPoint>{{48, 64}, {144, 32}, {144, 96}} << QList<QColor>{red, green, white}
            << QRect();
        QTest::newRow("emf+ dual, damaged EMF+")
            << "emfplus-dual-damaged.emf" << QSize(192, 128)
            << QList<QPoint>{{48, 64}, {144, 32}, {144, 96}} << QList<QColor>{blue, green, magenta}
            << QRect();
    }
    void casesDrawAsGdiDraws()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<QColor>, colours);
        QFETCH(QRect, ink);
        const QImage image = RenderMetafile(Fixture(file), size);
        for (qsizetype i = 0; i < points.size(); ++i)
            QVERIFY2(Near(image.pixel(points[i]), colours[i], 24),
                     qPrintable(QStringLiteral("at %1,%2: %3")
                                    .arg(points[i].x())
                                    .arg(points[i].y())
                                    .arg(QColor(image.pixel(points[i])).name())));
        int dark = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        QVERIFY2(ink.isEmpty() || dark > 20, qPrintable(QString::number(dark)));
    }

    // Symbol fonts draw their symbols, not the letters of their codes: a smiling face is
    // about as wide as it is high (a J is narrow), and a pi stays on the baseline (a p
    // reaches below it).
    void symbolFontsDrawTheirSymbols()
    {
        const QImage image = RenderMetafile(Fixture("symbols.emf"), QSize(192, 128));
        const auto inkIn = [&image](int left, int right) {
            QRect ink;
            for (int y = 0; y < image.height(); ++y)
                for (int x = left; x < right; ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        ink |= QRect(x, y, 1, 1);
            return ink;
        };
        const QRect face = inkIn(0, 110), pi = inkIn(110, 192);
        QVERIFY2(face.height() > 30 && face.width() > 0.8 * face.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(face.width()).arg(face.height())));
        QVERIFY2(pi.height() > 20 && pi.bottom() <= 102, qPrintable(QString::number(pi.bottom())));
    }

    // In the opaque mode GDI fills the gaps of a dashed line with the background colour
    // (green here); the dashes stay black.
    void opaqueModeFillsTheGapsOfStyledLines()
    {
        const QImage image = RenderMetafile(Fixture("clipping.emf"), QSize(192, 128));
        int gaps = 0, dashes = 0;
        for (int y = 110; y <= 114; ++y)
            for (int x = 100; x < 190; ++x) {
                const QRgb p = image.pixel(x, y);
                gaps += qGreen(p) > qRed(p) + 60;
                dashes += qGray(p) < 120;
            }
        QVERIFY2(gaps > 20 && dashes > 20, qPrintable(QStringLiteral("%1 %2").arg(gaps).arg(dashes)));
    }

    void clipRectsAndSavedStates()
    {
        // Red fill clipped to the left half; after RestoreDC the clip is gone and a blue
        // rectangle reaches the right edge.
        const QByteArray emf = Emf({
            SolidBrush(1, 255, 0, 0), EmfRecord(37, {1}), EmfRecord(37, {0x80000008}), // NULL_PEN
            EmfRecord(33, {}), EmfRecord(30, {0, 0, 96, 96}),
            EmfRecord(43, {0, 0, 192, 48}),
            EmfRecord(34, {-1}),
            SolidBrush(2, 0, 0, 255), EmfRecord(37, {2}),
            EmfRecord(43, {0, 48, 192, 96}),
        });
        // Column 150 is inside both rectangles but right of the clip edge at 96. It must stay
        // white in the first, drawn while the clip holds, and turn blue in the second, drawn after
        // record 34 with -1 brings back the last saved state.
        const QImage image = RenderMetafileBytes(emf, QSize(192, 96), "clip.emf");
        QCOMPARE(QColor(image.pixel(50, 20)), QColor(255, 0, 0));
        QCOMPARE(QColor(image.pixel(150, 20)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(150, 70)), QColor(0, 0, 255));
    }

    void worldTransformAndMappingModes()
    {
        // MM_LOMETRIC: 0.1 mm units, y upwards; origin moved to the bottom left.
        // 254 units are one inch, 96 pixels.
        const QByteArray lometric = Emf({
            EmfRecord(17, {2}), EmfRecord(12, {0, 96}), SolidBrush(1, 0, 128, 0),
            EmfRecord(37, {1}), EmfRecord(37, {0x80000008}), EmfRecord(43, {0, 254, 254, 0}),
        });
        // The rectangle's top at y 254 is 96 pixels above the origin on row 96, so it fills rows 0
        // to 96. With y running downwards it would start at row 96 and miss the image altogether.
        QImage image = RenderMetafileBytes(lometric, QSize(192, 96), "lometric.emf");
        QCOMPARE(QColor(image.pixel(48, 48)), QColor(0, 128, 0));
        QCOMPARE(QColor(image.pixel(120, 48)), QColor(Qt::white));

        // A world transform doubling x and moving right by 100 pixels.
        auto bits = [](float f) {
            quint32 u;
            std::memcpy(&u, &f, 4);
            return qint64(u);
        };
        const QByteArray world = Emf({
            EmfRecord(35, {bits(2), bits(0), bits(0), bits(1), bits(100), bits(0)}),
            SolidBrush(1, 0, 0, 255), EmfRecord(37, {1}), EmfRecord(37, {0x80000008}),
            EmfRecord(43, {0, 0, 40, 50}),
        });
        // x becomes 2x + 100, so 0 to 40 lands on 100 to 180. Column 175 is reached only with the
        // doubling, column 50 stays white only with the shift, and row 60 shows that y is not
        // scaled.
        image = RenderMetafileBytes(world, QSize(192, 96), "world.emf");
        QCOMPARE(QColor(image.pixel(50, 20)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(175, 20)), QColor(0, 0, 255));
        QCOMPARE(QColor(image.pixel(175, 60)), QColor(Qt::white));
    }

    void pieFollowsTheArcDirection_data()
    {
        QTest::addColumn<bool>("clockwise");
        QTest::newRow("counter-clockwise") << false;
        QTest::newRow("clockwise") << true;
    }
    void pieFollowsTheArcDirection()
    {
        QFETCH(bool, clockwise);
        // From 3 o'clock to 12 o'clock: the upper right quarter, or the other three.
        const QByteArray emf = Emf({
            EmfRecord(57, {clockwise ? 2 : 1}), SolidBrush(1, 255, 0, 0), EmfRecord(37, {1}),
            EmfRecord(37, {0x80000008}), EmfRecord(47, {0, 0, 96, 96, 96, 48, 48, 0}),
        });
        // The pie is centred on (48, 48), and one pixel is tested in each quarter. Only the upper
        // right one is red when counter-clockwise, and only that one is white when clockwise.
        const QImage image = RenderMetafileBytes(emf, QSize(192, 96), "pie.emf");
        const QColor red(255, 0, 0), white(Qt::white);
        QCOMPARE(QColor(image.pixel(70, 25)), clockwise ? white : red);
        QCOMPARE(QColor(image.pixel(25, 25)), clockwise ? red : white);
        QCOMPARE(QColor(image.pixel(25, 70)), clockwise ? red : white);
        QCOMPARE(QColor(image.pixel(70, 70)), clockwise ? red : white);
    }

    void textIsPlacedByItsAlignment_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<QPoint>("reference");
        // Left and top are both 0 in these flags, so a row names only what differs: 6 is centre, 2
        // right, 24 baseline and 8 bottom.
        QTest::newRow("centre, baseline") << (6 | 24) << QPoint(96, 60);
        QTest::newRow("right, top") << 2 << QPoint(150, 10);
        QTest::newRow("left, bottom") << 8 << QPoint(20, 90);
    }
    void textIsPlacedByItsAlignment()
    {
        QFETCH(int, align);
        QFETCH(QPoint, reference);
        // The length is given because the UTF-16 text contains zero bytes, which would end a plain
        // C string after the first letter. The name field is 32 characters, hence the padding to
        // 64 bytes.
        QByteArray face = QByteArray("A\0r\0i\0a\0l\0", 10);
        face.resize(64, '\0');
        QByteArray string = QByteArray("H\0H\0H\0H\0", 8);
        // The text record has 17 values after its 8-byte start, so the string begins at 8 + 17 * 4
        // = 76, the offset given after the character count of 4. The font height of -40 asks for
        // letters on a 40-pixel em, not a 40-pixel line.
        const QByteArray emf = Emf({
            EmfRecord(82, {1, -40, 0, 0, 0, 400}, QByteArray(8, '\0') + face),
            EmfRecord(37, {1}), EmfRecord(18, {1}), EmfRecord(22, {align}),
            EmfRecord(84, {0, 0, 0, 0, 1, 0, 0, reference.x(), reference.y(), 4, 76, 0, 0, 0, 0,
                           0, 0},
                      string),
        });
        const QImage image = RenderMetafileBytes(emf, QSize(192, 96), "text.emf");
        // Starts as a null rectangle, which uniting replaces with the first dark pixel; after that
        // it grows into the box around all the ink. If no text is drawn it stays empty and the
        // size check below fails.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(ink.width() > 60 && ink.height() > 20); // four H at 40 pixels
        // The flags split into a horizontal part (2 and 4) and a vertical part (8 and 16), so 30
        // gives h = 6 and v = 24.
        const int h = align & 6, v = align & 24;
        if (h == 6)
            QVERIFY2(std::abs(ink.center().x() - reference.x()) <= 3, qPrintable(QString::number(ink.center().x())));
        else if (h == 2)
            QVERIFY(ink.right() <= reference.x() && ink.right() >= reference.x() - 8);
        else
            QVERIFY(ink.left() >= reference.x() && ink.left() <= reference.x() + 8);
        // An H has nothing below the baseline, so baseline text ends at the reference within a
        // pixel. Top and bottom alignment refer to the line, which leaves a gap above or below the
        // letters that depends on the font.
        if (v == 24)
            QVERIFY(std::abs(ink.bottom() - reference.y()) <= 1);
        else if (v == 0)
            QVERIFY(ink.top() >= reference.y() && ink.top() <= reference.y() + 12);
        else
            QVERIFY(ink.bottom() < reference.y() && ink.bottom() >= reference.y() - 14);
    }

    // Drawn twice as wide: GDI plays an EMF's frame onto its target as a world transform,
    // which stretches the glyphs; a WMF's window only places them.
    void textStretchesWithTheEmfFrameOnly()
    {
        QByteArray face = QByteArray("A\0r\0i\0a\0l\0", 10);
        face.resize(64, '\0');
        const QByteArray emf = Emf({
            EmfRecord(82, {1, -40, 0, 0, 0, 400}, QByteArray(8, '\0') + face),
            EmfRecord(37, {1}), EmfRecord(18, {1}), EmfRecord(22, {24}),
            EmfRecord(84, {0, 0, 0, 0, 1, 0, 0, 20, 60, 4, 76, 0, 0, 0, 0, 0, 0},
                      QByteArray("H\0H\0H\0H\0", 8)),
        });
        const QByteArray wmf = ReadAll(Fixture("picture.wmf"));
        const auto inkWidth = [](const QImage &image, QRect box) {
            QRect ink;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        ink |= QRect(x, y, 1, 1);
            return double(ink.width());
        };
        const double emfRatio =
            inkWidth(RenderMetafileBytes(emf, QSize(384, 96), "t.emf"), QRect(0, 0, 384, 96))
            / inkWidth(RenderMetafileBytes(emf, QSize(192, 96), "t.emf"), QRect(0, 0, 192, 96));
        QVERIFY2(emfRatio > 1.8 && emfRatio < 2.2, qPrintable(QString::number(emfRatio)));
        const double wmfRatio =
            inkWidth(RenderMetafileBytes(wmf, QSize(384, 128), "t.wmf"), QRect(0, 85, 200, 30))
            / inkWidth(RenderMetafileBytes(wmf, QSize(192, 128), "t.wmf"), QRect(0, 85, 100, 30));
        // The letters keep their width; only their start moves with the frame.
        QVERIFY2(wmfRatio > 0.85 && wmfRatio < 1.25, qPrintable(QString::number(wmfRatio)));
    }

    void regionsFillOnlyTheirScans()
    {
        // A chequer of three rectangles in two bands, filled red.
        const QByteArray wmf = Wmf({
            WmfRecord(0x06FF, {0, 6, 0, 0, 0, 2, 2, 0, 0, 2880, 1920,
                               4, 0, 960, 0, 960, 1920, 2880, 4,
                               2, 960, 1920, 960, 1920, 2}),
            WmfRecord(0x02FC, {0}, ColorRef(255, 0, 0) + QByteArray(2, '\0')),
            WmfRecord(0x0228, {0, 1}),
        });
        // Each scan gives a count of x values, its top and bottom, the x pairs and the count
        // again. The region takes object slot 0 and the brush slot 1, which the fill record names.
        // Bands and pairs change every 960 units, or 64 pixels, so each tested pixel is the middle
        // of a cell.
        const QImage image = RenderMetafileBytes(wmf, QSize(192, 128), "region.wmf");
        const QColor red(255, 0, 0), white(Qt::white);
        QCOMPARE(QColor(image.pixel(32, 32)), red);
        QCOMPARE(QColor(image.pixel(96, 32)), white);
        QCOMPARE(QColor(image.pixel(160, 32)), red);
        QCOMPARE(QColor(image.pixel(96, 96)), red);
        QCOMPARE(QColor(image.pixel(32, 96)), white);
    }

    void damagedRecordsAreSkipped()
    {
        // A polygon claiming 60000 points in a short record, an object selected that was
        // never made, a bitmap whose header lies: each is skipped, the rest is drawn.
        QByteArray badDib;
        for (qint64 v : {40, 4, 4, 1 | 24 << 16, 0, 0, 0, 0, 0, 0})
            Put32(badDib, v);
        const QByteArray wmf = Wmf({
            WmfRecord(0x0324, {60000, 10, 10, 20, 20}),
            WmfRecord(0x012D, {77}),
            WmfRecord(0x0F43, {0x0020, 0x00CC, 0, 4, 4, 0, 0, 500, 500, 0, 0}, badDib),
            WmfRecord(0x02FC, {0}, ColorRef(255, 0, 0) + QByteArray(2, '\0')),
            WmfRecord(0x012D, {0}),
            WmfRecord(0x041B, {1920, 2880, 0, 0}),
        });
        // The damaged records have correct sizes of their own, so the reader can step over them.
        // None creates an object, so the brush still gets slot 0, and the closing rectangle shows
        // that drawing went on.
        const QImage image = RenderMetafileBytes(wmf, QSize(192, 128), "skip.wmf");
        QCOMPARE(QColor(image.pixel(100, 100)), QColor(255, 0, 0));
    }

    // Loading (on the GUI thread) reads only the head: damage past it is found where the
    // picture is drawn, on the worker; a plain WMF must set its window extent in the head;
    // the size cap holds at loading as before.
    void loadingReadsOnlyTheHead()
    {
        // Twice the 1024 KiB named in the message further down, so whatever follows the padding
        // lies beyond the head.
        const int padding = 2 * 1024 * 1024;
        const QByteArray emf = Emf({EmfRecord(70, {padding}, QByteArray(padding, '\0'))});
        // Cuts into the 20-byte end record. The header stays whole, so loading succeeds with the
        // right size and the damage comes to light only when the picture is prepared.
        const QString cut = write(QStringLiteral("cut.emf"), emf.left(emf.size() - 8));
        TPicture picture(96);
        picture.LoadFromFile(cut);
        QCOMPARE(picture.naturalSize(), QSize(192, 96));
        picture.prepareAsync(QSize(64, 32));
        // Waits with the event loop running, so the result of the background work can arrive.
        QTRY_VERIFY_WITH_TIMEOUT(!picture.isPending(), 10000);
        QVERIFY2(picture.failureMessage().startsWith(
                     QStringLiteral("The picture file %1 is damaged: it is cut short").arg(cut)),
                 qPrintable(picture.failureMessage()));

        const QByteArray extent = WmfRecord(0x020C, {960, 1440}); // 1 x 2/3 inch in twips
        const QString plain = write(QStringLiteral("plain.wmf"), Wmf({WmfRecord(0x020B, {0, 0}), extent}, 0, 0, false));
        // The size read from the head and the size from the ordinary reading must agree whenever
        // the head holds enough.
        QCOMPARE(MetafilePictureSize(plain, 96), MetafileNaturalSize(plain, 96));
        QCOMPARE(MetafilePictureSize(plain, 96), QSize(96, 64));
        // The same extent record as before, but behind 2 MiB of padding: the ordinary reading
        // still finds it, while the head alone must report the size as unknown.
        const QString late = write(QStringLiteral("late.wmf"),
                                   Wmf({WmfRecord(0x0626, {}, QByteArray(padding, '\0')), extent}, 0, 0, false));
        QCOMPARE(MetafileNaturalSize(late, 96), QSize(96, 64));
        try {
            MetafilePictureSize(late, 96);
            QFAIL("no error");
        } catch (const MivoraError &e) {
            QCOMPARE(e.message(), QStringLiteral("The picture file %1 cannot be loaded: it has no placeable header "
                                                 "and sets no window extent in its first 1024 KiB, so its size is "
                                                 "unknown.")
                                      .arg(late));
        }

        const QString huge = m_dir.filePath(QStringLiteral("huge.emf"));
        const int fd = ::open(QFile::encodeName(huge).constData(), O_CREAT | O_WRONLY, 0600);
        // ftruncate stretches the file to one byte over the limit without writing its content. The
        // first 200 bytes hold a valid EMF header, so the size is the only ground for refusal.
        QVERIFY(fd >= 0 && ::write(fd, emf.constData(), 200) == 200 && ::ftruncate(fd, kMaxPictureFileBytes + 1) == 0);
        ::close(fd);
        try {
            picture.LoadFromFile(huge);
            QFAIL("no error");
        } catch (const MivoraError &e) {
            QVERIFY2(e.message().contains(huge) && e.message().contains("the limit is 256 MiB"), qPrintable(e.message()));
        }
    }

    void filesThatAreNotRegularAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        // Reading this device never reaches an end, so it has to be refused before any attempt to
        // read it whole.
        QTest::newRow("device") << "/dev/zero";
        QTest::newRow("folder") << m_dir.path();
        // Opening a pipe for reading normally blocks until a writer appears, and here none ever
        // does; a wrong order of checks would hang the test.
        QTest::newRow("pipe") << "pipe.wmf";
        QTest::newRow("missing") << "missing.emf";
    }
    void filesThatAreNotRegularAreRefusedAtOnce()
    {
        QFETCH(QString, path);
        // Relative names are placed in the temporary folder. The pipe is made only once, because
        // mkfifo fails if the name exists.
        if (!path.startsWith('/')) {
            path = m_dir.filePath(path);
            if (path.endsWith("pipe.wmf") && !QFile::exists(path))
                QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        }
        try {
            MetafileNaturalSize(path, 96);
            QFAIL("no error");
        } catch (const MivoraError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file %1").arg(path)),
                     qPrintable(e.message()));
        }
    }

    // Small files whose drawing would take the rasteriser seconds to minutes inside one
    // call: the budget refuses them before that call, on the screen and the print path.
    void costlyDrawingIsRefusedBeforeItStarts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1000-point polygon, 2000-unit pen")
            << HostilePictures::EmfWidePen(3, 1000, 2000);
        QTest::newRow("10000-point polyline, wide pen") << HostilePictures::EmfWidePen(4, 10000, 300);
        QTest::newRow("32000-point wmf polyline, 200-unit pen")
            << HostilePictures::WmfWidePolyline(32000, 200);
        // A million points is still within the point limit, which the polygon of 1000001 points
        // further down exceeds, so it must be the drawing budget that refuses this one.
        QTest::newRow("a million thin points") << HostilePictures::EmfManyPoints(1, 1000000);
    }
    void costlyDrawingIsRefusedBeforeItStarts()
    {
        QFETCH(QByteArray, bytes);
        // Finding the size draws nothing and must succeed even for these files; the refusal
        // belongs to the rendering calls.
        const QSize natural = MetafileNaturalSizeOfBytes(bytes, "costly.emf", 96);
        QVERIFY_THROWS_EXCEPTION(MivoraError, RenderMetafileBytes(bytes, natural, "costly.emf"));
        try {
            RenderMetafileBytes(bytes, natural * 2, "costly.emf");
            QFAIL("no error");
        } catch (const MivoraError &e) {
            QVERIFY2(e.message().startsWith("The picture file costly.emf cannot be loaded: drawing "
                                            "it needs more than"),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains("million pixel operations"), qPrintable(e.message()));
        }
        // Printing draws vectors at the printer's resolution: the same budget holds there.
        QImage page(1200, 1200, QImage::Format_RGB32);
        QPainter painter(&page);
        QVERIFY_THROWS_EXCEPTION(MivoraError,
                                 DrawMetafile(painter, QRectF(0, 0, 1200, 1200), bytes, "costly.emf"));
    }

    // A picture refused inside a call that saved the painter (text too costly to draw)
    // gives the caller's painter back as it was: no clip, no saved state left behind.
    void refusedDrawingLeavesThePainterAsItWas()
    {
        QByteArray face = QByteArray("A\0r\0i\0a\0l\0", 10);
        face.resize(64, '\0');
        QByteArray text;
        for (int i = 0; i < 8000; ++i)
            text += QByteArray("W\0", 2);
        const QByteArray emf = Emf({
            EmfRecord(82, {1, -5000, 0, 0, 0, 400}, QByteArray(8, '\0') + face),
            EmfRecord(37, {1}),
            EmfRecord(84, {0, 0, 0, 0, 1, 0, 0, 0, 90, 8000, 76, 0, 0, 0, 0, 0, 0}, text),
        });
        QImage page(1200, 1200, QImage::Format_RGB32);
        QPainter painter(&page);
        painter.translate(5, 7);
        QVERIFY_THROWS_EXCEPTION(MivoraError,
                                 DrawMetafile(painter, QRectF(0, 0, 1200, 1200), emf, "text.emf"));
        QVERIFY(!painter.hasClipping());
        QCOMPARE(painter.worldTransform(), QTransform::fromTranslate(5, 7));
    }

    // The counterpart to the refusals: a pen of 40 units along 12 points must stay within the
    // budget and leave its colour near the bottom of the image.
    void ordinaryWidePensStillDraw()
    {
        const QImage image =
            RenderMetafileBytes(HostilePictures::EmfWidePen(4, 12, 40), QSize(378, 378), "pen.emf");
        QVERIFY(Near(image.pixel(HostilePictures::ZigX(1), 377 - 5), Qt::red, 40));
    }

    void badMetafilesAreRefusedWithAClearMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray wmf = ReadAll(Fixture("picture.wmf"));
        const QByteArray emf = ReadAll(Fixture("picture.emf"));
        QByteArray noInch = wmf;
        Set16(noInch, 14, 0);
        QTest::newRow("wmf with inch 0")
            << noInch << "is damaged: its placeable header gives 0 units per inch.";
        QByteArray flat = wmf;
        Set16(flat, 12, 0);
        QTest::newRow("wmf with a zero-height frame")
            << flat << "is damaged: its frame is empty (2880 x 0 units).";
        QTest::newRow("wmf cut inside a record") << wmf.left(wmf.size() / 2) << "is damaged: it is cut short";
        QTest::newRow("wmf cut after a record") << wmf.left(wmf.size() - 6) << "is damaged: it is cut short";
        QTest::newRow("wmf header only") << wmf.left(30) << "is damaged: it ends inside its header.";
        QTest::newRow("emf cut short") << emf.left(emf.size() / 2) << "is damaged: it is cut short";
        QByteArray garbage(400, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("garbage") << garbage << "cannot be loaded: it is not a WMF or EMF metafile.";
        QTest::newRow("empty") << QByteArray() << "cannot be loaded: it is not a WMF or EMF metafile.";
        QByteArray badEmf = emf.left(152);
        badEmf.append(QByteArray(64, '\xFF'));
        QTest::newRow("emf header then garbage")
            << badEmf << "is damaged: it is cut short: the record at byte 152 runs past";
        QByteArray garbageEmf = garbage;
        garbageEmf.replace(0, 4, QByteArray("\x01\0\0\0", 4));
        QTest::newRow("garbage emf") << garbageEmf << "is damaged: its header is not valid.";
        QTest::newRow("emf with an empty frame")
            << Emf({}, 0, 0).replace(8, 16, QByteArray(16, '\0'))
            << "is damaged: its frame is empty (0 x 0 hundredths of a millimetre).";
        QTest::newRow("plain wmf without a window")
            << Wmf({}, 0, 0, false) << "cannot be loaded: it has no placeable header and sets no window";
        QByteArray nested;
        for (int i = 0; i < 1100; ++i)
            nested += WmfRecord(0x001E, {});
        QTest::newRow("saved states nested too deep")
            << Wmf({nested}) << "cannot be loaded: it nests more than 1024 saved drawing states.";
        QByteArray hugeDib;
        for (qint64 v : {40, 100000, 100000, 1 | 24 << 16, 0, 0, 0, 0, 0, 0})
            Put32(hugeDib, v);
        QTest::newRow("bitmap above the pixel limit")
            << Wmf({WmfRecord(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 500, 500, 0, 0}, hugeDib)})
            << "cannot be loaded: it holds a bitmap of 100000 x 100000 pixels; the limit is 64 "
               "megapixels.";
        QByteArray points;
        for (int i = 0; i < 1000001; ++i) {
            Put16(points, i % 100);
            Put16(points, i % 77);
        }
        QTest::newRow("polygon above the point limit")
            << Emf({EmfRecord(86, {0, 0, 0, 0, 1000001}, points)})
            << "cannot be loaded: it has more points than the limit";
    }
    void badMetafilesAreRefusedWithAClearMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = write(QStringLiteral("bad.emf"), bytes);
        QVERIFY(!path.isEmpty());
        const QString expected = QStringLiteral("The picture file %1 ").arg(path);
        for (int pass = 0; pass < 2; ++pass) {
            try {
                if (pass == 0)
                    MetafileNaturalSize(path, 96);
                else
                    RenderMetafile(path, QSize(64, 48));
                // The size needs only the framing; some faults show only when drawing.
                if (pass == 0 && (message.contains("nests") || message.contains("limit")))
                    continue;
                QFAIL("no error");
            } catch (const MivoraError &e) {
                QVERIFY2(e.message().startsWith(expected + message), qPrintable(e.message()));
            }
        }
    }
};

// Q_OBJECT is used in a source file here, so the moc output has to be included in the same file,
// after the class it refers to.
MIVORA_TEST(TestMetafile)
#include "TestMetafile.moc"
