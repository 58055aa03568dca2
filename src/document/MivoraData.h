#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <vector>

#include "document/CoverDocument.h"

// The element block that carries copied elements on the clipboard. Element k uses
// position k of Kinds and of the slot array of its kind; the other kind's array keeps
// a zero slot at k. So the block holds at most 72 elements, an image only at 0..50.

namespace MivoraDataLayout {
constexpr int KindCount = 72;
constexpr int Count = 0, TextCount = 4, ImageCount = 8, Kinds = 12;
constexpr int ImageSlots = Kinds + KindCount; // 84
constexpr int TextSlots = ImageSlots + CoverDocumentLayout::ImageSlotCount * ImageSlotLayout::Size; // 15996
constexpr int Size = TextSlots + CoverDocumentLayout::TextSlotCount * TextSlotLayout::Size; // 52760
} // namespace MivoraDataLayout

constexpr int MivoraDataSize = MivoraDataLayout::Size;
static_assert(MivoraDataSize == 52760);

constexpr quint8 BlockKindText = 0;
constexpr quint8 BlockKindImage = 1;

struct TMivoraData
{
    qint32 Count = 0;
    qint32 TextCount = 0;
    qint32 ImageCount = 0;
    std::array<quint8, MivoraDataLayout::KindCount> Kinds{};
    std::array<ImageSlotRecord, CoverDocumentLayout::ImageSlotCount> ImageSlots;
    std::array<TextSlotRecord, CoverDocumentLayout::TextSlotCount> TextSlots;

    bool operator==(const TMivoraData &) const = default;
};

// Adds the next element at position Count and updates the counts. Returns false, and
// changes nothing, when the block has no room for it (72 elements, or an image beyond
// position 50).
bool AppendText(TMivoraData &block, const TextSlotRecord &slot);
bool AppendImage(TMivoraData &block, const ImageSlotRecord &slot);

// MivoraDataSize bytes; pads and unused slots are zero.
QByteArray EncodeMivoraData(const TMivoraData &block);

// Takes the first MivoraDataSize bytes; a shorter buffer reads as if zero-filled.
// Counts and kinds are reported as stored; use BlockEntries to walk them.
TMivoraData DecodeMivoraData(QByteArrayView bytes);

struct BlockEntry
{
    quint8 kind;  // BlockKindText or BlockKindImage
    int position; // index into TextSlots or ImageSlots
};

// The elements a paste should build, in block order: positions 0 to min(Count, 72) - 1
// whose kind is text, or image at a position that has an image slot. Anything else
// (other kind bytes, a negative Count) is skipped.
std::vector<BlockEntry> BlockEntries(const TMivoraData &block);

// What the clipboard carries: the block, followed (only when some text, font name or
// picture path does not fit its record) by the cover file's whole-string part with the
// block's offsets (CoverExtension.h), so a Polish caption, one over 255 characters or a
// picture at a non-Latin path comes back whole.
QByteArray EncodeElementClipboard(const TMivoraData &block);
// The block from the clipboard's bytes with the whole strings of a part after it. A part
// that is damaged, of another version or stale is ignored as in a cover file; nothing is
// read outside bytes.
TMivoraData DecodeElementClipboard(QByteArrayView bytes);
