/*
 * Keeps a list of flags with their entry functions and runs the one named by the first argument.
 */
#include "common/ChildMode.h"

#include <cstring>
#include <vector>

namespace {
struct Mode
{
    const char *flag;
    ChildModeEntry entry;
};

std::vector<Mode> &modes()
{
    // Built on the first call, so static initialisers in other source files can register in
    // whatever order they run.
    static std::vector<Mode> registered;
    return registered;
}
} // namespace

bool registerChildMode(const char *flag, ChildModeEntry entry)
{
    // Only the pointer is kept: the flag text must stay alive.
    modes().push_back({flag, entry});
    return true;
}

bool runChildModeIfRequested(int argc, char **argv, int &exitCode)
{
    if (argc < 2)
        return false;
    for (const Mode &mode : modes()) {
        if (std::strcmp(argv[1], mode.flag) == 0) {
            QStringList arguments;
            for (int i = 2; i < argc; ++i)
                arguments << QString::fromLocal8Bit(argv[i]);
            exitCode = mode.entry(arguments);
            return true;
        }
    }
    return false;
}
