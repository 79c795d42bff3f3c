/*
 * Stateless string helpers that build the comma-separated item list and test the texts a search
 * folder and pattern are made from.
 */
#include "folder_names.h"

namespace folderscan {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string ListText(const std::vector<std::string>& names, int32_t count, bool hideExtension) {
    std::string text;
    size_t total = 0;
    for (int32_t i = 0; i < count && static_cast<size_t>(i) < names.size(); ++i) {
        const std::string& name = names[static_cast<size_t>(i)];
        // Counted before the extension is cut, so hiding extensions does not change which names
        // fit: "a.wav" adds 6 even when only "a," is written.
        total += name.size() + 1;
        if (total > kListTextLimit) break;
        const size_t dot = hideExtension ? name.rfind('.') : std::string::npos;
        text.append(name, 0, dot == std::string::npos ? name.size() : dot);
        text += ',';
    }
    return text;
}

bool FitsItemList(const std::string& name) { return name.find_first_of(",=") == std::string::npos; }

std::string FolderOfPath(const std::string& path) {
    // Only a backslash counts here; "C:/x/a.txt" gives an empty folder.
    const size_t backslash = path.rfind('\\');
    return backslash == std::string::npos ? std::string() : path.substr(0, backslash + 1);
}

bool IsRelativeFolderText(const std::string& text) {
    // The empty test must come first, since front() needs at least one character.
    return text.empty() || (!IsSeparator(text.front()) && text.find(':') == std::string::npos);
}

bool IsExtensionText(const std::string& text) {
    for (char c : text)
        if (IsSeparator(c) || c == ':') return false;
    return true;
}

}  // namespace folderscan
