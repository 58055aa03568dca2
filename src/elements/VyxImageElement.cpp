#include "elements/VyxImageElement.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/MivoraError.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"

// Returns the extension with its dot, so "a.tar.jpg" gives ".JPG". A dot before the last separator
// belongs to a folder: "photos.old/cover" has its dot at 6 and the slash at 10, which gives an
// empty result.
QString UpperCaseExtension(const QString &fileName)
{
    const qsizetype separator =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < separator)
        return {};
    QString ext = fileName.mid(dot);
    // Only a to z are changed, so the result does not depend on the locale.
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
    // An extension not listed above, or none, keeps the type the caller had.
    return current;
}

TVyxImageElement::TVyxImageElement(QWidget *parent)
    : QWidget(parent)
    , FPicture(new TPicture(this))
{
    setGeometry(0, 0, 105, 105);
    FLastLeft = x();
    FLastTop = y();
    FLastWidth = width();
    FLastHeight = height();
    connect(FPicture, &TPicture::changed, this, &TVyxImageElement::pictureChanged);
}

TVyxImageElement::~TVyxImageElement() = default;

// --- setters ----------------------------------------------------------------------------

void TVyxImageElement::setZoom(float value)
{
    if (value == Fzoom)
        return;
    Fzoom = value;
    const int ppi = ScreenMetrics::pixelsPerInch();
    // Each through its setter, in this order; the pixel bounds come out unchanged.
    setXPosInches(ScreenPixelsToInches(x(), ppi, Fzoom));
    setYPosInches(ScreenPixelsToInches(y(), ppi, Fzoom));
    setWidthInches(ScreenPixelsToInches(width(), ppi, Fzoom));
    setHeightInches(ScreenPixelsToInches(height(), ppi, Fzoom));
    update();
}

void TVyxImageElement::setXPosCm(float value)
{
    if (value == FXPosCm)
        return;
    FXPosCm = value;
    setXPosInches(CmToInches(value));
}

void TVyxImageElement::setYPosCm(float value)
{
    if (value == FYPosCm)
        return;
    FYPosCm = value;
    setYPosInches(CmToInches(value));
}

void TVyxImageElement::setXPosInches(float value)
{
    if (value == FXPosInches)
        return;
    FXPosInches = value;
    FXPosCm = InchesToCm(value);
    move(InchesToScreenPixels(value, ScreenMetrics::pixelsPerInch(), Fzoom), y());
    update();
}

void TVyxImageElement::setYPosInches(float value)
{
    if (value == FYPosInches)
        return;
    FYPosInches = value;
    FYPosCm = InchesToCm(value);
    move(x(), InchesToScreenPixels(value, ScreenMetrics::pixelsPerInch(), Fzoom));
    update();
}

void TVyxImageElement::setWidthCm(float value)
{
    if (value == FWidthCm)
        return;
    FWidthCm = value;
    setWidthInches(CmToInches(value));
}

void TVyxImageElement::setHeightCm(float value)
{
    if (value == FHeightCm)
        return;
    FHeightCm = value;
    setHeightInches(CmToInches(value));
}

void TVyxImageElement::setWidthInches(float value)
{
    if (value == FWidthInches)
        return;
    FWidthInches = value;
    FWidthCm = InchesToCm(value);
    resize(InchesToScreenPixels(value, ScreenMetrics::pixelsPerInch(), Fzoom), height());
    update();
}

void TVyxImageElement::setHeightInches(float value)
{
    if (value == FHeightInches)
        return;
    FHeightInches = value;
    FHeightCm = InchesToCm(value);
    resize(width(), InchesToScreenPixels(value, ScreenMetrics::pixelsPerInch(), Fzoom));
    update();
}

void TVyxImageElement::setImageFileName(const QString &value)
{
    if (value == FImageFileName)
        return;
    FImageFileName = value;
    if (value.isEmpty())
        FImageType = itNone;
    FImageType = ImageTypeForFileName(value, FImageType);
}

void TVyxImageElement::setFitStyle(TFitStyle style)
{
    if (style == FFitStyle)
        return;
    FFitStyle = style;
    emit OnFitting(this);
}

void TVyxImageElement::setAutoSize(bool on)
{
    // No test for an unchanged value: setting it again brings a resized element back to the
    // natural size.
    FAutoSize = on;
    if (FAutoSize && !FPicture->isEmpty())
        resize(FPicture->naturalSize());
}

void TVyxImageElement::setStretch(bool on)
{
    if (on == FStretch)
        return;
    // Must change first, since the opacity and the size asked for by refreshPicture both depend on
    // it.
    FStretch = on;
    updateOpacity();
    refreshPicture();
    update();
}

// --- the picture ------------------------------------------------------------------------

QSize TVyxImageElement::drawnSize() const
{
    return FStretch ? size() : FPicture->naturalSize();
}

void TVyxImageElement::PreparePicture()
{
    FPictureError.clear();
    try {
        FPicture->prepare(drawnSize());
    } catch (...) {
        updateOpacity();
        throw;
    }
    updateOpacity();
}

void TVyxImageElement::updateOpacity()
{
    // An opaque stretched picture hides what lies beneath it, so Qt need not paint that.
    setAttribute(Qt::WA_OpaquePaintEvent, FStretch && FPicture->drawsOpaque());
}

void TVyxImageElement::refreshPicture()
{
    // Only what is on screen is decoded: a hidden element (while it takes its natural
    // size, or on a cover tab not shown) waits until it is shown.
    if (!isVisible() || FPicture->isEmpty() || FPicture->isPreparedFor(drawnSize()))
        return;
    try {
        PreparePicture();
    } catch (const std::exception &error) {
        const auto *mivora = dynamic_cast<const MivoraError *>(&error);
        FPictureError = mivora ? mivora->message()
                               : QStringLiteral("The picture file %1 cannot be shown (%2).")
                                     .arg(FPicture->fileName(), QString::fromLocal8Bit(error.what()));
    }
}

void TVyxImageElement::pictureChanged()
{
    FPictureError.clear();
    updateOpacity();
    if (FAutoSize && !FPicture->isEmpty())
        resize(FPicture->naturalSize());
    // Covers a new picture of the same size, for which no resize event comes.
    refreshPicture();
    update();
}

// --- events -----------------------------------------------------------------------------

void TVyxImageElement::paintEvent(QPaintEvent *)
{
    {
        QPainter painter(this);
        const QRect target = FStretch ? rect() : QRect(QPoint(0, 0), FPicture->naturalSize());
        FPicture->draw(painter, target);
    }

    const int ppi = ScreenMetrics::pixelsPerInch();
    if (x() != FLastLeft || y() != FLastTop) {
        setXPosInches(ScreenPixelsToInches(x(), ppi, Fzoom));
        setYPosInches(ScreenPixelsToInches(y(), ppi, Fzoom));
        emit OnChangingPos(this);
        FLastLeft = x();
        FLastTop = y();
    }
    if (width() != FLastWidth || height() != FLastHeight) {
        setWidthInches(ScreenPixelsToInches(width(), ppi, Fzoom));
        setHeightInches(ScreenPixelsToInches(height(), ppi, Fzoom));
        emit OnResizing(this);
        FLastWidth = width();
        FLastHeight = height();
    }
}

void TVyxImageElement::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshPicture();
}

void TVyxImageElement::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up on whatever refreshPicture skipped while the element was hidden.
    refreshPicture();
}

void TVyxImageElement::mousePressEvent(QMouseEvent *event)
{
    FPressed = event->button() == Qt::LeftButton;
    const QPoint p = event->position().toPoint();
    emit OnMouseDown(this, event->button(), event->modifiers(), p);
}

void TVyxImageElement::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseMove(this, event->modifiers(), p);
}

void TVyxImageElement::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit OnMouseUp(this, event->button(), event->modifiers(), p);
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(p);
    FPressed = false;
    if (click)
        emit OnClick(this);
}

void TVyxImageElement::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit OnDblClick(this);
}
