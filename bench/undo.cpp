// Undo and redo on a full cover set (101 texts, 51 pictures, every one on screen):
//  (a) the cost the history adds to every command (taking and comparing the state);
//  (b) undo and redo of a one-element step (a move) and of a step that touches every
//      element (New's clearing), each with the panel painted after it; goal < 20 ms;
//  (c) the memory 100 and 200 steps hold, by the history's own count and by the
//      process's resident size;
//  (d) a keystroke into one of 100 texts on the front cover, through the main window's
//      text box as one command: from the key to the model holding the new caption and
//      the cover repainted (median and worst).
// Usage: bench_undo [folder for the pictures]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchMemory.h"
#include "BenchStart.h"
#include "app/MainWindow.h"
#include "document/CoverFile.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/SelectionEditor.h"
#include "editor/UndoStack.h"
#include "elements/TextLabel.h"
#include "pictures/PictureCache.h"
#include "ui/CommandGuard.h"

namespace {

// Builds the same document on every run, since each value follows from the index or is fixed. The
// texts split 40, 30 and 31 over the Cover values 0, 1 and 3, the pictures 20, 15 and 16. The
// picture names must match those writePhotos saves in the same folder.
CoverDocument fullCover(const QString &folder)
{
    CoverDocument d;
    for (int i = 0; i < 101; ++i) {
        TextSlotRecord &t = d.TextSlots[size_t(i)];
        t.Text = QStringLiteral("Track %1 - Something to sing along to").arg(i + 1);
        // Ten columns and forty rows: text 47 lands at 7.5 cm across and 1.75 cm down. Texts 40
        // apart get the same place, but their Cover values differ, so no two on one cover
        // coincide.
        t.XPosCm = 0.5f + float(i % 10);
        t.YPosCm = 0.25f * float(i % 40);
        // The record holds each position in both units, so the inches are derived from the
        // centimetres and the two cannot disagree.
        t.XPosInches = t.XPosCm / 2.54f;
        t.YPosInches = t.YPosCm / 2.54f;
        t.RealFontSize = 10;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.BackColor = 0xFFFFFF;
        t.Transparent = true;
        t.Cover = i < 40 ? 0 : i < 70 ? 1 : 3;
        t.zoom = 0.75f;
    }
    for (int j = 0; j < 51; ++j) {
        ImageSlotRecord &m = d.ImageSlots[size_t(j)];
        m.ImageFileName = QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(j));
        m.ImageType = 4;
        m.XPosCm = 0.2f * float(j % 20);
        m.YPosCm = 0.3f * float(j % 15);
        m.XPosInches = m.XPosCm / 2.54f;
        m.YPosInches = m.YPosCm / 2.54f;
        m.WidthCm = 3.5f;
        m.HeightCm = 2.5f;
        m.WidthInches = m.WidthCm / 2.54f;
        m.HeightInches = m.HeightCm / 2.54f;
        m.Cover = j < 20 ? 0 : j < 35 ? 1 : 3;
        m.Order = j;
        m.zoom = 0.75f;
    }
    return d;
}

// Stops at the first picture that cannot be saved and returns false, so the caller never measures
// a partly filled cover.
bool writePhotos(const QString &folder)
{
    for (int j = 0; j < 51; ++j) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        QPainter p(&image);
        // The fill covers the whole image, whose pixels start out uninitialised. Stepping the hue
        // by 37 gives all 51 pictures different backgrounds: picture 10 gets 370 % 360 = 10.
        p.fillRect(image.rect(), QColor::fromHsv((j * 37) % 360, 160, 220));
        for (int k = 0; k < 40; ++k)
            p.fillRect(QRect((k * 97) % 1500, (k * 61 + j) % 1100, 120, 90), QColor::fromHsv((k * 53) % 360, 200, 150));
        // The painter has to let go of the image before it is saved.
        p.end();
        if (!image.save(QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(j)), "JPEG", 85))
            return false;
    }
    return true;
}

// Takes a copy, so sorting leaves the caller's samples in order. At least one sample is needed. An
// odd count gives the true middle (index 10 of 21), an even one the upper of the two middle values
// (index 100 of 200).
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the callable once, on this thread, and returns fractional milliseconds: 2,500,000 ns gives
// 2.5. Work it merely queues is not counted.
template <typename F>
double ms(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (const int child = StartBenchmark(argc, argv); child >= 0)
        return child;
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    MivoraApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    if (!writePhotos(folder)) {
        std::fprintf(stderr, "cannot write the photos\n");
        return 1;
    }

    TfrmMivora window;
    window.setEnabled(true);
    window.resize(1200, 900);
    window.show();
    EditorContext &ed = window.editor();
    UndoHistory &history = *UndoHistoryOf(ed);
    const CoverDocument cover = fullCover(folder);
    const double load = ms([&] {
        RunGuarded(&window, [&] {
            ed.elements().setCurrentFileName(QDir(folder).filePath(QStringLiteral("cover.mvf")));
            LoadDocument(ed, cover, ed.elements().CurrentFileName());
            ed.elements().setChanged(false);
        });
        QApplication::processEvents();
    });
    QWidget *front = ed.covers().pnlFrontCover();
    const auto painted = [&] { front->repaint(); };
    painted();
    std::printf("full cover set: %d texts, %d pictures; opened and painted in %.1f ms\n",
                ed.elements().TextCount(), ed.elements().ImageCount(), load);

    // (a)
    std::vector<double> capture;
    for (int i = 0; i < 200; ++i)
        capture.push_back(ms([&] { (void)CaptureCoverState(ed); }));
    std::vector<double> command;
    for (int i = 0; i < 200; ++i)
        command.push_back(ms([&] { RunGuarded(&window, [] {}); }));
    std::printf("(a) state taken in %.3f ms; a command that changes nothing costs %.3f ms\n",
                median(capture), median(command));

    // (b) a move of one text on the front cover.
    std::vector<double> undoMove, redoMove;
    TextLabel *text = ed.elements().TextElement(3);
    for (int i = 0; i < 21; ++i) {
        RunGuarded(&window, [&] {
            text = ed.elements().TextElement(3);
            text->move(text->pos() + QPoint(1, 1));
        });
        undoMove.push_back(ms([&] {
            RunGuarded(&window, [&] { history.undo(); });
            painted();
        }));
        redoMove.push_back(ms([&] {
            RunGuarded(&window, [&] { history.redo(); });
            painted();
        }));
    }
    // New's clearing: every element goes and comes back.
    std::vector<double> undoNew, redoNew, restoreOnly, undoNewWorst;
    const int hitsBefore = DecodedPictureCache::instance().hits();
    const int missesBefore = DecodedPictureCache::instance().misses();
    for (int i = 0; i < 9; ++i) {
        RunGuarded(&window, [&] {
            CommandEvents::nameCommand(QStringLiteral("mnuNew"));
            ed.selection().Clear();
            ed.elements().RemoveAllElements();
        });
        undoNew.push_back(ms([&] {
            // As the menu item runs it: one guarded command.
            const double restore = ms([&] { RunGuarded(&window, [&] { history.undo(); }); });
            restoreOnly.push_back(restore);
            painted();
        }));
        redoNew.push_back(ms([&] {
            RunGuarded(&window, [&] { history.redo(); });
            painted();
        }));
        history.undo();
    }
    const int decodedAgain = DecodedPictureCache::instance().misses() - missesBefore;
    const bool exact = ed.model().document() == [&] {
        RunGuarded(&window, [] {});
        return ed.model().document();
    }();
    std::printf("(b) one-element step: undo %.2f ms, redo %.2f ms (goal < 20)\n", median(undoMove),
                median(redoMove));
    std::printf("    every-element step (New): undo %.2f ms (worst %.2f), redo %.2f ms (goal < 20); "
                "pictures taken from the cache: %d, decoded again: %d\n",
                median(undoNew), *std::max_element(undoNew.begin(), undoNew.end()), median(redoNew),
                DecodedPictureCache::instance().hits() - hitsBefore, decodedAgain);
    std::printf("    of which the rebuild %.2f ms and the paint of the front cover the rest\n", median(restoreOnly));
    std::printf("    decoded-picture cache: %.1f MB\n", double(DecodedPictureCache::instance().bytes()) / 1e6);
    // The same without the cache, for what it saves.
    DecodedPictureCache::instance().setLimit(0);
    std::vector<double> undoNewCold;
    for (int i = 0; i < 3; ++i) {
        RunGuarded(&window, [&] {
            CommandEvents::nameCommand(QStringLiteral("mnuNew"));
            ed.selection().Clear();
            ed.elements().RemoveAllElements();
        });
        undoNewCold.push_back(ms([&] {
            RunGuarded(&window, [&] { history.undo(); });
            painted();
        }));
    }
    DecodedPictureCache::instance().setLimit(DecodedPictureCache::EditorLimit);
    std::printf("    without the picture cache: undo of New %.2f ms, its pictures still being decoded on the "
                "worker threads then (shown later)\n",
                median(undoNewCold));
    if (!exact) {
        std::fprintf(stderr, "the state after undo is not stable\n");
        return 1;
    }

    // (c) steps that each change one text's caption (each a step of its own).
    history.clear();
    const long rssBefore = ProcStatusKb("VmRSS");
    for (int i = 0; i < 200; ++i) {
        RunGuarded(&window, [&] {
            CommandEvents::nameCommand(QStringLiteral("mnuPaste"));
            ed.elements().TextElement(i % 101)->setCaption(QStringLiteral("Changed %1").arg(i));
        });
        if (i == 99)
            std::printf("(c) 100 steps: %.2f MB by the history's count\n", double(history.memoryBytes()) / 1e6);
    }
    std::printf("    200 steps: %.2f MB by the history's count, resident size grew %.2f MB; "
                "limits %d steps, %.0f MB\n",
                double(history.memoryBytes()) / 1e6, double(ProcStatusKb("VmRSS") - rssBefore) / 1024.0,
                UndoHistory::DefaultStepLimit, double(UndoHistory::DefaultMemoryLimit) / 1e6);

    // (d) typing into one text of 100 on the front cover.
    RunGuarded(&window, [&] {
        ed.selection().Clear();
        ed.elements().RemoveAllElements();
        CoverDocument hundred;
        for (int i = 0; i < 100; ++i) {
            TextSlotRecord &t = hundred.TextSlots[size_t(i)];
            t = cover.TextSlots[size_t(i)];
            t.Cover = 0;
            t.XPosInches = 0.45f * float(i % 10);
            t.YPosInches = 0.45f * float(i / 10);
            t.XPosCm = t.XPosInches * 2.54f;
            t.YPosCm = t.YPosInches * 2.54f;
        }
        LoadDocument(ed, hundred, QString());
    });
    QApplication::processEvents();
    auto *box = qobject_cast<QLineEdit *>(ed.pages().txtText());
    SelectionEditor *selection = SelectionEditor::of(ed);
    if (!box || !selection) {
        std::fprintf(stderr, "no text box\n");
        return 1;
    }
    const int slot = 57;
    selection->VyxRotateLabelMouseDown(ed.elements().TextElement(slot), {});
    box->setFocus();
    box->end(false);
    QApplication::processEvents();
    std::vector<double> keystroke;
    bool inStep = true;
    const QString letters = QStringLiteral("the quick brown fox jumps over the lazy dog ");
    for (int i = 0; i < 200; ++i) {
        const QChar c = letters[i % letters.size()];
        keystroke.push_back(ms([&] {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            RunGuarded(&window, [&] { QApplication::sendEvent(box, &press); });
            QApplication::sendEvent(box, &release);
            painted();
        }));
        inStep = inStep && ed.model().text(slot).Text.endsWith(c);
    }
    std::sort(keystroke.begin(), keystroke.end());
    std::printf("(d) keystroke into one of 100 texts, to the model and the repainted cover: median %.2f ms, "
                "95th percentile %.2f ms, worst %.2f ms; model in step after every key: %s\n",
                median(keystroke), keystroke[keystroke.size() * 95 / 100], keystroke.back(), inStep ? "yes" : "no");
    return inStep ? 0 : 1;
}
