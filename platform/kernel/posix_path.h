// Paths arrive in the Windows form from pins and hosts: on POSIX a backslash
// is taken as a folder separator.
#pragma once

#include <string>

namespace platform {

inline std::string PosixPath(const char* path) {
    std::string converted = path ? path : "";
    for (char& c : converted)
        if (c == '\\') c = '/';
    return converted;
}

}  // namespace platform
