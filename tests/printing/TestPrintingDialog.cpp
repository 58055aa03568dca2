#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QFile>
#include <QTest>

#include "PrintTestSupport.h"
#include "TestRegistry.h"
#include "ui/Dialogs.h"
#include "common/MivoraError.h"
#include "printing/CoverPrintOut.h"
#include "printing/TfrmCalibration.h"
#include "printing/TfrmPrinting.h"
#include "common/PreferenceStore.h"

using namespace PrintTest;

namespace {
// Hands the print-out a device the test keeps, so it can look at the pages afterwards.
class ForwardingDevice : public PrintDevice
{
public:
    // Takes no ownership: the job may destroy this wrapper when it is done, while the target and
    // its pages live on in the test. The target must therefore outlive every job that prints to
    // it.
    explicit ForwardingDevice(PrintDevice &target) : t(target) {}
    int dpiX() const override { return t.dpiX(); }
    int dpiY() const override { return t.dpiY(); }
    QPoint physicalOffset() const override { return t.physicalOffset(); }
    QSize paperSize() const override { return t.paperSize(); }
    QSize printableSize() const override { return t.printableSize(); }
    void begin(const QString &title) override { t.begin(title); }
    void newPage() override { t.newPage(); }
    QPainter &painter() override { return t.painter(); }
    void end() override { t.end(); }
    void abort() noexcept override { t.abort(); }
    bool isPrinter() const override { return t.isPrinter(); }
    QString printerName() const override { return t.printerName(); }

private:
    PrintDevice &t;
};

struct Fixture
{
    TPrintSettings settings;
    CoverDocument covers;
    bool cm = true;
    QWidget window;
    // 100 dpi with 0.25 inch edges: A4 landscape, or Letter when asked.
    RasterPrintDevice page{100, QSize(1169, 827), QPoint(25, 25)};
    PrintJobs *jobs = nullptr;
    TfrmPrinting *dialog = nullptr;
    QStringList printed; // the PDF files jobs wrote

    explicit Fixture(QSize paper = QSize(1169, 827)) : page(100, paper, QPoint(25, 25))
    {
        settings.UseInches = false;
        PrintingHooks hooks;
        hooks.currentCovers = [this] { return covers; };
        hooks.currentFileName = [] { return QStringLiteral("/covers/Rock.mvf"); };
        hooks.unitIsCm = [this] { return cm; };
        hooks.settings = &settings;
        hooks.printedToFile = [this](const QString &file) { printed << file; };
        jobs = new PrintJobs(hooks, &window);
        jobs->deviceOverride = [this] { return std::make_unique<ForwardingDevice>(page); };
        dialog = new TfrmPrinting(*jobs, &window);
    }
    void setUnitCm(bool c)
    {
        cm = c;
        settings.UseInches = !c;
    }
};
} // namespace

class TestPrintingDialog : public QObject
{
    Q_OBJECT
private slots:
    void dialogAsLaidOut()
    {
        Fixture f;
        TfrmPrinting &d = *f.dialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("Printing options"));
        // Laid out as drawn, grown alike for a font larger than 8 points.
        const double k = d.layoutScale();
        const auto S = [k](QRect r) {
            return QRect(qRound(r.x() * k), qRound(r.y() * k), qRound(r.width() * k), qRound(r.height() * k));
        };
        // A row more than first drawn below, for the crop marks and the bleed, and a box
        // on the right for the CD label.
        QCOMPARE(d.size(), S(QRect(0, 0, 590, 273)).size());
        QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!d.isModal());
        QCOMPARE(d.rbPrintAll->text(), QStringLiteral("Print the front/inside and the back covers"));
        QCOMPARE(d.rbPrintFrontInside->text(), QStringLiteral("Print the front/inside cover"));
        QCOMPARE(d.rbPrintFront->text(), QStringLiteral("Print the front cover"));
        QCOMPARE(d.rbPrintInside->text(), QStringLiteral("Print the inside cover"));
        QCOMPARE(d.rbPrintBack->text(), QStringLiteral("Print the back cover"));
        QCOMPARE(d.rbPrintBack->geometry(), S(QRect(159, 96, 223, 16)));
        QCOMPARE(d.lblXMargin->text(), QStringLiteral("Horizontal margin:"));
        QCOMPARE(d.lblYMargin->text(), QStringLiteral("Vertical margin:"));
        QCOMPARE(d.Label1->text(), QStringLiteral("Copies:"));
        QCOMPARE(d.SpinXMargin->geometry(), S(QRect(238, 134, 48, 21)));
        QCOMPARE(d.SpinCopies->geometry(), S(QRect(343, 155, 44, 21)));
        QCOMPARE(d.btnSetup->text(), QStringLiteral("&Setup"));
        QCOMPARE(d.btnPrint->text(), QStringLiteral("&Print"));
        QCOMPARE(d.btnCancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(d.btnPrint->geometry(), S(QRect(164, 240, 82, 21)));
        QCOMPARE(d.chkCropMarks->text(), QStringLiteral("Crop &marks"));
        QCOMPARE(d.lblBleed->text(), QStringLiteral("&Bleed:"));
        QCOMPARE(d.lblBleed->buddy(), d.SpinBleed);
        QCOMPARE(d.lblBleedUnit->text(), QStringLiteral("mm"));
        QVERIFY(d.chkCropMarks->sizeHint().width() <= d.chkCropMarks->width());
        QVERIFY(d.lblBleed->geometry().right() < d.SpinBleed->x());
        QVERIFY(d.SpinBleed->geometry().right() < d.lblBleedUnit->x());
        // Every caption fits its control.
        for (QLabel *l : {d.lblXMargin, d.lblYMargin})
            QVERIFY(l->geometry().right() < d.SpinXMargin->x());
        QVERIFY(d.rbPrintAll->sizeHint().width() <= d.rbPrintAll->width());
        QCOMPARE(d.imgPrinting->pixmap().size(), QSize(120, 173));
    }

    void openingResetsChoiceAndUnit()
    {
        Fixture f;
        TfrmPrinting &d = *f.dialog;
        // Set before opening on purpose: showDialog must go back to printing everything, while the
        // number of copies is taken from the settings.
        d.rbPrintBack->setChecked(true);
        f.settings.Copies = 3;
        d.showDialog();
        QVERIFY(d.isVisible());
        QVERIFY(d.rbPrintAll->isChecked());
        QCOMPARE(d.SpinXMargin->text(), QStringLiteral("3.0"));
        QCOMPARE(d.lblUdm1->text(), QStringLiteral("cm"));
        QCOMPARE(d.lblUdm2->text(), QStringLiteral("cm"));
        QCOMPARE(d.SpinCopies->value(), 3);
        QCOMPARE(d.SpinXMargin->singleStep(), 0.1);
        // The same stored margin is now shown in inches: 3.0 / 2.54 = 1.181, which two decimals
        // show as 1.18. The step shrinks to 0.01 to match the last digit shown.
        f.setUnitCm(false);
        d.showDialog();
        QCOMPARE(d.SpinXMargin->text(), QStringLiteral("1.18"));
        QCOMPARE(d.lblUdm2->text(), QStringLiteral("inches"));
        QCOMPARE(d.SpinXMargin->singleStep(), 0.01);
    }

    void marginBelowThePrintableEdgeIsRaised()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        TfrmPrinting &d = *f.dialog;
        d.showDialog();
        // 0.5 cm lies inside the 0.635 cm that the device cannot print. The first Print only
        // reports this and raises the box; it prints nothing, leaves the window open and does not
        // touch the stored 3.0 cm.
        d.SpinXMargin->setValue(0.5);
        d.btnPrintClick();
        QCOMPARE(dialogs.calls,
                 QStringList{"tell: Sorry, but the selected margins are out of the printable area, minimum margins will be restored."});
        // The box holds 0.635 although it shows 0.6. Were the rounded text used instead, the next
        // Print would find 0.6 below the edge and complain again, without end.
        QVERIFY(qAbs(d.SpinXMargin->exactValue() - 0.635) < 1e-6);
        QCOMPARE(d.SpinXMargin->text(), QStringLiteral("0.6"));
        QVERIFY(d.isVisible());
        QVERIFY(f.page.pages().empty());
        QCOMPARE(f.settings.MarginXCm, 3.0f);
        // The raised value is the edge itself: the next Print takes it.
        d.btnPrintClick();
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY(qAbs(f.settings.MarginXInches - 0.25f) < 1e-6f);
        QVERIFY(!d.isVisible());
        // One page holds the front and inside covers and the other the back. The job title is the
        // file name without its folder.
        QCOMPARE(int(f.page.pages().size()), 2);
        QCOMPARE(f.page.title(), QStringLiteral("Rock.mvf"));
    }

    // "CD label" prints the label alone, its centre where the boxes say, or at the
    // paper's centre while they read "page centre".
    void labelGoesWhereTheDialogSays_data()
    {
        QTest::addColumn<double>("acrossCm");
        QTest::addColumn<double>("downCm");
        QTest::addColumn<QPointF>("centre"); // pixels of the 100 dpi sheet
        QTest::newRow("page centre") << 0.0 << 0.0 << QPointF(1169 / 2.0, 827 / 2.0);
        QTest::newRow("chosen") << 10.0 << 8.0 << QPointF(10 / 2.54 * 100, 8 / 2.54 * 100);
        QTest::newRow("across only") << 7.0 << 0.0 << QPointF(7 / 2.54 * 100, 827 / 2.0);
    }
    void labelGoesWhereTheDialogSays()
    {
        QFETCH(double, acrossCm);
        QFETCH(double, downCm);
        QFETCH(QPointF, centre);
        Fixture f;
        DiscText title;
        title.text = Text(QStringLiteral("Title"), CoverKind::Front, 0, 0, 360);
        title.ring = {RingSide::Top, 45, true, 0};
        f.covers.Disc.texts = {title};
        TfrmPrinting &d = *f.dialog;
        d.showDialog();
        QCOMPARE(d.SpinDiscX->text(), QStringLiteral("page centre"));
        QCOMPARE(d.rbPrintDisc->text(), QStringLiteral("CD label"));
        d.rbPrintDisc->setChecked(true);
        d.SpinDiscX->setValue(acrossCm);
        d.SpinDiscY->setValue(downCm);
        d.btnPrintClick();
        QCOMPARE(int(f.page.pages().size()), 1);
        const QImage &page = f.page.pages().front();
        const double r = 117 / 25.4 * 100 / 2;
        const auto inkNear = [&](double x, double y) {
            for (int dx = -2; dx <= 2; ++dx)
                if (qGray(page.pixel(int(x) + dx, int(y))) < 200)
                    return true;
            return false;
        };
        QVERIFY(inkNear(centre.x() - r, centre.y()));
        QVERIFY(inkNear(centre.x() + r, centre.y()));
        QVERIFY(!inkNear(centre.x() - r - 6, centre.y()));
        // Shown again, the boxes keep the centre chosen.
        d.showDialog();
        QCOMPARE(d.SpinDiscX->value(), acrossCm);
        QCOMPARE(f.settings.DiscCentreYInches < 0, downCm == 0);
    }

    // Each row types a margin in one unit and gives the value expected in both: 1.0 cm is 1 / 2.54
    // = 0.3937008 inch, and 1.0 inch is 2.54 cm. Both lie above the smallest printable margin, so
    // no message may appear.
    void marginsAreStoredInBothUnits_data()
    {
        QTest::addColumn<bool>("cm");
        QTest::addColumn<double>("typed");
        QTest::addColumn<float>("inches");
        QTest::addColumn<float>("centimetres");
        QTest::newRow("1.0 cm") << true << 1.0 << 0.3937008f << 1.0f;
        QTest::newRow("1.0 inch") << false << 1.0 << 1.0f << 2.54f;
    }
    void marginsAreStoredInBothUnits()
    {
        QFETCH(bool, cm);
        QFETCH(double, typed);
        QFETCH(float, inches);
        QFETCH(float, centimetres);
        ScriptedDialogs dialogs;
        Fixture f;
        f.setUnitCm(cm);
        f.dialog->showDialog();
        f.dialog->SpinXMargin->setValue(typed);
        f.dialog->btnPrintClick();
        QCOMPARE(dialogs.calls, QStringList());
        QVERIFY(qAbs(f.settings.MarginXInches - inches) < 1e-6f);
        QVERIFY(qAbs(f.settings.MarginXCm - centimetres) < 1e-5f);
        // Opened again in the other unit, it shows the same margin there.
        f.setUnitCm(!cm);
        f.dialog->showDialog();
        // The exact value is compared as well as the text, since the text alone would hide a loss:
        // 2.54 cm is shown as 2.5 and 0.3937 inch as 0.39.
        QVERIFY(qAbs(f.dialog->SpinXMargin->exactValue() - (cm ? inches : centimetres)) < 1e-4);
        QCOMPARE(f.dialog->SpinXMargin->text(), cm ? QStringLiteral("0.39") : QStringLiteral("2.5"));
    }

    // Rows with Enter in the box make the spin box read its own text again, which is where the
    // digits it does not show could get lost.
    void openingAndPrintingKeepsTheStoredMargins_data()
    {
        QTest::addColumn<bool>("cm");
        QTest::addColumn<bool>("enterInTheBox");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cm") << true << false << "3.1";
        QTest::newRow("cm, Enter in the box") << true << true << "3.1";
        QTest::newRow("inches") << false << false << "1.24";
        QTest::newRow("inches, Enter in the box") << false << true << "1.24";
    }
    void openingAndPrintingKeepsTheStoredMargins()
    {
        QFETCH(bool, cm);
        QFETCH(bool, enterInTheBox);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        Fixture f;
        f.setUnitCm(cm);
        // More digits than the boxes show.
        f.settings.MarginXCm = 3.14159f;
        // The inch values deliberately do not match the centimetres: 3.14159 / 2.54 is 1.23685,
        // not 1.23756. After printing, this tells which unit was kept and which was worked out
        // from it.
        f.settings.MarginXInches = 1.23756f;
        f.settings.MarginYCm = 2.71828f;
        f.settings.MarginYInches = 1.07017f;
        // A copy, because Print writes to f.settings and the checks below need the values from
        // before.
        const TPrintSettings stored = f.settings;
        f.dialog->showDialog();
        QCOMPARE(f.dialog->SpinXMargin->text(), shown);
        QCOMPARE(f.dialog->SpinXMargin->decimals(), cm ? 1 : 2);
        if (enterInTheBox) {
            f.dialog->SpinXMargin->setFocus();
            QTest::keyClick(f.dialog->SpinXMargin, Qt::Key_Return);
            QCOMPARE(f.dialog->SpinXMargin->text(), shown);
        }
        f.dialog->btnPrintClick();
        QCOMPARE(dialogs.calls, QStringList());
        QCOMPARE(int(f.page.pages().size()), 2);
        // The unit shown keeps its value to the bit; the other is worked out from it.
        const auto same = [](float a, float b) { return a == b; };
        // Plain equality is used because QCOMPARE accepts floats that are merely close. The
        // expected values are divided or multiplied as double and narrowed once at the end;
        // another order of conversions could change the last bit.
        if (cm) {
            QVERIFY(same(f.settings.MarginXCm, stored.MarginXCm) && same(f.settings.MarginYCm, stored.MarginYCm));
            QVERIFY(same(f.settings.MarginXInches, float(double(stored.MarginXCm) / 2.54)));
            QVERIFY(same(f.settings.MarginYInches, float(double(stored.MarginYCm) / 2.54)));
        } else {
            QVERIFY(same(f.settings.MarginXInches, stored.MarginXInches)
                    && same(f.settings.MarginYInches, stored.MarginYInches));
            QVERIFY(same(f.settings.MarginXCm, float(double(stored.MarginXInches) * 2.54)));
            QVERIFY(same(f.settings.MarginYCm, float(double(stored.MarginYInches) * 2.54)));
        }
        // A step moves from the margin shown, by the unit's increment, and is then taken as shown.
        f.dialog->showDialog();
        // The step starts from the rounded value: 3.14159 is shown as 3.1 and becomes 3.2, not
        // 3.24159. In inches 1.24 becomes 1.25. After a step the hidden digits are gone, so
        // exactly 3.2 or 1.25 is stored.
        f.dialog->SpinXMargin->stepBy(1);
        QCOMPARE(f.dialog->SpinXMargin->text(), cm ? QStringLiteral("3.2") : QStringLiteral("1.25"));
        f.dialog->btnPrintClick();
        QVERIFY(same(cm ? f.settings.MarginXCm : f.settings.MarginXInches, cm ? 3.2f : 1.25f));
    }

    void zeroCopiesBecomeOneAndCopiesArePrinted()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        f.dialog->showDialog();
        f.dialog->SpinCopies->setValue(0);
        QCOMPARE(f.dialog->SpinCopies->value(), 1);
        f.dialog->SpinCopies->setValue(2);
        f.dialog->rbPrintFront->setChecked(true);
        f.dialog->btnPrintClick();
        QCOMPARE(f.settings.Copies, 2);
        QCOMPARE(int(f.page.pages().size()), 2);
        QVERIFY(f.printed.isEmpty()); // a printer, not a file
    }

    // The dialog offers what --crop-marks and --bleed give on the command line.
    void cropMarksAndBleedReachThePaper()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString photo = dir.filePath("red.png");
        QImage red(60, 60, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(photo));
        CoverDocument covers;
        covers.ImageSlots[0].ImageFileName = photo;
        covers.ImageSlots[0].ImageType = 1;
        covers.ImageSlots[0].Cover = 0;
        covers.ImageSlots[0].FitStyle = 1; // the whole front cover
        covers.ImageSlots[0].WidthInches = CoverDimensions().FrontCoverWidth;
        covers.ImageSlots[0].HeightInches = CoverDimensions().FrontCoverHeight;
        for (const bool marks : {false, true}) {
            TPrintSettings settings;
            settings.UseInches = false;
            QWidget window;
            RasterPrintDevice page(100, QSize(1169, 827), QPoint(25, 25));
            PrintingHooks hooks;
            hooks.currentCovers = [&] { return covers; };
            hooks.currentFileName = [] { return QString(); };
            hooks.unitIsCm = [] { return true; };
            hooks.settings = &settings;
            PrintJobs jobs(hooks, &window);
            jobs.deviceOverride = [&] { return std::make_unique<ForwardingDevice>(page); };
            // The small picture prints at a low resolution: print anyway.
            jobs.confirmProblems = [](const std::vector<TPreflightProblem> &, QWidget *) { return true; };
            TfrmPrinting dialog(jobs, &window);
            dialog.showDialog();
            dialog.chkCropMarks->setChecked(marks);
            dialog.SpinBleed->setValue(marks ? 3.0 : 0.0);
            dialog.rbPrintFront->setChecked(true);
            dialog.btnPrintClick();
            QCOMPARE(settings.CropMarks, marks);
            QCOMPARE(settings.BleedMm, marks ? 3.0 : 0.0);
            QCOMPARE(int(page.pages().size()), 1);
            // The front cover's top-left corner, 3 cm in: just outside the cut edge
            // the bleed is red, and a crop mark runs along the top edge further out.
            const QImage &out = page.pages().front();
            const int left = qRound(3.0 / 2.54 * 100), top = left;
            QCOMPARE(out.pixelColor(left + 50, top + 50), QColor(Qt::red));
            QCOMPARE(out.pixelColor(left - 5, top + 100) == QColor(Qt::red), marks);
            int dark = 0;
            for (int x = left - 40; x < left - 15; ++x)
                for (int y = top - 2; y <= top + 2; ++y)
                    dark += qGray(out.pixel(x, y)) < 128;
            QCOMPARE(dark > 0, marks);
            // Opening again shows what was printed with.
            dialog.showDialog();
            QCOMPARE(dialog.chkCropMarks->isChecked(), marks);
        }
    }

    // With 0.25 inch lost at the right, Letter can be printed up to 10.75 inches, or 27.305 cm,
    // and the covers reach 27.4 cm. A4 ends at about 29.06 cm, which is why the other tests are
    // not asked this question.
    void coversBeyondTheRightEdgeWaitForConsent()
    {
        ScriptedDialogs dialogs;
        // US Letter at 100 dpi with 0.25 inch edges: the front cover is cut by 0.095 cm.
        Fixture f(QSize(1100, 850));
        f.dialog->showDialog();
        // Refusing must leave the window open with nothing printed, so that the same click can be
        // tried again with the other answer.
        dialogs.answers << QMessageBox::No;
        f.dialog->btnPrintClick();
        QCOMPARE(dialogs.calls.size(), 1);
        QVERIFY2(dialogs.calls[0].contains(QStringLiteral("0.10 cm beyond its right edge")), qPrintable(dialogs.calls[0]));
        QVERIFY(f.page.pages().empty());
        QVERIFY(f.dialog->isVisible());
        dialogs.answers << QMessageBox::Yes;
        f.dialog->btnPrintClick();
        QCOMPARE(int(f.page.pages().size()), 2);
    }

    // Printing to a PDF file asks for its name every time (a name from the set-up, or
    // from an earlier print, is never used silently) and asks before replacing a file.
    void pdfNameIsAskedAtEveryPrintAndReplacingIsAsked()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        Fixture f;
        f.jobs->deviceOverride = nullptr;
        f.jobs->printer().setOutputFormat(QPrinter::PdfFormat);
        f.jobs->printer().setOutputFileName(dir.filePath("from-setup.pdf"));

        dialogs.fileNames << dir.filePath("covers"); // the suffix is added
        f.jobs->PrintCover(cpFront);
        const QString pdf = dir.filePath("covers.pdf");
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(f.printed, QStringList{pdf});
        QVERIFY(!QFileInfo::exists(dir.filePath("from-setup.pdf")));
        QCOMPARE(dialogs.calls.filter(QStringLiteral("save: ")), QStringList{QStringLiteral("save: /covers/Rock.pdf")});

        // Again, on the same file: "No" leaves it as it was.
        QFile::resize(pdf, 10);
        dialogs.fileNames << pdf;
        dialogs.answers << QMessageBox::No;
        f.jobs->PrintCover(cpAll);
        QCOMPARE(QFileInfo(pdf).size(), 10);
        QCOMPARE(dialogs.calls.filter(QStringLiteral("save: ")).size(), 2);
        QVERIFY(dialogs.calls.last().contains(QStringLiteral("already exists")));

        dialogs.fileNames << pdf;
        dialogs.answers << QMessageBox::Yes;
        f.jobs->PrintCover(cpAll);
        QVERIFY(QFileInfo(pdf).size() > 10);
    }

    // A device that cannot create its file makes the job throw. The error has to reach the caller
    // with both the general sentence and the path, and the cursor must be restored on this way out
    // too.
    void failedJobSaysWhyAndRestoresTheCursor()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        f.jobs->deviceOverride = [] {
            return std::make_unique<PdfFileDevice>(QStringLiteral("/nonexistent-folder/covers.pdf"),
                                                   QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        };
        f.dialog->showDialog();
        f.dialog->SpinXMargin->setValue(3.0);
        try {
            f.dialog->btnPrintClick();
            QFAIL("no error");
        } catch (const MivoraError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("The covers were not printed.")), qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("/nonexistent-folder/covers.pdf")));
        }
        // A null override cursor means that none is left on Qt's stack; one left there would keep
        // showing over the whole application.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void commandsAreConnectedAndSetupKeepsLandscape()
    {
        TPrintSettings settings;
        QWidget window;
        QHash<QString, std::function<void(QObject *)>> handlers;
        PrintingHooks hooks;
        hooks.settings = &settings;
        hooks.unitIsCm = [] { return true; };
        PrintJobs *jobs = ConnectPrintingCommands(
            [&](const QString &name, std::function<void(QObject *)> h) { handlers.insert(name, h); }, hooks, &window);
        QCOMPARE(QSet<QString>(handlers.keyBegin(), handlers.keyEnd()),
                 (QSet<QString>{"mnuPrint", "mnuPrinterSetup", "mnuPrintPreview", "mnuPrinterCalibration",
                                "mnuCheckCover"}));
        handlers[QStringLiteral("mnuPrint")](nullptr);
        auto *dialog = window.findChild<TfrmPrinting *>(QStringLiteral("frmPrinting"));
        QVERIFY(dialog && dialog->isVisible());

        bool ran = false;
        jobs->runSetupDialog = [&](QPrinter &printer, QWidget *) {
            ran = printer.pageLayout().orientation() == QPageLayout::Landscape;
            printer.setPageOrientation(QPageLayout::Portrait);
            return true;
        };
        handlers[QStringLiteral("mnuPrinterSetup")](nullptr);
        QVERIFY(ran);
        QCOMPARE(jobs->printer().pageLayout().orientation(), QPageLayout::Landscape);
        // The dialog's background and its Setup button run the same set-up.
        ran = false;
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(qRound(140 * dialog->layoutScale()), qRound(205 * dialog->layoutScale())));
        QVERIFY(ran);
        jobs->runSetupDialog = [](QPrinter &, QWidget *) -> bool { throw MivoraError(QStringLiteral("driver")); };
        dialog->btnSetupClick(); // errors of the set-up are ignored
    }

    void previewPaintsWhatPrintSends()
    {
        QTemporaryDir dir;
        TPrintSettings settings;
        QWidget window;
        PrintingHooks hooks;
        hooks.settings = &settings;
        PrintJobs jobs(hooks, &window);
        // Starts at -1 so that a preview that never ran differs from one that painted no pages.
        int pages = -1;
        // Takes the place of the preview window and passes the paint callback a PDF printer. The
        // file is read as soon as paint returns, while the printer still exists, so paint must
        // have finished the document by then.
        jobs.runPreviewDialog = [&](QPrinter &, QWidget *, const std::function<void(QPrinter *)> &paint) {
            QPrinter target(QPrinter::HighResolution);
            target.setOutputFormat(QPrinter::PdfFormat);
            target.setOutputFileName(dir.filePath("preview.pdf"));
            target.setPageOrientation(QPageLayout::Landscape);
            paint(&target);
            QFile file(dir.filePath("preview.pdf"));
            file.open(QIODevice::ReadOnly);
            // The line break after the word keeps the page tree's "/Type /Pages" entry from being
            // counted as a page.
            pages = int(file.readAll().count("/Type /Page\n"));
        };
        jobs.mnuPrintPreviewClick();
        QCOMPARE(pages, 2);
    }

    void calibrationIsKeptPerPrinter()
    {
        TPrinterCalibration c;
        c.offsetXMm = 1.5;
        c.scaleYPercent = 99.5;
        // The slash in the name matters, because keys are also divided by slashes: a correction
        // for "Office/Laser 2" must not turn up under "Office".
        SavePrinterCalibration(QStringLiteral("Office/Laser 2"), c);
        QCOMPARE(LoadPrinterCalibration(QStringLiteral("Office/Laser 2")), c);
        QCOMPARE(LoadPrinterCalibration(QStringLiteral("Office")), TPrinterCalibration());
        // A value damaged by hand gives no correction rather than a wild one.
        PreferenceStore::setValue(CalibrationKey(QStringLiteral("Office/Laser 2")) + QStringLiteral("/ScaleXPercent"),
                                  QStringLiteral("1e9"));
        // One value out of range discards the whole correction, including the valid offset of 1.5
        // mm and the 99.5 % scale saved above.
        QCOMPARE(LoadPrinterCalibration(QStringLiteral("Office/Laser 2")), TPrinterCalibration());
    }

    // The target is meant to lie 60 mm from the edge and the ruler to be 100 mm long. The new
    // offset is the applied one plus 60 less the measurement: -1.5 + (60 - 60.5) = -2.0. The scale
    // grows as the ruler comes out short: 100 * 100 / 99, about 101.01 %.
    void measurementGivesTheCorrection_data()
    {
        QTest::addColumn<double>("targetX");
        QTest::addColumn<double>("rulerX");
        QTest::addColumn<double>("appliedOffset");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("scale");
        QTest::newRow("true") << 60.0 << 100.0 << 0.0 << 0.0 << 100.0;
        QTest::newRow("1.5 mm right") << 61.5 << 100.0 << 0.0 << -1.5 << 100.0;
        QTest::newRow("short ruler") << 60.0 << 99.0 << 0.0 << 0.0 << 100.0 * 100.0 / 99.0;
        QTest::newRow("on top of a correction") << 60.5 << 100.0 << -1.5 << -2.0 << 100.0;
    }
    void measurementGivesTheCorrection()
    {
        QFETCH(double, targetX);
        QFETCH(double, rulerX);
        QFETCH(double, appliedOffset);
        QFETCH(double, offset);
        QFETCH(double, scale);
        TPrinterCalibration applied;
        applied.offsetXMm = appliedOffset;
        // The vertical measurements are exact, 60 and 100, so the vertical offset must stay at
        // zero whatever happens horizontally.
        const TPrinterCalibration c = CalibrationFromMeasurement({targetX, 60, rulerX, 100}, applied);
        QVERIFY(qAbs(c.offsetXMm - offset) < 1e-9);
        QVERIFY(qAbs(c.scaleXPercent - scale) < 1e-9);
        QCOMPARE(c.offsetYMm, 0.0);
    }

    void calibrationWindowSavesTheMeasuredCorrection()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        // Naming the printer comes before the window opens, because a correction is stored under
        // the printer's name.
        f.page.setPrinter(QStringLiteral("Office"));
        TfrmCalibration window(*f.jobs, &f.window);
        window.showDialog();
        QVERIFY(window.btnSave->isEnabled());
        // A target found at 61.5 mm is 1.5 mm too far right, which gives an offset of -1.5. The
        // vertical ruler, 99 mm instead of 100, gives a scale of about 101.01 %.
        window.SpinTargetX->setValue(61.5);
        window.SpinRulerY->setValue(99.0);
        window.btnSaveClick();
        const TPrinterCalibration saved = LoadPrinterCalibration(QStringLiteral("Office"));
        QVERIFY(qAbs(saved.offsetXMm + 1.5) < 1e-9);
        QVERIFY(qAbs(saved.scaleYPercent - 100.0 * 100.0 / 99.0) < 1e-6);
        // The next job on that printer is moved 1.5 mm left (15 pixels at 100 dpi less
        // 6 of them: the outline starts 0.931 inch in, at 93, and lands at 87).
        f.dialog->showDialog();
        f.dialog->rbPrintFront->setChecked(true);
        f.dialog->btnPrintClick();
        // The 3.0 cm margin is 1.181 inches, less the 0.25 inch edge, so pixel 93 without
        // correction; 1.5 mm is 5.9 pixels, rounded to 6. Checking that the old place is blank
        // shows that the line moved and was not just drawn wider.
        QVERIFY(IsDark(f.page.pixelAt(0, 93 - 6, 300)));
        QVERIFY(!IsDark(f.page.pixelAt(0, 93, 300)));
        // Besides testing the reset, this clears the stored correction, so later tests that use
        // the same printer name do not inherit it.
        window.btnResetClick();
        QCOMPARE(LoadPrinterCalibration(QStringLiteral("Office")), TPrinterCalibration());
    }

    void calibrationWindowRefusesWildLengths()
    {
        Fixture f;
        f.page.setPrinter(QStringLiteral("Office"));
        TfrmCalibration window(*f.jobs, &f.window);
        window.showDialog();
        window.SpinRulerX->setValue(30.0); // a 333 % scale is a mistyped length
        // The refusal comes as an exception from the click itself and not as a prompt, so no
        // scripted dialogs are needed.
        QVERIFY_THROWS_EXCEPTION(MivoraError, window.btnSaveClick());
    }

    void calibrationPageHasItsTarget()
    {
        // 100 dpi, 0.25 inch edges: the target's centre 60 mm from the paper's edges.
        RasterPrintDevice device(100, QSize(1169, 827), QPoint(25, 25));
        device.setPrinter(QStringLiteral("Office"));
        PrintCalibrationPage(device, {});
        // Pixels are counted from the printable corner, not from the paper's, so the 25 pixel edge
        // is taken off: 60 mm is about 236 pixels, which puts the centre near 211.
        const int c = MmToDevicePixels(100, 60) - 25;
        // One point below the centre and one to its right, so that both lines of the target have
        // to be there.
        QVERIFY(IsDark(device.pixelAt(0, c, c + 5)));
        QVERIFY(IsDark(device.pixelAt(0, c + 5, c)));
        // The horizontal ruler ends at 120 mm.
        QVERIFY(IsDark(device.pixelAt(0, MmToDevicePixels(100, 120) - 25, MmToDevicePixels(100, 21) - 25)));
    }
};

// Registers the class with the test program. The .moc file is included after it because a Q_OBJECT
// class declared in a .cpp needs its generated code compiled in the same unit.
MIVORA_TEST(TestPrintingDialog)
#include "TestPrintingDialog.moc"
