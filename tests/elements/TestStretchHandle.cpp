#include <QImage>
#include <QSet>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

#include "TestRegistry.h"
#include "elements/DragFrameOverlay.h"
#include "elements/StretchHandle.h"

namespace {

// A plain widget that records the mouse events it receives. With selectWith set, a
// press selects it the way the editor's element click does.
class Recorder : public QWidget
{
public:
    // Positions are rounded to whole pixels in the receiving widget's own coordinates, which lets
    // a test check the mapping of forwarded events.
    struct Seen
    {
        QEvent::Type type;
        Qt::MouseButton button;
        QPoint pos;
    };

    explicit Recorder(QWidget *parent, StretchHandle *selectWith = nullptr)
        : QWidget(parent), m_handle(selectWith) {}

    QList<Seen> seen;

    bool saw(QEvent::Type type) const
    {
        return std::any_of(seen.begin(), seen.end(), [type](const Seen &s) { return s.type == type; });
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        record(e);
        // The event is recorded before the selection changes. Without Shift the old targets go
        // first, so a plain press leaves this widget as the single target, and a Shift press adds
        // it to the others.
        if (m_handle) {
            if (!e->modifiers().testFlag(Qt::ShiftModifier))
                m_handle->ClearTargets();
            m_handle->AddTarget(this);
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override { record(e); }
    void mouseReleaseEvent(QMouseEvent *e) override { record(e); }

private:
    void record(QMouseEvent *e)
    {
        seen.append({e->type(), e->button(), e->position().toPoint()});
        e->accept();
    }
    StretchHandle *m_handle;
};

// Sends a move with no button held directly to the widget. Delivery is synchronous, so the cursor
// or drag state can be checked right after the call, and neither mouse tracking nor the real
// pointer position matters.
void hover(QWidget *w, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// The offscreen platform cannot grab the pointer; Qt's own grab, which the tests
// check, works all the same.
QtMessageHandler previousHandler = nullptr;
// Drops that one message by exact text and forwards the rest. It relies on previousHandler, which
// initTestCase fills with the handler it replaces.
void quietAboutGrabs(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support grabbing the mouse"))
        return;
    previousHandler(type, context, message);
}

// Draws the widget without its window background onto a transparent image. A pixel the widget
// leaves unpainted therefore keeps alpha 0, which is how the tests tell "nothing here" from a
// painted colour.
QColor pixelAt(QWidget *w, const QPoint &p)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(p);
}

} // namespace

class TestStretchHandle : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    Recorder *panel = nullptr;
    StretchHandle *sh = nullptr;

    // Bounds are in the coordinates of the parent, which is the panel unless another is given. A
    // selecting element takes the handle on a press; the others merely record. The parent owns the
    // widget, so tests need not delete it.
    Recorder *element(const QRect &bounds, bool selecting = false, QWidget *on = nullptr)
    {
        auto *e = new Recorder(on ? on : panel, selecting ? sh : nullptr);
        e->setGeometry(bounds);
        e->show();
        return e;
    }
    // The native window exists once the widget has been shown, which init does.
    QWindow *win() const { return window->windowHandle(); }
    QPoint inWindow(const QPoint &panelPoint) const { return panel->mapTo(window.get(), panelPoint); }

private slots:
    // The handler is global to the process, so cleanupTestCase puts the old one back for whatever
    // runs next.
    void initTestCase() { previousHandler = qInstallMessageHandler(quietAboutGrabs); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(500, 400);
        panel = new Recorder(window.get());
        panel->setGeometry(20, 20, 400, 300);
        // Created elsewhere first, as the main window does; AddTarget moves it.
        sh = new StretchHandle(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        window.reset();
    }

    void attachingSetsTheHandleAroundTheTargets()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        Recorder *b = element(QRect(200, 80, 10, 10));
        sh->AddTarget(a);
        QCOMPARE(sh->parentWidget(), panel);
        // The handle starts 2 pixels left of and above the target and is 5 larger in both
        // directions, leaving 3 on the right and bottom: 100 - 2 = 98 and 40 + 5 = 45.
        QCOMPARE(sh->geometry(), QRect(98, 48, 45, 25));
        QVERIFY(sh->isVisible() && sh->isEnabled());
        QCOMPARE(window->focusWidget(), sh);
        // The last child is the topmost sibling, so the handle lies over the elements it frames.
        QCOMPARE(panel->children().last(), sh);

        sh->AddTarget(b);
        // The union of both targets runs from (100, 50) to (210, 90), that is 110 by 40, and the
        // same margins make it 115 by 45.
        QCOMPARE(sh->geometry(), QRect(98, 48, 115, 45));
        QCOMPARE(sh->TargetCount(), 2);
        QCOMPARE(sh->TargetAt(0), a);
        QCOMPARE(sh->TargetAt(1), b);
        QCOMPARE(sh->TargetAt(-1), nullptr);
        QCOMPARE(a->geometry(), QRect(100, 50, 40, 20)); // attaching moves no target
        QCOMPARE(b->geometry(), QRect(200, 80, 10, 10));

        // Adding a target again must neither duplicate it nor change the frame.
        sh->AddTarget(a); // already attached
        QCOMPARE(sh->TargetCount(), 2);
        QCOMPARE(sh->geometry(), QRect(98, 48, 115, 45));
    }

    void attachingAWindowRaisesEBadChild()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        sh->AddTarget(a);
        // A widget without a parent is a window and is refused. The selection made before has to
        // survive the exception unchanged.
        QWidget form;
        try {
            sh->AddTarget(&form);
            QFAIL("no exception");
        } catch (const EBadChild &e) {
            QCOMPARE(e.message(), QStringLiteral("Handles can not be attached to a Form!"));
        }
        QCOMPARE(sh->TargetCount(), 1);
        QCOMPARE(sh->geometry(), QRect(98, 48, 45, 25));
    }

    // Targets share one parent, since the handle is a sibling that lies over them. A target from
    // elsewhere starts a new selection, and the lock goes with the old one.
    void aTargetOfAnotherPanelDropsTheOldTargets()
    {
        auto *other = new QWidget(window.get());
        other->setGeometry(20, 330, 400, 60);
        other->show();
        sh->AddTarget(element(QRect(100, 50, 40, 20)));
        sh->AddTarget(element(QRect(200, 80, 10, 10)));
        sh->setLocked(true);
        Recorder *there = element(QRect(10, 10, 30, 30), false, other);
        sh->AddTarget(there);
        QCOMPARE(sh->TargetCount(), 1);
        QCOMPARE(sh->TargetAt(0), there);
        QCOMPARE(sh->parentWidget(), other);
        QCOMPARE(sh->geometry(), QRect(8, 8, 35, 35));
        QVERIFY(!sh->Locked());
    }

    // Clearing works on a locked handle as well and lifts the lock. The handle is hidden, disabled
    // and reset to 24 by 24, while the former target keeps its place and stays visible.
    void clearingDetachesUnlocksAndLeavesTheTargets()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        sh->AddTarget(a);
        sh->setLocked(true);
        sh->ClearTargets();
        QVERIFY(!sh->HasTargets());
        QVERIFY(!sh->Locked());
        QVERIFY(!sh->isVisible());
        QVERIFY(!sh->isEnabled());
        QCOMPARE(sh->size(), QSize(24, 24));
        QCOMPARE(sh->DragFrame(), QRect(0, 0, 0, 0));
        QCOMPARE(a->geometry(), QRect(100, 50, 40, 20));
        QVERIFY(a->isVisible());
    }

    void aDestroyedTargetLeavesTheSelection()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        Recorder *b = element(QRect(200, 80, 10, 10));
        sh->AddTarget(a);
        sh->AddTarget(b);
        // Deleting a widget directly, without telling the handle, must remove it from the list, or
        // later calls would use a dangling pointer. Losing the last one hides the handle, as
        // clearing does.
        delete a;
        QCOMPARE(sh->TargetCount(), 1);
        QCOMPARE(sh->TargetAt(0), b);
        delete b;
        QVERIFY(!sh->HasTargets());
        QVERIFY(!sh->isVisible());
    }

    void setBoundsMovesAndSizesEveryTargetAlike()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        Recorder *b = element(QRect(200, 80, 10, 10));
        sh->AddTarget(a);
        sh->AddTarget(b);
        // The change of the handle is applied to both targets as a difference: from (98, 48, 115,
        // 45) this is +5, -3 in position and +10, +4 in size, so the 40 by 20 target becomes 50 by
        // 24.
        sh->SetBounds(103, 45, 125, 49);
        QCOMPARE(a->geometry(), QRect(105, 47, 50, 24));
        QCOMPARE(b->geometry(), QRect(205, 77, 20, 14));
        QCOMPARE(sh->geometry(), QRect(103, 45, 125, 49));

        sh->setLocked(true);
        // A locked handle ignores the call and keeps its own bounds too, so it stays aligned with
        // its targets.
        sh->SetBounds(0, 0, 50, 50);
        QCOMPARE(a->geometry(), QRect(105, 47, 50, 24));
        QCOMPARE(sh->geometry(), QRect(103, 45, 125, 49));
    }

    void draggingTheBodyMovesTheTarget_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("expected");
        // The target is at (100, 50), the press at client point (10, 10).
        QTest::newRow("grid 1: +20 moves by (+18, -2)") << 1 << QPoint(30, 10) << QPoint(118, 48);
        QTest::newRow("grid 8 lands on 8s") << 8 << QPoint(30, 13) << QPoint(112, 48);
        QTest::newRow("clamped at the bottom right") << 1 << QPoint(1000, 1000) << QPoint(390, 290);
        QTest::newRow("clamped at the left") << 1 << QPoint(-500, 10) << QPoint(-10, 48);
    }
    void draggingTheBodyMovesTheTarget()
    {
        QFETCH(int, grid);
        QFETCH(QPoint, to);
        QFETCH(QPoint, expected);
        Recorder *a = element(QRect(100, 50, 40, 20));
        sh->AddTarget(a);
        sh->setGridX(grid);
        sh->setGridY(grid);
        QSignalSpy downs(sh, &StretchHandle::OnMouseDown);
        QSignalSpy ups(sh, &StretchHandle::OnMouseUp);

        QTest::mousePress(sh, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(downs.count(), 1);
        QVERIFY(sh->Dragging());
        QTest::mouseMove(sh, to);
        QVERIFY(sh->DragFrameWidget());
        // The frame outlines where the target will land, the target has not moved yet.
        QCOMPARE(sh->DragFrameWidget()->frame(), QRect(expected, QSize(40, 20)));
        QCOMPARE(sh->DragFrameWidget()->parentWidget(), window.get());
        QVERIFY(sh->DragFrameWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(a->pos(), QPoint(100, 50));
        QCOMPARE(sh->cursor().shape(), Qt::DragMoveCursor);

        QTest::mouseRelease(sh, Qt::LeftButton, {}, to);
        QCOMPARE(a->pos(), expected);
        QCOMPARE(a->size(), QSize(40, 20));
        QCOMPARE(sh->geometry().topLeft(), expected - QPoint(2, 2));
        QVERIFY(!sh->Dragging());
        QVERIFY(!sh->DragFrameWidget());
        QCOMPARE(sh->DragFrame(), QRect(0, 0, 0, 0));
        QCOMPARE(ups.count(), 1);
        QCOMPARE(ups.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    }

    void aDragWhoseReleaseWasLostIsDropped()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        sh->AddTarget(a);
        QSignalSpy ups(sh, &StretchHandle::OnMouseUp);
        QTest::mousePress(sh, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(sh, QPoint(30, 10));
        QVERIFY(sh->DragFrameWidget());
        hover(sh, QPoint(35, 12)); // a move with no button held: the release went elsewhere
        QVERIFY(!sh->Dragging());
        QVERIFY(!sh->DragFrameWidget());
        QCOMPARE(sh->DragFrame(), QRect(0, 0, 0, 0));
        QTest::mouseRelease(sh, Qt::LeftButton, {}, QPoint(35, 12));
        QCOMPARE(a->pos(), QPoint(100, 50));
        QCOMPARE(ups.count(), 0);
    }

    void theDragFrameIsADottedOutline()
    {
        sh->AddTarget(element(QRect(100, 50, 40, 20)));
        QTest::mousePress(sh, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(sh, QPoint(30, 10));
        DragFrameOverlay *overlay = sh->DragFrameWidget();
        QVERIFY(overlay);
        // The overlay image uses window coordinates, so the landing point (118, 48) is mapped from
        // the panel: with the panel at (20, 20) it becomes (138, 68).
        const QPoint topLeft = panel->mapTo(window.get(), QPoint(118, 48));
        QImage image(overlay->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        overlay->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Black dots over white along the whole outline, nothing inside or outside it.
        QSet<QRgb> top;
        // A set is enough here, because the test asks for both colours along the top edge and no
        // third one, not for a particular dot pattern.
        for (int x = 0; x < 40; ++x)
            top.insert(image.pixel(topLeft + QPoint(x, 0)));
        QCOMPARE(top, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        // The frame is 40 by 20, so (39, 19) is its last corner pixel and x = 40 is already
        // outside.
        QCOMPARE(image.pixelColor(topLeft + QPoint(39, 19)).alpha(), 255);
        QCOMPARE(image.pixelColor(topLeft + QPoint(10, 10)).alpha(), 0);
        QCOMPARE(image.pixelColor(topLeft + QPoint(40, 10)).alpha(), 0);

        // In the window the frame lies above the element it crosses.
        Recorder *a = static_cast<Recorder *>(sh->TargetAt(0));
        // A plain yellow background makes the element easy to tell from the black and white dots.
        a->setAutoFillBackground(true);
        a->setPalette(QPalette(Qt::yellow));
        const QImage shown = window->grab().toImage();
        // The left edge of the frame is at panel x 118, and its row 7 is at y 55. The element
        // still covers 100 to 139 by 50 to 69, so this point has the element beneath the frame.
        const QRgb onElement = shown.pixel(topLeft + QPoint(0, 7));
        QVERIFY(onElement == qRgb(0, 0, 0) || onElement == qRgb(255, 255, 255));
        QCOMPARE(shown.pixel(topLeft + QPoint(1, 7)), QColor(Qt::yellow).rgb());
        QTest::mouseRelease(sh, Qt::LeftButton, {}, QPoint(30, 10));
        // The frame is gone and the element has landed where it was.
        QCOMPARE(window->grab().toImage().pixel(topLeft + QPoint(0, 7)), QColor(Qt::yellow).rgb());
    }

    void sizingSquaresResizeTheSingleTarget_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QRect>("handle");
        QTest::addColumn<QRect>("target");
        QTest::newRow("bottom-right by (+10, +10)") << QPoint(43, 23) << QPoint(53, 33)
            << int(Qt::SizeFDiagCursor) << QRect(98, 48, 52, 32) << QRect(100, 50, 47, 27);
        // The picture keeps 5 pixels: it stays seen and can be grabbed again.
        QTest::newRow("right, too far: 5 wide") << QPoint(43, 12) << QPoint(-17, 12)
            << int(Qt::SizeHorCursor) << QRect(98, 48, 10, 25) << QRect(100, 50, 5, 20);
        QTest::newRow("bottom, too far: 5 high") << QPoint(22, 23) << QPoint(22, -40)
            << int(Qt::SizeVerCursor) << QRect(98, 48, 45, 10) << QRect(100, 50, 40, 5);
        QTest::newRow("top-left by (+10, +10)") << QPoint(1, 1) << QPoint(11, 11)
            << int(Qt::SizeFDiagCursor) << QRect(106, 56, 37, 17) << QRect(108, 58, 32, 12);
        QTest::newRow("top by -10") << QPoint(22, 1) << QPoint(22, -9)
            << int(Qt::SizeVerCursor) << QRect(98, 36, 45, 37) << QRect(100, 38, 40, 32);
    }
    void sizingSquaresResizeTheSingleTarget()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, cursor);
        QFETCH(QRect, handle);
        QFETCH(QRect, target);
        Recorder *a = element(QRect(100, 50, 40, 20));
        sh->AddTarget(a);
        hover(sh, from);
        QCOMPARE(int(sh->cursor().shape()), cursor);
        QTest::mousePress(sh, Qt::LeftButton, {}, from);
        QTest::mouseMove(sh, to);
        QTest::mouseRelease(sh, Qt::LeftButton, {}, to);
        QCOMPARE(sh->geometry(), handle);
        QCOMPARE(a->geometry(), target);
    }

    void aReleaseWherePressedEndsTheDragAndMovesNothing()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        sh->AddTarget(a);
        QSignalSpy ups(sh, &StretchHandle::OnMouseUp);
        QTest::mousePress(sh, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(sh, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(a->geometry(), QRect(100, 50, 40, 20));
        QCOMPARE(sh->geometry(), QRect(98, 48, 45, 25));
        QVERIFY(!sh->Dragging());
        QCOMPARE(ups.count(), 1);
        QCOMPARE(ups.at(0).at(2).toInt(), 10);
    }

    void arrowKeysNudgeByOnePixelWhateverTheModifiers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QPoint>("delta");
        QTest::newRow("left") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << QPoint(-1, 0);
        QTest::newRow("right") << int(Qt::Key_Right) << Qt::KeyboardModifiers() << QPoint(1, 0);
        QTest::newRow("up") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << QPoint(0, -1);
        QTest::newRow("down") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << QPoint(0, 1);
        QTest::newRow("shift+up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(0, -1);
        QTest::newRow("ctrl+right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(1, 0);
        QTest::newRow("other keys move nothing") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << QPoint(0, 0);
    }
    void arrowKeysNudgeByOnePixelWhateverTheModifiers()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QPoint, delta);
        Recorder *a = element(QRect(100, 50, 40, 20));
        Recorder *b = element(QRect(200, 80, 10, 10));
        sh->AddTarget(a);
        sh->AddTarget(b);
        QSignalSpy keys(sh, &StretchHandle::OnKeyDown);
        QTest::keyClick(sh, Qt::Key(key), modifiers);
        QCOMPARE(a->pos(), QPoint(100, 50) + delta);
        QCOMPARE(b->pos(), QPoint(200, 80) + delta);
        QCOMPARE(sh->pos(), QPoint(98, 48) + delta);
        // Modifier keys come as keys of their own; the nudged key is reported once.
        QCOMPARE(std::count_if(keys.begin(), keys.end(),
                               [key](const QList<QVariant> &args) { return args.at(0).toInt() == key; }),
                 1);
    }

    void aLockedHandleMovesNothing()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        sh->AddTarget(a);
        sh->setLocked(true);
        QSignalSpy keys(sh, &StretchHandle::OnKeyDown);
        QSignalSpy ups(sh, &StretchHandle::OnMouseUp);

        QTest::keyClick(sh, Qt::Key_Up);
        QCOMPARE(keys.count(), 1);
        hover(sh, QPoint(43, 23));
        QCOMPARE(sh->cursor().shape(), Qt::ForbiddenCursor);
        QTest::mousePress(sh, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!sh->Dragging());
        QTest::mouseMove(sh, QPoint(40, 30));
        QVERIFY(!sh->DragFrameWidget());
        QTest::mouseRelease(sh, Qt::LeftButton, {}, QPoint(40, 30));
        QCOMPARE(ups.count(), 0);
        QCOMPARE(a->geometry(), QRect(100, 50, 40, 20));
        QCOMPARE(sh->geometry(), QRect(98, 48, 45, 25));
    }

    void restackingKeepsTheListOrderAndTheHandleOnTop()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        Recorder *b = element(QRect(200, 80, 10, 10));
        Recorder *c = element(QRect(300, 80, 10, 10));
        // Lists the panel's children from bottom to top, which is the order Qt keeps them in when
        // widgets are raised or lowered.
        auto order = [this] {
            QList<QObject *> widgets;
            for (QObject *o : panel->children())
                widgets << o;
            return widgets;
        };
        sh->AddTarget(a);
        sh->AddTarget(b);
        sh->BringTargetsToFront();
        // Targets are raised in list order, so b ends above a, and the handle goes back on top of
        // both.
        QCOMPARE(order(), (QList<QObject *>{c, a, b, sh}));
        sh->SendTargetsToBack();
        // Lowering in list order reverses them: a goes to the bottom first, then b goes beneath
        // it. The handle stays on top.
        QCOMPARE(order(), (QList<QObject *>{b, a, c, sh}));
        sh->setLocked(true);
        sh->BringTargetsToFront();
        QCOMPARE(order(), (QList<QObject *>{b, a, c, sh}));
    }

    // With several targets the handle can move them but not size them, so the corners turn grey,
    // the edge squares disappear and the corner zones act like the body.
    void twoTargetsGetGreyCornersAndNoSizingZones()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        sh->AddTarget(a);
        // One target: black corners and edge squares, nothing painted between them.
        QCOMPARE(pixelAt(sh, QPoint(0, 0)), QColor(Qt::black));
        QCOMPARE(pixelAt(sh, QPoint(22, 2)), QColor(Qt::black));
        QCOMPARE(pixelAt(sh, QPoint(12, 12)).alpha(), 0);
        sh->setColor(Qt::red);
        // The chosen colour applies to a single target; with two attached below, the corners are
        // grey although red is still set.
        QCOMPARE(pixelAt(sh, QPoint(0, 0)), QColor(Qt::red));

        sh->AddTarget(element(QRect(200, 80, 10, 10)));
        QCOMPARE(pixelAt(sh, QPoint(0, 0)), QColor(128, 128, 128));
        // Corners are drawn per target, not just around the whole. The second target starts at
        // (200, 80), so its own frame begins at (100, 30) inside the handle and this pixel lies in
        // its top left corner square.
        QCOMPARE(pixelAt(sh, QPoint(102, 32)), QColor(128, 128, 128));
        QCOMPARE(pixelAt(sh, QPoint(22, 2)).alpha(), 0); // no edge squares
        QCOMPARE(pixelAt(sh, QPoint(70, 20)).alpha(), 0);

        // With one target this corner would size it. The handle is 115 by 45 here, so the point
        // lies well within that zone.
        hover(sh, QPoint(112, 42)); // the handle's bottom-right corner
        QCOMPARE(int(sh->DragMode()), int(hzMove));
        QCOMPARE(sh->cursor().shape(), Qt::ArrowCursor);
    }

    void aReleaseThatEndsNoDragIsPassedOn_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("toPanel");
        QTest::addColumn<QPoint>("local");
        QTest::newRow("beside the element: the panel") << QPoint(1, 1) << true << QPoint(99, 49);
        QTest::newRow("on the element") << QPoint(20, 12) << false << QPoint(18, 10);
    }
    void aReleaseThatEndsNoDragIsPassedOn()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, toPanel);
        QFETCH(QPoint, local);
        Recorder *a = element(QRect(100, 50, 40, 20));
        sh->AddTarget(a);
        QSignalSpy downs(sh, &StretchHandle::OnMouseDown);
        QSignalSpy ups(sh, &StretchHandle::OnMouseUp);
        QTest::mousePress(sh, Qt::RightButton, {}, point);
        QCOMPARE(downs.count(), 1); // the press is on the targets
        QCOMPARE(downs.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
        QTest::mouseRelease(sh, Qt::RightButton, {}, point);
        QCOMPARE(ups.count(), 0);
        Recorder *receiver = toPanel ? panel : a;
        QVERIFY(!receiver->seen.isEmpty());
        QCOMPARE(receiver->seen.last().type, QEvent::MouseButtonRelease);
        QCOMPARE(receiver->seen.last().button, Qt::RightButton);
        QCOMPARE(receiver->seen.last().pos, local);
    }

    // --- through the window, with Qt's own dispatch and grabs -----------------

    void aPressOnAnElementContinuesAsADragOnTheHandle()
    {
        Recorder *a = element(QRect(100, 50, 40, 20), true);
        QTest::mousePress(win(), Qt::LeftButton, {}, inWindow(QPoint(110, 60)));
        QCOMPARE(sh->TargetAt(0), a);
        // The element selects itself during the press, and the handle takes the grab while the
        // button is still down, so the same gesture can go on as a drag.
        QCOMPARE(QWidget::mouseGrabber(), sh);
        QTest::mouseMove(win(), inWindow(QPoint(115, 60))); // starts the drag here
        QTest::mouseMove(win(), inWindow(QPoint(125, 60)));
        QVERIFY(sh->DragFrameWidget());
        QTest::mouseRelease(win(), Qt::LeftButton, {}, inWindow(QPoint(135, 60)));
        // The distance counts from the first move at 115, not from the press at 110: 135 - 115 =
        // 20, less 2, gives 118. Counting from the press would give 123.
        QCOMPARE(a->pos(), QPoint(118, 48));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    void theHandleCapturesOnlyForANewTargetWhileAButtonIsHeld()
    {
        Recorder *a = element(QRect(100, 50, 40, 20));
        Recorder *b = element(QRect(200, 80, 10, 10));
        sh->AddTarget(a);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // The press lands on the empty panel, which merely records it. The two calls that follow
        // differ in whether the target is new, and that alone decides about the grab.
        QTest::mousePress(win(), Qt::LeftButton, {}, inWindow(QPoint(350, 250)));
        sh->AddTarget(a);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        sh->AddTarget(b);
        QCOMPARE(QWidget::mouseGrabber(), sh);
        QTest::mouseRelease(win(), Qt::LeftButton, {}, inWindow(QPoint(350, 250)));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // No drag had begun, so the handle lets go and passes the release on to the panel under
        // the pointer.
        QCOMPARE(panel->seen.last().type, QEvent::MouseButtonRelease);
    }

    void aPressBesideTheTargetsReachesTheElementUnderIt()
    {
        Recorder *a = element(QRect(50, 50, 40, 20), true);
        Recorder *b = element(QRect(200, 50, 40, 20), true);
        Recorder *between = element(QRect(120, 55, 30, 10), true);
        sh->AddTarget(a);
        sh->AddTarget(b);
        QSignalSpy downs(sh, &StretchHandle::OnMouseDown);
        QTest::mousePress(win(), Qt::LeftButton, {}, inWindow(QPoint(135, 60)));
        QCOMPARE(downs.count(), 0);
        QCOMPARE(between->seen.size(), 1);
        QCOMPARE(between->seen.first().pos, QPoint(15, 5));
        QCOMPARE(sh->TargetCount(), 1);
        QCOMPARE(sh->TargetAt(0), between);
        QTest::mouseRelease(win(), Qt::LeftButton, {}, inWindow(QPoint(135, 60)));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    void aPressBesideTheTargetsOnThePanelKeepsTheMouseThere()
    {
        Recorder *a = element(QRect(50, 50, 40, 20), true);
        Recorder *b = element(QRect(200, 50, 40, 20), true);
        sh->AddTarget(a);
        sh->AddTarget(b);
        // The gap between the targets is covered by the handle but shows the bare panel. The whole
        // gesture, including the move that leaves the handle's area, has to reach the panel in its
        // own coordinates.
        QTest::mousePress(win(), Qt::LeftButton, {}, inWindow(QPoint(150, 60)));
        QTest::mouseMove(win(), inWindow(QPoint(170, 90)));
        QTest::mouseRelease(win(), Qt::LeftButton, {}, inWindow(QPoint(170, 90)));
        QCOMPARE(panel->seen.size(), 3);
        QCOMPARE(panel->seen.at(0).type, QEvent::MouseButtonPress);
        QCOMPARE(panel->seen.at(0).pos, QPoint(150, 60));
        QCOMPARE(panel->seen.at(1).type, QEvent::MouseMove);
        QCOMPARE(panel->seen.at(1).pos, QPoint(170, 90));
        QCOMPARE(panel->seen.at(2).type, QEvent::MouseButtonRelease);
        QVERIFY(!sh->Dragging());
        QCOMPARE(a->pos(), QPoint(50, 50));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    void aPressOnAnInnerElementSelectsIt_data()
    {
        QTest::addColumn<bool>("innerOnTop");
        QTest::newRow("inner element above") << true;
        QTest::newRow("inner element below") << false;
    }
    void aPressOnAnInnerElementSelectsIt()
    {
        QFETCH(bool, innerOnTop);
        Recorder *outer = element(QRect(20, 20, 300, 200), true);
        Recorder *inner = element(QRect(100, 100, 40, 20), true);
        if (!innerOnTop)
            outer->raise();
        sh->AddTarget(outer);
        QSignalSpy ups(sh, &StretchHandle::OnMouseUp);
        QTest::mousePress(win(), Qt::LeftButton, {}, inWindow(QPoint(120, 110)));
        QCOMPARE(sh->TargetCount(), 1);
        QCOMPARE(sh->TargetAt(0), inner);
        QCOMPARE(sh->geometry(), QRect(98, 98, 45, 25));
        QCOMPARE(ups.count(), 1);
        QCOMPARE(ups.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
        QVERIFY(inner->saw(QEvent::MouseButtonPress));
        QTest::mouseRelease(win(), Qt::LeftButton, {}, inWindow(QPoint(120, 110)));
        QCOMPARE(outer->geometry(), QRect(20, 20, 300, 200));
        QCOMPARE(inner->geometry(), QRect(100, 100, 40, 20));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    // The grid steps and the snap switch are two views of the same values: switching on sets 8,
    // switching off sets 1, and a step above 1 on either axis counts as on.
    void gridProperties()
    {
        QCOMPARE(sh->GridX(), 1);
        QVERIFY(!sh->SnapToGrid());
        sh->setSnapToGrid(true);
        QCOMPARE(sh->GridX(), 8);
        QCOMPARE(sh->GridY(), 8);
        // With a step of 8, -3 gives 0 and not -8.
        QCOMPARE(sh->SnapToGridX(-3), 0);
        sh->setSnapToGrid(false);
        QCOMPARE(sh->GridY(), 1);
        sh->setGridY(2);
        QVERIFY(sh->SnapToGrid());
        // Steps are limited to 1 to 32 rather than refused, so 0 becomes 1, which also rules out a
        // division by zero, and 99 becomes 32.
        sh->setGridX(0);
        QCOMPARE(sh->GridX(), 1);
        sh->setGridX(99);
        QCOMPARE(sh->GridX(), 32);
    }
};

MIVORA_TEST(TestStretchHandle)
#include "TestStretchHandle.moc"
