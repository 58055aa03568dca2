#include "common/Colors.h"

#include <QGuiApplication>

namespace {
using G = QPalette::ColorGroup;
using R = QPalette::ColorRole;

// Indexed by the system colour's number. Captions and borders have no palette role of
// their own; the nearest roles that Qt styles use for the same purpose stand in.
constexpr PaletteColorSource SystemColorSources[] = {
    {G::Active, R::Button},            // 0 scroll bar
    {G::Active, R::Window},            // 1 desktop
    {G::Active, R::Highlight},         // 2 active caption
    {G::Inactive, R::Highlight},       // 3 inactive caption
    {G::Active, R::Window},            // 4 menu
    {G::Active, R::Base},              // 5 window
    {G::Active, R::Shadow},            // 6 window frame
    {G::Active, R::WindowText},        // 7 menu text
    {G::Active, R::Text},              // 8 window text
    {G::Active, R::HighlightedText},   // 9 caption text
    {G::Active, R::Window},            // 10 active border
    {G::Inactive, R::Window},          // 11 inactive border
    {G::Active, R::Mid},               // 12 application workspace
    {G::Active, R::Highlight},         // 13 highlight
    {G::Active, R::HighlightedText},   // 14 highlight text
    {G::Active, R::Button},            // 15 button face
    {G::Active, R::Dark},              // 16 button shadow
    {G::Disabled, R::Text},            // 17 grey text
    {G::Active, R::ButtonText},        // 18 button text
    {G::Inactive, R::HighlightedText}, // 19 inactive caption text
    {G::Active, R::Light},             // 20 button highlight
    {G::Active, R::Shadow},            // 21 3D dark shadow
    {G::Active, R::Midlight},          // 22 3D light
    {G::Active, R::ToolTipText},       // 23 info text
    {G::Active, R::ToolTipBase},       // 24 info background
    {G::Active, R::Window},            // 25 (unused by the platform, kept for the index)
    {G::Active, R::Link},              // 26 hot-tracked item
    {G::Active, R::Highlight},         // 27 active caption gradient
    {G::Inactive, R::Highlight},       // 28 inactive caption gradient
    {G::Active, R::Highlight},         // 29 menu highlight
    {G::Active, R::Window},            // 30 menu bar
};
constexpr int SystemColorCount = int(sizeof(SystemColorSources) / sizeof(SystemColorSources[0]));
} // namespace

std::optional<PaletteColorSource> PaletteSourceOfSystemColor(int index)
{
    if (index < 0 || index >= SystemColorCount || index == 25)
        return std::nullopt;
    return SystemColorSources[index];
}

QColor ColorToQColor(TColor color)
{
    return ColorToQColor(color, QGuiApplication::palette());
}

QColor ColorToQColor(TColor color, const QPalette &palette)
{
    const quint32 bits = quint32(color);
    if (IsSystemColor(color)) {
        const auto source = PaletteSourceOfSystemColor(int(bits & 0xFF));
        if (!source)
            return QColor(0, 0, 0);
        QColor c = palette.color(source->group, source->role);
        c.setAlpha(255);
        return c;
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

TColor QColorToColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return RgbToColor(rgb.red(), rgb.green(), rgb.blue());
}

QString ColorToText(TColor color)
{
    return QString::number(color);
}

std::optional<TColor> ColorFromText(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return TColor(value);
}
