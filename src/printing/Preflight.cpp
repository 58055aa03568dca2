#include "printing/Preflight.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>

#include "common/MivoraError.h"
#include "elements/FontList.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureVerdict.h"
#include "pictures/Metafile.h"
#include "pictures/Picture.h"
#include "pictures/PictureFile.h"
#include "printing/CoverPrintOut.h"
#include "render/CoverText.h"
#include "render/RingText.h"

namespace {
// Compared with ImageSlotRecord::ImageType, so these must stay equal to the values the records
// hold. A type not named here is settled by file name or by loading the picture.
constexpr quint8 itWmf = 2, itEmf = 3, itJpg = 4;
// Values of ImageSlotRecord::FitStyle. fsFrontInside means one picture spread over the front and
// inside covers together, which is why it is treated apart almost everywhere below.
constexpr quint8 fsNone = 0, fsFrontInside = 3;

// Less than this (in inches, about a twentieth of a millimetre) is no overlap: a text
// placed exactly on an edge does not cross it.
constexpr double Slack = 0.002;

// Faces that the font configuration replaces by a metric twin: same widths, so the
// text prints as laid out.
const QList<QPair<QString, QStringList>> &MetricTwins()
{
    static const QList<QPair<QString, QStringList>> twins{
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans")}},
        {QStringLiteral("Helvetica"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans")}},
        {QStringLiteral("Arial Narrow"), {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow")}},
        {QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QStringLiteral("Nimbus Roman")}},
        {QStringLiteral("Times"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QStringLiteral("Nimbus Roman")}},
        {QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS")}},
        {QStringLiteral("Courier"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS")}},
        {QStringLiteral("Calibri"), {QStringLiteral("Carlito")}},
        {QStringLiteral("Cambria"), {QStringLiteral("Caladea")}},
    };
    return twins;
}

// Each cover has its own origin at its top left corner, in inches, so a box can be compared only
// with the rectangle of its own cover unless both are first moved to sheet positions. A value that
// is neither Inside nor Back counts as the front.
QRectF CoverRect(quint8 cover, const TCoverDimensions &d)
{
    switch (cover) {
    case CoverKind::Inside: return QRectF(0, 0, d.InsideCoverWidth, d.InsideCoverHeight);
    case CoverKind::Back: return QRectF(0, 0, d.BackCoverWidth, d.BackCoverHeight);
    default: return QRectF(0, 0, d.FrontCoverWidth, d.FrontCoverHeight);
    }
}

// The shared part must exceed Slack in both directions. A box that begins 0.001 inch before a
// cover's right edge does not overlap it, and neither does one that touches only at a corner.
bool Overlap(const QRectF &a, const QRectF &b)
{
    return std::min(a.right(), b.right()) - std::max(a.left(), b.left()) > Slack
        && std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) > Slack;
}

// The tolerance favours inner here: it may stick out by up to Slack on each side and still count
// as inside.
bool Within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - Slack && inner.top() >= outer.top() - Slack
        && inner.right() <= outer.right() + Slack && inner.bottom() <= outer.bottom() + Slack;
}

QString CoverName(quint8 cover)
{
    switch (cover) {
    case CoverKind::Inside: return QCoreApplication::translate("Preflight", "inside cover");
    case CoverKind::Back: return QCoreApplication::translate("Preflight", "back cover");
    case PreflightDiscLabel: return QCoreApplication::translate("Preflight", "CD label");
    default: return QCoreApplication::translate("Preflight", "front cover");
    }
}

// A caption as one short line for a message.
QString Quoted(const QString &text)
{
    // Control characters become spaces first, because simplified() folds only white space;
    // together they keep a caption with line breaks on one line of output.
    QString line = text;
    for (QChar &c : line)
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            c = QLatin1Char(' ');
    // The limit is checked after the folding, so runs of spaces do not use it up. A caption of 41
    // characters becomes 37 plus three dots, 40 in all, while one of exactly 40 stays whole.
    line = line.simplified();
    if (line.size() > 40)
        line = line.left(37) + QStringLiteral("...");
    return u'"' + line + u'"';
}

QString PictureName(const ImageSlotRecord &p)
{
    // Only the last part of the path is quoted; the message for a missing file gives the full path
    // as well.
    return u'"' + QFileInfo(p.ImageFileName).fileName() + u'"';
}

// A reason as a sentence of its own, so that more can follow it.
QString Sentence(const QString &text)
{
    // An empty reason stays empty instead of becoming a lone full stop. CheckCover relies on that
    // to choose between a colon with the reason and a plain full stop.
    QString sentence = text.trimmed();
    if (!sentence.isEmpty() && !sentence.endsWith(u'.') && !sentence.endsWith(u'!') && !sentence.endsWith(u'?'))
        sentence += u'.';
    return sentence;
}

QString JoinAnd(const QStringList &parts)
{
    if (parts.size() <= 1)
        return parts.value(0);
    return QStringList(parts.mid(0, parts.size() - 1)).join(QStringLiteral(", ")) + QCoreApplication::translate("Preflight", " and ")
        + parts.last();
}

QString Size(double widthInches, double heightInches, bool inches)
{
    if (inches)
        return QCoreApplication::translate("Preflight", "%1 x %2 inches").arg(widthInches, 0, 'f', 2).arg(heightInches, 0, 'f', 2);
    return QCoreApplication::translate("Preflight", "%1 x %2 cm").arg(widthInches * 2.54, 0, 'f', 1).arg(heightInches * 2.54, 0, 'f', 1);
}

// A print kind can consist of several pages, and one page that prints the cover is enough.
bool KindPrints(TCoverPrintKind kind, quint8 cover)
{
    for (TCoverPrintKind page : PagesOfKind(kind))
        if (PagePrintsCover(page, cover))
            return true;
    return false;
}

bool PicturePrinted(TCoverPrintKind kind, const ImageSlotRecord &p)
{
    // A spread picture needs the page that holds both covers, so its own Cover field does not
    // decide. With a kind that lacks cpFrontInside it is not checked at all.
    if (p.FitStyle == fsFrontInside) {
        const auto pages = PagesOfKind(kind);
        return std::find(pages.begin(), pages.end(), cpFrontInside) != pages.end();
    }
    return KindPrints(kind, p.Cover);
}

// The neighbour of a cover on the front and inside sheet, and where each lies there.
std::optional<quint8> Neighbour(quint8 cover)
{
    if (cover == CoverKind::Front)
        return CoverKind::Inside;
    if (cover == CoverKind::Inside)
        return CoverKind::Front;
    return std::nullopt;
}
double SheetX(quint8 cover, const TCoverDimensions &d)
{
    // On the sheet the inside cover lies left and the front cover starts where it ends. With an
    // inside cover 4.75 wide, a front text at x = -2 lies at 2.75 on the sheet, which is over the
    // inside cover.
    return cover == CoverKind::Front ? d.InsideCoverWidth : 0.0;
}

// Whether box, wholly off its own cover, lands on the neighbour cover of the sheet.
bool OnNeighbour(const QRectF &box, quint8 cover, const TCoverDimensions &d)
{
    const auto other = Neighbour(cover);
    // The back cover has no neighbour, so nothing that lies off it can land on another cover.
    if (!other)
        return false;
    const QRectF onSheet = box.translated(SheetX(cover, d), 0);
    return Overlap(onSheet, CoverRect(*other, d).translated(SheetX(*other, d), 0));
}

// The lines a box that overlaps its cover but is not inside it reaches over, and the
// spine lines it crosses.
QStringList LinesCrossed(const QRectF &box, quint8 cover, const TCoverDimensions &d)
{
    const QRectF own = CoverRect(cover, d);
    QStringList lines;
    const auto add = [&lines](const QString &line) {
        if (!lines.contains(line))
            lines << line;
    };
    const QString cut = QCoreApplication::translate("Preflight", "the cut line");
    const QString fold = QCoreApplication::translate("Preflight", "the fold line");
    if (box.left() < own.left() - Slack)
        add(cover == CoverKind::Front ? fold : cut);
    if (box.right() > own.right() + Slack)
        add(cover == CoverKind::Inside ? fold : cut);
    if (box.top() < own.top() - Slack || box.bottom() > own.bottom() + Slack)
        add(cut);
    if (cover == CoverKind::Back) {
        const double left = d.LeftSpineWidth;
        const double right = double(d.BackCoverWidth) - d.RightSpineWidth;
        if (box.left() < left - Slack && box.right() > left + Slack)
            add(QCoreApplication::translate("Preflight", "the left spine line"));
        if (box.left() < right - Slack && box.right() > right + Slack)
            add(QCoreApplication::translate("Preflight", "the right spine line"));
    }
    return lines;
}

struct Collector
{
    std::vector<TPreflightProblem> problems;
    // slot is an index into TextSlots or ImageSlots, depending on element. Problems are kept in
    // the order found, which the stable sort in CheckCover preserves for those of the same
    // element.
    void add(TPreflightKind kind, TPreflightElement element, int slot, quint8 cover, const QString &message)
    {
        problems.push_back({kind, element, slot, cover, message});
    }
};

// Where an element lies, for texts and pictures alike.
void CheckPlace(Collector &out, const QRectF &box, TPreflightElement element, int slot, quint8 cover,
                const QString &what, const TCoverDimensions &d)
{
    const QRectF own = CoverRect(cover, d);
    const bool text = element == TPreflightElement::Text;
    if (Overlap(box, own)) {
        if (!text)
            return; // pictures may reach over edges: backgrounds bleed
        const QStringList lines = LinesCrossed(box, cover, d);
        if (!lines.isEmpty())
            out.add(TPreflightKind::TextCrossesLine, element, slot, cover,
                    QCoreApplication::translate("Preflight", "%1 on the %2 crosses %3.").arg(what, CoverName(cover), JoinAnd(lines)));
        return;
    }
    if (OnNeighbour(box, cover, d)) {
        out.add(TPreflightKind::OffCover, element, slot, cover,
                QCoreApplication::translate("Preflight", "%1 lies off the %2, over the %3: it is cut away, as the screen shows.")
                    .arg(what, CoverName(cover), CoverName(*Neighbour(cover))));
        return;
    }
    out.add(TPreflightKind::OutsideCovers, element, slot, cover,
            QCoreApplication::translate("Preflight", "%1 lies outside every cover: it would be cut away.").arg(what));
}

int CoverRank(quint8 cover)
{
    if (cover == PreflightDiscLabel)
        return 3;
    return cover == CoverKind::Front ? 0 : cover == CoverKind::Inside ? 1 : 2;
}
} // namespace

TPictureFacts ReadPictureFacts(const ImageSlotRecord &picture)
{
    TPictureFacts facts;
    const QString &path = picture.ImageFileName;
    const QFileInfo info(path);
    if (!info.exists()) {
        facts.status = TPictureFacts::Missing;
        return facts;
    }
    try {
        // By the file's first bytes, as the print-out chooses (a PNG saved as ".jpg" is
        // a PNG).
        const PictureKind kind = PrintedPictureKind(picture);
        if (kind == PictureKind::Wmf || kind == PictureKind::Emf) {
            facts.pixels = MetafileNaturalSize(path, 96);
            facts.vector = true;
        } else if (kind == PictureKind::Jpeg) {
            const JpegInfo jpeg = ReadJpegInfo(path);
            CheckPicturePixels(path, jpeg.width, jpeg.height);
            facts.pixels = QSize(jpeg.width, jpeg.height);
            // Drawn as far as it decodes, the rest grey: said, so that it is not a surprise
            // on paper.
            if (!JpegFileIsComplete(path))
                facts.damage = QCoreApplication::translate("Preflight", "the file is cut short, and the part missing prints grey");
        } else {
            TPicture loaded(96);
            loaded.LoadFromFile(path);
            facts.pixels = loaded.naturalSize();
            facts.vector = loaded.kind() == PictureKind::Wmf || loaded.kind() == PictureKind::Emf;
        }
    } catch (const MivoraError &e) {
        facts.status = TPictureFacts::Unreadable;
        facts.error = e.message();
    } catch (const std::bad_alloc &) {
        facts.status = TPictureFacts::Unreadable;
        facts.error = QCoreApplication::translate("Preflight", "not enough memory to read it");
    }
    if (facts.status == TPictureFacts::Readable) {
        facts.error = PrintedPictureProblem(picture, true);
        if (!facts.error.isEmpty())
            facts.status = TPictureFacts::Undrawable;
    }
    return facts;
}

bool FontIsInstalledIn(const QString &family, const QStringList &installed)
{
    if (installed.contains(family, Qt::CaseInsensitive))
        return true;
    for (const auto &twin : MetricTwins()) {
        if (twin.first.compare(family, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &name : twin.second)
            if (installed.contains(name, Qt::CaseInsensitive))
                return true;
    }
    return false;
}

bool FontIsInstalled(const QString &family)
{
    return FontIsInstalledIn(family, InstalledFamilies());
}

QRectF PrintedTextBox(const TextSlotRecord &text, int dpi)
{
    // The box the print-out gives the text, by the renderer it draws with.
    const QRect box = CoverTextBox(CoverTextOfSlot(text), QPoint(0, 0), TextScale::device(dpi, dpi));
    return QRectF(text.XPosInches, text.YPosInches, double(box.width()) / dpi, double(box.height()) / dpi);
}

QRectF PrintedPictureBox(const ImageSlotRecord &picture, const TCoverDimensions &d)
{
    // This box starts at the left of the sheet and runs over both covers, whatever position and
    // size the record stores. It is therefore not in the coordinates of one cover, unlike the
    // other boxes here.
    if (picture.FitStyle == fsFrontInside)
        return QRectF(0, 0, double(d.FrontCoverWidth) + d.InsideCoverWidth, d.FrontCoverHeight);
    return QRectF(picture.XPosInches, picture.YPosInches, picture.WidthInches, picture.HeightInches);
}

std::vector<QPolygonF> PrintedDiscTextOutline(const DiscText &text, const DiscSize &disc, int dpi)
{
    const double radius = disc.outerMm / 25.4 / 2;
    if (text.ring.side == RingSide::Straight) {
        const QRectF box = PrintedTextBox(text.text, dpi).translated(-radius, -radius);
        return {QPolygonF(box)};
    }
    std::vector<QPolygonF> cells = RingTextOutline(CoverTextOfSlot(text.text), text.ring, QPointF(0, 0),
                                                   TextScale::device(dpi, dpi));
    for (QPolygonF &cell : cells) {
        for (QPointF &p : cell)
            p /= dpi;
    }
    return cells;
}

namespace {
// A picture's resolution on paper, when it is below the minimum.
std::optional<int> LowDpi(const TPictureFacts &f, const QRectF &box)
{
    if (f.status != TPictureFacts::Readable || f.vector || f.pixels.isEmpty() || box.isEmpty())
        return std::nullopt;
    const int dpi = int(std::floor(std::min(f.pixels.width() / box.width(), f.pixels.height() / box.height()) + 1e-3));
    return dpi < MinimumPrintDpi ? std::optional<int>(dpi) : std::nullopt;
}

void CheckDiscLabel(Collector &out, const DiscLabel &disc, const TPreflightOptions &options,
                    const std::function<bool(const QString &)> &fontInstalled,
                    const std::function<TPictureFacts(const ImageSlotRecord &)> &pictureFacts,
                    QHash<QString, bool> &fonts, QHash<QString, TPictureFacts> &facts)
{
    const quint8 label = PreflightDiscLabel;
    const double outer = options.disc.outerMm / 25.4 / 2, hole = options.disc.holeMm / 25.4 / 2;
    for (int i = 0; i < int(disc.texts.size()); ++i) {
        const DiscText &t = disc.texts[size_t(i)];
        const QString what = QCoreApplication::translate("Preflight", "Text ") + Quoted(t.text.Text);
        RingCrossing crossing;
        for (const QPolygonF &cell : PrintedDiscTextOutline(t, options.disc, options.measureDpi)) {
            const RingCrossing c = CrossesRing(cell, QPointF(0, 0), outer, hole);
            crossing.outer = crossing.outer || c.outer;
            crossing.hole = crossing.hole || c.hole;
        }
        if (crossing.outer || crossing.hole) {
            const QString where = crossing.outer && crossing.hole ? QCoreApplication::translate("Preflight", "crosses its outer edge and reaches into the hole")
                                  : crossing.outer             ? QCoreApplication::translate("Preflight", "crosses its outer edge")
                                                               : QCoreApplication::translate("Preflight", "reaches into the hole");
            out.add(TPreflightKind::TextCrossesDisc, TPreflightElement::Text, i, label,
                    QCoreApplication::translate("Preflight", "%1 on the CD label %2: it is cut there.").arg(what, where));
        }
        const QString family = t.text.FontName.isEmpty() ? QStringLiteral("Arial") : t.text.FontName;
        auto known = fonts.find(family.toCaseFolded());
        if (known == fonts.end())
            known = fonts.insert(family.toCaseFolded(), fontInstalled(family));
        if (!*known)
            out.add(TPreflightKind::MissingFont, TPreflightElement::Text, i, label,
                    QCoreApplication::translate("Preflight", "%1 on the CD label uses the font \"%2\", which is not installed: %3 "
                                   "prints in its place.")
                        .arg(what, family, FaceDrawnFor(family)));
    }
    for (int j = 0; j < int(disc.pictures.size()); ++j) {
        const DiscPicture &p = disc.pictures[size_t(j)];
        const QString what = QCoreApplication::translate("Preflight", "Picture ") + PictureName(p.picture);
        const QString key = QString::number(p.picture.ImageType) + u'|' + p.picture.ImageFileName;
        auto f = facts.find(key);
        if (f == facts.end())
            f = facts.insert(key, pictureFacts(p.picture));
        const QRectF box = p.fitLabel ? FillDiscSquare(QSizeF(f->pixels), options.disc.outerMm / 25.4)
                                      : QRectF(p.picture.XPosInches, p.picture.YPosInches, p.picture.WidthInches,
                                               p.picture.HeightInches);
        if (box.width() <= 0 || box.height() <= 0)
            continue;
        if (f->status == TPictureFacts::Missing) {
            out.add(TPreflightKind::MissingPicture, TPreflightElement::Picture, j, label,
                    QCoreApplication::translate("Preflight", "%1 on the CD label cannot be found: %2 does not exist. It is left out of %3.")
                        .arg(what, p.picture.ImageFileName, options.leftOutOf));
        } else if (f->status == TPictureFacts::Unreadable) {
            const QString why = Sentence(f->error);
            out.add(TPreflightKind::MissingPicture, TPreflightElement::Picture, j, label,
                    QCoreApplication::translate("Preflight", "%1 on the CD label cannot be read%2 It is left out of %3.")
                        .arg(what, why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why, options.leftOutOf));
        } else if (const std::optional<int> dpi = LowDpi(*f, box)) {
            out.add(TPreflightKind::LowResolution, TPreflightElement::Picture, j, label,
                    QCoreApplication::translate("Preflight", "%1 on the CD label prints at %2 dpi, below %3 dpi: its %4 x %5 pixels "
                                   "are spread over %6.")
                        .arg(what)
                        .arg(*dpi)
                        .arg(MinimumPrintDpi)
                        .arg(f->pixels.width())
                        .arg(f->pixels.height())
                        .arg(Size(box.width(), box.height(), options.inches)));
        }
    }
}
} // namespace

std::vector<TPreflightProblem> CheckCover(const CoverDocument &document, const TPreflightOptions &options)
{
    const TCoverDimensions &d = options.dims;
    const std::function<bool(const QString &)> fontInstalled =
        options.fontInstalled ? options.fontInstalled : std::function<bool(const QString &)>(FontIsInstalled);
    const std::function<QString(const QString &)> standIn =
        options.faceDrawnFor ? options.faceDrawnFor : std::function<QString(const QString &)>(FaceDrawnFor);
    const std::function<TPictureFacts(const ImageSlotRecord &)> pictureFacts =
        options.pictureFacts ? options.pictureFacts
                             : std::function<TPictureFacts(const ImageSlotRecord &)>(ReadPictureFacts);
    Collector out;

    QHash<QString, bool> fonts;
    std::vector<QRectF> textBoxes(document.TextSlots.size());
    for (int i = 0; i < int(document.TextSlots.size()); ++i) {
        const TextSlotRecord &t = document.TextSlots[size_t(i)];
        if (t.isEmpty() || !KindPrints(options.kind, t.Cover))
            continue;
        const QString what = QCoreApplication::translate("Preflight", "Text ") + Quoted(t.Text);
        const QRectF box = PrintedTextBox(t, options.measureDpi);
        textBoxes[size_t(i)] = box;
        CheckPlace(out, box, TPreflightElement::Text, i, t.Cover, what, d);
        const QString family = t.FontName.isEmpty() ? QStringLiteral("Arial") : t.FontName;
        auto known = fonts.find(family.toCaseFolded());
        if (known == fonts.end())
            known = fonts.insert(family.toCaseFolded(), fontInstalled(family));
        if (!*known)
            out.add(TPreflightKind::MissingFont, TPreflightElement::Text, i, t.Cover,
                    QCoreApplication::translate("Preflight", "%1 on the %2 uses the font \"%3\", which is not installed: %4 "
                                   "prints in its place.")
                        .arg(what, CoverName(t.Cover), family, standIn(family)));
    }

    QHash<QString, TPictureFacts> facts;
    for (int j = 0; j < int(document.ImageSlots.size()); ++j) {
        const ImageSlotRecord &p = document.ImageSlots[size_t(j)];
        if (p.isEmpty() || !PicturePrinted(options.kind, p))
            continue;
        const QRectF box = PrintedPictureBox(p, d);
        if (box.width() <= 0 || box.height() <= 0)
            continue; // nothing of it reaches the paper
        const QString what = QCoreApplication::translate("Preflight", "Picture ") + PictureName(p);
        if (p.FitStyle != fsFrontInside)
            CheckPlace(out, box, TPreflightElement::Picture, j, p.Cover, what, d);
        const QString key = QStringLiteral("%1|%2|%3x%4")
                                .arg(p.ImageType)
                                .arg(p.ImageFileName)
                                .arg(double(p.WidthInches))
                                .arg(double(p.HeightInches));
        auto f = facts.find(key);
        if (f == facts.end())
            f = facts.insert(key, pictureFacts(p));
        switch (f->status) {
        case TPictureFacts::Missing:
            out.add(TPreflightKind::MissingPicture, TPreflightElement::Picture, j, p.Cover,
                    QCoreApplication::translate("Preflight", "%1 on the %2 cannot be found: %3 does not exist. It is left out of %4.")
                        .arg(what, CoverName(p.Cover), p.ImageFileName, options.leftOutOf));
            break;
        case TPictureFacts::Unreadable: {
            const QString why = Sentence(f->error);
            out.add(TPreflightKind::MissingPicture, TPreflightElement::Picture, j, p.Cover,
                    QCoreApplication::translate("Preflight", "%1 on the %2 cannot be read%3 It is left out of %4.")
                        .arg(what, CoverName(p.Cover), why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why,
                             options.leftOutOf));
            break;
        }
        case TPictureFacts::Undrawable:
            out.add(TPreflightKind::MissingPicture, TPreflightElement::Picture, j, p.Cover,
                    QCoreApplication::translate("Preflight", "%1 on the %2 cannot be drawn: %3 It is left out of %4.")
                        .arg(what, CoverName(p.Cover), Sentence(f->error), options.leftOutOf));
            break;
        case TPictureFacts::Readable: {
            if (!f->damage.isEmpty())
                out.add(TPreflightKind::DamagedPicture, TPreflightElement::Picture, j, p.Cover,
                        QCoreApplication::translate("Preflight", "%1 on the %2 is damaged: %3.").arg(what, CoverName(p.Cover), f->damage));
            if (f->vector || f->pixels.isEmpty())
                break;
            // Sizes are stored as floats: 80 pixels over float(80 / 72.0) inches is 71.99999 dpi,
            // which is 72, not 71 (and exactly 200 dpi must not be called too low).
            const int dpi = int(std::floor(
                std::min(f->pixels.width() / box.width(), f->pixels.height() / box.height()) + 1e-3));
            if (dpi < MinimumPrintDpi)
                out.add(TPreflightKind::LowResolution, TPreflightElement::Picture, j, p.Cover,
                        QCoreApplication::translate("Preflight", "%1 on the %2 prints at %3 dpi, below %4 dpi: its %5 x %6 pixels "
                                       "are spread over %7.")
                            .arg(what, CoverName(p.Cover))
                            .arg(dpi)
                            .arg(MinimumPrintDpi)
                            .arg(f->pixels.width())
                            .arg(f->pixels.height())
                            .arg(Size(box.width(), box.height(), options.inches)));
            break;
        }
        }
    }

    // A text under a fitted picture on screen still prints, above the picture: the user
    // does not see what comes out.
    if (options.stacking) {
        const std::pair<quint8, const std::vector<TStackedElement> *> panels[] = {
            {CoverKind::Front, &options.stacking->front},
            {CoverKind::Inside, &options.stacking->inside},
            {CoverKind::Back, &options.stacking->back}};
        for (const auto &[cover, list] : panels) {
            for (size_t a = 0; a < list->size(); ++a) {
                const TStackedElement &below = (*list)[a];
                if (below.element != TPreflightElement::Text || below.slot < 0
                    || below.slot >= int(document.TextSlots.size()))
                    continue;
                const TextSlotRecord &t = document.TextSlots[size_t(below.slot)];
                if (t.isEmpty() || !KindPrints(options.kind, t.Cover))
                    continue;
                const QRectF textBox = textBoxes[size_t(below.slot)];
                int covering = -1;
                bool wholly = false;
                for (size_t b = a + 1; b < list->size() && !wholly; ++b) {
                    const TStackedElement &above = (*list)[b];
                    if (above.element != TPreflightElement::Picture || above.slot < 0
                        || above.slot >= int(document.ImageSlots.size()))
                        continue;
                    const ImageSlotRecord &p = document.ImageSlots[size_t(above.slot)];
                    if (p.isEmpty() || p.FitStyle == fsNone)
                        continue;
                    // A spread picture fills whichever of the two panels shows it.
                    const QRectF shown = p.FitStyle == fsFrontInside ? CoverRect(cover, d) : PrintedPictureBox(p, d);
                    if (!Overlap(shown, textBox))
                        continue;
                    covering = above.slot;
                    wholly = Within(textBox, shown);
                }
                if (covering < 0)
                    continue;
                const ImageSlotRecord &p = document.ImageSlots[size_t(covering)];
                out.add(TPreflightKind::TextHidden, TPreflightElement::Text, below.slot, t.Cover,
                        QCoreApplication::translate("Preflight", "Text %1 on the %2 is %3hidden under the fitted picture %4 on screen, "
                                       "but prints above it.")
                            .arg(Quoted(t.Text), CoverName(t.Cover), wholly ? QString() : QCoreApplication::translate("Preflight", "partly "),
                                 PictureName(p)));
            }
        }
    }

    const auto pages = PagesOfKind(options.kind, !document.Disc.isEmpty());
    if (std::find(pages.begin(), pages.end(), cpDisc) != pages.end())
        CheckDiscLabel(out, document.Disc, options, fontInstalled, pictureFacts, fonts, facts);

    std::stable_sort(out.problems.begin(), out.problems.end(),
                     [](const TPreflightProblem &a, const TPreflightProblem &b) {
                         if (CoverRank(a.cover) != CoverRank(b.cover))
                             return CoverRank(a.cover) < CoverRank(b.cover);
                         if (a.element != b.element)
                             return a.element == TPreflightElement::Text;
                         return a.slot < b.slot;
                     });
    return out.problems;
}

QString PreflightLine(const TPreflightProblem &problem)
{
    return QStringLiteral("%1%2 %3: %4")
        .arg(problem.cover == PreflightDiscLabel ? QStringLiteral("label ") : QString())
        .arg(problem.element == TPreflightElement::Text ? QStringLiteral("text") : QStringLiteral("picture"))
        .arg(problem.slot)
        .arg(problem.message);
}
