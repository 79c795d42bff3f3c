// A file holding the fuzzer's bytes, for code that reads by path: one per
// process, rewritten for every input, on the memory file system when there is one.
#pragma once

#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzz {

inline const std::string& ScratchPath() {
    static const std::string path = [] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(folder) + "/qvfuzz-" + std::to_string(getpid()) + ".bin";
    }();
    return path;
}

inline bool WriteScratch(const void* data, size_t size) {
    FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace fuzz
