// Element blocks from the clipboard of another process: decoding must stay inside the
// buffer, the entries a paste walks must lie inside the block, and sanitised slots
// must be sane.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzCheck.h"
#include "document/MivoraData.h"

namespace {
void CheckBlock(QByteArrayView bytes, bool sampled)
{
    const TMivoraData block = DecodeMivoraData(bytes);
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
    return 0;
}
