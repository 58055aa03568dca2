#include <QLineEdit>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include "EditorFixture.h"
#include "TestRegistry.h"
#include "elements/HandleGeometry.h"
#include "editor/ElementRecords.h"
#include "common/Units.h"
#include "common/ScreenMetrics.h"

namespace {
QList<QWidget *> targets(const StretchHandle *sh)
{
    QList<QWidget *> list;
    for (int i = 0; i < sh->TargetCount(); ++i)
        list << sh->TargetAt(i);
    return list;
}

// The stacking of the elements on a panel, back to front.
QList<QWidget *> stacking(const QWidget *panel)
{
    QList<QWidget *> list;
    for (QObject *child : panel->children()) {
        if (auto *e = qobject_cast<CoverElement *>(child))
            list << e;
    }
    return list;
}
} // namespace

class TestSelection : public QObject
{
    Q_OBJECT
    std::unique_ptr<EditorFixture> f;

    // Presses, moves and releases the left button on the panel, with both points in the panel's
    // own coordinates.
    void drag(QWidget *panel, const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(panel, Qt::LeftButton, {}, from);
        // A move event carries no button of its own but has to report the left one as held, which
        // is what tells a drag from a hover. It is built by hand so that this state is explicit.
        QMouseEvent move(QEvent::MouseMove, to, panel->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(panel, &move);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, to);
    }

private slots:
    // QTest calls init before each test function and each data row, so selection, lock and units
    // never carry over from one to the next.
    void init() { f = std::make_unique<EditorFixture>(); }
    void cleanup() { f.reset(); }

    void band_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("down-right") << QPoint(10, 10) << QPoint(100, 80);
        QTest::newRow("up-left") << QPoint(100, 80) << QPoint(10, 10);
    }
    void band()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        TextLabel *inside = f->textAt(QRect(20, 20, 50, 30));
        TextLabel *onEdge = f->textAt(QRect(10, 20, 50, 30));
        drag(f->front(), from, to);
        QCOMPARE(targets(f->sh()), QList<QWidget *>{inside});
        QVERIFY(!targets(f->sh()).contains(onEdge));
        QVERIFY(f->ctx.selection().RectSel()->isHidden());
        QVERIFY(!f->selection->BandActive());
    }

    void plainClickSelectsNothing()
    {
        TextLabel *e = f->textAt(QRect(20, 20, 50, 30));
        drag(f->front(), QPoint(10, 10), QPoint(100, 80));
        QCOMPARE(f->sh()->TargetCount(), 1);
        QTest::mouseClick(f->front(), Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(!f->sh()->HasTargets());
        Q_UNUSED(e);
    }

    void selectAllTakesTheShownCoverOnly()
    {
        TextLabel *a = f->textAt(QRect(0, 0, 50, 30));
        PictureElement *p = f->pictureAt(QRect(100, 100, 20, 20), 1);
        auto *other = new TextLabel(f->ctx.covers().pnlBackCover());
        other->setCaption(QStringLiteral("elsewhere"));
        other->show();
        f->ctx.elements().AddText(other);
        // In a text box it is the box's text.
        f->selection->VyxRotateLabelMouseDown(a, Qt::NoModifier);
        f->text->txtText->setFocus();
        f->text->txtText->deselect();
        f->run("mnuSelectAll");
        QCOMPARE(f->text->txtText->selectedText(), QStringLiteral("T"));
        QCOMPARE(targets(f->sh()), QList<QWidget *>{a});
        // In the empty box (as after Enter) Ctrl+A is the cover's.
        f->pressEnter();
        f->text->txtText->setFocus();
        QVERIFY(f->text->txtText->text().isEmpty());
        f->run("mnuSelectAll");
        QCOMPARE(targets(f->sh()), (QList<QWidget *>{a, p}));
        // Then Delete empties the cover shown.
        QVERIFY(f->sh()->hasFocus());
        QTest::keyClick(f->sh(), Qt::Key_Delete);
        QCOMPARE(f->ctx.elements().TextCount(), 1); // the one on the back stays
        QVERIFY(!f->ctx.elements().ImageElement(0));
    }

    void theSheetAroundTheCoverSelectsNoneAndStartsABand()
    {
        QWidget *sheet = f->front()->parentWidget();
        // A text at 0, 0 can only be enclosed by a band that starts outside the cover.
        TextLabel *corner = f->textAt(QRect(0, 0, 50, 30));
        drag(sheet, QPoint(2, 2), QPoint(100, 80));
        QCOMPARE(targets(f->sh()), QList<QWidget *>{corner});
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(!f->sh()->HasTargets());
    }

    void bandTakesTextsFirstAndAMixDisablesBothPages()
    {
        PictureElement *p = f->pictureAt(QRect(15, 15, 20, 20), 1);
        TextLabel *t = f->textAt(QRect(50, 50, 30, 20));
        drag(f->front(), QPoint(5, 5), QPoint(150, 150));
        QCOMPARE(targets(f->sh()), (QList<QWidget *>{t, p}));
        QCOMPARE(f->selection->SelectionKind(), skMixed);
        QVERIFY(!f->tabText->isEnabled());
        QVERIFY(!f->tabImage->isEnabled());
        QVERIFY(!f->imageName->isEnabled());
        QVERIFY(!f->text->txtText->isEnabled());
        QVERIFY(!f->spinX->isEnabled());
        QVERIFY(!f->spinY->isEnabled());
        QVERIFY(f->text->txtText->text().isEmpty());
        f->selection->pnlFrontCoverClick();
        QVERIFY(f->tabText->isEnabled());
        QVERIFY(f->tabImage->isEnabled());
        QVERIFY(f->text->txtText->isEnabled());
        QVERIFY(f->spinX->isEnabled());
    }

    void clicksSelectAloneOrAdd()
    {
        TextLabel *a = f->textAt(QRect(10, 10, 40, 20));
        TextLabel *b = f->textAt(QRect(100, 10, 40, 20));
        TextLabel *c = f->textAt(QRect(10, 100, 40, 20));
        QTest::mouseClick(a, Qt::LeftButton);
        QCOMPARE(targets(f->sh()), QList<QWidget *>{a});
        // A single click raises the text above the others of its cover.
        QCOMPARE(stacking(f->front()).last(), a);
        f->selection->VyxRotateLabelMouseDown(b, Qt::ShiftModifier);
        f->selection->VyxRotateLabelMouseDown(c, Qt::ControlModifier);
        QCOMPARE(targets(f->sh()), (QList<QWidget *>{a, b, c}));
        f->selection->VyxRotateLabelMouseDown(b, Qt::ShiftModifier);
        QCOMPARE(targets(f->sh()), (QList<QWidget *>{a, b, c}));
        // Typing in the X box moves only the first.
        const QPoint bAt = b->pos();
        f->spinX->setValue(2.0);
        QCOMPARE(a->XPosCm(), 2.0f);
        QCOMPARE(b->pos(), bAt);
        f->selection->VyxRotateLabelMouseDown(b, {});
        QCOMPARE(targets(f->sh()), QList<QWidget *>{b});
    }

    void picturesAddedToAPictureDisableTheImagePage()
    {
        PictureElement *p = f->pictureAt(QRect(10, 10, 20, 20), 1);
        PictureElement *q = f->pictureAt(QRect(50, 10, 20, 20), 2);
        QSignalSpy shown(f->selection, &SelectionEditor::ShowImgInfos);
        f->selection->VyxRotateLabelMouseDown(p, {});
        QCOMPARE(shown.size(), 1);
        f->selection->VyxRotateLabelMouseDown(q, Qt::ShiftModifier);
        QCOMPARE(f->selection->SelectionKind(), skImages);
        QCOMPARE(f->ctx.pages().pagEdit()->currentWidget(), f->tabImage);
        QVERIFY(!f->tabImage->isEnabled());
        QVERIFY(f->tabText->isEnabled());
        QVERIFY(!f->spinX->isEnabled());
    }

    // Each row restacks through the commands and reads the numbers back.
    void stackingNumbers()
    {
        PictureElement *a = f->pictureAt(QRect(10, 10, 20, 20), 1);
        PictureElement *b = f->pictureAt(QRect(40, 10, 20, 20), 2);
        PictureElement *c = f->pictureAt(QRect(70, 10, 20, 20), 3);
        f->selection->VyxRotateLabelMouseDown(a, {});
        f->selection->mnuPopBringtoFrontClick();
        QCOMPARE((QList<int>{a->Order(), b->Order(), c->Order()}), (QList<int>{3, 1, 2}));
        QCOMPARE(stacking(f->front()).last(), a);
        QVERIFY(!f->sh()->HasTargets());
        f->selection->VyxRotateLabelMouseDown(c, {});
        f->selection->mnuPopDeleteClick();
        QVERIFY(!f->ctx.elements().ImageElement(2));
        QCOMPARE((QList<int>{a->Order(), b->Order()}), (QList<int>{2, 1}));
        f->selection->VyxRotateLabelMouseDown(a, {});
        f->selection->mnuPopSendtoBackClick();
        QCOMPARE((QList<int>{a->Order(), b->Order()}), (QList<int>{1, 2}));
    }

    void fittedBackgroundCountsAndStaysBehind()
    {
        PictureElement *bg = f->pictureAt(QRect(0, 0, 346, 343), 0, fsFront);
        PictureElement *one = f->pictureAt(QRect(10, 10, 20, 20), 1);
        PictureElement *two = f->pictureAt(QRect(40, 10, 20, 20), 2);
        TextLabel *text = f->textAt(QRect(80, 80, 40, 20));
        f->selection->VyxRotateLabelMouseDown(one, {});
        f->selection->mnuPopBringtoFrontClick();
        QCOMPARE(one->Order(), 3);
        QCOMPARE(two->Order(), 1);
        QCOMPARE(bg->Order(), 0);
        f->selection->VyxRotateLabelMouseDown(text, {});
        f->selection->mnuPopSendtoBackClick();
        // A text sent to the back stays over every picture, which stack by Order.
        QCOMPARE(stacking(f->front()), (QList<QWidget *>{bg, two, one, text}));
        // A fitted picture's own restacking does nothing.
        f->selection->VyxRotateLabelMouseDown(bg, {});
        QVERIFY(f->sh()->Locked());
        f->selection->mnuPopBringtoFrontClick();
        QCOMPARE(bg->Order(), 0);
        QCOMPARE(stacking(f->front()).first(), bg);
        QVERIFY(f->sh()->HasTargets());
    }

    // Each command changes the cover; restacking texts changes only their order on the
    // panel, which the file does not keep.
    void changesToTheCover_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("saved");
        QTest::newRow("delete key") << "Delete" << true;
        QTest::newRow("backspace key") << "Backspace" << true;
        QTest::newRow("arrow key") << "Right" << true;
        QTest::newRow("bring to front") << "front" << false;
        QTest::newRow("send to back") << "back" << false;
        QTest::newRow("drag") << "drag" << true;
    }
    void changesToTheCover()
    {
        QFETCH(QString, command);
        QFETCH(bool, saved);
        TextLabel *a = f->textAt(QRect(10, 10, 40, 20));
        TextLabel *b = f->textAt(QRect(100, 10, 40, 20));
        f->selection->VyxRotateLabelMouseDown(a, {});
        f->selection->VyxRotateLabelMouseDown(b, Qt::ShiftModifier);
        f->ctx.elements().setChanged(false);
        StretchHandle *sh = f->sh();
        if (command == QLatin1String("Delete") || command == QLatin1String("Backspace")) {
            QTest::keyClick(sh, command == QLatin1String("Delete") ? Qt::Key_Delete : Qt::Key_Backspace);
            QCOMPARE(f->textCount(), 0);
        } else if (command == QLatin1String("Right")) {
            QTest::keyClick(sh, Qt::Key_Right);
            QCOMPARE(a->x(), 11);
        } else if (command == QLatin1String("front")) {
            f->selection->mnuPopBringtoFrontClick();
        } else if (command == QLatin1String("back")) {
            f->selection->mnuPopSendtoBackClick();
        } else {
            const QPoint on = a->geometry().center() - sh->pos();
            QTest::mousePress(sh, Qt::LeftButton, {}, on);
            QTest::mouseMove(sh, on + QPoint(30, 5));
            QTest::mouseRelease(sh, Qt::LeftButton, {}, on + QPoint(30, 5));
            QVERIFY(a->x() > 10);
        }
        QCOMPARE(f->changed(), saved);
    }

    // Shift+arrow moves by a step of true size in the unit shown, at any view zoom; a
    // plain arrow keeps its one pixel.
    void shiftArrowMovesOneMillimetreOrASixteenth_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::addColumn<double>("viewZoom");
        QTest::newRow("cm") << false << 1.0;
        QTest::newRow("cm, zoomed") << false << 4.0;
        QTest::newRow("inches") << true << 1.0;
        QTest::newRow("inches, zoomed out") << true << 0.5;
    }
    void shiftArrowMovesOneMillimetreOrASixteenth()
    {
        QFETCH(bool, inches);
        QFETCH(double, viewZoom);
        f->ctx.units().setUnitInches(inches);
        f->ctx.covers().setViewZoom(viewZoom);
        CoverDocument d;
        for (int slot : {0, 1}) {
            TextSlotRecord &t = d.TextSlots[std::size_t(slot)];
            t.Text = QStringLiteral("Step");
            t.FontName = QStringLiteral("Liberation Sans");
            t.RealFontSize = t.FontSize = 12;
            t.XPosCm = 1.3f + slot;
            t.XPosInches = CmToInches(t.XPosCm);
            t.YPosCm = 2.0f + slot;
            t.YPosInches = CmToInches(t.YPosCm);
            t.zoom = 0.75f;
            t.ArrayIndex = slot;
        }
        LoadDocument(f->ctx, d, QString());
        TextLabel *a = f->ctx.elements().TextElement(0);
        TextLabel *b = f->ctx.elements().TextElement(1);
        QVERIFY(a && b);
        f->selection->VyxRotateLabelMouseDown(a, {});
        f->selection->VyxRotateLabelMouseDown(b, Qt::ShiftModifier);
        StretchHandle *sh = f->sh();
        QCOMPARE(sh->TargetCount(), 2);
        const CoverModel &model = f->ctx.model();
        const int sa = a->ArrayIndex(), sb = b->ArrayIndex();
        const auto place = [&](int slot) {
            const TextSlotRecord &r = model.text(slot);
            return inches ? QPointF(r.XPosInches, r.YPosInches) : QPointF(r.XPosCm, r.YPosCm);
        };
        const QPointF wasA = place(sa), wasB = place(sb);
        const double step = inches ? 1.0 / 16.0 : 0.1;
        QTest::keyClick(sh, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(sh, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(sh, Qt::Key_Down, Qt::ShiftModifier);
        for (const auto &[slot, was] : {std::pair{sa, wasA}, std::pair{sb, wasB}}) {
            QCOMPARE(float(place(slot).x()), float(was.x() + step));
            QCOMPARE(float(place(slot).y()), float(was.y() + 2 * step));
        }
        // The squares still surround what they move.
        QVERIFY(sh->geometry().contains(a->geometry()));
        QVERIFY(sh->geometry().contains(b->geometry()));
        // A plain arrow: one pixel at the view's scale, far less than a step when zoomed in.
        const int x = a->x();
        QTest::keyClick(sh, Qt::Key_Left);
        QCOMPARE(a->x(), x - 1);
        QVERIFY(f->changed());
    }

    // A move or resize in pixels (an arrow key, the handle's drag or sizing) is in the
    // model as soon as the handle places it: each changed axis from its pixels once, the
    // others exactly as opened, with nothing left for a paint to take back.
    void aMoveInPixelsWritesTheModelAtOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<QSize>("grown");
        QTest::newRow("arrow key, text") << "key" << false << QPoint(1, 0) << QSize(0, 0);
        QTest::newRow("arrow key, picture") << "key" << true << QPoint(0, 1) << QSize(0, 0);
        QTest::newRow("drag, text") << "drag" << false << QPoint(7, 3) << QSize(0, 0);
        QTest::newRow("sizing, picture") << "drag" << true << QPoint(0, 0) << QSize(9, 0);
    }
    void aMoveInPixelsWritesTheModelAtOnce()
    {
        QFETCH(QString, how);
        QFETCH(bool, picture);
        QFETCH(QPoint, moved);
        QFETCH(QSize, grown);
        CoverDocument d;
        TextSlotRecord &t = d.TextSlots[2];
        t.Text = QStringLiteral("Kept");
        t.FontName = QStringLiteral("Liberation Sans");
        t.RealFontSize = t.FontSize = 12;
        t.XPosCm = 1.3f; // neither on the pixel grid nor the inches times 2.54
        t.XPosInches = 0.51f;
        t.YPosCm = 2.0f;
        t.YPosInches = 0.79f;
        t.zoom = 0.75f;
        t.ArrayIndex = 2;
        ImageSlotRecord &p = d.ImageSlots[0];
        p.ImageFileName = QStringLiteral("/nowhere/picture.jpg");
        p.ImageType = itJpg;
        p.XPosCm = 0.8f;
        p.XPosInches = 0.31f;
        p.YPosCm = 1.9f;
        p.YPosInches = 0.75f;
        p.WidthCm = 2.6f;
        p.WidthInches = 1.01f;
        p.HeightCm = 2.5f;
        p.HeightInches = 0.99f;
        p.Order = 1;
        p.zoom = 0.75f;
        p.ArrayIndex = 0;
        LoadDocument(f->ctx, d, QString());
        const CoverModel &model = f->ctx.model();
        QWidget *e = picture ? static_cast<QWidget *>(f->ctx.elements().ImageElement(0))
                             : static_cast<QWidget *>(f->ctx.elements().TextElement(2));
        QVERIFY(e);
        f->selection->VyxRotateLabelMouseDown(e, {});
        StretchHandle *sh = f->sh();
        QVERIFY(sh->HasTargets());
        const QRect was = e->geometry();
        if (how == QLatin1String("key"))
            QTest::keyClick(sh, moved.x() ? Qt::Key_Right : Qt::Key_Down);
        else
            sh->SetBounds(sh->x() + moved.x(), sh->y() + moved.y(), sh->width() + grown.width(),
                          sh->height() + grown.height());
        const QRect want(was.topLeft() + moved, was.size() + grown);
        QCOMPARE(e->geometry(), want);
        e->grab(); // a paint takes nothing back

        const int ppi = ScreenMetrics::pixelsPerInch();
        const auto inches = [ppi](int pixels) { return ScreenPixelsToInches(pixels, ppi, 0.75f); };
        const auto check = [&](int pixels, bool changed, float storedInches, float storedCm, float gotInches,
                               float gotCm) {
            QCOMPARE(gotInches, changed ? inches(pixels) : storedInches);
            QCOMPARE(gotCm, changed ? InchesToCm(inches(pixels)) : storedCm);
        };
        if (picture) {
            const ImageSlotRecord &r = model.image(0);
            check(want.x(), moved.x() != 0, p.XPosInches, p.XPosCm, r.XPosInches, r.XPosCm);
            check(want.y(), moved.y() != 0, p.YPosInches, p.YPosCm, r.YPosInches, r.YPosCm);
            check(want.width(), grown.width() != 0, p.WidthInches, p.WidthCm, r.WidthInches, r.WidthCm);
            check(want.height(), grown.height() != 0, p.HeightInches, p.HeightCm, r.HeightInches, r.HeightCm);
        } else {
            const TextSlotRecord &r = model.text(2);
            check(want.x(), moved.x() != 0, t.XPosInches, t.XPosCm, r.XPosInches, r.XPosCm);
            check(want.y(), moved.y() != 0, t.YPosInches, t.YPosCm, r.YPosInches, r.YPosCm);
        }
        // A paint and a command's end take nothing more from the pixels.
        const CoverDocument placed = model.document();
        f->window->repaint();
        f->ctx.elements().setChanged(true);
        QCOMPARE(model.document(), placed);
    }

    // A picture stored with no width or height is kept so, and saved back as stored,
    // but shows as a marked box of the handle's minimum that a click selects; a zoom
    // change (stored or the view's), a paint and a move keep the stored size.
    void aPictureSizedToNothingStaysSelectable_data()
    {
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::newRow("no width") << 0.0f << 1.0f;
        QTest::newRow("no height") << 1.0f << 0.0f;
        QTest::newRow("neither") << 0.0f << 0.0f;
    }
    void aPictureSizedToNothingStaysSelectable()
    {
        QFETCH(float, width);
        QFETCH(float, height);
        CoverDocument d;
        ImageSlotRecord &p = d.ImageSlots[3];
        p.ImageFileName = QStringLiteral("/nowhere/picture.jpg");
        p.ImageType = itJpg;
        p.XPosCm = 2.54f;
        p.XPosInches = 1.0f;
        p.YPosCm = 2.54f;
        p.YPosInches = 1.0f;
        p.WidthInches = width;
        p.WidthCm = InchesToCm(width);
        p.HeightInches = height;
        p.HeightCm = InchesToCm(height);
        p.Order = 1;
        p.zoom = 0.75f;
        p.ArrayIndex = 3;
        LoadDocument(f->ctx, d, QString());
        PictureElement *e = f->ctx.elements().ImageElement(3);
        QVERIFY(e);
        QVERIFY(e->SizedToNothing());
        QVERIFY(e->width() >= HandleGeometry::MinimumTargetSize);
        QVERIFY(e->height() >= HandleGeometry::MinimumTargetSize);
        QCOMPARE(e->width() > HandleGeometry::MinimumTargetSize, width > 0);
        QCOMPARE(e->height() > HandleGeometry::MinimumTargetSize, height > 0);
        // Marked in red where the picture would be.
        const QImage shown = e->grab().toImage();
        QCOMPARE(QColor(shown.pixel(0, 0)).red() > 150 && QColor(shown.pixel(0, 0)).green() < 60, true);

        e->setZoom(1.5f);
        e->setZoom(0.75f);
        e->setViewScale(2.0); // the view's zoom shows it at the minimum too
        QVERIFY(e->width() >= HandleGeometry::MinimumTargetSize && e->height() >= HandleGeometry::MinimumTargetSize);
        e->setViewScale(1.0);
        f->window->repaint();
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(f->sh()->TargetCount(), 1);
        QCOMPARE(f->sh()->TargetAt(0), e);
        QTest::keyClick(f->sh(), Qt::Key_Right);
        f->ctx.elements().setChanged(true);
        const ImageSlotRecord &r = f->ctx.model().image(3);
        QCOMPARE(r.WidthInches, width);
        QCOMPARE(r.HeightInches, height);
        QCOMPARE(r.WidthCm, p.WidthCm);
        QCOMPARE(r.HeightCm, p.HeightCm);
        QVERIFY(r.XPosInches > 1.0f);
        CoverDocument moved = d;
        moved.ImageSlots[3].XPosInches = r.XPosInches;
        moved.ImageSlots[3].XPosCm = r.XPosCm;
        QCOMPARE(EncodeCoverDocument(f->ctx.model().document()), EncodeCoverDocument(moved));
    }

    void typingAPositionIsNotRewrittenWhileTheElementFollows()
    {
        f->ctx.units().setUnitInches(true);
        TextLabel *a = f->textAt(QRect(10, 10, 40, 20));
        f->selection->VyxRotateLabelMouseDown(a, {});
        QLineEdit *edit = f->spinX->findChild<QLineEdit *>();
        f->spinX->setFocus();
        edit->selectAll();
        for (const char key : {'3', '.', '1'}) {
            QTest::keyClick(edit, key);
            a->repaint(); // the element reports its new place at each step
        }
        QCOMPARE(f->spinX->value(), 3.1);
        QCOMPARE(a->x(), 223); // round(3.1 x 96 x 0.75)
        QCOMPARE(f->sh()->geometry(), HandleGeometry::HandleBoundsFor(a->geometry()));
    }

    void yBoxUpArrowMovesTheElementUp()
    {
        TextLabel *a = f->textAt(QRect(10, 100, 40, 20));
        f->selection->VyxRotateLabelMouseDown(a, {});
        const double y = f->spinY->value();
        QTest::keyClick(f->spinY, Qt::Key_Up);
        QCOMPARE(f->spinY->value(), y - 0.1);
        QVERIFY(a->y() < 100);
        QTest::keyClick(f->spinY, Qt::Key_Down);
        QCOMPARE(f->spinY->value(), y);
        // At the lowest value the up arrow is the one that stops.
        f->selection->pnlFrontCoverClick();
        f->spinY->setValue(f->spinY->minimum());
        QTest::keyClick(f->spinY, Qt::Key_Up);
        QCOMPARE(f->spinY->value(), f->spinY->minimum());
        QTest::keyClick(f->spinY, Qt::Key_Down);
        QCOMPARE(f->spinY->value(), f->spinY->minimum() + 0.1);
    }

    void aClickWithoutMovingIsNoChange()
    {
        TextLabel *a = f->textAt(QRect(10, 10, 40, 20));
        f->selection->VyxRotateLabelMouseDown(a, {});
        f->ctx.elements().setChanged(false);
        const QPoint on = a->geometry().center() - f->sh()->pos();
        QTest::mouseClick(f->sh(), Qt::LeftButton, {}, on);
        QVERIFY(!f->changed());
    }

    void lockStopsDragAndKeysButNotTheXBox()
    {
        TextLabel *a = f->textAt(QRect(10, 10, 40, 20));
        f->selection->mnuLockcomponentsClick(); // nothing selected: the handle's flag toggles
        QVERIFY(f->lock->isChecked());
        f->selection->VyxRotateLabelMouseDown(a, {});
        StretchHandle *sh = f->sh();
        QVERIFY(sh->Locked());
        QTest::keyClick(sh, Qt::Key_Right);
        QCOMPARE(a->pos(), QPoint(10, 10));
        const QPoint on = a->geometry().center() - sh->pos();
        QTest::mousePress(sh, Qt::LeftButton, {}, on);
        QTest::mouseMove(sh, on + QPoint(30, 5));
        QTest::mouseRelease(sh, Qt::LeftButton, {}, on + QPoint(30, 5));
        QCOMPARE(a->pos(), QPoint(10, 10));
        f->spinX->setValue(3.0);
        QCOMPARE(a->XPosCm(), 3.0f);
        QCOMPARE(sh->geometry(), HandleGeometry::HandleBoundsFor(a->geometry()));
        // Toggled again while selected: unlocked, and the item follows.
        f->selection->mnuLockcomponentsClick();
        QVERIFY(!sh->Locked());
        QVERIFY(!f->lock->isChecked());
    }

    // The selected picture's handle lies over the texts on it: Shift or Ctrl on one of
    // them adds it, as the same click does on a text with no handle over it. A text
    // within the picture or crossing its edge, and a press beside the picture (between
    // two selected elements, where the handle passes the press on) alike.
    void shiftClickThroughTheHandle_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("selected");
        QTest::newRow("shift, text within") << int(Qt::ShiftModifier) << "inner" << "p inner";
        QTest::newRow("ctrl, text within") << int(Qt::ControlModifier) << "inner" << "p inner";
        QTest::newRow("shift, text on the edge") << int(Qt::ShiftModifier) << "edge" << "p edge";
        QTest::newRow("shift, the picture") << int(Qt::ShiftModifier) << "p" << "p";
        QTest::newRow("plain, text within") << 0 << "inner" << "inner";
        QTest::newRow("plain, the picture") << 0 << "p" << "p";
        QTest::newRow("shift, between two selected") << int(Qt::ShiftModifier) << "between" << "p q between";
        QTest::newRow("plain, between two selected") << 0 << "between" << "between";
    }
    void shiftClickThroughTheHandle()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, on);
        QFETCH(QString, selected);
        QMap<QString, QWidget *> named;
        named["p"] = f->pictureAt(QRect(20, 20, 150, 100), 1);
        named["q"] = f->pictureAt(QRect(250, 20, 40, 40), 2);
        named["inner"] = f->textAt(QRect(60, 50, 40, 20));
        named["edge"] = f->textAt(QRect(150, 90, 40, 20));
        named["between"] = f->textAt(QRect(200, 30, 30, 20));
        f->selection->VyxRotateLabelMouseDown(named["p"], {});
        if (on == QLatin1String("between"))
            f->selection->VyxRotateLabelMouseDown(named["q"], Qt::ShiftModifier);
        StretchHandle *sh = f->sh();
        QWidget *target = named[on];
        // A spot of the element that no other covers.
        const QPoint at = on == QLatin1String("p") ? QPoint(30, 100) : target->geometry().center();
        QVERIFY(sh->geometry().contains(at));
        QTest::mouseClick(sh, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), at - sh->pos());
        QStringList names;
        for (QWidget *w : targets(sh))
            names << named.key(w);
        QCOMPARE(names.join(' '), selected);
        QVERIFY(!sh->Dragging());
    }

    // With the text added over the picture, a plain drag on the handle moves both, and the
    // sizing square over a text sizes the picture alone selected, with Shift too.
    void handleOverAPictureStillMovesAndSizes()
    {
        PictureElement *p = f->pictureAt(QRect(20, 20, 150, 100), 1);
        TextLabel *t = f->textAt(QRect(60, 50, 40, 20));
        TextLabel *corner = f->textAt(QRect(160, 110, 30, 20));
        f->selection->VyxRotateLabelMouseDown(p, {});
        StretchHandle *sh = f->sh();
        const QPoint grip = QPoint(sh->width() - 2, sh->height() - 2);
        QVERIFY(corner->geometry().contains(grip + sh->pos()));
        QTest::mouseMove(sh, grip); // the hover picks the square
        QTest::mousePress(sh, Qt::LeftButton, Qt::ShiftModifier, grip);
        QTest::mouseMove(sh, grip + QPoint(20, 10));
        QTest::mouseRelease(sh, Qt::LeftButton, Qt::ShiftModifier, grip + QPoint(20, 10));
        QCOMPARE(targets(sh), QList<QWidget *>{p});
        QCOMPARE(p->geometry(), QRect(20, 20, 167, 107)); // the 3 pixels of the square's frame

        QTest::mouseClick(sh, Qt::LeftButton, Qt::ShiftModifier, t->geometry().center() - sh->pos());
        QCOMPARE(targets(sh), (QList<QWidget *>{p, t}));
        const QPoint from = QPoint(30, 100) - sh->pos();
        QTest::mousePress(sh, Qt::LeftButton, {}, from);
        QTest::mouseMove(sh, from + QPoint(30, 5));
        QTest::mouseRelease(sh, Qt::LeftButton, {}, from + QPoint(30, 5));
        QCOMPARE(p->pos(), QPoint(48, 23));
        QCOMPARE(t->pos(), QPoint(88, 53));
        QCOMPARE(targets(sh), (QList<QWidget *>{p, t}));
    }

    void reselectAllKeepsTheOrder()
    {
        TextLabel *a = f->textAt(QRect(10, 10, 40, 20));
        PictureElement *p = f->pictureAt(QRect(60, 60, 20, 20), 1);
        TextLabel *b = f->textAt(QRect(100, 10, 40, 20));
        f->selection->VyxRotateLabelMouseDown(b, {});
        f->selection->VyxRotateLabelMouseDown(p, Qt::ShiftModifier);
        f->selection->VyxRotateLabelMouseDown(a, Qt::ShiftModifier);
        f->selection->ReselectAll();
        QCOMPARE(targets(f->sh()), (QList<QWidget *>{b, p, a}));
        QCOMPARE(f->selection->SelectionKind(), skMixed);
    }

    void elementsPutIntoTheStoreAnswerClicksByThemselves()
    {
        // As opening a file or pasting puts them there.
        auto *text = new TextLabel(f->front());
        text->setCaption(QStringLiteral("opened"));
        text->show();
        f->ctx.elements().AddText(text);
        QCOMPARE(SelectionEditor::of(f->ctx), f->selection);
        QCOMPARE(TextPage::of(f->ctx), f->text);
        QTest::mouseClick(text, Qt::LeftButton);
        QCOMPARE(targets(f->sh()), QList<QWidget *>{text});
        QCOMPARE(f->text->txtText->text(), QStringLiteral("opened"));
        QVERIFY(SetPixelBoundsInModel(f->ctx, text, QRect(QPoint(60, 0), text->size())));
        QVERIFY(f->spinX->value() > 0.0);
    }

    void popupMenuOpensOnARightClick()
    {
        TextLabel *a = f->textAt(QRect(10, 10, 40, 20));
        a->customContextMenuRequested(QPoint(2, 2)); // what a right click on it asks for
        QVERIFY(!f->popup->isVisible());
        f->selection->VyxRotateLabelMouseDown(a, {});
        emit a->customContextMenuRequested(QPoint(2, 2));
        QVERIFY(f->popup->isVisible());
        f->popup->hide();
    }
};
// The class with Q_OBJECT sits in a source file, so the moc output has to be included after it for
// the meta-object code to compile.
MIVORA_TEST(TestSelection)

#include "TestSelection.moc"
