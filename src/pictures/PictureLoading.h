#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// The loading routines of the print-out: a whole picture as a bitmap at its own size.
// The caller owns the result; every failure is a MivoraError naming the file.

// A JPEG decoded at full size.
QImage LoadJpegAsBitmap(const QString &fileName);
// A WMF or EMF drawn at its natural size in pixels at pixelsPerInch.
QImage LoadMetafileAsBitmap(const QString &fileName, int pixelsPerInch);

// The metafile route behind the picture checks (regular file, size cap): the natural
// size in pixels at pixelsPerInch, from the file's head only (cheap enough for the GUI
// thread), and a rendering of exactly the given size (the whole file read and checked).
QSize MetafilePictureSize(const QString &fileName, int pixelsPerInch);
QImage RenderMetafilePicture(const QString &fileName, const QSize &size);

// A JPEG stretched into target on painter (a raster page), decoded at the finest scale
// that covers need and drawn band by band as it is decoded, so that neither the whole
// picture nor a scaled copy of it is ever held. Smoothly scaled as one picture would be:
// each band is drawn with a row of its neighbours on either side. bandRows 0: bands of
// about 1 MB.
void DrawJpegInBands(QPainter &painter, const QRect &target, const QString &fileName, const QSize &need,
                     int bandRows = 0);
