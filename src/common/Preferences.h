#pragma once

#include <QString>

#include <functional>

// The five program settings, each a string value below "Preferences/" in the
// PreferenceStore. Nothing is cached: every call opens the store anew.
enum PreferenceValue : int {
    pvFileOpenDir = 0,
    pvFileSaveDir = 1,
    pvImageOpenDir = 2,
    pvDefaultUdm = 3,
    pvNewInstall = 4,
};

// "FileOpenDir", ... ; empty for a number outside 0..4.
QString PreferenceName(PreferenceValue value);

// The stored text, or (when absent) the default, which is stored at once.
// Raises MivoraError when the store cannot be written or holds a non-text value.
QString ReadPreference(PreferenceValue value);
void WritePreference(PreferenceValue value, const QString &text);
// Works out the default, stores it and returns it.
QString DefaultPreference(PreferenceValue value);

// Where the file and picture dialogs start until a folder was chosen: the user's home,
// ending with the platform's separator.
QString DefaultFolder();

// The start-up step: when "NewInstall" reads exactly "True", it becomes "False" and
// registerFileTypes runs. Errors reach the caller (nothing is registered when the
// marker cannot be written).
void FirstRunCheck(const std::function<void()> &registerFileTypes);
