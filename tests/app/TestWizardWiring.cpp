#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "TestRegistry.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "app/WizardWiring.h"
#include "common/PreferenceStore.h"
#include "common/ScreenMetrics.h"
#include "common/Units.h"
#include "document/CoverFile.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "ui/Dialogs.h"
#include "wizard/CoverWizard.h"
#include "wizard/WizardPages.h"

// The wizard on the real main window: the texts it builds come from the window's own
// style list, text box and position boxes.
class TestWizardWiring : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static QList<TextLabel *> textsOn(EditorContext &editor, QWidget *panel)
    {
        QList<TextLabel *> texts;
        for (int i = 0; i < ElementStore::TextSlots; ++i)
            if (TextLabel *t = editor.elements().TextElement(i); t && t->parentWidget() == panel)
                texts << t;
        return texts;
    }

private slots:
    // QTest runs this before each test function and each data row, so the preference file already
    // points into the temporary directory when a test builds its window.
    void init() { PreferenceStore::setFileOverride(m_dir.filePath(QStringLiteral("p.ini"))); }
    void cleanup() { PreferenceStore::setFileOverride(QString()); }

    void cancelInTheSaveQuestionOfNewStopsTheWizard()
    {
        TfrmMivora w;
        w.show();
        EditorContext &editor = w.editor();
        auto *wizard = new TCoverWizard(editor, &w);
        wizard->setEditingOps(WizardEditingOpsOf(w));
        auto *unsaved = new TextLabel(editor.covers().pnlFrontCover());
        unsaved->setCaption(QStringLiteral("Unsaved"));
        unsaved->show();
        editor.elements().AddText(unsaved);
        editor.elements().setChanged(true);
        wizard->frmWizard1()->txtCDTitle->setText(QStringLiteral("Kept"));
        ScriptedDialogs dialogs; // answers Cancel
        wizard->btnWizardClick();
        QCOMPARE(dialogs.calls.filter(QStringLiteral("ask: ")).size(), 1);
        QVERIFY(!wizard->frmWizard1()->isVisible());
        QVERIFY(w.isEnabled());
        QCOMPARE(editor.elements().TextCount(), 1);
        QCOMPARE(wizard->frmWizard1()->txtCDTitle->text(), QStringLiteral("Kept"));
    }

    void wizardTextsGoThroughTheTextPage_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::addColumn<float>("insideX");
        QTest::addColumn<float>("backX");
        QTest::addColumn<float>("firstY");
        QTest::newRow("cm") << false << 1.0f << 1.6f << 0.5f;
        QTest::newRow("inches") << true << 0.4f << 0.6f << 0.2f;
    }
    void wizardTextsGoThroughTheTextPage()
    {
        QFETCH(bool, inches);
        QFETCH(float, insideX);
        QFETCH(float, backX);
        QFETCH(float, firstY);
        TfrmMivora w;
        w.show();
        if (inches)
            w.mnuInchesClick();
        EditorContext &editor = w.editor();
        auto *wizard = new TCoverWizard(editor, &w);
        WizardEditingOps ops = WizardEditingOpsOf(w);
        QVERIFY(ops.styles);
        QVERIFY2(ops.missing().isEmpty(), qPrintable(ops.missing().join(", ")));
        wizard->setEditingOps(ops);
        QCOMPARE(CoverWizardOf(editor), wizard);

        ScriptedDialogs dialogs;
        dialogs.fonts << QFont(QStringLiteral("Courier"), 31);
        wizard->btnWizardClick();
        QVERIFY(!w.isEnabled());
        wizard->frmWizard1()->btnTitleFont->click();
        wizard->frmWizard1()->txtCDTitle->setText(QStringLiteral("Title"));
        wizard->frmWizard1()->txtCDTracks->setPlainText(QStringLiteral("One\nTwo"));
        wizard->showPage(2);
        // A real picture behind the front texts, and one that cannot be read.
        const QString frontFile = m_dir.filePath(QStringLiteral("front.jpg"));
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(frontFile, "JPEG"));
        const QString broken = m_dir.filePath(QStringLiteral("broken.jpg"));
        {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        wizard->frmWizard2()->txtImageFront->setText(frontFile);
        wizard->frmWizard2()->txtImageBack->setText(broken);
        wizard->showPage(3);
        wizard->frmWizard3()->btnFinish->click();
        QVERIFY(w.isEnabled());
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors[0].contains(QLatin1String("broken.jpg")), qPrintable(dialogs.errors[0]));

        QCOMPARE(editor.elements().ImageCount(), 1);
        PictureElement *image = editor.elements().ImageElement(0);
        QVERIFY(image);
        QCOMPARE(image->parentWidget(), editor.covers().pnlFrontCover());
        QCOMPARE(image->FitStyle(), fsFront);
        QCOMPARE(image->size(), editor.covers().pnlFrontCover()->size());

        const QList<TextLabel *> front = textsOn(editor, editor.covers().pnlFrontCover());
        QCOMPARE(front.size(), 1);
        QCOMPARE(front[0]->Caption(), QStringLiteral("Title"));
        QCOMPARE(front[0]->data().FontFamily, QStringLiteral("Courier"));
        QCOMPARE(front[0]->RealFontSize(), 31);
        const QObjectList stack = editor.covers().pnlFrontCover()->children();
        QVERIFY2(stack.indexOf(image) < stack.indexOf(front[0]), "the picture lies behind the title");

        struct Expected
        {
            QWidget *panel;
            float x;
        };
        for (const Expected &cover : {Expected{editor.covers().pnlInsideCover(), insideX},
                                      Expected{editor.covers().pnlBackCover(), backX}}) {
            const QList<TextLabel *> tracks = textsOn(editor, cover.panel);
            QCOMPARE(tracks.size(), 2);
            QCOMPARE(tracks[0]->Caption(), QStringLiteral("One"));
            QCOMPARE(inches ? tracks[0]->XPosInches() : tracks[0]->XPosCm(), cover.x);
            QCOMPARE(inches ? tracks[0]->YPosInches() : tracks[0]->YPosCm(), firstY);
            QCOMPARE(tracks[1]->Caption(), QStringLiteral("Two"));
            QCOMPARE(tracks[1]->y(), tracks[0]->y() + tracks[0]->height() + 4);
            QCOMPARE(tracks[1]->x(), tracks[0]->x());
        }
        QVERIFY(!editor.selection().HasSelection());
        QCOMPARE(editor.covers().ActiveCoverPanel(), editor.covers().pnlFrontCover());
    }

    // Save straight after Finish stores every text where the window shows it and the
    // fitted picture at exactly its cover's size; looking at the tabs changes nothing.
    void wizardCoverIsSavedWhereTheWindowShowsIt_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::newRow("cm") << false;
        QTest::newRow("inches") << true;
    }
    void wizardCoverIsSavedWhereTheWindowShowsIt()
    {
        QFETCH(bool, inches);
        TfrmMivora w;
        w.show();
        if (inches)
            w.mnuInchesClick();
        EditorContext &editor = w.editor();
        auto *wizard = new TCoverWizard(editor, &w);
        wizard->setEditingOps(WizardEditingOpsOf(w));
        const QString frontFile = m_dir.filePath(QStringLiteral("front.png"));
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(frontFile));

        ScriptedDialogs dialogs;
        wizard->btnWizardClick();
        wizard->frmWizard1()->txtCDTitle->setText(QStringLiteral("Greatest Hits"));
        wizard->frmWizard1()->txtCDAuthor->setText(QStringLiteral("The Band"));
        wizard->frmWizard1()->txtCDTracks->setPlainText(QStringLiteral("One\nTwo\nThree\nFour"));
        wizard->showPage(2);
        wizard->Wizard2FormActivate();
        wizard->frmWizard2()->txtInfo->setText(QStringLiteral("(c) 2026 The Band"));
        wizard->frmWizard2()->txtImageFront->setText(frontFile);
        wizard->showPage(3);
        wizard->frmWizard3()->btnFinish->click();
        QVERIFY(dialogs.errors.isEmpty());

        const QString file = m_dir.filePath(QLatin1String(QTest::currentDataTag()) + QStringLiteral(".mvf"));
        dialogs.fileNames << file;
        w.commands().action(QStringLiteral("mnuSave"))->trigger();
        const CoverReadResult read = ReadCoverFile(file);
        QCOMPARE(read.status, CoverReadStatus::Record);
        // The fitted picture: exactly the cover's size.
        const ImageSlotRecord &front = read.document.ImageSlots[0];
        QCOMPARE(front.ImageFileName, frontFile);
        QCOMPARE(front.WidthCm, 12.2f);
        QCOMPARE(front.HeightCm, 12.1f);
        QCOMPARE(front.WidthInches, CoverDimensions().FrontCoverWidth);
        QCOMPARE(front.HeightInches, CoverDimensions().FrontCoverHeight);

        const int ppi = ScreenMetrics::pixelsPerInch();
        const float zoom = editor.covers().CoverZoom();
        int texts = 0;
        for (int i = 0; i < ElementStore::TextSlots; ++i) {
            const TextLabel *t = editor.elements().TextElement(i);
            if (!t)
                continue;
            ++texts;
            const TextSlotRecord &s = read.document.TextSlots[size_t(i)];
            QCOMPARE(s.Text, t->Caption());
            const QPoint stored(InchesToScreenPixels(s.XPosInches, ppi, zoom), InchesToScreenPixels(s.YPosInches, ppi, zoom));
            QVERIFY2(stored == t->pos(), qPrintable(QStringLiteral("%1 stored at %2,%3, shown at %4,%5")
                                                        .arg(s.Text).arg(stored.x()).arg(stored.y())
                                                        .arg(t->x()).arg(t->y())));
        }
        QCOMPARE(texts, 2 + 2 * 4 + 2 + 2);

        QVERIFY(!editor.elements().isChanged());
        for (int tab = 2; tab >= 0; --tab) {
            editor.covers().pagCover()->setCurrentIndex(tab);
            w.grab();
        }
        editor.elements().CheckChanged();
        QVERIFY(!editor.elements().isChanged());
        QCOMPARE(editor.model().document(), read.document);
    }
};

// The moc include that follows is needed because a Q_OBJECT class defined in a .cpp has its
// generated code compiled in that same file, after the class.
MIVORA_TEST(TestWizardWiring)
#include "TestWizardWiring.moc"
