/*
 * Puts a module through repeated cycles of create, use and destroy, each in a fresh host, and
 * looks for what stays behind. RunLifecycle reads three process-wide counters (bytes in use,
 * drawing objects, thread-local indexes) after a warm-up and again after the last cycle, and
 * reports growth through ActionLog. Memory may grow by a fixed margin; the other two may not grow
 * at all.
 */
#include "lifecycle.h"

#include <cstdio>
#include <string>

#include "action_log.h"
#include "draw_target.h"
#include "host.h"

#if defined(_WIN32)
// Must stand before psapi.h: version 2 maps GetProcessMemoryInfo to the kernel32 export, so
// psapi.lib need not be linked.
#define PSAPI_VERSION 2
#include <windows.h>
#include <psapi.h>
#else
#include <malloc.h>
#include "draw/recording/recorder.h"
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

namespace stress {
namespace {

// Bytes the process holds: the sanitizer allocator's count on Linux, the
// private bytes on Windows (a coarser measure, hence its larger margin).
int64_t MemoryInUse() {
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS_EX counters{};
    // The size tells the call that it gets the extended record; PrivateUsage exists only in that
    // one, hence the cast below.
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return 0;
    return static_cast<int64_t>(counters.PrivateUsage);
#elif defined(__SANITIZE_ADDRESS__)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

#if defined(_WIN32)
constexpr int64_t kMemoryMargin = 4 * 1024 * 1024;
#else
// The margin is for all counted cycles together: with 110 cycles, 100 are counted, so about 2600
// bytes a cycle would still pass.
constexpr int64_t kMemoryMargin = 256 * 1024;
#endif

// The lowest free thread-local index: it climbs when something in the
// process takes an index per cycle and never gives it back. Windows has some
// 1088 of them; past the last, the runtime that asked aborts the process.
int32_t NextThreadLocalIndex() {
#if defined(_WIN32)
    const DWORD index = TlsAlloc();
    // Running out reads as the largest index, so the difference to an earlier, ordinary baseline
    // is positive and becomes a finding.
    if (index == TLS_OUT_OF_INDEXES) return INT32_MAX;
    TlsFree(index);
    return static_cast<int32_t>(index);
#else
    // A constant makes the difference 0, so the index check never reports on this platform.
    return 0;
#endif
}

int32_t DrawingObjects() {
#if defined(_WIN32)
    return static_cast<int32_t>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
#else
    return platform::recording::LiveObjects() + platform::recording::GdiplusSessions();
#endif
}

void Cycle(const std::string& module, uint32_t n) {
    host::Host h(44100.0f, 64);
    host::ModuleInstance& m = h.Add(module);
    m.Dsp().Start();
    m.Gui().Start(n % 2 == 1);
    {
        host::DrawTarget target(m.Gui().PanelWidth() > 0 ? m.Gui().PanelWidth() : 200, m.Gui().PanelHeight() > 0 ? m.Gui().PanelHeight() : 100);
        m.Gui().Draw(target.Dc());
    }
    m.Gui().PointerDown(5, 5);
    m.Gui().PointerUp(5, 5);
    m.Gui().RunIdleTicks(2);
    h.Run(130);
#if !defined(_WIN32)
    // Drops the recorded draw calls, which would otherwise count as memory growth of the module.
    platform::recording::ClearCalls();
#endif
}

}  // namespace

int RunLifecycle(const std::string& module, uint32_t cycles, uint64_t seed) {
    ActionLog::BeginCase("seed " + std::to_string(seed) + ", module " + module + ", " + std::to_string(cycles) +
                         " create/destroy cycles; to run them alone: stress --module " + module + " --cycles " +
                         std::to_string(cycles) + " --cases 0");
    ActionLog::Add("each cycle: a host at 44100 Hz, blocks of 64; DSP and GUI started (restored every other time), "
                   "one paint, a click, idle ticks, 130 samples, then everything shut down");
    // Lets caches and one-time allocations fill before the baseline: 50 cycles warm up for 10 and
    // count 40, 12 warm up for 6. With 0 cycles the loop never runs and the tests of cycles >
    // warmUp below keep the unset baselines from being used.
    const uint32_t warmUp = cycles < 20 ? cycles / 2 : 10;
    int64_t memory = 0;
    int32_t objects = 0;
    int32_t threadLocalIndex = 0;
    for (uint32_t n = 0; n < cycles; ++n) {
        if (n == warmUp) {
            memory = MemoryInUse();
            objects = DrawingObjects();
            threadLocalIndex = NextThreadLocalIndex();
        }
        ActionScope scope;
        Cycle(module, n);
    }
    int findings = 0;
    const int64_t grown = MemoryInUse() - memory;
    const int32_t more = DrawingObjects() - objects;
    if (cycles > warmUp && grown > kMemoryMargin) {
        ActionLog::Report(module + ": memory in use grew by " + std::to_string(grown) + " bytes over " +
                          std::to_string(cycles - warmUp) + " cycles");
        ++findings;
    }
    if (cycles > warmUp && more > 0) {
        ActionLog::Report(module + ": " + std::to_string(more) + " more drawing objects alive after " +
                          std::to_string(cycles - warmUp) + " cycles");
        ++findings;
    }
    const int32_t indexesTaken = NextThreadLocalIndex() - threadLocalIndex;
    if (cycles > warmUp && indexesTaken > 0) {
        ActionLog::Report(module + ": " + std::to_string(indexesTaken) + " more thread-local indexes taken after " +
                          std::to_string(cycles - warmUp) + " cycles");
        ++findings;
    }
    return findings;
}

}  // namespace stress
