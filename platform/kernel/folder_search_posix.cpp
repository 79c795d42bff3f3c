/*
 * Searches a folder with readdir: First splits the pattern into a folder to open and a name to
 * match, then Advance reads on to the next matching entry, for First and Next alike. The open DIR*
 * keeps the position between calls.
 */
#include "folder_search.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "posix_path.h"

namespace platform {

bool FolderSearch::First(const char* pattern, FoundEntry* entry) {
    Close();
    if (!pattern || !entry || std::strlen(pattern) >= kMaxPatternLength) return false;
    const std::string path = PosixPath(pattern);
    const size_t slash = path.rfind('/');
    // Without a slash the current folder is searched: "*.wav" gives "./" and "*.wav", while "a\b*"
    // gives "a/" and "b*".
    m_path = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (m_name.empty()) return false;  // a folder alone matches nothing, as on Windows
    m_folder = opendir(m_path.c_str());
    if (!m_folder) return false;
    if (Advance(entry)) return true;
    Close();
    return false;
}

bool FolderSearch::Next(FoundEntry* entry) { return m_folder && entry && Advance(entry); }

bool FolderSearch::Advance(FoundEntry* entry) {
    DIR* folder = static_cast<DIR*>(m_folder);
    while (dirent* found = readdir(folder)) {
        const std::string name = found->d_name;
        if (!MatchesSearchPattern(m_name, name)) continue;
        bool directory = found->d_type == DT_DIR;
        // Some file systems leave the type unknown, and a link's own type says nothing of its
        // target; a dangling link fails stat and counts as a file.
        if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK) {
            struct stat info;  // follows links, as the Windows search reports the target
            directory = stat((m_path + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entry->name = name;
        entry->attributes = directory ? kFileAttributeDirectory : 0;
        return true;
    }
    return false;
}

void FolderSearch::Close() {
    if (!m_folder) return;
    closedir(static_cast<DIR*>(m_folder));
    m_folder = nullptr;
}

}  // namespace platform
