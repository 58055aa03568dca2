// Cover files from outside: inflating, decoding, reading the part after the stream and
// sanitising must never crash, overread or hang, and a whole string taken from that
// part always extends exactly what the record holds; the CD label's part reads within
// its limits. Cheap per input; the round trips
// through the writer and JSON are fuzzed by document_cover_roundtrip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"
#include "document/CoverDocument.h"
#include "document/CoverExtension.h"
#include "document/CoverFile.h"
#include "document/DiscLabel.h"
#include "document/RecordFields.h"
#include "document/Windows1252.h"

namespace {
// Sane once sanitised, and (when whole strings were applied) every string still cuts to
// exactly the bytes the record holds for it.
template<typename Slots>
void CheckSlots(const Slots &table, QByteArrayView record, qsizetype base, bool extended)
{
    using Record = typename Slots::value_type;
    for (size_t i = 0; i < table.size(); ++i) {
        const Record &slot = table[i];
        if (slot.isEmpty())
            continue;
        Check(IsSane(Sanitized(slot)));
        if (!extended)
            continue;
        const qsizetype at = base + qsizetype(i) * SlotTraits<Record>::Size;
        for (const RecordField<Record> &f : SlotTraits<Record>::fields()) {
            if (f.kind != FieldKind::String)
                continue;
            const int length = std::min<int>(quint8(record[at + f.offset]), f.capacity);
            const QByteArrayView stored = record.sliced(at + f.offset + 1, length);
            Check(ToWindows1252(f.template of<QString>(slot)).left(f.capacity) == stored);
        }
    }
}

void CheckRead(const CoverDocument &document, QByteArrayView record, const CoverExtensionResult &extension)
{
    Check(extension.status == CoverExtensionStatus::Read || extension.applied == 0);
    const bool extended = extension.applied > 0;
    CheckSlots(document.TextSlots, record, CoverDocumentLayout::TextSlots, extended);
    CheckSlots(document.ImageSlots, record, CoverDocumentLayout::ImageSlots, extended);
}

// A record whose slots hold strings that the part may extend (seed corpus: part-*.bin).
struct Seed
{
    QByteArray record;
    CoverDocument document;
    Seed()
    {
        CoverDocument d;
        d.TextSlots[0].Text = QStringLiteral("Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144");
        d.TextSlots[0].FontName = QStringLiteral("Arial");
        d.TextSlots[5].Text = QString(300, QLatin1Char('x'));
        d.TextSlots[5].FontName = QStringLiteral("\u6e90\u30ce\u89d2\u30b4\u30b7\u30c3\u30af");
        d.ImageSlots[2].ImageFileName = QStringLiteral("/home/\u30e6\u30fc\u30b6\u30fc/\u8868\u7d19.jpg");
        record = EncodeCoverDocument(d);
        document = DecodeCoverDocument(record);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));

    const CoverReadResult read = ReadCoverBytes(input);
    Check(read.record.size() <= CoverDocumentSize);
    if (read.status == CoverReadStatus::Record)
        CheckRead(read.document, read.record, read.extension);

    // The same bytes as the part after the stream of a fixed record, so that the part's
    // reader is reached without a zlib stream in front.
    static const Seed seed;
    CoverDocument document = seed.document;
    CheckRead(document, seed.record, ApplyCoverExtension(document, seed.record, input));

    // And as the label's part: within its limits, every element with its string, sane
    // once sanitised, and written back to a part that reads the same.
    CoverDocument labelled;
    const DiscPartStatus disc = ApplyDiscPart(labelled, input);
    Check(disc == DiscPartStatus::Read || labelled.Disc.isEmpty());
    if (disc == DiscPartStatus::Read) {
        Check(labelled.Disc.texts.size() <= size_t(MaxDiscTexts));
        Check(labelled.Disc.pictures.size() <= size_t(MaxDiscPictures));
        for (const DiscText &t : labelled.Disc.texts) {
            Check(!t.text.Text.isEmpty());
            Check(IsSane(Sanitized(t.text)));
            const RingPath ring = SanitizedRing(t.ring);
            Check(ring.radiusMm >= 0 && ring.radiusMm <= 100 && std::abs(ring.startAngle) < 360);
        }
        for (const DiscPicture &p : labelled.Disc.pictures) {
            Check(!p.picture.ImageFileName.isEmpty());
            Check(IsSane(Sanitized(p.picture)));
        }
        const QByteArray part = EncodeDiscPart(labelled);
        CoverDocument again;
        Check(ApplyDiscPart(again, part) == (labelled.Disc.isEmpty() ? DiscPartStatus::Absent : DiscPartStatus::Read));
        Check(EncodeDiscPart(again) == part);
    }
    return 0;
}
