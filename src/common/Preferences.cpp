/*
 * Maps each setting to a key path and a default text, and passes reads and writes on to
 * PreferenceStore. A read that finds nothing goes through DefaultPreference, which stores the
 * default before returning it, so even a read can write and can fail as a write does.
 * FirstRunCheck builds on this: on an empty store its read yields and stores "True", and it then
 * replaces that with "False".
 */
#include "common/Preferences.h"

#include <QCoreApplication>
#include <QDir>

#include "common/PreferenceStore.h"

namespace {
QString keyPath(PreferenceValue value)
{
    return QStringLiteral("Preferences/") + PreferenceName(value);
}
} // namespace

QString PreferenceName(PreferenceValue value)
{
    switch (value) {
    case pvFileOpenDir: return QStringLiteral("FileOpenDir");
    case pvFileSaveDir: return QStringLiteral("FileSaveDir");
    case pvImageOpenDir: return QStringLiteral("ImageOpenDir");
    case pvDefaultUdm: return QStringLiteral("DefaultUdm");
    case pvNewInstall: return QStringLiteral("NewInstall");
    }
    // Reached by a number cast to the enum that matches no case. ReadPreference and
    // WritePreference take the empty name as the sign to do nothing.
    return QString();
}

QString DefaultFolder()
{
    // The program's own folder (a build folder, /usr/bin) is no place for covers and
    // pictures on Linux: the dialogs start in the user's home.
    QString dir = QDir::homePath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    dir = QDir::toNativeSeparators(dir);
    // A home of "/home/u" becomes "/home/u/", while a root "/" already ends in the separator and
    // stays as it is.
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

QString ReadPreference(PreferenceValue value)
{
    if (PreferenceName(value).isEmpty())
        return QString();
    if (const std::optional<QString> stored = PreferenceStore::value(keyPath(value)))
        return *stored;
    return DefaultPreference(value);
}

void WritePreference(PreferenceValue value, const QString &text)
{
    if (PreferenceName(value).isEmpty())
        return;
    PreferenceStore::setValue(keyPath(value), text);
}

QString DefaultPreference(PreferenceValue value)
{
    QString text;
    switch (value) {
    case pvFileOpenDir:
    case pvFileSaveDir:
    case pvImageOpenDir:
        text = DefaultFolder();
        break;
    case pvDefaultUdm:
        text = QStringLiteral("Inches");
        break;
    case pvNewInstall:
        text = QStringLiteral("True");
        break;
    default:
        // Returns before the write below, so an unknown setting leaves no entry in the store.
        return QString();
    }
    WritePreference(value, text);
    return text;
}

void FirstRunCheck(const std::function<void()> &registerFileTypes)
{
    if (ReadPreference(pvNewInstall) != QLatin1String("True"))
        return;
    // The marker changes before the callback runs, so a callback that throws is not called again
    // at the next start.
    WritePreference(pvNewInstall, QStringLiteral("False"));
    if (registerFileTypes)
        registerFileTypes();
}
