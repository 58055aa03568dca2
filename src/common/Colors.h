#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QtGlobal>
#include <optional>

// Colours are kept, wherever they are stored (cover files, clipboard blocks, settings),
// as the 32-bit numbers of the original format: 0x00BBGGRR for a plain colour, or a
// system colour with the top bit set and the system colour's index in the low byte.
// They become QColors only where something is painted or shown.
using TColor = qint32;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;

// System colours, by the index in their low byte.
constexpr TColor SystemColorBit = TColor(0x80000000u);
constexpr TColor SystemColor(int index) { return TColor(0x80000000u | unsigned(index & 0xFF)); }
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

constexpr bool IsSystemColor(TColor color) { return (quint32(color) & 0x80000000u) != 0; }

// The plain colour with these components.
constexpr TColor RgbToColor(int red, int green, int blue)
{
    return TColor(quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16));
}

// Where a system colour comes from in a Qt palette: a group and a role.
struct PaletteColorSource
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
// Nothing for an index no system colour has.
std::optional<PaletteColorSource> PaletteSourceOfSystemColor(int index);

// The colour to paint with. A system colour is looked up in the palette (the
// application's when none is given); an index without a system colour paints black,
// as the original platform does. For a plain colour only the low 24 bits count.
QColor ColorToQColor(TColor color);
QColor ColorToQColor(TColor color, const QPalette &palette);
// The plain colour of a QColor (alpha is dropped: stored colours have none).
TColor QColorToColor(const QColor &color);

// Settings hold colours as signed decimal numbers ("-2147483640" for clWindowText).
QString ColorToText(TColor color);
// Nothing unless the text is a whole number in the signed 32-bit range.
std::optional<TColor> ColorFromText(const QString &text);
