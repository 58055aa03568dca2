#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "TestRegistry.h"
#include "app/CommandTable.h"
#include "app/MainWindow.h"
#include "common/PreferenceStore.h"
#include "editor/CoverView.h"
#include "editor/EditorContext.h"
#include "editor/ElementRecords.h"
#include "editor/ElementStore.h"
#include "editor/PropertyPages.h"
#include "editor/Selection.h"
#include "editor/UserTabs.h"
#include "elements/PictureElement.h"
#include "elements/TextLabel.h"
#include "printing/PreflightDialog.h"

// "Check cover..." in the window: the list comes from the elements as the panels stack
// them, and a line selects its element on its cover.
class TestCheckCover : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void listsATextAndSelectsIt()
    {
        PreferenceStore::setFileOverride(m_dir.filePath(QStringLiteral("p.ini")));
        auto w = std::make_unique<TfrmMivora>();
        EditorContext &ed = w->editor();
        QImage photo(1400, 1000, QImage::Format_RGB32);
        photo.fill(Qt::darkBlue);
        QVERIFY(photo.save(m_dir.filePath(QStringLiteral("bg.jpg")), "JPEG"));

        CoverDocument doc;
        TextSlotRecord &t = doc.TextSlots[2];
        t.Text = QStringLiteral("Hidden");
        t.FontName = QStringLiteral("Arial");
        t.RealFontSize = 12;
        t.FontSize = 9;
        t.XPosInches = 1.0f;
        t.YPosInches = 1.0f;
        t.XPosCm = 2.54f;
        t.YPosCm = 2.54f;
        t.Transparent = true;
        t.Angle = 360;
        t.Cover = CoverKind::Back;
        t.zoom = 0.75f;
        ImageSlotRecord &p = doc.ImageSlots[0];
        p.ImageFileName = m_dir.filePath(QStringLiteral("bg.jpg"));
        p.ImageType = 4;
        p.FitStyle = 5;
        p.WidthInches = 5.9251971f;
        p.HeightInches = 4.6456695f;
        p.WidthCm = 15.05f;
        p.HeightCm = 11.8f;
        p.Cover = CoverKind::Back;
        p.zoom = 0.75f;
        QVERIFY(LoadDocument(ed, doc, QString()).isEmpty());
        w->show();
        QAction *check = w->commands().action(QStringLiteral("mnuCheckCover"));
        QVERIFY(check && check->isEnabled());

        // As opened, the text lies above the picture.
        check->trigger();
        auto *list = w->findChild<TfrmPreflight *>(QStringLiteral("frmPreflight"));
        QVERIFY(list && list->isVisible() && !list->isModal());
        QVERIFY2(list->lstProblems->count() == 0, qPrintable(list->lstProblems->count() ? list->lstProblems->item(0)->text() : QString()));

        // The screen stacks as the model does: a widget raised by itself neither hides
        // the text nor changes what the check reads.
        ed.elements().ImageElement(0)->raise();
        check->trigger();
        QCOMPARE(list->lstProblems->count(), 0);
        RestackCovers(ed);
        const QObjectList children = ed.covers().pnlBackCover()->children();
        QVERIFY(children.indexOf(ed.elements().ImageElement(0)) < children.indexOf(ed.elements().TextElement(2)));

        // A text moved off its cover is listed, and a click on the line selects it.
        TextSlotRecord moved = ed.model().text(2);
        moved.XPosInches = 20;
        moved.XPosCm = 50.8f;
        ed.model().setText(2, moved);
        check->trigger();
        QVERIFY(list->lstProblems->count() >= 1);
        QVERIFY2(list->lstProblems->item(0)->text().contains(QLatin1String("\"Hidden\"")),
                 qPrintable(list->lstProblems->item(0)->text()));

        ed.covers().pagCover()->setCurrentIndex(0);
        list->lstProblemsClick(list->lstProblems->item(0));
        QWidget *text = ed.elements().TextElement(2);
        QCOMPARE(ed.selection().SelectedElements(), QList<QWidget *>{text});
        QCOMPARE(ed.covers().ActiveCoverPanel(), ed.covers().pnlBackCover());
        // Through the element's own click: the text page shows it, and it is raised.
        auto *box = qobject_cast<QLineEdit *>(ed.pages().txtText());
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Hidden"));
        w.reset();
        PreferenceStore::setFileOverride(QString());
    }

    // A line about the CD label selects the label's element, on the label's tab; its
    // slot counts the label's texts, not the covers'.
    void labelLineSelectsTheLabelsElement()
    {
        PreferenceStore::setFileOverride(m_dir.filePath(QStringLiteral("p.ini")));
        auto w = std::make_unique<TfrmMivora>();
        EditorContext &ed = w->editor();
        CoverDocument doc;
        DiscText inside, over;
        inside.text.Text = QStringLiteral("Fits");
        inside.text.FontName = QStringLiteral("Arial");
        inside.text.RealFontSize = 12;
        inside.text.FontSize = 9;
        inside.text.Transparent = true;
        inside.text.zoom = 0.75f;
        inside.ring = {RingSide::Top, 45.0f, true, 0.0f};
        over = inside;
        over.text.Text = QStringLiteral("Over the edge");
        over.ring.radiusMm = 57.5f; // its letters stand beyond the 58.5 mm edge
        doc.Disc.texts = {inside, over};
        QVERIFY(LoadDocument(ed, doc, QString()).isEmpty());
        w->show();
        w->commands().action(QStringLiteral("mnuCheckCover"))->trigger();
        auto *list = w->findChild<TfrmPreflight *>(QStringLiteral("frmPreflight"));
        QVERIFY(list);
        QCOMPARE(list->lstProblems->count(), 1);
        QVERIFY2(list->lstProblems->item(0)->text().contains(QLatin1String("\"Over the edge\" on the CD label")),
                 qPrintable(list->lstProblems->item(0)->text()));

        ed.covers().pagCover()->setCurrentIndex(0);
        list->lstProblemsClick(list->lstProblems->item(0));
        QWidget *text = ed.elements().ElementOf({SlotRef::DiscText, 1});
        QVERIFY(text);
        QCOMPARE(ed.selection().SelectedElements(), QList<QWidget *>{text});
        QCOMPARE(ed.covers().ActiveCoverPanel(), ed.covers().pnlDiscLabel());
        w.reset();
        PreferenceStore::setFileOverride(QString());
    }
};

MIVORA_TEST(TestCheckCover)
#include "TestCheckCover.moc"
