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
};

MIVORA_TEST(TestPictureFormats)
#include "TestPictureFormats.moc"
