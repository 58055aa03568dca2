// Cover files from outside: inflate, decode and sanitise must never crash, overread or
// hang, and whatever decodes must survive the writer and the JSON description intact.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzCheck.h"
#include "common/MivoraError.h"
#include "document/CoverDocument.h"
#include "document/CoverFile.h"
#include "document/CoverJson.h"

namespace {
bool HasNonFinite(const CoverDocument &d)
{
    for (const TextSlotRecord &t : d.TextSlots) {
        if (!t.isEmpty()
            && (!std::isfinite(t.XPosCm) || !std::isfinite(t.YPosCm) || !std::isfinite(t.XPosInches)
                || !std::isfinite(t.YPosInches) || !std::isfinite(t.zoom)))
            return true;
    }
    for (const ImageSlotRecord &m : d.ImageSlots) {
        if (!m.isEmpty()
            && (!std::isfinite(m.XPosCm) || !std::isfinite(m.YPosCm) || !std::isfinite(m.XPosInches)
                || !std::isfinite(m.YPosInches) || !std::isfinite(m.WidthCm) || !std::isfinite(m.HeightCm)
                || !std::isfinite(m.WidthInches) || !std::isfinite(m.HeightInches) || !std::isfinite(m.zoom)))
            return true;
    }
    return false;
}

void CheckDocument(const CoverDocument &document)
{
    for (const TextSlotRecord &t : document.TextSlots) {
        Check(t.Text.size() <= TextSlotLayout::TextCapacity);
        if (!t.isEmpty())
            Check(IsSane(Sanitized(t)));
    }
    for (const ImageSlotRecord &m : document.ImageSlots) {
        if (!m.isEmpty())
            Check(IsSane(Sanitized(m)));
    }
    const QByteArray bytes = EncodeCoverDocument(document);
    Check(bytes.size() == CoverDocumentSize);
    Check(EncodeCoverDocument(DecodeCoverDocument(bytes)) == bytes);
    if (HasNonFinite(document))
        return; // null reads back as one quiet NaN, not the stored infinity or NaN
    try {
        const CoverDocument back = CoverDocumentFromJson(CoverDocumentToJson(document));
        Check(EncodeCoverDocument(back) == bytes);
    } catch (const MivoraError &) {
        Check(false);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));

    const CoverReadResult read = ReadCoverBytes(input);
    Check(read.record.size() <= CoverDocumentSize);
    if (read.status == CoverReadStatus::Record)
        CheckDocument(read.document);

    // The same bytes as a raw record, placed at an offset taken from the first two bytes
    // so that short inputs reach the image slots and the tail too.
    if (size >= 2) {
        const int offset = (data[0] | data[1] << 8) % CoverDocumentSize;
        QByteArray record(CoverDocumentSize, '\0');
        std::memcpy(record.data() + offset, data + 2,
                    std::min<size_t>(size - 2, size_t(CoverDocumentSize - offset)));
        CheckDocument(DecodeCoverDocument(record));
    }
    return 0;
}
