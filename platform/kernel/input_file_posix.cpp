#include "input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "posix_path.h"

namespace platform {

bool InputFile::Open(const char* path) {
    Close();
    if (!path) return false;
    // Non-blocking for the open only: a named pipe must not hang it. Folders,
    // pipes and devices are no files to read.
    const int file = open(PosixPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return false;
    struct stat info;
    const int flags = fcntl(file, F_GETFL);
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(file);
        return false;
    }
    m_file = file;
    return true;
}

bool InputFile::IsOpen() const { return m_file >= 0; }

// read() may stop short before the end; the Windows call does not, so keep
// reading until the count, the end or an error.
uint32_t InputFile::Read(void* buffer, uint32_t count) {
    if (!IsOpen() || !buffer) return 0;
    uint32_t total = 0;
    char* out = static_cast<char*>(buffer);
    while (total < count) {
        const ssize_t got = read(m_file, out + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<uint32_t>(got);
    }
    return total;
}

int64_t InputFile::Size() const {
    if (!IsOpen()) return -1;
    struct stat info;
    if (fstat(m_file, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

void InputFile::Close() {
    if (!IsOpen()) return;
    close(m_file);
    m_file = -1;
}

}  // namespace platform
