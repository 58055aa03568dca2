// JSON descriptions given to --from-json: bad ones fail with a message, good ones
// describe the same record again.
#include <cstdint>
#include <cstdlib>

#include "common/MivoraError.h"
#include "document/CoverJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CoverDocument document;
    try {
        document = CoverDocumentFromJson(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const MivoraError &) {
        return 0;
    }
    const QByteArray json = CoverDocumentToJson(document);
    try {
        if (CoverDocumentToJson(CoverDocumentFromJson(json)) != json)
            std::abort();
    } catch (const MivoraError &) {
        std::abort();
    }
    return 0;
}
