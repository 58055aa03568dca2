/*
 * Checks where the wizard puts its texts on the front, inside and back covers, and in which order
 * it creates texts and pictures. Some tests compare the steps that TextPlacementSteps chooses for
 * a single text, written out by Describe. Others go through RunFinish, which plays a whole run
 * with made-up text sizes and carries the last bounds and the position boxes from one text to the
 * next, so an early error shifts the later results. The rest check the rules for splitting the
 * track list and for filling the spine fields. Expected values are pixels worked out from the
 * panel sizes below.
 */
#include <QTest>

#include "TestRegistry.h"
#include "common/CoverGeometry.h"
#include "document/CoverDocument.h"
#include "wizard/WizardPlacement.h"

namespace {
// Turns steps into one line of text, such as "Center; Top 195", so that a failed comparison shows
// readable steps.
QString Describe(const QList<TPlacementStep> &steps)
{
    // Indexed by the step's kind, so the order must follow the enum, and a new kind needs its name
    // at the matching place.
    static const char *const names[] = {"Center", "Middle", "Bottom", "Left", "Top", "SpinX", "SpinY"};
    QStringList parts;
    for (const TPlacementStep &s : steps) {
        QString part = QLatin1String(names[s.kind]);
        // Center, Middle and Bottom take no value. The comparison relies on the kinds with a value
        // standing together from SetLeft on.
        if (s.kind >= TPlacementStep::SetLeft)
            part += QLatin1Char(' ') + QString::number(s.value);
        parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

// Panels and spine line at 96 pixels per inch.
const QSize FrontPanel(346, 343);
const QSize BackPanel(427, 334);
// Measured from the left edge of the back panel, which leaves 427 - 410 = 17 pixels for the right
// spine.
constexpr int RightSpineLine = 410;

// The inside cover has the same size as the front.
QSize PanelOf(quint8 cover)
{
    return cover == CoverKind::Back ? BackPanel : FrontPanel;
}

// Keeps the action beside its bounds so that On() can pick results by style and cover.
struct Placed
{
    TWizardAction action;
    TPlacedBounds bounds;
};

// Finish as the wizard runs it, with every text W = 7 pixels a character and H = 15,
// each inserted where the position boxes last pointed.
QList<Placed> RunFinish(const TWizardFields &fields, bool inches)
{
    QList<Placed> placed;
    // Lives through the whole run, because a text's place can depend on the bounds of the text
    // before it.
    TWizardPlacementState state;
    state.startFinish();
    QPoint boxes(0, 0);
    for (const TWizardAction &a : WizardFinishActions(fields)) {
        // Pictures neither get bounds here nor change the last ones.
        if (a.kind != TWizardAction::PlaceText)
            continue;
        state.FirstTrackLine = a.firstTrackLine;
        TTextPlacement p;
        p.style = a.style;
        p.cover = a.cover;
        p.element = QSize(7 * int(a.text.size()), 15);
        p.panel = PanelOf(a.cover);
        p.rightSpineLine = RightSpineLine;
        p.inches = inches;
        // These are the bounds of the previous text; they are replaced at the end of the loop,
        // after the steps have been worked out.
        p.lastPlaced = state.LastPlacedBounds;
        p.firstTrackLine = state.FirstTrackLine;
        const QList<TPlacementStep> steps = TextPlacementSteps(p);
        const QPoint at = SimulatePlacement(p, steps, boxes, 96, DefaultCoverZoom);
        // The boxes move when a step went through them. Texts placed by centring or by a direct
        // Left or Top leave them where they were, and the next text starts from there.
        for (const TPlacementStep &s : steps) {
            if (s.kind == TPlacementStep::SetSpinX || s.kind == TPlacementStep::SetSpinY)
                boxes = at;
        }
        state.LastPlacedBounds = BoundsOf(at, p.element);
        placed.append({a, state.LastPlacedBounds});
    }
    return placed;
}

// Keeps the order of placing, so index 0 is the first track line on that cover.
QList<TPlacedBounds> On(const QList<Placed> &placed, int style, quint8 cover)
{
    QList<TPlacedBounds> result;
    for (const Placed &p : placed) {
        if (p.action.style == style && p.action.cover == cover)
            result.append(p.bounds);
    }
    return result;
}
} // namespace

class TestWizardPlacement : public QObject
{
    Q_OBJECT
private slots:
    void positioningRules_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("cover");
        QTest::addColumn<bool>("inches");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QSize>("element");
        QTest::addColumn<QString>("steps");
        const int front = CoverKind::Front, inside = CoverKind::Inside, back = CoverKind::Back;
        const QSize text(100, 15);
        // The rows without a first track line start from the last bounds set in
        // positioningRules(), whose bottom is 190.
        QTest::newRow("title") << 0 << front << false << false << text << "Center; Middle";
        // 5 pixels below the last text: 190 + 5 = 195.
        QTest::newRow("author below the last text") << 1 << front << false << false << text << "Center; Top 195";
        // The first track goes through the position boxes, whose numbers are in the user's unit,
        // so centimetres and inches have round values of their own and are not converted from each
        // other.
        QTest::newRow("first track, inside, cm") << 2 << inside << false << true << text << "SpinY 0.5; SpinX 1";
        QTest::newRow("first track, back, cm") << 2 << back << false << true << text << "SpinY 0.5; SpinX 1.6";
        QTest::newRow("first track, inside, inches") << 2 << inside << true << true << text << "SpinY 0.2; SpinX 0.4";
        QTest::newRow("first track, back, inches") << 2 << back << true << true << text << "SpinY 0.2; SpinX 0.6";
        // Later tracks follow 4 pixels below the last text, 190 + 4 = 194, but take their left
        // edge from the box again.
        QTest::newRow("next track") << 2 << inside << false << false << text << "Top 194; SpinX 1";
        QTest::newRow("next track, back, inches") << 2 << back << true << false << text << "Top 194; SpinX 0.6";
        // The text first goes into the corner at 346 - 100 = 246 and is then drawn in by 1 pixel
        // from the bottom and 2 from the right: 343 - 15 - 1 = 327 and 246 - 2 = 244.
        QTest::newRow("information, inside") << 3 << inside << false << false << text
                                             << "Left 246; Bottom; Top 327; Left 244";
        // The corner of the panel, 427 - 100 = 327, would lie across the right spine, so the text
        // moves to end at the spine line, 410 - 100 = 310, and then 2 pixels further in.
        QTest::newRow("information, back: off the right spine") << 3 << back << false << false << text
                                                                << "Left 327; Bottom; Left 310; Top 318; Left 308";
        // The text will stand upright, so its width counts as its height when it is centred: (334
        // - 120) / 2 = 107.
        QTest::newRow("left spine, unturned length") << 4 << back << false << false << QSize(120, 15)
                                                     << "Left 1; Top 107";
        // 2 pixels to the right of the spine line: 410 + 2 = 412.
        QTest::newRow("right spine") << 5 << back << false << false << QSize(120, 15) << "Left 412; Top 107";
        // (334 - 401) / 2 is -33 in whole numbers, rounded towards zero. The text sticks out at
        // both ends and is not held at 0.
        QTest::newRow("spine longer than the cover") << 4 << back << false << false << QSize(401, 15)
                                                     << "Left 1; Top -33";
    }
    void positioningRules()
    {
        QFETCH(int, style);
        QFETCH(int, cover);
        QFETCH(bool, inches);
        QFETCH(bool, first);
        QFETCH(QSize, element);
        QFETCH(QString, steps);
        TTextPlacement p;
        p.style = style;
        p.cover = quint8(cover);
        p.element = element;
        p.panel = PanelOf(p.cover);
        p.rightSpineLine = RightSpineLine;
        p.inches = inches;
        // Left, top, right and bottom, the order used for bounds throughout.
        p.lastPlaced = {10, 175, 110, 190};
        p.firstTrackLine = first;
        QCOMPARE(Describe(TextPlacementSteps(p)), steps);
    }

    void finishPlacesTheStandardLayout_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::addColumn<QPoint>("insideTrack");
        QTest::addColumn<QPoint>("backTrack");
        // 0.5 cm / 1 cm and 1.6 cm; 0.2 in / 0.4 in and 0.6 in, at 72 pixels an inch.
        QTest::newRow("cm") << false << QPoint(28, 14) << QPoint(45, 14);
        // Rounded to the nearest pixel: 0.4 * 72 = 28.8 gives 29, and 0.6 * 72 = 43.2 gives 43.
        QTest::newRow("inches") << true << QPoint(29, 14) << QPoint(43, 14);
    }
    void finishPlacesTheStandardLayout()
    {
        QFETCH(bool, inches);
        QFETCH(QPoint, insideTrack);
        QFETCH(QPoint, backTrack);
        TWizardFields f;
        f.title = QStringLiteral("Title");
        f.author = QStringLiteral("The Author");
        f.tracks = QStringLiteral("One\n\nThree\n");
        f.leftSpine = QStringLiteral("Title - The Author");
        f.rightSpine = f.leftSpine;
        f.information = QStringLiteral("(c) 2026");
        const QList<Placed> placed = RunFinish(f, inches);

        // Five characters are 35 pixels wide: (346 - 35) / 2 gives 155 and (343 - 15) / 2 gives
        // 164.
        const QList<TPlacedBounds> title = On(placed, WizardStyle::Title, CoverKind::Front);
        QCOMPARE(title, (QList<TPlacedBounds>{{155, 164, 190, 179}}));
        // Ten characters are 70 wide, so left is (346 - 70) / 2 = 138; the top is the title's
        // bottom plus 5.
        const QList<TPlacedBounds> author = On(placed, WizardStyle::Author, CoverKind::Front);
        QCOMPARE(author, (QList<TPlacedBounds>{{138, 184, 208, 199}}));

        for (quint8 cover : {CoverKind::Inside, CoverKind::Back}) {
            const QList<TPlacedBounds> tracks = On(placed, WizardStyle::TrackLine, cover);
            QCOMPARE(tracks.size(), 2); // the empty middle line creates nothing
            const QPoint start = cover == CoverKind::Back ? backTrack : insideTrack;
            QCOMPARE(QPoint(tracks[0].left, tracks[0].top), start);
            // The gap is measured from the track above, so the empty line between them leaves no
            // hole in the list.
            QCOMPARE(tracks[1].top, tracks[0].bottom + 4);
            QCOMPARE(tracks[1].left, tracks[0].left);

            const QList<TPlacedBounds> info = On(placed, WizardStyle::Information, cover);
            QCOMPARE(info.size(), 1);
            const QSize panel = PanelOf(cover);
            QCOMPARE(info[0].bottom, panel.height() - 1);
            // On the back the text ends before the spine line, on the inside before the panel's
            // edge.
            QCOMPARE(info[0].right, (cover == CoverKind::Back ? RightSpineLine : panel.width()) - 2);
        }
        const QList<TPlacedBounds> left = On(placed, WizardStyle::LeftSpine, CoverKind::Back);
        const QList<TPlacedBounds> right = On(placed, WizardStyle::RightSpine, CoverKind::Back);
        // 18 characters make 126 pixels, centred at (334 - 126) / 2 = 104. The bounds are those of
        // the unturned text, which is why the right one reaches 538 on a panel 427 wide.
        QCOMPARE(left, (QList<TPlacedBounds>{{1, 104, 127, 119}}));
        QCOMPARE(right, (QList<TPlacedBounds>{{412, 104, 538, 119}}));
    }

    void finishOrderAndCheckBoxes()
    {
        TWizardFields f;
        f.title = QStringLiteral("T");
        f.tracks = QStringLiteral("a\r\nb");
        f.information = QStringLiteral("i");
        f.imageBack = QStringLiteral("/p/back.jpg");
        f.imageFront = QStringLiteral("/p/front.jpg");
        QStringList done;
        for (const TWizardAction &a : WizardFinishActions(f)) {
            // Texts are written as text/style/cover, with a star on the line that starts a track
            // list; pictures as path@fitIndex. The back picture is set first above but must come
            // out after the front one.
            done << (a.kind == TWizardAction::PlaceText
                         ? QStringLiteral("%1/%2/%3%4").arg(a.text).arg(a.style).arg(a.cover)
                               .arg(a.firstTrackLine ? "*" : "")
                         : QStringLiteral("%1@%2").arg(a.text).arg(a.fitIndex));
        }
        // Each track twice with the default boxes, the list starting afresh on each cover.
        QCOMPARE(done, (QStringList{"T/0/0", "a/2/1*", "b/2/1", "a/2/3*", "b/2/3", "i/3/1", "i/3/3",
                                    "/p/front.jpg@1", "/p/back.jpg@4"}));

        // The information text is still filled in, so its absence below comes from the two cleared
        // boxes.
        f.tracksOnInside = false;
        f.infoOnBack = false;
        f.infoOnInside = false;
        f.imageFront.clear();
        f.imageBack.clear();
        f.imageInside = QStringLiteral("/p/in.png");
        done.clear();
        for (const TWizardAction &a : WizardFinishActions(f))
            done << a.text + QLatin1Char('/') + QString::number(a.cover) + QLatin1Char('@') + QString::number(a.fitIndex);
        // The inside picture carries cover 0 like the front one would, and is told apart by its
        // fit index of 2.
        QCOMPARE(done, (QStringList{"T/0@0", "a/3@0", "b/3@0", "/p/in.png/0@2"}));

        QVERIFY(WizardFinishActions(TWizardFields{}).isEmpty());
    }

    void firstTrackLine_data()
    {
        QTest::addColumn<QString>("tracks");
        QTest::addColumn<QList<bool>>("first");
        QTest::newRow("line 0") << "a\nb\nc" << QList<bool>{true, false, false};
        // Empty lines stay in the list so that indexes match the lines typed, but the mark passes
        // to the first line with text.
        QTest::newRow("empty line 0: the first text starts the list") << "\nb\nc" << QList<bool>{false, true, false};
        QTest::newRow("empty middle") << "a\n\nc" << QList<bool>{true, false, false};
        // The final line end closes line b and must not add an empty third line.
        QTest::newRow("CR LF and a final line end") << "a\r\nb\r\n" << QList<bool>{true, false};
    }
    void firstTrackLine()
    {
        QFETCH(QString, tracks);
        QFETCH(QList<bool>, first);
        const QStringList lines = TrackLines(tracks);
        // A mismatch ends the test here, so the loop cannot read past the end of the expected
        // list.
        QCOMPARE(lines.size(), first.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(IsFirstTrackLine(lines, i), first[i]);
    }

    void authorWithoutTitleStartsNearTheTop()
    {
        TWizardFields f;
        f.author = QStringLiteral("Only the author");
        const QList<Placed> placed = RunFinish(f, false);
        QCOMPARE(placed.size(), 1);
        // With no text placed before it the last bottom counts as 0, and the usual gap of 5 is
        // what remains.
        QCOMPARE(placed[0].bounds.top, 5);
    }

    void spineFieldsOnActivation_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("newLeft");
        QTest::addColumn<QString>("newRight");
        QTest::newRow("title and author") << "T" << "A" << "" << "" << "T - A" << "T - A";
        // The joined text needs both parts; a title alone leaves the spines empty.
        QTest::newRow("no author") << "T" << "" << "" << "" << "" << "";
        QTest::newRow("cleared right spine is refilled") << "T" << "A" << "T - A" << "" << "T - A" << "T - A";
        QTest::newRow("typed texts stay") << "T" << "A" << "L" << "R" << "L" << "R";
        // An empty right spine takes the left one's text, even where there is no title or author
        // to build it from.
        QTest::newRow("typed left, empty right") << "" << "" << "L" << "" << "L" << "L";
    }
    void spineFieldsOnActivation()
    {
        QFETCH(QString, title);
        QFETCH(QString, author);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, newLeft);
        QFETCH(QString, newRight);
        const TSpineTexts s = SpineTextsOnActivation(title, author, left, right);
        QCOMPARE(s.left, newLeft);
        QCOMPARE(s.right, newRight);
    }
};

MIVORA_TEST(TestWizardPlacement)
#include "TestWizardPlacement.moc"
