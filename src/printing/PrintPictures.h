#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "document/CoverDocument.h"

// The pictures of a print job, loaded ahead of the drawing: every picture's file is read
// and decoded at the size the page needs on a pool of worker threads, and the print-out
// takes them one by one in its own drawing order, so a page looks (and a PDF's bytes are)
// the same however many threads decoded it.

// One picture to load: where it lands on the device and how many pixels it needs there.
struct TPrintPictureJob
{
    ImageSlotRecord picture;
    QRect target;  // device pixels, not empty
    QRect visible; // the part of target its cover shows (the drawing clips the rest)
    QSize need;    // pixels worth decoding, within the options' resolution cap
    int pixelsPerInch = 0; // the device's, for a metafile's natural size
    // The device carries a JPEG file's own bytes (a PDF): a full-scale colour JPEG is
    // then not decoded at all.
    bool jpegAsFile = false;
    // ... and wants it at any scale, not only where the page needs every pixel (SVG).
    bool jpegFileAtAnyScale = false;
    // The device is a raster page: a large JPEG is then drawn onto it band by band as
    // it is decoded, on the drawing thread, instead of being decoded whole ahead.
    bool onRaster = false;
};

// What a job gave: one of a metafile's bytes (played as vectors on the device), a JPEG
// file to embed as it is, a JPEG to draw in bands, a bitmap to stretch into the target,
// or the reason it is left out.
struct TLoadedPrintPicture
{
    enum class Kind { Metafile, JpegFile, JpegBands, Bitmap, Failed };
    Kind kind = Kind::Failed;
    QByteArray metafile;
    QSize jpegSize;
    QImage bitmap;
    // Where the bitmap goes, device pixels; empty: the whole target. A picture far
    // larger than its cover comes as the part its cover shows.
    QRectF bitmapTarget;
    QString error;
};

// Loads one picture; safe on any thread, never throws.
TLoadedPrintPicture LoadPrintPicture(const TPrintPictureJob &job);

// The pixels a picture needs on the device, limited by the resolution cap (0: none).
QSize PrintPictureNeed(const QRect &target, int dpiX, int dpiY, int maxDpi);

// The worker threads a print job uses: the cores this process may run on.
int PrintPictureThreads();

// Loads its jobs ahead on up to threads workers (1: each on the caller's thread when it
// is taken) and hands them out in their order. What is being loaded or loaded but not
// yet taken stays within byteBudget, as estimated from each picture's header (one
// picture more: the next to be taken always goes ahead), so loading ahead never holds
// many large pictures, or the buffers of many progressive photos, at once.
class TPrintPictureQueue
{
public:
    TPrintPictureQueue(std::vector<TPrintPictureJob> jobs, int threads, qint64 byteBudget);
    ~TPrintPictureQueue();
    TPrintPictureQueue(const TPrintPictureQueue &) = delete;
    TPrintPictureQueue &operator=(const TPrintPictureQueue &) = delete;

    int size() const { return int(m_jobs.size()); }
    // The next job's result, waiting for it; jobs are taken in their order.
    TLoadedPrintPicture takeNext();

private:
    void work();
    bool mayStart() const;
    static qint64 heldBytes(const TPrintPictureJob &job);

    std::vector<TPrintPictureJob> m_jobs;
    std::vector<std::optional<TLoadedPrintPicture>> m_results;
    qint64 m_budget;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0;  // the next job a worker starts
    size_t m_taken = 0; // the next job takeNext() hands out
    qint64 m_held = 0;  // bytes of the started jobs not yet taken
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};
