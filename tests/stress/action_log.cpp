/*
 * Keeps one process-wide record of the running case, its header and its actions in order, and
 * prints it to stderr when something goes wrong. The fatal routes (signals, the sanitizer's death
 * callback, the Windows exception filter, the watchdog thread) and the non-fatal Report share
 * PrintReport. BeginCase clears the list, Add appends to it, and BeginAction and EndAction keep a
 * per-thread start time that Watch polls. Install must run first for crashes and overruns to be
 * caught.
 */
#include "action_log.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_STRESS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QV_STRESS_ASAN 1
#endif
#if defined(QV_STRESS_ASAN)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace stress {
namespace {

struct State {
    std::mutex lock;
    std::string header;
    std::vector<std::string> actions;
    bool trace = false;
    // Per thread (the GUI-side thread and the DSP-side thread of a case that
    // runs both): ms since the epoch of steady_clock; 0 outside actions.
    std::atomic<int64_t> actionStart[2] = {{0}, {0}};
    uint32_t limitMs = 2000;
    std::atomic<bool> reported{false};
};

State& Shared() {
    static State* state = new State;  // never destroyed: crash reports may run at exit
    return *state;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PrintReport(const char* finding) {
    State& s = Shared();
    // The first caller wins: one crash can pass through several hooks, such as a sanitizer report
    // followed by an abort, and the list should appear once. No lock is taken here because Report
    // and Watch already hold it and std::mutex is not recursive.
    if (s.reported.exchange(true)) return;
    std::fprintf(stderr, "\n==== stress finding: %s\n%s\nactions of the case, in order:\n", finding, s.header.c_str());
    for (size_t i = 0; i < s.actions.size(); ++i) std::fprintf(stderr, "  %4zu  %s\n", i + 1, s.actions[i].c_str());
    std::fprintf(stderr, "==== end of finding\n");
    std::fflush(stderr);
}

void OnDeath() { PrintReport("the process is ending on a sanitizer report (above)"); }

void OnSignal(int signal) {
    PrintReport(signal == SIGABRT ? "abort (a failed contract or sanitizer check, above)" : "crash");
    // Back to the default action before raising again, so that the process ends with the original
    // signal instead of entering this handler a second time.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#if defined(_WIN32)
LONG WINAPI OnException(EXCEPTION_POINTERS* info) {
    char text[96];
    std::snprintf(text, sizeof text, "unhandled exception 0x%08lx",
                  static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
    PrintReport(text);
    return EXCEPTION_EXECUTE_HANDLER;
}
#endif

void Watch() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        State& s = Shared();
        int64_t start = s.actionStart[0].load();
        const int64_t other = s.actionStart[1].load();
        // Takes the older of the two running actions: stamps 5000 and 4200 give 4200, stamps 0 and
        // 4200 give 4200, and 0 in both means there is nothing to time.
        if (start == 0 || (other != 0 && other < start)) start = other;
        if (start != 0 && NowMs() - start > static_cast<int64_t>(s.limitMs)) {
            char text[96];
            std::snprintf(text, sizeof text, "the last action has run for more than %u ms (reports that never settle?)",
                          s.limitMs);
            {
                std::lock_guard<std::mutex> hold(s.lock);
                PrintReport(text);
            }
            // Ends the process without destructors or exit handlers, since the overrunning thread
            // is still inside its call and could block them.
            std::_Exit(3);
        }
    }
}

}  // namespace

void ActionLog::Install(uint32_t actionLimitMs) {
    // Stored before the watchdog starts, as that thread reads the plain field without a lock.
    Shared().limitMs = actionLimitMs;
#if defined(QV_STRESS_ASAN)
    __sanitizer_set_death_callback(&OnDeath);
#endif
    (void)&OnDeath;
    std::signal(SIGABRT, &OnSignal);
    std::signal(SIGSEGV, &OnSignal);
    std::signal(SIGFPE, &OnSignal);
    std::signal(SIGILL, &OnSignal);
#if defined(_WIN32)
    SetUnhandledExceptionFilter(&OnException);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
#endif
    std::thread(&Watch).detach();
}

void ActionLog::BeginCase(const std::string& header) {
    State& s = Shared();
    std::lock_guard<std::mutex> hold(s.lock);
    s.header = header;
    s.actions.clear();
    if (s.trace) std::fprintf(stderr, "%s\n", header.c_str());
}

void ActionLog::Add(const std::string& action) {
    State& s = Shared();
    std::lock_guard<std::mutex> hold(s.lock);
    s.actions.push_back(action);
    if (s.trace) {
        std::fprintf(stderr, "  %4zu  %s\n", s.actions.size(), action.c_str());
        std::fflush(stderr);
    }
}

thread_local int t_slot = 0;

// There is one stamp per slot: a second Begin on the same thread restarts the measure, and the
// first End stops it.
void ActionLog::BeginAction() { Shared().actionStart[t_slot].store(NowMs()); }
void ActionLog::EndAction() { Shared().actionStart[t_slot].store(0); }
void ActionLog::OnSecondThread() { t_slot = 1; }

void ActionLog::Report(const std::string& finding) {
    State& s = Shared();
    std::lock_guard<std::mutex> hold(s.lock);
    PrintReport(finding.c_str());
    s.reported.store(false);  // later findings of a run are reported too
}

bool ActionLog::TraceOn() { return Shared().trace; }
void ActionLog::SetTrace(bool on) { Shared().trace = on; }

}  // namespace stress
