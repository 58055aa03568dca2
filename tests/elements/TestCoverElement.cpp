#include <QPointer>
#include <QTest>
#include <QWindow>

#include <limits>
#include <memory>

#include "PressCounter.h"
#include "TestRegistry.h"
#include "common/ScreenMetrics.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"

namespace {

enum Kind { Text, Image };

// A cover panel with one element of the given kind on it.
struct Panel
{
    explicit Panel(int kind)
        : widget(std::make_unique<QWidget>())
    {
        widget->resize(300, 300);
        if (kind == Text)
            element = new TextLabel(widget.get());
        else
            element = new PictureElement(widget.get());
    }
    std::unique_ptr<QWidget> widget;
    QPointer<CoverElement> element;
};

} // namespace

// What every kind of element does alike, checked on each kind.
class TestCoverElement : public QObject
{
    Q_OBJECT
private slots:
    void init() { ScreenMetrics::setPixelsPerInchOverride(96); }
    void cleanup() { ScreenMetrics::setPixelsPerInchOverride(0); }

    void brokenZoomIsIgnored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("zoom");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        for (const auto &[kind, name] : {std::pair{Text, "text"}, std::pair{Image, "picture"}}) {
            QTest::addRow("%s, zero", name) << int(kind) << 0.0f;
            QTest::addRow("%s, negative", name) << int(kind) << -0.75f;
            QTest::addRow("%s, nan", name) << int(kind) << nan;
            QTest::addRow("%s, infinity", name) << int(kind) << inf;
        }
    }
    void brokenZoomIsIgnored()
    {
        QFETCH(int, kind);
        QFETCH(float, zoom);
        Panel p(kind);
        CoverElement &e = *p.element;
        e.setXPosInches(1.0f);
        e.setYPosCm(2.54f);
        const QRect bounds = e.geometry();
        e.setZoom(zoom);
        QCOMPARE(e.zoom(), 1.0f);
        QCOMPARE(e.geometry(), bounds);
        QCOMPARE(e.XPosInches(), 1.0f);
        QCOMPARE(e.YPosInches(), 1.0f);
        QCOMPARE(e.XPosCm(), 2.54f);
        // A paint takes nothing back from a broken scale either.
        p.widget->grab();
        QCOMPARE(e.XPosInches(), 1.0f);
        QCOMPARE(e.geometry(), bounds);
    }

    // Each row is one gesture with the left button on an element at (50, 60); the
    // events are what the element reports, in order.
    void mouseGesturesGiveTheirSignalsInOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("events");
        for (const auto &[kind, name] : {std::pair{Text, "text"}, std::pair{Image, "picture"}}) {
            QTest::addRow("%s, click", name)
                << int(kind) << "click" << QStringList{"down 3,4", "click", "up 3,4"};
            QTest::addRow("%s, released outside", name)
                << int(kind) << "outside" << QStringList{"down 3,4", "up -45,-55"};
            QTest::addRow("%s, double click", name)
                << int(kind) << "double"
                << QStringList{"down 3,4", "click", "up 3,4", "down 3,4", "double", "click", "up 3,4"};
            QTest::addRow("%s, right click", name)
                << int(kind) << "right" << QStringList{"down 3,4", "up 3,4"};
            // The handler of the click may delete the element: nothing follows then.
            QTest::addRow("%s, deleted by the click", name)
                << int(kind) << "delete" << QStringList{"down 3,4", "click"};
        }
    }
    void mouseGesturesGiveTheirSignalsInOrder()
    {
        QFETCH(int, kind);
        QFETCH(QString, gesture);
        QFETCH(QStringList, events);
        Panel p(kind);
        CoverElement *e = p.element;
        e->setGeometry(50, 60, 40, 20);
        p.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.widget.get()));
        PressCounter panelPresses(p.widget.get());

        const Qt::MouseButton usedButton =
            gesture == QLatin1String("right") ? Qt::RightButton : Qt::LeftButton;
        QStringList seen;
        const auto at = [](const QPoint &pos) { return QStringLiteral("%1,%2").arg(pos.x()).arg(pos.y()); };
        connect(e, &CoverElement::OnMouseDown, this,
                [&](QWidget *sender, Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
                    QCOMPARE(sender, static_cast<QWidget *>(e));
                    QCOMPARE(button, usedButton);
                    seen << "down " + at(pos);
                });
        connect(e, &CoverElement::OnMouseUp, this,
                [&](QWidget *, Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
                    QCOMPARE(button, usedButton);
                    seen << "up " + at(pos);
                });
        connect(e, &CoverElement::OnClick, this, [&](QWidget *sender) {
            seen << QStringLiteral("click");
            if (gesture == QLatin1String("delete"))
                delete sender;
        });
        connect(e, &CoverElement::OnDblClick, this, [&](QWidget *) { seen << QStringLiteral("double"); });

        QWindow *window = p.widget->windowHandle();
        const QPoint inside = e->mapTo(p.widget.get(), QPoint(3, 4));
        if (gesture == QLatin1String("double")) {
            QTest::mouseDClick(window, Qt::LeftButton, {}, inside);
        } else {
            QTest::mousePress(window, usedButton, {}, inside);
            QTest::mouseRelease(window, usedButton, {},
                                gesture == QLatin1String("outside") ? QPoint(5, 5) : inside);
        }
        QCOMPARE(seen, events);
        QCOMPARE(p.element.isNull(), gesture == QLatin1String("delete"));
        // The element keeps its presses from the panel, which would read one as "select none".
        QCOMPARE(panelPresses.presses, 0);
    }
};

MIVORA_TEST(TestCoverElement)
#include "TestCoverElement.moc"
