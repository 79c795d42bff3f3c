// The second process of the shared-memory tests.
//   shm_helper <name> <size> check <real size> <byte 0> <byte to write at 1>
//       opens an existing block and checks what the first process made
//   shm_helper <name> <size> hold
//       opens, writes 0x77 at 1, holds the block until byte 2 becomes 1
//   shm_helper <name> <size> fresh
//       expects to create a new, zero-filled block
// Exit code 0 when every check held.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "kernel/shared_memory.h"

int main(int argc, char** argv) {
    if (argc < 4) return 10;
    const char* name = argv[1];
    const uint32_t size = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const std::string mode = argv[3];
    platform::SharedMemory memory;
    if (!memory.Open(name, size)) return 1;
    volatile uint8_t* bytes = static_cast<volatile uint8_t*>(memory.Data());
    if (mode == "check" && argc == 7) {
        if (memory.Created()) return 2;
        if (memory.Size() != std::strtoul(argv[4], nullptr, 10)) return 3;
        if (bytes[0] != std::strtoul(argv[5], nullptr, 10)) return 4;
        bytes[1] = static_cast<uint8_t>(std::strtoul(argv[6], nullptr, 10));
        return 0;
    }
    if (mode == "hold") {
        bytes[1] = 0x77;
        for (int i = 0; i < 4000 && bytes[2] != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return bytes[2] == 1 ? 0 : 5;
    }
    if (mode == "fresh") {
        if (!memory.Created()) return 2;
        for (uint32_t i = 0; i < memory.Size(); ++i)
            if (bytes[i] != 0) return 4;
        return 0;
    }
    return 10;
}
