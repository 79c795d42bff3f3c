// POSIX shared memory stands in for the named mapping. The object's first
// page is a header with the number of holders in all processes; the caller's
// bytes follow it. The holder count settles the three races that the
// Windows object does not have:
//   - creation is exclusive (O_EXCL); until the creator has sized the
//     object and published a count of 1, openers wait;
//   - the last holder marks the count -1 before it removes the name, and an
//     opener that finds -1 waits for the name to go and creates afresh;
//   - an opener joins only by raising a positive count, atomically.
// A holder that dies without closing leaves the name behind until reboot.
// An object under our name may also have been made by someone else: every
// header field is checked before use, the usable size is what the mapping
// really holds, and a count that cannot rise or fall safely is left alone.
#include "shared_memory.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

struct Header {
    std::atomic<int32_t> holders;  // 0 while being created, -1 while being removed
    uint32_t dataSize;
};
static_assert(std::atomic<int32_t>::is_always_lock_free, "the count is shared between processes");

constexpr int32_t kRemoving = -1;
constexpr int kWaitSteps = 4000;  // of 0.5 ms: up to two seconds for another process's create or remove

void Pause() {
    timespec half{0, 500000};
    nanosleep(&half, nullptr);
}

Header* HeaderOf(void* region) { return static_cast<Header*>(region); }

}  // namespace

// Every byte as two hex digits: no name can hold a '/' or be "." or "..".
std::string SharedMemoryObjectName(const char* name) {
    static const char digits[] = "0123456789abcdef";
    std::string encoded = "/qvshm-";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        encoded += digits[*p >> 4];
        encoded += digits[*p & 15];
    }
    return encoded;
}

bool SharedMemory::Open(const char* name, uint32_t size) {
    Close();
    if (!name || !*name || size == 0) return false;
    const std::string systemName = SharedMemoryObjectName(name);
    if (systemName.size() > 250) return false;  // beyond the system's name limit
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (size > UINT32_MAX - 2 * page) return false;
    const size_t dataSize = (static_cast<size_t>(size) + page - 1) / page * page;
    if (dataSize > SIZE_MAX - page) return false;

    for (int step = 0; step < kWaitSteps; ++step) {
        int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            void* region = MAP_FAILED;
            if (ftruncate(fd, static_cast<off_t>(page + dataSize)) == 0)
                region = mmap(nullptr, page + dataSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            close(fd);
            if (region == MAP_FAILED) {
                shm_unlink(systemName.c_str());
                return false;
            }
            HeaderOf(region)->dataSize = static_cast<uint32_t>(dataSize);
            HeaderOf(region)->holders.store(1, std::memory_order_release);
            m_region = region;
            m_regionSize = page + dataSize;
            m_created = true;
            break;
        }
        if (errno != EEXIST) return false;
        fd = shm_open(systemName.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (fd < 0) {
            if (errno == ENOENT) continue;  // removed meanwhile: create it
            return false;
        }
        struct stat info;
        if (fstat(fd, &info) != 0) {
            close(fd);
            return false;
        }
        if (info.st_size < static_cast<off_t>(page)) {  // not sized yet
            close(fd);
            Pause();
            continue;
        }
        // Whole pages of data after the header, at most what 32 bits count.
        const uint64_t objectData = (static_cast<uint64_t>(info.st_size) - page) / page * page;
        if (objectData == 0 || objectData > UINT32_MAX - page + 1 || objectData > SIZE_MAX - page) {
            close(fd);
            return false;  // not one of ours
        }
        const size_t regionSize = page + static_cast<size_t>(objectData);
        void* region = mmap(nullptr, regionSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (region == MAP_FAILED) return false;
        Header* header = HeaderOf(region);
        int32_t holders = header->holders.load(std::memory_order_acquire);
        while (holders > 0 && holders < INT32_MAX &&
               !header->holders.compare_exchange_weak(holders, holders + 1, std::memory_order_acq_rel)) {
        }
        if (holders == INT32_MAX) {  // no room for one more holder
            munmap(region, regionSize);
            return false;
        }
        if (holders <= 0) {  // being created or being removed: look again shortly
            munmap(region, regionSize);
            Pause();
            continue;
        }
        if (header->dataSize > regionSize - page) {  // claims more than there is: not one of ours
            m_region = region;
            m_regionSize = regionSize;
            m_systemName = systemName;
            Close();
            return false;
        }
        m_region = region;
        m_regionSize = regionSize;
        m_created = false;
        break;
    }
    if (!m_region) return false;
    m_systemName = systemName;
    m_data = static_cast<char*>(m_region) + page;
    m_size = static_cast<uint32_t>(m_regionSize - page);  // the mapping, not the header's word for it
    return true;
}

void SharedMemory::Close() {
    if (m_region) {
        Header* header = HeaderOf(m_region);
        int32_t holders = header->holders.load(std::memory_order_acquire);
        // While we hold it the count is at least 1; anything else was written
        // by someone else, and neither lowering it nor removing the name is safe.
        while (holders > 0) {
            const int32_t next = holders == 1 ? kRemoving : holders - 1;
            if (header->holders.compare_exchange_weak(holders, next, std::memory_order_acq_rel)) {
                if (next == kRemoving) shm_unlink(m_systemName.c_str());
                break;
            }
        }
        munmap(m_region, m_regionSize);
    }
    m_region = nullptr;
    m_regionSize = 0;
    m_systemName.clear();
    m_data = nullptr;
    m_size = 0;
    m_created = false;
}

}  // namespace platform
