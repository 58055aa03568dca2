#include "pictures/JpegDecoder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "common/MivoraError.h"
#include "pictures/Orientation.h"
#include "pictures/PictureFile.h"

namespace {

// ---------------------------------------------------------------------------------------
// The C side. libjpeg reports errors by calling error_exit, which must not return; we
// longjmp back to the setjmp of the function that called libjpeg. Those functions hold
// no C++ objects, so nothing is skipped that would need destroying.
// ---------------------------------------------------------------------------------------

enum JobStop { StopNone = 0, StopError, StopScanLimit };

struct ErrorManager
{
    jpeg_error_mgr pub;
    jmp_buf jump;
    int stop;
    int messageCode;
    char message[JMSG_LENGTH_MAX];
    // The first warning: damage libjpeg decodes past (grey blocks at worst).
    int warningCode;
    char warning[JMSG_LENGTH_MAX];
};

// As in ErrorManager, pub has to come first for the casts in the callbacks. The 64 KiB buffer
// lives inside the job, so reading needs no allocation of its own.
struct FdSource
{
    jpeg_source_mgr pub;
    int fd;
    int startOfFile;
    JOCTET buffer[64 * 1024];
};

struct JpegJob
{
    // in
    const unsigned char *data;
    size_t size;
    int fd;
    int scaleDenominator;
    int scaleNumerator; // 0: 1
    int maxScans;
    long maxMemory;
    // libjpeg state
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    FdSource source;
    int created;
    // out, after jobBegin
    int width, height, components, progressive, cmyk, adobe;
    int outWidth, outHeight;
    // out, after a failed decode: the rows (from the top) that came before the failure
    int rowsDone;
    // the first EXIF block (APP1 "Exif"), for the orientation; other APP1 markers skipped
    int exifLength;
    unsigned char exif[65536];
};

// Keeps the first reason if one is already recorded. The jump is valid only while the function
// that last called setjmp is still running, which is why each job function that calls libjpeg to
// decode sets its own.
void jobErrorExit(j_common_ptr cinfo)
{
    ErrorManager *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    if (err->stop == StopNone) {
        err->stop = StopError;
        err->messageCode = err->pub.msg_code;
        (*err->pub.format_message)(cinfo, err->message);
    }
    longjmp(err->jump, 1);
}

void jobEmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    ErrorManager *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    const int code = err->pub.msg_code;
    // Odd header metadata that leaves the pixels intact.
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM)
        return;
    // libjpeg goes on past a warning (as its own tools do): the picture is drawn, and the
    // first warning tells what is wrong with it.
    if (err->pub.num_warnings++ == 0) {
        err->warningCode = code;
        (*err->pub.format_message)(cinfo, err->warning);
    }
}

// Each scan of a progressive file can cost a pass over the whole picture, so a small file with
// very many scans could run for a long time. With maxScans at N, scan N is still read and the
// start of scan N + 1 ends the decode. No message is stored, because throwJobError has its own
// text for this case.
void jobProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    j_decompress_ptr dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    JpegJob *job = static_cast<JpegJob *>(dinfo->client_data);
    if (dinfo->input_scan_number > job->maxScans) {
        job->err.stop = StopScanLimit;
        longjmp(job->err.jump, 1);
    }
}

void fdInit(j_decompress_ptr cinfo)
{
    reinterpret_cast<FdSource *>(cinfo->src)->startOfFile = 1;
}

// Always delivers data and returns TRUE, so libjpeg does not suspend for lack of input. A read
// error is treated like the end of the file.
boolean fdFill(j_decompress_ptr cinfo)
{
    FdSource *src = reinterpret_cast<FdSource *>(cinfo->src);
    ssize_t n;
    do {
        n = read(src->fd, src->buffer, sizeof src->buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // Nothing has been read yet, so the file is empty: an error rather than a damaged picture.
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // Ends a truncated file as damaged, since jobEmitMessage does not let this warning pass.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    src->startOfFile = 0;
    return TRUE;
}

// Works without seeking, by reading and dropping. To skip 100000 bytes with 65536 in the buffer,
// it uses those up, refills and moves on by the other 34464, refilling again if a read brought
// less.
void fdSkip(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr *src = cinfo->src;
    while (count > long(src->bytes_in_buffer)) {
        count -= long(src->bytes_in_buffer);
        (void)(*src->fill_input_buffer)(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

// Nothing to release: the descriptor belongs to the caller.
void fdTerm(j_decompress_ptr) {}

// Both sources never suspend: a byte is always there (a fake end marker at the file's end).
int nextByte(j_decompress_ptr cinfo)
{
    jpeg_source_mgr *src = cinfo->src;
    if (src->bytes_in_buffer == 0)
        (void)(*src->fill_input_buffer)(cinfo);
    src->bytes_in_buffer--;
    return *src->next_input_byte++;
}

// APP1: only the first EXIF block is kept (libjpeg's own saving would keep every APP1
// marker of a hostile file, 64 KiB each).
boolean readApp1(j_decompress_ptr cinfo)
{
    JpegJob *job = (JpegJob *)cinfo->client_data;
    int hi = nextByte(cinfo);
    long length = (long)((hi << 8) | nextByte(cinfo)) - 2;
    if (length <= 0)
        return TRUE;
    if (job->exifLength == 0 && length >= 6) {
        int n = 0;
        while (n < length) {
            job->exif[n] = (unsigned char)nextByte(cinfo);
            ++n;
        }
        if (memcmp(job->exif, "Exif\0\0", 6) == 0)
            job->exifLength = n;
        return TRUE;
    }
    (*cinfo->src->skip_input_data)(cinfo, length);
    return TRUE;
}

// Reads the header and fixes the output size. Returns 0, or -1 with job->err set.
int jobBegin(JpegJob *job)
{
    j_decompress_ptr cinfo = &job->cinfo;
    cinfo->err = jpeg_std_error(&job->err.pub);
    job->err.pub.error_exit = jobErrorExit;
    job->err.pub.emit_message = jobEmitMessage;
    job->err.stop = StopNone;
    if (setjmp(job->err.jump))
        return -1;
    jpeg_create_decompress(cinfo);
    job->created = 1;
    cinfo->client_data = job;
    cinfo->mem->max_memory_to_use = job->maxMemory;
    job->progress.progress_monitor = jobProgress;
    cinfo->progress = &job->progress;
    if (job->data) {
        jpeg_mem_src(cinfo, job->data, (unsigned long)job->size);
    } else {
        job->source.fd = job->fd;
        job->source.pub.init_source = fdInit;
        job->source.pub.fill_input_buffer = fdFill;
        job->source.pub.skip_input_data = fdSkip;
        job->source.pub.resync_to_restart = jpeg_resync_to_restart;
        job->source.pub.term_source = fdTerm;
        job->source.pub.bytes_in_buffer = 0;
        job->source.pub.next_input_byte = NULL;
        cinfo->src = &job->source.pub;
    }
    // The EXIF block, for the orientation.
    jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, readApp1);
    jpeg_read_header(cinfo, TRUE);
    job->width = int(cinfo->image_width);
    job->height = int(cinfo->image_height);
    job->components = cinfo->num_components;
    job->progressive = cinfo->progressive_mode ? 1 : 0;
    job->adobe = cinfo->saw_Adobe_marker ? 1 : 0;
    job->cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    // CMYK is converted by hand (libjpeg has no CMYK to RGB); everything else, grey
    // included, goes straight to the 32-bit layout of QImage::Format_RGB32.
    cinfo->out_color_space = job->cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    cinfo->scale_num = job->scaleNumerator > 0 ? (unsigned)job->scaleNumerator : 1;
    cinfo->scale_denom = (unsigned)job->scaleDenominator;
    cinfo->dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(cinfo);
    job->outWidth = int(cinfo->output_width);
    job->outHeight = int(cinfo->output_height);
    return 0;
}

// Decodes into rows of 4 bytes per pixel. Returns 0, or -1 with job->err set.
int jobDecode(JpegJob *job, unsigned char *pixels, size_t stride)
{
    j_decompress_ptr cinfo = &job->cinfo;
    job->rowsDone = 0;
    if (setjmp(job->err.jump)) {
        if (cinfo->global_state != 0 && job->err.stop == StopError)
            job->rowsDone = (int)cinfo->output_scanline;
        return -1;
    }
    // At 1/8 a component scaled to 1 x 1 per block needs only its DC coefficient, and a
    // progressive file sends the DC early: decoding stops once every component has all
    // the coefficients its reduced inverse DCT reads (a component scaled to more than
    // 1 x 1, the chroma of 4:2:0 files, waits for all of them), so the pixels are exact.
    const int earlyStop = job->progressive && job->scaleDenominator == 8;
    if (earlyStop) {
        cinfo->buffered_image = TRUE;
        jpeg_start_decompress(cinfo);
        for (;;) {
            const int status = jpeg_consume_input(cinfo);
            // libjpeg calls the progress monitor only from its own input loops, not here.
            if (cinfo->input_scan_number > job->maxScans) {
                job->err.stop = StopScanLimit;
                return -1;
            }
            if (status == JPEG_REACHED_EOI || status == JPEG_SUSPENDED)
                break;
            if (status == JPEG_SCAN_COMPLETED) {
                int complete = 1;
                for (int c = 0; c < cinfo->num_components && complete; ++c) {
                    const int needed = cinfo->comp_info[c].DCT_scaled_size == 1 ? 1 : DCTSIZE2;
                    for (int k = 0; k < needed; ++k)
                        if (cinfo->coef_bits[c][k] != 0)
                            complete = 0;
                }
                if (complete)
                    break;
            }
        }
        jpeg_start_output(cinfo, cinfo->input_scan_number);
    } else {
        jpeg_start_decompress(cinfo);
    }
    if (cinfo->output_components != 4 || int(cinfo->output_width) != job->outWidth
        || int(cinfo->output_height) != job->outHeight)
        ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
    JSAMPROW rows[16];
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION first = cinfo->output_scanline;
        JDIMENSION count = cinfo->output_height - first;
        if (count > 16)
            count = 16;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + size_t(first + i) * stride;
        jpeg_read_scanlines(cinfo, rows, count);
    }
    if (earlyStop) {
        jpeg_finish_output(cinfo);
        jpeg_abort_decompress(cinfo); // the rest of the file is not needed
    } else {
        jpeg_finish_decompress(cinfo);
    }
    return 0;
}

// Starts a decode of the output rows top .. top + rows - 1 and of at least the columns
// left .. left + width - 1 (libjpeg widens them to whole blocks: *outLeft and *outWidth
// tell the columns that come). Not for progressive files. Returns 0, or -1 with job->err.
int jobStartRegion(JpegJob *job, int left, int top, int width, int *outLeft, int *outWidth)
{
    j_decompress_ptr cinfo = &job->cinfo;
    if (setjmp(job->err.jump))
        return -1;
    jpeg_start_decompress(cinfo);
    // jpeg_crop_scanline moves x left to a block boundary and widens w to match. With blocks of 16
    // columns, a request for 50 columns from 100 becomes x = 96 and w = 54. It must be called
    // after the start and before any row is read or skipped.
    JDIMENSION x = (JDIMENSION)left, w = (JDIMENSION)width;
    if (x != 0 || w != cinfo->output_width)
        jpeg_crop_scanline(cinfo, &x, &w);
    *outLeft = (int)x;
    *outWidth = (int)w;
    // After a crop, output_width is the cropped width. The caller sizes its strip by w, so the two
    // have to agree.
    if (cinfo->output_components != 4 || cinfo->output_width != w)
        ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
    // Fewer rows skipped than asked for means the picture ends above the region.
    if (top > 0 && jpeg_skip_scanlines(cinfo, (JDIMENSION)top) != (JDIMENSION)top)
        ERREXIT(cinfo, JERR_BAD_BUFFER_MODE);
    return 0;
}

// Reads the next rows after jobStartRegion and drops the rest of the file. Returns 0,
// or -1 with job->err set.
int jobReadRegionRows(JpegJob *job, unsigned char *pixels, size_t stride, int rows)
{
    j_decompress_ptr cinfo = &job->cinfo;
    /* volatile: read after the longjmp */
    volatile int done = 0;
    job->rowsDone = 0;
    if (setjmp(job->err.jump)) {
        if (job->err.stop == StopError)
            job->rowsDone = done;
        return -1;
    }
    JSAMPROW row[16];
    while (done < rows) {
        int count = rows - done;
        if (count > 16)
            count = 16;
        for (int i = 0; i < count; ++i)
            row[i] = pixels + (size_t)(done + i) * stride;
        const JDIMENSION got = jpeg_read_scanlines(cinfo, row, (JDIMENSION)count);
        if (got == 0)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        done = done + (int)got;
    }
    jpeg_abort_decompress(cinfo); // the rows below are not needed
    return 0;
}

// Starts a decode of all rows, read a few at a time by jobReadRows. Returns 0, or -1
// with job->err set.
int jobStartRows(JpegJob *job)
{
    j_decompress_ptr cinfo = &job->cinfo;
    if (setjmp(job->err.jump))
        return -1;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 4 || int(cinfo->output_width) != job->outWidth
        || int(cinfo->output_height) != job->outHeight)
        ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
    return 0;
}

// Reads the next rows after jobStartRows, and after the last one the end of the file
// (so that a file cut short is an error). Returns 0, or -1 with job->err set.
int jobReadRows(JpegJob *job, unsigned char *pixels, size_t stride, int rows)
{
    j_decompress_ptr cinfo = &job->cinfo;
    if (setjmp(job->err.jump))
        return -1;
    JSAMPROW row[16];
    int done = 0;
    while (done < rows) {
        int count = rows - done;
        if (count > 16)
            count = 16;
        for (int i = 0; i < count; ++i)
            row[i] = pixels + (size_t)(done + i) * stride;
        const JDIMENSION got = jpeg_read_scanlines(cinfo, row, (JDIMENSION)count);
        if (got == 0)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        done += (int)got;
    }
    if (cinfo->output_scanline >= cinfo->output_height)
        jpeg_finish_decompress(cinfo);
    return 0;
}

// Can be called again, or before jobBegin, because created guards it.
void jobEnd(JpegJob *job)
{
    if (job->created)
        jpeg_destroy_decompress(&job->cinfo);
    job->created = 0;
}

// ---------------------------------------------------------------------------------------
// The C++ side.
// ---------------------------------------------------------------------------------------

struct JobDeleter
{
    // libjpeg's memory is reachable only through cinfo, so it is released before the job itself.
    // The descriptor stays open.
    void operator()(JpegJob *job) const
    {
        jobEnd(job);
        delete job;
    }
};
using JobPtr = std::unique_ptr<JpegJob, JobDeleter>;

JobPtr newJob(int scaleDenominator)
{
    JobPtr job(new JpegJob);
    // Zero means no data, no message and nothing created, so JobDeleter can take the job even if
    // jobBegin never runs.
    std::memset(job.get(), 0, sizeof(JpegJob));
    // Zero would be a valid descriptor, so "none" needs its own value.
    job->fd = -1;
    job->scaleDenominator = scaleDenominator;
    job->maxScans = kMaxJpegScans;
    job->maxMemory = kMaxJpegWorkingBytes;
    return job;
}

QString detailOf(const char *text)
{
    return QString::fromLocal8Bit(text);
}

// The kinds of JPEG that libjpeg (built for 8-bit samples, DCT-based) cannot decode at
// all, in plain words rather than its "Unsupported JPEG process".
QString unsupportedKind(const JpegJob &job)
{
    switch (job.err.messageCode) {
    case JERR_BAD_PRECISION:
        return QCoreApplication::translate("JpegDecoder", "it is a JPEG with %1 bits per colour sample (a medical or "
                              "scientific kind of JPEG), and only JPEG pictures of 8 bits per "
                              "sample can be read")
            .arg(job.err.pub.msg_parm.i[0]);
    case JERR_SOF_UNSUPPORTED:
        return job.err.pub.msg_parm.i[0] == 0xC3 || job.err.pub.msg_parm.i[0] == 0xC7
                       || job.err.pub.msg_parm.i[0] == 0xCB || job.err.pub.msg_parm.i[0] == 0xCF
                   ? QCoreApplication::translate("JpegDecoder", "it is a lossless JPEG, a kind of JPEG that cannot be read")
                   : QCoreApplication::translate("JpegDecoder", "it is a hierarchical JPEG, a kind of JPEG that cannot be read");
    case JERR_ARITH_NOTIMPL:
        return QCoreApplication::translate("JpegDecoder", "it is an arithmetic-coded JPEG, a kind of JPEG that cannot be read");
    default:
        return {};
    }
}

[[noreturn]] void throwJobError(const JpegJob &job, const QString &name)
{
    const QString detail = detailOf(job.err.message);
    if (job.err.stop == StopScanLimit)
        throw MivoraError(QCoreApplication::translate("JpegDecoder", "The picture file %1 cannot be loaded: it has more "
                                         "than %2 scans, the limit for progressive JPEG "
                                         "pictures.")
                              .arg(name)
                              .arg(kMaxJpegScans));
    if (job.err.messageCode == JERR_NO_BACKING_STORE || job.err.messageCode == JERR_OUT_OF_MEMORY)
        throw MivoraError(QCoreApplication::translate("JpegDecoder", "The picture file %1 cannot be loaded: decoding it "
                                         "needs more than the limit of %2 MiB of memory.")
                              .arg(name)
                              .arg(kMaxJpegWorkingBytes / (1024 * 1024)));
    if (const QString kind = unsupportedKind(job); !kind.isEmpty())
        throw MivoraError(QCoreApplication::translate("JpegDecoder", "The picture file %1 cannot be loaded: %2.").arg(name, kind));
    // An error after a warning (the file ends before its pixels) comes of the damage the
    // warning names.
    if (job.err.pub.num_warnings > 0)
        throw MivoraError(
            QCoreApplication::translate("JpegDecoder", "The picture file %1 is damaged (%2).").arg(name, detailOf(job.err.warning)));
    throw MivoraError(
        QCoreApplication::translate("JpegDecoder", "The picture file %1 cannot be read as a JPEG picture (%2).").arg(name, detail));
}

// The orientation its EXIF block gives, 1 without one.
int orientationOf(const JpegJob &job)
{
    return job.exifLength > 0 ? ExifOrientation(job.exif, job.exifLength) : 1;
}

JpegInfo infoOf(const JpegJob &job)
{
    JpegInfo info;
    info.orientation = orientationOf(job);
    const QSize upright = OrientedSize(QSize(job.width, job.height), info.orientation);
    info.width = upright.width();
    info.height = upright.height();
    info.components = job.components;
    info.progressive = job.progressive != 0;
    info.cmyk = job.cmyk != 0;
    return info;
}

JpegInfo beginOrThrow(JpegJob *job, const QString &name)
{
    if (jobBegin(job) != 0)
        throwJobError(*job, name);
    // Checks the picture's own size, not the scaled one, and before any image is allocated.
    CheckPicturePixels(name, job->width, job->height);
    return infoOf(*job);
}

// Adobe writes CMYK inverted; others write it plain.
void cmykToRgb32(QImage &image, bool inverted)
{
    // Converts in place: both layouts use 4 bytes per pixel, and the four inks are read before
    // their pixel is overwritten. The formula wants inverted values, where 255 means no ink, so
    // plain ones are turned round first. Plain c = 0 and k = 127 become 255 and 128, which gives
    // red 255 * 128 / 255 = 128.
    for (int y = 0; y < image.height(); ++y) {
        uchar *p = image.scanLine(y);
        QRgb *out = reinterpret_cast<QRgb *>(p);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            int c = p[0], m = p[1], yy = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                yy = 255 - yy;
                k = 255 - k;
            }
            out[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
        }
    }
}

// After a decode that libjpeg could not finish: the rows it gave are kept and the picture
// says what is wrong; a decode that gave nothing is refused.
void checkDecodedRows(const JpegJob &job, const QString &name)
{
    if (job.rowsDone <= 0 || job.err.stop != StopError || !unsupportedKind(job).isEmpty()
        || job.err.messageCode == JERR_NO_BACKING_STORE || job.err.messageCode == JERR_OUT_OF_MEMORY)
        throwJobError(job, name);
}

// The rows below those kept are drawn grey, as libjpeg draws missing data.
void keepDecodedRows(const JpegJob &job, QImage &image, const QString &name)
{
    for (int y = job.rowsDone; y < image.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)), image.width(), qRgb(128, 128, 128));
    SetPictureDamage(image, QCoreApplication::translate("JpegDecoder", "The picture file %1 is damaged (%2): only part of it could "
                                           "be decoded, the rest is drawn grey.")
                                .arg(name, detailOf(job.err.message)));
}

// What the warnings of a decode that went through say about the picture.
void noteWarnings(const JpegJob &job, QImage &image, const QString &name)
{
    if (job.err.pub.num_warnings == 0)
        return;
    const QString detail = detailOf(job.err.warning);
    // Stray bytes between markers and the like leave every pixel intact.
    if (job.err.warningCode == JWRN_EXTRANEOUS_DATA || job.err.warningCode == JWRN_BOGUS_ICC)
        SetPictureDamage(image, QCoreApplication::translate("JpegDecoder", "The picture file %1 has a small fault (%2) that does "
                                               "not show in the picture.")
                                    .arg(name, detail));
    else if (job.err.warningCode == JWRN_JPEG_EOF)
        SetPictureDamage(image, QCoreApplication::translate("JpegDecoder", "The picture file %1 is cut short (%2): the part "
                                               "missing is drawn grey.")
                                    .arg(name, detail));
    else
        SetPictureDamage(image, QCoreApplication::translate("JpegDecoder", "The picture file %1 is damaged (%2): the damaged "
                                               "part may be drawn grey or garbled.")
                                    .arg(name, detail));
}

QImage decodeWith(JpegJob *job, const QString &name)
{
    const JpegInfo info = beginOrThrow(job, name);
    QImage image(job->outWidth, job->outHeight, QImage::Format_RGB32);
    if (image.isNull())
        throw MivoraError(QCoreApplication::translate("JpegDecoder", "There is not enough memory to load the picture %1 "
                                         "(%2 x %3 pixels).")
                              .arg(name)
                              .arg(job->outWidth)
                              .arg(job->outHeight));
    const bool finished = jobDecode(job, image.bits(), size_t(image.bytesPerLine())) == 0;
    if (!finished)
        checkDecodedRows(*job, name);
    if (job->cmyk)
        cmykToRgb32(image, job->adobe != 0);
    if (finished)
        noteWarnings(*job, image, name);
    else
        keepDecodedRows(*job, image, name);
    if (info.orientation != 1) {
        const QString damage = PictureDamage(image);
        image = OrientedImage(std::move(image), info.orientation);
        SetPictureDamage(image, damage);
    }
    return image;
}

// wanted is a part of the upright picture, as it is shown.
QImage decodeRegionWith(JpegJob *job, const QString &name, const QRect &wanted)
{
    const JpegInfo info = beginOrThrow(job, name);
    const QSize upright = OrientedSize(QSize(job->outWidth, job->outHeight), info.orientation);
    const QRect shown = wanted & QRect(QPoint(0, 0), upright);
    if (shown.isEmpty())
        return {};
    const QRect region = StoredRectOf(shown, QSize(job->outWidth, job->outHeight), info.orientation);
    // A progressive file still needs its whole coefficient buffer, but not the pixels
    // outside the region.
    int left = 0, width = 0;
    if (jobStartRegion(job, region.left(), region.top(), region.width(), &left, &width) != 0)
        throwJobError(*job, name);
    QImage strip(width, region.height(), QImage::Format_RGB32);
    if (strip.isNull())
        throw MivoraError(QCoreApplication::translate("JpegDecoder", "There is not enough memory to load the picture %1 "
                                         "(%2 x %3 pixels).")
                              .arg(name)
                              .arg(width)
                              .arg(region.height()));
    const bool finished = jobReadRegionRows(job, strip.bits(), size_t(strip.bytesPerLine()), region.height()) == 0;
    if (!finished)
        checkDecodedRows(*job, name);
    if (job->cmyk)
        cmykToRgb32(strip, job->adobe != 0);
    if (finished)
        noteWarnings(*job, strip, name);
    else
        keepDecodedRows(*job, strip, name);
    const QString damage = PictureDamage(strip);
    if (left != region.left() || width != region.width())
        strip = strip.copy(region.left() - left, 0, region.width(), region.height());
    if (info.orientation != 1)
        strip = OrientedImage(std::move(strip), info.orientation);
    SetPictureDamage(strip, damage);
    return strip;
}

// Any other value, such as 3 or 0, means full size.
int checkedDenominator(int denominator)
{
    return denominator == 2 || denominator == 4 || denominator == 8 ? denominator : 1;
}

} // namespace

// Tries the smallest decode first and takes the first that covers the needed size both ways, so
// the result is scaled down afterwards and not up. For 4000 x 3000 shown at 900 x 600, 1/8 gives
// 500 x 375, which is too small, and 1/4 gives 1000 x 750, so the answer is 4.
int JpegScaleDenominator(int naturalWidth, int naturalHeight, int neededWidth, int neededHeight)
{
    for (int d : {8, 4, 2}) {
        const QSize scaled = JpegScaledSize(naturalWidth, naturalHeight, d);
        if (scaled.width() >= neededWidth && scaled.height() >= neededHeight)
            return d;
    }
    return 1;
}

QSize JpegScaledSize(int naturalWidth, int naturalHeight, int denominator)
{
    // Rounds up as libjpeg does, so the result can be compared with a decoded size: (4001 + 7) / 8
    // = 501. The sum is taken in 64 bits because it could overflow near the largest int.
    const auto up = [denominator](int v) {
        return int((qint64(v) + denominator - 1) / denominator);
    };
    return QSize(up(naturalWidth), up(naturalHeight));
}

JpegInfo ReadJpegInfo(const QString &path)
{
    // Declared before the job, so it is destroyed after it and the descriptor stays valid as long
    // as the job uses it. The other functions that take a path keep the same order.
    PictureFile file(path);
    JobPtr job = newJob(1);
    job->fd = file.fd();
    return beginOrThrow(job.get(), path);
}

QImage DecodeJpeg(const QString &path, int scaleDenominator)
{
    PictureFile file(path);
    JobPtr job = newJob(checkedDenominator(scaleDenominator));
    job->fd = file.fd();
    return decodeWith(job.get(), path);
}

JpegInfo ReadJpegInfo(const QByteArray &bytes, const QString &name)
{
    JobPtr job = newJob(1);
    // Not copied: the job points into bytes, which the caller's reference keeps alive until this
    // returns.
    job->data = reinterpret_cast<const unsigned char *>(bytes.constData());
    job->size = size_t(bytes.size());
    return beginOrThrow(job.get(), name);
}

QImage DecodeJpeg(const QByteArray &bytes, const QString &name, int scaleDenominator)
{
    JobPtr job = newJob(checkedDenominator(scaleDenominator));
    job->data = reinterpret_cast<const unsigned char *>(bytes.constData());
    job->size = size_t(bytes.size());
    return decodeWith(job.get(), name);
}

QImage DecodeJpegRegion(const QString &path, int scaleDenominator, const QRect &region)
{
    PictureFile file(path);
    JobPtr job = newJob(checkedDenominator(scaleDenominator));
    job->fd = file.fd();
    return decodeRegionWith(job.get(), path, region);
}

int JpegScaleEighths(int naturalWidth, int naturalHeight, int neededWidth, int neededHeight)
{
    for (int m = 1; m < 8; ++m) {
        const QSize scaled = JpegScaledSizeEighths(naturalWidth, naturalHeight, m);
        if (scaled.width() >= neededWidth && scaled.height() >= neededHeight)
            return m;
    }
    return 8;
}

QSize JpegScaledSizeEighths(int naturalWidth, int naturalHeight, int eighths)
{
    const auto up = [eighths](int v) { return int((qint64(v) * eighths + 7) / 8); };
    return QSize(up(naturalWidth), up(naturalHeight));
}

void DecodeJpegInBands(const QString &path, int eighths, int bandRows,
                       const std::function<void(const QImage &band, int top, QSize scaled)> &sink)
{
    PictureFile file(path);
    JobPtr job = newJob(8);
    job->scaleNumerator = std::clamp(eighths, 1, 8);
    job->fd = file.fd();
    beginOrThrow(job.get(), path);
    const QSize scaled(job->outWidth, job->outHeight);
    bandRows = std::clamp(bandRows, 1, std::max(1, job->outHeight));
    QImage band(job->outWidth, bandRows, QImage::Format_RGB32);
    if (band.isNull())
        throw MivoraError(QCoreApplication::translate("JpegDecoder", "There is not enough memory to load the picture %1 "
                                         "(%2 x %3 pixels).")
                              .arg(path)
                              .arg(job->outWidth)
                              .arg(bandRows));
    if (jobStartRows(job.get()) != 0)
        throwJobError(*job, path);
    for (int top = 0; top < job->outHeight; top += bandRows) {
        const int rows = std::min(bandRows, job->outHeight - top);
        if (rows < band.height())
            band = band.copy(0, 0, band.width(), rows);
        if (jobReadRows(job.get(), band.bits(), size_t(band.bytesPerLine()), rows) != 0)
            throwJobError(*job, path);
        if (job->cmyk)
            cmykToRgb32(band, job->adobe != 0);
        sink(band, top, scaled);
    }
}
