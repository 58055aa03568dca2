#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "TestRegistry.h"
#include "app/DeferredStyleIcons.h"

// The style that keeps Qt's image format plugins unmapped at start must draw exactly what
// its base style draws.
class TestDeferredStyle : public QObject
{
    Q_OBJECT
private slots:
    void extensionArrowsAreTheBaseStylesWhenDrawn_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("withOption");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        const int h = QStyle::SP_ToolBarHorizontalExtensionButton, v = QStyle::SP_ToolBarVerticalExtensionButton;
        QTest::newRow("menu bar: no option") << h << false << Qt::LeftToRight;
        QTest::newRow("toolbar, left to right") << h << true << Qt::LeftToRight;
        QTest::newRow("toolbar, right to left") << h << true << Qt::RightToLeft;
        QTest::newRow("vertical toolbar") << v << true << Qt::LeftToRight;
    }
    void extensionArrowsAreTheBaseStylesWhenDrawn()
    {
        QFETCH(int, which);
        QFETCH(bool, withOption);
        QFETCH(Qt::LayoutDirection, direction);
        const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        DeferredIconStyle deferred(QStyleFactory::create(QStringLiteral("Fusion")));
        QStyleOption option;
        option.direction = direction;
        const auto sp = QStyle::StandardPixmap(which);
        const QIcon expected = base->standardIcon(sp, withOption ? &option : nullptr);
        const QIcon icon = deferred.standardIcon(sp, withOption ? &option : nullptr);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), expected.availableSizes());
        for (const int size : {8, 16, 32}) {
            QCOMPARE(icon.actualSize(QSize(size, size)), expected.actualSize(QSize(size, size)));
            const QImage got = icon.pixmap(size, QIcon::Normal).toImage();
            QVERIFY(!got.isNull());
            QCOMPARE(got, expected.pixmap(size, QIcon::Normal).toImage());
            QCOMPARE(icon.pixmap(size, QIcon::Disabled).toImage(), expected.pixmap(size, QIcon::Disabled).toImage());
        }
        // Painted, as the extension button does.
        QImage painted(20, 20, QImage::Format_ARGB32_Premultiplied), reference = painted;
        painted.fill(Qt::transparent);
        reference.fill(Qt::transparent);
        {
            QPainter p(&painted);
            icon.paint(&p, painted.rect());
            QPainter r(&reference);
            expected.paint(&r, reference.rect());
        }
        QCOMPARE(painted, reference);
    }

    // What the style puts into the pixmap cache is what QPixmap::load then takes from
    // it instead of reading the file (which would ask every plugin): Qt's key.
    void cachedPixmapIsTheOneQPixmapLoadFinds_data()
    {
        QTest::addColumn<bool>("resource");
        QTest::newRow("Qt's group box frame") << true;
        QTest::newRow("a file on disk") << false;
    }
    void cachedPixmapIsTheOneQPixmapLoadFinds()
    {
        QFETCH(bool, resource);
        QTemporaryDir dir;
        QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
        if (!resource) {
            QImage image(7, 5, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            file = dir.filePath(QStringLiteral("frame.png"));
            QVERIFY(image.save(file, "PNG"));
        }
        QPixmapCache::clear();
        QPixmap byQt;
        QVERIFY(byQt.load(file));
        QPixmapCache::clear();
        QVERIFY(CacheStylePixmap(file, "png"));
        QPixmap cached;
        QVERIFY(QPixmapCache::find(PixmapLoadKey(file), &cached));
        QPixmap loaded;
        QVERIFY(loaded.load(file));
        QCOMPARE(loaded.cacheKey(), cached.cacheKey());
        QCOMPARE(loaded.toImage(), byQt.toImage());
        QVERIFY(!CacheStylePixmap(dir.filePath(QStringLiteral("none.png")), "png"));
    }

    // The group box draws the same pixels whether the frame came from the cache or not.
    void groupBoxFrameIsTheBaseStyles()
    {
        const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        DeferredIconStyle deferred(QStyleFactory::create(QStringLiteral("Fusion")));
        QStyleOptionFrame option;
        option.rect = QRect(0, 0, 60, 40);
        option.palette = QApplication::palette();
        const auto draw = [&](const QStyle &style) {
            QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            style.drawPrimitive(QStyle::PE_FrameGroupBox, &option, &p);
            return image;
        };
        QPixmapCache::clear();
        const QImage reference = draw(*base);
        QPixmapCache::clear();
        QCOMPARE(draw(deferred), reference);
        QCOMPARE(draw(deferred), reference);
    }
};

MIVORA_TEST(TestDeferredStyle)
#include "TestDeferredStyle.moc"
