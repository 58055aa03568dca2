#include "elements/PictureElement.h"

#include <QPainter>
#include <QPointer>

#include "common/MivoraError.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "pictures/PictureVerdict.h"
#include "elements/HandleGeometry.h"

QString UpperCaseExtension(const QString &fileName)
{
    const qsizetype separator =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < separator)
        return {};
    QString ext = fileName.mid(dot);
    for (QChar &c : ext) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return ext;
}

TVyxImageType ImageTypeForFileName(const QString &fileName, TVyxImageType current)
{
    const QString ext = UpperCaseExtension(fileName);
    if (ext == QLatin1String(".WMF"))
        return itWmf;
    if (ext == QLatin1String(".EMF"))
        return itEmf;
    if (ext == QLatin1String(".BMP"))
        return itBmp;
    if (ext == QLatin1String(".JPG") || ext == QLatin1String(".JPEG"))
        return itJpg;
    return current;
}

PictureElement::PictureElement(QWidget *parent)
    : CoverElement(parent)
    , FPicture(new TPicture(ScreenMetrics::pixelsPerInch(), this))
{
    usePlace(FData);
    setGeometry(0, 0, 105, 105);
    connect(FPicture, &TPicture::changed, this, &PictureElement::pictureChanged);
    connect(FPicture, &TPicture::prepared, this, &PictureElement::picturePrepared);
}

PictureElement::~PictureElement() = default;

// --- setters ----------------------------------------------------------------------------

void PictureElement::zoomChanged()
{
    // Each through its setter, in this order; the pixel bounds come out unchanged.
    rederivePosition();
    rederiveSize();
}

void PictureElement::viewScaleChanged()
{
    // A sizeless dimension stays shown at the handle's minimum at every scale.
    if (FAutoSize && !FPicture->isEmpty())
        resize(naturalViewSize());
    else
        resize(shownPixels(FData.WidthInches, FWidthEnlarged), shownPixels(FData.HeightInches, FHeightEnlarged));
}

QSize PictureElement::naturalViewSize() const
{
    const QSize natural = FPicture->naturalSize();
    if (viewScale() == 1.0)
        return natural;
    return QSize(Round(natural.width() * static_cast<long double>(viewScale())),
                 Round(natural.height() * static_cast<long double>(viewScale())));
}

void PictureElement::rederiveSize()
{
    const int ppi = ScreenMetrics::pixelsPerInch();
    // The pixels of an enlarged dimension are not its size: taking them back would
    // store the minimum in place of what the file holds.
    if (FWidthEnlarged) {
        resize(shownPixels(FData.WidthInches, FWidthEnlarged), height());
    } else {
        setWidthInches(ScreenPixelsToInches(width(), ppi, placementZoom()));
    }
    if (FHeightEnlarged) {
        resize(width(), shownPixels(FData.HeightInches, FHeightEnlarged));
    } else {
        setHeightInches(ScreenPixelsToInches(height(), ppi, placementZoom()));
    }
}

int PictureElement::shownPixels(float inches, bool &enlarged) const
{
    const int pixels = InchesToScreenPixels(inches, ScreenMetrics::pixelsPerInch(), placementZoom());
    enlarged = pixels < HandleGeometry::MinimumTargetSize;
    return enlarged ? HandleGeometry::MinimumTargetSize : pixels;
}

void PictureElement::setWidthCm(float value)
{
    if (value == FData.WidthCm)
        return;
    FData.WidthCm = value;
    setWidthInches(CmToInches(value));
}

void PictureElement::setHeightCm(float value)
{
    if (value == FData.HeightCm)
        return;
    FData.HeightCm = value;
    setHeightInches(CmToInches(value));
}

void PictureElement::setWidthInches(float value)
{
    if (value == FData.WidthInches)
        return;
    FData.WidthInches = value;
    FData.WidthCm = InchesToCm(value);
    resize(shownPixels(value, FWidthEnlarged), height());
    update();
    emit valuesChanged(this);
    emit OnResizing(this);
}

void PictureElement::setHeightInches(float value)
{
    if (value == FData.HeightInches)
        return;
    FData.HeightInches = value;
    FData.HeightCm = InchesToCm(value);
    resize(width(), shownPixels(value, FHeightEnlarged));
    update();
    emit valuesChanged(this);
    emit OnResizing(this);
}

void PictureElement::setImageFileName(const QString &value)
{
    if (value == FData.ImageFileName)
        return;
    FData.ImageFileName = value;
    if (value.isEmpty())
        FData.ImageType = itNone;
    FData.ImageType = ImageTypeForFileName(value, FData.ImageType);
    emit valuesChanged(this);
}

void PictureElement::setData(const ImageElementData &value)
{
    setArrayIndex(value.ArrayIndex);
    setXPosCm(value.XPosCm);
    setYPosCm(value.YPosCm);
    setXPosInches(value.XPosInches);
    setYPosInches(value.YPosInches);
    setWidthCm(value.WidthCm);
    setHeightCm(value.HeightCm);
    setWidthInches(value.WidthInches);
    setHeightInches(value.HeightInches);
    setImageFileName(value.ImageFileName);
    setImageType(value.ImageType);
    setAngle(value.Angle);
    setOrder(value.Order);
    setTransparent(value.Transparent);
    setFitStyle(value.FitStyle);
}

void PictureElement::setFitStyle(TFitStyle style)
{
    if (style == FData.FitStyle)
        return;
    FData.FitStyle = style;
    emit valuesChanged(this);
    emit OnFitting(this);
}

void PictureElement::setAutoSize(bool on)
{
    FAutoSize = on;
    if (FAutoSize && !FPicture->isEmpty())
        resize(naturalViewSize());
}

void PictureElement::setStretch(bool on)
{
    if (on == FStretch)
        return;
    FStretch = on;
    updateOpacity();
    refreshPicture();
    update();
}

// --- the picture ------------------------------------------------------------------------

QSize PictureElement::drawnSize() const
{
    return FStretch ? size() : naturalViewSize();
}

QRect PictureElement::shownArea() const
{
    // The part of the element inside every parent up to its window: a photo at natural
    // size on a cover shows only what its panel frames.
    QRect area = rect();
    QPoint offset(0, 0);
    const QWidget *w = this;
    while (w->parentWidget() && !w->isWindow()) {
        offset += w->pos();
        w = w->parentWidget();
        area &= QRect(-offset, w->size());
    }
    if (!FStretch)
        area &= QRect(QPoint(0, 0), naturalViewSize());
    return area;
}

void PictureElement::PreparePicture()
{
    FPictureError.clear();
    try {
        tellPrintedSize();
        FPicture->prepare(drawnSize(), shownArea());
    } catch (...) {
        updateOpacity();
        throw;
    }
    updateOpacity();
}

void PictureElement::updateOpacity()
{
    // An opaque stretched picture hides what lies beneath it, so Qt need not paint that.
    setAttribute(Qt::WA_OpaquePaintEvent, FStretch && FPicture->drawsOpaque());
}

void PictureElement::tellPrintedSize()
{
    // Its size on paper and the part of it on its cover (its panel), for the one decision
    // whether it can be drawn that screen and paper share.
    QRectF visible(0, 0, 1, 1);
    if (const QWidget *panel = parentWidget(); panel && width() > 0 && height() > 0) {
        const QRect part = geometry() & panel->rect();
        if (!part.isEmpty())
            visible = QRectF(double(part.x() - x()) / width(), double(part.y() - y()) / height(),
                             double(part.width()) / width(), double(part.height()) / height());
    }
    const bool sized = FData.WidthInches > 0 && FData.HeightInches > 0;
    FPicture->setPrintedSize(sized ? PrintedPicturePixels(FData.WidthInches, FData.HeightInches) : QSize(), visible);
}

void PictureElement::refreshPicture()
{
    // Only what is on screen is decoded: a hidden element (while it takes its natural
    // size, or on a cover tab not shown) waits until it is shown. The decode runs on a
    // worker thread; the element shows a placeholder until it is back.
    if (!isVisible() || FPicture->isEmpty()
        || (FPicture->isPreparedFor(drawnSize(), shownArea()) && !FPicture->isPending()))
        return;
    tellPrintedSize();
    FPicture->prepareAsync(drawnSize(), shownArea());
}

void PictureElement::picturePrepared()
{
    FPictureError = FPicture->failureMessage();
    updateOpacity();
    update();
}

void PictureElement::setLoadError(const QString &reason)
{
    FLoadError = reason;
    update();
}

void PictureElement::pictureChanged()
{
    FPictureError.clear();
    FLoadError.clear();
    updateOpacity();
    if (FAutoSize && !FPicture->isEmpty())
        resize(naturalViewSize());
    refreshPicture();
    update();
}

void PictureElement::drawPlaceholder(QPainter &painter, const QRect &target) const
{
    // Light and cheap: a pale fill and a dotted frame where the picture will be.
    painter.fillRect(target, QColor(232, 232, 232));
    painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
    painter.drawRect(target.adjusted(0, 0, -1, -1));
}

// --- events -----------------------------------------------------------------------------

void PictureElement::paintEvent(QPaintEvent *)
{
    {
        QPainter painter(this);
        // A picture that could not be loaded or decoded keeps its place, marked.
        const QRect target = FStretch ? rect() : QRect(QPoint(0, 0), FPicture->naturalSize());
        if (!FData.ImageFileName.isEmpty() && SizedToNothing()) {
            DrawSizelessPicture(painter, rect());
        } else if (!FData.ImageFileName.isEmpty() && (FPicture->isEmpty() || !FPictureError.isEmpty())) {
            DrawMissingPicture(painter, rect(), FData.ImageFileName,
                               FPictureError.isEmpty() ? FLoadError : FPictureError);
        } else if (FPicture->isPending() && FPicture->shownPixmap().isNull()) {
            drawPlaceholder(painter, target);
        } else {
            QRect shown = FPicture->shownRect();
            // While a decode for a new zoom runs, the last one is drawn scaled to the new size.
            const QSize was = FPicture->preparedSize();
            if (!was.isEmpty() && was != target.size()) {
                const double sx = double(target.width()) / was.width();
                const double sy = double(target.height()) / was.height();
                shown = QRectF(shown.x() * sx, shown.y() * sy, shown.width() * sx, shown.height() * sy)
                            .toAlignedRect();
            }
            // The pixmap may hold only the part of the picture on screen.
            DrawImageElement(painter, FData, FPicture->shownPixmap(),
                             shown.size() == target.size() ? target : shown.translated(target.topLeft()));
        }
    }
}

void PictureElement::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshPicture();
}

void PictureElement::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    refreshPicture();
}

void PictureElement::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshPicture();
}
