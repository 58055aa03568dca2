#include <QTest>

#include "TestRegistry.h"
#include "common/CoverGeometry.h"
#include "common/Units.h"
#include "elements/ElementData.h"
#include "printing/Preflight.h"
#include "render/CoverText.h"
#include "wizard/WizardCover.h"

namespace {
constexpr int Ppi = 96;
constexpr float Zoom = DefaultCoverZoom;
// Panels and spine line at 96 pixels per inch and the cover zoom.
const QSize FrontPanel(346, 343);
const QSize BackPanel(427, 334);
constexpr int RightSpineLine = 410;

TWizardCoverInputs Inputs(bool inches)
{
    TWizardCoverInputs in;
    for (int i = 0; i < DefaultStyleCount; ++i)
        in.styles[size_t(i)] = BuiltInStyle(i);
    in.inches = inches;
    in.pixelsPerInch = Ppi;
    in.zoom = Zoom;
    in.fields.title = QStringLiteral("Greatest Hits");
    in.fields.author = QStringLiteral("The Band");
    in.fields.tracks = QStringLiteral("One\n\nThree & Four\nŻółw");
    in.fields.leftSpine = QStringLiteral("Greatest Hits - The Band");
    in.fields.rightSpine = in.fields.leftSpine;
    in.fields.information = QStringLiteral("(c) 2026");
    return in;
}

// A stored text as the window shows it: its corner in pixels, its unturned extent.
struct Shown
{
    QPoint at;
    QSize size;
};
Shown ShownText(const TextSlotRecord &t)
{
    CoverTextLook look = CoverTextOfSlot(t);
    look.angle = 360;
    const RotatedPlacement p = CoverTextTurnedBox(look, TextScale::screen(Ppi, Zoom));
    return {{InchesToScreenPixels(t.XPosInches, Ppi, Zoom), InchesToScreenPixels(t.YPosInches, Ppi, Zoom)},
            {p.width, p.height}};
}

QList<const TextSlotRecord *> TextsOn(const CoverDocument &doc, quint8 cover)
{
    QList<const TextSlotRecord *> texts;
    for (const TextSlotRecord &t : doc.TextSlots)
        if (!t.isEmpty() && t.Cover == cover)
            texts << &t;
    return texts;
}
} // namespace

// The wizard's cover set as a function of its fields, the style table and the unit.
class TestWizardCover : public QObject
{
    Q_OBJECT
private slots:
    void textsStandWhereTheirRulesPutThem_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::addColumn<float>("firstY");
        QTest::addColumn<float>("insideX");
        QTest::addColumn<float>("backX");
        QTest::newRow("cm") << false << 0.5f << 1.0f << 1.6f;
        QTest::newRow("inches") << true << 0.2f << 0.4f << 0.6f;
    }
    void textsStandWhereTheirRulesPutThem()
    {
        QFETCH(bool, inches);
        QFETCH(float, firstY);
        QFETCH(float, insideX);
        QFETCH(float, backX);
        const TWizardCoverInputs in = Inputs(inches);
        const TWizardCoverSet set = BuildWizardCover(in);
        QVERIFY(set.notPlaced.isEmpty() && set.unreadable.isEmpty());

        // Slots in the order of Finish, each text in the next one.
        QStringList order;
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(set.document.TextSlots[size_t(i)].ArrayIndex, i);
            order << set.document.TextSlots[size_t(i)].Text;
        }
        QVERIFY(set.document.TextSlots[12].isEmpty());
        QCOMPARE(order.mid(0, 5), (QStringList{"Greatest Hits", "The Band", "One", "Three & Four", "Żółw"}));

        const QList<const TextSlotRecord *> front = TextsOn(set.document, CoverKind::Front);
        QCOMPARE(front.size(), 2);
        const Shown title = ShownText(*front[0]);
        const Shown author = ShownText(*front[1]);
        QCOMPARE(title.at.x(), (FrontPanel.width() - title.size.width()) / 2);
        QCOMPARE(title.at.y(), (FrontPanel.height() - title.size.height()) / 2);
        QCOMPARE(author.at.x(), (FrontPanel.width() - author.size.width()) / 2);
        QCOMPARE(author.at.y(), title.at.y() + title.size.height() + 5);
        QCOMPARE(front[0]->RealFontSize, BuiltInStyle(0).Font.pointSize());
        QCOMPARE(front[0]->FontName, BuiltInStyle(0).Font.family());
        QCOMPARE(front[0]->FontSize, Round(0.75L * front[0]->RealFontSize));
        QCOMPARE(front[0]->zoom, Zoom);

        for (quint8 cover : {CoverKind::Inside, CoverKind::Back}) {
            const QList<const TextSlotRecord *> texts = TextsOn(set.document, cover);
            const bool back = cover == CoverKind::Back;
            QCOMPARE(texts.size(), back ? 6 : 4); // three tracks (the empty line makes none), spines, info
            // The first line as the position boxes hold it, in the unit; the others 4
            // pixels below the one before, in line with it.
            const float x0 = back ? backX : insideX;
            QCOMPARE(inches ? texts[0]->XPosInches : texts[0]->XPosCm, x0);
            QCOMPARE(inches ? texts[0]->YPosInches : texts[0]->YPosCm, firstY);
            QCOMPARE(inches ? texts[0]->XPosCm : texts[0]->XPosInches,
                     inches ? InchesToCm(x0) : CmToInches(x0));
            for (int i = 1; i < 3; ++i) {
                const Shown above = ShownText(*texts[i - 1]);
                const Shown line = ShownText(*texts[i]);
                QCOMPARE(line.at.y(), above.at.y() + above.size.height() + 4);
                QCOMPARE(line.at.x(), above.at.x());
                QCOMPARE(texts[i]->XPosCm, texts[0]->XPosCm);
            }
            const QSize panel = back ? BackPanel : FrontPanel;
            const Shown info = ShownText(*texts.last());
            QCOMPARE(texts.last()->Text, QStringLiteral("(c) 2026"));
            QCOMPARE(info.at.x() + info.size.width(), (back ? RightSpineLine : panel.width()) - 2);
            QCOMPARE(info.at.y() + info.size.height(), panel.height() - 1);
        }
        // The spines, turned by their styles, centred along the back cover's height.
        const QList<const TextSlotRecord *> back = TextsOn(set.document, CoverKind::Back);
        const Shown left = ShownText(*back[3]);
        const Shown right = ShownText(*back[4]);
        QCOMPARE(back[3]->Angle, BuiltInStyle(4).Angle);
        QCOMPARE(back[4]->Angle, BuiltInStyle(5).Angle);
        QCOMPARE(left.at, QPoint(1, (BackPanel.height() - left.size.width()) / 2));
        QCOMPARE(right.at, QPoint(BackPanel.width() - right.size.height(), (BackPanel.height() - right.size.width()) / 2));
        // What the last text left behind.
        QCOMPARE(set.state.LastPlacedBounds,
                 BoundsOf(ShownText(*back.last()).at, ShownText(*back.last()).size));
    }

    void picturesAreExactlyTheirCoversSize_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("fit");
        QTest::addColumn<int>("cover");
        QTest::addColumn<float>("xCm");
        QTest::addColumn<float>("widthCm");
        QTest::addColumn<float>("heightCm");
        QTest::newRow("front") << 0 << int(fsFront) << int(CoverKind::Front) << 0.0f << 12.2f << 12.1f;
        QTest::newRow("inside") << 1 << int(fsInside) << int(CoverKind::Inside) << 0.0f << 12.2f << 12.1f;
        QTest::newRow("back, between the spines") << 2 << int(fsBack) << int(CoverKind::Back) << 0.6f << 13.85f << 11.8f;
    }
    void picturesAreExactlyTheirCoversSize()
    {
        QFETCH(int, which);
        QFETCH(int, fit);
        QFETCH(int, cover);
        QFETCH(float, xCm);
        QFETCH(float, widthCm);
        QFETCH(float, heightCm);
        TWizardCoverInputs in = Inputs(false);
        in.fields = {};
        QString &name = which == 0 ? in.fields.imageFront : which == 1 ? in.fields.imageInside : in.fields.imageBack;
        name = QStringLiteral("/pictures/cover.JPG");
        const TWizardCoverSet set = BuildWizardCover(in);
        const ImageSlotRecord &p = set.document.ImageSlots[0];
        QCOMPARE(p.ImageFileName, name);
        QCOMPARE(int(p.ImageType), int(itJpg));
        QCOMPARE(int(p.FitStyle), fit);
        QCOMPARE(int(p.Cover), cover);
        QCOMPARE(p.Order, 0);
        QCOMPARE(p.XPosCm, xCm);
        QCOMPARE(p.YPosInches, 0.0f);
        QCOMPARE(p.WidthCm, widthCm);
        QCOMPARE(p.HeightCm, heightCm);
        QCOMPARE(p.WidthInches, CmToInches(widthCm));
        QCOMPARE(p.HeightInches, CmToInches(heightCm));
        QVERIFY(set.document.ImageSlots[1].isEmpty());
    }

    void takenSlotsAreSkippedAndWhatFindsNoneIsNamed()
    {
        TWizardCoverInputs in = Inputs(false);
        in.fields.tracksOnBack = false;
        in.fields.infoOnBack = false;
        in.fields.imageFront = QStringLiteral("/p/front.jpg");
        in.fields.imageBack = QStringLiteral("/p/back.jpg");
        in.textTaken.fill(true);
        in.textTaken[7] = in.textTaken[60] = false;
        in.imageTaken.fill(true);
        in.imageTaken[50] = false;
        const TWizardCoverSet set = BuildWizardCover(in);
        QCOMPARE(set.document.TextSlots[7].Text, QStringLiteral("Greatest Hits"));
        QCOMPARE(set.document.TextSlots[60].Text, QStringLiteral("The Band"));
        QCOMPARE(set.document.ImageSlots[50].ImageFileName, QStringLiteral("/p/front.jpg"));
        QCOMPARE(set.document.ImageSlots[50].ArrayIndex, 50);
        QCOMPARE(set.notPlaced, (QStringList{"One", "Three & Four", "Żółw", "Greatest Hits - The Band",
                                             "Greatest Hits - The Band", "(c) 2026", "/p/back.jpg"}));
    }

    void anUnusablePictureIsLeftOutWithItsReason()
    {
        TWizardCoverInputs in = Inputs(false);
        in.fields.imageFront = QStringLiteral("/p/broken.jpg");
        in.fields.imageInside = QStringLiteral("/p/inside.jpg");
        in.pictureProblem = [](const QString &file) {
            return file.contains(QLatin1String("broken")) ? QStringLiteral("%1 is damaged.").arg(file) : QString();
        };
        const TWizardCoverSet set = BuildWizardCover(in);
        QCOMPARE(set.unreadable, QStringList{QStringLiteral("/p/broken.jpg is damaged.")});
        // The next picture takes the first slot; every text is still built.
        QCOMPARE(set.document.ImageSlots[0].ImageFileName, QStringLiteral("/p/inside.jpg"));
        QVERIFY(!set.document.TextSlots[11].isEmpty());
    }

    // The tick puts the title along the top and the author along the bottom of the
    // label, each in its style and inside the ring on every stock offered, and the
    // front picture over the whole label; the case's covers stay as without it.
    void titleAndAuthorGoOnTheLabel_data()
    {
        QTest::addColumn<int>("preset");
        for (int i = 0; i < int(DiscPresets().size()); ++i)
            QTest::newRow(qPrintable(DiscPresets()[size_t(i)].name)) << i;
    }
    void titleAndAuthorGoOnTheLabel()
    {
        QFETCH(int, preset);
        TWizardCoverInputs in = Inputs(false);
        in.fields.imageFront = QStringLiteral("/p/front.jpg");
        in.disc = DiscPresets()[size_t(preset)].size;
        const TWizardCoverSet without = BuildWizardCover(in);
        QVERIFY(without.document.Disc.isEmpty());
        in.fields.onDiscLabel = true;
        const TWizardCoverSet set = BuildWizardCover(in);
        QCOMPARE(set.document.TextSlots, without.document.TextSlots);
        QCOMPARE(set.document.ImageSlots, without.document.ImageSlots);

        const DiscLabel &disc = set.document.Disc;
        QCOMPARE(int(disc.texts.size()), 2);
        QCOMPARE(disc.texts[0].text.Text, QStringLiteral("Greatest Hits"));
        QCOMPARE(disc.texts[0].ring.side, RingSide::Top);
        // In the styles of the title and author on the front cover.
        const auto front = TextsOn(set.document, CoverKind::Front);
        QCOMPARE(disc.texts[0].text.RealFontSize, front[0]->RealFontSize);
        QCOMPARE(disc.texts[0].text.FontName, front[0]->FontName);
        QCOMPARE(disc.texts[1].text.Text, QStringLiteral("The Band"));
        QCOMPARE(disc.texts[1].ring.side, RingSide::Bottom);
        QCOMPARE(disc.texts[1].text.RealFontSize, front[1]->RealFontSize);
        QCOMPARE(disc.texts[1].text.FontColor, front[1]->FontColor);
        QVERIFY(disc.texts[0].ring.centred && disc.texts[1].ring.centred);
        QCOMPARE(int(disc.pictures.size()), 1);
        QCOMPARE(disc.pictures[0].picture.ImageFileName, QStringLiteral("/p/front.jpg"));
        QVERIFY(disc.pictures[0].fitLabel);

        // Nothing of it crosses the label's edges.
        TPreflightOptions check;
        check.kind = cpDisc;
        check.disc = in.disc;
        check.fontInstalled = [](const QString &) { return true; };
        check.pictureFacts = [](const ImageSlotRecord &) {
            TPictureFacts f;
            f.pixels = QSize(3000, 3000);
            return f;
        };
        const auto problems = CheckCover(set.document, check);
        QVERIFY2(problems.empty(), problems.empty() ? "" : qPrintable(problems.front().message));
    }

    void anUnusableFrontPictureIsToldOnce()
    {
        TWizardCoverInputs in = Inputs(false);
        in.fields.onDiscLabel = true;
        in.fields.imageFront = QStringLiteral("/p/broken.jpg");
        in.pictureProblem = [](const QString &file) { return QStringLiteral("%1 is damaged.").arg(file); };
        const TWizardCoverSet set = BuildWizardCover(in);
        QCOMPARE(set.unreadable, QStringList{QStringLiteral("/p/broken.jpg is damaged.")});
        QVERIFY(set.document.Disc.pictures.empty());
        QCOMPARE(int(set.document.Disc.texts.size()), 2);
    }

    void nothingGivenBuildsNothing()
    {
        TWizardCoverInputs in = Inputs(false);
        in.fields = {};
        const TWizardCoverSet set = BuildWizardCover(in);
        QCOMPARE(set.document, [] {
            CoverDocument empty;
            ClearDocumentSlots(empty);
            return empty;
        }());
        QVERIFY(set.notPlaced.isEmpty());
    }
};

MIVORA_TEST(TestWizardCover)
#include "TestWizardCover.moc"
