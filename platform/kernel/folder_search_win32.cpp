/*
 * Hands the search to the Windows calls, whose handle stays in m_search from a successful First
 * until Close.
 */
#include "folder_search.h"

#include <cstring>
#include <windows.h>

namespace platform {
namespace {

void Take(const WIN32_FIND_DATAA& found, FoundEntry* entry) {
    entry->name = found.cFileName;
    entry->attributes = found.dwFileAttributes;
}

}  // namespace

bool FolderSearch::First(const char* pattern, FoundEntry* entry) {
    Close();
    if (!pattern || !entry || std::strlen(pattern) >= kMaxPatternLength) return false;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    // Failure is INVALID_HANDLE_VALUE, not null, so it must be caught before m_search is set,
    // where only null means that no search is open.
    if (search == INVALID_HANDLE_VALUE) return false;
    m_search = search;
    Take(found, entry);
    return true;
}

bool FolderSearch::Next(FoundEntry* entry) {
    if (!m_search || !entry) return false;
    WIN32_FIND_DATAA found;
    if (!FindNextFileA(static_cast<HANDLE>(m_search), &found)) return false;
    Take(found, entry);
    return true;
}

void FolderSearch::Close() {
    if (!m_search) return;
    FindClose(static_cast<HANDLE>(m_search));
    m_search = nullptr;
}

}  // namespace platform
