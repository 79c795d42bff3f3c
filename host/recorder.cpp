/*
 * Appends what the host observes to one log per kind and answers tests by scanning them. Queries
 * are linear passes; StatusesOf returns copies in arrival order. Clear takes the host's sides lock
 * itself, while the other functions here take none.
 */
#include "recorder.h"

#include <algorithm>

#include "host.h"
#include "host_internal.h"

namespace host {

using namespace internal;

float StatusReport::Float() const { return BitsFloat(static_cast<int32_t>(valueBits)); }
int32_t StatusReport::Int() const { return static_cast<int32_t>(valueBits); }

namespace {
int32_t Count(const std::vector<Request>& requests, int32_t opcode) {
    return static_cast<int32_t>(
        std::count_if(requests.begin(), requests.end(), [opcode](const Request& r) { return r.opcode == opcode; }));
}
}  // namespace

std::vector<StatusReport> Recorder::StatusesOf(int32_t slot) const {
    std::vector<StatusReport> result;
    for (const StatusReport& report : m_statuses)
        if (report.slot == slot) result.push_back(report);
    return result;
}

int32_t Recorder::CountDsp(int32_t opcode) const { return Count(m_dspRequests, opcode); }
int32_t Recorder::CountGui(int32_t opcode) const { return Count(m_guiRequests, opcode); }

void Recorder::AddOutput(int32_t slot, const float* samples, int32_t count) {
    // Indexing creates an empty history at a slot's first block, so slots need no registration.
    std::vector<float>& history = m_outputs[slot];
    history.insert(history.end(), samples, samples + count);
}

void Recorder::Clear() {
    auto hold = m_host.SidesLock();
    m_statuses.clear();
    m_dspRequests.clear();
    m_queuedEvents.clear();
    m_guiRequests.clear();
    // The vectors are emptied but the map entries stay, so references handed out by Output remain
    // valid.
    for (auto& output : m_outputs) output.second.clear();
}

}  // namespace host
