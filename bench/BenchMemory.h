#pragma once

// Memory figures of this process from /proc/self/status, for the benchmarks.
#include <cstdio>
#include <cstring>

// A "kB" field of /proc/self/status ("VmRSS", "VmHWM", ...); -1 when it cannot be read.
inline long ProcStatusKb(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kb = -1;
    char line[256];
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%ld", &kb);
            break;
        }
    }
    std::fclose(status);
    return kb;
}
