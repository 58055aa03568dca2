#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <exception>
#include <optional>

class QPainter;
class QRect;

// Which loader a file name selects, by its extension (case-insensitive).
enum class PictureKind : unsigned char { None, Jpeg, Bmp, Wmf, Emf, Other, Memory };

// The loader for a file name; readerFormats are the formats the generic reader offers
// (QImageReader::supportedImageFormats() in the program). For PictureKind::Other the
// reader format is stored in readerFormat. Returns PictureKind::None for an unknown
// extension.
PictureKind PictureKindForFileName(const QString &fileName, const QList<QByteArray> &readerFormats,
                                   QByteArray *readerFormat = nullptr);

// The loader the first bytes of a file select (its signature), or PictureKind::None when
// they say nothing: text formats (SVG), formats without a signature, a damaged start.
// For PictureKind::Other the reader format (one of readerFormats) is stored in readerFormat.
PictureKind PictureKindForHead(const QByteArray &head, const QList<QByteArray> &readerFormats,
                               QByteArray *readerFormat = nullptr);
// How many of a file's first bytes PictureKindForHead reads.
constexpr int kPictureSignatureBytes = 64;

// The loader for a picture file: by its first bytes (a PNG saved as ".jpg" is a PNG),
// by its name's extension when they say nothing. Opens the file with the picture file
// checks; throws MivoraError ("Cannot open file %s" and the like).
PictureKind PictureKindForFile(const QString &path, const QList<QByteArray> &readerFormats,
                               QByteArray *readerFormat = nullptr);

// The extra formats offered beyond JPEG, BMP, WMF and EMF, lower case, sorted.
QList<QByteArray> ExtraPictureFormats(const QList<QByteArray> &readerFormats);

// The picture dialog's filter list, in QFileDialog's syntax.
QString PictureDialogFilter(const QList<QByteArray> &readerFormats);
QString PictureDialogFilter();

// Everything a decode needs, copied, so that a worker thread never touches the picture.
struct PictureSource
{
    PictureKind kind = PictureKind::None;
    QString path;
    QByteArray readerFormat;
    QSize natural;
    bool progressive = false;
    // Its size on paper and the part of it on its cover, when known: a decode for the
    // screen first asks the print-out's decision whether it can be drawn there.
    QSize printed;
    QRectF printedVisible;
};

struct PictureDecode
{
    QImage image;
    int jpegDenominator = 0; // the DCT scale it was decoded at (JPEG)
};

// Decodes a picture so that it covers the size cover (a JPEG at the DCT scale that covers
// it, a metafile drawn at exactly that size, other bitmaps scaled to it), within the
// memory budget: what would exceed it in this process is decoded in the child process and
// handed back at the size cover. Safe on any thread. Throws MivoraError.
PictureDecode DecodePictureSource(const PictureSource &source, const QSize &cover);
// The part region of the picture drawn at size, decoded from the part of the file it
// needs, exactly region's size, within the memory budget. Safe on any thread.
PictureDecode DecodePictureRegion(const PictureSource &source, const QSize &size, const QRect &region);
// The part of a picture drawn at size to keep for the part visible of it (with a margin):
// no value when the whole picture is to be kept instead (a metafile, or a part that is
// most of it), an empty rectangle when nothing is in view.
std::optional<QRect> PartToDecode(PictureKind kind, const QSize &size, const QRect &visible);

// The picture of a picture element. Loading reads only what gives the natural size (a
// JPEG's header, a bitmap's header, a metafile's frame). For the screen it keeps the
// picture decoded at the scale the shown size needs and a pixmap of exactly that size;
// it decodes again, from the file, only when the shown size outgrows the decoded one.
// Full resolution is decoded only on request, for printing. A metafile's natural size is
// its frame at the pixels per inch given on construction (the screen's for an element).
class TPicture : public QObject
{
    Q_OBJECT
public:
    explicit TPicture(int pixelsPerInch, QObject *parent = nullptr);
    ~TPicture() override;

    // The loader is chosen by PictureKindForFile.
    // Throws MivoraError ("Unknown picture file extension (.%s)", "Cannot open file %s",
    // a limit, a damaged file); the picture is unchanged then.
    void LoadFromFile(const QString &path);
    // A picture made in memory (a half of a spread picture); it has no file.
    void setImage(const QImage &image);
    void Clear();

    bool isEmpty() const { return m_kind == PictureKind::None; }
    PictureKind kind() const { return m_kind; }
    QString fileName() const { return m_path; }
    QSize naturalSize() const { return m_natural; }
    int Width() const { return m_natural.width(); }
    int Height() const { return m_natural.height(); }

    // Makes the screen cache for drawing at size. Throws MivoraError when the file can no
    // longer be decoded; the cache is empty then. A failed decode is not tried again (at
    // the same DCT scale, for a JPEG) until the picture is loaded again: the same error
    // comes at once.
    void prepare(const QSize &size);
    // The same on a worker thread, so the window stays responsive: the cache is made at
    // once when it needs no decode, else prepared() follows when it is ready or the decode
    // failed (failureMessage()). The old pixmap stays meanwhile. A later call for another
    // size supersedes this one.
    void prepareAsync(const QSize &size);
    void prepareAsync(const QSize &size, const QRect &visible);
    // Whether a prepareAsync has not yet given its prepared().
    bool isPending() const { return m_pending; }
    // The message of the last failed decode, until the picture is loaded again.
    QString failureMessage() const;
    // What the last decode found wrong with a picture it still drew (a damaged or cut
    // file drawn as far as it could be read); empty for a sound one.
    QString damageMessage() const { return m_damage; }
    bool isPreparedFor(const QSize &size) const;
    // The same for a picture drawn at size of which only the part visible (in the drawn
    // picture's pixels) is on screen: a photo far larger than its cover keeps only that
    // part, with a margin, decoded from the part of the file it needs. The whole picture
    // is kept when the part is not much smaller. An empty visible part decodes nothing.
    void prepare(const QSize &size, const QRect &visible);
    bool isPreparedFor(const QSize &size, const QRect &visible) const;
    // The part of the drawn picture the pixmap holds (all of it unless prepared in part).
    QRect shownRect() const { return m_shown; }
    // The drawn size the cache was last made for.
    QSize preparedSize() const { return m_preparedSize; }
    // Draws the cached pixmap into target (same size as prepared: no scaling here).
    void draw(QPainter &painter, const QRect &target) const;

    // What the screen cache holds, for the editor's checks, tests and benchmarks.
    QSize decodedSize() const { return m_decoded.size(); }
    QSize pixmapSize() const { return m_pixmap.size(); }
    const QPixmap &shownPixmap() const { return m_pixmap; }
    // Whether drawing covers its whole target with opaque pixels.
    bool drawsOpaque() const { return !m_pixmap.isNull() && !m_pixmap.hasAlphaChannel(); }
    // How often it was given new pixels (decoded, or taken from DecodedPictureCache).
    int decodeCount() const { return m_decodes; }

    // The whole picture at its own full resolution, decoded anew; refused over the memory
    // budget. Throws MivoraError.
    QImage FullResolution() const;
    // The picture decoded anew at exactly size, for printing and export: decoded at the
    // scale that size needs, within the memory budget. Throws MivoraError.
    QImage ImageForSize(const QSize &size) const;

    PictureSource source() const;

    // The picture's size on paper (pixels at the print-out's resolution) and the part of
    // it on its cover (fractions): the screen then shows it only when the print-out can
    // draw it, and otherwise fails with the print-out's reason. Unset (invalid): no
    // such decision.
    void setPrintedSize(const QSize &printedPixels, const QRectF &visible = QRectF(0, 0, 1, 1));

signals:
    void changed();
    void prepared();

private:
    struct Plan
    {
        bool decode = false;
        QSize cover;
        int scale = 0; // what a decode depends on: the DCT scale of a JPEG
    };
    Plan planFor(const QSize &size);
    void makePixmap(const QSize &size);
    bool decodedCovers(const QSize &cover) const;
    void continuePending();
    void settle();
    void startDecode(const QSize &size, const QRect &region, int scale, bool part);
    void decodeFinished(quint64 load, int scale, std::optional<QRect> part, QSize size,
                        PictureDecode decoded, std::exception_ptr error);
    int partScale(const QSize &size) const;
    void startPart(const QSize &size);
    void showPart(const QSize &size, const QRect &region, QImage image);

    int m_pixelsPerInch;
    PictureKind m_kind = PictureKind::None;
    QString m_path;
    QByteArray m_readerFormat;
    QSize m_natural;
    QImage m_decoded;          // at a scale covering the shown size
    QString m_decodedVariant;  // the cache's name of m_decoded's decode; empty for others
    int m_jpegDenominator = 0; // the DCT scale of m_decoded, for JPEG
    bool m_jpegProgressive = false;
    QPixmap m_pixmap;          // m_decoded scaled to the shown size
    QSize m_preparedSize;      // the drawn size of the last prepare
    QRect m_shown;             // the part of it m_pixmap holds
    int m_decodes = 0;
    std::exception_ptr m_failure; // the last decode's failure, until loaded again
    QString m_damage;              // what the last decode drawn in spite of damage said
    int m_failedScale = 0;         // the DCT scale it failed at (JPEG)
    quint64 m_loads = 0;           // counts loads, so a late decode of an old file is dropped
    QSize m_wanted;                // the size prepareAsync was last asked for
    QRect m_wantedVisible;         // and the part of it in view
    bool m_pending = false;
    bool m_inFlight = false;       // a worker decodes for this picture
    QSize m_printed;               // its size on paper, when known
    QRectF m_printedVisible;
};
