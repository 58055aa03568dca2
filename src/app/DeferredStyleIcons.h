#pragma once

#include <QProxyStyle>

// The application's style, drawing as its base style does without mapping Qt's image
// format plugins at start. Qt's styles read some of their pictures from PNG files, and
// reading a file of unnamed format asks every plugin first, which maps all of them and
// their libraries (TIFF, WebP, MNG, colour management; about 1.3 MB) for pictures that
// Qt reads itself in the end. So the extension arrows of the menu bar and the toolbars
// are read when first drawn (they show only on a narrow window), and the group box frame
// is read by Qt's own PNG reader into the pixmap cache, where the style finds it.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// Puts the picture file into the pixmap cache as QPixmap::load(file) would, read by the
// reader of the named format alone. False when the file cannot be read so.
bool CacheStylePixmap(const QString &file, const char *format);
// The key QPixmap::load gives the file in the pixmap cache.
QString PixmapLoadKey(const QString &file);
