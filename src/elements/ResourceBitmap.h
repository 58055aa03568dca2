#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Bitmaps the program asks for by their resource name ("TRUETYPE_FNT"). Raises
// MivoraError "Resource <name> not found" for a name without a bitmap.
QImage LoadResourceBitmap(const QString &name);

// The image with every pixel of the key colour made fully transparent.
QImage WithTransparentColor(const QImage &image, QColor key);
