#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

#include "document/CoverDocument.h"

struct TMivoraData;

// The record keeps a text or a font name in Windows-1252, cut to its capacity; a title
// in Polish or a path in Japanese would come back as "?" and a long caption cut. A
// cover file therefore carries, after the record's zlib stream, a second part with the
// whole strings in UTF-8. Readers that know only the record ignore what follows the
// stream, so such files still open there (with the record's rendering), and a plain
// Western cover has no second part at all: its file is the record's stream alone.
//
// The part, all numbers little-endian:
//   0   8  "MivoraXS"
//   8   2  version, 1
//   10  4  payload length in bytes
//   14  4  CRC-32 of the payload
//   18     payload: u32 entry count, then per entry
//            u32  offset in the record of the string field it extends
//            u8   the field's stored length L, then its L stored bytes
//            u32  length M of the whole string in UTF-8, then its M bytes
// An entry applies only when the record still holds exactly those stored bytes at that
// offset, and the whole string cuts to them: a file whose record was rewritten by a
// program that ignores the part keeps what that program wrote. Bytes after the payload
// are ignored (room for later parts). A part with more entries than the record has
// such fields (253) is malformed.

namespace CoverExtensionLayout {
constexpr char Magic[8] = {'M', 'i', 'v', 'o', 'r', 'a', 'X', 'S'};
constexpr int MagicSize = 8;
constexpr int Version = 8, PayloadLength = 10, PayloadCrc = 14, HeaderSize = 18;
constexpr quint16 CurrentVersion = 1;
} // namespace CoverExtensionLayout

// The longest whole strings a cover keeps: a text as long as the text box takes (32767
// characters), a picture path of PATH_MAX (4096), a font name of 256. Far beyond any
// real cover, and short enough that a hostile file cannot freeze the window with one
// caption of millions. The writer cuts to them too, so what is saved always reads back.
constexpr int MaxWholeTextLength = 32767;
constexpr int MaxWholePathLength = 4096;
constexpr int MaxWholeFontNameLength = 256;
// The bound of the string field named (the record's field name: "Text", "FontName",
// "ImageFileName").
int MaxWholeLength(const char *field);
// The first `limit` UTF-16 units, never splitting a surrogate pair.
QString CutToLength(const QString &text, int limit);
// The payload with every string at its bound is under 11 MB; a part claiming more is
// ignored unread.
constexpr quint32 MaxExtensionPayload = 16 * 1024 * 1024;

// True when the record holds the string as it is: every character has a Windows-1252
// byte and it is no longer than the capacity.
bool FitsRecord(const QString &text, int capacity);

// The part for the strings of `document` that do not fit the record; empty when they
// all fit.
QByteArray EncodeCoverExtension(const CoverDocument &document);

enum class CoverExtensionStatus {
    Absent,         // nothing follows the stream, or something that is not ours
    Read,           // a part of a known version, whole and intact
    UnknownVersion, // a later version: ignored
    Damaged,        // cut short, checksum wrong or malformed: ignored as a whole
    TooLarge,       // a payload over MaxExtensionPayload: ignored as a whole, unread
};

// A whole string longer than its bound, kept as its beginning.
struct CutWholeString
{
    const char *field; // "Text", "FontName", "ImageFileName"
    QString kept;      // the beginning that was kept
};

struct CoverExtensionResult
{
    CoverExtensionStatus status = CoverExtensionStatus::Absent;
    int applied = 0; // entries that replaced a string of the document
    int stale = 0;   // well-formed entries that did not match the record (ignored)
    quint32 payloadBytes = 0;          // the payload's length, for TooLarge
    std::vector<CutWholeString> tooLong; // applied entries cut to their bound
};

// Reads the part in `after` (the bytes that follow the record's stream) and gives the
// matching strings of `document` their whole form. `record` is the record `document`
// was decoded from. Never reads outside `after`.
CoverExtensionResult ApplyCoverExtension(CoverDocument &document, QByteArrayView record,
                                         QByteArrayView after);

// The same part after the clipboard's element block: the offsets are those of the
// block's slots (MivoraDataLayout), and a reader of the block alone, which takes its
// first 52760 bytes, sees the block as before.
QByteArray EncodeElementBlockExtension(const TMivoraData &block);
CoverExtensionResult ApplyElementBlockExtension(TMivoraData &block, QByteArrayView blockBytes,
                                                QByteArrayView after);
