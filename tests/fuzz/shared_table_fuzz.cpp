// A shared float table block that another process created: its holder count,
// size field and real size are the fuzzer's. Opening it must refuse it or
// give rows that lie inside the real mapping; writing every addressable row
// must stay inside it, and closing must leave a sane count.
//
// Holder counts of 0 or less mark a block being created or removed, which an
// opener waits out for up to two seconds by design: counts start at 1 here.
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "shared_table.h"

using namespace beaconrow;

namespace {

// The POSIX backend's name and header page for a block.
std::string SystemName(const std::string& name) {
    static const char digits[] = "0123456789abcdef";
    std::string encoded = "/qvshm-";
    for (unsigned char c : name) {
        encoded += digits[c >> 4];
        encoded += digits[c & 15];
    }
    return encoded;
}

struct Header {
    int32_t holders;
    uint32_t dataSize;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const uint32_t holderWord = in.Word();
    const int32_t holders = static_cast<int32_t>(holderWord % 0x7FFFFFFFu) + 1;  // 1 .. INT32_MAX
    const uint32_t dataSizeField = in.Word();
    const size_t realPages = in.Byte() % 8;  // data pages really mapped, beyond the header page
    const int32_t header0 = in.Int();
    const int32_t header1 = in.Int();
    const int32_t askedRows = static_cast<int32_t>(in.Word() % 4000) + (in.Byte() & 1 ? 0 : -2);

    const std::string name = "qvfuzz-table-" + std::to_string(getpid());
    const std::string systemName = SystemName(name);
    shm_unlink(systemName.c_str());
    const int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return 0;
    const size_t regionSize = page + realPages * page;
    if (ftruncate(fd, static_cast<off_t>(regionSize)) != 0) {
        close(fd);
        shm_unlink(systemName.c_str());
        return 0;
    }
    void* region = mmap(nullptr, regionSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (region == MAP_FAILED) {
        shm_unlink(systemName.c_str());
        return 0;
    }
    Header* header = static_cast<Header*>(region);
    header->holders = holders;
    header->dataSize = dataSizeField;
    if (realPages > 0) {
        int32_t* table = reinterpret_cast<int32_t*>(static_cast<char*>(region) + page);
        table[0] = header0;
        table[1] = header1;
    }

    const std::string where = "holders " + std::to_string(holders) + " size field " + std::to_string(dataSizeField) +
                              " real data pages " + std::to_string(realPages) + " rows asked " +
                              std::to_string(askedRows);
    {
        SharedTable shared;
        if (shared.Open(name.c_str(), askedRows)) {
            const uint64_t usable = static_cast<uint64_t>(realPages) * page;
            FUZZ_CHECK(shared.Rows() > 0 && shared.Rows() <= askedRows, where + ": rows " + std::to_string(shared.Rows()));
            FUZZ_CHECK(kHeaderBytes + static_cast<uint64_t>(shared.Rows()) * kRowBytes <= usable,
                       where + ": " + std::to_string(shared.Rows()) + " rows do not fit the mapping");
            // Every addressable cell, as the module's writes reach them.
            for (int32_t row = 0; row < shared.Rows(); ++row)
                for (int32_t column = 0; column < kColumns; column += 50) shared.SetValue(row, column, 1.0f);
            shared.SetValue(shared.Rows() - 1, kColumns - 1, 2.0f);
            FUZZ_CHECK(shared.Value(shared.Rows() - 1, kColumns - 1) == 2.0f, where);
            shared.SetCurrentRow(shared.CurrentRow());
        }
        shared.Close();
    }
    // Whatever the block said, closing never made the count wrap.
    FUZZ_CHECK(header->holders >= -1, where + ": holder count " + std::to_string(header->holders) + " after close");
    munmap(region, regionSize);
    shm_unlink(systemName.c_str());
    return 0;
}
