/*
 * Checks how SVG and MNG pictures are measured, drawn and refused. The first tests pass bytes
 * straight to DeclaredSizeOfHead and compare the size, or the message of the MivoraError it
 * throws. The later ones write a file into a temporary directory and take a TPicture through
 * loading, which settles the natural size, and then through preparing, which draws it at a
 * requested size. Small helpers build the SVG text, compress it and turn a thrown error into its
 * message.
 */
#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <zlib.h>

#include "HostilePictures.h"
#include "TestPictureFixtures.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "pictures/JpegChildDecoder.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "pictures/ReaderHeaders.h"

using namespace PictureFixtures;

namespace {
QByteArray Gzip(const QByteArray &bytes)
{
    // Zeroed fields make zlib use its own allocator, and 16 added to the window bits asks for a
    // gzip wrapper instead of a zlib one.
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the worst case for the settings just made, so it has to follow
    // deflateInit2; with that much room a single deflate call with Z_FINISH can complete the
    // stream.
    QByteArray out(int(deflateBound(&z, uLong(bytes.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    // avail_out is what is left of the buffer, so this cuts it to the bytes really written.
    out.truncate(int(out.size() - z.avail_out));
    deflateEnd(&z);
    // Anything short of a finished stream gives an empty array, not a partial one.
    return status == Z_STREAM_END ? out : QByteArray();
}

QByteArray Svg(const QByteArray &attributes, const QByteArray &content = {})
{
    return "<svg xmlns='http://www.w3.org/2000/svg' " + attributes + ">" + content + "</svg>";
}

// Red on the left half, blue on the right, in a 100 x 100 viewBox.
QByteArray HalvesSvg(const QByteArray &size)
{
    // The colours are (220, 20, 30) and (20, 40, 210). The viewBox stretches to the size given, so
    // the border between them stays in the middle.
    return Svg(size + " viewBox='0 0 100 100'",
               "<rect width='50' height='100' fill='#dc141e'/><rect x='50' width='50' height='100' fill='#1428d2'/>");
}

QSize ReaderSize(const QByteArray &bytes)
{
    // QBuffer takes a pointer to a non-const array, hence the copy, which has to outlive the
    // buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "svg").size();
}

QString MessageOf(const std::function<void()> &run)
{
    // An empty result means that nothing was thrown, so a caller looking for some text in it fails
    // in that case too. Exceptions of other types pass through.
    try {
        run();
    } catch (const MivoraError &e) {
        return e.message();
    }
    return {};
}
} // namespace

// SVG (and MNG) have no header that tells their size cheaply and no cost known before
// they are drawn: their size comes from their start, read by our own code, and they are
// drawn only by the decoding child, whose limits stop a hostile file.
class TestChildOnlyPictures : public QObject
{
    Q_OBJECT
private:
    // Holds the files of all tests and is removed with its content when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString file = m_dir.filePath(name);
        return WriteFile(file, bytes) ? file : QString();
    }

private slots:
    // Runs after every row, even if a check returned early, so the tight limits of the hostile
    // rows do not stay set for later tests.
    void cleanup() { SetPictureChildTimeLimits(0, 0); }

    // The size read from the start is the one Qt's reader finds by parsing all of it.
    void declaredSizeIsTheReadersSize_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::newRow("user units") << Svg("width='120' height='80'");
        QTest::newRow("fractions") << Svg("width='120.7' height='80.2'");
        QTest::newRow("exponents and spaces") << Svg("width=' 1e2 ' height='8E1'");
        QTest::newRow("mm") << Svg("width='10mm' height='20mm'");
        QTest::newRow("cm and in") << Svg("width='2cm' height='1.5in'");
        QTest::newRow("pt and pc") << Svg("width='72pt' height='3pc'");
        QTest::newRow("viewBox only") << Svg("viewBox='0 0 200 100'");
        QTest::newRow("viewBox with commas") << Svg("viewBox='0,0,200.6,100.4'");
        QTest::newRow("percent of the viewBox") << Svg("width='50%' height='100%' viewBox='0 0 200 100'");
        QTest::newRow("width alone") << Svg("width='300' viewBox='0 0 200 100'");
        QTest::newRow("em falls back to the viewBox") << Svg("width='4em' height='2em' viewBox='0 0 30 40'");
        QTest::newRow("both, the size wins") << Svg("width='300' height='10' viewBox='0 0 200 100'");
        QTest::newRow("prolog, doctype, comment")
            << QByteArray("<?xml version='1.0'?>\n<!DOCTYPE svg>\n<!-- a comment -->\n") + Svg("width='64' height='48'");
    }
    void declaredSizeIsTheReadersSize()
    {
        QFETCH(QByteArray, svg);
        // The expected size is asked of Qt at run time instead of being written into the rows, so
        // its unit conversion and rounding are what count.
        const QSize expected = ReaderSize(svg);
        // Without this check a reader that cannot handle SVG at all would show up as a puzzling
        // size mismatch.
        QVERIFY(expected.isValid());
        QCOMPARE(DeclaredSizeOfHead(svg, "svg", "a.svg"), expected);
        // Compressed, under either name.
        QCOMPARE(DeclaredSizeOfHead(Gzip(svg), "svgz", "a.svgz"), expected);
        // Compressed bytes under the plain format must work too, so the content decides about
        // unpacking, not the name.
        QCOMPARE(DeclaredSizeOfHead(Gzip(svg), "svg", "a.svg"), expected);
    }

    void startsWithoutASizeAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("message");
        QTest::newRow("no size at all") << Svg("", "<rect width='30' height='40'/>") << QByteArray("svg")
                                        << "gives neither a width and height nor a viewBox";
        QTest::newRow("em without a viewBox") << Svg("width='4em' height='2em'") << QByteArray("svg")
                                              << "gives neither a width and height nor a viewBox";
        QTest::newRow("another root") << QByteArray("<html><svg width='5' height='5'/></html>") << QByteArray("svg")
                                      << "it starts with a <html> element instead of <svg>";
        QTest::newRow("not XML") << QByteArray("\x89PNG\r\n\x1a\n rest") << QByteArray("svg")
                                 << "it is not an SVG document (line 1";
        // The padding alone fills kReaderHeadBytes; with the 7 characters of the comment marks the
        // <svg> tag starts 7 bytes past the limit.
        QTest::newRow("svg element too far in")
            << "<!--" + QByteArray(int(kReaderHeadBytes), ' ') + "-->" + Svg("width='5' height='5'")
            << QByteArray("svg") << "its <svg> element does not start within its first 256 KiB";
        // The length is given because the bytes contain a zero, at which a plain C string would
        // end.
        QTest::newRow("damaged compression") << QByteArray("\x1f\x8b\x08\x00garbage", 12) << QByteArray("svgz")
                                             << "its compressed data is damaged or cut short";
        QTest::newRow("mng without its signature") << QByteArray("GIF89a...") << QByteArray("mng")
                                                   << "it does not start with the MNG signature";
        // 8 bytes of signature, 4 of chunk length and 4 of chunk type leave only 2 of the 4 bytes
        // of the width.
        QTest::newRow("mng cut inside MHDR") << QByteArray("\x8aMNG\r\n\x1a\n\0\0\0\x1cMHDR\0\0", 18)
                                             << QByteArray("mng") << "its MHDR header is missing or cut short";
    }
    void startsWithoutASizeAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(QString, message);
        const QString got = MessageOf([&] { DeclaredSizeOfHead(bytes, format, "x." + format); });
        QVERIFY2(got.startsWith("The picture file x." + format + " cannot be read as a " + format.toUpper()
                                + " picture: ")
                     && got.contains(message),
                 qPrintable(got));
    }

    void mngSizeComesFromItsHeader()
    {
        // Signature, chunk length (0x1c, 28 bytes) and type; the loop appends width and height
        // with the highest byte first, so 640 becomes 00 00 02 80. Nothing after the height is
        // needed.
        QByteArray mng("\x8aMNG\r\n\x1a\n\0\0\0\x1cMHDR", 16);
        for (quint32 v : {640u, 480u})
            for (int shift : {24, 16, 8, 0})
                mng.append(char(v >> shift));
        QCOMPARE(DeclaredSizeOfHead(mng, "mng", "x.mng"), QSize(640, 480));
    }

    // A picture far over the memory budget at its declared size is drawn by the child at
    // the size shown, and in part only the part in view; the whole is refused.
    void largeSvgIsDrawnAtTheSizeShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("svg") << "large.svg" << false;
        QTest::newRow("svgz") << "large.svgz" << true;
    }
    void largeSvgIsDrawnAtTheSizeShown()
    {
        QFETCH(QString, name);
        QFETCH(bool, compressed);
        // 14000 x 14000 is 196 megapixels, just under the cap of 200, so loading succeeds; at 4
        // bytes a pixel it would take 784 million bytes, far over the 128 MB allowed for one
        // picture.
        const QByteArray svg = HalvesSvg("width='14000' height='14000'");
        const QString file = write(name, compressed ? Gzip(svg) : svg);
        TPicture picture(96);
        picture.LoadFromFile(file);
        QCOMPARE(picture.naturalSize(), QSize(14000, 14000));
        picture.prepare(QSize(70, 70));
        QCOMPARE(picture.decodedSize(), QSize(70, 70));
        const QImage shown = picture.shownPixmap().toImage();
        QCOMPARE(QColor(shown.pixel(10, 35)), QColor(0xdc, 0x14, 0x1e));
        QCOMPARE(QColor(shown.pixel(60, 35)), QColor(0x14, 0x28, 0xd2));
        QVERIFY(MessageOf([&] { picture.FullResolution(); }).contains("the limit for one picture is 128 MB"));
        // At its natural size, the part in view: its right edge crosses the middle.
        picture.prepare(picture.naturalSize(), QRect(6900, 0, 100, 100));
        // The part drawn reaches 32 pixels beyond the part asked for: 6900 - 32 = 6868 and 100 + 2
        // * 32 = 164 across, but only 100 + 32 = 132 down, as nothing lies above row 0.
        QCOMPARE(picture.shownRect(), QRect(6868, 0, 164, 132));
        const QImage part = picture.shownPixmap().toImage();
        // The colours meet at x = 7000, column 132 of this part, so column 10 is still red and
        // column 150 already blue.
        QCOMPARE(QColor(part.pixel(10, 10)), QColor(0xdc, 0x14, 0x1e));
        QCOMPARE(QColor(part.pixel(150, 10)), QColor(0x14, 0x28, 0xd2));
    }

    void svgOverThePixelCapIsRefusedAtLoading()
    {
        // 10000 megapixels, so the refusal has to come from the declared size while loading,
        // before anything is drawn, and must leave the picture empty.
        const QString file = write("vast.svg", HalvesSvg("width='100000' height='100000'"));
        TPicture picture(96);
        const QString got = MessageOf([&] { picture.LoadFromFile(file); });
        QVERIFY2(got.contains(file) && got.contains("the limit is 200 megapixels"), qPrintable(got));
        QVERIFY(picture.isEmpty());
    }

    // Small files that would keep a decoder busy for minutes or exhaust it: the child
    // stops them, on the worker (the event loop runs meanwhile) and on the print path alike,
    // with a message naming the file (and the limit it met).
    void hostileSvgIsStoppedInTheChild_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("wide zigzag of 20000 points")
            << HostilePictures::SvgWidePolyline(20000, 40)
            << "cannot be loaded: decoding it needs more than 1 s of processor time, the limit for one picture.";
        // The text stops at the colon, so the row does not depend on the reason given after it.
        QTest::newRow("100000 nested groups") << HostilePictures::SvgDeepNesting(100000)
                                              << "cannot be read as a SVG picture: ";
    }
    void hostileSvgIsStoppedInTheChild()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // The limits set next act on the decoding child, so the rows prove nothing if that child
        // is switched off.
        QVERIFY(JpegChildDecodingEnabled());
        SetPictureChildTimeLimits(1, 20000);
        const QString file = write("hostile.svg", bytes);
        TPicture picture(96);
        // Loading a hostile file succeeds, because its size can be read without drawing it; the
        // trouble has to show up when it is prepared.
        picture.LoadFromFile(file);
        QCOMPARE(picture.naturalSize(), QSize(100, 100));

        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(5);
        picture.prepareAsync(QSize(100, 100));
        // Still pending right after the call, which shows that prepareAsync returned without
        // waiting for the child.
        QVERIFY(picture.isPending());
        QTRY_VERIFY_WITH_TIMEOUT(!picture.isPending(), 20000);
        // The timer can tick only while the event loop runs, so a decode that blocked this thread
        // would leave the count too low.
        QVERIFY2(ticks >= 2, qPrintable(QString::number(ticks)));
        const QString expected = QStringLiteral("The picture file %1 ").arg(file) + message;
        QVERIFY2(picture.failureMessage().startsWith(expected), qPrintable(picture.failureMessage()));
        QVERIFY(picture.shownPixmap().isNull());
        // ImageForSize waits for its result and throws, where prepareAsync stores a failure
        // message; both must begin with the same words.
        QVERIFY(MessageOf([&] { picture.ImageForSize(QSize(100, 100)); }).startsWith(expected));
    }
};

MIVORA_TEST(TestChildOnlyPictures)
#include "TestChildOnlyPictures.moc"
