/*
 * Reads a file through the _lopen family, keeping the HFILE in m_file, where -1 means closed.
 */
#include "input_file.h"

#include <windows.h>

namespace platform {

bool InputFile::Open(const char* path) {
    Close();
    if (!path) return false;
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) return false;
    m_file = file;
    return true;
}

bool InputFile::IsOpen() const { return m_file != -1; }

uint32_t InputFile::Read(void* buffer, uint32_t count) {
    if (!IsOpen() || !buffer || count == 0) return 0;
    const UINT got = _lread(static_cast<HFILE>(m_file), buffer, count);
    // An error comes back as HFILE_ERROR, 0xFFFFFFFF as a UINT, and would otherwise pass for a
    // huge byte count.
    return got == static_cast<UINT>(HFILE_ERROR) ? 0 : got;
}

int64_t InputFile::Size() const {
    if (!IsOpen()) return -1;
    LARGE_INTEGER size;
    // The HFILE is a kernel handle in integer form, so a cast suffices.
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(m_file), &size)) return -1;
    return size.QuadPart;
}

void InputFile::Close() {
    if (!IsOpen()) return;
    _lclose(static_cast<HFILE>(m_file));
    m_file = -1;
}

}  // namespace platform
