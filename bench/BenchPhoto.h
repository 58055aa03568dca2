#pragma once

// The benchmarks' photos: 6000 x 4000 JPEGs of smooth light and shade with fine grain, so
// the encoder and the decoders see photo-like content. The seed varies the grain, so that
// several photos are not one file under several names.

#include <cstdio>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

constexpr int BenchPhotoWidth = 6000;
constexpr int BenchPhotoHeight = 4000;

inline bool WriteBenchPhoto(const char *path, unsigned seed = 12345u, bool progressive = false)
{
    FILE *out = std::fopen(path, "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = BenchPhotoWidth;
    cinfo.image_height = BenchPhotoHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(BenchPhotoWidth * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < BenchPhotoWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int grain = int((seed >> 16) & 31) - 16;
            const double fx = x / double(BenchPhotoWidth), fy = y / double(BenchPhotoHeight);
            const int r = int(120 + 90 * fx - 40 * fy + 20 * ((x / 37 + y / 53) % 3));
            const int g = int(90 + 80 * fy + 30 * ((x * x / 9000 + y) % 200) / 200.0);
            const int b = int(160 - 100 * fx * fy + 25 * ((y / 17) % 4));
            row[3 * x] = (unsigned char)std::clamp(r + grain, 0, 255);
            row[3 * x + 1] = (unsigned char)std::clamp(g + grain, 0, 255);
            row[3 * x + 2] = (unsigned char)std::clamp(b + grain, 0, 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

// The floor: libjpeg alone, streamed from the file with a 64 KiB buffer, at a DCT
// scale, into 32-bit pixels, 16 rows per call; only the rows and columns of the region
// (in scaled pixels, cut to the picture) when one is given.
inline void BareJpegDecode(const char *path, int denominator, int left = 0, int top = 0, int width = INT_MAX,
                           int height = INT_MAX)
{
    FILE *in = std::fopen(path, "rb");
    if (!in)
        std::abort();
    std::setvbuf(in, nullptr, _IOFBF, 64 * 1024);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denominator);
    jpeg_start_decompress(&cinfo);
    const long outW = long(cinfo.output_width), outH = long(cinfo.output_height);
    const long x0 = std::clamp<long>(left, 0, outW), y0 = std::clamp<long>(top, 0, outH);
    JDIMENSION x = JDIMENSION(x0), w = JDIMENSION(std::min<long>(width, outW - x0));
    const long rowsWanted = std::min<long>(height, outH - y0);
    if (w != cinfo.output_width)
        jpeg_crop_scanline(&cinfo, &x, &w);
    if (y0 > 0)
        jpeg_skip_scanlines(&cinfo, JDIMENSION(y0));
    const size_t stride = size_t(w) * 4;
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * size_t(std::max<long>(rowsWanted, 1))]);
    for (long done = 0; done < rowsWanted;) {
        JSAMPROW rows[16];
        const long count = std::min<long>(16, rowsWanted - done);
        for (long i = 0; i < count; ++i)
            rows[i] = pixels.get() + size_t(done + i) * stride;
        done += long(jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count)));
    }
    if (cinfo.output_scanline == cinfo.output_height)
        jpeg_finish_decompress(&cinfo);
    else
        jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
}
