#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The process's peak resident memory in KiB, from /proc (VmHWM): unlike
// getrusage's ru_maxrss it is not carried over from the parent through
// fork and exec, which would report the benchmark's own size.
inline long peakMemoryKb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char text[256];
    long kb = -1;
    while (std::fgets(text, sizeof text, status))
        if (std::strncmp(text, "VmHWM:", 6) == 0)
            kb = std::atol(text + 6);
    std::fclose(status);
    return kb;
}
