// Test side of the probe protocol: reading the probe's reports out of the
// host's request log and asking the probe to act.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host.h"
#include "probe_protocol.h"

namespace probe {

struct Call {
    int32_t op;
    std::vector<int32_t> args;
    uint32_t clock;  // host clock when it was reported
    int32_t Arg(size_t i) const { return i < args.size() ? args[i] : INT32_MIN; }
};

// The reports in a request log, optionally only those of one operation.
inline std::vector<Call> Calls(const std::vector<host::Request>& log, int32_t only = 0) {
    std::vector<Call> calls;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].opcode != PROBE_REPORT) continue;
        Call call{log[i].index, {}, log[i].clock};
        const int32_t count = log[i].value;
        for (int32_t k = 0; k < count && i + 1 < log.size() && log[i + 1].opcode == PROBE_ARG; ++k)
            call.args.push_back(log[++i].value);
        if (only == 0 || call.op == only) calls.push_back(call);
    }
    return calls;
}

// The log without the probe's own reports: what the framework sent.
inline std::vector<host::Request> FrameworkRequests(const std::vector<host::Request>& log) {
    std::vector<host::Request> result;
    for (const host::Request& r : log)
        if (r.opcode != PROBE_REPORT && r.opcode != PROBE_ARG) result.push_back(r);
    return result;
}

inline ProbeIo Act(host::ModuleInstance& m, int32_t action, int32_t value = 0, ProbeIo io = ProbeIo()) {
    m.DspCommand(PROBE_COMMAND, action, value, &io);
    return io;
}

inline ProbeIo ActGui(host::ModuleInstance& m, int32_t action, int32_t value = 0, ProbeIo io = ProbeIo()) {
    m.GuiCommand(PROBE_COMMAND, action, value, &io);
    return io;
}

inline ProbeIdentity Identity(host::ModuleInstance& m) { return Act(m, ACT_IDENTITY).identity; }
inline ProbeSlot Slot(host::ModuleInstance& m, int32_t slot) { return Act(m, ACT_SLOT, slot).slot; }

inline int32_t Word(const void* pointer) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(pointer)); }

// A regular expression matching the text literally (for death-test reports).
inline std::string Literal(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) result += '\\';
        result += c;
    }
    return result;
}

// The report of a failed framework contract.
inline std::string ContractReport(const std::string& condition, const std::string& file, int line) {
    return Literal("Assertion failed: " + condition + ", file " + file + ", line " + std::to_string(line));
}

}  // namespace probe
