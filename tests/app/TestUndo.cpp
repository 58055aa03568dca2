#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "ShownWindow.h"
#include "TestRegistry.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "app/WizardWiring.h"
#include "common/PreferenceStore.h"
#include "document/CoverFile.h"
#include "editor/EditorContext.h"
#include "editor/SelectionEditor.h" // TextPage.h needs it complete
#include "editor/TextPage.h"
#include "editor/AlignmentDialog.h"
#include "editor/ImagePage.h"
#include "ui/Dialogs.h"
#include "wizard/CoverWizard.h"
#include "wizard/WizardPages.h"
#include "editor/ElementRecords.h"
#include "editor/UndoStack.h"
#include "editor/CoverFiles.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/CommandGuard.h"
#include "ui/CommandRegistry.h"

// A session of changes of every kind, each through the path the user takes (a command,
// typing into a box, keys on the handle), then undone step by step and redone.
class TestUndo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMivora> w;

    EditorContext &ed() { return w->editor(); }
    UndoHistory &history() { return *UndoHistoryOf(ed()); }
    QByteArray bytes() { return EncodeCoverFile(ed().model().document()); }
    QAction *act(const char *name) { return w->commands().action(QLatin1String(name)); }

    // A command as a menu item runs it: guarded and named by its component.
    void command(const char *id, const std::function<void()> &body)
    {
        RunGuarded(w.get(), [&] {
            CommandEvents::nameCommand(QLatin1String(id));
            body();
        });
    }

    QString picture(const QString &name, QColor color)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(color);
        const QString path = m_dir.filePath(name);
        image.save(path);
        return path;
    }

    static TextSlotRecord textSlot(const QString &text, float x, float y, quint8 cover = CoverKind::Front)
    {
        TextSlotRecord t;
        t.Text = text;
        t.XPosCm = x;
        t.YPosCm = y;
        t.XPosInches = x / 2.54f;
        t.YPosInches = y / 2.54f;
        t.RealFontSize = 12;
        t.FontSize = 12;
        t.FontName = QStringLiteral("Arial");
        t.FontColor = 0;
        t.BackColor = 0xFFFFFF;
        t.Transparent = true;
        t.Cover = cover;
        t.zoom = 0.75f;
        return t;
    }

    ImageSlotRecord imageSlot(const QString &path, float x, float y, int order)
    {
        ImageSlotRecord i;
        i.ImageFileName = path;
        i.ImageType = 2;
        i.XPosCm = x;
        i.YPosCm = y;
        i.XPosInches = x / 2.54f;
        i.YPosInches = y / 2.54f;
        i.WidthCm = 3;
        i.HeightCm = 2;
        i.WidthInches = 3 / 2.54f;
        i.HeightInches = 2 / 2.54f;
        i.Cover = CoverKind::Front;
        i.Order = order;
        i.zoom = 0.75f;
        return i;
    }

    // Opens a cover the way the files code does: built from the record, then taken as
    // the saved state.
    void open(const CoverDocument &document, const QString &fileName)
    {
        RunGuarded(w.get(), [&] {
            ed().selection().Clear();
            ed().elements().RemoveAllElements();
            ed().elements().setCurrentFileName(fileName);
            LoadDocument(ed(), document, fileName);
            ed().elements().setChanged(false);
        });
    }

    QStringList frontStacking()
    {
        QStringList order;
        for (QObject *child : ed().covers().pnlFrontCover()->children()) {
            const int slot = ed().elements().SlotOf(qobject_cast<QWidget *>(child));
            if (slot >= 0)
                order << (qobject_cast<TextLabel *>(child) ? u't' : u'i') + QString::number(slot);
        }
        return order;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mivora"));
        TestRegistry::setNotifyHook(NotifyAsCommand);
    }
    void cleanupTestCase() { TestRegistry::setNotifyHook({}); }
    void init()
    {
        QVERIFY(ShowMainWindow(w, m_dir));
        ed().covers().pagCover()->setCurrentIndex(0);
    }
    void cleanup()
    {
        CloseMainWindow(w);
    }

    void sessionUndoesToTheOpenedBytesAndRedoesToTheLast()
    {
        CoverDocument doc;
        doc.TextSlots[0] = textSlot(QStringLiteral("Title"), 1, 1);
        doc.TextSlots[1] = textSlot(QStringLiteral("Artist"), 1, 3);
        doc.ImageSlots[0] = imageSlot(picture(QStringLiteral("a.png"), Qt::red), 2, 2, 0);
        doc.ImageSlots[1] = imageSlot(picture(QStringLiteral("b.png"), Qt::blue), 4, 4, 1);
        open(doc, m_dir.filePath(QStringLiteral("cover.mvf")));
        QVERIFY(!history().canUndo());
        QVERIFY(!ed().elements().isChanged());
        QVERIFY(!act("mnuUndo")->isEnabled());

        QList<QByteArray> states{bytes()};
        QStringList names;
        QList<QStringList> stackings{frontStacking()};
        const auto step = [&](const QString &name) {
            QCOMPARE(history().undoName(), name);
            QCOMPARE(act("mnuUndo")->text(), QStringLiteral("&Undo ") + name);
            QVERIFY(bytes() != states.last() || frontStacking() != stackings.last());
            states << bytes();
            stackings << frontStacking();
            names << name;
            QCOMPARE(history().undoCount(), names.size());
        };

        // Insert.
        command("mnuInsertText", [&] {
            TextLabel *e = TextElementFromSlot(textSlot(QStringLiteral("New"), 5, 5), ed().covers());
            ed().elements().AddText(e);
        });
        step(QStringLiteral("Insert Text"));

        // Typing into a box that writes the caption: a run of keys is one step.
        auto *box = new QLineEdit(w.get());
        box->show();
        TextLabel *title = ed().elements().TextElement(0);
        connect(box, &QLineEdit::textEdited, title, [&](const QString &t) {
            if (TextLabel *e = ed().elements().TextElement(0))
                e->setCaption(t);
        });
        box->setText(title->Caption());
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral(" One"));
        QCOMPARE(ed().elements().TextElement(0)->Caption(), QStringLiteral("Title One"));
        step(QStringLiteral("Typing"));

        // Arrow keys on the handle: a run of nudges is one step.
        ed().selection().Add(ed().elements().TextElement(1));
        StretchHandle *sh = ed().selection().SH();
        sh->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(sh, Qt::Key_Right);
        QTest::keyClick(sh, Qt::Key_Down);
        step(QStringLiteral("Move"));

        // Another key run on another element is a step of its own.
        ed().selection().Clear();
        ed().selection().Add(ed().elements().TextElement(0));
        QTest::keyClick(sh, Qt::Key_Left);
        step(QStringLiteral("Move"));

        // Restacking (texts stay above the pictures: a text among the texts).
        command("mnuBringtofront", [&] { ed().model().bringToFront({SlotRef::Text, 0}); });
        step(QStringLiteral("Bring to Front"));

        // A resize of a picture by its size boxes (an unnamed guarded handler).
        RunGuarded(w.get(), [&] {
            PictureElement *e = ed().elements().ImageElement(1);
            e->setWidthCm(5);
            e->setHeightCm(4);
        });
        step(QStringLiteral("Resize"));

        // Change image.
        const QString other = picture(QStringLiteral("c.png"), Qt::green);
        RunGuarded(w.get(), [&] { ed().elements().ImageElement(1)->setImageFileName(other); });
        step(QStringLiteral("Change Image"));

        // Delete, with the deleted element selected before.
        ed().selection().Clear();
        ed().selection().Add(ed().elements().TextElement(1));
        command("mnuDelete", [&] {
            ed().selection().Clear();
            ed().elements().Remove(ed().elements().TextElement(1));
        });
        step(QStringLiteral("Delete"));

        // A command that changes nothing is no step.
        command("mnuCopy", [] {});
        QCOMPARE(history().undoCount(), names.size());

        // New clears the cover set in one step.
        command("mnuNew", [&] {
            ed().selection().Clear();
            ed().elements().RemoveAllElements();
            ed().elements().setCurrentFileName(QString());
            ed().elements().setChanged(false);
        });
        step(QStringLiteral("New"));
        QCOMPARE(ed().elements().TextCount(), 0);

        // Undo all of it, step by step, through the menu item.
        for (int i = names.size() - 1; i >= 0; --i) {
            QCOMPARE(history().undoName(), names[i]);
            act("mnuUndo")->trigger();
            QCOMPARE(bytes(), states[i]);
            QCOMPARE(frontStacking(), stackings[i]);
            QCOMPARE(act("mnuRedo")->text(), QStringLiteral("&Redo ") + names[i]);
        }
        QVERIFY(!history().canUndo());
        QVERIFY(!act("mnuUndo")->isEnabled());
        QCOMPARE(act("mnuUndo")->text(), QStringLiteral("&Undo"));
        // The selection of that time is back: text 1 was selected before the delete.
        act("mnuRedo")->trigger();
        act("mnuRedo")->trigger();
        act("mnuRedo")->trigger();
        QCOMPARE(ed().selection().SelectedElements(), QList<QWidget *>{ed().elements().TextElement(1)});
        // Redo all of it, through the button.
        for (int i = 3; i < names.size(); ++i) {
            act("btnRedo")->trigger();
            QCOMPARE(bytes(), states[i + 1]);
            QCOMPARE(frontStacking(), stackings[i + 1]);
        }
        QVERIFY(!history().canRedo());
        QCOMPARE(bytes(), states.last());
    }

    // The same through the editor's own controls and commands: every kind of change
    // that the editor has, each made as the user makes it.
    void editorCommandsUndoAndRedoExactly()
    {
        TextPage *page = TextPage::of(ed());
        QVERIFY(page);
        CoverDocument doc;
        doc.TextSlots[0] = textSlot(QStringLiteral("Title"), 1, 1);
        doc.TextSlots[1] = textSlot(QStringLiteral("Artist"), 1, 3);
        doc.ImageSlots[0] = imageSlot(picture(QStringLiteral("a.png"), Qt::red), 2, 2, 0);
        ScriptedDialogs dialogs;
        // Opened through the files code, as File > Open does.
        const QString coverFile = m_dir.filePath(QStringLiteral("cover.mvf"));
        WriteCoverFile(doc, coverFile);
        QVERIFY(ed().hasOpenHandler());
        RunGuarded(w.get(), [&] { ed().requestOpen(w.get(), coverFile); });
        QCOMPARE(ed().elements().CurrentFileName(), coverFile);
        QVERIFY(!history().canUndo());
        const QByteArray opened = bytes();

        QList<QByteArray> states{opened};
        QStringList names;
        const auto step = [&](const QString &name) {
            QVERIFY2(bytes() != states.last() || history().undoCount() > names.size(), qPrintable(name));
            QCOMPARE(history().undoCount(), names.size() + 1);
            if (!name.isEmpty())
                QCOMPARE(history().undoName(), name);
            states << bytes();
            names << history().undoName();
        };
        const auto select = [&](QWidget *element) {
            ed().selection().SelectNone();
            QTest::mouseClick(element, Qt::LeftButton, {}, QPoint(2, 2));
            QCOMPARE(ed().selection().SelectedElements(), QList<QWidget *>{element});
        };

        // Insert Text with an empty box waits for the text; typing it makes the element,
        // and the run of keys is one step.
        ed().selection().SelectNone();
        page->txtText->clear();
        act("btnInsertText")->trigger();
        QCOMPARE(history().undoCount(), 0);
        QTest::keyClicks(page->txtText, QStringLiteral("Tracks"));
        QCOMPARE(ed().elements().TextCount(), 3);
        QCOMPARE(ed().elements().TextElement(2)->Caption(), QStringLiteral("Tracks"));
        step(QStringLiteral("Insert"));
        TextLabel *tracks = ed().elements().TextElement(2);

        // A click elsewhere ends the run.
        select(ed().elements().TextElement(1));
        select(tracks);
        // Typing into the selected text: one step for the run.
        QCOMPARE(ed().selection().SelectedElements(), QList<QWidget *>{tracks});
        page->txtText->setFocus();
        page->txtText->end(false);
        QTest::keyClicks(page->txtText, QStringLiteral(" 1-12"));
        QCOMPARE(ed().elements().TextElement(2)->Caption(), QStringLiteral("Tracks 1-12"));
        step(QStringLiteral("Typing"));

        // A property: bold.
        QTest::mouseClick(page->btnBold, Qt::LeftButton);
        step(QString());
        // The font size box.
        page->cmbFontSize->setFocus();
        page->cmbFontSize->lineEdit()->selectAll();
        QTest::keyClicks(page->cmbFontSize, QStringLiteral("20"));
        step(QString());
        // A style pick.
        if (page->cmbStyle->count() > 2) {
            page->cmbStyle->setCurrentIndex(2);
            emit page->cmbStyle->activated(2);
            if (bytes() != states.last())
                step(QString());
        }

        // The X box: typing a new place is one step.
        QDoubleSpinBox *spinX = page->SpinX;
        spinX->setFocus();
        spinX->selectAll();
        QTest::keyClicks(spinX, QStringLiteral("3"));
        QTest::keyClick(spinX, Qt::Key_Enter);
        step(QString());

        // Nudges by the arrow keys on the handle: one step for the run.
        select(ed().elements().TextElement(1));
        StretchHandle *sh = ed().selection().SH();
        sh->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(sh, Qt::Key_Right);
        QTest::keyClick(sh, Qt::Key_Up);
        step(QStringLiteral("Move"));

        // A drag by the handle with the mouse.
        const QPoint from = sh->rect().center();
        QTest::mousePress(sh, Qt::LeftButton, {}, from);
        QTest::mouseMove(sh, from + QPoint(5, 0));
        QTest::mouseMove(sh, from + QPoint(12, 7));
        QTest::mouseRelease(sh, Qt::LeftButton, {}, from + QPoint(12, 7));
        if (bytes() != states.last())
            step(QStringLiteral("Move"));

        // Restacking.
        select(ed().elements().TextElement(0));
        act("mnuSendtoBack")->trigger();
        step(QStringLiteral("Send to Back"));
        select(ed().elements().ImageElement(0));
        act("mnuBringtofront")->trigger();
        if (bytes() != states.last() || history().undoCount() > names.size())
            step(QStringLiteral("Bring to Front"));

        // Cut and paste.
        select(ed().elements().TextElement(1));
        act("btnCut")->trigger();
        QVERIFY(!ed().elements().TextElement(1));
        step(QStringLiteral("Cut"));
        act("btnPaste")->trigger();
        step(QStringLiteral("Paste"));

        // Delete.
        select(ed().elements().TextElement(0));
        act("mnuDelete")->trigger();
        step(QStringLiteral("Delete"));

        // Pictures: insert, size box, fit, change image.
        ImagePage *images = ImagePage::of(ed());
        QVERIFY(images);
        ed().selection().SelectNone();
        dialogs.fileNames = {picture(QStringLiteral("new.png"), Qt::yellow)};
        act("btnImage")->trigger();
        QCOMPARE(ed().elements().ImageCount(), 2);
        step(QStringLiteral("Insert Image"));
        QVERIFY(ed().elements().ImageElement(1));
        select(ed().elements().ImageElement(1));
        // A resize by the handle's corner.
        {
            StretchHandle *handle = ed().selection().SH();
            const QPoint corner = handle->rect().bottomRight() - QPoint(1, 1);
            QTest::mouseMove(handle, corner); // the zone is taken from the hover
            QTest::mousePress(handle, Qt::LeftButton, {}, corner);
            QTest::mouseMove(handle, corner + QPoint(4, 3));
            QTest::mouseMove(handle, corner + QPoint(10, 8));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, corner + QPoint(10, 8));
            step(QStringLiteral("Resize"));
        }
        select(ed().elements().ImageElement(1));
        QDoubleSpinBox *width = images->SpinImgWidth();
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("4"));
        QTest::keyClick(width, Qt::Key_Tab);
        step(QString());
        dialogs.fileNames = {picture(QStringLiteral("other.png"), Qt::cyan)};
        QTest::mouseClick(images->btnChangeImage(), Qt::LeftButton);
        step(QStringLiteral("Change Image"));
        select(ed().elements().ImageElement(1));
        images->cmbFitTo()->setCurrentIndex(1);
        emit images->cmbFitTo()->activated(1);
        step(QStringLiteral("Fit"));

        // Alignment: a direct command on two elements, then the dialog.
        ed().selection().SelectNone();
        select(ed().elements().TextElement(1) ? static_cast<QWidget *>(ed().elements().TextElement(1))
                                              : ed().elements().TextElement(2));
        ed().selection().Add(ed().elements().TextElement(2) ? ed().elements().TextElement(2)
                                                            : ed().elements().TextElement(3));
        QVERIFY(ed().selection().SelectedElements().size() == 2);
        act("btnLeft")->trigger();
        if (bytes() != states.last())
            step(QStringLiteral("Align Left"));
        act("btnBottom")->trigger();
        if (bytes() != states.last())
            step(QStringLiteral("Align Bottom"));
        // The command state follows the selection on its timer, which may have run while a
        // picture was read above.
        QTRY_VERIFY(act("mnuAlign")->isEnabled());
        act("mnuAlign")->trigger();
        auto *dialog = w->findChild<TfrmAlignment *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        dialog->rgHorizontal()->setItemIndex(dialog->rgHorizontal()->items().size() - 1);
        dialog->rgVertical()->setItemIndex(1);
        QTest::mouseClick(dialog->bntOk(), Qt::LeftButton);
        if (bytes() != states.last())
            step(QString());

        // The wizard: starting it clears the cover set as New does (after the question
        // about unsaved changes), and its Finish builds the new one in one step.
        // Made as the application makes it.
        auto *wizard = new TCoverWizard(ed(), w.get());
        wizard->setEditingOps(WizardEditingOpsOf(*w));
        dialogs.answers = {QMessageBox::No};
        act("btnWizard")->trigger();
        step(QStringLiteral("New"));
        wizard->frmWizard1()->txtCDTitle->setText(QStringLiteral("Wizard title"));
        wizard->showPage(3);
        QTest::mouseClick(wizard->frmWizard3()->btnFinish, Qt::LeftButton);
        QVERIFY(ed().elements().TextCount() > 0);
        step(QStringLiteral("Wizard"));
        QCOMPARE(act("mnuUndo")->text(), QStringLiteral("&Undo Wizard"));

        // New clears the cover set, after the question about unsaved changes.
        dialogs.answers = {QMessageBox::No};
        act("mnuNew")->trigger();
        QCOMPARE(ed().elements().TextCount() + ed().elements().ImageCount(), 0);
        step(QStringLiteral("New"));

        const QByteArray last = bytes();
        for (int i = names.size() - 1; i >= 0; --i) {
            QCOMPARE(history().undoName(), names[i]);
            act("mnuUndo")->trigger();
            QCOMPARE(bytes(), states[i]);
            if (names[i] == QLatin1String("Typing")) {
                // The text is selected again and its box shows what it holds now, so
                // typing on goes on from there.
                QCOMPARE(ed().selection().SelectedElements(), QList<QWidget *>{ed().elements().TextElement(2)});
                QCOMPARE(page->txtText->text(), QStringLiteral("Tracks"));
            }
        }
        QCOMPARE(bytes(), opened);
        // Back to the opened file, under its name, unchanged.
        QCOMPARE(ed().elements().CurrentFileName(), coverFile);
        QVERIFY(!ed().elements().isChanged());
        QCOMPARE(w->windowTitle(), QStringLiteral("Mivora - ") + QFileInfo(coverFile).fileName());
        for (int i = 0; i < names.size(); ++i) {
            act("mnuRedo")->trigger();
            QCOMPARE(bytes(), states[i + 1]);
        }
        QCOMPARE(bytes(), last);
        // The new cover set of New, unnamed and unchanged.
        QCOMPARE(ed().elements().CurrentFileName(), QString());
        QVERIFY(!ed().elements().isChanged());
    }

    void changedFollowsUndoBackToTheSavedState()
    {
        CoverDocument doc;
        doc.TextSlots[0] = textSlot(QStringLiteral("Title"), 1, 1);
        open(doc, m_dir.filePath(QStringLiteral("saved.mvf")));
        QSignalSpy changed(&ed().elements(), &ElementStore::changedStateChanged);
        command("mnuDelete", [&] { ed().elements().Remove(ed().elements().TextElement(0)); });
        ed().elements().CheckChanged();
        QVERIFY(ed().elements().isChanged());
        act("btnUndo")->trigger();
        QVERIFY(!ed().elements().isChanged());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(act("btnUndo")->toolTip(), QStringLiteral("Undo"));
        QCOMPARE(act("btnRedo")->toolTip(), QStringLiteral("Redo Delete"));
        act("btnRedo")->trigger();
        QVERIFY(ed().elements().isChanged());

        // Undoing past a save: the cover differs from the file on disk again.
        RunGuarded(w.get(), [&] { ed().elements().setChanged(false); }); // as a save does
        act("btnUndo")->trigger();
        QVERIFY(ed().elements().isChanged());
        QCOMPARE(ed().elements().CurrentFileName(), m_dir.filePath(QStringLiteral("saved.mvf")));
        act("btnRedo")->trigger();
        QVERIFY(!ed().elements().isChanged());
        // Save As names the document anew and keeps the history.
        RunGuarded(w.get(), [&] {
            ed().elements().setCurrentFileName(m_dir.filePath(QStringLiteral("renamed.mvf")));
            ed().elements().setChanged(false);
        });
        QCOMPARE(history().undoCount(), 1);
        act("btnUndo")->trigger();
        QCOMPARE(ed().elements().CurrentFileName(), m_dir.filePath(QStringLiteral("renamed.mvf")));
        QVERIFY(ed().elements().isChanged());

        // A new change after an undo drops what could be redone.
        act("mnuUndo")->trigger();
        command("mnuInsertText", [&] {
            ed().elements().AddText(TextElementFromSlot(textSlot(QStringLiteral("X"), 2, 2), ed().covers()));
        });
        QVERIFY(!history().canRedo());
        QCOMPARE(history().undoCount(), 1);

        // Opening another cover file starts its own history.
        open(doc, m_dir.filePath(QStringLiteral("other.mvf")));
        QVERIFY(!history().canUndo());
    }

    // The pictures "Locate..." found are one step after the open: undo gives the missing
    // paths back, redo the ones found.
    void locatedPicturesAreAStepOfTheirOwn()
    {
        CoverDocument doc;
        doc.TextSlots[0] = textSlot(QStringLiteral("Title"), 1, 1);
        doc.ImageSlots[0] = imageSlot(QStringLiteral("/gone/found.png"), 1, 1, 1);
        doc.ImageSlots[0].ImageType = 0;
        const QString file = m_dir.filePath(QStringLiteral("locate.mvf"));
        WriteCoverFile(doc, file);
        QDir(m_dir.path()).mkpath(QStringLiteral("pics"));
        const QString found = picture(QStringLiteral("pics/found.png"), Qt::blue);
        ScriptedDialogs dialogs;
        dialogs.choices << 1;
        dialogs.fileNames << m_dir.filePath(QStringLiteral("pics"));
        CoverFiles *files = CoverFilesOf(ed());
        QVERIFY(files);
        RunGuarded(w.get(), [&] {
            CommandEvents::nameCommand(QStringLiteral("mnuOpen"));
            QVERIFY(files->open(file));
        });
        const int afterOpen = history().undoCount();
        QTRY_COMPARE(ed().model().image(0).ImageFileName, found);
        QCOMPARE(history().undoCount(), afterOpen + 1);
        QVERIFY(ed().elements().isChanged());
        act("btnUndo")->trigger();
        QCOMPARE(ed().model().image(0).ImageFileName, QStringLiteral("/gone/found.png"));
        QVERIFY(!ed().elements().isChanged());
        act("btnRedo")->trigger();
        QCOMPARE(ed().model().image(0).ImageFileName, found);
    }

    // Undoing New gives the cover back under its name, and the title says so even where
    // neither step changed the changed state (a saved cover, New, Undo).
    void titleFollowsTheNameThatUndoBringsBack()
    {
        CoverDocument doc;
        doc.TextSlots[0] = textSlot(QStringLiteral("Title"), 1, 1);
        const QString file = m_dir.filePath(QStringLiteral("titled.mvf"));
        open(doc, file);
        QCOMPARE(w->windowTitle(), QStringLiteral("Mivora - titled.mvf"));
        act("mnuNew")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("Mivora"));
        QVERIFY(!ed().elements().isChanged());
        act("mnuUndo")->trigger();
        QCOMPARE(ed().elements().CurrentFileName(), file);
        QVERIFY(!ed().elements().isChanged());
        QCOMPARE(w->windowTitle(), QStringLiteral("Mivora - titled.mvf"));
    }

    void shortcutsReachUndoAndRedo()
    {
        command("mnuInsertText", [&] {
            ed().elements().AddText(TextElementFromSlot(textSlot(QStringLiteral("X"), 2, 2), ed().covers()));
        });
        QCOMPARE(ed().elements().TextCount(), 1);
        w->activateWindow();
        w->setFocus();
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed().elements().TextCount(), 0);
        QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ed().elements().TextCount(), 1);
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ed().elements().TextCount(), 1);
        // The keys themselves made no step.
        QCOMPARE(history().undoCount(), 1);
    }

    // The text box drives the elements live: the undo keys pressed there must take back
    // the cover's step, never the box's own typing (which would make a text at 0,0).
    void undoKeysInTheTextBoxActOnTheCover()
    {
        TextPage *page = TextPage::of(ed());
        QVERIFY(page);
        QLineEdit *box = page->txtText;
        const auto focusBox = [&] {
            QApplication::setActiveWindow(w.get());
            box->setFocus(Qt::OtherFocusReason);
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            QCOMPARE(QApplication::focusWidget(), box);
        };
        const auto noTextAtOrigin = [&] {
            const CoverDocument now = ed().model().document();
            for (const TextSlotRecord &t : now.TextSlots)
                QVERIFY2(t.isEmpty() || t.XPosCm != 0 || t.YPosCm != 0, qPrintable(t.Text));
        };

        // Insert > Text, typed, Enter: Ctrl+Z takes the insert back; once more does nothing.
        ed().selection().SelectNone();
        box->clear();
        act("mnuInsertText")->trigger();
        QTest::keyClicks(box, QStringLiteral("Xyz"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(ed().elements().TextCount(), 1);
        const QByteArray typed = bytes();
        focusBox();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed().elements().TextCount(), 0);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed().elements().TextCount(), 0);
        QVERIFY(!history().canUndo());
        // Both redo keys reach the cover's redo.
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(bytes(), typed);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(bytes(), typed);

        // Three selected texts deleted come back, all three where they were.
        CoverDocument doc;
        doc.TextSlots[0] = textSlot(QStringLiteral("One"), 1, 1);
        doc.TextSlots[1] = textSlot(QStringLiteral("Two"), 1, 3);
        doc.TextSlots[2] = textSlot(QStringLiteral("Three"), 1, 5);
        open(doc, m_dir.filePath(QStringLiteral("three.mvf")));
        const QByteArray three = bytes();
        for (int i = 0; i < 3; ++i)
            ed().selection().Add(ed().elements().TextElement(i));
        act("mnuDelete")->trigger();
        QCOMPARE(ed().elements().TextCount(), 0);
        focusBox();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(bytes(), three);
        noTextAtOrigin();

        // File > New, then Ctrl+Z: the previous cover comes back as it was, nothing more.
        act("mnuNew")->trigger();
        QCOMPARE(ed().elements().TextCount(), 0);
        focusBox();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(bytes(), three);
        QCOMPARE(ed().elements().TextCount(), 3);
        noTextAtOrigin();
    }

    // The box's own menu offers the cover's Undo and Redo, not the box's.
    void textBoxMenuUndoesTheCover()
    {
        TextPage *page = TextPage::of(ed());
        QVERIFY(page);
        std::unique_ptr<QMenu> menu(page->textMenu());
        const QList<QAction *> items = menu->actions();
        QVERIFY(items.contains(act("mnuUndo")));
        QVERIFY(items.contains(act("mnuRedo")));
        for (const QAction *item : items) {
            if (item != act("mnuUndo") && item != act("mnuRedo"))
                QVERIFY2(!item->text().contains(QLatin1String("Undo")) && !item->text().contains(QLatin1String("Redo")),
                         qPrintable(item->text()));
        }
        QVERIFY(!items.first()->isSeparator());
    }

    // The screen stacks a panel as the paper prints it: texts over every picture, a
    // picture fitted to the front over the front & inside spread; through every change
    // and its undo and redo.
    void panelsStackAsThePaperPrints()
    {
        ImagePage *page = ImagePage::of(ed());
        QVERIFY(page);
        ScriptedDialogs dialogs;
        CoverDocument doc;
        doc.TextSlots[0] = textSlot(QStringLiteral("Title"), 1, 1);
        doc.ImageSlots[0] = imageSlot(picture(QStringLiteral("a.png"), Qt::red), 2, 2, 0);
        open(doc, m_dir.filePath(QStringLiteral("cover.mvf")));
        QWidget *front = ed().covers().pnlFrontCover();
        TextLabel *title = ed().elements().TextElement(0);
        const auto place = [](QWidget *w) { return w->parentWidget()->children().indexOf(w); };
        const auto textsOnTop = [&] {
            for (QObject *child : front->children()) {
                if (auto *e = qobject_cast<PictureElement *>(child))
                    QVERIFY2(place(title) > place(e), qPrintable(e->ImageFileName()));
            }
        };
        const auto select = [&](QWidget *element) {
            ed().selection().SelectNone();
            QTest::mouseClick(element, Qt::LeftButton, {}, QPoint(2, 2));
            QCOMPARE(ed().selection().SelectedElements(), QList<QWidget *>{element});
        };
        const auto fit = [&](int item) {
            RunGuarded(w.get(), [&] {
                page->cmbFitTo()->setCurrentIndex(item);
                page->cmbFitToClick();
            });
        };

        dialogs.fileNames << picture(QStringLiteral("b.png"), Qt::blue);
        act("mnuInsertImage")->trigger();
        QCOMPARE(ed().elements().ImageCount(), 2);
        textsOnTop();

        select(ed().elements().ImageElement(1));
        dialogs.fileNames << picture(QStringLiteral("c.png"), Qt::green);
        page->btnChangeImage()->click();
        QCOMPARE(ed().elements().ImageElement(1)->ImageFileName(), m_dir.filePath(QStringLiteral("c.png")));
        textsOnTop();

        // Bring to Front restacks a picture among the pictures only, by its Order.
        select(ed().elements().ImageElement(0));
        act("mnuBringtofront")->trigger();
        QVERIFY(ed().elements().ImageElement(0)->Order() > ed().elements().ImageElement(1)->Order());
        QVERIFY(place(ed().elements().ImageElement(0)) > place(ed().elements().ImageElement(1)));
        textsOnTop();

        // The first picture spread over front and inside, then the other fitted to the front.
        select(ed().elements().ImageElement(0));
        fit(3);
        select(ed().elements().ImageElement(1));
        fit(1);
        PictureElement *spread = ed().elements().ImageElement(0);
        PictureElement *fitted = ed().elements().ImageElement(1);
        QCOMPARE(spread->parentWidget(), front);
        QCOMPARE(fitted->parentWidget(), front);
        QVERIFY(place(fitted) > place(spread));
        textsOnTop();

        act("mnuUndo")->trigger();
        textsOnTop();
        QCOMPARE(ed().elements().ImageElement(1)->FitStyle(), fsNone);
        act("mnuRedo")->trigger();
        textsOnTop();
        QVERIFY(place(ed().elements().ImageElement(1)) > place(ed().elements().ImageElement(0)));

        // On the back cover the spine lines stay over a new picture.
        ed().selection().SelectNone();
        ed().covers().pagCover()->setCurrentIndex(2);
        dialogs.fileNames << picture(QStringLiteral("d.png"), Qt::yellow);
        act("mnuInsertImage")->trigger();
        PictureElement *onBack = ed().elements().ImageElement(2);
        QVERIFY(onBack);
        QCOMPARE(onBack->parentWidget(), ed().covers().pnlBackCover());
        QVERIFY(place(ed().covers().LineLeft()) > place(onBack));
        QVERIFY(place(ed().covers().LineRight()) > place(onBack));
    }

    void oldestStepsGoBeyondTheLimit()
    {
        history().setLimits(100, UndoHistory::DefaultMemoryLimit);
        for (int i = 0; i < 130; ++i) {
            command("mnuInsertText", [&] {
                if (TextLabel *e = ed().elements().TextElement(0))
                    e->setCaption(QString::number(i));
                else
                    ed().elements().AddText(TextElementFromSlot(textSlot(QStringLiteral("0"), 2, 2), ed().covers()));
            });
        }
        QCOMPARE(history().undoCount(), 100);
        QVERIFY(history().memoryBytes() < 8 * 1024 * 1024);
        for (int i = 0; i < 100; ++i)
            history().undo();
        QCOMPARE(ed().elements().TextElement(0)->Caption(), QStringLiteral("29"));
        // A memory bound smaller than two states keeps the last step only.
        history().redo();
        history().setLimits(100, 1);
        QCOMPARE(history().undoCount(), 1);
    }
};

MIVORA_TEST(TestUndo)
#include "TestUndo.moc"
