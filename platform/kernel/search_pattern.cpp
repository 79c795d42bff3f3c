#include "folder_search.h"

namespace platform {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// '*' any run, '?' one character, everything else itself without regard to
// ASCII case. Iterative with one back-track point, so no pattern is slow.
bool Glob(const std::string& pattern, const std::string& name) {
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool EndsWith(const std::string& text, const char* tail, size_t length) {
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

}  // namespace

bool MatchesSearchPattern(const std::string& pattern, const std::string& name) {
    if (Glob(pattern, name)) return true;
    const bool hasDot = name.find('.') != std::string::npos;
    // "x.*" also matches "x": the dot and an empty extension may both be absent.
    if (EndsWith(pattern, ".*", 2) && Glob(pattern.substr(0, pattern.size() - 2), name)) return true;
    // "x." matches a name without an extension.
    if (pattern.size() > 1 && EndsWith(pattern, ".", 1) && !hasDot &&
        Glob(pattern.substr(0, pattern.size() - 1), name))
        return true;
    return false;
}

}  // namespace platform
