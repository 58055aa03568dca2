// Style keys edited by hand: loading any store must give eleven sane entries, never crash,
// and never write to the store.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FuzzCheck.h"
#include "common/PreferenceStore.h"
#include "styles/DefaultStyles.h"

namespace {
QTemporaryDir *g_dir = nullptr;
QByteArray g_ini;
QString g_iniName;
time_t g_clock = 1000000000;

// Replaces the store's file with the input, in memory-backed storage when there is some:
// the reader still parses a real INI file, without a disk write per input.
bool WriteStore(const QByteArray &input)
{
    const int fd = ::open(g_ini.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, input.constData(), size_t(input.size())) == ssize_t(input.size());
    // QSettings keeps a parsed file while its size and time stay the same; a time of its
    // own for every input makes it parse each one.
    const timespec times[2] = {{++g_clock, 0}, {g_clock, 0}};
    ok = ::futimens(fd, times) == 0 && ok;
    ::close(fd);
    return ok;
}
} // namespace

// Nearly every allocation of a run is Qt's INI parser's, and a run frees all it took. A
// quarantine of 16 MB still keeps the blocks freed by many runs, so a use after free in
// our code is found; the default 256 MB, spread over the sizes that growing inputs
// need, made the memory grow for millions of runs (it stays flat without one).
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    const bool shm = QDir(QStringLiteral("/dev/shm")).exists();
    g_dir = shm ? new QTemporaryDir(QStringLiteral("/dev/shm/mivora-fuzz-XXXXXX")) : new QTemporaryDir;
    if (!g_dir->isValid()) {
        delete g_dir;
        g_dir = new QTemporaryDir;
    }
    g_iniName = g_dir->filePath(QStringLiteral("store.ini"));
    g_ini = QFile::encodeName(g_iniName);
    PreferenceStore::setFileOverride(g_iniName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!WriteStore(input))
        return 0;
    {
        // The table is read as the program reads it at start: one opening for all eleven.
        const PreferenceStore::Reading oneOpening;
        for (int i = 0; i < DefaultStyleCount; ++i) {
            const DefaultStyleRecord style = LoadDefaultStyle(i);
            Check(style.Name.size() <= StyleNameMaxLength);
            if (!style.Name.isEmpty())
                Check(style.Font.pointSize() >= 1);
        }
    }
    // Loading only reads.
    QFile file(g_iniName);
    Check(file.open(QIODevice::ReadOnly));
    Check(file.readAll() == input);
    return 0;
}
