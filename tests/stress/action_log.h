// What the stress driver has done in the current case, for the report of a
// finding: the seed and case that reproduce it and every action so far. A
// crash, a sanitizer report, an abort or an action that overruns its time
// prints the same report before the process ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stress {

class ActionLog {
public:
    // Installs the crash reports and starts the watchdog (limit in ms per action).
    static void Install(uint32_t actionLimitMs);

    static void BeginCase(const std::string& header);
    static void Add(const std::string& action);
    // Around every call into a module: the watchdog measures from Begin.
    static void BeginAction();
    static void EndAction();
    // Called first on the DSP-side thread of a case that runs two threads.
    static void OnSecondThread();
    // Prints the report of a finding to stderr.
    static void Report(const std::string& finding);
    static bool TraceOn();
    static void SetTrace(bool on);  // print each action as it happens
};

// Marks one call into the module for the watchdog.
class ActionScope {
public:
    ActionScope() { ActionLog::BeginAction(); }
    ~ActionScope() { ActionLog::EndAction(); }
};

}  // namespace stress
