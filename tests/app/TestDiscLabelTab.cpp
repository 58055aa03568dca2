#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include "ShownWindow.h"
#include "TestRegistry.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "common/PreferenceStore.h"
#include "common/ScreenMetrics.h"
#include "document/CoverFile.h"
#include "common/DiscGeometry.h"
#include "editor/DiscLabelPanel.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/ImagePage.h"
#include "editor/ModelBinding.h"
#include "editor/SelectionEditor.h" // TextPage.h needs it complete
#include "editor/TextPage.h"
#include "editor/UndoStack.h"
#include "model/CoverModel.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/CommandGuard.h"

// The CD label in the real window: its tab after the back cover, a text typed onto it and
// put on the ring with the Text tab's ring controls, each an undo step, and what a save
// then writes and an open builds again.
class TestDiscLabelTab : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMivora> w;

    EditorContext &ed() { return w->editor(); }
    UndoHistory &history() { return *UndoHistoryOf(ed()); }
    QAction *act(const char *name) { return w->commands().action(QLatin1String(name)); }
    TextLabel *labelText(int slot)
    {
        return qobject_cast<TextLabel *>(ed().elements().ElementOf({SlotRef::DiscText, slot}));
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
    }
    void cleanup()
    {
        CloseMainWindow(w);
    }

    // The fourth tab: the label's square at the covers' scale, cut to the ring.
    void labelTabFollowsTheBackCover()
    {
        QTabWidget *tabs = ed().covers().pagCover();
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(3), QStringLiteral("CD Label"));
        QCOMPARE(tabs->widget(3)->accessibleName(), QStringLiteral("CD Label"));
        tabs->setCurrentIndex(3);
        QWidget *panel = ed().covers().pnlDiscLabel();
        QVERIFY(panel);
        QCOMPARE(ed().covers().ActiveCoverPanel(), panel);
        const int side = qRound(117 / 25.4 * ScreenMetrics::pixelsPerInch() * ed().covers().placementZoom());
        QVERIFY(std::abs(panel->width() - side) <= 1);
        QCOMPARE(panel->height(), panel->width());
        const QRegion ring = panel->mask();
        QVERIFY(!ring.contains(QPoint(2, 2)));                                    // outside the outer circle
        QVERIFY(!ring.contains(QPoint(panel->width() / 2, panel->height() / 2))); // the hole
        QVERIFY(ring.contains(QPoint(panel->width() / 2, 4)));                    // on the label
    }

    // A label stock from the preferences' menu: kept for printing, the panel and the hole
    // at its diameters at once, a ring text around the new centre, the old stock again
    // when asked; the cover is not changed by it.
    void labelStockIsChosenFromThePreferences()
    {
        QVERIFY(act("mnuDiscStock1")->isChecked()); // the standard 117 / 41 mm at first
        TextPage *page = TextPage::of(ed());
        ed().covers().pagCover()->setCurrentIndex(3);
        ed().selection().SelectNone();
        page->txtText->clear();
        act("btnInsertText")->trigger();
        QTest::keyClicks(page->txtText, QStringLiteral("Stock"));
        QTest::mouseClick(page->chkRing, Qt::LeftButton);
        TextLabel *text = labelText(0);
        QVERIFY(text && text->followsRing());
        auto *panel = qobject_cast<DiscLabelPanel *>(ed().covers().pnlDiscLabel());
        QVERIFY(panel);
        const QByteArray before = StoredForm(ed().model().document());
        const int width117 = panel->width();

        act("mnuDiscStock3")->trigger(); // printable disc, 116 / 20 mm
        QVERIFY(act("mnuDiscStock3")->isChecked());
        QCOMPARE(ReadDiscSize(), (DiscSize{116.0, 20.0}));
        QCOMPARE(panel->discSize(), (DiscSize{116.0, 20.0}));
        QVERIFY(panel->width() < width117);
        const QPoint middle(panel->width() / 2, panel->height() / 2);
        const int hole20 = qRound(20 / 25.4 * ScreenMetrics::pixelsPerInch() * ed().covers().placementZoom());
        QVERIFY(panel->mask().contains(middle + QPoint(hole20 / 2 + 3, 0))); // printable beside a 20 mm hole
        text = labelText(0);
        QVERIFY(text);
        QVERIFY(std::abs(text->geometry().center().x() - middle.x()) <= 1); // centred on the new label
        QCOMPARE(StoredForm(ed().model().document()), before);

        w.reset();
        w = std::make_unique<TfrmMivora>();
        QVERIFY(act("mnuDiscStock3")->isChecked());
        act("mnuDiscStock1")->trigger();
        QCOMPARE(ReadDiscSize(), DiscSize{});
    }

    // Typing on the label makes a label text; the ring controls put it on the ring, each
    // change an undo step, and the window's element stands where the ring puts it.
    void ringControlsWriteTheLabelAndUndo()
    {
        TextPage *page = TextPage::of(ed());
        QVERIFY(page);
        ed().covers().pagCover()->setCurrentIndex(3);
        ed().selection().SelectNone();
        page->txtText->clear();
        act("btnInsertText")->trigger();
        QTest::keyClicks(page->txtText, QStringLiteral("Greatest Hits"));
        const CoverModel &model = ed().model();
        QCOMPARE(model.textCount(), 0); // nothing on the case's covers
        QCOMPARE(model.document().Disc.texts.size(), size_t(1));
        QCOMPARE(model.discText(0).text.Text, QStringLiteral("Greatest Hits"));
        TextLabel *text = labelText(0);
        QVERIFY(text);
        QCOMPARE(text->parentWidget(), ed().covers().pnlDiscLabel());
        QVERIFY(page->ringControls->isVisible());
        QVERIFY(!page->chkRing->isChecked());
        const int inserted = history().undoCount();

        QTest::mouseClick(page->chkRing, Qt::LeftButton);
        QCOMPARE(model.discText(0).ring.side, RingSide::Top);
        QVERIFY(text->followsRing());
        const QWidget *panel = ed().covers().pnlDiscLabel();
        QVERIFY(text->geometry().bottom() < panel->height() / 2); // along the top
        QCOMPARE(history().undoCount(), inserted + 1);

        page->cmbRingSide->setCurrentIndex(1);
        QCOMPARE(model.discText(0).ring.side, RingSide::Bottom);
        QVERIFY(text->geometry().top() > panel->height() / 2);
        page->SpinRingRadius->setValue(40);
        QCOMPARE(model.discText(0).ring.radiusMm, 40.0f);
        QVERIFY(history().undoCount() >= inserted + 2);

        // Back to the top, then off the ring again; the insert stays.
        while (history().undoCount() > inserted + 1)
            act("mnuUndo")->trigger();
        QCOMPARE(model.discText(0).ring.side, RingSide::Top);
        QCOMPARE(model.discText(0).ring.radiusMm, 45.0f);
        act("mnuUndo")->trigger();
        QCOMPARE(model.discText(0).ring.side, RingSide::Straight);
        QVERIFY(labelText(0) && !labelText(0)->followsRing());
        act("mnuRedo")->trigger();
        QCOMPARE(model.discText(0).ring.side, RingSide::Top);
        QVERIFY(labelText(0) && labelText(0)->followsRing());
    }

    // A picture inserted while the label is shown is the label's; its fit to the whole
    // label covers the label's square with its proportions (a 2:1 picture: twice as wide),
    // one undo step, and "none" gives it its own size back.
    void pictureFitsTheWholeLabel()
    {
        ImagePage *page = ImagePage::of(ed());
        QVERIFY(page);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = m_dir.filePath(QStringLiteral("wide.png"));
        QVERIFY(image.save(file));
        ed().covers().pagCover()->setCurrentIndex(3);
        RunGuarded(w.get(), [&] {
            CommandEvents::nameCommand(QStringLiteral("btnImage"));
            page->AddImageElement(file);
        });
        const CoverModel &model = ed().model();
        QCOMPARE(model.imageCount(), 0);
        QCOMPARE(model.document().Disc.pictures.size(), size_t(1));
        auto *picture = qobject_cast<PictureElement *>(ed().elements().ElementOf({SlotRef::DiscImage, 0}));
        QVERIFY(picture);
        QCOMPARE(picture->parentWidget(), ed().covers().pnlDiscLabel());
        const QSize natural = picture->size();
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(2, 2));
        const int before = history().undoCount();

        QComboBox *fit = page->cmbFitTo();
        QCOMPARE(fit->itemText(fit->count() - 1), QStringLiteral("the whole CD label"));
        fit->setCurrentIndex(fit->count() - 1);
        RunGuarded(w.get(), [&] { page->cmbFitToClick(); });
        QVERIFY(model.discPicture(0).fitLabel);
        picture = qobject_cast<PictureElement *>(ed().elements().ElementOf({SlotRef::DiscImage, 0}));
        const QWidget *panel = ed().covers().pnlDiscLabel();
        QVERIFY(std::abs(picture->height() - panel->height()) <= 1);
        QVERIFY(std::abs(picture->width() - 2 * panel->height()) <= 2);
        QVERIFY(std::abs(picture->geometry().center().x() - panel->width() / 2) <= 1);
        QCOMPARE(history().undoCount(), before + 1);

        act("mnuUndo")->trigger();
        QVERIFY(!model.discPicture(0).fitLabel);
        picture = qobject_cast<PictureElement *>(ed().elements().ElementOf({SlotRef::DiscImage, 0}));
        QVERIFY(picture);
        QCOMPARE(picture->size(), natural);
    }

    // Copy and paste: a ring text pasted onto the label again keeps its ring; onto a
    // cover it is a straight text of that cover; a cover's text pasted onto the label is
    // the label's.
    void copyAndPasteBetweenLabelAndCovers()
    {
        CoverDocument doc;
        TextSlotRecord coverText;
        coverText.Text = QStringLiteral("Back notes");
        coverText.FontName = QStringLiteral("Arial");
        coverText.RealFontSize = coverText.FontSize = 12;
        coverText.Transparent = true;
        coverText.zoom = 0.75f;
        coverText.Cover = CoverKind::Back;
        doc.TextSlots[0] = coverText;
        DiscText title;
        title.text = coverText;
        title.text.Text = QStringLiteral("Along the top");
        title.text.Cover = CoverKind::Front;
        title.ring = {RingSide::Top, 46.0f, true, 0.0f};
        doc.Disc.texts = {title};
        RunGuarded(w.get(), [&] {
            ed().elements().RemoveAllElements();
            LoadDocument(ed(), doc, QString());
            ed().elements().setChanged(false);
        });
        const CoverModel &model = ed().model();
        const auto selectOnly = [&](QWidget *e) {
            ed().selection().SelectNone();
            QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() / 2, e->height() / 2));
            QCOMPARE(ed().selection().SelectedElements(), QList<QWidget *>{e});
        };

        ed().covers().pagCover()->setCurrentIndex(3);
        selectOnly(labelText(0));
        act("mnuCopy")->trigger();
        act("mnuPaste")->trigger();
        QCOMPARE(model.document().Disc.texts.size(), size_t(2));
        QCOMPARE(model.discText(1).text.Text, QStringLiteral("Along the top"));
        QCOMPARE(model.discText(1).ring, title.ring);
        QVERIFY(labelText(1) && labelText(1)->followsRing());

        ed().covers().pagCover()->setCurrentIndex(0);
        act("mnuPaste")->trigger();
        QCOMPARE(model.textCount(), 2);
        const auto pasted = std::find_if(model.document().TextSlots.begin() + 1, model.document().TextSlots.end(),
                                         [](const TextSlotRecord &t) { return !t.isEmpty(); });
        QVERIFY(pasted != model.document().TextSlots.end());
        QCOMPARE(pasted->Text, QStringLiteral("Along the top"));
        QCOMPARE(pasted->Cover, quint8(CoverKind::Front));

        ed().covers().pagCover()->setCurrentIndex(2);
        selectOnly(ed().elements().TextElement(0));
        act("mnuCopy")->trigger();
        ed().covers().pagCover()->setCurrentIndex(3);
        act("mnuPaste")->trigger();
        QCOMPARE(model.document().Disc.texts.size(), size_t(3));
        QCOMPARE(model.discText(2).text.Text, QStringLiteral("Back notes"));
        QCOMPARE(model.discText(2).ring.side, RingSide::Straight);
        QCOMPARE(model.textCount(), 2); // the back cover's text stays where it was

        // Undo takes the pastes back one by one.
        act("mnuUndo")->trigger();
        QCOMPARE(model.document().Disc.texts.size(), size_t(2));

        // Deleting a label text deletes it, not the cover's text of the same slot number.
        selectOnly(labelText(0));
        act("mnuDelete")->trigger();
        QVERIFY(!model.isFilled({SlotRef::DiscText, 0}));
        QCOMPARE(model.text(0).Text, QStringLiteral("Back notes"));
        QVERIFY(ed().elements().TextElement(0));
        // Bring to Front puts a label text above the label's other texts.
        ed().covers().pagCover()->setCurrentIndex(3);
        act("mnuPaste")->trigger(); // "Back notes" again, now the label's top text
        const SlotRef top = model.stacking(CoverModel::DiscPanel).constLast();
        selectOnly(labelText(1));
        act("mnuBringtofront")->trigger();
        QCOMPARE(model.stacking(CoverModel::DiscPanel).constLast(), (SlotRef{SlotRef::DiscText, 1}));
        QVERIFY(!(top == SlotRef{SlotRef::DiscText, 1}));
    }

    // A label made elsewhere (the wizard, --from-json, another program) opens and saves
    // as it was, whatever its records hold that the label does not use.
    void openedLabelSavesItsOwnBytes()
    {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        const QString photo = m_dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(image.save(photo));
        CoverDocument doc;
        DiscText ring, straight;
        ring.text.Text = QStringLiteral("Along the bottom");
        ring.text.FontName = QStringLiteral("Liberation Serif");
        ring.text.RealFontSize = 16;
        ring.text.FontSize = 12;
        ring.text.Transparent = true;
        ring.text.zoom = 0.75f;
        ring.text.Cover = CoverKind::Back; // not used on the label
        ring.text.ArrayIndex = 7;
        ring.text.XPosInches = 1.5f;
        ring.text.XPosCm = 3.81f;
        ring.ring = {RingSide::Bottom, 52.0f, false, 140.0f};
        straight = ring;
        straight.text.Text = QStringLiteral("12 tracks");
        straight.text.YPosInches = 2.5f;
        straight.text.YPosCm = 6.35f;
        straight.ring = {};
        DiscPicture fitted;
        fitted.picture.ImageFileName = photo;
        fitted.picture.ImageType = 2;
        fitted.picture.FitStyle = 1;
        fitted.picture.WidthInches = 1;
        fitted.picture.HeightInches = 1;
        fitted.picture.WidthCm = 2.54f;
        fitted.picture.HeightCm = 2.54f;
        fitted.picture.zoom = 0.75f;
        fitted.fitLabel = true;
        doc.Disc.texts = {ring, straight};
        doc.Disc.pictures = {fitted};
        const QByteArray bytes = EncodeCoverFile(doc);
        const CoverReadResult read = ReadCoverBytes(bytes);
        QCOMPARE(read.disc, DiscPartStatus::Read);
        RunGuarded(w.get(), [&] {
            ed().elements().RemoveAllElements();
            LoadDocument(ed(), read.document, m_dir.filePath(QStringLiteral("made.mvf")));
            ed().elements().setChanged(false);
        });
        ed().covers().pagCover()->setCurrentIndex(3);
        QCoreApplication::processEvents(); // paints, and what they take back
        QVERIFY(labelText(0) && labelText(0)->followsRing());
        QVERIFY(ed().elements().ElementOf({SlotRef::DiscImage, 0}));
        QCOMPARE(EncodeCoverFile(ed().model().document()), bytes);
        QVERIFY(!ed().elements().isChanged());
    }

    // Styling and aligning act on the label's texts as on the covers', through the model.
    void labelTextsAreStyledAndAligned()
    {
        TextPage *page = TextPage::of(ed());
        ed().covers().pagCover()->setCurrentIndex(3);
        for (const char *caption : {"First", "Second line"}) {
            ed().selection().SelectNone();
            page->txtText->clear();
            act("btnInsertText")->trigger();
            QTest::keyClicks(page->txtText, QLatin1String(caption));
            QTest::keyClick(page->txtText, Qt::Key_Return); // the next text one line under it
        }
        const CoverModel &model = ed().model();
        TextLabel *first = labelText(0), *second = labelText(1);
        QVERIFY(first && second);
        // Move the second one to the right, then align both on the first's left edge.
        RunGuarded(w.get(), [&] { SetPlaceInModel(ed(), second, Qt::Horizontal, 1.5f, false); });
        QCOMPARE(model.discText(1).text.XPosInches, 1.5f);
        ed().selection().SelectNone();
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(second, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
        QCOMPARE(ed().selection().SelectedElements().size(), qsizetype(2));
        act("btnLeft")->trigger();
        QCOMPARE(model.discText(1).text.XPosInches, model.discText(0).text.XPosInches);
        QCOMPARE(labelText(1)->x(), labelText(0)->x());
        // Bold on or off for both, as the button says.
        const int bold = page->btnBold->isChecked() ? 0 : 1;
        QTest::mouseClick(page->btnBold, Qt::LeftButton);
        QCOMPARE(model.discText(0).text.FontStyle & 1, bold);
        QCOMPARE(model.discText(1).text.FontStyle & 1, bold);
        QCOMPARE(model.textCount(), 0);
    }

    // What a save writes: the record of the case's covers exactly as without a label,
    // then the label's part; opened again, the label's views come back the same and the
    // same bytes are written.
    void savedLabelRoundTrips()
    {
        TextPage *page = TextPage::of(ed());
        ed().covers().pagCover()->setCurrentIndex(3);
        for (const char *caption : {"Title", "Artist"}) {
            ed().selection().SelectNone();
            page->txtText->clear();
            act("btnInsertText")->trigger();
            QTest::keyClicks(page->txtText, QLatin1String(caption));
            QTest::mouseClick(page->chkRing, Qt::LeftButton);
        }
        page->cmbRingSide->setCurrentIndex(1); // the artist along the bottom
        const CoverDocument saved = ed().model().document();
        QCOMPARE(saved.Disc.texts.size(), size_t(2));
        const QByteArray bytes = EncodeCoverFile(saved);

        CoverDocument coversOnly = saved;
        coversOnly.Disc = {};
        const QByteArray record = EncodeCoverFile(coversOnly);
        QVERIFY(bytes.startsWith(record));
        QCOMPARE(bytes.mid(record.size(), 8), QByteArray("MivoraDL"));
        const CoverReadResult read = ReadCoverBytes(bytes);
        QCOMPARE(read.status, CoverReadStatus::Record);
        QCOMPARE(read.disc, DiscPartStatus::Read);
        QCOMPARE(read.document.Disc, saved.Disc);
        QCOMPARE(read.document.Disc.texts[1].ring.side, RingSide::Bottom);

        RunGuarded(w.get(), [&] {
            ed().selection().Clear();
            ed().elements().RemoveAllElements();
            QVERIFY(!labelText(0));
            LoadDocument(ed(), read.document, m_dir.filePath(QStringLiteral("label.mvf")));
            ed().elements().setChanged(false);
        });
        QVERIFY(labelText(0) && labelText(0)->followsRing());
        QVERIFY(labelText(1) && labelText(1)->followsRing());
        QCOMPARE(labelText(1)->Caption(), QStringLiteral("Artist"));
        QCOMPARE(EncodeCoverFile(ed().model().document()), bytes);
    }
};

MIVORA_TEST(TestDiscLabelTab)
#include "TestDiscLabelTab.moc"
