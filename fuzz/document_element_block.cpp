// Element blocks from the clipboard of another process: decoding must stay inside the
// buffer, the entries a paste walks must lie inside the block, and sanitised slots
// must be sane. The whole-string part after the block is read from the input too, with
// its checksum made right so the entries themselves are reached: whatever it applies
// must cut back to the block's own bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "FuzzCheck.h"
#include "document/CoverExtension.h"
#include "document/MivoraData.h"

namespace {
void AppendU32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out += char(v >> (8 * i));
}

// A block with texts at 0 and 2 and a picture at 1, whose strings an entry may extend.
const QByteArray &BaseBlock()
{
    static const QByteArray bytes = [] {
        TMivoraData block;
        TextSlotRecord text;
        text.Text = QStringLiteral("Side ?"); // what "Side Ą" is in the record
        text.FontName = QStringLiteral("Arial");
        AppendText(block, text);
        ImageSlotRecord picture;
        picture.ImageFileName = QStringLiteral("/p/?.jpg");
        AppendImage(block, picture);
        text.Text = QStringLiteral("B");
        AppendText(block, text);
        return EncodeMivoraData(block);
    }();
    return bytes;
}

// The input as the payload of a whole-string part after the base block.
void CheckPart(QByteArrayView payload)
{
    QByteArray part(CoverExtensionLayout::Magic, CoverExtensionLayout::MagicSize);
    part += char(CoverExtensionLayout::CurrentVersion & 0xFF);
    part += char(CoverExtensionLayout::CurrentVersion >> 8);
    AppendU32(part, quint32(payload.size()));
    AppendU32(part, quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(payload.data()),
                                  uInt(payload.size()))));
    part += payload;
    // The block is decoded once; each input only applies its part to a copy.
    static const TMivoraData base = DecodeMivoraData(BaseBlock());
    TMivoraData block = base;
    const CoverExtensionResult result = ApplyElementBlockExtension(block, BaseBlock(), part);
    Check(result.status == CoverExtensionStatus::Read || result.status == CoverExtensionStatus::Damaged);
    // An applied string is one the stored bytes were cut from: the record is unchanged.
    if (result.applied > 0)
        Check(EncodeMivoraData(block) == BaseBlock());
}

void CheckBlock(QByteArrayView bytes, bool sampled)
{
    const TMivoraData block = DecodeElementClipboard(bytes);
    for (const BlockEntry &entry : BlockEntries(block)) {
        Check(entry.position >= 0 && entry.position < MivoraDataLayout::KindCount);
        if (entry.kind == BlockKindImage) {
            Check(entry.position < CoverDocumentLayout::ImageSlotCount);
            Check(IsSane(Sanitized(block.ImageSlots[size_t(entry.position)])));
        } else {
            Check(entry.kind == BlockKindText);
            Check(IsSane(Sanitized(block.TextSlots[size_t(entry.position)])));
        }
    }
    // Writing what was read and reading it back gives the same bytes. That costs three
    // times the rest, so it runs for one input in eight (chosen by the input itself, so
    // a finding reproduces).
    if (!sampled)
        return;
    const QByteArray encoded = EncodeMivoraData(block);
    Check(encoded.size() == MivoraDataSize);
    Check(EncodeMivoraData(DecodeMivoraData(encoded)) == encoded);
    // With the whole strings after it, every string of the block comes back as it was read.
    const TMivoraData back = DecodeElementClipboard(EncodeElementClipboard(block));
    for (size_t i = 0; i < block.TextSlots.size(); ++i) {
        if (block.TextSlots[i].isEmpty())
            continue;
        Check(back.TextSlots[i].Text == block.TextSlots[i].Text);
        Check(back.TextSlots[i].FontName == block.TextSlots[i].FontName);
    }
    for (size_t j = 0; j < block.ImageSlots.size(); ++j) {
        if (!block.ImageSlots[j].isEmpty())
            Check(back.ImageSlots[j].ImageFileName == block.ImageSlots[j].ImageFileName);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bool sampled = size > 0 && data[size / 2] % 8 == 0;
    // As it comes, shorter or longer than a block.
    CheckBlock(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), sampled);

    // Placed at an offset from the first two bytes, so short inputs reach the text slots.
    if (size >= 2) {
        const int offset = (data[0] | data[1] << 8) % MivoraDataSize;
        QByteArray block(MivoraDataSize, '\0');
        std::memcpy(block.data() + offset, data + 2,
                    std::min<size_t>(size - 2, size_t(MivoraDataSize - offset)));
        CheckBlock(block, sampled);
    }
    CheckPart(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
