#include "document/CoverCommandLine.h"

bool runCoverCommandLine(int, char **, int &)
{
    return false;
}
