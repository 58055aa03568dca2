#pragma once

#include <QImage>
#include <QSize>
#include <QString>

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
