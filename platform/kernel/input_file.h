// A file opened by an 8-bit path for reading, in the manner of _lopen with
// mode 0: reads never report an error, they deliver fewer bytes.
#pragma once

#include <cstdint>

namespace platform {

class InputFile {
public:
    InputFile() = default;
    ~InputFile() { Close(); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Closes a file already open first. False when the path names no
    // readable regular file. Backslashes separate folders on every system.
    bool Open(const char* path);
    bool IsOpen() const;
    // Up to count bytes from the current position: 0 to count, 0 at the end,
    // on an error or when no file is open.
    uint32_t Read(void* buffer, uint32_t count);
    // The file's size in bytes, -1 when no file is open.
    int64_t Size() const;
    void Close();

private:
#if defined(_WIN32)
    intptr_t m_file = -1;  // HFILE of _lopen
#else
    int m_file = -1;
#endif
};

}  // namespace platform
