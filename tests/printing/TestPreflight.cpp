#include <QFile>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "PrintTestSupport.h"
#include "TestRegistry.h"
#include "elements/FontList.h"
#include "document/CoverFile.h"
#include "printing/CoverPrintOut.h"
#include "printing/ExportCommandLine.h"
#include "printing/Preflight.h"
#include "printing/PreflightDialog.h"
#include "printing/TfrmPrinting.h"

using namespace PrintTest;

// QTest keeps the values of data rows in QVariant, which needs these types declared. The macro has
// to stand at global scope, before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(CoverDocument)
Q_DECLARE_METATYPE(TPreflightKind)
Q_DECLARE_METATYPE(TPreflightElement)

namespace {
// Short names that keep the stacking tables and expected lists below readable.
constexpr auto T = TPreflightElement::Text;
constexpr auto P = TPreflightElement::Picture;

// Options that find no font or picture fault, so a fixture shows only its own problem.
TPreflightOptions Quiet()
{
    // The picture callback answers for any path, so fixtures can name files such as /p/logo.jpg
    // that are never written.
    TPreflightOptions o;
    o.fontInstalled = [](const QString &) { return true; };
    o.pictureFacts = [](const ImageSlotRecord &) {
        TPictureFacts f;
        // 6000 pixels stay at or above 200 dpi up to a size of 30 inches, far larger than the
        // pictures in these tests.
        f.pixels = QSize(6000, 6000);
        return f;
    };
    return o;
}

ImageSlotRecord FreePicture(const QString &file, quint8 cover, float x, float y, float w, float h)
{
    // FitStyle is left at the record's default, so position and size come from the arguments. A
    // test that needs a fitted picture at its own place sets FitStyle afterwards.
    ImageSlotRecord s;
    s.ImageFileName = file;
    s.ImageType = 4;
    s.Cover = cover;
    s.XPosInches = x;
    s.YPosInches = y;
    s.WidthInches = w;
    s.HeightInches = h;
    s.Order = 1;
    return s;
}

// A cover set that prints as laid out: a photo of enough pixels on the front, a
// metafile stretched large on the back (drawn as vectors), texts well inside their
// covers at every angle, between the spines, and in the two faces fontconfig replaces
// by their metric twins.
CoverDocument CleanCover(const QTemporaryDir &dir)
{
    CoverDocument doc;
    // 1000 pixels over the front cover's width of about 4.8 inches give some 208 dpi, just above
    // the limit of 200. A smaller picture would be reported and the cover would no longer be
    // clean.
    doc.ImageSlots[0] = FittedPicture(WriteJpeg(dir.filePath("photo.jpg"), {1000, 1000}, Qt::darkGreen),
                                      CoverKind::Front, 1);
    ImageSlotRecord drawing = FreePicture(QStringLiteral(MIVORA_FIXTURES_DIR "/metafiles/picture.wmf"),
                                          CoverKind::Back, 0.5f, 0.5f, 5.0f, 4.0f);
    // Replaces the type 4 that FreePicture sets, since this file is a metafile. At 5 by 4 inches
    // from 0.5, 0.5 it ends at 5.5 and 4.5 inches, still inside the back cover.
    drawing.ImageType = 2;
    doc.ImageSlots[3] = drawing;
    doc.TextSlots[0] = Text(QStringLiteral("Title"), CoverKind::Front, 0.5f, 0.5f, 0);
    doc.TextSlots[1] = Text(QStringLiteral("Inside"), CoverKind::Inside, 1.0f, 1.0f, 180);
    // A full turn of 360 has to pass like an upright text.
    doc.TextSlots[2] = Text(QStringLiteral("Tracks"), CoverKind::Back, 1.0f, 1.0f, 360);
    doc.TextSlots[3] = Text(QStringLiteral("Spine"), CoverKind::Back, 0.02f, 1.0f, 90, 10);
    // The spine is only about 0.23 inch wide. 10 points are 0.14 inch and fit beside the offset of
    // 0.02; the default of 24 points, 0.33 inch, would cross the spine line.
    doc.TextSlots[4] = Text(QStringLiteral("Info"), CoverKind::Back, 2.0f, 3.0f, 270);
    doc.TextSlots[3].FontName = QStringLiteral("Times New Roman");
    // Written in lower case on purpose: the font lookup must not depend on case.
    doc.TextSlots[4].FontName = QStringLiteral("courier new");
    return doc;
}

// A small page that counts the jobs begun on it.
class CountingDevice : public RasterPrintDevice
{
public:
    // 585 by 414 pixels are an A4 landscape page at 50 dpi, which keeps a whole print job quick.
    explicit CountingDevice(int &jobs) : RasterPrintDevice(50, QSize(585, 414), QPoint(12, 12)), m_jobs(jobs) {}
    void begin(const QString &title) override
    {
        // The base class still has to begin its job, or the printing that follows would have no
        // proper start. The count goes up only after that.
        RasterPrintDevice::begin(title);
        ++m_jobs;
    }

private:
    // A reference, because the print job owns the device and may delete it while the test still
    // reads the count. The counter must outlive each device.
    int &m_jobs;
};

// Keeps the two streams apart, since the check writes its findings to one and its complaints about
// the call to the other.
struct Run
{
    int code;
    QString out;
    QString err;
};

// Reads the whole stream from its start and closes it, so a stream can be handed over only once
// and must not be used afterwards.
QString ReadAll(std::FILE *f)
{
    std::rewind(f);
    QByteArray text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f))
        text.append(buffer, qsizetype(n));
    std::fclose(f);
    return QString::fromLocal8Bit(text);
}

// Both temporary files are read only after the command has returned; ReadAll closes them.
Run Check(const QStringList &arguments)
{
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    const int code = runCheckCommand(arguments, out, err);
    return {code, ReadAll(out), ReadAll(err)};
}
} // namespace

class TestPreflight : public QObject
{
    Q_OBJECT
private slots:
    void cleanCoverHasNothingToReport()
    {
        QTemporaryDir dir;
        const CoverDocument doc = CleanCover(dir);
        // Without options the real readers run: the photo is opened, the metafile is recognised as
        // a drawing, and each font is looked up on this machine.
        const auto problems = CheckCover(doc);
        // The found lines are collected only to be shown on failure; an empty list is what counts.
        QStringList lines;
        for (const auto &p : problems)
            lines << PreflightLine(p);
        QVERIFY2(problems.empty(), qPrintable(lines.join(u'\n')));
        // Holds with Arial itself or with its metric twin. On a machine with neither, this line
        // tells that the fonts are the cause.
        QVERIFY(FontIsInstalled(QStringLiteral("Arial")));
    }

    // One fixture per problem: a clean place to start from, one fault added.
    void findsEachProblem_data()
    {
        QTest::addColumn<CoverDocument>("doc");
        QTest::addColumn<TPreflightKind>("kind");
        QTest::addColumn<TPreflightElement>("element");
        // The slot is the index in the document's text or picture array, counted from 0, and must
        // come back unchanged in the problem.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("words");
        const TCoverDimensions &d = CoverDimensions();
        const QString long_ = QStringLiteral("A rather long title line");
        // Puts one element into an otherwise empty document. The rows use various slots, up to
        // 100, so that a check that mixes up slot and list position is caught.
        const auto text = [](TextSlotRecord t, int slot) {
            CoverDocument doc;
            doc.TextSlots[size_t(slot)] = t;
            return doc;
        };
        const auto picture = [](ImageSlotRecord p, int slot) {
            CoverDocument doc;
            doc.ImageSlots[size_t(slot)] = p;
            return doc;
        };
        // The text starts 1 inch before the cut. Its 24 characters at 24 points need far more than
        // the 72 points left.
        QTest::newRow("over the front's right cut")
            << text(Text(long_, CoverKind::Front, d.FrontCoverWidth - 1.0f, 1.0f, 0), 4)
            << TPreflightKind::TextCrossesLine << T << 4 << "crosses the cut line";
        // The fold is the front cover's left edge, so a start at -0.2 puts the beginning of the
        // word on the inside cover and the rest on the front.
        QTest::newRow("over the fold from the front")
            << text(Text(QStringLiteral("Fold"), CoverKind::Front, -0.2f, 1.0f, 0), 0)
            << TPreflightKind::TextCrossesLine << T << 0 << "front cover crosses the fold line";
        // The same fold seen from the other side: for the inside cover it is the right edge, half
        // an inch after the start of the text.
        QTest::newRow("over the fold from the inside")
            << text(Text(long_, CoverKind::Inside, d.InsideCoverWidth - 0.5f, 1.0f, 0), 9)
            << TPreflightKind::TextCrossesLine << T << 9 << "inside cover crosses the fold line";
        // A quarter turn makes the length of the text run vertically, so 1 inch above the bottom
        // cut is too little for it.
        QTest::newRow("over the bottom cut, turned")
            << text(Text(long_, CoverKind::Front, 1.0f, d.FrontCoverHeight - 1.0f, 90), 2)
            << TPreflightKind::TextCrossesLine << T << 2 << "crosses the cut line";
        // The left spine line lies about 0.23 inch from the outline, and the text starts at 0.1
        // and runs over it.
        QTest::newRow("over the left spine")
            << text(Text(long_, CoverKind::Back, 0.1f, 1.0f, 0), 100)
            << TPreflightKind::TextCrossesLine << T << 100 << "crosses the left spine line";
        // Upright the short word would fit left of the line; turned, its height crosses it.
        QTest::newRow("turned over the right spine")
            << text(Text(QStringLiteral("Spine"), CoverKind::Back, d.BackCoverWidth - d.RightSpineWidth - 0.1f, 1.0f, 270, 10), 5)
            << TPreflightKind::TextCrossesLine << T << 5 << "crosses the right spine line";
        // -3 inches from the fold is well within the inside cover, which is about 4.8 inches wide.
        // The short word ends before the fold, so it lies wholly off its cover and does not count
        // as crossing a line.
        QTest::newRow("off the front, on the inside")
            << text(Text(QStringLiteral("Moved"), CoverKind::Front, -3.0f, 1.0f, 0), 1)
            << TPreflightKind::OffCover << T << 1 << "lies off the front cover, over the inside cover: it is cut away";
        // The back cover is about 5.9 inches wide, so a start at 8 leaves no part of the text on
        // it.
        QTest::newRow("text outside every cover")
            << text(Text(QStringLiteral("Lost"), CoverKind::Back, 8.0f, 1.0f, 0), 7)
            << TPreflightKind::OutsideCovers << T << 7 << "outside every cover";
        // Covers end at the top as well: a negative height beyond the text's own size puts it
        // outside, though its horizontal place is fine.
        QTest::newRow("text above the inside cover")
            << text(Text(QStringLiteral("Lost"), CoverKind::Inside, 1.0f, -2.0f, 0), 3)
            << TPreflightKind::OutsideCovers << T << 3 << "outside every cover";
        QTest::newRow("picture outside every cover")
            << picture(FreePicture(QStringLiteral("/p/logo.jpg"), CoverKind::Front, 20.0f, 1.0f, 1.0f, 1.0f), 6)
            << TPreflightKind::OutsideCovers << P << 6 << "Picture \"logo.jpg\" lies outside every cover";
        // The reverse of the text moved off the front: half an inch past the inside cover's right
        // edge lies the front cover.
        QTest::newRow("picture off the inside, on the front")
            << picture(FreePicture(QStringLiteral("/p/logo.jpg"), CoverKind::Inside, d.InsideCoverWidth + 0.5f, 1.0f, 1.0f, 1.0f), 2)
            << TPreflightKind::OffCover << P << 2 << "lies off the inside cover, over the front cover: it is cut away";
    }
    void findsEachProblem()
    {
        QFETCH(CoverDocument, doc);
        QFETCH(TPreflightKind, kind);
        QFETCH(TPreflightElement, element);
        QFETCH(int, slot);
        QFETCH(QString, words);
        const auto problems = CheckCover(doc, Quiet());
        // Exactly one problem, so an element outside its cover must not also be reported as
        // crossing a line.
        QCOMPARE(problems.size(), size_t(1));
        QCOMPARE(problems[0].kind, kind);
        QCOMPARE(problems[0].element, element);
        QCOMPARE(problems[0].slot, slot);
        QVERIFY2(problems[0].message.contains(words), qPrintable(problems[0].message));
    }

    void edgesAndPicturesOverEdgesAreNoProblem()
    {
        const TCoverDimensions &d = CoverDimensions();
        CoverDocument doc;
        // Exactly at the corner, and a free picture bleeding over the cut.
        doc.TextSlots[0] = Text(QStringLiteral("Corner"), CoverKind::Front, 0.0f, 0.0f, 0);
        // From -0.5 the picture reaches 6.5 inches across and 5.5 down, past all four edges of the
        // back cover. Crossing a line is a problem for texts only.
        doc.ImageSlots[0] = FreePicture(QStringLiteral("/p/a.jpg"), CoverKind::Back, -0.5f, -0.5f, 7.0f, 6.0f);
        // A picture spread over front and inside prints over both whatever its place says.
        ImageSlotRecord spread = FittedPicture(QStringLiteral("/p/wide.jpg"), CoverKind::Inside, 3);
        // 30 inches would lie outside every cover if the record's position counted for this fit
        // style.
        spread.XPosInches = 30.0f;
        doc.ImageSlots[1] = spread;
        QVERIFY(CheckCover(doc, Quiet()).empty());
        // The cast makes the sum in double. Added as floats, the widths could round to a slightly
        // different value than the box holds.
        QCOMPARE(PrintedPictureBox(spread, d),
                 QRectF(0, 0, double(d.FrontCoverWidth) + d.InsideCoverWidth, d.FrontCoverHeight));
    }

    void picturesBelowTwoHundredDpi_data()
    {
        // With 2 inches of height, 398 pixels give 199 dpi and are reported, while 400 give
        // exactly 200 and pass: the limit itself is good enough.
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("vector");
        QTest::addColumn<bool>("reported");
        // Two inches wide and high on paper.
        QTest::newRow("199 dpi") << 398 << false << true;
        QTest::newRow("200 dpi") << 400 << false << false;
        QTest::newRow("600 dpi") << 1200 << false << false;
        // 40 units over 2 inches would be 20 dpi, but a vector drawing has no pixels to enlarge
        // and must not be judged by them.
        QTest::newRow("drawing of few units") << 40 << true << false;
    }
    void picturesBelowTwoHundredDpi()
    {
        QFETCH(int, pixels);
        QFETCH(bool, vector);
        QFETCH(bool, reported);
        CoverDocument doc;
        doc.ImageSlots[4] = FreePicture(QStringLiteral("/p/photo.jpg"), CoverKind::Back, 1.0f, 1.0f, 2.0f, 2.0f);
        TPreflightOptions o = Quiet();
        // The callback captures the row's values by reference, which is enough because CheckCover
        // is called within the same function.
        o.pictureFacts = [&](const ImageSlotRecord &) {
            TPictureFacts f;
            f.pixels = QSize(pixels * 2, pixels); // the worse axis counts
            f.vector = vector;
            return f;
        };
        const auto problems = CheckCover(doc, o);
        QCOMPARE(problems.size(), size_t(reported ? 1 : 0));
        if (reported) {
            QCOMPARE(problems[0].kind, TPreflightKind::LowResolution);
            QCOMPARE(problems[0].slot, 4);
            // 398 pixels high over 2 inches are 199 dpi, and the width of 796 pixels has twice
            // that. The size is told in centimetres: 2 * 2.54 = 5.08, shown as 5.1.
            QCOMPARE(problems[0].message,
                     QStringLiteral("Picture \"photo.jpg\" on the back cover prints at 199 dpi, below 200 dpi: "
                                    "its 796 x 398 pixels are spread over 5.1 x 5.1 cm."));
        }
    }

    // The screen stores a picture's size as floats derived from its pixels; the rounding
    // noise of those floats must not cost a dot per inch.
    void dpiOfFloatSizes_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<float>("widthInches");
        QTest::addColumn<float>("heightInches");
        QTest::addColumn<QString>("reported");
        // The height 80 / 72 is stored as a float slightly above 1.1111111, so dividing back gives
        // about 71.999997. Simply cutting off the decimals would report 71.
        QTest::newRow("72 dpi from the screen") << QSize(120, 80) << float(120 / 72.0) << float(80 / 72.0)
                                                << QStringLiteral("prints at 72 dpi");
        // 0.1 as a float is a little more than 0.1, so 20 pixels over it come to about 199.999997.
        // A plain comparison with 200 would report the picture.
        QTest::newRow("exactly 200 dpi") << QSize(20, 20) << 0.1f << 0.1f << QString();
    }
    void dpiOfFloatSizes()
    {
        QFETCH(QSize, pixels);
        QFETCH(float, widthInches);
        QFETCH(float, heightInches);
        QFETCH(QString, reported);
        CoverDocument doc;
        doc.ImageSlots[0] =
            FreePicture(QStringLiteral("/p/small.png"), CoverKind::Front, 1.0f, 1.0f, widthInches, heightInches);
        TPreflightOptions o = Quiet();
        o.pictureFacts = [&](const ImageSlotRecord &) {
            TPictureFacts f;
            f.pixels = pixels;
            return f;
        };
        const auto problems = CheckCover(doc, o);
        // An empty expectation means no problem at all; otherwise there must be one, with the
        // given words in its message.
        if (reported.isEmpty()) {
            QVERIFY(problems.empty());
        } else {
            QCOMPARE(problems.size(), size_t(1));
            QVERIFY2(problems[0].message.contains(reported), qPrintable(problems[0].message));
        }
    }

    void realFilesAndFonts()
    {
        // Through the real readers: a small photo fitted to the front, a missing file, a
        // damaged one, and a font nobody has.
        QTemporaryDir dir;
        CoverDocument doc;
        doc.ImageSlots[0] = FittedPicture(WriteJpeg(dir.filePath("small.jpg"), {600, 400}, Qt::red), CoverKind::Front, 1);
        doc.ImageSlots[1] = FreePicture(dir.filePath("gone.jpg"), CoverKind::Front, 1, 1, 1, 1);
        QFile bad(dir.filePath("bad.png"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture at all");
        bad.close();
        doc.ImageSlots[2] = FreePicture(bad.fileName(), CoverKind::Inside, 1, 1, 1, 1);
        doc.ImageSlots[2].ImageType = 0;
        doc.TextSlots[0] = Text(QStringLiteral("Title"), CoverKind::Back, 1.0f, 1.0f, 0);
        doc.TextSlots[0].FontName = QStringLiteral("Mivora No Such Face");
        std::vector<std::pair<TPreflightKind, int>> found;
        QStringList messages;
        for (const auto &p : CheckCover(doc)) {
            found.emplace_back(p.kind, p.slot);
            messages << p.message;
        }
        // Front first, then inside and back; texts before pictures.
        const std::vector<std::pair<TPreflightKind, int>> expected{
            {TPreflightKind::LowResolution, 0}, {TPreflightKind::MissingPicture, 1},
            {TPreflightKind::MissingPicture, 2}, {TPreflightKind::MissingFont, 0}};
        QVERIFY2(found == expected, qPrintable(messages.join(u'\n')));
        QVERIFY(messages[0].contains(QLatin1String("prints at 83 dpi")));
        QVERIFY(messages[1].contains(QLatin1String("cannot be found")));
        QVERIFY(messages[2].contains(QLatin1String("cannot be read")));
        const QString standIn = FaceDrawnFor(QStringLiteral("Mivora No Such Face"));
        QVERIFY(InstalledFamilies().contains(standIn));
        QCOMPARE(messages[3], QStringLiteral("Text \"Title\" on the back cover uses the font \"Mivora No Such Face\", "
                                             "which is not installed: %1 prints in its place.").arg(standIn));
    }

    void aPictureIsReadByWhatItIsNotByItsName()
    {
        // A PNG saved under a JPEG's name prints, so the check reads it as a PNG too.
        QTemporaryDir dir;
        QImage png(300, 300, QImage::Format_RGB32);
        png.fill(Qt::blue);
        QVERIFY(png.save(dir.filePath("photo.jpg"), "PNG"));
        ImageSlotRecord picture = FreePicture(dir.filePath("photo.jpg"), CoverKind::Front, 1, 1, 1, 1);
        picture.ImageType = 4;
        const TPictureFacts facts = ReadPictureFacts(picture);
        QVERIFY2(facts.status == TPictureFacts::Readable, qPrintable(facts.error));
        QCOMPARE(facts.pixels, QSize(300, 300));
    }

    void aFamilyOfSeveralFoundriesIsInstalled()
    {
        if (QFontDatabase::families().filter(QStringLiteral("Nimbus Sans [")).isEmpty())
            QSKIP("the URW fonts are not installed under several foundries");
        QVERIFY(FontIsInstalled(QStringLiteral("Nimbus Sans")));
        QVERIFY(FontIsInstalled(QStringLiteral("c059")));
    }

    void metricTwinsCountAsInstalled_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("result");
        // The installed families are given by the test, so the rows give the same result on any
        // machine. The three Liberation faces are the twins of Arial, Times New Roman and Courier
        // New.
        const QStringList liberation{"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Liberation Mono"};
        QTest::newRow("Arial") << "Arial" << liberation << true;
        QTest::newRow("Times New Roman") << "Times New Roman" << liberation << true;
        QTest::newRow("courier new") << "courier new" << liberation << true;
        QTest::newRow("itself, any case") << "dejavu sans" << liberation << true;
        // The twin has to be present itself; some other sans-serif font does not make Arial count
        // as installed.
        QTest::newRow("Arial without its twin") << "Arial" << QStringList{"DejaVu Sans"} << false;
        QTest::newRow("unknown") << "Frutiger" << liberation << false;
    }
    void metricTwinsCountAsInstalled()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, installed);
        QFETCH(bool, result);
        QCOMPARE(FontIsInstalledIn(family, installed), result);
    }

    void textHiddenUnderAFittedPictureOnScreen()
    {
        CoverDocument doc;
        doc.TextSlots[3] = Text(QStringLiteral("Under"), CoverKind::Front, 1.0f, 1.0f, 0);
        // The text starts at 1.0 inch and the picture above it at 1.1, so the first tenth of an
        // inch stays visible and the text is only partly hidden.
        doc.TextSlots[4] = Text(QStringLiteral("Edge"), CoverKind::Back, 1.0f, 1.0f, 0, 10);
        doc.ImageSlots[0] = FittedPicture(QStringLiteral("/p/front.jpg"), CoverKind::Front, 1);
        // Inserted while the fit box showed a fit: fitted, but still at its own place,
        // over part of the text.
        ImageSlotRecord back = FreePicture(QStringLiteral("/p/back.jpg"), CoverKind::Back, 1.1f, 0, 3, 3);
        // The fit style alone makes the picture a fitted one for this check; its position and size
        // remain those of the free picture.
        back.FitStyle = 5;
        doc.ImageSlots[1] = back;
        doc.ImageSlots[2] = FreePicture(QStringLiteral("/p/free.jpg"), CoverKind::Front, 0, 0, 3, 3);

        // As a file opens, texts lie above every picture.
        QVERIFY(CheckCover(doc, Quiet()).empty());

        TPreflightOptions o = Quiet();
        // One list each for front, inside and back, from the lowest element to the topmost. Text 3
        // lies under the fitted picture 0 and the free picture 2, text 4 under the fitted picture
        // 1.
        o.stacking = TScreenStacking{{{T, 3}, {P, 0}, {P, 2}}, {}, {{T, 4}, {P, 1}}};
        const auto problems = CheckCover(doc, o);
        // One problem for each text. The free picture 2 also lies above text 3 but adds no line of
        // its own.
        QCOMPARE(problems.size(), size_t(2));
        QCOMPARE(problems[0].kind, TPreflightKind::TextHidden);
        QCOMPARE(problems[0].slot, 3);
        QCOMPARE(problems[0].message, QStringLiteral("Text \"Under\" on the front cover is hidden under the fitted "
                                                     "picture \"front.jpg\" on screen, but prints above it."));
        QCOMPARE(problems[1].slot, 4);
        QVERIFY(problems[1].message.contains(QLatin1String("is partly hidden under the fitted picture \"back.jpg\"")));

        // A free picture above a text, or a fitted one below it, hides nothing that prints.
        o.stacking = TScreenStacking{{{P, 0}, {T, 3}, {P, 2}}, {}, {{P, 1}, {T, 4}}};
        QVERIFY(CheckCover(doc, o).empty());
        // A picture spread over front and inside fills the panel that shows it.
        doc.ImageSlots[0] = FittedPicture(QStringLiteral("/p/wide.jpg"), CoverKind::Front, 3);
        o.stacking = TScreenStacking{{{T, 3}, {P, 0}}, {}, {}};
        // Text 4 has no entry in the stacking this time, so only text 3 is reported.
        QCOMPARE(CheckCover(doc, o).size(), size_t(1));
    }

    void onlyWhatTheJobPrintsIsChecked()
    {
        CoverDocument doc;
        doc.TextSlots[0] = Text(QStringLiteral("Lost front"), CoverKind::Front, 20.0f, 1.0f, 0);
        doc.TextSlots[1] = Text(QStringLiteral("Lost back"), CoverKind::Back, 20.0f, 1.0f, 0);
        doc.ImageSlots[0] = FittedPicture(QStringLiteral("/p/wide.jpg"), CoverKind::Front, 3);
        TPreflightOptions o = Quiet();
        // Each picture counts as missing, so a picture in the list shows that the job would print
        // it.
        o.pictureFacts = [](const ImageSlotRecord &) { return TPictureFacts{TPictureFacts::Missing, {}, {}, false}; };
        // Gives the findings of one kind of job in short form, such as "t0" for text slot 0. It
        // changes the kind in the shared options, so each call sets it anew.
        const auto listed = [&](TCoverPrintKind kind) {
            o.kind = kind;
            QStringList out;
            for (const auto &p : CheckCover(doc, o))
                out << (p.element == T ? QStringLiteral("t") : QStringLiteral("p")) + QString::number(p.slot);
            return out;
        };
        // Front comes before back, and on the same cover texts come before pictures.
        QCOMPARE(listed(cpAll), (QStringList{"t0", "p0", "t1"}));
        QCOMPARE(listed(cpFrontInside), (QStringList{"t0", "p0"}));
        QCOMPARE(listed(cpFront), QStringList{"t0"}); // the spread picture is not printed alone
        QCOMPARE(listed(cpBack), QStringList{"t1"});
    }

    void measuredBoxHoldsWhatIsPrinted_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("upright") << 0;
        QTest::newRow("90") << 90;
        QTest::newRow("180") << 180;
        QTest::newRow("270") << 270;
    }
    void measuredBoxHoldsWhatIsPrinted()
    {
        QFETCH(int, angle);
        const int dpi = 150;
        CoverDocument doc;
        doc.TextSlots[0] = Text(QStringLiteral("Wide WMW"), CoverKind::Back, 1.0f, 1.0f, angle, 30);
        // With the background painted black, the dark area is the whole text cell. The glyphs
        // alone would leave parts of the measured box empty and make the comparison fail.
        doc.TextSlots[0].Transparent = false; // the background shows the whole box
        doc.TextSlots[0].BackColor = 0;       // black
        // An A4 landscape page at 150 dpi. The zero offset means no unprintable edge shifts the
        // pixels.
        RasterPrintDevice page(dpi, QSize(1754, 1240), QPoint(0, 0), {}, QImage::Format_Grayscale8);
        TPrintOptions options;
        // Without margins, inches on the cover times 150 are pixels on the page: the text at 1.0
        // inch is placed at pixel 150.
        options.MarginXInches = options.MarginYInches = 0;
        // Outlines would be dark pixels too and would stretch the ink box to the edges of the
        // cover.
        options.outlines = false;
        PrintCover(cpBack, doc, QString(), page, options);
        const QRect ink = InkBox(page, 0, QRect(0, 0, 1000, 1000));
        const QRectF box = PrintedTextBox(doc.TextSlots[0], dpi);
        const QRectF pixels(box.x() * dpi, box.y() * dpi, box.width() * dpi, box.height() * dpi);
        // QRect's right and bottom name the last pixel, QRectF's the edge after it, hence the + 1:
        // 10 pixels from 150 end at 159 in one and at 160 in the other. The 1.5 pixels of
        // tolerance are a hundredth of an inch.
        QVERIFY2(std::abs(ink.left() - pixels.left()) <= 1.5 && std::abs(ink.top() - pixels.top()) <= 1.5
                     && std::abs(ink.right() + 1 - pixels.right()) <= 1.5
                     && std::abs(ink.bottom() + 1 - pixels.bottom()) <= 1.5,
                 qPrintable(QStringLiteral("ink %1,%2 %3x%4, measured %5,%6 %7x%8")
                                .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                .arg(pixels.x()).arg(pixels.y()).arg(pixels.width()).arg(pixels.height())));
    }

    void checkCommandLine()
    {
        QTemporaryDir dir;
        const QString clean = dir.filePath("clean.mvf");
        WriteCoverFile(CleanCover(dir), clean);
        Run run = Check({"--check", clean});
        // A clean cover gives code 0 and complete silence on both streams.
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QString());

        // Writes the same photo.jpg again and starts from the same clean cover, so the two faults
        // added below are the only lines to expect.
        CoverDocument doc = CleanCover(dir);
        doc.TextSlots[20] = Text(QStringLiteral("Lost"), CoverKind::Back, 8.0f, 1.0f, 0);
        doc.ImageSlots[7] = FreePicture(dir.filePath("gone.jpg"), CoverKind::Front, 1, 1, 1, 1);
        const QString faulty = dir.filePath("faulty.mvf");
        WriteCoverFile(doc, faulty);
        run = Check({"--check", faulty});
        QCOMPARE(run.code, 1);
        // The order follows the covers, not the slots or the kind of element: the picture on the
        // front comes before the text on the back.
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QLatin1String("picture 7: Picture \"gone.jpg\" on the front cover cannot be found")),
                 qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("text 20: Text \"Lost\" lies outside every cover: it would be cut away."));

        // The export warns and goes on.
        std::FILE *err = std::tmpfile();
        // The same file that makes the check end with 1 is exported with code 0; its problems
        // become warnings on the error stream.
        const int code = runExportCommand({"--export-pdf", faulty, dir.filePath("out.pdf")}, err);
        const QString warnings = ReadAll(err);
        QCOMPARE(code, 0);
        QVERIFY(QFile::exists(dir.filePath("out.pdf")));
        QVERIFY2(warnings.startsWith(QLatin1String("mivora: warning: Picture \"gone.jpg\" on the front cover cannot be found"))
                     && warnings.contains(QLatin1String("mivora: warning: Text \"Lost\" lies outside every cover")),
                 qPrintable(warnings));

        // Too few and too many arguments are both wrong calls, which have code 2 so that they
        // differ from a cover with problems.
        for (const QStringList &bad : {QStringList{"--check"}, QStringList{"--check", clean, "more"}}) {
            run = Check(bad);
            QCOMPARE(run.code, 2);
            QVERIFY(run.err.startsWith(QLatin1String("mivora: --check needs one cover file")));
        }
        // photo.jpg was written by CleanCover and is no cover file. The check answers with 2 here,
        // since 1 is taken by "problems found", whereas the export command gives 1 for such a
        // file.
        run = Check({"--check", dir.filePath("photo.jpg")});
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.startsWith(QLatin1String("mivora: ")) && run.err.contains(QLatin1String("photo.jpg")),
                 qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }

    void listSelectsTheElementOfALine()
    {
        CoverDocument doc;
        doc.TextSlots[12] = Text(QStringLiteral("Lost"), CoverKind::Back, 8.0f, 1.0f, 0);
        doc.ImageSlots[3] = FreePicture(QStringLiteral("/p/logo.jpg"), CoverKind::Front, 20.0f, 1.0f, 1.0f, 1.0f);
        TfrmPreflight window(TfrmPreflight::CheckMode, nullptr);
        std::vector<std::pair<TPreflightElement, int>> selected;
        window.selectElement = [&](TPreflightElement e, int slot, quint8) { selected.emplace_back(e, slot); };
        int checks = 0;
        window.recheck = [&] {
            ++checks;
            return std::vector<TPreflightProblem>{};
        };
        window.setProblems(CheckCover(doc, Quiet()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.isModal());
        QCOMPARE(window.lblSummary->text(), QStringLiteral("2 things may not come out as they should:"));
        QCOMPARE(window.lstProblems->count(), 2);
        for (int row : {1, 0}) {
            QListWidgetItem *item = window.lstProblems->item(row);
            const QRect r = window.lstProblems->visualItemRect(item);
            QTest::mouseClick(window.lstProblems->viewport(), Qt::LeftButton, {}, r.center());
        }
        QCOMPARE(selected, (std::vector<std::pair<TPreflightElement, int>>{{T, 12}, {P, 3}}));
        window.btnCheckAgain->click();
        QCOMPARE(checks, 1);
        QCOMPARE(window.lblSummary->text(), QStringLiteral("Nothing found: the covers will print as they are laid out."));
        QVERIFY(!window.lstProblems->isVisible());

        TfrmPreflight question(TfrmPreflight::PrintMode, nullptr);
        QVERIFY(question.isModal());
        QCOMPARE(question.btnPrintAnyway->text(), QStringLiteral("Print anyway"));
        QCOMPARE(question.btnClose->text(), QStringLiteral("Cancel"));
    }

    void printAsksOnlyWhenSomethingWasFound()
    {
        TPrintSettings settings;
        QWidget window;
        CoverDocument doc;
        PrintingHooks hooks;
        // Reads the test's document anew on each call, so the changes made to it below reach the
        // next job.
        hooks.currentCovers = [&] { return doc; };
        hooks.unitIsCm = [] { return true; };
        hooks.settings = &settings;
        PrintJobs jobs(hooks, &window);
        int jobsStarted = 0;
        // Each job gets a fresh device, while the count lives in the test and adds up over all of
        // them.
        jobs.deviceOverride = [&] { return std::make_unique<CountingDevice>(jobsStarted); };
        QStringList asked;
        bool printAnyway = false;
        // Answers in place of the question window: it notes what would have been shown and returns
        // the answer set by the test.
        jobs.confirmProblems = [&](const std::vector<TPreflightProblem> &problems, QWidget *) {
            for (const auto &p : problems)
                asked << PreflightLine(p);
            return printAnyway;
        };
        TfrmPrinting dialog(jobs, &window);
        dialog.showDialog();
        dialog.btnPrintClick();
        // A clean cover is printed at once, without a question.
        QCOMPARE(asked, QStringList());
        QCOMPARE(jobsStarted, 1);

        doc.TextSlots[5] = Text(QStringLiteral("Lost"), CoverKind::Back, 8.0f, 1.0f, 0);
        dialog.showDialog();
        dialog.btnPrintClick();
        QCOMPARE(asked, QStringList{"text 5: Text \"Lost\" lies outside every cover: it would be cut away."});
        QCOMPARE(jobsStarted, 1); // cancelled
        // The answer is captured by reference, so the same dialog now gets a yes and the job
        // begins.
        printAnyway = true;
        dialog.btnPrintClick();
        QCOMPARE(jobsStarted, 2);
        // A job of the front cover alone does not print the back: nothing to ask.
        asked.clear();
        dialog.showDialog();
        // Chosen after showDialog, so that opening the dialog cannot change the choice again. The
        // lost text on the back is still in the document but not part of this job.
        dialog.rbPrintFront->setChecked(true);
        dialog.btnPrintClick();
        QCOMPARE(asked, QStringList());
        QCOMPARE(jobsStarted, 3);

        // "Check cover..." lists every cover in its own window.
        jobs.mnuCheckCoverClick();
        // The window stays open beside the editor and lists text 5 again, although the last job
        // was for the front alone.
        QVERIFY(jobs.checkWindow() && jobs.checkWindow()->isVisible());
        QCOMPARE(jobs.checkWindow()->lstProblems->count(), 1);
    }
};

MIVORA_TEST(TestPreflight)
#include "TestPreflight.moc"
