#pragma once

#include <QString>

#include "elements/ElementData.h"
#include "elements/ElementDrawing.h"
#include "pictures/Picture.h"
#include "elements/CoverElement.h"

// The extension of a file name, from the last "." after the last path separator with the
// dot, ASCII letters upper-cased (".JPEG"); empty when there is none.
QString UpperCaseExtension(const QString &fileName);
// The image type a file name gives: by the whole extension, or current when the
// extension is none of the known ones.
TVyxImageType ImageTypeForFileName(const QString &fileName, TVyxImageType current);

// A picture element on a cover panel. Like its position it keeps its size twice, at true
// size in centimetres and inches, with the pixel size derived from the inches; a size set
// through the setters is reported through OnResizing.
class PictureElement : public CoverElement
{
    Q_OBJECT
public:
    explicit PictureElement(QWidget *parent = nullptr);
    ~PictureElement() override;

    // --- published properties ------------------------------------------------
    int Angle() const { return FData.Angle; }
    void setAngle(int angle) { FData.Angle = angle; emit valuesChanged(this); }
    int Order() const { return FData.Order; }
    void setOrder(int order) { FData.Order = order; emit valuesChanged(this); }

    float WidthCm() const { return FData.WidthCm; }
    void setWidthCm(float value);
    float HeightCm() const { return FData.HeightCm; }
    void setHeightCm(float value);
    float WidthInches() const { return FData.WidthInches; }
    void setWidthInches(float value);
    float HeightInches() const { return FData.HeightInches; }
    void setHeightInches(float value);

    QString ImageFileName() const { return FData.ImageFileName; }
    void setImageFileName(const QString &value);
    TVyxImageType ImageType() const { return FData.ImageType; }
    void setImageType(TVyxImageType type) { FData.ImageType = type; emit valuesChanged(this); }
    TFitStyle FitStyle() const { return FData.FitStyle; }
    void setFitStyle(TFitStyle style);

    // --- the picture control's own ------------------------------------------
    // The picture object; loading it does not touch ImageFileName or ImageType.
    TPicture *Picture() const { return FPicture; }
    // On: the element takes the picture's natural size (now and whenever it changes).
    bool AutoSize() const { return FAutoSize; }
    void setAutoSize(bool on);
    // On: the picture is drawn scaled to the whole element; off: at its natural size.
    bool Stretch() const { return FStretch; }
    void setStretch(bool on);
    // Kept for the cover's callers; pictures with an alpha channel always show it.
    bool Transparent() const { return FData.Transparent; }
    void setTransparent(bool on) { FData.Transparent = on; emit valuesChanged(this); }

    // Decodes what the element needs to show its picture at its current size, now.
    // Throws MivoraError when the picture cannot be decoded. A shown element does this
    // by itself when it is shown or resized; failures there are kept in PictureError.
    void PreparePicture();
    // Whether the picture is still being decoded for the screen (a placeholder shows).
    bool PicturePending() const { return FPicture->isPending(); }
    QString PictureError() const { return FPictureError; }
    // Why the file was refused when it was loaded (it exists, but is damaged, too large,
    // not a regular file ...); empty when it loaded or cannot be found. Shown in the
    // placeholder until a picture is loaded.
    QString LoadError() const { return FLoadError; }
    void setLoadError(const QString &reason);
    // Tells the picture its size on paper and the part of it on its panel, for the one
    // decision whether it can be drawn (TPicture::setPrintedSize); the element does this
    // itself before every decode.
    void tellPrintedSize();

    // --- the values as one record --------------------------------------------
    // Everything the element stores, as ElementDrawing draws it.
    const ImageElementData &data() const { return FData; }
    // Applies every value through its setter; the picture itself is not loaded here.
    void setData(const ImageElementData &value);

    // Whether the stored width or height is nothing. Such a picture is kept as stored
    // but shown at the handle's minimum, marked, so that it can still be grabbed.
    bool SizedToNothing() const { return FData.WidthInches <= 0 || FData.HeightInches <= 0; }

signals:
    void OnResizing(QWidget *sender);
    void OnFitting(QWidget *sender);

protected:
    // The size follows the new zoom after the position, each through its setter.
    void zoomChanged() override;
    void viewScaleChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Sets the inches (and so the centimetres) of the size from the pixels, width first;
    // a dimension shown larger than stored is derived from its inches again instead.
    void rederiveSize();
    // The pixels a stored length is shown at: never below the handle's minimum.
    int shownPixels(float inches, bool &enlarged) const;
    // The picture's own pixels at the view's scale.
    QSize naturalViewSize() const;
    QSize drawnSize() const;
    QRect shownArea() const;
    void pictureChanged();
    void refreshPicture();
    void picturePrepared();
    void drawPlaceholder(QPainter &painter, const QRect &target) const;
    void updateOpacity();

    // The dimension is shown larger than its stored size gives (see shownPixels).
    bool FWidthEnlarged = false;
    bool FHeightEnlarged = false;
    ImageElementData FData;

    TPicture *FPicture = nullptr;
    bool FAutoSize = false;
    bool FStretch = false;
    QString FPictureError;
    QString FLoadError;
};
