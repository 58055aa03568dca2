#include "wizard/WizardCover.h"

#include "common/Colors.h"
#include "common/Units.h"
#include "editor/FitGeometry.h"
#include "editor/TextPanelOps.h"
#include "elements/RotatedText.h"
#include "elements/PictureElement.h"
#include "render/CoverText.h"

namespace {

int FirstFree(const auto &taken, auto &used)
{
    for (std::size_t i = 0; i < taken.size(); ++i)
        if (!taken[i] && !used[i])
            return int(i);
    return -1;
}

// The unturned extent of a text, as the element sizes itself once painted.
QSize UnturnedExtent(const TextSlotRecord &slot, int ppi, float zoom)
{
    CoverTextLook look = CoverTextOfSlot(slot);
    look.angle = 360;
    const RotatedPlacement p = CoverTextTurnedBox(look, TextScale::screen(ppi, zoom));
    return QSize(p.width, p.height);
}

void StoreAxis(const TPlacedAxis &axis, bool inches, int ppi, float zoom, float &cm, float &in)
{
    if (axis.box) {
        if (inches) {
            in = float(*axis.box);
            cm = InchesToCm(in);
        } else {
            cm = float(*axis.box);
            in = CmToInches(cm);
        }
        return;
    }
    in = ScreenPixelsToInches(axis.pixels, ppi, zoom);
    cm = InchesToCm(in);
}

QSize PanelOf(quint8 cover, const TCoverDimensions &d, int ppi, float zoom)
{
    const auto px = [&](float inches) { return InchesToScreenPixels(inches, ppi, zoom); };
    if (cover == CoverKind::Back)
        return {px(d.BackCoverWidth), px(d.BackCoverHeight)};
    if (cover == CoverKind::Inside)
        return {px(d.InsideCoverWidth), px(d.InsideCoverHeight)};
    return {px(d.FrontCoverWidth), px(d.FrontCoverHeight)};
}

} // namespace

TextSlotRecord WizardTextSlot(const QString &text, const DefaultStyleRecord &style, quint8 cover, float zoom)
{
    TextSlotRecord slot;
    slot.Text = text;
    slot.FontName = style.Font.family().isEmpty() ? QStringLiteral("Arial") : style.Font.family();
    slot.RealFontSize = std::max(1, style.Font.pointSize());
    slot.FontSize = ScreenFontSize(slot.RealFontSize, zoom);
    slot.FontStyle = quint8((style.Font.bold() ? 1 : 0) | (style.Font.italic() ? 2 : 0)
                            | (style.Font.underline() ? 4 : 0) | (style.Font.strikeOut() ? 8 : 0));
    // The panel shows system colours as the palette paints them, and a new element
    // stores what it shows.
    slot.FontColor = QColorToColor(ColorToQColor(style.FontColor));
    slot.BackColor = QColorToColor(ColorToQColor(style.BackColor));
    const int button = ButtonOfAngle(style.Angle);
    slot.Angle = button >= 0 ? AngleOfButton(button) : 360;
    slot.Transparent = style.Transparent;
    slot.Cover = cover;
    slot.zoom = zoom;
    return slot;
}

ImageSlotRecord WizardPictureSlot(const QString &fileName, int fitIndex, float zoom, const TCoverDimensions &d)
{
    ImageSlotRecord slot;
    slot.ImageFileName = fileName;
    slot.ImageType = ImageTypeForFileName(fileName, itNone);
    const TFitStyle fit = PanelFitStyle(fitIndex);
    slot.FitStyle = fit;
    slot.Order = FitOrder(fit, 1);
    slot.zoom = zoom;
    switch (fit) {
    case fsInside:
        slot.Cover = CoverKind::Inside;
        slot.WidthInches = d.InsideCoverWidth;
        slot.HeightInches = d.InsideCoverHeight;
        break;
    case fsBack:
        slot.Cover = CoverKind::Back;
        slot.XPosInches = d.LeftSpineWidth;
        slot.WidthInches = float(static_cast<long double>(d.BackCoverWidth) - d.LeftSpineWidth - d.RightSpineWidth);
        slot.HeightInches = d.BackCoverHeight;
        break;
    case fsAllBack:
        slot.Cover = CoverKind::Back;
        slot.WidthInches = d.BackCoverWidth;
        slot.HeightInches = d.BackCoverHeight;
        break;
    default:
        slot.Cover = CoverKind::Front;
        slot.WidthInches = d.FrontCoverWidth;
        slot.HeightInches = d.FrontCoverHeight;
        break;
    }
    slot.XPosCm = InchesToCm(slot.XPosInches);
    slot.YPosCm = InchesToCm(slot.YPosInches);
    slot.WidthCm = InchesToCm(slot.WidthInches);
    slot.HeightCm = InchesToCm(slot.HeightInches);
    return slot;
}

float DiscWizardRadius(RingSide side, int pointSize, const DiscSize &disc)
{
    const double sizeMm = std::max(1, pointSize) * 25.4 / 72.0;
    constexpr double clearMm = 3.0;
    // Capitals reach about 0.72 of the size above the baseline, descenders 0.22 below.
    const double fromEdge = side == RingSide::Top ? clearMm + 0.72 * sizeMm : clearMm + 0.22 * sizeMm;
    const double radius = std::max(disc.outerMm / 2 - fromEdge, disc.holeMm / 2 + sizeMm);
    return float(radius);
}

namespace {
// The title and author along the ring, the front picture over the whole label.
DiscLabel WizardDiscLabel(const TWizardCoverInputs &in, TWizardCoverSet &out)
{
    DiscLabel disc;
    const auto ringText = [&](const QString &caption, int styleIndex, RingSide side) {
        if (caption.isEmpty())
            return;
        DiscText t;
        t.text = WizardTextSlot(caption, in.styles[size_t(styleIndex)], CoverKind::Front, in.zoom);
        t.ring.side = side;
        t.ring.centred = true;
        t.ring.radiusMm = DiscWizardRadius(side, t.text.RealFontSize, in.disc);
        disc.texts.push_back(t);
    };
    ringText(in.fields.title, WizardStyle::Title, RingSide::Top);
    ringText(in.fields.author, WizardStyle::Author, RingSide::Bottom);
    if (!in.fields.imageFront.isEmpty()) {
        const QString problem = in.pictureProblem ? in.pictureProblem(in.fields.imageFront) : QString();
        if (problem.isEmpty()) {
            DiscPicture p;
            p.picture = WizardPictureSlot(in.fields.imageFront, 1, in.zoom, in.dims);
            p.fitLabel = true;
            disc.pictures.push_back(p);
        } else if (!out.unreadable.contains(problem)) {
            out.unreadable << problem;
        }
    }
    return disc;
}
} // namespace

TWizardCoverSet BuildWizardCover(const TWizardCoverInputs &in)
{
    TWizardCoverSet out;
    ClearDocumentSlots(out.document);
    std::array<bool, TextSlotCount> textUsed{};
    std::array<bool, ImageSlotCount> imageUsed{};
    const int ppi = in.pixelsPerInch;
    const float zoom = in.zoom;
    const TSpineLines spines = SpineLinePositions(ppi, zoom, PanelOf(CoverKind::Back, in.dims, ppi, zoom).width(),
                                                  in.dims.LeftSpineWidth, in.dims.RightSpineWidth);

    for (const TWizardAction &action : WizardFinishActions(in.fields)) {
        if (action.kind == TWizardAction::PlacePicture) {
            const int slot = FirstFree(in.imageTaken, imageUsed);
            if (slot < 0) {
                out.notPlaced << action.text;
                continue;
            }
            if (in.pictureProblem) {
                const QString problem = in.pictureProblem(action.text);
                if (!problem.isEmpty()) {
                    out.unreadable << problem;
                    continue;
                }
            }
            ImageSlotRecord picture = WizardPictureSlot(action.text, action.fitIndex, zoom, in.dims);
            picture.ArrayIndex = slot;
            out.document.ImageSlots[size_t(slot)] = picture;
            imageUsed[size_t(slot)] = true;
            continue;
        }

        const int slot = FirstFree(in.textTaken, textUsed);
        if (slot < 0) {
            out.notPlaced << action.text;
            continue;
        }
        const DefaultStyleRecord &style = in.styles[size_t(std::clamp(action.style, 0, DefaultStyleCount - 1))];
        TextSlotRecord text = WizardTextSlot(action.text, style, action.cover, zoom);
        text.ArrayIndex = slot;
        out.state.FirstTrackLine = action.firstTrackLine;

        TTextPlacement placement;
        placement.style = action.style;
        placement.cover = action.cover;
        placement.element = UnturnedExtent(text, ppi, zoom);
        placement.panel = PanelOf(action.cover, in.dims, ppi, zoom);
        placement.rightSpineLine = spines.right;
        placement.inches = in.inches;
        placement.leftSpineInches = in.dims.LeftSpineWidth;
        placement.lastPlaced = out.state.LastPlacedBounds;
        placement.firstTrackLine = action.firstTrackLine;

        const TPlacedText at = PlaceText(placement, TextPlacementSteps(placement), QPoint(0, 0), ppi, zoom);
        StoreAxis(at.x, in.inches, ppi, zoom, text.XPosCm, text.XPosInches);
        StoreAxis(at.y, in.inches, ppi, zoom, text.YPosCm, text.YPosInches);
        out.document.TextSlots[size_t(slot)] = text;
        textUsed[size_t(slot)] = true;
        out.state.LastPlacedBounds = BoundsOf(at.pixels(), placement.element);
    }
    if (in.fields.onDiscLabel)
        out.document.Disc = WizardDiscLabel(in, out);
    return out;
}
