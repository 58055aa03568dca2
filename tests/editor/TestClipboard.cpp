#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

#include "EditorFixture.h"
#include "TestRegistry.h"
#include "document/MivoraData.h"
#include "editor/Clipboard.h"
#include "editor/EditorContext.h"
#include "elements/StretchHandle.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/Dialogs.h"

namespace {
// An editor as the main window makes it: three cover tabs, the handle and band, the
// text box, and the clipboard with its commands on actions named as the menu items.
struct Editor
{
    QWidget window;
    UserTabs *tabs = new UserTabs(&window);
    QWidget *front = new QWidget;
    QWidget *inside = new QWidget;
    QWidget *back = new QWidget;
    QLineEdit *txtText = new QLineEdit(&window);
    EditorContext ed;
    // Declared after ed because members are initialised in that order and of() takes ed. The menu
    // actions below work on this same object, so hooks set on clip by a test take effect in the
    // commands.
    ElementClipboard &clip = ElementClipboard::of(ed);
    QAction *mnuCopy = new QAction(&window);
    QAction *mnuCut = new QAction(&window);
    QAction *mnuPaste = new QAction(&window);

    Editor()
    {
        tabs->addTab(front, QStringLiteral("CD Front Cover"));
        tabs->addTab(inside, QStringLiteral("CD Inside Cover"));
        tabs->addTab(back, QStringLiteral("CD Back Cover"));
        tabs->setGeometry(0, 30, 700, 560);
        txtText->setGeometry(0, 0, 200, 24);
        ed.covers().attach(tabs, front, inside, back, new QWidget(back), new QWidget(back));
        ed.selection().attach(new StretchHandle(front), new QWidget(front));
        ed.pages().setTextControls(txtText);
        mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
        mnuCut->setObjectName(QStringLiteral("mnuCut"));
        mnuPaste->setObjectName(QStringLiteral("mnuPaste"));
        mnuCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
        for (QAction *a : {mnuCopy, mnuCut, mnuPaste})
            window.addAction(a);
        QObject::connect(mnuCopy, &QAction::triggered, mnuCopy, [this] { clip.copySelection(false); });
        QObject::connect(mnuCut, &QAction::triggered, mnuCut, [this] { clip.copySelection(true); });
        QObject::connect(mnuPaste, &QAction::triggered, mnuPaste, [this] { clip.mnuPasteClick(); });
        window.resize(700, 600);
        window.show();
    }

    TextLabel *text(const QString &caption, float xCm, float yCm, QWidget *panel = nullptr,
                          int slot = -1)
    {
        auto *e = new TextLabel(panel ? panel : front);
        e->setZoom(ed.covers().CoverZoom());
        e->setCaption(caption);
        e->setRealFontSize(14);
        e->setXPosCm(xCm);
        e->setYPosCm(yCm);
        e->show();
        ed.elements().AddText(e, slot);
        return e;
    }
    PictureElement *picture(const QString &file, float xCm, float yCm, int slot = -1)
    {
        auto *e = new PictureElement(front);
        e->setZoom(ed.covers().CoverZoom());
        e->setImageFileName(file);
        e->Picture()->LoadFromFile(file);
        e->setStretch(true);
        e->setXPosCm(xCm);
        e->setYPosCm(yCm);
        e->setWidthCm(3);
        e->setHeightCm(2);
        e->show();
        ed.elements().AddImage(e, slot);
        return e;
    }
    void select(const QList<QWidget *> &elements)
    {
        ed.selection().Clear();
        for (QWidget *e : elements)
            ed.selection().Add(e);
    }
    QList<QWidget *> pasted(const QList<QWidget *> &before) const
    {
        QList<QWidget *> now;
        for (int i = 0; i < ElementStore::TextSlots; ++i) {
            if (QWidget *e = ed.elements().TextElement(i); e && !before.contains(e))
                now << e;
        }
        for (int i = 0; i < ElementStore::ImageSlots; ++i) {
            if (QWidget *e = ed.elements().ImageElement(i); e && !before.contains(e))
                now << e;
        }
        return now;
    }
};

// qFail records the failure but does not leave the calling test, so an empty block is returned and
// the comparisons after it can still run.
TMivoraData clipboardBlock()
{
    const std::optional<TMivoraData> block = ElementClipboard::GetElementBlock();
    if (!block)
        QTest::qFail("no element block on the clipboard", __FILE__, __LINE__);
    return block.value_or(TMivoraData{});
}

// Places raw bytes under the element type, past the encoder, to imitate a foreign or damaged
// block. The clipboard takes ownership of the QMimeData.
void putBytes(const QByteArray &bytes)
{
    auto *data = new QMimeData;
    data->setData(ElementMimeType, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}
} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_png;
    // Made anew for each test, so calls holds only the messages of that test.
    std::unique_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void initTestCase()
    {
        // One flat colour keeps every pixel red however the picture is scaled, and a single pixel
        // can be checked later.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        m_png = m_dir.filePath(QStringLiteral("red.png"));
        QVERIFY(image.save(m_png));
    }
    void init()
    {
        m_dialogs = std::make_unique<ScriptedDialogs>();
        // Otherwise a block left by the test before could make a paste succeed without any copy.
        QGuiApplication::clipboard()->clear();
    }
    // Ends the old dialogs before init makes new ones; assigning over them would build the new
    // object first and destroy the old one after it.
    void cleanup() { m_dialogs.reset(); }

    void copyPutsTheSelectionInOrderWithAPictureAndItsTexts()
    {
        Editor e;
        auto *a = e.text(QStringLiteral("Title"), 1, 1);
        auto *p = e.picture(m_png, 2, 3);
        auto *b = e.text(QStringLiteral("Author"), 4, 5);
        e.select({a, p, b});
        e.mnuCopy->trigger();
        const TMivoraData block = clipboardBlock();
        // Each element takes one place in the block, and its record lies at that same index in the
        // array of its kind. The picture is second, so it is in ImageSlots[1], while TextSlots[1]
        // and ImageSlots[0] stay empty.
        QCOMPARE(block.Count, 3);
        QCOMPARE(block.TextCount, 2);
        QCOMPARE(block.ImageCount, 1);
        QCOMPARE(block.Kinds[0], BlockKindText);
        QCOMPARE(block.Kinds[1], BlockKindImage);
        QCOMPARE(block.Kinds[2], BlockKindText);
        QCOMPARE(block.TextSlots[0].Text, QStringLiteral("Title"));
        QCOMPARE(block.ImageSlots[1].ImageFileName, m_png);
        QCOMPARE(block.TextSlots[2].Text, QStringLiteral("Author"));
        QVERIFY(block.TextSlots[1].isEmpty() && block.ImageSlots[0].isEmpty());
        QCOMPARE(block.TextSlots[2].XPosCm, 4.0f);
        QCOMPARE(block.ImageSlots[1].WidthCm, 3.0f);

        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        // The encoded block has a fixed size, however few elements it carries.
        QCOMPARE(data->data(ElementMimeType).size(), MivoraDataSize);
        // The texts are joined in selection order, one per line; the picture between them adds no
        // line.
        QCOMPARE(data->text(), QStringLiteral("Title\nAuthor"));
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        // The picture on the clipboard covers just the rectangle around the three elements, not
        // the whole panel.
        const QRect bounds = a->geometry() | p->geometry() | b->geometry();
        QCOMPARE(picture.size(), bounds.size());
        // The picture element is drawn where it lies.
        const QPoint inPicture = p->geometry().center() - bounds.topLeft();
        QCOMPARE(picture.pixelColor(inPicture), QColor(Qt::red));
        QVERIFY(!e.ed.elements().isChanged()); // a copy changes nothing
    }

    // Texts, font names and picture paths the record cannot hold come back whole from
    // the clipboard, while the block itself stays what a reader of the block alone knows.
    void wholeStringsSurviveCopyAndPaste()
    {
        Editor e;
        const QString polish = QStringLiteral("Zażółć gęślą jaźń");
        const QString greek = QStringLiteral("Καλημέρα κόσμε");
        const QString russian = QStringLiteral("Съешь же ещё этих булок");
        const QString longCaption = QStringLiteral("Side A, ").repeated(40); // 320 characters
        const QString photo = m_dir.filePath(QStringLiteral("Zdjęcie żółte.png"));
        QVERIFY(QFile::copy(m_png, photo));
        QList<QWidget *> copied{e.text(polish, 1, 1), e.text(greek, 1, 2), e.text(russian, 1, 3),
                                e.text(longCaption, 1, 4)};
        auto *face = e.text(QStringLiteral("Face"), 1, 5);
        QFont f = face->font();
        f.setFamily(QStringLiteral("Шрифт без имени"));
        face->setFont(f);
        copied << face << e.picture(photo, 3, 3);
        e.select(copied);
        e.mnuCopy->trigger();
        const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(ElementMimeType);
        QVERIFY(bytes.size() > MivoraDataSize);
        // The block alone is the record's rendering, as before.
        QCOMPARE(DecodeMivoraData(bytes).TextSlots[0].Text, QStringLiteral("Za?ó?? g??l? ja??"));
        QCOMPARE(DecodeMivoraData(bytes).TextSlots[3].Text.size(), 255);

        e.tabs->setCurrentIndex(2);
        e.mnuPaste->trigger();
        const QList<QWidget *> made = e.pasted(copied);
        QCOMPARE(made.size(), copied.size());
        const QStringList captions{polish, greek, russian, longCaption, QStringLiteral("Face")};
        for (int i = 0; i < captions.size(); ++i) {
            auto *t = qobject_cast<TextLabel *>(made[i]);
            QVERIFY(t);
            QCOMPARE(t->Caption(), captions[i]);
            QCOMPARE(t->parentWidget(), e.back);
        }
        QCOMPARE(qobject_cast<TextLabel *>(made[4])->data().FontFamily, QStringLiteral("Шрифт без имени"));
        auto *picture = qobject_cast<PictureElement *>(made[5]);
        QVERIFY(picture);
        QCOMPARE(picture->ImageFileName(), photo);
        QVERIFY2(m_dialogs->calls.isEmpty(), qPrintable(m_dialogs->calls.join(QLatin1Char('\n')))); // found
    }

    void theTextBoxCopiesAndCutsOnlyItsSelectedText()
    {
        Editor e;
        // An element is selected as well, so there is something the copy could wrongly take
        // instead of the word.
        e.select({e.text(QStringLiteral("On the cover"), 1, 1)});
        e.window.activateWindow();
        // Focus and key presses only arrive reliably in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        e.txtText->setFocus();
        e.txtText->setText(QStringLiteral("Hello world"));
        // Five characters from position 6 are "world".
        e.txtText->setSelection(6, 5);
        QTest::keyClick(e.txtText, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("world"));
        QVERIFY(!ElementClipboard::GetElementBlock());
        // Emptied so that the next check cannot pass on what the key press left behind.
        QGuiApplication::clipboard()->clear();
        e.mnuCopy->trigger(); // the menu item alike
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("world"));
        QVERIFY(!ElementClipboard::GetElementBlock());
        e.mnuCut->trigger();
        QCOMPARE(e.txtText->text(), QStringLiteral("Hello "));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("world"));
        // The cut took only the word; the selected element is untouched.
        QVERIFY(e.ed.selection().HasSelection());
    }

    void pasteOntoTheBackKeepsTheCoordinatesAndSelectsAll()
    {
        Editor e;
        auto *a = e.text(QStringLiteral("One"), 1.5f, 2.5f);
        auto *b = e.text(QStringLiteral("Two"), 6, 7);
        e.select({a, b});
        e.mnuCopy->trigger();
        e.tabs->setCurrentIndex(2);
        int clicks = 0;
        e.clip.ElementMouseDown = [&clicks](QWidget *) { ++clicks; };
        e.mnuPaste->trigger();
        const QList<QWidget *> made = e.pasted({a, b});
        QCOMPARE(made.size(), 2);
        QCOMPARE(e.tabs->currentIndex(), 2);
        QCOMPARE(e.ed.selection().SelectedElements(), made);
        QCOMPARE(clicks, 0); // only a single pasted element is clicked
        const QList<TextLabel *> sources{a, b};
        for (int i = 0; i < 2; ++i) {
            auto *p = qobject_cast<TextLabel *>(made[i]);
            QVERIFY(p);
            QCOMPARE(p->parentWidget(), e.back);
            QCOMPARE(p->Caption(), sources[i]->Caption());
            QCOMPARE(p->XPosCm(), sources[i]->XPosCm());
            QCOMPARE(p->YPosInches(), sources[i]->YPosInches());
            QCOMPARE(p->pos(), sources[i]->pos());
            QCOMPARE(p->RealFontSize(), 14);
            QCOMPARE(p->ArrayIndex(), e.ed.elements().SlotOf(p));
        }
        QVERIFY(e.ed.elements().isChanged());
    }

    void eachPasteOntoItsOwnCoverLiesHalfACentimetreFurther()
    {
        Editor e;
        auto *a = e.text(QStringLiteral("One"), 1.5f, 2.5f);
        e.select({a});
        e.mnuCopy->trigger();
        QList<QWidget *> before{a};
        const auto pasteOnce = [&] {
            e.mnuPaste->trigger();
            const QList<QWidget *> made = e.pasted(before);
            before += made;
            return made.size() == 1 ? qobject_cast<TextLabel *>(made.front()) : nullptr;
        };
        const TextLabel *first = pasteOnce();
        QVERIFY(first);
        QCOMPARE(first->XPosCm(), 2.0f);
        QCOMPARE(first->YPosCm(), 3.0f);
        QVERIFY(qAbs(first->XPosInches() - 2.0f / 2.54f) < 1e-5f);
        const TextLabel *second = pasteOnce();
        QVERIFY(second);
        QCOMPARE(second->XPosCm(), 2.5f);
        QCOMPARE(second->YPosCm(), 3.5f);
        e.tabs->setCurrentIndex(2);
        const TextLabel *onBack = pasteOnce();
        QVERIFY(onBack);
        QCOMPARE(onBack->XPosCm(), 1.5f);
        QCOMPARE(onBack->YPosCm(), 2.5f);
        // What was cut goes back where it was.
        e.tabs->setCurrentIndex(0);
        e.select({a});
        e.mnuCut->trigger();
        e.mnuPaste->trigger();
        const QList<QWidget *> put = e.ed.selection().SelectedElements();
        QCOMPARE(put.size(), 1);
        QCOMPARE(qobject_cast<TextLabel *>(put.front())->XPosCm(), 1.5f);
    }

    void theElementMenuCopiesTheElementWhileTheTextBoxHasTheFocus()
    {
        Editor e;
        auto *a = e.text(QStringLiteral("Element"), 1, 1);
        e.select({a});
        e.txtText->setText(QStringLiteral("box"));
        e.txtText->selectAll();
        e.txtText->setFocus();
        e.clip.copySelection(false, true); // as the element menu's Copy
        QCOMPARE(clipboardBlock().TextCount, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Element"));
    }

    void oneElementPastedIsClickedAndLockedAsTheMenuSays()
    {
        Editor e;
        auto *a = e.text(QStringLiteral("Alone"), 1, 1);
        e.select({a});
        e.mnuCopy->trigger();
        QList<QWidget *> clicked;
        // Unlocks the handle on purpose. The last check then passes only if the paste applies the
        // menu's lock state after the click and not before.
        e.clip.ElementMouseDown = [&](QWidget *w) {
            clicked << w;
            e.ed.selection().SH()->setLocked(false); // as a click may leave it
        };
        e.clip.LockChecked = [] { return true; };
        e.mnuPaste->trigger();
        const QList<QWidget *> made = e.pasted({a});
        QCOMPARE(made.size(), 1);
        QCOMPARE(clicked, made);
        QCOMPARE(e.ed.selection().SelectedElements(), made);
        QVERIFY(e.ed.selection().SH()->Locked());
    }

    void aPastedPictureHasNoFitAndTheNextOrder()
    {
        Editor e;
        auto *shown = e.picture(m_png, 0, 0);
        shown->setOrder(1);
        auto *p = e.picture(m_png, 1, 1);
        p->setFitStyle(fsFrontInside);
        p->setOrder(0);
        e.select({p});
        e.mnuCopy->trigger();
        QCOMPARE(clipboardBlock().ImageSlots[0].FitStyle, quint8(fsFrontInside));
        e.mnuPaste->trigger();
        const QList<QWidget *> made = e.pasted({shown, p});
        QCOMPARE(made.size(), 1);
        auto *pasted = qobject_cast<PictureElement *>(made[0]);
        QCOMPARE(pasted->FitStyle(), fsNone);
        QCOMPARE(pasted->Order(), 2);
        QCOMPARE(pasted->ImageFileName(), m_png);
        QCOMPARE(pasted->WidthCm(), 3.0f);
        QVERIFY(!pasted->Picture()->isEmpty());
        QVERIFY(m_dialogs->calls.isEmpty());
    }

    void pasteTakesTheFreeTextSlot_data()
    {
        QTest::addColumn<int>("shownBefore"); // slots 0 .. shownBefore - 1 hold shown texts
        QTest::addColumn<int>("hiddenSlot");  // -1: none
        QTest::addColumn<int>("expected");
        // The texts fill slots 0 to 48, and 49 is the first free one.
        QTest::newRow("slot 49") << 49 << -1 << 49;
        // A hidden element counts as free: slot 3 is taken before the empty slot 49, and the
        // hidden text is replaced.
        QTest::newRow("hidden slot 3") << 49 << 3 << 3;
        // With 0 to 49 taken the search must go on to 50 and not stop after the first fifty.
        QTest::newRow("first 50 taken") << 50 << -1 << 50;
    }
    void pasteTakesTheFreeTextSlot()
    {
        QFETCH(int, shownBefore);
        QFETCH(int, hiddenSlot);
        QFETCH(int, expected);
        Editor e;
        QList<QWidget *> before;
        for (int i = 0; i < shownBefore; ++i)
            before << e.text(QStringLiteral("t%1").arg(i), 0, 0, nullptr, i);
        if (hiddenSlot >= 0)
            e.ed.elements().TextElement(hiddenSlot)->hide();
        // The source sits at 60, beyond every expected slot, so it does not disturb the search for
        // a free one.
        auto *source = e.text(QStringLiteral("Copied"), 2, 2, nullptr, 60);
        before << source;
        e.select({source});
        e.mnuCopy->trigger();
        e.mnuPaste->trigger();
        // By caption: the replaced hidden element's memory may be reused.
        QList<int> copies;
        for (int i = 0; i < ElementStore::TextSlots; ++i) {
            if (auto *t = e.ed.elements().TextElement(i); t && t->Caption() == QLatin1String("Copied"))
                copies << i;
        }
        // Slot 60 is the source itself, so exactly one copy was made, and in the expected place.
        QCOMPARE(copies, (QList<int>{expected, 60}));
        QCOMPARE(e.ed.elements().TextElement(expected)->ArrayIndex(), expected);
        QVERIFY(e.ed.elements().TextElement(expected)->isVisible());
        // The shown texts, the source and the copy. With a hidden text the copy takes over its
        // place and adds nothing: 49 + 1 = 50, against 49 + 1 + 1 = 51 without one.
        QCOMPARE(e.ed.elements().TextCount(), shownBefore + 1 + (hiddenSlot >= 0 ? 0 : 1));
    }

    void cutTakesTheElementsAwayAsAChange()
    {
        Editor e;
        auto *a = e.text(QStringLiteral("Gone"), 1, 1);
        auto *keep = e.text(QStringLiteral("Stays"), 2, 2);
        e.select({a});
        e.mnuCut->trigger();
        QCOMPARE(clipboardBlock().TextSlots[0].Text, QStringLiteral("Gone"));
        QCOMPARE(e.ed.elements().TextCount(), 1);
        // The remaining text keeps slot 1; removing its neighbour does not move it up.
        QCOMPARE(e.ed.elements().TextElement(1), keep);
        QVERIFY(!e.ed.selection().HasSelection());
        QVERIFY(e.ed.elements().isChanged());
    }

    void aSelectionBeyondTheBlockCopiesWhatFitsAndSays()
    {
        Editor e;
        QList<QWidget *> all;
        // The texts get slots 0 to 79 in order, and the block has 72 places, so t0 to t71 fit and
        // t72 to t79 do not.
        for (int i = 0; i < 80; ++i)
            all << e.text(QStringLiteral("t%1").arg(i), 0, 0);
        e.select(all);
        // A cut rather than a copy, because here it matters that only what reached the clipboard
        // is removed.
        e.mnuCut->trigger();
        const TMivoraData block = clipboardBlock();
        QCOMPARE(block.Count, 72);
        QCOMPARE(block.TextSlots[71].Text, QStringLiteral("t71"));
        QCOMPARE(m_dialogs->calls.size(), 1);
        QVERIFY2(m_dialogs->calls[0].contains(QStringLiteral("8 of the 80 selected elements could not be cut")),
                 qPrintable(m_dialogs->calls[0]));
        // What did not fit stays on the cover.
        QCOMPARE(e.ed.elements().TextCount(), 8);
        // Slot 79 still holds t79, so the first 72 were taken and not the last.
        QCOMPARE(e.ed.elements().TextElement(79)->Caption(), QStringLiteral("t79"));
    }

    void aBlockFromOutsideIsReadLikeAFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("elements");
        TMivoraData wild;
        wild.Count = 1000; // clamped to the 72 places
        wild.Kinds.fill(7); // no kind: skipped
        wild.Kinds[0] = BlockKindText;
        wild.TextSlots[0].Text = QStringLiteral("Wild");
        wild.TextSlots[0].XPosCm = std::numeric_limits<float>::quiet_NaN();
        wild.TextSlots[0].XPosInches = std::numeric_limits<float>::infinity();
        wild.TextSlots[0].RealFontSize = 2000000000;
        wild.TextSlots[0].Angle = 12345;
        wild.TextSlots[0].Cover = 9;
        wild.TextSlots[0].zoom = -1;
        wild.Kinds[60] = BlockKindImage; // beyond the image places
        const QByteArray encoded = EncodeMivoraData(wild);
        QTest::newRow("wild values") << encoded << 1;
        QTest::newRow("longer") << encoded + QByteArray(5000, '\xff') << 1;
        QTest::newRow("short") << encoded.left(100) << 0; // the slot reads as empty
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("noise") << QByteArray(MivoraDataSize, '\xa5') << -1; // anything sane
    }
    void aBlockFromOutsideIsReadLikeAFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, elements);
        Editor e;
        putBytes(bytes);
        e.mnuPaste->trigger();
        const QList<QWidget *> made = e.pasted({});
        if (elements >= 0)
            QCOMPARE(made.size(), elements);
        for (QWidget *w : made) {
            QCOMPARE(w->parentWidget(), e.front);
            auto *el = qobject_cast<CoverElement *>(w);
            QVERIFY(std::isfinite(el->XPosCm()) && std::isfinite(el->YPosInches()));
            if (auto *t = qobject_cast<TextLabel *>(w))
                QVERIFY(t->RealFontSize() >= 1 && t->RealFontSize() <= 1000);
        }
    }

    void aMissingPictureKeepsItsReferenceAndIsNamed()
    {
        Editor e;
        TMivoraData block;
        ImageSlotRecord slot;
        slot.ImageFileName = m_dir.filePath(QStringLiteral("gone.png"));
        slot.ImageType = itBmp;
        slot.WidthCm = 2;
        slot.HeightCm = 1;
        slot.WidthInches = 2 / 2.54f;
        slot.HeightInches = 1 / 2.54f;
        slot.zoom = 0.75f;
        QVERIFY(AppendImage(block, slot));
        ElementClipboard::PutElementBlock(block);
        e.mnuPaste->trigger();
        const QList<QWidget *> made = e.pasted({});
        QCOMPARE(made.size(), 1);
        QCOMPARE(qobject_cast<PictureElement *>(made[0])->ImageFileName(), slot.ImageFileName);
        QCOMPARE(m_dialogs->calls.size(), 1);
        QVERIFY2(m_dialogs->calls[0].contains(
                     QStringLiteral("The Image %1 could not be found!").arg(slot.ImageFileName)),
                 qPrintable(m_dialogs->calls[0]));
    }

    void plainTextGoesIntoTheFocusedTextBox()
    {
        Editor e;
        e.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        e.txtText->setFocus();
        // Setting plain text replaces the whole content, so no element block is left to compete
        // with it.
        QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
        e.mnuPaste->trigger();
        QCOMPARE(e.txtText->text(), QStringLiteral("from elsewhere"));
        // The text that comes with copied elements is not typed into the box.
        e.select({e.text(QStringLiteral("Element"), 1, 1)});
        // The copy has to take the element, so the box gives up the focus first and gets it back
        // only for the paste.
        e.txtText->clearFocus();
        e.mnuCopy->trigger();
        e.txtText->setFocus();
        e.txtText->clear();
        e.mnuPaste->trigger();
        QCOMPARE(e.txtText->text(), QString());
        // The element and its copy: the paste went to the cover although the box had the focus.
        QCOMPARE(e.ed.elements().TextCount(), 2);
    }
};

// One half of copying between two running programs on one display: started twice by
// tests/editor/two-copies.sh, once to copy (it keeps the clipboard until the other has
// pasted) and once to paste. Skipped in the ordinary run.
class TestClipboardAcrossProcesses : public QObject
{
    Q_OBJECT

private slots:
    void copyOrPaste()
    {
        const QByteArray role = qgetenv("MIVORA_CLIPBOARD_ROLE");
        const QString dir = QString::fromLocal8Bit(qgetenv("MIVORA_CLIPBOARD_DIR"));
        if (role.isEmpty() || dir.isEmpty())
            QSKIP("run by two-copies.sh on a display");
        ScriptedDialogs dialogs;
        Editor e;
        if (role == "copy") {
            auto *a = e.text(QStringLiteral("Across"), 2.25f, 3.5f);
            auto *b = e.text(QStringLiteral("Second"), 5, 1);
            auto *c = e.text(QStringLiteral("Zażółć gęślą jaźń"), 5, 2);
            e.select({a, b, c});
            e.mnuCopy->trigger();
            QFile ready(dir + QStringLiteral("/copied"));
            QVERIFY(ready.open(QIODevice::WriteOnly));
            ready.close();
            // Serve the clipboard until the other side is done.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir + QStringLiteral("/pasted")), 30000);
            return;
        }
        QVERIFY(role == "paste");
        QTRY_VERIFY_WITH_TIMEOUT(ElementClipboard::HoldsElementBlock(QGuiApplication::clipboard()->mimeData()),
                                 10000);
        // The block, then the whole strings of the Polish text.
        QVERIFY(QGuiApplication::clipboard()->mimeData()->data(ElementMimeType).size() > MivoraDataSize);
        e.tabs->setCurrentIndex(2);
        e.mnuPaste->trigger();
        const QList<QWidget *> made = e.pasted({});
        QCOMPARE(made.size(), 3);
        QCOMPARE(qobject_cast<TextLabel *>(made[2])->Caption(), QStringLiteral("Zażółć gęślą jaźń"));
        auto *a = qobject_cast<TextLabel *>(made[0]);
        QCOMPARE(a->Caption(), QStringLiteral("Across"));
        QCOMPARE(a->XPosCm(), 2.25f);
        QCOMPARE(a->YPosCm(), 3.5f);
        QCOMPARE(a->parentWidget(), e.back);
        QCOMPARE(qobject_cast<TextLabel *>(made[1])->Caption(), QStringLiteral("Second"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Across\nSecond\nZażółć gęślą jaźń"));
        QVERIFY(!qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()).isNull());
    }
};

// With the text page and the selection commands of the window.
class TestClipboardInTheEditor : public QObject
{
    Q_OBJECT

private slots:
    void aPastedTextIsTheCurrentElementOfTheTextPage()
    {
        ScriptedDialogs dialogs;
        EditorFixture fx;
        for (const char *id : {"mnuCut", "btnCut", "mnuCopy", "btnCopy", "mnuPaste", "btnPaste", "mnuPopCut",
                               "mnuPopCopy", "mnuPopPaste"}) {
            auto *a = new QAction(fx.window.get());
            a->setObjectName(QLatin1String(id));
            fx.registry->add(QLatin1String(id), a);
        }
        ConnectClipboardCommands(fx.ctx, *fx.registry);
        QCOMPARE(fx.ctx.elementMimeType(), ElementMimeType);

        TextLabel *typed = fx.typeText(QStringLiteral("Hello"));
        QVERIFY(typed);
        fx.pressEnter();
        fx.window->setFocus();
        fx.selection->VyxRotateLabelMouseDown(typed, Qt::NoModifier);
        fx.run("mnuCopy");
        QVERIFY(ElementClipboard::GetElementBlock());
        fx.pressEnter();
        fx.ctx.elements().setChanged(false);
        fx.run("mnuPaste");
        QCOMPARE(fx.ctx.elements().TextCount(), 2);
        QCOMPARE(fx.sh()->TargetCount(), 1);
        QWidget *pasted = fx.sh()->TargetAt(0);
        QVERIFY(pasted != typed);
        QCOMPARE(fx.text->txtText->text(), QStringLiteral("Hello"));
        // Pasted onto the cover it was copied from, it lies beside the copied text.
        QCOMPARE(qobject_cast<TextLabel *>(pasted)->XPosCm(), typed->XPosCm() + ElementClipboard::PasteShiftCm);
        QVERIFY(pasted->pos().x() > typed->pos().x());
        QVERIFY(fx.changed());
        QVERIFY(dialogs.calls.isEmpty());
    }

    // Switching covers leaves the focus in the text box; Ctrl+V there must paste the
    // copied elements at their place, not their words as a new text at 0, 0.
    void ctrlVInTheTextBoxPastesTheCopiedElements()
    {
        ScriptedDialogs dialogs;
        EditorFixture fx;
        for (const char *id : {"mnuCut", "btnCut", "mnuCopy", "btnCopy", "mnuPaste", "btnPaste", "mnuPopCut",
                               "mnuPopCopy", "mnuPopPaste"}) {
            auto *a = new QAction(fx.window.get());
            a->setObjectName(QLatin1String(id));
            fx.registry->add(QLatin1String(id), a);
        }
        QAction *paste = fx.registry->action(QStringLiteral("mnuPaste"));
        paste->setShortcut(QKeySequence::Paste);
        fx.window->addAction(paste);
        ConnectClipboardCommands(fx.ctx, *fx.registry);
        fx.spinX->setValue(3);
        fx.spinY->setValue(2);
        TextLabel *typed = fx.typeText(QStringLiteral("Placed"));
        QVERIFY(typed);
        fx.pressEnter();
        fx.selection->VyxRotateLabelMouseDown(typed, Qt::NoModifier);
        fx.run("mnuCopy");
        fx.pressEnter();
        fx.ctx.covers().pagCover()->setCurrentIndex(2);
        fx.text->txtText->setFocus();
        QTest::keyClick(fx.text->txtText, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fx.textCount(), 2);
        QCOMPARE(fx.sh()->TargetCount(), 1);
        auto *pasted = qobject_cast<TextLabel *>(fx.sh()->TargetAt(0));
        QVERIFY(pasted && pasted != typed);
        QCOMPARE(pasted->parentWidget(), fx.ctx.covers().pnlBackCover());
        QCOMPARE(pasted->pos(), typed->pos());
        QCOMPARE(pasted->XPosCm(), typed->XPosCm());

        // The same from a place box, which would take the words and drop them.
        fx.pressEnter();
        fx.spinX->setFocus();
        QTest::keyClick(fx.spinX, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fx.textCount(), 3);
        QCOMPARE(fx.sh()->TargetCount(), 1);
        QCOMPARE(fx.sh()->TargetAt(0)->pos(), typed->pos());

        // Words from another program still go into the box as typing.
        fx.pressEnter();
        QGuiApplication::clipboard()->setText(QStringLiteral("Words"));
        fx.text->txtText->setFocus();
        QTest::keyClick(fx.text->txtText, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fx.textCount(), 4);
        QCOMPARE(fx.text->txtText->text(), QStringLiteral("Words"));
    }

    void ctrlCAndCtrlVOnASelectedTextMakeASecondOneBesideIt()
    {
        ScriptedDialogs dialogs;
        EditorFixture fx;
        for (const char *id : {"mnuCut", "btnCut", "mnuCopy", "btnCopy", "mnuPaste", "btnPaste", "mnuPopCut",
                               "mnuPopCopy", "mnuPopPaste"}) {
            auto *a = new QAction(fx.window.get());
            a->setObjectName(QLatin1String(id));
            if (QLatin1String(id) == QLatin1String("mnuCopy"))
                a->setShortcut(QKeySequence::Copy);
            if (QLatin1String(id) == QLatin1String("mnuPaste"))
                a->setShortcut(QKeySequence::Paste);
            fx.window->addAction(a);
            fx.registry->add(QLatin1String(id), a);
        }
        ConnectClipboardCommands(fx.ctx, *fx.registry);
        TextLabel *typed = fx.typeText(QStringLiteral("Track"));
        fx.pressEnter();
        // A click on the text: it is selected, the text box has the focus, nothing marked.
        fx.selection->VyxRotateLabelMouseDown(typed, Qt::NoModifier);
        fx.text->txtText->setFocus();
        fx.text->txtText->deselect();
        QTest::keyClick(fx.text->txtText, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(ElementClipboard::GetElementBlock());
        QTest::keyClick(fx.text->txtText, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fx.textCount(), 2);
        auto *pasted = qobject_cast<TextLabel *>(fx.sh()->TargetAt(0));
        QVERIFY(pasted && pasted != typed);
        QCOMPARE(pasted->XPosCm(), typed->XPosCm() + 0.5f);
        QCOMPARE(pasted->YPosCm(), typed->YPosCm() + 0.5f);
        // Marked text is still copied as text only.
        fx.text->txtText->setSelection(0, 2);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(fx.text->txtText, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Tr"));
        QVERIFY(!ElementClipboard::GetElementBlock());
    }
};

MIVORA_TEST(TestClipboard)
MIVORA_TEST(TestClipboardAcrossProcesses)
MIVORA_TEST(TestClipboardInTheEditor)
#include "TestClipboard.moc"
