// Paths arrive in the Windows form from pins and hosts: on POSIX a backslash
// is taken as a folder separator, and "." and ".." steps are resolved by the
// text alone, as Windows resolves them before it opens a path. POSIX would
// resolve them through the file system, where a step through a missing
// folder fails and a link leads elsewhere.
#pragma once

#include <string>
#include <vector>

namespace platform {

inline std::string PosixPath(const char* path) {
    const std::string text = path ? path : "";
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    const bool absolute = !text.empty() && separator(text.front());
    const bool folder = !text.empty() && separator(text.back());

    std::vector<std::string> steps;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !separator(text[end])) ++end;
        const std::string step = text.substr(start, end - start);
        if (step == "..") {
            if (!steps.empty() && steps.back() != "..") steps.pop_back();
            else if (!absolute) steps.push_back(step);  // above the root is the root
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }

    std::string converted = absolute ? "/" : "";
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) converted += '/';
        converted += steps[i];
    }
    if (converted.empty()) return text.empty() ? converted : ".";
    if (folder && converted.back() != '/') converted += '/';
    return converted;
}

}  // namespace platform
