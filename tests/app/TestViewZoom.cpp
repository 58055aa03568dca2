#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "ShownWindow.h"
#include "TestRegistry.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "common/CoverGeometry.h"
#include "common/PreferenceStore.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "common/ViewZoom.h"
#include "document/CoverFile.h"
#include "editor/CoverRuler.h"
#include "editor/DragSnapping.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/UndoStack.h"
#include "elements/HandleGeometry.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "editor/SnapGeometry.h"
#include "ui/CommandGuard.h"
#include "ui/Dialogs.h"

// The view's zoom on the real window: pixels follow the true-size values at every step,
// and nothing of it reaches the cover set.
class TestViewZoom : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMivora> w;

    EditorContext &ed() { return w->editor(); }
    QAction *act(const char *name) { return w->commands().action(QLatin1String(name)); }
    void trigger(const char *name)
    {
        QAction *a = act(name);
        QVERIFY2(a->isEnabled(), name);
        a->trigger();
    }

    QList<CoverElement *> elements()
    {
        QList<CoverElement *> all;
        for (int i = 0; i < TextSlotCount; ++i)
            if (CoverElement *e = ed().elements().TextElement(i))
                all << e;
        for (int i = 0; i < ImageSlotCount; ++i)
            if (CoverElement *e = ed().elements().ImageElement(i))
                all << e;
        return all;
    }

    // A 12 pt text added to a cover at (cm, cm) and selected alone.
    TextLabel *selectedText(const QString &caption, quint8 cover, float cm)
    {
        TextSlotRecord t;
        t.Text = caption;
        t.XPosCm = t.YPosCm = cm;
        t.XPosInches = t.YPosInches = CmToInches(cm);
        t.RealFontSize = 12;
        t.FontSize = 9;
        t.FontName = QStringLiteral("Liberation Sans");
        t.Transparent = true;
        t.Cover = cover;
        t.zoom = DefaultCoverZoom;
        TextLabel *e = nullptr;
        RunGuarded(w.get(), [&] {
            e = TextElementFromSlot(t, ed().covers());
            ed().elements().AddText(e);
        });
        if (e)
            ed().selection().Add(e);
        return e;
    }

    // Every element stands where its true-size values put it at the view's zoom.
    void checkPlaces()
    {
        const int ppi = ScreenMetrics::pixelsPerInch();
        const double zoom = ed().covers().viewZoom();
        for (CoverElement *e : elements()) {
            QCOMPARE(e->x(), ViewPixelOfInches(e->XPosInches(), ppi, e->zoom(), zoom));
            QCOMPARE(e->y(), ViewPixelOfInches(e->YPosInches(), ppi, e->zoom(), zoom));
            if (auto *picture = qobject_cast<PictureElement *>(e); picture && picture->Stretch())
                QCOMPARE(picture->width(), ViewPixelOfInches(picture->WidthInches(), ppi, e->zoom(), zoom));
        }
        const CoverView &c = ed().covers();
        const TCoverDimensions &d = CoverDimensions();
        QCOMPARE(c.pnlBackCover()->width(), ViewPixelOfInches(d.BackCoverWidth, ppi, c.CoverZoom(), zoom));
        QCOMPARE(c.LineLeft()->width(), 1);
        QCOMPARE(c.LineLeft()->x(), ViewPixelOfInches(d.LeftSpineWidth, ppi, c.CoverZoom(), zoom));
    }

private slots:
    // Input events are commands as in the program, so a nudge is one undo step.
    void initTestCase() { TestRegistry::setNotifyHook(NotifyAsCommand); }
    void cleanupTestCase() { TestRegistry::setNotifyHook({}); }
    void init()
    {
        QVERIFY(ShowMainWindow(w, m_dir));
    }
    void cleanup()
    {
        CloseMainWindow(w);
    }

    void everyZoomStepKeepsTheOpenedBytes()
    {
        ScriptedDialogs dialogs;
        // Texts on every cover (one turned, at places that do not fall on whole pixels) and
        // a picture stretched and one at its natural size.
        CoverDocument doc;
        const auto text = [](const char *caption, float x, float y, quint8 cover, qint32 angle) {
            TextSlotRecord t;
            t.Text = QLatin1String(caption);
            t.XPosCm = x;
            t.YPosCm = y;
            t.XPosInches = CmToInches(x);
            t.YPosInches = CmToInches(y);
            t.RealFontSize = 14;
            t.FontSize = 11;
            t.FontName = QStringLiteral("Liberation Sans");
            t.Angle = angle;
            t.Transparent = true;
            t.BackColor = 0xFFFFFF;
            t.Cover = cover;
            t.zoom = DefaultCoverZoom;
            return t;
        };
        doc.TextSlots[0] = text("Title", 1.23f, 0.77f, CoverKind::Front, 0);
        doc.TextSlots[1] = text("Side", 0.11f, 2.5f, CoverKind::Back, 90);
        doc.TextSlots[2] = text("Notes", 3.3f, 4.1f, CoverKind::Inside, 0);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString png = m_dir.filePath(QStringLiteral("p.png"));
        QVERIFY(image.save(png));
        ImageSlotRecord picture;
        picture.ImageFileName = png;
        picture.ImageType = 2;
        picture.XPosCm = 2.01f;
        picture.YPosCm = 1.37f;
        picture.XPosInches = CmToInches(picture.XPosCm);
        picture.YPosInches = CmToInches(picture.YPosCm);
        picture.WidthCm = 3.33f;
        picture.HeightCm = 2.07f;
        picture.WidthInches = CmToInches(picture.WidthCm);
        picture.HeightInches = CmToInches(picture.HeightCm);
        picture.Cover = CoverKind::Front;
        picture.zoom = DefaultCoverZoom;
        doc.ImageSlots[0] = picture;
        picture.Cover = CoverKind::Back;
        picture.Order = 1;
        doc.ImageSlots[1] = picture;
        const QString path = m_dir.filePath(QStringLiteral("zoomed.mvf"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(EncodeCoverFile(doc));
        }
        // The file as this program writes it is the one opened.
        RunGuarded(w.get(), [&] { ed().requestOpen(w.get(), path); });
        QVERIFY(RunGuarded(w.get(), [&] { ed().requestSave(act("mnuSave")); }));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray opened = file.readAll();
        file.close();
        RunGuarded(w.get(), [&] { ed().requestOpen(w.get(), path); });
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(u' ')));
        QCOMPARE(elements().size(), 5);
        QVERIFY(!ed().elements().isChanged());
        const QString title = w->windowTitle();

        for (int tab = 0; tab < 3; ++tab) {
            ed().covers().pagCover()->setCurrentIndex(tab);
            // Select what this cover holds, then take it through every step down and up.
            for (CoverElement *e : elements())
                if (e->parentWidget() == ed().covers().ActiveCoverPanel() && e->isVisible())
                    ed().selection().Add(e);
            while (ed().covers().viewZoom() > MinViewZoom)
                trigger("mnuZoomOut");
            checkPlaces();
            QCOMPARE(ed().covers().viewZoom(), MinViewZoom);
            int steps = 0;
            while (ed().covers().viewZoom() < MaxViewZoom) {
                trigger("mnuZoomIn");
                ++steps;
                checkPlaces();
                QVERIFY(!ed().elements().isChanged());
                StretchHandle *sh = ed().selection().SH();
                if (sh->HasTargets())
                    QVERIFY(sh->geometry().contains(sh->TargetAt(0)->geometry()));
            }
            QCOMPARE(steps, int(ViewZoomSteps().size()) - 1);

            // A nudge at this zoom, taken back by Undo.
            StretchHandle *sh = ed().selection().SH();
            if (sh->HasTargets()) {
                sh->setFocus();
                QTest::keyClick(sh, Qt::Key_Right);
                QVERIFY(ed().elements().isChanged());
                trigger("mnuUndo");
                checkPlaces();
                QVERIFY(!ed().elements().isChanged());
            }
            ed().selection().Clear();
            trigger("mnuFitCover");
            checkPlaces();
            QVERIFY(!ed().elements().isChanged());
        }
        QVERIFY(!ed().elements().isChanged());
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(RunGuarded(w.get(), [&] { ed().requestSave(act("mnuSave")); }));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), opened);
    }

    void ctrlWheelZoomsAboutThePointer()
    {
        ed().covers().pagCover()->setCurrentIndex(0);
        w->zoomTo(2.0);
        QScrollArea *area = w->coverScrollArea(0);
        QWidget *panel = ed().covers().pnlFrontCover();
        const QPoint anchor(area->viewport()->width() / 3, area->viewport()->height() / 3);
        const QPoint before = panel->mapFrom(area->viewport(), anchor);
        QWheelEvent wheel(anchor, area->viewport()->mapToGlobal(anchor), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        QCOMPARE(ed().covers().viewZoom(), 3.0);
        const QPoint after = panel->mapFrom(area->viewport(), anchor);
        // The same point of the cover, at the new scale, within a pixel of rounding.
        QVERIFY2(std::abs(after.x() - before.x() * 3 / 2) <= 1 && std::abs(after.y() - before.y() * 3 / 2) <= 1,
                 qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
        QVERIFY(area->horizontalScrollBar()->maximum() > 0);
        // Without Ctrl the wheel scrolls, as in any scroll area.
        QWheelEvent plain(anchor, area->viewport()->mapToGlobal(anchor), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &plain);
        QCOMPARE(ed().covers().viewZoom(), 3.0);
    }

    void statusBarShowsZoomAndPointerInTheUnit()
    {
        ed().covers().pagCover()->setCurrentIndex(0);
        w->zoomTo(2.0);
        const auto *zoom = w->findChild<QLabel *>(QStringLiteral("lblZoom"));
        const auto *pointer = w->findChild<QLabel *>(QStringLiteral("lblPointer"));
        QVERIFY(zoom && pointer);
        QCOMPARE(zoom->text(), QStringLiteral("200 %"));
        QVERIFY(!zoom->accessibleName().isEmpty() && !pointer->accessibleName().isEmpty());
        // A point 1.5 inches right and 0.5 inch down the cover, in pixels at 200 %.
        QWidget *panel = ed().covers().pnlFrontCover();
        const int ppi = ScreenMetrics::pixelsPerInch();
        const QPoint at(ViewPixelOfInches(1.5f, ppi, DefaultCoverZoom, 2.0), ViewPixelOfInches(0.5f, ppi, DefaultCoverZoom, 2.0));
        QMouseEvent move(QEvent::MouseMove, QPointF(at), panel->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        RunGuarded(w.get(), [&] { w->mnuCmClick(); });
        QApplication::sendEvent(panel, &move);
        QCOMPARE(pointer->text(), QStringLiteral("X: 3.81 cm  Y: 1.27 cm"));
        RunGuarded(w.get(), [&] { w->mnuInchesClick(); });
        QApplication::sendEvent(panel, &move);
        QCOMPARE(pointer->text(), QStringLiteral("X: 1.500 in  Y: 0.500 in"));
        // Both rulers mark the pointer's place; Rulers in View hides them.
        const auto *top = w->findChild<CoverRuler *>(QStringLiteral("rulerTop0"));
        const auto *left = w->findChild<CoverRuler *>(QStringLiteral("rulerLeft0"));
        QVERIFY(top && left && top->isVisible() && left->isVisible());
        const QPoint onViewport = panel->mapTo(w->coverScrollArea(0)->viewport(), at);
        QCOMPARE(top->pointer(), onViewport.x());
        QCOMPARE(left->pointer(), onViewport.y());
        trigger("mnuRulers");
        QVERIFY(!top->isVisible() && !left->isVisible());
        trigger("mnuRulers");
        QVERIFY(top->isVisible());
        // Off the cover the read-out is empty.
        QMouseEvent off(QEvent::MouseMove, QPointF(-5, -5), panel->mapToGlobal(QPointF(-5, -5)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &off);
        QVERIFY(pointer->text().isEmpty());
    }

    // A text dragged near the spine line snaps onto it with a guide shown; with Alt held
    // it lands where the mouse puts it.
    void dragSnapsOntoTheSpineLine_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        QTest::addColumn<bool>("snaps");
        QTest::newRow("snapping") << Qt::KeyboardModifiers() << true;
        QTest::newRow("Alt held") << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    }
    void dragSnapsOntoTheSpineLine()
    {
        QFETCH(Qt::KeyboardModifiers, keys);
        QFETCH(bool, snaps);
        QVERIFY(act("mnuSnapToGuides")->isChecked());
        ed().covers().pagCover()->setCurrentIndex(2);
        w->zoomTo(2.0);
        TextLabel *e = selectedText(QStringLiteral("Spine"), CoverKind::Back, 2.0f);
        QVERIFY(e);
        StretchHandle *sh = ed().selection().SH();
        QVERIFY(sh->isVisible());
        const int line = ed().covers().LineLeft()->x();
        // Put the left edge 3 pixels right of the line.
        const int dx = line + 3 - e->x();
        const QPoint from = sh->mapFromGlobal(e->mapToGlobal(e->rect().center()));
        QTest::mousePress(sh, Qt::LeftButton, keys, from);
        // The moves carry the keys held, as the window system's do.
        const auto moveTo = [&](QPoint p) {
            QMouseEvent move(QEvent::MouseMove, QPointF(p), sh->mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::LeftButton, keys);
            QApplication::sendEvent(sh, &move);
        };
        moveTo(from + QPoint(dx / 2, 0));
        moveTo(from + QPoint(dx, 0));
        auto *snapping = DragSnapping::of(ed());
        QVERIFY(snapping);
        QCOMPARE(!snapping->guideX().isNull(), snaps);
        if (snaps) {
            QCOMPARE(snapping->guideX().x(), line);
            // Drawn over the spine line it lies on, or it would not be seen, also after
            // the restacking that ends every command.
            RestackCovers(ed());
            const QObjectList order = sh->parentWidget()->children();
            auto *guide = sh->parentWidget()->findChild<QWidget *>(QStringLiteral("SnapGuide"));
            QVERIFY(guide && order.indexOf(guide) > order.indexOf(ed().covers().LineLeft()));
        }
        const QPoint to = from + QPoint(dx, 0);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), sh->mapToGlobal(QPointF(to)), Qt::LeftButton,
                            Qt::NoButton, keys);
        QApplication::sendEvent(sh, &release);
        // Unsnapped, the handle's move lands its lead margin short of the pointer's offset,
        // as it always has.
        QCOMPARE(e->x(), snaps ? line : line + 3 - HandleGeometry::LeadMargin);
        QVERIFY(snapping->guideX().isNull());
    }

    // The grid: off at first, shown over the covers at its spacing in the unit at the
    // view's zoom, snapped to where no guide is near, and remembered.
    void gridIsShownSnappedToAndRemembered()
    {
        ScriptedDialogs dialogs;
        QVERIFY(!act("mnuShowGrid")->isChecked());
        QVERIFY(!act("mnuSnapToGrid")->isChecked());
        ed().units().setUnitInches(false);
        ed().covers().pagCover()->setCurrentIndex(0);
        QWidget *panel = ed().covers().pnlFrontCover();
        QVERIFY(!panel->findChild<QWidget *>(QStringLiteral("CoverGrid")));
        w->zoomTo(2.0);
        trigger("mnuShowGrid");
        auto *grid = panel->findChild<QWidget *>(QStringLiteral("CoverGrid"));
        QVERIFY(grid && grid->isVisible());
        QCOMPARE(grid->geometry(), panel->rect());
        QWidget *label = ed().covers().pnlDiscLabel();
        QVERIFY(label && label->findChild<QWidget *>(QStringLiteral("CoverGrid")));
        auto *snapping = DragSnapping::of(ed());
        const int ppi = ScreenMetrics::pixelsPerInch();
        QCOMPARE(snapping->gridSpacingPixels(), 0.5 / 2.54 * ppi * DefaultCoverZoom * 2.0);
        // The spacing asked in the unit shown; each unit keeps its own.
        dialogs.numbers << 0.8;
        trigger("mnuGridSpacing");
        QCOMPARE(dialogs.calls.last(), QStringLiteral("number: Distance between the grid's lines: 0.5"));
        QCOMPARE(snapping->gridSpacingInches(), 0.8 / 2.54);
        ed().units().setUnitInches(true);
        QCOMPARE(snapping->gridSpacingInches(), 0.25);
        ed().units().setUnitInches(false);
        QCOMPARE(snapping->gridSpacingInches(), 0.8 / 2.54);

        // Snapping to the grid alone: a dragged text lands on grid lines.
        trigger("mnuSnapToGuides");
        trigger("mnuSnapToGrid");
        TextLabel *e = selectedText(QStringLiteral("Grid"), CoverKind::Front, 1.13f);
        QVERIFY(e);
        StretchHandle *sh = ed().selection().SH();
        const QPoint from = sh->mapFromGlobal(e->mapToGlobal(e->rect().center()));
        const QPoint to = from + QPoint(37, 23);
        QTest::mousePress(sh, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), sh->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(sh, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), sh->mapToGlobal(QPointF(to)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(sh, &release);
        const double spacing = snapping->gridSpacingPixels();
        QCOMPARE(e->x(), NearestGridLine(e->x(), spacing));
        QCOMPARE(e->y(), NearestGridLine(e->y(), spacing));
        QVERIFY(e->x() > 20);

        // The next window starts with the grid as this one left it.
        w.reset();
        w = std::make_unique<TfrmMivora>();
        QVERIFY(act("mnuShowGrid")->isChecked());
        QVERIFY(act("mnuSnapToGrid")->isChecked());
        QVERIFY(!act("mnuSnapToGuides")->isChecked());
        QCOMPARE(DragSnapping::of(ed())->gridSpacingInches(), 0.8 / 2.54);
        for (const char *toggle : {"mnuShowGrid", "mnuSnapToGrid", "mnuSnapToGuides"})
            trigger(toggle); // as at first start for the tests after this one
    }

    void windowStateAndZoomAreRememberedForTheNextStart()
    {
        // First start: most of the screen, the cover fitted.
        auto first = std::make_unique<TfrmMivora>();
        first->startAtRememberedState();
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first.get()));
        QTRY_VERIFY(first->editor().covers().viewZoom() != 1.0);
        const QSize screen = first->screen()->availableGeometry().size();
        QVERIFY(first->width() >= std::min(screen.width() * 3 / 4, first->minimumWidth()));
        QVERIFY(first->width() <= screen.width());
        first->zoomTo(1.5);
        first->setGeometry(QRect(QPoint(30, 40), first->minimumSize() + QSize(20, 10)));
        const QRect placed = first->geometry();
        first->close();
        first.reset();

        auto next = std::make_unique<TfrmMivora>();
        next->startAtRememberedState();
        next->show();
        QVERIFY(QTest::qWaitForWindowExposed(next.get()));
        QCOMPARE(next->geometry().size(), placed.size());
        QTRY_COMPARE(next->editor().covers().viewZoom(), 1.5);
        next->close();
    }
};

MIVORA_TEST(TestViewZoom)
#include "TestViewZoom.moc"
