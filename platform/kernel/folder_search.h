// Folder search in the manner of FindFirstFileA / FindNextFileA / FindClose:
// the pattern is a folder and a name holding '*' and '?', names match ASCII
// case-insensitively, entries come in the file system's order, "." and ".."
// included (as folders) when the pattern matches them.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr uint32_t kFileAttributeDirectory = 0x10;
// Patterns of this many characters or more are refused, as the Windows path
// limit has it.
constexpr size_t kMaxPatternLength = 260;

struct FoundEntry {
    std::string name;         // the name alone, without the folder
    uint32_t attributes = 0;  // kFileAttributeDirectory for a folder; other bits on Windows only
    bool IsDirectory() const { return (attributes & kFileAttributeDirectory) != 0; }
};

class FolderSearch {
public:
    FolderSearch() = default;
    ~FolderSearch() { Close(); }
    FolderSearch(const FolderSearch&) = delete;
    FolderSearch& operator=(const FolderSearch&) = delete;

    // Starts a search (closing one still open) and gives its first entry.
    // False when the folder cannot be read, nothing matches or the pattern
    // is too long.
    bool First(const char* pattern, FoundEntry* entry);
    // The next entry; false when there are no more.
    bool Next(FoundEntry* entry);
    void Close();

private:
#if defined(_WIN32)
    void* m_search = nullptr;  // HANDLE of FindFirstFileA
#else
    bool Advance(FoundEntry* entry);
    void* m_folder = nullptr;  // DIR*
    std::string m_path;        // folder, ending with '/'
    std::string m_name;        // name pattern
#endif
};

// The name part of a pattern against a name, with the wildcard rules of the
// Windows search ("*.*" also matches names without a dot, a pattern ending
// in "." matches names without one). Exposed for the POSIX backend and tests.
bool MatchesSearchPattern(const std::string& pattern, const std::string& name);

}  // namespace platform
