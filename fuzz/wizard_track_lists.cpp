// CUE sheets and playlists from anywhere: every input gives a whole track list or the
// user's message, never a crash, and every line is one line.
#include <QByteArray>

#include <cstdint>

#include "FuzzCheck.h"
#include "common/MivoraError.h"
#include "wizard/TrackImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    using Parser = TImportedList (*)(const QByteArray &, const QString &, const QString &);
    for (Parser parse : {Parser(ParseCueSheet), Parser(ParseM3u), Parser(ParsePls)}) {
        try {
            // No folder: the entries are named, never opened.
            const TImportedList list = parse(input, QStringLiteral("input"), QString());
            Check(!list.tracks.isEmpty());
            for (const QString &line : TrackLinesOf(list, {true, true})) {
                for (QChar c : line)
                    Check(c.unicode() >= 0x20);
            }
        } catch (const MivoraError &e) {
            Check(!e.message().isEmpty());
        }
    }
    return 0;
}
