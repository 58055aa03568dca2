// Style keys edited by hand: loading any store must give eleven sane entries, never crash,
// and never write to the store.
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"
#include "common/PreferenceStore.h"
#include "styles/DefaultStyles.h"

namespace {
// Created once by LLVMFuzzerInitialize before libFuzzer passes in the first input, then shared by
// all inputs, which reuse one file in it.
QTemporaryDir *g_dir = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The platform must be chosen before the application object exists, because QGuiApplication
    // reads the variable while it is being constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    g_dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString ini = g_dir->filePath(QStringLiteral("store.ini"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        // The block ends the file's life here, so the bytes are flushed and the file is closed
        // before the store opens it.
        QFile file(ini);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(input);
    }
    PreferenceStore::setFileOverride(ini);
    for (int i = 0; i < DefaultStyleCount; ++i) {
        const DefaultStyleRecord style = LoadDefaultStyle(i);
        Check(style.Name.size() <= StyleNameMaxLength);
        // An entry with an empty name is exempt from the font check.
        if (!style.Name.isEmpty())
            Check(style.Font.pointSize() >= 1);
    }
    // Loading only reads.
    QFile file(ini);
    Check(file.open(QIODevice::ReadOnly));
    Check(file.readAll() == input);
    PreferenceStore::setFileOverride(QString());
    return 0;
}
