// Whatever a record decodes to must survive the writer, the cover file (with its whole
// strings and the CD label after the stream) and the JSON description intact.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzCheck.h"
#include "common/MivoraError.h"
#include "document/CoverDocument.h"
#include "document/CoverExtension.h"
#include "document/CoverFile.h"
#include "document/CoverJson.h"
#include "document/DiscLabel.h"
#include "document/RecordFields.h"

namespace {
constexpr size_t MaxPlaced = 1024;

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

// Both parts of the file as written: equal bytes mean equal values and whole strings.
struct FileParts
{
    QByteArray record, after;
    explicit FileParts(const CoverDocument &d)
        : record(EncodeCoverDocument(d)), after(EncodeCoverExtension(d) + EncodeDiscPart(d))
    {
    }
    bool operator==(const FileParts &) const = default;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    // The input's bytes (up to 1 KB) placed into a record at an offset taken from the
    // first two bytes, so that short inputs reach every slot and the tail; the third
    // byte says how many of the last bytes are also a whole string (UTF-8) for a text
    // slot's text, font name or an image's file name.
    const int offset = (data[0] | data[1] << 8) % CoverDocumentSize;
    const size_t wholeLength = std::min<size_t>(data[2], size - 3);
    QByteArray record(CoverDocumentSize, '\0');
    // Slots are coded one by one, so a few of them show every fault: longer inputs
    // would only make each run slower.
    std::memcpy(record.data() + offset, data + 3,
                std::min<size_t>({size - 3, size_t(CoverDocumentSize - offset), MaxPlaced}));
    CoverDocument document = DecodeCoverDocument(record);
    const QString whole = QString::fromUtf8(reinterpret_cast<const char *>(data + size - wholeLength),
                                            qsizetype(wholeLength));
    const int slot = offset / TextSlotLayout::Size % CoverDocumentLayout::TextSlotCount;
    if (!whole.isEmpty()) {
        switch (data[2] % 3) {
        case 0: document.TextSlots[size_t(slot)].Text += whole; break;
        case 1: document.TextSlots[size_t(slot)].FontName += whole; break;
        default: document.ImageSlots[size_t(slot) % CoverDocumentLayout::ImageSlotCount].ImageFileName += whole; break;
        }
    }

    // Odd offsets also put the slot's text and a picture on the CD label, with a ring
    // taken from the input.
    if (offset % 2 == 1) {
        const TextSlotRecord &text = document.TextSlots[size_t(slot)];
        const ImageSlotRecord &picture = document.ImageSlots[size_t(slot) % CoverDocumentLayout::ImageSlotCount];
        if (!text.isEmpty())
            document.Disc.texts.push_back({text, RingPath{RingSide(data[2] % 3), float(data[0]) / 2,
                                                          (data[1] & 1) != 0, float(int(data[1]) - 128)}});
        if (!picture.isEmpty())
            document.Disc.pictures.push_back({picture, (data[0] & 2) != 0});
    }

    const FileParts parts(document);
    Check(parts.record.size() == CoverDocumentSize);
    Check(EncodeCoverDocument(DecodeCoverDocument(parts.record)) == parts.record);

    // The file trip and the JSON trip each cost as much as the rest: each input takes
    // one of them (chosen by the input itself, so a finding reproduces).
    if (data[size - 1] % 2 == 0) {
        const CoverReadResult read = ReadCoverBytes(EncodeCoverFile(document));
        Check(read.status == CoverReadStatus::Record);
        Check(read.record == parts.record);
        Check(read.extension.stale == 0);
        Check(read.disc == (document.Disc.isEmpty() ? DiscPartStatus::Absent : DiscPartStatus::Read));
        Check(FileParts(read.document) == parts);
        return 0;
    }
    if (HasNonFinite(document.TextSlots) || HasNonFinite(document.ImageSlots))
        return 0; // null reads back as one quiet NaN, not the stored infinity or NaN
    try {
        Check(FileParts(CoverDocumentFromJson(CoverDocumentToJson(document))) == parts);
    } catch (const MivoraError &) {
        Check(false);
    }
    return 0;
}
