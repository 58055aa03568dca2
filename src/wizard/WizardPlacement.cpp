#include "wizard/WizardPlacement.h"

#include <QRegularExpression>

#include <cmath>

#include "common/Units.h"
#include "document/CoverDocument.h"
#include "editor/AlignmentGeometry.h"

namespace {
// The position boxes show one decimal.
double OneDecimal(double value)
{
    // A value of 1.635 becomes 16.35, then 16, then 1.6; halves round away from zero.
    return std::round(value * 10.0) / 10.0;
}

void AddTexts(QList<TWizardAction> &actions, const QStringList &lines, quint8 cover)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        TWizardAction a;
        a.kind = TWizardAction::PlaceText;
        a.text = lines[i];
        a.style = WizardStyle::TrackLine;
        a.cover = cover;
        // Tested against the full list, empty lines included, because i counts those too. With the
        // lines "", "A", "B" only "A" gets true, and each cover's list gets its own first line.
        a.firstTrackLine = IsFirstTrackLine(lines, i);
        actions.append(a);
    }
}

void AddText(QList<TWizardAction> &actions, const QString &text, int style, quint8 cover)
{
    if (text.isEmpty())
        return;
    TWizardAction a;
    a.kind = TWizardAction::PlaceText;
    a.text = text;
    a.style = style;
    a.cover = cover;
    actions.append(a);
}

void AddPicture(QList<TWizardAction> &actions, const QString &file, int fitIndex)
{
    if (file.isEmpty())
        return;
    TWizardAction a;
    a.kind = TWizardAction::PlacePicture;
    a.text = file;
    a.fitIndex = fitIndex;
    actions.append(a);
}
} // namespace

TPlacedBounds BoundsOf(QPoint topLeft, QSize size)
{
    // One more than QRect::right() and bottom() would give: a top of 10 and a height of 20 make a
    // bottom of 30, while the last row covered is 29.
    return {topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()};
}

QStringList TrackLines(const QString &tracks)
{
    // Splitting an empty string would give one empty line, not an empty list.
    if (tracks.isEmpty())
        return {};
    // The pair CR LF has to come first: with a lone CR tried before it, each such line end would
    // count twice and leave an empty line between two tracks.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = tracks.split(lineEnd);
    // A final line end does not start another line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    // Just one trailing empty line is dropped: "A\n\n" ends up as "A" and "".
    return lines;
}

bool IsFirstTrackLine(const QStringList &lines, int index)
{
    if (index < 0 || index >= lines.size() || lines[index].isEmpty())
        return false;
    for (int i = 0; i < index; ++i) {
        if (!lines[i].isEmpty())
            return false;
    }
    return true;
}

QList<TWizardAction> WizardFinishActions(const TWizardFields &f)
{
    QList<TWizardAction> actions;
    // The author must directly follow the title, and each cover's track lines must stay together,
    // since their tops come from the last bottom.
    AddText(actions, f.title, WizardStyle::Title, CoverKind::Front);
    AddText(actions, f.author, WizardStyle::Author, CoverKind::Front);
    const QStringList lines = TrackLines(f.tracks);
    if (f.tracksOnInside)
        AddTexts(actions, lines, CoverKind::Inside);
    if (f.tracksOnBack)
        AddTexts(actions, lines, CoverKind::Back);
    AddText(actions, f.leftSpine, WizardStyle::LeftSpine, CoverKind::Back);
    AddText(actions, f.rightSpine, WizardStyle::RightSpine, CoverKind::Back);
    if (f.infoOnInside)
        AddText(actions, f.information, WizardStyle::Information, CoverKind::Inside);
    if (f.infoOnBack)
        AddText(actions, f.information, WizardStyle::Information, CoverKind::Back);
    AddPicture(actions, f.imageFront, 1);
    AddPicture(actions, f.imageInside, 2);
    AddPicture(actions, f.imageBack, 4);
    return actions;
}

QList<TPlacementStep> TextPlacementSteps(const TTextPlacement &p)
{
    using S = TPlacementStep;
    const int w = p.element.width();
    const int h = p.element.height();
    const int pw = p.panel.width();
    const int ph = p.panel.height();
    switch (p.style) {
    case WizardStyle::Title:
        return {{S::AlignCenter, 0}, {S::AlignMiddle, 0}};
    case WizardStyle::Author:
        return {{S::AlignCenter, 0}, {S::SetTop, double(p.lastPlaced.bottom) + 5}};
    case WizardStyle::TrackLine: {
        QList<S> steps;
        if (p.firstTrackLine)
            steps.append({S::SetSpinY, p.inches ? 0.2 : 0.5});
        else
            steps.append({S::SetTop, double(p.lastPlaced.bottom) + 4});
        // Box values are in the unit the boxes show, so the two margins are separate round figures
        // and not exact conversions of each other.
        const double margin = p.inches ? 0.4 : 1.0;
        double x = margin;
        if (p.cover == CoverKind::Back) {
            const double spine = p.inches ? double(p.leftSpineInches) : double(InchesToCm(p.leftSpineInches));
            // The back panel begins with the left spine, so its width is added. With a spine of
            // 0.24 in this is 0.6096 + 1.0, rounded to 1.6 cm, or 0.24 + 0.4, rounded to 0.6 in.
            x = OneDecimal(spine + margin);
        }
        steps.append({S::SetSpinX, x});
        return steps;
    }
    case WizardStyle::Information: {
        int left = pw - w;
        QList<S> steps{{S::SetLeft, double(left)}, {S::AlignBottom, 0}};
        if (p.cover == CoverKind::Back) {
            // The difference is the width of the right spine. With PW 400, W 100 and the spine
            // line at 380, the left goes from 300 to 280.
            left -= pw - p.rightSpineLine;
            steps.append({S::SetLeft, double(left)});
        }
        // This step and the next set both coordinates outright, so they alone decide where the
        // text ends. Continuing the example with PH 300 and H 20, it ends at 278, 279.
        steps.append({S::SetTop, double(ph - h - 1)});
        steps.append({S::SetLeft, double(left - 2)});
        return steps;
    }
    case WizardStyle::LeftSpine:
        // A turned text takes its turned size only when first painted, so W is still
        // the text's length here.
        return {{S::SetLeft, 1}, {S::SetTop, double(CentredOffset(ph, w))}};
    case WizardStyle::RightSpine:
        // Once turned, the text is H wide and W tall, so PW - H puts it against the right edge,
        // and W is what gets centred down the panel.
        return {{S::SetLeft, double(pw - h)}, {S::SetTop, double(CentredOffset(ph, w))}};
    default:
        return {};
    }
}

TPlacedText PlaceText(const TTextPlacement &p, const QList<TPlacementStep> &steps, QPoint inserted,
                      int pixelsPerInch, float zoom)
{
    TPlacedText at{{inserted.x(), {}}, {inserted.y(), {}}};
    const auto boxPixels = [&](double value) {
        const float v = float(value);
        return InchesToScreenPixels(p.inches ? v : CmToInches(v), pixelsPerInch, zoom);
    };
    const auto align = [&](TAlignCommand command) {
        return DirectAlignPosition(command, {QRect(at.pixels(), p.element), p.panel});
    };
    for (const TPlacementStep &s : steps) {
        switch (s.kind) {
        case TPlacementStep::AlignCenter: at.x = {align(TAlignCommand::acCenter).x(), {}}; break;
        case TPlacementStep::AlignMiddle: at.y = {align(TAlignCommand::acMiddle).y(), {}}; break;
        case TPlacementStep::AlignBottom: at.y = {align(TAlignCommand::acBottom).y(), {}}; break;
        case TPlacementStep::SetLeft: at.x = {int(s.value), {}}; break;
        case TPlacementStep::SetTop: at.y = {int(s.value), {}}; break;
        case TPlacementStep::SetSpinX: at.x = {boxPixels(s.value), s.value}; break;
        case TPlacementStep::SetSpinY: at.y = {boxPixels(s.value), s.value}; break;
        }
    }
    return at;
}

QPoint SimulatePlacement(const TTextPlacement &p, const QList<TPlacementStep> &steps, QPoint inserted,
                         int pixelsPerInch, float zoom)
{
    return PlaceText(p, steps, inserted, pixelsPerInch, zoom).pixels();
}

TSpineTexts SpineTextsOnActivation(const QString &title, const QString &author, const QString &leftSpine,
                                   const QString &rightSpine)
{
    TSpineTexts s{leftSpine, rightSpine};
    if (s.left.isEmpty() && !title.isEmpty() && !author.isEmpty())
        s.left = title + QStringLiteral(" - ") + author;
    // Must come after the left spine is filled, so that a composed text is copied too: title "A"
    // and author "B" with empty spines give "A - B" on both. With the title alone, both stay
    // empty.
    if (s.right.isEmpty())
        s.right = s.left;
    return s;
}
