#pragma once

#include <QString>
#include <optional>

// The per-user store of string settings, addressed by key paths below the program's
// root ("Preferences/DefaultUdm", "Preferences/Styles/3/Name"). Every call opens the
// store anew and keeps nothing in memory, so other running copies and hand edits are
// seen at once.
//
// On Linux this is ~/.config/Brenik Software/Mivora.conf (honouring XDG_CONFIG_HOME);
// on Windows it is HKEY_CURRENT_USER\Software\Brenik Software\Mivora.
class PreferenceStore
{
public:
    // The stored text, or nothing when the value does not exist. A value that is not
    // text (possible only in the Windows registry) raises MivoraError.
    static std::optional<QString> value(const QString &keyPath);
    static bool contains(const QString &keyPath);
    // Stores the text; raises MivoraError when the store cannot be written.
    static void setValue(const QString &keyPath, const QString &text);

    // Tests may point the store at an INI file of their own; empty restores the default.
    static void setFileOverride(const QString &iniPath);

    // While one lives (on this thread), value() and contains() are answered from one
    // opening of the store instead of one each: reading a style is eleven values, the
    // style table 121, and each opening reads and parses the whole file. A write, or the
    // end of the reading, closes that opening, so nothing outlives the reading.
    class Reading
    {
    public:
        Reading();
        ~Reading();
        Reading(const Reading &) = delete;
        Reading &operator=(const Reading &) = delete;

    private:
        bool m_outermost = false;
    };
};
