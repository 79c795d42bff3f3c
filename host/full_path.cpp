#include "full_path.h"

#include <algorithm>
#include <filesystem>

#include "host.h"
#include "text_codec.h"

namespace host {

std::string CurrentFolderWindowsForm() {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

int32_t AnswerFullPath(const std::string& folder, char16_t* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) return 0;
    std::u16string name;
    for (int32_t i = 0; i < capacity && buffer[i] != u'\0'; ++i) name += buffer[i];
    const std::u16string path = DecodeToUtf16(folder) + name;
    const int32_t length = std::min(static_cast<int32_t>(path.size()), capacity - 1);
    std::copy(path.begin(), path.begin() + length, buffer);
    buffer[length] = u'\0';
    return length;
}

const std::string& Host::DefaultFolder() {
    if (!m_defaultFolderSet) SetDefaultFolder(CurrentFolderWindowsForm());
    return m_defaultFolder;
}

void Host::SetDefaultFolder(const std::string& folder) {
    m_defaultFolder = folder;
    m_defaultFolderSet = true;
}

}  // namespace host
