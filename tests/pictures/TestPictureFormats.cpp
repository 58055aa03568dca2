#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include "TestPictureFixtures.h"
#include "TestRegistry.h"
#include "common/MivoraError.h"
#include "pictures/BitmapReader.h"
#include "pictures/JpegDecoder.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"

using namespace PictureFixtures;

namespace {

QByteArray BigEndian32(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

QByteArray LittleEndian32(quint32 v)
{
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(bytes, 4);
}

QByteArray PngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray both = type + data;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(both.constData()), uInt(both.size())));
    return BigEndian32(quint32(data.size())) + both + BigEndian32(crc);
}

// A PNG of the given rows (each a filter byte, 0, and the samples), with extra chunks
// before its pixels.
QByteArray Png(int width, int height, int bitDepth, int colourType, const QByteArray &rows,
               const QList<QPair<QByteArray, QByteArray>> &extra = {})
{
    QByteArray header = BigEndian32(quint32(width)) + BigEndian32(quint32(height));
    header += char(bitDepth);
    header += char(colourType);
    header += QByteArray(3, '\0');
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    out += PngChunk("IHDR", header);
    for (const auto &chunk : extra)
        out += PngChunk(chunk.first, chunk.second);
    QByteArray packed(int(compressBound(uLong(rows.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()));
    packed.truncate(int(packedSize));
    out += PngChunk("IDAT", packed);
    out += PngChunk("IEND", {});
    return out;
}

QByteArray Samples16(std::initializer_list<quint16> values)
{
    QByteArray out;
    for (quint16 v : values)
        out += char(v >> 8), out += char(v & 0xFF);
    return out;
}

QImage Decoded(const QByteArray &bytes, const QByteArray &format)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const QSize natural = ReadBitmapSize(buffer, format, QStringLiteral("x"));
    buffer.seek(0);
    return DecodeBitmap(buffer, format, QStringLiteral("x"), natural, QSize());
}

void Put16(QByteArray &out, quint32 v)
{
    out += char(v & 0xFF), out += char((v >> 8) & 0xFF);
}

void Put32(QByteArray &out, quint32 v)
{
    Put16(out, v & 0xFFFF), Put16(out, v >> 16);
}

struct BmpLayout
{
    quint32 infoSize = 40;
    int width = 4, height = 2;
    int bits = 24;
    quint32 compression = 0;
    QList<quint32> masks;   // in the header (52 bytes and more) or after a 40-byte one
    QList<QRgb> palette;
    qint64 colorsUsed = -1; // the palette's size unless given
    QByteArray pixels;
};

// A bitmap file as Windows and OS/2 wrote them.
QByteArray Bmp(const BmpLayout &layout)
{
    QByteArray info;
    Put32(info, layout.infoSize);
    if (layout.infoSize == 12) {
        Put16(info, quint32(layout.width)), Put16(info, quint32(layout.height)), Put16(info, 1), Put16(info, quint32(layout.bits));
    } else {
        Put32(info, quint32(layout.width)), Put32(info, quint32(layout.height)), Put16(info, 1), Put16(info, quint32(layout.bits));
        if (layout.infoSize > 16) {
            Put32(info, layout.compression), Put32(info, quint32(layout.pixels.size())), Put32(info, 2835), Put32(info, 2835);
            Put32(info, quint32(layout.colorsUsed >= 0 ? layout.colorsUsed : layout.palette.size())), Put32(info, 0);
            if (layout.infoSize > 40)
                for (quint32 m : layout.masks)
                    Put32(info, m);
        }
        info = info.left(layout.infoSize);
        info += QByteArray(qsizetype(layout.infoSize) - info.size(), '\0');
        if (layout.infoSize == 40)
            for (quint32 m : layout.masks)
                Put32(info, m);
    }
    for (QRgb c : layout.palette) {
        info += char(qBlue(c)), info += char(qGreen(c)), info += char(qRed(c));
        if (layout.infoSize != 12)
            info += '\0';
    }
    QByteArray out("BM");
    Put32(out, quint32(14 + info.size() + layout.pixels.size()));
    Put32(out, 0);
    Put32(out, quint32(14 + info.size()));
    return out + info + layout.pixels;
}

// Rows of four pixels, the left two of one value and the right two of another.
QByteArray Rows(int bits, quint32 left, quint32 right, int rows = 2)
{
    QByteArray row;
    for (int x = 0; x < 4; ++x) {
        const quint32 v = x < 2 ? left : right;
        if (bits == 8)
            row += char(v);
        else if (bits == 16)
            Put16(row, v);
        else if (bits == 24)
            row += char(v & 0xFF), row += char((v >> 8) & 0xFF), row += char((v >> 16) & 0xFF);
        else
            Put32(row, v);
    }
    return row.repeated(rows);
}

bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

} // namespace

class TestPictureFormats : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    // Left two pixels one colour, right two another, which the transparent colour (the
    // tRNS chunk) names when there is one.
    void pngWithATransparentColour_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRgb>("left");
        QTest::addColumn<QRgb>("right");
        const QByteArray rgbRow = QByteArray(1, '\0') + Samples16({0xFFFF, 0, 0, 0xFFFF, 0, 0, 0, 0, 0xFFFF, 0, 0, 0xFFFF});
        const QByteArray rgb = rgbRow + rgbRow;
        QTest::newRow("16-bit colour") << Png(4, 2, 16, 2, rgb, {{"tRNS", Samples16({0, 0, 0xFFFF})}})
                                       << qRgba(255, 0, 0, 255) << qRgba(0, 0, 0, 0);
        QTest::newRow("16-bit colour, key unused") << Png(4, 2, 16, 2, rgb, {{"tRNS", Samples16({0, 0xFFFF, 0})}})
                                                   << qRgba(255, 0, 0, 255) << qRgba(0, 0, 255, 255);
        QTest::newRow("16-bit colour, no key") << Png(4, 2, 16, 2, rgb) << qRgba(255, 0, 0, 255) << qRgba(0, 0, 255, 255);
        const QByteArray greyRow = QByteArray(1, '\0') + Samples16({0x1234, 0x1234, 0xFEDC, 0xFEDC});
        QTest::newRow("16-bit grey") << Png(4, 2, 16, 0, greyRow + greyRow, {{"tRNS", Samples16({0xFEDC})}})
                                     << qRgba(0x12, 0x12, 0x12, 255) << qRgba(0, 0, 0, 0);
        // Only the exact 16-bit value is transparent, not one that looks the same in 8 bits.
        QTest::newRow("16-bit grey, near the key") << Png(4, 2, 16, 0, greyRow + greyRow, {{"tRNS", Samples16({0xFEDD})}})
                                                   << qRgba(0x12, 0x12, 0x12, 255) << qRgba(0xFE, 0xFE, 0xFE, 255);
        const QByteArray row8 = QByteArray("\0\xFF\0\0\xFF\0\0\0\0\xFF\0\0\xFF", 13);
        QTest::newRow("8-bit colour") << Png(4, 2, 8, 2, row8 + row8, {{"tRNS", Samples16({0, 0, 0xFF})}})
                                      << qRgba(255, 0, 0, 255) << qRgba(0, 0, 0, 0);
    }
    void pngWithATransparentColour()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRgb, left);
        QFETCH(QRgb, right);
        const QImage image = Decoded(bytes, "png").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(4, 2));
        for (int y = 0; y < 2; ++y) {
            QVERIFY2(Near(image.pixel(0, y), left, 1), qPrintable(QString::number(image.pixel(0, y), 16)));
            QVERIFY2(Near(image.pixel(1, y), left, 1), qPrintable(QString::number(image.pixel(1, y), 16)));
            const QRgb r = qAlpha(image.pixel(3, y)) == 0 ? 0 : image.pixel(3, y);
            QVERIFY2(Near(r, right, 1), qPrintable(QString::number(image.pixel(3, y), 16)));
        }
    }

    // The formats Qt reads are drawn upright too: PNG's eXIf chunk and WebP's EXIF chunk
    // are read by our own code, TIFF's orientation tag by Qt's reader. Natural size
    // (Insert, "Back to the original size"), the screen and printing all see it.
    void readerFormatsAreTurnedUpright_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("orientation");
        const QImage stored = Quadrants(40, 20);
        const auto written = [&](const char *format, QImageIOHandler::Transformations turn) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, format);
            writer.setTransformation(turn);
            writer.setQuality(100);
            writer.write(stored);
            return bytes;
        };
        QByteArray rgb;
        for (int y = 0; y < 20; ++y) {
            rgb += '\0';
            for (int x = 0; x < 40; ++x) {
                const QRgb c = stored.pixel(x, y);
                rgb += char(qRed(c)), rgb += char(qGreen(c)), rgb += char(qBlue(c));
            }
        }
        QTest::newRow("png, 6") << "exif6.png" << Png(40, 20, 8, 2, rgb, {{"eXIf", ExifBlock(6)}}) << 6;
        QTest::newRow("png, 3, little-endian") << "exif3.png" << Png(40, 20, 8, 2, rgb, {{"eXIf", ExifBlock(3, true)}}) << 3;
        QTest::newRow("png, 7") << "exif7.png" << Png(40, 20, 8, 2, rgb, {{"eXIf", ExifBlock(7)}}) << 7;
        QTest::newRow("tiff, 6") << "turned6.tiff" << written("tiff", QImageIOHandler::TransformationRotate90) << 6;
        QTest::newRow("tiff, 8") << "turned8.tiff" << written("tiff", QImageIOHandler::TransformationRotate270) << 8;
        if (QImageReader::supportedImageFormats().contains("webp")) {
            // Qt writes no EXIF to a WebP: the chunk is added, and the RIFF size with it.
            QByteArray webp = written("webp", QImageIOHandler::TransformationNone);
            const QByteArray exif = ExifBlock(8, true);
            webp += QByteArray("EXIF") + LittleEndian32(quint32(exif.size())) + exif;
            const quint32 riff = quint32(webp.size() - 8);
            webp.replace(4, 4, LittleEndian32(riff));
            QTest::newRow("webp, 8") << "exif8.webp" << webp << 8;
        }
    }
    void readerFormatsAreTurnedUpright()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, orientation);
        const QString file = m_dir.filePath(name);
        QVERIFY(WriteFile(file, bytes));
        // Where the stored quadrants land, as the JPEG decoder turns them.
        const QImage expected = DecodeJpeg(WithExifOrientation(EncodeJpeg(Quadrants(40, 20), JpegKind::Baseline), orientation),
                                           QStringLiteral("reference.jpg"), 1);
        TPicture picture(96);
        picture.LoadFromFile(file);
        QCOMPARE(picture.naturalSize(), expected.size());
        const QImage printed = picture.ImageForSize(picture.naturalSize());
        QCOMPARE(printed.size(), expected.size());
        for (const QPoint p : {QPoint(2, 2), QPoint(expected.width() - 3, 2), QPoint(2, expected.height() - 3)})
            QVERIFY2(Near(printed.pixel(p) | 0xFF000000, expected.pixel(p), 24),
                     qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(printed.pixel(p), 0, 16)));
        picture.prepare(picture.naturalSize() / 2);
        QCOMPARE(picture.pixmapSize(), expected.size() / 2);
    }

    // Bitmaps are drawn by their masks, whatever their widths, with their alpha, under
    // every header Windows and OS/2 wrote, with colour tables of any length.
    void bitmapsAreDrawnAsTheySay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRgb>("left");
        QTest::addColumn<QRgb>("right");
        const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), clear = qRgba(0, 0, 0, 0);
        const QList<QRgb> two{red, blue};
        QTest::newRow("16-bit 5-6-5") << Bmp({40, 4, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, -1, Rows(16, 0xF800, 0x001F)})
                                      << red << blue;
        QTest::newRow("16-bit 5-5-5 without masks") << Bmp({40, 4, 2, 16, 0, {}, {}, -1, Rows(16, 0x7C00, 0x001F)})
                                                    << red << blue;
        QTest::newRow("16-bit 5-5-5-1") << Bmp({108, 4, 2, 16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, {}, -1, Rows(16, 0xFC00, 0x001F)})
                                        << red << clear;
        QTest::newRow("32-bit 10-10-10-2") << Bmp({124, 4, 2, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}, {}, -1,
                                                   Rows(32, 0xFFF00000, 0x400003FF)})
                                           << red << qRgba(0, 0, 255, 85);
        QTest::newRow("32-bit 11-11-10") << Bmp({40, 4, 2, 32, 3, {0xFFE00000, 0x001FFC00, 0x000003FF}, {}, -1,
                                                 Rows(32, 0xFFE00000, 0x001FFC00)})
                                         << red << qRgb(0, 255, 0);
        QTest::newRow("32-bit, alpha after a 40-byte header") << Bmp({40, 4, 2, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, -1,
                                                                      Rows(32, 0xFFFF0000, 0x800000FF)})
                                                              << red << qRgba(0, 0, 255, 128);
        QTest::newRow("52-byte header") << Bmp({52, 4, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, -1, Rows(16, 0xF800, 0x001F)})
                                        << red << blue;
        QTest::newRow("56-byte header") << Bmp({56, 4, 2, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, -1,
                                                Rows(32, 0xFFFF0000, 0x800000FF)})
                                        << red << qRgba(0, 0, 255, 128);
        QTest::newRow("alpha mask, every alpha zero") << Bmp({124, 4, 2, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, -1,
                                                              Rows(32, 0x00FF0000, 0x000000FF)})
                                                      << red << blue;
        QList<QRgb> large(300, qRgb(9, 9, 9));
        large[0] = red, large[1] = blue;
        QTest::newRow("colour table of 300") << Bmp({40, 4, 2, 8, 0, {}, large, -1, Rows(8, 0, 1)}) << red << blue;
        QTest::newRow("OS/2 12-byte header") << Bmp({12, 4, 2, 8, 0, {}, two, -1, Rows(8, 0, 1)}) << red << blue;
        QTest::newRow("OS/2 16-byte header") << Bmp({16, 4, 2, 8, 0, {}, two, -1, Rows(8, 0, 1)}) << red << blue;
        QTest::newRow("OS/2 64-byte header") << Bmp({64, 4, 2, 24, 0, {}, {}, -1, Rows(24, 0xFF0000, 0x0000FF)}) << red << blue;
        // Top-down, the first row of the file is the top one.
        QTest::newRow("top-down") << Bmp({40, 4, -2, 24, 0, {}, {}, -1, Rows(24, 0xFF0000, 0x0000FF, 1) + Rows(24, 0, 0, 1)})
                                  << red << blue;
    }
    void bitmapsAreDrawnAsTheySay()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRgb, left);
        QFETCH(QRgb, right);
        const QImage image = Decoded(bytes, "bmp").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(4, 2));
        QVERIFY2(PictureDamage(image).isEmpty(), qPrintable(PictureDamage(image)));
        const auto clean = [](QRgb c) { return qAlpha(c) == 0 ? 0 : c; };
        QVERIFY2(Near(clean(image.pixel(0, 0)), left, 1), qPrintable(QString::number(image.pixel(0, 0), 16)));
        QVERIFY2(Near(clean(image.pixel(3, 0)), right, 1), qPrintable(QString::number(image.pixel(3, 0), 16)));
    }

    // A damaged bitmap is drawn as far as it is sound, and says what is not.
    void damagedBitmapsSayWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRgb>("topLeft");
        QTest::addColumn<QRgb>("topRight");
        QTest::addColumn<QRgb>("bottomLeft");
        QTest::addColumn<QString>("damage");
        const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0), grey = qRgb(128, 128, 128);
        const QList<QRgb> two{red, blue};
        QTest::newRow("pixels past the colour table") << Bmp({40, 4, 2, 8, 0, {}, two, -1, Rows(8, 0, 7)})
                                                      << red << black << red
                                                      << "some of its pixels name colours past its colour table of 2 (drawn black)";
        // Stored bottom-up: the rows in the file are the bottom ones.
        const QByteArray whole = Bmp({40, 4, 4, 24, 0, {}, {}, -1, Rows(24, 0xFF0000, 0x0000FF, 4)});
        QTest::newRow("cut short") << whole.left(whole.size() - 2 * 12 - 5) << grey << grey << red
                                   << "it is cut short, 3 of its 4 rows are missing (drawn grey)";
        // Run-length rows: a run of 10 in a row of 4, then the end.
        const QByteArray past("\x0A\x01\x00\x00\x04\x00\x00\x01", 8);
        QTest::newRow("run past the edge") << Bmp({40, 4, 2, 8, 1, {}, two, -1, past}) << red << red << blue
                                           << "some of its run-length data runs past the picture's edge";
        const QByteArray unended("\x04\x01\x00\x00\x02\x00", 6);
        QTest::newRow("runs without their end") << Bmp({40, 4, 2, 8, 1, {}, two, -1, unended}) << red << red << blue
                                                << "its run-length data ends before the picture's end mark";
        // Valid: a move over pixels leaves them in the first colour; RLE4 alternates nibbles.
        // Bottom row: green, red; a move to the top row's last pixel: blue.
        const QRgb green = qRgb(0, 255, 0);
        const QByteArray moved("\x02\x01\x00\x02\x01\x01\x01\x20\x00\x01", 10);
        QTest::newRow("RLE4 with a move") << Bmp({40, 4, 2, 4, 2, {}, {green, red, blue}, -1, moved})
                                          << green << blue << green << QString();
    }
    void damagedBitmapsSayWhatIsWrong()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRgb, topLeft);
        QFETCH(QRgb, topRight);
        QFETCH(QRgb, bottomLeft);
        QFETCH(QString, damage);
        const QString file = m_dir.filePath(QStringLiteral("damaged.bmp"));
        QVERIFY(WriteFile(file, bytes));
        TPicture picture(96);
        picture.LoadFromFile(file);
        const QImage image = picture.ImageForSize(picture.naturalSize());
        QVERIFY2(Near(image.pixel(0, 0), topLeft, 1), qPrintable(QString::number(image.pixel(0, 0), 16)));
        QVERIFY2(Near(image.pixel(image.width() - 1, 0), topRight, 1), qPrintable(QString::number(image.pixel(3, 0), 16)));
        QVERIFY2(Near(image.pixel(0, image.height() - 1), bottomLeft, 1), qPrintable(QString::number(image.pixel(0, 1), 16)));
        if (damage.isEmpty()) {
            QVERIFY2(PictureDamage(image).isEmpty(), qPrintable(PictureDamage(image)));
        } else {
            QVERIFY2(PictureDamage(image).startsWith(QStringLiteral("The picture file %1 is damaged: ").arg(file)),
                     qPrintable(PictureDamage(image)));
            QVERIFY2(PictureDamage(image).contains(damage), qPrintable(PictureDamage(image)));
        }
        // The screen's picture says it too.
        picture.prepare(picture.naturalSize());
        QCOMPARE(picture.damageMessage(), PictureDamage(image));
    }

    // What cannot be drawn is refused for its real reason.
    void bitmapRefusalsNameTheRealReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("png inside") << Bmp({40, 4, 2, 0, 5, {}, {}, -1, QByteArray("\x89PNG\r\n\x1A\n....", 12)})
                                    << "it holds a PNG inside, which only printers read";
        QTest::newRow("jpeg inside") << Bmp({124, 4, 2, 0, 4, {}, {}, -1, QByteArray("\xFF\xD8\xFF\xE0....", 8)})
                                     << "it holds a JPEG inside, which only printers read";
        QTest::newRow("OS/2 Huffman") << Bmp({64, 4, 2, 1, 3, {}, {0, 0xFFFFFF}, -1, QByteArray(16, '\0')})
                                      << "it is compressed with OS/2's Huffman 1D coding";
        QTest::newRow("OS/2 RLE24") << Bmp({64, 4, 2, 24, 4, {}, {}, -1, QByteArray(16, '\0')})
                                    << "it is compressed with OS/2's 24-bit run-length coding (RLE24)";
        QTest::newRow("masks at 24 bits") << Bmp({40, 4, 2, 24, 3, {0xFF0000, 0xFF00, 0xFF}, {}, -1, Rows(24, 0, 0)})
                                          << "it has colour masks for 24 bits per pixel";
    }
    void bitmapRefusalsNameTheRealReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QString message;
        try {
            Decoded(bytes, "bmp");
        } catch (const MivoraError &e) {
            message = e.message();
        }
        QVERIFY2(message.startsWith(QStringLiteral("The picture file x cannot be read as a BMP picture: ") + problem),
                 qPrintable(message));
    }
};

MIVORA_TEST(TestPictureFormats)
#include "TestPictureFormats.moc"
