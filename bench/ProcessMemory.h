#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

// A figure of this process's /proc/self/status in kilobytes ("VmHWM:",
// "VmRSS:"); -1 when it cannot be read.
inline long long statusKB(const char* key)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    const std::size_t length = std::strlen(key);
    long long kb = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, length) == 0) {
            std::sscanf(line + length, "%lld", &kb);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

// The peak resident memory of this process so far (VmHWM), in kilobytes.
inline long long peakResidentKB()
{
    return statusKB("VmHWM:");
}

// The resident memory of this process now (VmRSS), in kilobytes.
inline long long residentKB()
{
    return statusKB("VmRSS:");
}

// Starts the peak (VmHWM) again from the memory resident now; false where
// the system does not allow it.
inline bool resetPeakResident()
{
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}
