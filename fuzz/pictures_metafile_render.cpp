// Metafiles drawn as the editor draws them: through the public rendering call, at the
// size of a picture on a cover panel (the natural size fitted into 320 x 320 pixels),
// with the program's own drawing budget, only the time limit shortened. Every input must
// end in a picture of exactly that size or a message, within the limits.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdint>

#include "FuzzCheck.h"
#include "MetafileRecords.h"
#include "common/MivoraError.h"
#include "pictures/Metafile.h"

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

namespace {
QSize Fitted(QSize natural)
{
    const double scale = std::min({1.0, 320.0 / natural.width(), 320.0 / natural.height()});
    return QSize(std::max(1, int(natural.width() * scale)), std::max(1, int(natural.height() * scale)));
}

void Render(const QByteArray &bytes)
{
    QSize natural;
    try {
        natural = MetafileNaturalSizeOfBytes(bytes, QStringLiteral("fuzz.emf"), 96);
    } catch (const MivoraError &e) {
        Check(!e.message().isEmpty());
        return;
    }
    const QSize size = Fitted(natural);
    try {
        const QImage image = RenderMetafileBytes(bytes, size, QStringLiteral("fuzz.emf"), 1000);
        Check(image.size() == size);
    } catch (const MivoraError &e) {
        Check(e.message().startsWith(QStringLiteral("The picture file fuzz.emf ")));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size > 0 && data[0] < 0x80)
        Render((data[0] & 0x40) ? MetafileRecords::AsEmfPlusRecords(bytes.mid(1), data[0] & 2)
               : (data[0] & 1)  ? MetafileRecords::AsEmfRecords(bytes.mid(1))
                                : MetafileRecords::AsWmfRecords(bytes.mid(1)));
    else
        Render(bytes);
    return 0;
}
