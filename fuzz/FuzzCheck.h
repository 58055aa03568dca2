#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep. A broken one is named in the log, then the abort
// makes libFuzzer save the input.
#define Check(condition)                                                                   \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition);  \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)
