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
#include "document/RecordFields.h"

namespace {
template<typename Slots>
bool HasNonFinite(const Slots &table)
{
    for (const auto &slot : table) {
        if (slot.isEmpty())
            continue;
        for (const auto &f : SlotTraits<typename Slots::value_type>::fields()) {
            if (f.kind == FieldKind::Float && !std::isfinite(f.template of<float>(slot)))
                return true;
        }
    }
    return false;
}

bool HasNonFinite(const CoverDocument &d)
{
    return HasNonFinite(d.TextSlots) || HasNonFinite(d.ImageSlots);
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
