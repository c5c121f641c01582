#pragma once

#include <fstream>
#include <string>

// A field of /proc/self/status in kB (VmHWM: the peak resident size so
// far), -1 where it is missing.
inline long procStatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}
