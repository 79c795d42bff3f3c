#include "folder_names.h"

namespace folderscan {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "..", and forms that path normalisation may read as it ("...", ".. "):
// a step made only of dots and spaces with two dots or more.
bool StepsOut(const std::string& step) {
    size_t dots = 0;
    for (char c : step) {
        if (c == '.') ++dots;
        else if (c != ' ') return false;
    }
    return dots >= 2;
}

}  // namespace

std::string ListText(const std::vector<std::string>& names, int32_t count, bool hideExtension) {
    std::string text;
    size_t total = 0;
    for (int32_t i = 0; i < count && static_cast<size_t>(i) < names.size(); ++i) {
        const std::string& name = names[static_cast<size_t>(i)];
        total += name.size() + 1;
        if (total > kListTextLimit) break;
        const size_t dot = hideExtension ? name.rfind('.') : std::string::npos;
        text.append(name, 0, dot == std::string::npos ? name.size() : dot);
        text += ',';
    }
    return text;
}

std::string FolderOfPath(const std::string& path) {
    const size_t backslash = path.rfind('\\');
    return backslash == std::string::npos ? std::string() : path.substr(0, backslash + 1);
}

bool IsSubfolderText(const std::string& text) {
    if (text.empty()) return true;
    if (IsSeparator(text.front()) || text.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        if (StepsOut(text.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

bool IsExtensionText(const std::string& text) {
    for (char c : text)
        if (IsSeparator(c) || c == ':') return false;
    return true;
}

}  // namespace folderscan
