#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

#include "common/CoverGeometry.h"

// The cover wizard's arithmetic and order of work, on plain values: the order of Finish,
// each text's positioning rule as the steps the main window's own operations would take
// (style list, text box, position boxes, direct alignment commands), and where they put
// it. BuildWizardCover (WizardCover.h) makes the cover set from them.

// Entries of the default style table the wizard uses.
namespace WizardStyle {
constexpr int Title = 0;
constexpr int Author = 1;
constexpr int TrackLine = 2;
constexpr int Information = 3;
constexpr int LeftSpine = 4;
constexpr int RightSpine = 5;
} // namespace WizardStyle

// Pixel bounds of a text inside its cover panel; right and bottom lie just outside it
// (right = left + width), so "bottom + 4" leaves a gap of 4 pixels.
struct TPlacedBounds
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const TPlacedBounds &, const TPlacedBounds &) = default;
};
TPlacedBounds BoundsOf(QPoint topLeft, QSize size);

// --- what Finish does, in order ----------------------------------------------------

// The wizard's fields as they stand at Finish.
struct TWizardFields
{
    QString title;
    QString author;
    QString tracks; // the track box's text, one track a line
    QString leftSpine;
    QString rightSpine;
    QString information;
    QString imageFront; // full file names, empty when none was chosen
    QString imageInside;
    QString imageBack;
    bool tracksOnInside = true; // the four check boxes of the last page
    bool tracksOnBack = true;
    bool infoOnInside = true;
    bool infoOnBack = true;
    bool onDiscLabel = false; // the title and author along the CD label's ring as well
};

struct TWizardAction
{
    enum Kind { PlaceText, PlacePicture };
    Kind kind = PlaceText;
    QString text;               // the text, or the picture's file name
    int style = 0;              // PlaceText: WizardStyle entry
    quint8 cover = 0;           // PlaceText: CoverKind of the cover it goes on
    bool firstTrackLine = false; // PlaceText of a track line: starts the cover's list
    int fitIndex = 0;           // PlacePicture: fit box item (1 front, 2 inside, 4 back)
};

// The lines of the track box: split at line ends (CR LF, LF or CR), kept as typed.
QStringList TrackLines(const QString &tracks);

// True for the first line of the list that is not empty: that line starts the list at
// the top of its cover, every later one goes below the text placed before it.
bool IsFirstTrackLine(const QStringList &lines, int index);

// Every text and picture Finish creates, in the order it creates them: title, author,
// the track lists (inside, then back), the spines, the information line (inside, then
// back), the pictures (front, inside, back). Empty fields and empty lines create nothing.
QList<TWizardAction> WizardFinishActions(const TWizardFields &fields);

// --- positioning one new text ------------------------------------------------------

// One step of positioning the text just inserted (the first element of the selection).
// SetLeft/SetTop write the pixel coordinate; SetSpinX/SetSpinY write the position box
// in the current unit, whose change handler moves the element; the Align kinds run the
// direct alignment commands.
struct TPlacementStep
{
    enum Kind { AlignCenter, AlignMiddle, AlignBottom, SetLeft, SetTop, SetSpinX, SetSpinY };
    Kind kind = SetLeft;
    double value = 0; // pixels, or the box value; unused by the Align kinds
    friend bool operator==(const TPlacementStep &, const TPlacementStep &) = default;
};

struct TTextPlacement
{
    int style = 0;
    quint8 cover = 0;        // CoverKind
    QSize element;           // W, H now: those of the unturned text
    QSize panel;             // PW, PH of the element's cover panel
    int rightSpineLine = 0;  // Left of the right spine line on the back panel
    bool inches = false;     // the unit of the position boxes
    float leftSpineInches = CoverDimensions().LeftSpineWidth;
    TPlacedBounds lastPlaced; // LastPlacedBounds
    bool firstTrackLine = false;
};

// The steps of the style's positioning rule, in order:
//  title       Center, Middle;
//  author      Center, Top := last bottom + 5;
//  track line  first: Y box 0.5 cm / 0.2 in, else Top := last bottom + 4; then the X box
//              1.0 cm / 0.4 in on the inside cover, the left spine plus that on the back;
//  information Left := PW - W, Bottom, on the back the right spine's width off the Left,
//              Top - 1, Left - 2;
//  left spine  Left := 1, Top := (PH - W) div 2;
//  right spine Left := PW - H, Top := (PH - W) div 2.
// Box values hold one decimal (the back cover's X box is 1.6 cm or 0.6 in).
QList<TPlacementStep> TextPlacementSteps(const TTextPlacement &placement);

// Where the steps put a text inserted at 'inserted': each axis in screen pixels, and
// the position box value when a box step set that axis last (box steps set the one
// coordinate they name).
struct TPlacedAxis
{
    int pixels = 0;
    std::optional<double> box;
};
struct TPlacedText
{
    TPlacedAxis x;
    TPlacedAxis y;
    QPoint pixels() const { return {x.pixels, y.pixels}; }
};
TPlacedText PlaceText(const TTextPlacement &placement, const QList<TPlacementStep> &steps, QPoint inserted,
                      int pixelsPerInch, float zoom);

// The top-left corner alone.
QPoint SimulatePlacement(const TTextPlacement &placement, const QList<TPlacementStep> &steps,
                         QPoint inserted, int pixelsPerInch, float zoom);

// --- state kept between texts ------------------------------------------------------

struct TWizardPlacementState
{
    TPlacedBounds LastPlacedBounds; // bounds of the text placed last
    bool FirstTrackLine = false;

    // Each Finish starts afresh, so an author without a title lands 5 pixels from the
    // top rather than below a text of an earlier run.
    void startFinish() { *this = {}; }
};

// --- page 2 ----------------------------------------------------------------------

// The spine fields when page 2 becomes active: an empty left spine becomes
// "title - author" when both are given; an empty right spine copies the left one.
struct TSpineTexts
{
    QString left;
    QString right;
};
TSpineTexts SpineTextsOnActivation(const QString &title, const QString &author,
                                   const QString &leftSpine, const QString &rightSpine);
