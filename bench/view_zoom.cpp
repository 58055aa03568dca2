// The view's zoom on the real main window: a zoom step (300 % <-> 400 %) to the repainted
// front panel with three 6000 x 4000 photos and 40 texts on it, how long until the photos
// are decoded for the new size, and a pointer move to the repainted panel while a text is
// dragged with snapping on among 100 elements. Prints the figures; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchStart.h"
#include "BenchMemory.h"
#include "BenchPhoto.h"
#include "app/MainWindow.h"
#include "common/CoverGeometry.h"
#include "common/PreferenceStore.h"
#include "common/Units.h"
#include "document/CoverDocument.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/CommandGuard.h"

namespace {
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

TextSlotRecord text(int i, float x, float y)
{
    TextSlotRecord t;
    t.Text = QStringLiteral("Track %1 - a title of some length").arg(i);
    t.XPosCm = x;
    t.YPosCm = y;
    t.XPosInches = CmToInches(x);
    t.YPosInches = CmToInches(y);
    t.RealFontSize = 9;
    t.FontSize = 7;
    t.FontName = QStringLiteral("Liberation Sans");
    t.Transparent = true;
    t.Cover = CoverKind::Front;
    t.zoom = DefaultCoverZoom;
    return t;
}

bool picturesPending(EditorContext &ed)
{
    for (int i = 0; i < ImageSlotCount; ++i)
        if (PictureElement *e = ed.elements().ImageElement(i); e && e->Picture()->isPending())
            return true;
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    if (const int child = StartBenchmark(argc, argv); child >= 0)
        return child;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    PreferenceStore::setFileOverride(dir.filePath(QStringLiteral("bench.conf")));

    CoverDocument doc;
    for (int i = 0; i < 3; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        if (!WriteBenchPhoto(qPrintable(path), 100u + unsigned(i)))
            return 1;
        ImageSlotRecord p;
        p.ImageFileName = path;
        p.ImageType = 2;
        // Nearly the cover's width, overlapping: at 400 % each needs a finer decode
        // than at 100 %.
        p.XPosCm = 0.5f;
        p.YPosCm = 0.5f + 1.5f * i;
        p.XPosInches = CmToInches(p.XPosCm);
        p.YPosInches = CmToInches(p.YPosCm);
        p.WidthCm = 11.0f;
        p.HeightCm = 7.33f;
        p.WidthInches = CmToInches(p.WidthCm);
        p.HeightInches = CmToInches(p.HeightCm);
        p.Cover = CoverKind::Front;
        p.Order = i;
        p.zoom = DefaultCoverZoom;
        doc.ImageSlots[size_t(i)] = p;
    }
    for (int i = 0; i < 40; ++i)
        doc.TextSlots[size_t(i)] = text(i, 0.3f + 6.0f * (i % 2), 3.5f + 0.2f * (i / 2));

    TfrmMivora w;
    w.setEnabled(true);
    w.resize(1200, 900);
    w.show();
    for (int i = 0; i < 50 && !w.isVisible(); ++i)
        QApplication::processEvents();
    QApplication::processEvents();
    EditorContext &ed = w.editor();
    RunGuarded(&w, [&] { LoadDocument(ed, doc, QString()); });
    QWidget *panel = ed.covers().pnlFrontCover();

    const auto settle = [&] {
        QElapsedTimer t;
        t.start();
        while (picturesPending(ed) && t.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return t.nsecsElapsed() / 1e6;
    };
    settle();
    QApplication::processEvents();
    const long restKb = ProcStatusKb("VmRSS");
    QElapsedTimer cold;
    cold.start();
    w.zoomTo(4.0);
    panel->repaint();
    const double coldStep = cold.nsecsElapsed() / 1e6;
    const double coldSharp = coldStep + settle();
    std::printf("first step 100 %% -> 400 %% (nothing cached at 400 %%): step %.2f ms, photos decoded after %.1f ms\n",
                coldStep, coldSharp);

    std::vector<double> steps, sharp;
    for (int i = 0; i < 30; ++i) {
        const double to = i % 2 ? 4.0 : 3.0;
        QElapsedTimer t;
        t.start();
        w.zoomTo(to);
        panel->repaint();
        steps.push_back(t.nsecsElapsed() / 1e6);
        const double wait = settle();
        sharp.push_back(steps.back() + wait);
    }
    std::printf("zoom step 300 %% <-> 400 %% to the repainted panel, 3 photos and 40 texts: median %.2f ms (goal 16)\n",
                median(steps));
    std::printf("photos decoded for the new zoom after the step (picture cache warm): median %.1f ms (goal 300)\n", median(sharp));
    QApplication::processEvents();
    const long zoomedKb = ProcStatusKb("VmRSS");
    std::printf("resident at 400 %% with the photos sharp: %.1f MB above the same cover at 100 %% (%.1f MB; goal 40)\n",
                (zoomedKb - restKb) / 1024.0, restKb / 1024.0);

    // Dragging among 100 elements with snapping on.
    CoverDocument many;
    for (int i = 0; i < 100; ++i)
        many.TextSlots[size_t(i)] = text(i, 0.2f + 3.0f * (i % 4), 0.2f + 0.45f * (i / 4));
    RunGuarded(&w, [&] {
        ed.selection().Clear();
        ed.elements().RemoveAllElements();
        LoadDocument(ed, many, QString());
    });
    w.zoomTo(2.0);
    QApplication::processEvents();
    ed.selection().Add(ed.elements().TextElement(50));
    StretchHandle *sh = ed.selection().SH();
    const QPoint from = sh->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), sh->mapToGlobal(QPointF(from)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sh, &press);
    std::vector<double> moves;
    for (int i = 1; i <= 400; ++i) {
        const QPoint at = from + QPoint((i % 80) - 40, (i % 50) - 25);
        QElapsedTimer t;
        t.start();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), sh->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sh, &move);
        panel->repaint();
        moves.push_back(t.nsecsElapsed() / 1e6);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(from), sh->mapToGlobal(QPointF(from)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sh, &release);
    std::printf("pointer move to the repainted panel while dragging with snapping among 100 texts: median %.2f ms (goal 4)\n",
                median(moves));
    ed.elements().setChanged(false);
    return 0;
}
