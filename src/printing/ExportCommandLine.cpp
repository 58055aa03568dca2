#include "printing/ExportCommandLine.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "common/MivoraError.h"
#include "common/Translations.h"
#include "common/DiscGeometry.h"
#include "common/SafeFile.h"
#include "common/Units.h"
#include "document/CoverFile.h"
#include "printing/CoverPrintOut.h"
#include "printing/Preflight.h"

namespace {
const char *const Usage =
    "usage: mivora --export-pdf FILE.mvf OUT.pdf [--covers all|front-inside|front|inside|back|disc] "
    "[--paper A4|Letter|...] [--margins X[,Y]] [--unit cm|in] [--crop-marks] [--no-outlines] [--bleed MM]\n"
    "       mivora --export-png FILE.mvf OUT.png --cover front|inside|back|front-inside|disc [--dpi N] [--outlines]\n"
    "       mivora --export-svg FILE.mvf OUT.svg --cover front|inside|back|front-inside|disc [--dpi N] [--outlines]";

// Qt maps a PNG's quality to zlib's level (100 - quality) * 9 / 91: 85 is level 1. A photo
// cover at 600 dpi is written in 0.73 s instead of 1.0 s at the default level, for a file
// 10 % larger (level 0 would take 0.42 s but make it 60 % larger).
constexpr int kPngQuality = 85;

// A wrong call: the message and the usage, exit code 2.
struct UsageError
{
    // The type is not derived from std::exception, so only the catch for UsageError in
    // runExportCommand stops it.
    QString message;
};

void PrintLine(std::FILE *err, const QString &prefix, const QString &message)
{
    QString line = message;
    // Line breaks, tabs and other control characters in the message become blanks, so that one
    // problem stays one line. The prefix is printed as given.
    for (QChar &c : line) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    std::fprintf(err, "mivora: %s%s\n", prefix.toLocal8Bit().constData(), line.toLocal8Bit().constData());
    std::fflush(err);
}

std::optional<TCoverPrintKind> KindByName(const QString &name, bool allowAll)
{
    if (allowAll && name == QLatin1String("all"))
        return cpAll;
    if (name == QLatin1String("front-inside"))
        return cpFrontInside;
    if (name == QLatin1String("front"))
        return cpFront;
    if (name == QLatin1String("inside"))
        return cpInside;
    if (name == QLatin1String("back"))
        return cpBack;
    if (name == QLatin1String("disc"))
        return cpDisc;
    return std::nullopt;
}

std::optional<QPageSize> PaperByName(const QString &name)
{
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pid = QPageSize::PageSizeId(id);
        // Custom has no size of its own to print on, so it cannot be chosen by name.
        if (pid == QPageSize::Custom)
            continue;
        // Case does not matter: "a4" finds A4.
        if (QPageSize::key(pid).compare(name, Qt::CaseInsensitive) == 0)
            return QPageSize(pid);
    }
    return std::nullopt;
}

double Number(const QString &text, const char *what, double low, double high)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < low || v > high)
        throw UsageError{QCoreApplication::translate("ExportCommandLine", "%1 must be a number from %2 to %3, not \"%4\"")
                             .arg(QCoreApplication::translate("ExportCommandLine", what))
                             .arg(low)
                             .arg(high)
                             .arg(text)};
    return v;
}

// The covers, and the one line about what was too long in the file, if anything was.
CoverDocument ReadCovers(const QString &path, std::FILE *err)
{
    QString notice;
    CoverDocument document = ReadCoversForPrint(path, &notice);
    if (!notice.isEmpty())
        PrintLine(err, QString(), notice);
    return document;
}
} // namespace

CoverDocument ReadCoversForPrint(const QString &path, QString *notice)
{
    const CoverReadResult read = ReadCoverFile(path);
    if (notice)
        *notice = DescribeCoverReadNotice(path, read);
    if (read.status == CoverReadStatus::Empty)
        throw MivoraError(QCoreApplication::translate("ExportCommandLine", "%1 holds no covers").arg(path));
    if (read.status != CoverReadStatus::Record)
        throw MivoraError(DescribeCoverReadFailure(path, read));
    CoverDocument document = read.document;
    // Values from a file are outside input: only sane ones reach the print-out.
    for (TextSlotRecord &t : document.TextSlots)
        if (!t.isEmpty())
            t = Sanitized(t);
    for (ImageSlotRecord &s : document.ImageSlots)
        if (!s.isEmpty())
            s = Sanitized(s);
    for (DiscText &t : document.Disc.texts) {
        t.text = Sanitized(t.text);
        t.ring = SanitizedRing(t.ring);
    }
    for (DiscPicture &p : document.Disc.pictures)
        p.picture = Sanitized(p.picture);
    return document;
}

namespace {

// Says what the check finds (all of it, or only the pictures that cannot be loaded) and
// gives back the covers to print without those pictures: each is told once, naming its
// file and the output it is left out of, and the print-out does not try it again.
CoverDocument WarnBeforePrinting(std::FILE *err, const CoverDocument &document, const TPreflightOptions &check,
                                 bool everything)
{
    CoverDocument printed = document;
    std::vector<int> lostOnLabel;
    for (const TPreflightProblem &p : CheckCover(document, check)) {
        const bool lost = p.kind == TPreflightKind::MissingPicture && p.element == TPreflightElement::Picture;
        if (lost && p.cover == PreflightDiscLabel)
            lostOnLabel.push_back(p.slot);
        else if (lost)
            printed.ImageSlots[size_t(p.slot)] = ImageSlotRecord();
        if (lost || everything)
            PrintLine(err, QCoreApplication::translate("ExportCommandLine", "warning: "), p.message);
    }
    // Last first, so the places of the others stay.
    std::sort(lostOnLabel.rbegin(), lostOnLabel.rend());
    for (int j : lostOnLabel)
        printed.Disc.pictures.erase(printed.Disc.pictures.begin() + j);
    return printed;
}

// What the print-out still left out: a picture whose header reads but whose pixels do not.
void Warn(std::FILE *err, const TPrintResult &result, const QString &output)
{
    for (const QString &m : result.skippedPictures)
        PrintLine(err, QCoreApplication::translate("ExportCommandLine", "warning: a picture is left out of %1: ").arg(output), m);
}

int ExportPdf(const QStringList &a, std::FILE *err)
{
    TCoverPrintKind kind = cpAll;
    QPageSize paper(QPageSize::A4);
    bool inches = false;
    std::optional<std::pair<double, double>> margins;
    TPrintOptions options;
    for (int i = 3; i < a.size(); ++i) {
        const QString &o = a[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= a.size())
                throw UsageError{o + QCoreApplication::translate("ExportCommandLine", " needs a value")};
            return a[++i];
        };
        if (o == QLatin1String("--covers")) {
            const QString v = value();
            const auto k = KindByName(v, true);
            if (!k)
                throw UsageError{QCoreApplication::translate("ExportCommandLine", "unknown covers \"%1\"").arg(v)};
            kind = *k;
        } else if (o == QLatin1String("--paper")) {
            const QString v = value();
            const auto p = PaperByName(v);
            if (!p)
                throw UsageError{QCoreApplication::translate("ExportCommandLine", "unknown paper \"%1\"").arg(v)};
            paper = *p;
        } else if (o == QLatin1String("--margins")) {
            const QStringList parts = value().split(QLatin1Char(','));
            if (parts.size() > 2)
                throw UsageError{QCoreApplication::translate("ExportCommandLine", "--margins takes X or X,Y")};
            const double x = Number(parts[0], QT_TRANSLATE_NOOP("ExportCommandLine", "a margin"), 0, 100);
            margins = {x, parts.size() == 2 ? Number(parts[1], QT_TRANSLATE_NOOP("ExportCommandLine", "a margin"), 0, 100) : x};
        } else if (o == QLatin1String("--unit")) {
            const QString v = value();
            if (v == QLatin1String("cm"))
                inches = false;
            else if (v == QLatin1String("in") || v == QLatin1String("inches"))
                inches = true;
            else
                throw UsageError{QCoreApplication::translate("ExportCommandLine", "unknown unit \"%1\" (cm or in)").arg(v)};
        } else if (o == QLatin1String("--crop-marks")) {
            options.cropMarks = true;
        } else if (o == QLatin1String("--no-outlines")) {
            options.outlines = false;
        } else if (o == QLatin1String("--bleed")) {
            options.bleedMm = Number(value(), QT_TRANSLATE_NOOP("ExportCommandLine", "the bleed"), 0, 20);
        } else {
            throw UsageError{QCoreApplication::translate("ExportCommandLine", "unknown option \"%1\"").arg(o)};
        }
    }
    if (margins) {
        // As the printing options dialog stores them.
        const double f = inches ? 1.0 : 2.54;
        options.MarginXInches = float(margins->first / f);
        options.MarginYInches = float(margins->second / f);
    }
    const CoverDocument document = ReadCovers(a[1], err);
    options.disc = ReadDiscSize();
    const QPageLayout layout(paper, QPageLayout::Landscape, QMarginsF());
    PdfFileDevice device(a[2], layout, 600);
    const TPageGeometry g = GetPageGeometry(device);
    const TOverflow over = CoversOverflow(kind, ComputePageOrigin(options.MarginXInches, options.MarginYInches, g),
                                          float(device.printableSize().width() / 600.0),
                                          float(device.printableSize().height() / 600.0), CoverDimensions());
    if (!over.fits())
        throw MivoraError(QCoreApplication::translate("ExportCommandLine", "the covers do not fit on %1 paper with these margins: %2 cm too wide, %3 cm too high")
                              .arg(paper.name())
                              .arg(std::max(0.0, over.right * 2.54), 0, 'f', 2)
                              .arg(std::max(0.0, over.bottom * 2.54), 0, 'f', 2));
    const auto pages = PagesOfKind(kind, !document.Disc.isEmpty());
    if (std::find(pages.begin(), pages.end(), cpDisc) != pages.end()) {
        // Landscape A6 and smaller cannot hold a 117 mm label: say so rather than cut it.
        const QRectF square = DiscSquare(DiscCentreOnDevice(g, -1, -1, 600, 600), options.disc.outerMm, 600, 600);
        const QRectF printable(QPointF(0, 0), QSizeF(device.printableSize()));
        if (!printable.contains(square))
            throw MivoraError(QCoreApplication::translate("ExportCommandLine", "the CD label (%1 mm across) does not fit on %2 paper")
                                  .arg(options.disc.outerMm)
                                  .arg(paper.name()));
    }
    TPreflightOptions check;
    check.kind = kind;
    check.disc = options.disc;
    check.inches = inches;
    check.leftOutOf = QCoreApplication::translate("ExportCommandLine", "the PDF");
    const CoverDocument printed = WarnBeforePrinting(err, document, check, true);
    Warn(err, PrintCover(kind, printed, a[1], device, options), check.leftOutOf);
    return 0;
}

int ExportPicture(const QStringList &a, std::FILE *err, bool svg)
{
    std::optional<TCoverPrintKind> kind;
    int dpi = 300;
    TPrintOptions options;
    options.outlines = false;
    options.MarginXInches = options.MarginYInches = 0;
    for (int i = 3; i < a.size(); ++i) {
        const QString &o = a[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= a.size())
                throw UsageError{o + QCoreApplication::translate("ExportCommandLine", " needs a value")};
            return a[++i];
        };
        if (o == QLatin1String("--cover")) {
            const QString v = value();
            kind = KindByName(v, false);
            if (!kind)
                throw UsageError{QCoreApplication::translate("ExportCommandLine", "unknown cover \"%1\"").arg(v)};
        } else if (o == QLatin1String("--dpi")) {
            dpi = int(Number(value(), "--dpi", 10, 1200));
        } else if (o == QLatin1String("--outlines")) {
            options.outlines = true;
        } else {
            throw UsageError{QCoreApplication::translate("ExportCommandLine", "unknown option \"%1\"").arg(o)};
        }
    }
    if (!kind)
        throw UsageError{QCoreApplication::translate("ExportCommandLine", "--cover is needed")};
    options.disc = ReadDiscSize();
    TInchSize extent = PageCoverExtent(*kind, CoverDimensions());
    if (*kind == cpDisc) {
        // The square around the label, its centre in the middle.
        extent.width = extent.height = float(options.disc.outerMm / 25.4);
        options.discCentreXInches = options.discCentreYInches = extent.width / 2;
    }
    // One pixel more, so that the far outline falls inside the picture.
    const QSize size(InchesToDevicePixels(dpi, extent.width) + 1, InchesToDevicePixels(dpi, extent.height) + 1);
    TPreflightOptions check;
    check.kind = *kind;
    check.disc = options.disc;
    check.leftOutOf = svg ? QCoreApplication::translate("ExportCommandLine", "the SVG") : QCoreApplication::translate("ExportCommandLine", "the PNG");
    const CoverDocument document = WarnBeforePrinting(err, ReadCovers(a[1], err), check, false);
    if (svg) {
        SvgFileDevice device(a[2], dpi, size);
        Warn(err, PrintCover(*kind, document, a[1], device, options), check.leftOutOf);
        return 0;
    }
    RasterPrintDevice device(dpi, size, QPoint(0, 0), size);
    Warn(err, PrintCover(*kind, document, a[1], device, options), check.leftOutOf);
    // Written straight into the file, so the compressed picture is never held as well;
    // every write is checked, and the old file stays as it was on any error.
    AtomicFile file(a[2]);
    if (const QString error = file.open(); !error.isEmpty())
        throw MivoraError(QCoreApplication::translate("ExportCommandLine", "cannot write %1: %2").arg(a[2], error));
    QImageWriter writer(&file.device(), "png");
    writer.setQuality(kPngQuality);
    if (!writer.write(device.pages().front())) {
        const QString error = file.writeError();
        if (!error.isEmpty())
            throw MivoraError(QCoreApplication::translate("ExportCommandLine", "cannot write %1: %2").arg(a[2], error));
        throw MivoraError(QCoreApplication::translate("ExportCommandLine", "cannot make the picture %1: %2").arg(a[2], writer.errorString()));
    }
    if (const QString error = file.commit(); !error.isEmpty())
        throw MivoraError(QCoreApplication::translate("ExportCommandLine", "cannot write %1: %2").arg(a[2], error));
    return 0;
}
} // namespace

int runExportCommand(const QStringList &a, std::FILE *err)
{
    const QString mode = a.value(0);
    try {
        if (a.size() < 3)
            throw UsageError{mode + QCoreApplication::translate("ExportCommandLine", " needs a cover file and an output file")};
        if (mode == QLatin1String("--export-pdf"))
            return ExportPdf(a, err);
        if (mode == QLatin1String("--export-png"))
            return ExportPicture(a, err, false);
        if (mode == QLatin1String("--export-svg"))
            return ExportPicture(a, err, true);
        throw UsageError{QCoreApplication::translate("ExportCommandLine", "unknown export \"%1\"").arg(mode)};
    } catch (const UsageError &e) {
        PrintLine(err, QString(), e.message);
        std::fprintf(err, "%s\n", Usage);
        return 2;
    } catch (const MivoraError &e) {
        PrintLine(err, QString(), e.message());
    } catch (const std::bad_alloc &) {
        PrintLine(err, QString(), QCoreApplication::translate("ExportCommandLine", "out of memory"));
    } catch (const std::exception &e) {
        PrintLine(err, QString(), QString::fromLocal8Bit(e.what()));
    }
    return 1;
}

namespace {
// Runs a command on a QGuiApplication without a display.
int RunHeadless(int argc, char **argv, const std::function<int(const QStringList &)> &command)
{
    // These commands never show a window: they need fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about the desktop session (no runtime folder and the like) are not
    // the user's concern here; errors stay one line each.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg || type == QtCriticalMsg)
            std::fprintf(stderr, "mivora: %s\n", message.toLocal8Bit().constData());
    });
    QGuiApplication app(argc, argv);
    const Translations translations;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return command(arguments);
}
} // namespace

bool runExportCommandLine(int argc, char **argv, int &exitCode)
{
    if (argc < 2)
        return false;
    // Compared before any Qt application exists, so a call that is not an export returns with
    // exitCode unchanged and no setup done.
    const QByteArray mode(argv[1]);
    if (mode != "--export-pdf" && mode != "--export-png" && mode != "--export-svg")
        return false;
    exitCode = RunHeadless(argc, argv, [](const QStringList &a) { return runExportCommand(a, stderr); });
    return true;
}

int runCheckCommand(const QStringList &a, std::FILE *out, std::FILE *err)
{
    if (a.size() != 2 || a[0] != QLatin1String("--check")) {
        PrintLine(err, QString(), QCoreApplication::translate("ExportCommandLine", "--check needs one cover file"));
        std::fprintf(err, "usage: mivora --check FILE.mvf\n");
        return 2;
    }
    try {
        TPreflightOptions check;
        check.disc = ReadDiscSize();
        const std::vector<TPreflightProblem> problems = CheckCover(ReadCovers(a[1], err), check);
        for (const TPreflightProblem &p : problems)
            std::fprintf(out, "%s\n", PreflightLine(p).toLocal8Bit().constData());
        std::fflush(out);
        return problems.empty() ? 0 : 1;
    } catch (const MivoraError &e) {
        PrintLine(err, QString(), e.message());
    } catch (const std::bad_alloc &) {
        PrintLine(err, QString(), QCoreApplication::translate("ExportCommandLine", "out of memory"));
    }
    return 2;
}

bool runCheckCommandLine(int argc, char **argv, int &exitCode)
{
    // As with the exports, false leaves exitCode unset; a call with --check but no file is still
    // claimed and ends with the usage.
    if (argc < 2 || QByteArray(argv[1]) != "--check")
        return false;
    exitCode = RunHeadless(argc, argv, [](const QStringList &a) { return runCheckCommand(a, stdout, stderr); });
    return true;
}
