#include "printing/PrintGeometry.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "common/Units.h"
#include "document/PrintRank.h"

namespace {
// Sums of inches are formed in extended precision and handed on as 32-bit floats, as
// the conversions take them.
float Sum(long double a, long double b) { return static_cast<float>(a + b); }
float Sum(long double a, long double b, long double c) { return static_cast<float>(a + b + c); }
int Px(int dpi, float inches) { return InchesToDevicePixels(dpi, inches); }
} // namespace

std::vector<TCoverPrintKind> PagesOfKind(TCoverPrintKind kind, bool withDisc)
{
    if (kind == cpAll && withDisc)
        return {cpFrontInside, cpBack, cpDisc};
    if (kind == cpAll)
        return {cpFrontInside, cpBack};
    return {kind};
}

QPointF DiscCentreOnDevice(const TPageGeometry &page, float centreXInches, float centreYInches, int dpiX,
                           int dpiY)
{
    const double x = centreXInches < 0 ? page.PaperWidth / 2.0 : double(centreXInches);
    const double y = centreYInches < 0 ? page.PaperHeight / 2.0 : double(centreYInches);
    return {(x - page.OffsetX) * dpiX, (y - page.OffsetY) * dpiY};
}

QRectF DiscSquare(QPointF centre, double outerMm, int dpiX, int dpiY)
{
    const double w = outerMm / 25.4 * dpiX;
    const double h = outerMm / 25.4 * dpiY;
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

// Sizes and offset come in device pixels and are divided by the resolution of their own axis: an
// offset of 150 pixels at 600 dpi becomes 0.25 inch. A resolution of zero or less returns all
// zeros instead of dividing by it.
TPageGeometry ComputePageGeometry(int dpiX, int dpiY, QPoint physicalOffset, QSize paper,
                                  QSize printable)
{
    TPageGeometry g;
    if (dpiX <= 0 || dpiY <= 0)
        return g;
    const long double dx = dpiX;
    const long double dy = dpiY;
    g.OffsetX = static_cast<float>(physicalOffset.x() / dx);
    g.OffsetY = static_cast<float>(physicalOffset.y() / dy);
    g.PaperHeight = static_cast<float>(paper.height() / dy);
    g.PaperWidth = static_cast<float>(paper.width() / dx);
    // What is left of the paper after the leading offset and the printable width: at 600 dpi, a
    // paper of 5100 pixels, an offset of 150 and a printable width of 4800 leave 8.5 - 0.25 - 8 =
    // 0.25 inch.
    g.UnprintableRight = static_cast<float>(g.PaperWidth - g.OffsetX - printable.width() / dx);
    g.UnprintableBottom = static_cast<float>(g.PaperHeight - g.OffsetY - printable.height() / dy);
    return g;
}

// A margin of 1 inch with an offset of 0.25 gives an origin of 0.75. A margin smaller than the
// offset gives a negative origin, which lies outside the printable area.
TPageOrigin ComputePageOrigin(float marginXInches, float marginYInches, const TPageGeometry &page)
{
    return {marginXInches - page.OffsetX, marginYInches - page.OffsetY};
}

bool PagePrintsCover(TCoverPrintKind page, quint8 cover)
{
    switch (page) {
    case cpFrontInside: return cover == CoverKind::Front || cover == CoverKind::Inside;
    case cpFront: return cover == CoverKind::Front;
    case cpInside: return cover == CoverKind::Inside;
    case cpBack: return cover == CoverKind::Back;
    case cpAll:
    case cpDisc: break;
    }
    return false;
}

float CoverXOrigin(TCoverPrintKind page, quint8 cover, float X0, const TCoverDimensions &dims)
{
    // Only the front cover on the shared page moves, because the inside cover lies to its left. On
    // a page of its own the front cover starts at X0 like the others.
    if (page == cpFrontInside && cover == CoverKind::Front)
        return Sum(X0, dims.InsideCoverWidth);
    return X0;
}

void SortByPrintOrder(std::vector<int> &list, const CoverDocument &document)
{
    // The list holds slot numbers that index ImageSlots without a check, so each must be a valid
    // slot of this same document.
    SortByPrintRank(list, [&](int slot) { return document.ImageSlots[size_t(slot)].Order; });
}

// Builds the picture list in two stages, spread pictures and then ranked ones, and appends the
// texts in slot order. The items carry only a slot number and an x origin, so they refer to the
// document's slots as they were at the time of the call.
TPagePrintOrder ComputePagePrintOrder(const CoverDocument &document, TCoverPrintKind page,
                                      float X0, const TCoverDimensions &dims)
{
    TPagePrintOrder out;
    // PictureDestination repeats this value, and the two must stay equal: a picture listed here as
    // spread has to be sized as spread there.
    constexpr quint8 fsFrontInside = 3;
    if (page == cpFrontInside) {
        // Spread pictures are taken in slot order, not by Order, and whatever their Cover says.
        // Their origin is X0 itself, since they begin at the left edge of the inside cover.
        for (int i = 0; i < int(document.ImageSlots.size()); ++i) {
            const ImageSlotRecord &s = document.ImageSlots[size_t(i)];
            if (!s.isEmpty() && s.FitStyle == fsFrontInside)
                out.pictures.push_back({i, X0});
        }
    }
    std::vector<int> front, inside, back;
    for (int i = 0; i < int(document.ImageSlots.size()); ++i) {
        const ImageSlotRecord &s = document.ImageSlots[size_t(i)];
        if (s.isEmpty())
            continue;
        // Spread pictures are kept out of the front and inside lists; otherwise the shared page
        // would list them a second time.
        if (s.Cover == CoverKind::Front && s.FitStyle != fsFrontInside)
            front.push_back(i);
        else if (s.Cover == CoverKind::Inside && s.FitStyle != fsFrontInside)
            inside.push_back(i);
        else if (s.Cover == CoverKind::Back)
            back.push_back(i);
    }
    SortByPrintOrder(front, document);
    SortByPrintOrder(inside, document);
    SortByPrintOrder(back, document);
    const size_t longest = std::max({front.size(), inside.size(), back.size()});
    // The sorted lists are merged by position, one picture from each cover per round. With front
    // {4, 7} and inside {2}, the front-inside page gets 4, 2, 7. The size checks let a shorter
    // list run out while the others go on.
    for (size_t p = 0; p < longest; ++p) {
        if (p < front.size() && PagePrintsCover(page, CoverKind::Front))
            out.pictures.push_back({front[p], CoverXOrigin(page, CoverKind::Front, X0, dims)});
        if (p < inside.size() && PagePrintsCover(page, CoverKind::Inside))
            out.pictures.push_back({inside[p], CoverXOrigin(page, CoverKind::Inside, X0, dims)});
        if (p < back.size() && PagePrintsCover(page, CoverKind::Back))
            out.pictures.push_back({back[p], CoverXOrigin(page, CoverKind::Back, X0, dims)});
    }
    for (int i = 0; i < int(document.TextSlots.size()); ++i) {
        const TextSlotRecord &t = document.TextSlots[size_t(i)];
        if (!t.isEmpty() && PagePrintsCover(page, t.Cover))
            out.texts.push_back({i, CoverXOrigin(page, t.Cover, X0, dims)});
    }
    return out;
}

// Right and bottom are the rounded start plus the separately rounded size, so a picture keeps its
// pixel size wherever it lies. CoverFrameLines rounds the summed inches instead, which is why the
// two can differ by a pixel on the same edge.
TEdges PictureDestination(const ImageSlotRecord &picture, float xOrigin, float yOrigin, int dpiX,
                          int dpiY, const TCoverDimensions &dims)
{
    constexpr quint8 fsFrontInside = 3;
    TEdges e;
    // A spread picture ignores its own position and size fields. It covers both widths and takes
    // its height from the front cover, as the page outline does.
    if (picture.FitStyle == fsFrontInside) {
        e.left = Px(dpiX, xOrigin);
        e.top = Px(dpiY, yOrigin);
        e.right = e.left + Px(dpiX, Sum(dims.FrontCoverWidth, dims.InsideCoverWidth));
        e.bottom = e.top + Px(dpiY, dims.FrontCoverHeight);
    } else {
        e.left = Px(dpiX, Sum(xOrigin, picture.XPosInches));
        e.top = Px(dpiY, Sum(yOrigin, picture.YPosInches));
        e.right = e.left + Px(dpiX, picture.WidthInches);
        e.bottom = e.top + Px(dpiY, picture.HeightInches);
    }
    return e;
}

// Starts from the page outline and cuts it down only when the page holds two covers and the
// picture is not spread. Any cover other than Front is treated as the inside one on that page.
TEdges CoverEdges(TCoverPrintKind page, quint8 cover, bool spread, float X0, float Y0, int dpiX,
                  int dpiY, const TCoverDimensions &d)
{
    const TEdges outline = CoverFrameLines(page, X0, Y0, dpiX, dpiY, d).outline;
    if (page != cpFrontInside || spread)
        return outline;
    // Front and inside meet at the fold line, drawn at X0 + the inside cover's width.
    TEdges e = outline;
    // This is the same sum and conversion that CoverFrameLines uses for its fold line, so both
    // fall on the same pixel.
    const int fold = Px(dpiX, CoverXOrigin(cpFrontInside, CoverKind::Front, X0, d));
    if (cover == CoverKind::Front)
        e.left = fold;
    else
        e.right = fold;
    // The shared outline has the front cover's height, so the inside cover needs its bottom edge
    // set from its own.
    if (cover == CoverKind::Inside)
        e.bottom = Px(dpiY, Sum(Y0, d.InsideCoverHeight));
    return e;
}

TFrameLines CoverFrameLines(TCoverPrintKind page, float X0, float Y0, int dpiX, int dpiY,
                            const TCoverDimensions &d)
{
    TFrameLines f;
    // Far edges are converted from the summed inches, not from a rounded start plus a rounded
    // size. Both lambdas work this way, so lines and outline that share a coordinate share the
    // pixel.
    const auto outline = [&](long double w, long double h) {
        f.outline = {Px(dpiX, X0), Px(dpiY, Y0), Px(dpiX, Sum(X0, w)), Px(dpiY, Sum(Y0, h))};
    };
    const auto line = [&](float x, long double bottom) {
        const int px = Px(dpiX, x);
        f.lines.emplace_back(px, Px(dpiY, Y0), px, Px(dpiY, Sum(Y0, bottom)));
    };
    switch (page) {
    case cpFrontInside:
        outline(static_cast<long double>(d.FrontCoverWidth) + d.InsideCoverWidth, d.FrontCoverHeight);
        line(Sum(X0, d.InsideCoverWidth), d.InsideCoverHeight);
        break;
    case cpFront:
        outline(d.FrontCoverWidth, d.FrontCoverHeight);
        break;
    case cpInside:
        outline(d.InsideCoverWidth, d.InsideCoverHeight);
        break;
    case cpBack:
        outline(d.BackCoverWidth, d.BackCoverHeight);
        line(Sum(X0, d.LeftSpineWidth), d.BackCoverHeight);
        // The right spine is measured back from the far edge: with a back cover 6 inches wide and
        // spines of 0.25, the lines fall at X0 + 0.25 and X0 + 5.75.
        line(Sum(X0, d.BackCoverWidth, -static_cast<long double>(d.RightSpineWidth)), d.BackCoverHeight);
        break;
    case cpAll:
        break;
    }
    return f;
}

TInchSize PageCoverExtent(TCoverPrintKind page, const TCoverDimensions &d)
{
    switch (page) {
    case cpFrontInside: return {Sum(d.FrontCoverWidth, d.InsideCoverWidth), d.FrontCoverHeight};
    case cpFront: return {d.FrontCoverWidth, d.FrontCoverHeight};
    case cpInside: return {d.InsideCoverWidth, d.InsideCoverHeight};
    case cpBack: return {d.BackCoverWidth, d.BackCoverHeight};
    case cpAll:
    case cpDisc: break;
    }
    return {};
}

TOverflow CoversOverflow(TCoverPrintKind kind, const TPageOrigin &origin, float printableWidth,
                         float printableHeight, const TCoverDimensions &dims)
{
    TOverflow o;
    for (TCoverPrintKind page : PagesOfKind(kind)) {
        const TInchSize e = PageCoverExtent(page, dims);
        // Both results start at 0 and only grow, so the largest overhang of the pages remains and
        // a cover that fits never gives a negative value. An origin of 0.5, a width of 9.5 and a
        // printable width of 9.8 give 0.2.
        o.right = std::max(o.right, static_cast<float>(static_cast<long double>(origin.X0) + e.width - printableWidth));
        o.bottom = std::max(o.bottom, static_cast<float>(static_cast<long double>(origin.Y0) + e.height - printableHeight));
    }
    return o;
}

// For a quarter turn the box is h wide and w high. With (10, 20), w = 200 and h = 30, the start is
// (10, 220) at 90, (210, 50) at 180 and (40, 20) at 270. Any other angle counts as unturned.
QPoint PrintedTextStart(int angle, int x, int y, int w, int h)
{
    switch (angle) {
    case 90: return {x, y + w};
    case 180: return {x + w, y + h};
    case 270: return {x + h, y};
    default: return {x, y};
    }
}

int PrinterFontPixelHeight(int realFontSize, int dpiY)
{
    const long double exact = static_cast<long double>(realFontSize) * dpiY / 72.0L;
    // Adding 0.5 to the magnitude before floor rounds halves away from zero: 9 points at 300 dpi
    // are 37.5 and become 38. The cap in the next line is applied before the cast, since a value
    // too large for int has no defined conversion.
    const long double r = exact < 0 ? -std::floor(-exact + 0.5L) : std::floor(exact + 0.5L);
    return std::max(1, static_cast<int>(std::min<long double>(r, 1'000'000.0L)));
}

QString PrintJobTitle(const QString &currentFileName)
{
    const QString name = QFileInfo(currentFileName).fileName();
    return name.isEmpty() ? QCoreApplication::translate("PrintGeometry", "Mivora file") : name;
}

// The new edge is counted from the outline, not from the picture, which also removes the one-pixel
// difference. With the outline's left at 100 and a bleed of 70, a picture starting at 99, 100 or
// 101 moves to 30, while one at 102 stays.
TEdges BleedEdges(const TEdges &p, const TEdges &o, int bleedX, int bleedY)
{
    // One pixel of slack: edges computed from inches may round apart by one.
    const auto on = [](int a, int b) { return std::abs(a - b) <= 1; };
    TEdges e = p;
    if (on(p.left, o.left))
        e.left = o.left - bleedX;
    if (on(p.top, o.top))
        e.top = o.top - bleedY;
    if (on(p.right, o.right))
        e.right = o.right + bleedX;
    if (on(p.bottom, o.bottom))
        e.bottom = o.bottom + bleedY;
    return e;
}

// Yields eight marks for the corners and two more for each inner line. With the outline's right
// edge at 1000, a gap of 10 and a length of 50, the horizontal marks there run from 1010 to 1060.
std::vector<QLine> CropMarks(const TFrameLines &f, int gapX, int gapY, int lengthX, int lengthY)
{
    const TEdges &o = f.outline;
    std::vector<QLine> marks;
    for (int y : {o.top, o.bottom}) {
        marks.emplace_back(o.left - gapX - lengthX, y, o.left - gapX, y);
        marks.emplace_back(o.right + gapX, y, o.right + gapX + lengthX, y);
    }
    const auto vertical = [&](int x) {
        marks.emplace_back(x, o.top - gapY - lengthY, x, o.top - gapY);
        marks.emplace_back(x, o.bottom + gapY, x, o.bottom + gapY + lengthY);
    };
    vertical(o.left);
    vertical(o.right);
    // Only the x of a line is used. Its marks stand off the outline's top and bottom, even where
    // the line itself ends higher up.
    for (const QLine &l : f.lines)
        vertical(l.x1());
    return marks;
}

int MmToDevicePixels(int dpi, double mm)
{
    return Round(static_cast<long double>(dpi) * mm / 25.4L);
}
