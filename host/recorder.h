// What an instance's objects sent the host, kept for tests to read: every
// request of either side, the pin statuses, copies of queued events, the
// samples each audio output held and the texts written to outputs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "se_timed_event.h"

namespace host {

// One request as an object sent it.
struct Request {
    int32_t opcode;
    int32_t index;
    int32_t value;
    intptr_t pointer;
    float number;
    uint32_t clock;  // host sample clock when it arrived
};

// One DSPREQ_PIN_STATUS or DSPREQ_PIN_STATUS_AT.
struct StatusReport {
    int32_t opcode;        // DSPREQ_PIN_STATUS or DSPREQ_PIN_STATUS_AT
    int32_t slot;
    int32_t status;        // PS_ code
    uint32_t clock;        // clock the status holds from
    uint32_t requestClock; // host clock when the request arrived
    uint32_t valueBits;    // the output's value when the request arrived (audio: the sample at requestClock)
    float Float() const;
    int32_t Int() const;   // int32, or the sign-extended int16 of a choice
};

class Host;

class Recorder {
public:
    explicit Recorder(Host& host) : m_host(host) {}
    const std::vector<StatusReport>& Statuses() const { return m_statuses; }
    std::vector<StatusReport> StatusesOf(int32_t slot) const;
    const std::vector<Request>& DspRequests() const { return m_dspRequests; }
    int32_t CountDsp(int32_t opcode) const;
    const std::vector<Request>& GuiRequests() const { return m_guiRequests; }
    int32_t CountGui(int32_t opcode) const;
    // Copies of the events the object queued (DSPREQ_QUEUE_EVENT), as they arrived.
    const std::vector<SETimedEvent>& QueuedEvents() const { return m_queuedEvents; }
    // Every sample an audio output held, block after block, since the last Clear.
    const std::vector<float>& Output(int32_t slot) { return m_outputs[slot]; }
    // The last text written to an output (kept by Clear).
    const std::string& OutputText(int32_t slot) { return m_outputTexts[slot]; }
    void Clear();  // statuses, requests, queued-event copies, output histories

    // The drivers record here.
    void AddDspRequest(const Request& request) { m_dspRequests.push_back(request); }
    void AddGuiRequest(const Request& request) { m_guiRequests.push_back(request); }
    void AddStatus(const StatusReport& report) { m_statuses.push_back(report); }
    void AddQueuedEvent(const SETimedEvent& event) { m_queuedEvents.push_back(event); }
    void AddOutput(int32_t slot, const float* samples, int32_t count);
    void SetOutputText(int32_t slot, const std::string& text) { m_outputTexts[slot] = text; }

private:
    Host& m_host;  // its lock, with two threads
    std::vector<StatusReport> m_statuses;
    std::vector<Request> m_dspRequests;
    std::vector<Request> m_guiRequests;
    std::vector<SETimedEvent> m_queuedEvents;
    std::map<int32_t, std::vector<float>> m_outputs;  // by slot
    std::map<int32_t, std::string> m_outputTexts;     // by slot
};

}  // namespace host
