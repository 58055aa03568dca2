// CUE sheets and playlists from anywhere: every input gives a whole track list or the
// user's message, never a crash, and every line is one line. The same bytes are also
// looked at as an audio file of one of the kinds whose check reads far into a file.
#include <QBuffer>
#include <QByteArray>

#include <cstdint>

#include "FuzzCheck.h"
#include "common/MivoraError.h"
#include "wizard/TrackImport.h"

// Qt is built without frame pointers, so past its first frame ASan's fast unwinder reads
// stale stack words as callers: nearly every allocation stack looked new, and ASan's
// store of them, which never shrinks, grew for the whole run (and slowed it). The first
// two frames (the allocating call and its caller) are true and repeat. A finding still
// shows its whole stack; ASAN_OPTIONS=malloc_context_size=30 gives long allocation stacks
// when reproducing one.
extern "C" const char *__asan_default_options()
{
    return "malloc_context_size=2";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    using Parser = TImportedList (*)(const QByteArray &, const QString &, const QString &);
    {
        static const char *const extensions[] = {"mp3", "flac", "ogg", "mpc", "mod", "s3m", "wav", "m4a"};
        QByteArray bytes = input;
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        const QString extension = QLatin1String(extensions[size ? data[0] % 8 : 0]);
        const bool audio = HasAudioSignature(file, extension);
        Check(HasAudioSignature(file, extension) == audio); // nothing depends on where the file was left
    }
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
