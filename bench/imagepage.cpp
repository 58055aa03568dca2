// The image page with three generated 6000 x 4000 photographic JPEGs on the covers, one
// at its natural size, one fitted to the front and one to the back with its spines, each
// figure measured in this one run, compared cases interleaved:
//  (1) inserting each and showing it (waiting for the worker's decode and painting what
//      it gave), against a bare libjpeg decode of what it shows
//      (the visible part at full scale for the natural size, the DCT scale for a fit);
//  (2) the peak resident memory above the empty window while the three are inserted,
//      fitted and shown (VmHWM after a reset, so the generating of the files does not
//      count), and the largest decoding child's peak beside it;
//  (3) a real repaint of the back cover panel with the photo and 40 texts, against the
//      same panel with the photo hidden;
//  (4) with the front photo spread over "front & inside cover", switching between the
//      front and inside tabs (select none, the refit, the repaint), against the same
//      switch with no spread picture.
// Usage: bench_imagepage [folder for the generated files]; runs offscreen unless
// QT_QPA_PLATFORM is set (e.g. under xvfb-run with QT_QPA_PLATFORM=xcb).

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <sys/resource.h>

#include "BenchStart.h"
#include "common/MivoraError.h"
#include "common/CoverGeometry.h"
#include "common/PreferenceStore.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "editor/EditorContext.h"
#include "editor/ImagePage.h"
#include "editor/CoverEditing.h"
#include "editor/SelectionEditor.h"
#include "ui/CommandRegistry.h"
#include <QAction>
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "pictures/JpegDecoder.h"

#include "BenchMemory.h"
#include "BenchPhoto.h"

namespace {

constexpr int kWidth = BenchPhotoWidth;
constexpr int kHeight = BenchPhotoHeight;

// The floor: libjpeg alone at a DCT scale, only the rows and columns of region (in
// scaled pixels), into 32-bit pixels.
void bareDecode(const char *path, int denominator, QRect region)
{
    BareJpegDecode(path, denominator, region.x(), region.y(), region.width(), region.height());
}

void resetPeak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The element decodes on a worker (or in a child): the figures count only once its
// picture is back and painted. Waits for the decode, then paints what came back.
bool settle(PictureElement *e, QWidget *panel)
{
    QElapsedTimer limit;
    limit.start();
    for (;;) {
        QApplication::processEvents();
        if (!e->Picture()->isPending())
            break;
        if (limit.elapsed() > 60000)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    panel->repaint();
    return !e->Picture()->pixmapSize().isEmpty();
}

long childrenPeakKb()
{
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return children.ru_maxrss;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The editor's widgets as the main window lays them out, shown.
struct Editor
{
    QWidget window;
    EditorContext editor;
    UserTabs *pagCover = new UserTabs(&window);
    QWidget *panels[3] = {};
    std::unique_ptr<CommandRegistry> registry;
    SelectionEditor *selection = nullptr;
    ImagePage *page = nullptr;

    Editor()
    {
        const int ppi = ScreenMetrics::pixelsPerInch();
        const TCoverDimensions &d = CoverDimensions();
        const float sizes[3][2] = {{d.FrontCoverWidth, d.FrontCoverHeight},
                                   {d.InsideCoverWidth, d.InsideCoverHeight},
                                   {d.BackCoverWidth, d.BackCoverHeight}};
        for (int i = 0; i < 3; ++i) {
            auto *tab = new QWidget(pagCover);
            panels[i] = new QWidget(tab);
            panels[i]->setAutoFillBackground(true);
            panels[i]->setGeometry(10, 10, InchesToScreenPixels(sizes[i][0], ppi, DefaultCoverZoom),
                                   InchesToScreenPixels(sizes[i][1], ppi, DefaultCoverZoom));
            pagCover->addTab(tab, QStringLiteral("Cover %1").arg(i));
        }
        pagCover->setGeometry(200, 0, 460, 400);
        editor.covers().attach(pagCover, panels[0], panels[1], panels[2], new QWidget(panels[2]),
                               new QWidget(panels[2]));
        auto *pagEdit = new UserTabs(&window);
        pagEdit->setGeometry(0, 0, 190, 330);
        auto *tabText = new QWidget(pagEdit);
        auto *tabImage = new QWidget(pagEdit);
        new QVBoxLayout(tabText);
        new QVBoxLayout(tabImage);
        pagEdit->addTab(tabText, QStringLiteral("Text"));
        pagEdit->addTab(tabImage, QStringLiteral("Image"));
        auto *x = new QDoubleSpinBox(&window);
        auto *y = new QDoubleSpinBox(&window);
        x->setGeometry(0, 340, 100, 24);
        y->setGeometry(0, 370, 100, 24);
        editor.pages().attach(pagEdit, tabText, tabImage, x, y);
        auto *sh = new StretchHandle(panels[1]);
        sh->hide();
        editor.selection().attach(sh, new QWidget(panels[0]));
        registry = std::make_unique<CommandRegistry>(&window);
        for (const char *id : {"btnInsertText", "mnuInsertText", "bntSelectNone", "Selectnone1", "mnuDelete",
                               "mnuBringtofront", "mnuSendtoBack", "mnuLockcomponents", "mnuSelectAll", "mnuPopDelete",
                               "mnuPopBringtoFront", "mnuPopSendtoBack"})
            registry->add(QLatin1String(id), new QAction(&window));
        selection = ConnectCoverEditingCommands(editor, *registry).selection;
        page = new ImagePage(editor, &editor);
        window.resize(680, 420);
        window.show();
        QApplication::processEvents();
    }

    void showCover(int index) { pagCover->setCurrentIndex(index); }
    PictureElement *insert(const QString &file)
    {
        return editor.elements().ImageElement(page->AddImageElement(file));
    }
    // Inserted, then back to its natural size (a photo comes in fitted inside its cover).
    PictureElement *insertAtNaturalSize(const QString &file)
    {
        PictureElement *e = insert(file);
        editor.selection().Clear();
        editor.selection().Add(e);
        page->btnBackToOriginalSizeClick();
        editor.selection().SelectNone();
        return e;
    }
    void fit(PictureElement *e, int item)
    {
        selection->VyxRotateLabelMouseDown(e, Qt::NoModifier);
        page->cmbFitTo()->setCurrentIndex(item);
        page->cmbFitToClick();
    }
    // pagCoverChange as the main window runs it, then the repaint the user sees.
    void switchCover(int index)
    {
        pagCover->setCurrentIndex(index);
        editor.selection().SelectNone();
        editor.RefitFrontInside();
        pagCover->repaint();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (const int child = StartBenchmark(argc, argv); child >= 0)
        return child;
    QApplication app(argc, argv);
    QTemporaryDir temp;
    PreferenceStore::setFileOverride(temp.filePath(QStringLiteral("Mivora.conf")));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();

    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << folder + QStringLiteral("/photo-%1.jpg").arg(i);
        if (!WriteBenchPhoto(files.last().toLocal8Bit().constData(), 12345u + unsigned(i))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(files.last()));
            return 1;
        }
    }
    const int ppi = ScreenMetrics::pixelsPerInch();
    std::printf("%s, %d ppi; three %d x %d baseline JPEGs\n", qPrintable(QGuiApplication::platformName()), ppi,
                kWidth, kHeight);

    auto editor = std::make_unique<Editor>();
    Editor &ed = *editor;
    const QSize front = ed.panels[0]->size();
    const QSize back = ed.panels[2]->size();
    const int dFront = JpegScaleDenominator(kWidth, kHeight, front.width(), front.height());
    const int dBack = JpegScaleDenominator(kWidth, kHeight, back.width(), back.height());
    for (const QString &f : files) // warm the page cache
        bareDecode(f.toLocal8Bit().constData(), 8, QRect(0, 0, kWidth, kHeight));

    // (2) starts here: the empty window is the baseline.
    const long emptyKb = ProcStatusKb("VmRSS");
    resetPeak();

    // (1) each photo inserted and shown; the cases interleaved over the runs.
    const int runs = 7;
    std::vector<double> natural, naturalFloor, fitFront, fitFrontFloor, fitBack, fitBackFloor;
    PictureElement *kept[3] = {};
    bool shownAll = true;
    for (int run = 0; run < runs; ++run) {
        const bool last = run == runs - 1;
        ed.showCover(0);
        QByteArray f0 = files[0].toLocal8Bit(), f1 = files[1].toLocal8Bit(), f2 = files[2].toLocal8Bit();
        PictureElement *a = nullptr;
        natural.push_back(timeMs([&] {
            a = ed.insertAtNaturalSize(files[0]);
            ed.panels[0]->repaint();
            shownAll &= settle(a, ed.panels[0]);
        }));
        naturalFloor.push_back(timeMs([&] { bareDecode(f0.constData(), 1, QRect(QPoint(0, 0), front)); }));
        PictureElement *b = nullptr;
        fitFront.push_back(timeMs([&] {
            b = ed.insert(files[1]);
            ed.fit(b, 1);
            ed.panels[0]->repaint();
            shownAll &= settle(b, ed.panels[0]);
        }));
        fitFrontFloor.push_back(timeMs([&] { bareDecode(f1.constData(), dFront, QRect(0, 0, kWidth, kHeight)); }));
        ed.showCover(0);
        PictureElement *c = nullptr;
        fitBack.push_back(timeMs([&] {
            c = ed.insert(files[2]);
            ed.fit(c, 5);
            ed.panels[2]->repaint();
            shownAll &= settle(c, ed.panels[2]);
        }));
        fitBackFloor.push_back(timeMs([&] { bareDecode(f2.constData(), dBack, QRect(0, 0, kWidth, kHeight)); }));
        ed.editor.selection().SelectNone();
        if (last) {
            kept[0] = a, kept[1] = b, kept[2] = c;
        } else {
            for (PictureElement *e : {a, b, c})
                ed.editor.elements().Remove(e);
        }
    }
    std::printf("(1) natural size: %.1f ms, floor (visible part, 1/1) %.1f ms: ratio %.2f (goal <= 1.25)\n",
                median(natural), median(naturalFloor), median(natural) / median(naturalFloor));
    std::printf("    insert + fit front: %.1f ms, floor 1/%d %.1f ms: ratio %.2f\n", median(fitFront), dFront,
                median(fitFrontFloor), median(fitFront) / median(fitFrontFloor));
    std::printf("    insert + fit back with spines: %.1f ms, floor 1/%d %.1f ms: ratio %.2f\n", median(fitBack),
                dBack, median(fitBackFloor), median(fitBack) / median(fitBackFloor));

    if (!shownAll)
        std::printf("    NOT A CHECK: a photo was not shown within 60 s\n");

    // (2) the decoding children count too: a photo decoded there costs its memory there.
    const long peakKb = ProcStatusKb("VmHWM");
    const long childKb = childrenPeakKb();
    std::printf("(2) peak RSS %.1f MB above the empty window (%.1f MB) with the three photos (goal <= 10); "
                "largest decoder child %.1f MB, together %.1f MB\n",
                (peakKb - emptyKb) / 1024.0, emptyKb / 1024.0, childKb / 1024.0,
                (peakKb - emptyKb + childKb) / 1024.0);
    for (int i = 0; i < 3; ++i)
        std::printf("    photo %d: pixmap %d x %d, decoded copy %d x %d\n", i,
                    kept[i]->Picture()->pixmapSize().width(), kept[i]->Picture()->pixmapSize().height(),
                    kept[i]->Picture()->decodedSize().width(), kept[i]->Picture()->decodedSize().height());

    // (3) the back panel with 40 texts, the photo shown or hidden in turn.
    for (int i = 0; i < 40; ++i) {
        auto *label = new TextLabel(ed.panels[2]);
        label->setZoom(DefaultCoverZoom);
        label->setCaption(QStringLiteral("Track %1 - A song title").arg(i + 1));
        label->setTransparent(true);
        label->setAngle(i % 4 == 3 ? 90 : 360);
        label->move(20 + (i % 2) * 190, (i / 2) * 16);
        label->show();
    }
    ed.showCover(2);
    QApplication::processEvents();
    std::vector<double> withPhoto, withoutPhoto;
    for (int run = 0; run < 400; ++run) {
        const bool shown = run % 2 == 0;
        kept[2]->setVisible(shown);
        QApplication::processEvents();
        (shown ? withPhoto : withoutPhoto).push_back(timeMs([&] { ed.panels[2]->repaint(); }));
    }
    kept[2]->show();
    std::printf("(3) back panel repaint %.3f ms with the photo, %.3f ms without: ratio %.2f (goal <= 1.5)\n",
                median(withPhoto), median(withoutPhoto), median(withPhoto) / median(withoutPhoto));

    // (4) the front photo spread over front and inside, against a plain switch.
    ed.showCover(0);
    ed.fit(kept[1], 3);
    settle(kept[1], ed.panels[0]);
    ed.editor.selection().SelectNone();
    const int builds = ed.page->spreadBuilds();
    std::vector<double> spread, plain;
    for (int run = 0; run < 200; ++run) {
        const bool withSpread = (run / 2) % 2 == 0;
        kept[1]->setFitStyle(withSpread ? fsFrontInside : fsFront);
        kept[1]->setVisible(withSpread);
        (withSpread ? spread : plain).push_back(timeMs([&] { ed.switchCover(run % 2 == 0 ? 1 : 0); }));
    }
    kept[1]->setFitStyle(fsFrontInside);
    std::printf("(4) front/inside switch %.3f ms with the spread, %.3f ms plain: ratio %.2f (goal <= 1.5); "
                "spreads made from the file while switching: %d\n",
                median(spread), median(plain), median(spread) / median(plain), ed.page->spreadBuilds() - builds);
    // (5) a progressive photo at natural size: decoded by a child, only its visible part
    // comes back.
    const QString progressive = folder + QStringLiteral("/photo-progressive.jpg");
    if (!WriteBenchPhoto(progressive.toLocal8Bit().constData(), 999u, true))
        return 1;
    ed.showCover(0);
    QApplication::processEvents();
    const long beforeKb = ProcStatusKb("VmRSS");
    resetPeak();
    PictureElement *p = nullptr;
    QString refused;
    const double shown = timeMs([&] {
        try {
            p = ed.insertAtNaturalSize(progressive);
        } catch (const MivoraError &e) {
            // Over one picture's memory budget (its whole coefficients and the part shown):
            // the insert says so, as the window does.
            refused = e.message();
            return;
        }
        ed.panels[0]->repaint();
        settle(p, ed.panels[0]);
    });
    if (!p) {
        std::printf("(5) progressive at natural size: refused in %.1f ms: %s\n", shown, qPrintable(refused));
        editor.reset();
        PreferenceStore::setFileOverride(QString());
        return 0;
    }
    std::printf("(5) progressive at natural size: shown in %.1f ms, pixmap %d x %d, editor peak %.1f MB above "
                "before, decoder child peak %.1f MB\n",
                shown, p->Picture()->pixmapSize().width(), p->Picture()->pixmapSize().height(),
                (ProcStatusKb("VmHWM") - beforeKb) / 1024.0, childrenPeakKb() / 1024.0);
    editor.reset();
    PreferenceStore::setFileOverride(QString());
    return 0;
}
