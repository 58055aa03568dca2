#include "app/DeferredStyleIcons.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOption>
#include <QThread>

#include <optional>

namespace {
// The group box frame of Qt's Fusion style, read at every paint of a group box.
const char *const GroupBoxFrame = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";

// A value's bytes in memory order, low nibble first, as Qt writes them into its keys.
template <typename T>
QString KeyHex(T value)
{
    static const char digits[] = "0123456789abcdef";
    QString s;
    const auto *bytes = reinterpret_cast<const unsigned char *>(&value);
    for (size_t i = 0; i < sizeof(T); ++i)
        s.append(QLatin1Char(digits[bytes[i] & 0xf])).append(QLatin1Char(digits[bytes[i] >> 4]));
    return s;
}

// The base style's icon, asked for at the first use of the icon.
class DeferredIconEngine final : public QIconEngine
{
public:
    DeferredIconEngine(QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_style(style), m_which(which), m_direction(direction)
    {
    }

    // As Qt's pixmap icons paint: the pixmap for the rectangle's device pixels.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, icon().pixmap(rect.size(), scale, mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Qt's own arrows are never null; asking must not read them.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    DeferredIconEngine(const DeferredIconEngine &) = default;

    const QIcon &icon()
    {
        if (!m_icon) {
            QStyle *style = m_style ? m_style.data() : QApplication::style();
            QStyleOption option;
            option.direction = m_direction;
            m_icon = style->standardIcon(m_which, &option, nullptr);
        }
        return *m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    std::optional<QIcon> m_icon;
};
} // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    // Of what is asked, the arrow depends on the layout direction only: the option's
    // (the toolbar's) or, without one (the menu bar), the application's as it is now.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton) {
        const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
        return QIcon(new DeferredIconEngine(baseStyle(), standardIcon, direction));
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

// Qt 6's: "qt_pixmap", the absolute name, the time, the size and the pixel type (0).
QString PixmapLoadKey(const QString &file)
{
    const QFileInfo info(file);
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath()
        + KeyHex<uint>(uint(info.lastModified().toSecsSinceEpoch())) + KeyHex<quint64>(quint64(info.size()))
        + KeyHex<uint>(0);
}

bool CacheStylePixmap(const QString &file, const char *format)
{
    const QString key = PixmapLoadKey(file);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return true;
    if (!QFileInfo::exists(file))
        return false;
    QImageReader reader(file, format);
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    return QPixmapCache::insert(key, QPixmap::fromImage(image));
}

void DeferredIconStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    // Found in the cache, the style reads nothing; dropped from it, it is read again here.
    // The cache serves the GUI thread only.
    if (element == PE_FrameGroupBox && QThread::currentThread() == qApp->thread())
        CacheStylePixmap(QString::fromLatin1(GroupBoxFrame), "png");
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
