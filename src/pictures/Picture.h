#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <exception>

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

// The extra formats offered beyond JPEG, BMP, WMF and EMF, lower case, sorted.
QList<QByteArray> ExtraPictureFormats(const QList<QByteArray> &readerFormats);

// The picture dialog's filter list, in QFileDialog's syntax.
QString PictureDialogFilter(const QList<QByteArray> &readerFormats);
QString PictureDialogFilter();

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
    bool isPreparedFor(const QSize &size) const;
    // The same for a picture drawn at size of which only the part visible (in the drawn
    // picture's pixels) is on screen: a photo far larger than its cover keeps only that
    // part, with a margin, decoded from the part of the file it needs. The whole picture
    // is kept when the part is not much smaller. An empty visible part decodes nothing.
    void prepare(const QSize &size, const QRect &visible);
    bool isPreparedFor(const QSize &size, const QRect &visible) const;
    // The part of the drawn picture the pixmap holds (all of it unless prepared in part).
    QRect shownRect() const { return m_shown; }
    // Draws the cached pixmap into target (same size as prepared: no scaling here).
    void draw(QPainter &painter, const QRect &target) const;

    // What the screen cache holds, for the editor's checks, tests and benchmarks.
    QSize decodedSize() const { return m_decoded.size(); }
    QSize pixmapSize() const { return m_pixmap.size(); }
    const QPixmap &shownPixmap() const { return m_pixmap; }
    // Whether drawing covers its whole target with opaque pixels.
    bool drawsOpaque() const { return !m_pixmap.isNull() && !m_pixmap.hasAlphaChannel(); }
    int decodeCount() const { return m_decodes; }

    // The whole picture at its own full resolution, decoded anew. Throws MivoraError.
    QImage FullResolution() const;

signals:
    void changed();

private:
    QImage decodeFor(const QSize &cover, int *jpegDenominator) const;
    bool decodedCovers(const QSize &cover) const;

    int m_pixelsPerInch;
    PictureKind m_kind = PictureKind::None;
    QString m_path;
    QByteArray m_readerFormat;
    QSize m_natural;
    QImage m_decoded;          // at a scale covering the shown size
    int m_jpegDenominator = 0; // the DCT scale of m_decoded, for JPEG
    bool m_jpegProgressive = false;
    QPixmap m_pixmap;          // m_decoded scaled to the shown size
    QSize m_preparedSize;      // the drawn size of the last prepare
    QRect m_shown;             // the part of it m_pixmap holds
    int m_decodes = 0;
    std::exception_ptr m_failure; // the last decode's failure, until loaded again
    int m_failedScale = 0;         // the DCT scale it failed at (JPEG)
};
