#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "common/CoverGeometry.h"
#include "common/DiscGeometry.h"
#include "document/CoverDocument.h"
#include "printing/PrintGeometry.h"

// The check before printing: what in a cover set would come out wrong on paper. It
// works on plain values (a cover record, the cover sizes, which fonts exist, what the
// picture files hold), so the window, the command line and the export run the same
// checks, and tests feed it made-up fonts and pictures.

enum class TPreflightKind {
    TextCrossesLine,    // a text over a cut, fold or spine line
    OffCover,           // an element wholly off its own cover, on its neighbour on the sheet
    LowResolution,      // a picture that prints below MinimumPrintDpi
    MissingPicture,     // a picture file that cannot be found or read
    MissingFont,        // a text in a font that is not installed
    TextHidden,         // a text the screen shows under a fitted picture (it prints above it)
    OutsideCovers,      // an element on no cover at all
    TextCrossesDisc,    // a text on the CD label over its outer edge or into its hole
    DamagedPicture,     // a picture that prints only in part (a file cut short)
};

enum class TPreflightElement { Text, Picture };

// The cover of a problem on the CD label (not a stored cover kind); its slot is the
// element's place in the label's list of texts or pictures.
constexpr quint8 PreflightDiscLabel = 4;

struct TPreflightProblem
{
    TPreflightKind kind = TPreflightKind::TextCrossesLine;
    TPreflightElement element = TPreflightElement::Text;
    int slot = 0;                     // the text or image slot
    quint8 cover = CoverKind::Front;  // the cover the element lies on
    QString message;                  // one line of plain English
    friend bool operator==(const TPreflightProblem &, const TPreflightProblem &) = default;
};

constexpr int MinimumPrintDpi = 200;

// What a picture file holds, read from its header only.
struct TPictureFacts
{
    // Undrawable: its header reads, but it cannot be drawn at its size on paper (the
    // print-out's own decision, PrintedPictureProblem), so it is left out there.
    enum Status { Readable, Missing, Unreadable, Undrawable };
    Status status = Readable;
    QString error;       // why it cannot be read
    QSize pixels;        // its own size
    bool vector = false; // a metafile: printed as drawing at any resolution
    QString damage;      // readable, but drawn only in part: what is wrong
};

// Reads the facts of a picture the way the print-out loads it (the stored kind decides
// for metafiles, a JPEG's header, else the generic reader's header), and asks the
// print-out's decision whether it can be drawn at its size. Never decodes pixels.
TPictureFacts ReadPictureFacts(const ImageSlotRecord &picture);

// Whether text in this family prints in that family: it is installed, or it is one of the
// common faces whose metric twin is (Arial as Liberation Sans, Times New Roman as
// Liberation Serif, Courier New as Liberation Mono, and the like), which is what the font
// configuration gives for it. Letter case does not matter.
bool FontIsInstalled(const QString &family);
// The same decision over a given list of installed families.
bool FontIsInstalledIn(const QString &family, const QStringList &installed);

// One element as the screen stacks it.
struct TStackedElement
{
    TPreflightElement element = TPreflightElement::Text;
    int slot = 0;
    friend bool operator==(const TStackedElement &, const TStackedElement &) = default;
};
// The elements of each cover panel, bottom first.
struct TScreenStacking
{
    std::vector<TStackedElement> front, inside, back;
};

struct TPreflightOptions
{
    TCoverDimensions dims = CoverDimensions();
    // Only what this job prints is checked.
    TCoverPrintKind kind = cpAll;
    // Unset: FontIsInstalled.
    std::function<bool(const QString &family)> fontInstalled;
    // Unset: FaceDrawnFor, the face font matching puts in place of a missing one.
    std::function<QString(const QString &family)> faceDrawnFor;
    // Unset: ReadPictureFacts. Asked once per picture file and size.
    std::function<TPictureFacts(const ImageSlotRecord &)> pictureFacts;
    // The stacking on screen. Unset: as a cover file opens, every text above every
    // picture of its cover, so that no text is hidden.
    std::optional<TScreenStacking> stacking;
    // Lengths in messages in inches rather than centimetres.
    bool inches = false;
    // What a picture that cannot be loaded is left out of, for its message.
    QString leftOutOf = QStringLiteral("the print");
    // The device resolution texts are measured at, as the print-out lays them out.
    int measureDpi = 600;
    // The CD label's stock (checked when the job prints the label).
    DiscSize disc;
};

// Every problem found, front cover first, then inside, back and the CD label; on each
// cover texts by slot, then pictures by slot.
std::vector<TPreflightProblem> CheckCover(const CoverDocument &document, const TPreflightOptions &options = {});

// The box a text takes on paper, in inches from its cover's top-left corner: the
// renderer's box at dpi (the caption's advance and line height, turned by its angle).
QRectF PrintedTextBox(const TextSlotRecord &text, int dpi);

// The box a picture takes on paper, in inches from its cover's top-left corner (a
// picture spread over front and inside covers: from the inside cover's corner).
QRectF PrintedPictureBox(const ImageSlotRecord &picture, const TCoverDimensions &dims);

// The outline of a label text on paper, in inches from the label's centre: its box, or
// for a text along the ring the cell of each character as drawn.
std::vector<QPolygonF> PrintedDiscTextOutline(const DiscText &text, const DiscSize &disc, int dpi);

// A problem as one line for a terminal: "text 3: message", "picture 0: message"
// ("label text 0: ..." on the CD label).
QString PreflightLine(const TPreflightProblem &problem);
