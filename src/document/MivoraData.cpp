#include "document/MivoraData.h"

#include "document/ByteCodec.h"
#include "document/CoverExtension.h"
#include "document/RecordFields.h"

namespace B = MivoraDataLayout;

namespace {
bool HasRoom(const TMivoraData &block)
{
    // A decoded block may carry a negative Count, which would index before the arrays.
    return block.Count >= 0 && block.Count < B::KindCount;
}
} // namespace

bool AppendText(TMivoraData &block, const TextSlotRecord &slot)
{
    if (!HasRoom(block))
        return false;
    block.Kinds[block.Count] = BlockKindText;
    block.TextSlots[block.Count] = slot;
    ++block.Count;
    ++block.TextCount;
    return true;
}

bool AppendImage(TMivoraData &block, const ImageSlotRecord &slot)
{
    // The limit is on the shared position, not on ImageCount: after 51 texts even the first image
    // is refused, while a text still fits.
    if (!HasRoom(block) || block.Count >= CoverDocumentLayout::ImageSlotCount)
        return false;
    block.Kinds[block.Count] = BlockKindImage;
    block.ImageSlots[block.Count] = slot;
    ++block.Count;
    ++block.ImageCount;
    return true;
}

QByteArray EncodeMivoraData(const TMivoraData &block)
{
    // Zeroed first, because the field writers leave the gaps between fields alone.
    QByteArray bytes(B::Size, '\0');
    ByteWriter w(bytes, 0);
    WriteFields(ElementBlockCountFields, block, w);
    for (int k = 0; k < B::KindCount; ++k)
        w.u8(B::Kinds + k, block.Kinds[k]);
    for (int j = 0; j < CoverDocumentLayout::ImageSlotCount; ++j)
        EncodeImageSlotAt(block.ImageSlots[j], bytes, B::ImageSlots + j * ImageSlotLayout::Size);
    for (int i = 0; i < CoverDocumentLayout::TextSlotCount; ++i)
        EncodeTextSlotAt(block.TextSlots[i], bytes, B::TextSlots + i * TextSlotLayout::Size);
    return bytes;
}

TMivoraData DecodeMivoraData(QByteArrayView bytes)
{
    // first() must not be asked for more bytes than there are, hence qMin.
    bytes = bytes.first(qMin(bytes.size(), qsizetype(B::Size)));
    const ByteReader r(bytes, 0);
    TMivoraData block;
    ReadFields(ElementBlockCountFields, block, r);
    for (int k = 0; k < B::KindCount; ++k)
        block.Kinds[k] = r.u8(B::Kinds + k);
    for (int j = 0; j < CoverDocumentLayout::ImageSlotCount; ++j)
        block.ImageSlots[j] = DecodeImageSlotAt(bytes, B::ImageSlots + j * ImageSlotLayout::Size);
    for (int i = 0; i < CoverDocumentLayout::TextSlotCount; ++i)
        block.TextSlots[i] = DecodeTextSlotAt(bytes, B::TextSlots + i * TextSlotLayout::Size);
    return block;
}

std::vector<BlockEntry> BlockEntries(const TMivoraData &block)
{
    std::vector<BlockEntry> entries;
    // Unused positions hold kind 0, which means text, so Count alone ends the walk. A Count of 100
    // becomes 72, and -1 becomes 0.
    const int count = qBound(0, block.Count, B::KindCount);
    for (int k = 0; k < count; ++k) {
        if (block.Kinds[k] == BlockKindText)
            entries.push_back({BlockKindText, k});
        else if (block.Kinds[k] == BlockKindImage && k < CoverDocumentLayout::ImageSlotCount)
            entries.push_back({BlockKindImage, k});
    }
    return entries;
}

QByteArray EncodeElementClipboard(const TMivoraData &block)
{
    return EncodeMivoraData(block) + EncodeElementBlockExtension(block);
}

TMivoraData DecodeElementClipboard(QByteArrayView bytes)
{
    TMivoraData block = DecodeMivoraData(bytes);
    if (bytes.size() > B::Size)
        ApplyElementBlockExtension(block, bytes.first(B::Size), bytes.sliced(B::Size));
    return block;
}
