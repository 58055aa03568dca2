#include <QLineEdit>
#include <QTest>

#include <QFile>

#include "EditorFixture.h"
#include "TestRegistry.h"
#include "document/CoverFile.h"
#include "editor/ElementRecords.h"
#include "editor/UndoStack.h"
#include "editor/ViewZoomBinding.h"
#include "ui/CommandGuard.h"

namespace {
// Qt reports a skipped repaint only as a warning: keep them to fail on.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
    if (g_previous)
        g_previous(type, context, message);
}

struct Place
{
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Place &) const = default;
};
char *toString(const Place &p)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3 x %4)").arg(p.x).arg(p.y).arg(p.width).arg(p.height));
}
} // namespace

// The history takes moves made in pixels into the step it records, also when the command
// that ends runs while the window is being painted (an element following its move).
class TestUndoGeometry : public QObject
{
    Q_OBJECT
    std::unique_ptr<EditorFixture> f;
    UndoHistory *history = nullptr;

    QList<Place> places()
    {
        const ElementStore &store = f->ctx.elements();
        QList<Place> list;
        for (int i = 0; i < ElementStore::TextSlots; ++i) {
            if (const TextLabel *t = store.TextElement(i))
                list << Place{t->XPosCm(), t->YPosCm()};
        }
        for (int j = 0; j < ElementStore::ImageSlots; ++j) {
            if (const PictureElement *p = store.ImageElement(j))
                list << Place{p->XPosCm(), p->YPosCm(), p->WidthCm(), p->HeightCm()};
        }
        return list;
    }

private slots:
    void init()
    {
        f = std::make_unique<EditorFixture>();
        history = new UndoHistory(f->ctx, &f->ctx);
        CommandEvents &events = CommandEvents::instance();
        connect(&events, &CommandEvents::commandStarting, history, &UndoHistory::commandStarting);
        connect(&events, &CommandEvents::commandFinished, history, &UndoHistory::commandFinished);
        g_warnings.clear();
        g_previous = qInstallMessageHandler(keepWarnings);
    }
    void cleanup()
    {
        qInstallMessageHandler(g_previous);
        f.reset();
    }

    // A drag of several targets is one step holding every target's move, and painting
    // afterwards changes nothing of it.
    void dragStepHoldsEveryMove_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("two texts") << false;
        QTest::newRow("text under a picture, both widened") << true;
    }
    void dragStepHoldsEveryMove()
    {
        QFETCH(bool, picture);
        TextLabel *a = f->textAt(QRect(10, 10, 40, 20));
        QWidget *b = nullptr;
        if (picture) {
            PictureElement *p = f->pictureAt(QRect(100, 10, 40, 30), 1);
            p->setImageFileName(QStringLiteral("missing.jpg"));
            b = p;
        } else {
            b = f->textAt(QRect(100, 10, 40, 20));
        }
        b->raise();
        f->window->repaint();
        history->clear();
        g_warnings.clear();
        const QList<Place> before = places();

        // Both selected and moved by the handle, as a drag ends: in one command, the
        // mouse release, though each target writes the model on its own.
        f->selection->VyxRotateLabelMouseDown(a, {});
        f->selection->VyxRotateLabelMouseDown(b, Qt::ShiftModifier);
        StretchHandle *sh = f->sh();
        RunGuarded(f->window.get(), [&] {
            sh->SetBounds(sh->x() + 20, sh->y() + 8, sh->width() + (picture ? 16 : 0), sh->height());
        });
        f->window->repaint();
        QVERIFY2(g_warnings.filter(QStringLiteral("Recursive repaint")).isEmpty(), qPrintable(g_warnings.join('\n')));
        const QList<Place> seen = places();
        QVERIFY(seen != before);
        QCOMPARE(history->undoCount(), 1);

        history->undo();
        QCOMPARE(places(), before);
        history->redo();
        QCOMPARE(places(), seen);
    }

    // The handle moves its targets inside the command that records the move, for the
    // arrows and for a drag, so one Undo gives every selected element back exactly, at
    // any view scale: the saved bytes are the opened ones. (No input event is a command
    // of its own here, unlike in the program: the handle's own command holds the move.)
    void handleMoveThenUndoGivesTheOpenedBytes_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<double>("viewZoom");
        for (const char *name : {"sample.mvf", "independent.mvf"})
            for (double zoom : {1.0, 2.0, 0.5})
                QTest::addRow("%s at %g", name, zoom) << QString::fromLatin1(name) << zoom;
    }
    void handleMoveThenUndoGivesTheOpenedBytes()
    {
        QFETCH(QString, fixture);
        QFETCH(double, viewZoom);
        QFile file(qEnvironmentVariable("MIVORA_FIXTURES") + QStringLiteral("/document/") + fixture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray opened = file.readAll();
        const CoverReadResult read = ReadCoverBytes(opened);
        QCOMPARE(read.status, CoverReadStatus::Record);
        BindViewZoom(f->ctx);
        f->ctx.covers().setViewZoom(viewZoom);
        RunGuarded(f->window.get(), [&] {
            LoadDocument(f->ctx, read.document, file.fileName());
            f->ctx.elements().setChanged(false);
        });
        history->clear();
        QCOMPARE(EncodeCoverFile(f->ctx.model().document()), opened);

        int moved = 0;
        const ElementStore &store = f->ctx.elements();
        for (QWidget *panel : {f->ctx.covers().pnlFrontCover(), f->ctx.covers().pnlInsideCover(),
                               f->ctx.covers().pnlBackCover()}) {
            f->ctx.covers().pagCover()->setCurrentWidget(panel->parentWidget());
            // Every element of the cover that the handle may move, selected together.
            const auto selectAll = [&] {
                f->selection->pnlFrontCoverClick();
                for (QObject *child : panel->children()) {
                    auto *e = qobject_cast<CoverElement *>(child);
                    auto *picture = qobject_cast<PictureElement *>(child);
                    if (e && store.SlotOf(e) >= 0 && (!picture || picture->FitStyle() == fsNone))
                        f->selection->VyxRotateLabelMouseDown(e, f->sh()->HasTargets() ? Qt::ShiftModifier : Qt::NoModifier);
                }
                return f->sh()->HasTargets();
            };
            if (!selectAll())
                continue;
            // One step, and its Undo gives the opened bytes back.
            const auto undoneOnce = [&] {
                const bool changed = EncodeCoverFile(f->ctx.model().document()) != opened;
                const int steps = history->undoCount();
                history->undo();
                history->clear();
                ++moved;
                return changed && steps == 1 && EncodeCoverFile(f->ctx.model().document()) == opened;
            };
            // One pixel, and with Shift one step in the unit.
            for (Qt::KeyboardModifier shift : {Qt::NoModifier, Qt::ShiftModifier})
                for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
                    StretchHandle *sh = f->sh();
                    QVERIFY(!sh->Locked());
                    sh->setFocus();
                    QTest::keyClick(sh, key, shift);
                    QVERIFY2(undoneOnce(), qPrintable(QStringLiteral("key 0x%1, modifiers 0x%2")
                                                          .arg(int(key), 0, 16)
                                                          .arg(int(shift), 0, 16)));
                    QVERIFY(selectAll());
                }
            StretchHandle *sh = f->sh();
            const QPoint from = sh->mapFromParent(sh->TargetAt(0)->geometry().center());
            QTest::mousePress(sh, Qt::LeftButton, {}, from);
            QTest::mouseMove(sh, from + QPoint(7, 5));
            QTest::mouseRelease(sh, Qt::LeftButton, {}, from + QPoint(7, 5));
            QVERIFY2(undoneOnce(), "drag");
        }
        QVERIFY(moved >= 9);
        QVERIFY(!f->ctx.elements().isChanged());
    }

    // An element is a view: a move of its pixels (by anyone but an edit) and its paints
    // write nothing back, so neither the values, the cover nor the history change.
    void pixelsMovedByHandAreNoEdit_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("text") << false;
        QTest::newRow("picture") << true;
    }
    void pixelsMovedByHandAreNoEdit()
    {
        QFETCH(bool, picture);
        CoverElement *e = picture ? static_cast<CoverElement *>(f->pictureAt(QRect(10, 10, 40, 30), 1))
                                 : f->textAt(QRect(10, 10, 40, 20));
        f->window->repaint();
        history->clear();
        f->ctx.elements().setChanged(false);
        const CoverDocument before = f->ctx.model().document();
        const float x = e->XPosInches();
        e->setGeometry(e->geometry().translated(30, 5).adjusted(0, 0, 7, 3));
        f->window->repaint();
        e->grab();
        RunGuarded(f->window.get(), [] {});
        QCOMPARE(e->XPosInches(), x);
        QVERIFY(f->ctx.model().document() == before);
        QCOMPARE(history->undoCount(), 0);
        QVERIFY(!f->ctx.elements().isChanged());
    }
};

MIVORA_TEST(TestUndoGeometry)
#include "TestUndoGeometry.moc"
