#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

#include "common/DiscGeometry.h"

struct TextSlotRecord;
struct ImageSlotRecord;
struct CoverDocument;

// The CD label's elements are kept in their own part after the cover file's stream
// (and after the whole-string part, when there is one), so the record and what a reader
// of the record alone sees stay exactly as they were, and a cover set without a label
// writes no part at all.
//
// The part, all numbers little-endian:
//   0   8  "MivoraDL"
//   8   2  version, 1
//   10  4  payload length in bytes
//   14  4  CRC-32 of the payload
//   18     payload: u32 text count, u32 picture count, then
//          per text:    the text slot's 364 record bytes,
//                       u32 length + UTF-8 of the whole Text, the same for FontName,
//                       u8 ring side (0 straight, 1 top, 2 bottom; others read as 0),
//                       f32 radius in mm,
//                       u8 centred, f32 start angle in degrees
//          per picture: the image slot's 312 record bytes,
//                       u32 length + UTF-8 of the whole ImageFileName,
//                       u8 fitted to the whole label
// A label element's position (and a picture's size) counts from the top-left corner of
// the square around the label's outer circle, as a cover's elements count from their
// cover's corner; its Cover field is not used. Bytes after the payload are ignored.

namespace DiscPartLayout {
constexpr char Magic[8] = {'M', 'i', 'v', 'o', 'r', 'a', 'D', 'L'};
constexpr int MagicSize = 8;
constexpr int HeaderSize = 18;
constexpr quint16 CurrentVersion = 1;
} // namespace DiscPartLayout

// At most this many elements of each kind on a label, as on the case's covers.
constexpr int MaxDiscTexts = 100;
constexpr int MaxDiscPictures = 50;

enum class DiscPartStatus {
    Absent,         // no label part
    Read,           // a part of a known version, whole and intact
    UnknownVersion, // a later version: ignored
    Damaged,        // cut short, checksum wrong or malformed: ignored as a whole
};

// The part for `document`'s label; empty when the label has no elements.
QByteArray EncodeDiscPart(const CoverDocument &document);

// Reads a label part at the start of `bytes` into document.Disc (left empty unless the
// part is read whole). Never reads outside `bytes`.
DiscPartStatus ApplyDiscPart(CoverDocument &document, QByteArrayView bytes);

// How many bytes the whole-string part at the start of `after` takes (its header and
// payload), or 0 when none starts there whose length lies within `after`.
qsizetype CoverExtensionSpan(QByteArrayView after);
