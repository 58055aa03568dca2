#pragma once

// Small pictures written by the tests themselves, so that no binary fixture is needed
// for the JPEG variants (baseline, progressive, greyscale, CMYK).

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace PictureFixtures {

// ManyScansColour: the many-scans kind in colour (1891 scans), which a PDF would embed.
enum class JpegKind { Baseline, Progressive, Grey, Cmyk, ManyScans, ManyScansLateDc, ManyScansColour };

// An image of two halves: left red, right blue (grey: dark and light).
inline QImage TwoHalves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(220, 20, 30) : qRgb(20, 40, 210));
    return image;
}

// Writes the image as a JPEG of the given kind, quality 95, with libjpeg.
inline QByteArray EncodeJpeg(const QImage &source, JpegKind kind)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    const bool grey = kind == JpegKind::Grey || kind == JpegKind::ManyScans || kind == JpegKind::ManyScansLateDc;
    cinfo.input_components = grey ? 1 : kind == JpegKind::Cmyk ? 4 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : kind == JpegKind::Cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&cinfo);
    std::vector<jpeg_scan_info> scans;
    if (kind == JpegKind::ManyScans || kind == JpegKind::ManyScansLateDc) {
        // Valid but absurd: every AC coefficient in its own band, refined bit by bit. The
        // late-DC kind sends the DC's last bit only at the very end.
        const bool lateDc = kind == JpegKind::ManyScansLateDc;
        scans.push_back({1, {0}, 0, 0, 0, lateDc ? 1 : 0});
        for (int k = 1; k <= 63; ++k) {
            scans.push_back({1, {0}, k, k, 0, 9});
            for (int al = 8; al >= 0; --al)
                scans.push_back({1, {0}, k, k, al + 1, al});
        }
        if (lateDc)
            scans.push_back({1, {0}, 0, 0, 1, 0});
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    }
    if (kind == JpegKind::ManyScansColour) {
        scans.push_back({3, {0, 1, 2}, 0, 0, 0, 0});
        for (int c = 0; c < 3; ++c)
            for (int k = 1; k <= 63; ++k) {
                scans.push_back({1, {c}, k, k, 0, 9});
                for (int al = 8; al >= 0; --al)
                    scans.push_back({1, {c}, k, k, al + 1, al});
            }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(image.width()) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uchar *in = image.constScanLine(int(cinfo.next_scanline));
        for (int x = 0; x < image.width(); ++x) {
            const int r = in[3 * x], g = in[3 * x + 1], b = in[3 * x + 2];
            if (grey) {
                row[size_t(x)] = uchar(qGray(r, g, b));
            } else if (kind == JpegKind::Cmyk) {
                // Written the way Adobe does: inverted CMYK with an Adobe marker.
                const int k = std::min({255 - r, 255 - g, 255 - b});
                const auto ink = [k](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
                row[4 * size_t(x)] = uchar(255 - ink(r));
                row[4 * size_t(x) + 1] = uchar(255 - ink(g));
                row[4 * size_t(x) + 2] = uchar(255 - ink(b));
                row[4 * size_t(x) + 3] = uchar(255 - k);
            } else {
                row[3 * size_t(x)] = uchar(r);
                row[3 * size_t(x) + 1] = uchar(g);
                row[3 * size_t(x) + 2] = uchar(b);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    free(buffer);
    return bytes;
}

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The baseline file with its frame header claiming another size.
inline QByteArray WithClaimedSize(QByteArray jpeg, int width, int height)
{
    for (qsizetype i = 0; i + 8 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            break;
        }
    }
    return jpeg;
}

// An EXIF block (the TIFF structure) whose first directory gives orientation.
inline QByteArray ExifBlock(int orientation, bool littleEndian = false)
{
    QByteArray tiff = littleEndian ? QByteArray("II\x2A\0\x08\0\0\0", 8) : QByteArray("MM\0\x2A\0\0\0\x08", 8);
    const auto u16 = [&](int v) {
        if (littleEndian)
            tiff.append(char(v & 0xFF)).append(char(v >> 8));
        else
            tiff.append(char(v >> 8)).append(char(v & 0xFF));
    };
    const auto u32 = [&](int v) {
        if (littleEndian)
            u16(v & 0xFFFF), u16(v >> 16);
        else
            u16(v >> 16), u16(v & 0xFFFF);
    };
    u16(2);                         // entries
    u16(0x010F), u16(2), u32(4);    // Make, ASCII, 4 bytes, kept in the entry
    tiff.append("Cam", 4);
    u16(0x0112), u16(3), u32(1);    // Orientation, SHORT, one value
    u16(orientation), u16(0);
    tiff.append(QByteArray(4, '\0')); // no next directory
    return tiff;
}

// The JPEG with an EXIF block (APP1, right after the start) that gives orientation.
inline QByteArray WithExifOrientation(const QByteArray &jpeg, int orientation, bool littleEndian = false)
{
    const QByteArray body = QByteArray("Exif\0\0", 6) + ExifBlock(orientation, littleEndian);
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF));
    return jpeg.left(2) + app1 + body + jpeg.mid(2);
}

// Four quadrants: red, green above, blue, white below.
inline QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, y < height / 2 ? (x < width / 2 ? qRgb(230, 20, 20) : qRgb(20, 200, 20))
                                                : (x < width / 2 ? qRgb(20, 20, 230) : qRgb(250, 250, 250)));
    return image;
}

} // namespace PictureFixtures
