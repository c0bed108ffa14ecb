#pragma once
// The process's resident memory now and at its peak since the last reset
// (bytes, from /proc/self/status: "VmRSS:" and "VmHWM:"); the reset starts
// a new peak from now.

#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>

namespace tav::bench {

inline size_t StatusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return size_t(std::stoull(line.substr(std::strlen(field)))) * 1024;
    return 0;
}

inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace tav::bench
