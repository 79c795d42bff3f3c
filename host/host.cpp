#include "host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "float_to_int.h"
#include "full_path.h"
#include "text_codec.h"

namespace host {

namespace {

// Entry block address -> the instance that owns it. The callback carries no
// context of its own, so the host finds the caller by its block.
std::map<void*, ModuleInstance*>& Registry() {
    static std::map<void*, ModuleInstance*> registry;
    return registry;
}

// The instance whose object makeModule is creating right now: a constructor
// may already send requests (a drawing GUI sends its panel size) before the
// host has learnt its block's address.
struct Creation {
    ModuleInstance* instance = nullptr;
    int32_t type = 0;
};
Creation& Creating() {
    static Creation creation;
    return creation;
}

#if defined(_WIN32)
// The platform compiler's member-function call: thiscall on Windows i686.
typedef void(__attribute__((thiscall)) * ProcessEntry)(void* object, int32_t offset, int32_t count);
#else
typedef void (*ProcessEntry)(void* object, int32_t offset, int32_t count);
#endif

int32_t FloatBits(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double ParseNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Signed distance from b to a on the wrapping clock.
int64_t ClockDistance(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b); }

}  // namespace

float StatusReport::Float() const { return BitsFloat(static_cast<int32_t>(valueBits)); }
int32_t StatusReport::Int() const { return static_cast<int32_t>(valueBits); }

// ---------------------------------------------------------------- Host

Host::Host(float sampleRate, int32_t blockSize)
    : m_sampleRate(sampleRate), m_blockSize(blockSize) {}

Host::~Host() {
    for (auto& module : m_modules) {
        module->ShutdownGui();
        module->ShutdownDsp();
    }
    m_modules.clear();
}

PluginLibrary& Host::Library(const std::string& path) {
    auto found = m_libraries.find(path);
    if (found != m_libraries.end()) return *found->second;
    std::string error;
    std::unique_ptr<PluginLibrary> library = PluginLibrary::Open(path, &error);
    if (!library) throw std::runtime_error(error);
    PluginLibrary& result = *library;
    m_libraries[path] = std::move(library);
    return result;
}

ModuleInstance& Host::Add(const std::string& pluginName, int32_t hostReserved) {
    return AddPath(PluginPath(pluginName), hostReserved);
}

ModuleInstance& Host::AddPath(const std::string& path, int32_t hostReserved) {
    PluginLibrary& library = Library(path);
    m_modules.emplace_back(new ModuleInstance(*this, library, hostReserved, m_nextSerial++));
    return *m_modules.back();
}

void Host::Run(uint32_t samples) {
    if (samples == 0) {
        for (auto& module : m_modules)
            if (module->m_dsp && module->m_started) module->DeliverDue(m_clock, true);
        PumpGui();
        return;
    }
    while (samples > 0) {
        const int32_t length = static_cast<int32_t>(std::min<uint32_t>(samples, static_cast<uint32_t>(m_blockSize)));
        const uint32_t blockStart = m_clock;
        for (auto& module : m_modules)
            if (module->m_dsp && module->m_started) module->PrepareBlock(blockStart, length);
        for (auto& module : m_modules)
            if (module->m_dsp && module->m_started) module->RunBlock(blockStart, length);
        m_clock = blockStart + static_cast<uint32_t>(length);
        samples -= static_cast<uint32_t>(length);
    }
    PumpGui();
}

void Host::PumpGui() {
    for (auto& module : m_modules) module->PumpGui();
}

void Host::SetSampleRate(float sampleRate) {
    m_sampleRate = sampleRate;
    for (auto& module : m_modules)
        if (module->m_dsp) module->DspCommand(DSPCMD_SAMPLE_RATE, 0, 0, nullptr, sampleRate);
}

void Host::SetBlockSize(int32_t blockSize) {
    if (blockSize < 1 || blockSize > kMaxBlockSize) throw std::invalid_argument("block size");
    m_blockSize = blockSize;
    for (auto& module : m_modules)
        if (module->m_dsp) module->DspCommand(DSPCMD_BLOCK_SIZE, 0, blockSize, nullptr, 0.0f);
}

std::vector<uint32_t>& Host::SharedBlock(const std::string& name, int32_t words) {
    bool created;
    return SharedBlock(name, words, &created);
}

std::vector<uint32_t>& Host::SharedBlock(const std::string& name, int32_t words, bool* created) {
    auto entry = m_sharedBlocks.try_emplace(name);
    *created = entry.second;
    std::vector<uint32_t>& block = entry.first->second;
    const size_t wanted = static_cast<size_t>(words > 0 ? words : 0);
    // Objects keep the block's address: room enough that a later, larger
    // request of the same name does not move it.
    if (*created) block.reserve(std::max<size_t>(wanted, kSharedBlockWords));
    if (block.size() < wanted) block.resize(wanted, 0);
    return block;
}

// ---------------------------------------------------------------- instance

ModuleInstance::ModuleInstance(Host& host, PluginLibrary& library, int32_t hostReserved, int32_t serial)
    : m_host(&host), m_library(&library), m_hostReserved(hostReserved), m_serial(serial) {
    std::memset(&m_descriptor, 0, sizeof m_descriptor);
    library.GetModuleProperties(0, &m_descriptor);
    Creating() = Creation{this, MODULE_TYPE_DSP};
    m_dsp = static_cast<SEDspEntryBlock*>(library.MakeModule(0, MODULE_TYPE_DSP, &Callback, hostReserved));
    Creating() = Creation{};
    if (m_dsp == nullptr) throw std::runtime_error("makeModule gave no DSP object for " + library.Path());
    Registry()[m_dsp] = this;
    m_processCode = m_dsp->processCode;
    Describe();
}

ModuleInstance::~ModuleInstance() {
    ShutdownGui();
    ShutdownDsp();
}

void ModuleInstance::Describe() {
    m_pins.clear();
    m_slotToPin.clear();
    for (int32_t index = 0; index < 100000; ++index) {
        SEPinProperties properties;
        std::memset(&properties, 0, sizeof properties);
        if (m_dsp->dispatch(m_dsp, DSPCMD_DESCRIBE_PIN, index, 0, &properties, 0.0f) == 0) break;
        PinInfo pin;
        pin.index = index;
        pin.variable = properties.variable;
        pin.direction = properties.direction;
        pin.datatype = properties.datatype;
        pin.flags = properties.flags;
        pin.label = properties.label ? properties.label : "";
        pin.hasInitialText = properties.initialText != nullptr;
        pin.initialText = properties.initialText ? properties.initialText : "";
        pin.hasExtraText = properties.extraText != nullptr;
        pin.extraText = properties.extraText ? properties.extraText : "";
        if (IsDspSidePin(pin.flags)) {
            pin.slot = static_cast<int32_t>(m_slotToPin.size());
            m_slotToPin.push_back(index);
        }
        m_pins.push_back(pin);
    }
    m_slotCount = static_cast<int32_t>(m_slotToPin.size());
    m_state.assign(m_pins.size(), PinState());
    for (const PinInfo& pin : m_pins) {
        PinState& state = m_state[static_cast<size_t>(pin.index)];
        if (pin.datatype == DT_FSAMPLE) state.buffer.assign(static_cast<size_t>(kMaxBlockSize), 0.0f);
        if (!pin.hasInitialText) continue;
        const double number = ParseNumber(pin.initialText);
        switch (pin.datatype) {
        case DT_FLOAT32: state.bits = FloatBits(static_cast<float>(number)); break;
        case DT_FSAMPLE: state.bits = FloatBits(static_cast<float>(number / 10.0)); break;  // volts
        case DT_STRING: state.text = pin.initialText; state.hasText = true; break;
        case DT_SWITCH: state.bits = (number != 0.0 || pin.initialText == "true") ? 1 : 0; break;
        default: state.bits = SaturatingTruncate(number); break;
        }
    }
}

void ModuleInstance::SetSlotCount(int32_t count) {
    m_slotCount = count;
    m_repeatPins.clear();
    m_extraSlots.clear();
    const int32_t described = DescribedSlots();
    if (count <= described) return;
    // The framework repeats the last pin it read when that one is a DSP-side
    // pin with IO_REPEAT_TO_FILL.
    const PinInfo* repeated = nullptr;
    if (!m_pins.empty() && IsDspSidePin(m_pins.back().flags) && (m_pins.back().flags & IO_REPEAT_TO_FILL) != 0)
        repeated = &m_pins.back();
    m_extraSlots.resize(static_cast<size_t>(count - described));
    for (int32_t slot = described; slot < count; ++slot) {
        if (repeated == nullptr) continue;
        PinInfo pin = *repeated;
        pin.slot = slot;
        pin.variable = nullptr;
        m_repeatPins.push_back(pin);
        if (pin.datatype == DT_FSAMPLE)
            m_extraSlots[static_cast<size_t>(slot - described)].buffer.assign(static_cast<size_t>(kMaxBlockSize), 0.0f);
    }
}

const PinInfo* ModuleInstance::FindPinOfSlot(int32_t slot) const {
    if (slot < 0) return nullptr;
    if (slot < DescribedSlots()) return &m_pins[static_cast<size_t>(m_slotToPin[static_cast<size_t>(slot)])];
    const size_t extra = static_cast<size_t>(slot - DescribedSlots());
    return extra < m_repeatPins.size() ? &m_repeatPins[extra] : nullptr;
}

const PinInfo& ModuleInstance::PinOfSlot(int32_t slot) const {
    const PinInfo* pin = FindPinOfSlot(slot);
    if (pin == nullptr) throw std::out_of_range("no pin at slot " + std::to_string(slot));
    return *pin;
}

ModuleInstance::PinState& ModuleInstance::StateOfSlot(int32_t slot) {
    if (slot >= DescribedSlots() && slot < m_slotCount)
        return m_extraSlots.at(static_cast<size_t>(slot - DescribedSlots()));
    return m_state.at(static_cast<size_t>(m_slotToPin.at(static_cast<size_t>(slot))));
}

int32_t ModuleInstance::DspCommand(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    if (m_dsp == nullptr || m_dspClosing) return 0;  // nothing reaches an object that is deleting itself
    SEDspEntryBlock* block = m_dsp;
    m_dspClosing = opcode == DSPCMD_SHUTDOWN;
    const int32_t result = block->dispatch(block, opcode, index, value, pointer, number);
    if (opcode == DSPCMD_SHUTDOWN) {
        // Requests from OnShutdown and the destructors were still answered;
        // from here on the block is dead.
        Registry().erase(block);
        m_dsp = nullptr;
        m_started = false;
        m_dspClosing = false;
    }
    return result;
}

void ModuleInstance::WriteDspValue(const PinInfo& pin, double value) {
    PinState& state = m_state[static_cast<size_t>(pin.index)];
    switch (pin.datatype) {
    case DT_FLOAT32: state.bits = FloatBits(static_cast<float>(value)); break;
    case DT_FSAMPLE: state.bits = FloatBits(static_cast<float>(value)); break;
    case DT_SWITCH: state.bits = value != 0.0 ? 1 : 0; break;
    default: state.bits = SaturatingTruncate(value); break;
    }
    if (pin.variable == nullptr) return;
    switch (pin.datatype) {
    case DT_FLOAT32: *static_cast<float*>(pin.variable) = BitsFloat(state.bits); break;
    case DT_INT32: *static_cast<int32_t*>(pin.variable) = state.bits; break;
    case DT_CHOICE: *static_cast<int16_t*>(pin.variable) = static_cast<int16_t>(state.bits); break;
    case DT_SWITCH: *static_cast<uint8_t*>(pin.variable) = static_cast<uint8_t>(state.bits); break;
    default: break;
    }
}

void ModuleInstance::StartDsp(bool initialEvents) {
    if (m_dsp == nullptr) return;
    DspCommand(DSPCMD_SAMPLE_RATE, 0, 0, nullptr, m_host->m_sampleRate);
    DspCommand(DSPCMD_BLOCK_SIZE, 0, m_host->m_blockSize, nullptr, 0.0f);
    m_blockStart = m_host->m_clock;
    m_blockLength = m_host->m_blockSize;
    // Initial values and buffer addresses, before the module reads them.
    for (const PinInfo& pin : m_pins) {
        if (pin.slot < 0) continue;
        PinState& state = m_state[static_cast<size_t>(pin.index)];
        if (pin.datatype == DT_FSAMPLE) {
            if (pin.IsInput()) std::fill(state.buffer.begin(), state.buffer.end(), BitsFloat(state.bits));
            if (pin.variable) *static_cast<float**>(pin.variable) = state.buffer.data();
        } else if (!pin.IsInput() || pin.variable == nullptr) {
            continue;  // an output's variable is the module's own
        } else if (pin.datatype == DT_STRING) {
            state.dspTextCopy = state.text;
            *static_cast<const char**>(pin.variable) = state.hasText ? state.dspTextCopy.c_str() : nullptr;
        } else {
            const int32_t bits = state.bits;
            WriteDspValue(pin, pin.datatype == DT_FLOAT32 ? BitsFloat(bits) : static_cast<double>(bits));
        }
    }
    m_started = true;
    DspCommand(DSPCMD_START);
    if (!initialEvents) return;
    // Each first event carries the pin's value again, as every status event
    // does: a module's OnStart may have set the variable meanwhile.
    for (const std::vector<PinInfo>* pins : {&m_pins, &m_repeatPins}) {
        for (const PinInfo& pin : *pins) {
            if (pin.slot < 0 || pin.slot >= m_slotCount || !pin.IsInput()) continue;
            SETimedEvent event{m_host->m_clock, EVT_PIN_STATUS, PS_STATIC, 0, pin.slot, nullptr};
            std::function<void()> before;
            if (pin.variable != nullptr && pin.datatype != DT_FSAMPLE) {
                const int32_t slot = pin.slot;
                before = [this, slot] {
                    const PinInfo& target = PinOfSlot(slot);
                    PinState& state = StateOfSlot(slot);
                    if (target.datatype == DT_STRING) {
                        state.dspTextCopy = state.text;
                        *static_cast<const char**>(target.variable) = state.hasText ? state.dspTextCopy.c_str() : nullptr;
                    } else {
                        WriteDspValue(target, target.datatype == DT_FLOAT32 ? static_cast<double>(BitsFloat(state.bits))
                                                                            : static_cast<double>(state.bits));
                    }
                };
            }
            Schedule(m_host->m_clock, event, std::move(before));
        }
    }
}

void ModuleInstance::ShutdownDsp() {
    if (m_dsp == nullptr) return;
    DspCommand(DSPCMD_SHUTDOWN);
}

void ModuleInstance::RecreateDsp() {
    ShutdownDsp();
    m_dsp = static_cast<SEDspEntryBlock*>(m_library->MakeModule(0, MODULE_TYPE_DSP, &Callback, m_hostReserved));
    if (m_dsp == nullptr) throw std::runtime_error("makeModule gave no DSP object for " + m_library->Path());
    Registry()[m_dsp] = this;
    m_processCode = m_dsp->processCode;
    // Same pins; only the variables now lie in the new object.
    for (PinInfo& pin : m_pins) {
        SEPinProperties properties;
        std::memset(&properties, 0, sizeof properties);
        m_dsp->dispatch(m_dsp, DSPCMD_DESCRIBE_PIN, pin.index, 0, &properties, 0.0f);
        pin.variable = properties.variable;
    }
    m_asleep = false;
    m_wakePending = false;
    m_events.clear();
    m_dspMessages.clear();  // the old object's records are gone
}

void ModuleInstance::Schedule(uint32_t clock, SETimedEvent event, std::function<void()> before) {
    event.time_stamp = clock;
    event.next = nullptr;
    m_events.push_back(Scheduled{clock, m_sequence++, event, std::move(before)});
}

void ModuleInstance::SetInput(int32_t slot, double value, int32_t status) {
    SetInputAt(m_host->m_clock, slot, value, status);
}

// Where an input's new value must reach in the current buffer: the rest of the
// block, and at least the event's own sample (an event delivered between two
// runs may be read with CurrentSample before the next block is prepared).
int64_t ModuleInstance::FillEnd(int64_t from) const {
    return std::min<int64_t>(kMaxBlockSize, std::max<int64_t>(m_blockLength, from + 1));
}

void ModuleInstance::SetInputAt(uint32_t clock, int32_t slot, double value, int32_t status) {
    const PinInfo& pin = PinOfSlot(slot);
    std::function<void()> before;
    if (pin.datatype == DT_FSAMPLE) {
        const float held = static_cast<float>(value);
        StateOfSlot(slot).segments.push_back(Segment{clock, [held](uint32_t) { return held; }});
        // Samples from the event's clock on already in this block's buffer.
        before = [this, slot, held, clock] {
            PinState& state = StateOfSlot(slot);
            state.bits = FloatBits(held);
            const int64_t from = ClockDistance(clock, m_blockStart);
            for (int64_t i = std::max<int64_t>(from, 0); i < FillEnd(from); ++i) state.buffer[static_cast<size_t>(i)] = held;
        };
    } else {
        before = [this, slot, value] {
            const PinInfo& target = PinOfSlot(slot);
            WriteDspValue(target, value);
            if (target.IsGuiPin()) NotifyGuiPin(target.index);
        };
    }
    SETimedEvent event{clock, EVT_PIN_STATUS, status, 0, slot, nullptr};
    Schedule(clock, event, std::move(before));
}

void ModuleInstance::SetInputBitsAt(uint32_t clock, int32_t slot, uint32_t bits, int32_t status) {
    std::function<void()> before = [this, slot, bits, clock] {
        PinState& state = StateOfSlot(slot);
        // Segments that have begun compute floats; from here the pin holds the bits.
        state.segments.erase(std::remove_if(state.segments.begin(), state.segments.end(),
                                            [clock](const Segment& s) { return ClockDistance(clock, s.from) >= 0; }),
                             state.segments.end());
        state.bits = static_cast<int32_t>(bits);
        const int64_t from = ClockDistance(clock, m_blockStart);
        for (int64_t i = std::max<int64_t>(from, 0); i < FillEnd(from); ++i)
            std::memcpy(&state.buffer[static_cast<size_t>(i)], &bits, sizeof bits);
    };
    SETimedEvent event{clock, EVT_PIN_STATUS, status, 0, slot, nullptr};
    Schedule(clock, event, std::move(before));
}

void ModuleInstance::SetStreamAt(uint32_t clock, int32_t slot, std::function<float(uint32_t)> source, int32_t status) {
    StateOfSlot(slot).segments.push_back(Segment{clock, source});
    std::function<void()> before = [this, slot, source, clock] {
        PinState& state = StateOfSlot(slot);
        const int64_t from = ClockDistance(clock, m_blockStart);
        for (int64_t i = std::max<int64_t>(from, 0); i < FillEnd(from); ++i)
            state.buffer[static_cast<size_t>(i)] = source(m_blockStart + static_cast<uint32_t>(i));
    };
    SETimedEvent event{clock, EVT_PIN_STATUS, status, 0, slot, nullptr};
    Schedule(clock, event, std::move(before));
}

void ModuleInstance::SetSamplesAt(uint32_t clock, int32_t slot, std::vector<float> samples, int32_t status) {
    auto shared = std::make_shared<std::vector<float>>(std::move(samples));
    SetStreamAt(clock, slot, [shared, clock](uint32_t now) {
        if (shared->empty()) return 0.0f;
        const int64_t i = ClockDistance(now, clock);
        if (i < 0) return shared->front();
        return (*shared)[std::min<size_t>(static_cast<size_t>(i), shared->size() - 1)];
    }, status);
}

void ModuleInstance::SetInputText(int32_t slot, const std::string& text, int32_t status) {
    SetInputTextAt(m_host->m_clock, slot, text, status);
}

void ModuleInstance::SetInputTextAt(uint32_t clock, int32_t slot, const std::string& text, int32_t status) {
    std::function<void()> before = [this, slot, text] {
        const PinInfo& pin = PinOfSlot(slot);
        PinState& state = StateOfSlot(slot);
        state.text = text;
        state.hasText = true;
        if (pin.variable) {
            state.dspTextCopy = text;
            *static_cast<const char**>(pin.variable) = state.dspTextCopy.c_str();
        }
        if (pin.IsGuiPin()) NotifyGuiPin(pin.index);
    };
    SETimedEvent event{clock, EVT_PIN_STATUS, status, 0, slot, nullptr};
    Schedule(clock, event, std::move(before));
}

void ModuleInstance::SendEventAt(uint32_t clock, int32_t type, int32_t valueA, int32_t valueB, intptr_t pointer) {
    SETimedEvent event{clock, type, valueA, valueB, pointer, nullptr};
    Schedule(clock, event, nullptr);
}

void ModuleInstance::SendReset() { SendEventAt(m_host->m_clock, EVT_RESET); }

void ModuleInstance::Wake(int32_t index) {
    m_asleep = false;
    m_wakePending = false;
    DspCommand(DSPCMD_WAKE, index);
}

void ModuleInstance::SetConnected(int32_t slot, bool connected) { StateOfSlot(slot).connected = connected; }

float ModuleInstance::InputValue(int32_t slot) const {
    return BitsFloat(const_cast<ModuleInstance*>(this)->StateOfSlot(slot).bits);
}

float* ModuleInstance::Buffer(int32_t slot) { return StateOfSlot(slot).buffer.data(); }

const std::vector<float>& ModuleInstance::Output(int32_t slot) { return StateOfSlot(slot).history; }

const std::string& ModuleInstance::OutputText(int32_t slot) { return m_outputTexts[slot]; }

std::vector<StatusReport> ModuleInstance::StatusesOf(int32_t slot) const {
    std::vector<StatusReport> result;
    for (const StatusReport& report : m_statuses)
        if (report.slot == slot) result.push_back(report);
    return result;
}

int32_t ModuleInstance::CountDsp(int32_t opcode) const {
    return static_cast<int32_t>(std::count_if(m_dspRequests.begin(), m_dspRequests.end(),
                                              [opcode](const Request& r) { return r.opcode == opcode; }));
}

int32_t ModuleInstance::CountGui(int32_t opcode) const {
    return static_cast<int32_t>(std::count_if(m_guiRequests.begin(), m_guiRequests.end(),
                                              [opcode](const Request& r) { return r.opcode == opcode; }));
}

void ModuleInstance::ClearRecords() {
    m_statuses.clear();
    m_dspRequests.clear();
    m_queuedEvents.clear();
    m_guiRequests.clear();
    for (PinState& state : m_state) state.history.clear();
}

void ModuleInstance::PrepareBlock(uint32_t blockStart, int32_t length) {
    m_blockStart = blockStart;
    m_blockLength = length;
    for (const PinInfo& pin : m_pins) {
        if (pin.datatype != DT_FSAMPLE || !pin.IsInput() || pin.slot < 0) continue;
        PinState& state = m_state[static_cast<size_t>(pin.index)];
        if (state.segments.empty()) continue;  // holds its value
        // Segments in clock order; those overtaken by a later one that has
        // begun by this block are done with.
        std::stable_sort(state.segments.begin(), state.segments.end(), [blockStart](const Segment& a, const Segment& b) {
            return ClockDistance(a.from, blockStart) < ClockDistance(b.from, blockStart);
        });
        size_t firstLive = 0;
        for (size_t k = 1; k < state.segments.size(); ++k)
            if (ClockDistance(blockStart, state.segments[k].from) >= 0) firstLive = k;
        state.segments.erase(state.segments.begin(), state.segments.begin() + static_cast<std::ptrdiff_t>(firstLive));
        // A sample before any segment's clock keeps the value the pin held.
        const float held = state.buffer[static_cast<size_t>(state.heldIndex)];
        size_t current = 0;
        bool begun = false;
        for (int32_t i = 0; i < length; ++i) {
            const uint32_t clock = blockStart + static_cast<uint32_t>(i);
            while (current + 1 < state.segments.size() && ClockDistance(clock, state.segments[current + 1].from) >= 0) {
                ++current;
                begun = true;
            }
            if (!begun && ClockDistance(clock, state.segments[current].from) >= 0) begun = true;
            state.buffer[static_cast<size_t>(i)] = begun ? state.segments[current].source(clock) : held;
        }
        state.heldIndex = length - 1;
    }
    for (const PinInfo& pin : m_pins)
        if (pin.datatype == DT_FSAMPLE && pin.slot >= 0 && pin.variable)
            *static_cast<float**>(pin.variable) = m_state[static_cast<size_t>(pin.index)].buffer.data();
}

void ModuleInstance::Deliver(Scheduled& scheduled) {
    if (scheduled.before) scheduled.before();
    m_host->m_clock = scheduled.clock;
    m_wakePending = true;
    SETimedEvent event = scheduled.event;
    if (m_dsp) m_dsp->eventEntry(m_dsp->object, &event);
}

void ModuleInstance::DeliverDue(uint32_t upTo, bool includeEqual) {
    const uint32_t saved = m_host->m_clock;
    for (;;) {
        auto next = m_events.end();
        for (auto it = m_events.begin(); it != m_events.end(); ++it) {
            const int64_t distance = ClockDistance(it->clock, upTo);
            if (distance > 0 || (!includeEqual && distance == 0)) continue;
            if (next == m_events.end() || ClockDistance(it->clock, next->clock) < 0 ||
                (it->clock == next->clock && it->sequence < next->sequence))
                next = it;
        }
        if (next == m_events.end()) break;
        Scheduled scheduled = std::move(*next);
        m_events.erase(next);
        Deliver(scheduled);
    }
    m_host->m_clock = saved;
}

void ModuleInstance::CallProcess(int32_t offset, int32_t count) {
    if (m_asleep && m_wakePending) {
        m_asleep = false;
        DspCommand(DSPCMD_WAKE, 0);
    }
    m_wakePending = false;
    if (m_asleep || m_dsp == nullptr || count <= 0) return;
    m_inProcess = true;
    reinterpret_cast<ProcessEntry>(m_processCode)(m_dsp->object, offset, count);
    m_inProcess = false;
}

void ModuleInstance::RunBlock(uint32_t blockStart, int32_t length) {
    m_blockStart = blockStart;
    int32_t position = 0;
    while (m_dsp != nullptr) {
        m_host->m_clock = blockStart + static_cast<uint32_t>(position);
        DeliverDue(m_host->m_clock, true);
        m_host->m_clock = blockStart + static_cast<uint32_t>(position);
        if (position >= length) break;
        int32_t end = length;
        for (const Scheduled& scheduled : m_events) {
            const int64_t at = ClockDistance(scheduled.clock, blockStart);
            if (at > position && at < end) end = static_cast<int32_t>(at);
        }
        CallProcess(position, end - position);
        position = end;
    }
    m_host->m_clock = blockStart;
    for (const PinInfo& pin : m_pins) {
        if (pin.datatype != DT_FSAMPLE || pin.direction != DR_OUT || pin.slot < 0) continue;
        PinState& state = m_state[static_cast<size_t>(pin.index)];
        state.history.insert(state.history.end(), state.buffer.begin(), state.buffer.begin() + length);
    }
}

// ---------------------------------------------------------------- DSP requests

intptr_t ModuleInstance::Callback(void* entry, int32_t opcode, int32_t index, int32_t value, void* pointer,
                                  float number) {
    auto found = Registry().find(entry);
    if (found == Registry().end()) {
        // An object still inside makeModule: learn its block now.
        const Creation creation = Creating();
        if (creation.instance == nullptr || entry == nullptr) return 0;
        if (creation.type == MODULE_TYPE_DSP) creation.instance->m_dsp = static_cast<SEDspEntryBlock*>(entry);
        else creation.instance->m_gui = static_cast<SEGuiEntryBlock*>(entry);
        found = Registry().emplace(entry, creation.instance).first;
    }
    ModuleInstance* instance = found->second;
    if (entry == instance->m_dsp) return instance->OnDspRequest(opcode, index, value, pointer, number);
    return instance->OnGuiRequest(opcode, index, value, pointer, number);
}

intptr_t ModuleInstance::OnDspRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    m_dspRequests.push_back(Request{opcode, index, value, reinterpret_cast<intptr_t>(pointer), number, m_host->m_clock});
    const bool validSlot = FindPinOfSlot(index) != nullptr && index < std::max(m_slotCount, DescribedSlots());
    switch (opcode) {
    case DSPREQ_PIN_STATUS:
    case DSPREQ_PIN_STATUS_AT: {
        StatusReport report{opcode, index, value, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)),
                            m_host->m_clock, 0};
        if (validSlot) {
            const PinInfo& pin = PinOfSlot(index);
            PinState& state = StateOfSlot(index);
            if (pin.datatype == DT_FSAMPLE && !state.buffer.empty()) {
                const int64_t at = ClockDistance(m_host->m_clock, m_blockStart);
                if (at >= 0 && at < kMaxBlockSize) report.valueBits = static_cast<uint32_t>(FloatBits(state.buffer[static_cast<size_t>(at)]));
            } else if (pin.variable) {
                switch (pin.datatype) {
                case DT_CHOICE: report.valueBits = static_cast<uint32_t>(static_cast<int32_t>(*static_cast<int16_t*>(pin.variable))); break;
                case DT_SWITCH: report.valueBits = *static_cast<uint8_t*>(pin.variable); break;
                case DT_FLOAT32:
                case DT_INT32: std::memcpy(&report.valueBits, pin.variable, 4); break;
                default: break;
                }
            }
        }
        m_statuses.push_back(report);
        return 0;
    }
    case DSPREQ_PIN_CONNECTED:
        return validSlot && StateOfSlot(index).connected ? 1 : 0;
    case DSPREQ_SAMPLE_CLOCK:
        return static_cast<intptr_t>(m_host->m_clock);
    case DSPREQ_PIN_BUFFER:
        return validSlot ? reinterpret_cast<intptr_t>(StateOfSlot(index).buffer.data()) : 0;
    case DSPREQ_PIN_BUFFER_CLOCK:
        return static_cast<intptr_t>(m_blockStart);
    case DSPREQ_SLEEP:
        m_asleep = true;
        m_wakePending = false;
        return 0;
    case DSPREQ_FIRST_SIBLING:
    case DSPREQ_NEXT_SIBLING: {
        // The instances of this library in the order they were added.
        std::vector<ModuleInstance*> siblings;
        for (auto& module : m_host->m_modules)
            if (module->m_library == m_library && module->m_dsp) siblings.push_back(module.get());
        SEDspEntryBlock* result = nullptr;
        if (opcode == DSPREQ_FIRST_SIBLING) {
            if (!siblings.empty()) result = siblings.front()->m_dsp;
        } else {
            auto self = std::find(siblings.begin(), siblings.end(), this);
            if (self != siblings.end() && self + 1 != siblings.end()) result = (*(self + 1))->m_dsp;
        }
        if (pointer) *static_cast<SEDspEntryBlock**>(pointer) = result;
        return reinterpret_cast<intptr_t>(result);
    }
    case DSPREQ_PIN_COUNT:
        return m_slotCount;
    case DSPREQ_READ_INPUT_TEXT: {
        if (pointer == nullptr || value <= 0) return 0;
        char* buffer = static_cast<char*>(pointer);
        const std::string text = validSlot ? StateOfSlot(index).text : std::string();
        const size_t length = std::min(text.size(), static_cast<size_t>(value - 1));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        return 1;
    }
    case DSPREQ_SEND_TO_GUI:
        m_dspMessages.push_back(DspMessage{value, index, pointer});
        return 0;
    case DSPREQ_INSTANCE_TAG:
        return m_serial;
    case DSPREQ_QUEUE_EVENT: {
        if (pointer == nullptr) return 0;
        const SETimedEvent event = *static_cast<const SETimedEvent*>(pointer);  // lives only during the request
        m_queuedEvents.push_back(event);
        Schedule(event.time_stamp, event, nullptr);
        return 0;
    }
    case DSPREQ_SHARED_BLOCK: {
        if (pointer == nullptr || index == 0) return 0;
        bool created = false;
        std::vector<uint32_t>& block = m_host->SharedBlock(static_cast<const char*>(pointer), value, &created);
        *reinterpret_cast<void**>(static_cast<intptr_t>(index)) = block.data();
        return created ? 1 : 0;  // nonzero: a new block, all zero
    }
    case DSPREQ_WRITE_OUTPUT_TEXT:
        m_outputTexts[index] = pointer ? static_cast<const char*>(pointer) : "";
        if (validSlot) {
            StateOfSlot(index).text = m_outputTexts[index];
            StateOfSlot(index).hasText = true;
        }
        return 0;
    case DSPREQ_PROCESS_CHANGED:
        m_processCode = m_dsp ? m_dsp->processCode : nullptr;
        return 0;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- GUI side

void ModuleInstance::CreateGui() {
    if (m_gui != nullptr) return;
    Creating() = Creation{this, MODULE_TYPE_GUI};
    m_gui = static_cast<SEGuiEntryBlock*>(m_library->MakeModule(0, MODULE_TYPE_GUI, &Callback, m_hostReserved));
    Creating() = Creation{};
    if (m_gui == nullptr) throw std::runtime_error("makeModule gave no GUI object for " + m_library->Path());
    Registry()[m_gui] = this;
}

void ModuleInstance::StartGui(bool restored) {
    CreateGui();
    GuiCommand(GUICMD_START, restored ? 1 : 0);
    PumpGui();
}

void ModuleInstance::ShutdownGui() {
    if (m_gui == nullptr) return;
    GuiCommand(GUICMD_SHUTDOWN);
}

int32_t ModuleInstance::GuiCommand(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    if (m_gui == nullptr || m_guiClosing) return 0;
    SEGuiEntryBlock* block = m_gui;
    m_guiClosing = opcode == GUICMD_SHUTDOWN;
    const int32_t result = block->dispatch(block, opcode, index, value, pointer, number);
    if (opcode == GUICMD_SHUTDOWN) {
        Registry().erase(block);
        m_gui = nullptr;
        m_guiClosing = false;
        m_idleTicks = false;
        if (m_host->m_captureHolder == this) m_host->m_captureHolder = nullptr;
    }
    return result;
}

void ModuleInstance::Draw(HDC dc) {
    GuiCommand(GUICMD_DRAW, static_cast<int32_t>(reinterpret_cast<intptr_t>(dc)), 0, &m_area, 0.0f);
}

namespace {
float KeyBits(int32_t flags) {
    float number;
    std::memcpy(&number, &flags, sizeof number);
    return number;
}
}  // namespace

void ModuleInstance::PointerDown(int32_t x, int32_t y, int32_t keyFlags) {
    GuiCommand(GUICMD_POINTER_DOWN, x, y, &m_area, KeyBits(keyFlags));
}
void ModuleInstance::PointerUp(int32_t x, int32_t y, int32_t keyFlags) {
    GuiCommand(GUICMD_POINTER_UP, x, y, &m_area, KeyBits(keyFlags));
}
void ModuleInstance::PointerMove(int32_t x, int32_t y, int32_t keyFlags) {
    GuiCommand(GUICMD_POINTER_MOVE, x, y, &m_area, KeyBits(keyFlags));
}
bool ModuleInstance::Idle() { return GuiCommand(GUICMD_IDLE) != 0; }

int32_t ModuleInstance::RunIdleTicks(int32_t ticks) {
    int32_t sent = 0;
    for (; sent < ticks && m_gui != nullptr && m_idleTicks; ++sent) GuiCommand(GUICMD_IDLE);
    return sent;
}

bool ModuleInstance::MouseCaptured() const { return m_host->m_captureHolder == this; }

int32_t ModuleInstance::GuiInt(int32_t index) const { return m_state.at(static_cast<size_t>(index)).bits; }
float ModuleInstance::GuiFloat(int32_t index) const { return BitsFloat(m_state.at(static_cast<size_t>(index)).bits); }
const std::string& ModuleInstance::GuiText(int32_t index) const { return m_state.at(static_cast<size_t>(index)).text; }
const std::string& ModuleInstance::ChoiceList(int32_t index) const {
    return m_state.at(static_cast<size_t>(index)).choiceList;
}

void ModuleInstance::SetGuiInt(int32_t index, int32_t value, bool notify) {
    m_state.at(static_cast<size_t>(index)).bits = Pin(index).datatype == DT_SWITCH ? (value != 0) : value;
    if (notify) {
        NotifyGuiPin(index);
        ShareWithDsp(index);
    }
}

void ModuleInstance::SetGuiFloat(int32_t index, float value, bool notify) {
    m_state.at(static_cast<size_t>(index)).bits = FloatBits(value);
    if (notify) {
        NotifyGuiPin(index);
        ShareWithDsp(index);
    }
}

void ModuleInstance::SetGuiText(int32_t index, const std::string& text, bool notify) {
    PinState& state = m_state.at(static_cast<size_t>(index));
    state.text = text;
    state.hasText = true;
    if (notify) {
        NotifyGuiPin(index);
        ShareWithDsp(index);
    }
}

void ModuleInstance::SetGuiConnected(int32_t index, bool connected) {
    m_state.at(static_cast<size_t>(index)).connected = connected;
}

void ModuleInstance::SetGuiRefusesWrites(int32_t index, bool refuses) {
    m_state.at(static_cast<size_t>(index)).refusesWrites = refuses;
}

void ModuleInstance::NotifyGuiPin(int32_t index) {
    if (m_gui) GuiCommand(GUICMD_PIN_CHANGED, index);
}

// A GUI pin that the DSP side handles too is one value: the DSP object gets
// it, with a one-change status, at the current clock.
void ModuleInstance::ShareWithDsp(int32_t index) {
    const PinInfo& pin = Pin(index);
    if (pin.slot < 0 || m_dsp == nullptr || !m_started) return;
    const int32_t slot = pin.slot;
    std::function<void()> before = [this, slot] {
        const PinInfo& target = PinOfSlot(slot);
        PinState& state = StateOfSlot(slot);
        if (target.datatype == DT_STRING) {
            if (target.variable) {
                state.dspTextCopy = state.text;
                *static_cast<const char**>(target.variable) = state.dspTextCopy.c_str();
            }
            return;
        }
        WriteDspValue(target, target.datatype == DT_FLOAT32 || target.datatype == DT_FSAMPLE
                                  ? static_cast<double>(BitsFloat(state.bits))
                                  : static_cast<double>(state.bits));
    };
    SETimedEvent event{m_host->m_clock, EVT_PIN_STATUS, PS_ONE_CHANGE, 0, slot, nullptr};
    Schedule(m_host->m_clock, event, std::move(before));
}

void ModuleInstance::PumpGui() {
    if (m_gui == nullptr) return;  // DSP messages wait for the GUI object
    while (!m_queuedEchoes.empty() && m_gui) {
        const int32_t index = m_queuedEchoes.front();
        m_queuedEchoes.pop_front();
        NotifyGuiPin(index);
    }
    while (!m_dspMessages.empty() && m_gui) {
        const DspMessage message = m_dspMessages.front();
        m_dspMessages.pop_front();
        GuiCommand(GUICMD_DSP_MESSAGE, message.index, message.value, message.pointer, 0.0f);
    }
}

intptr_t ModuleInstance::OnGuiRequest(int32_t opcode, int32_t index, int32_t value, void* pointer, float number) {
    m_guiRequests.push_back(Request{opcode, index, value, reinterpret_cast<intptr_t>(pointer), number, m_host->m_clock});
    const bool validPin = index >= 0 && index < static_cast<int32_t>(m_pins.size());
    auto echo = [this, index] {
        switch (m_echoMode) {
        case EchoMode::Immediate: NotifyGuiPin(index); break;
        case EchoMode::Queued: m_queuedEchoes.push_back(index); break;
        case EchoMode::None: break;
        }
    };
    switch (opcode) {
    case GUIREQ_REDRAW:
        ++m_redraws;
        return 0;
    case GUIREQ_SEND_TO_DSP: {
        // A payload with a byte count in index may be the sender's temporary:
        // the host carries a copy of those bytes, as it would to another thread.
        void* payload = pointer;
        if (pointer != nullptr && index > 0) {
            m_guiMessagePayload.assign(static_cast<const char*>(pointer), static_cast<const char*>(pointer) + index);
            payload = m_guiMessagePayload.data();
        }
        if (m_dsp) DspCommand(DSPCMD_GUI_MESSAGE, index, value, payload, 0.0f);
        return 0;
    }
    case GUIREQ_SET_SIZE:
        m_panelWidth = index;
        m_panelHeight = value;
        m_area.width = index;
        m_area.height = value;
        return 0;
    case GUIREQ_WINDOW_OPTION:
        m_windowOption = index;
        return 0;
    case GUIREQ_SET_PIN_TEXT: {
        if (!validPin) return 0;
        PinState& state = m_state[static_cast<size_t>(index)];
        if (state.refusesWrites) return 0;
        state.text = pointer ? static_cast<const char*>(pointer) : "";
        state.hasText = true;
        ShareWithDsp(index);
        echo();
        return 0;
    }
    case GUIREQ_GET_PIN_TEXT:
        if (!validPin) return reinterpret_cast<intptr_t>("");
        return reinterpret_cast<intptr_t>(m_state[static_cast<size_t>(index)].text.c_str());
    case GUIREQ_GET_PIN_VALUE:
        if (pointer == nullptr) return 0;
        *static_cast<int32_t*>(pointer) = validPin ? m_state[static_cast<size_t>(index)].bits : 0;
        return 1;
    case GUIREQ_SET_PIN_VALUE: {
        if (!validPin) return 0;
        PinState& state = m_state[static_cast<size_t>(index)];
        if (state.refusesWrites) return 0;
        const int32_t type = m_pins[static_cast<size_t>(index)].datatype;
        if (type == DT_FLOAT32 || type == DT_FSAMPLE) state.bits = FloatBits(number);
        else if (type == DT_SWITCH) state.bits = value != 0 ? 1 : 0;
        else state.bits = value;
        ShareWithDsp(index);
        echo();
        return 0;
    }
    case GUIREQ_SET_CHOICE_LIST:
        if (validPin) m_state[static_cast<size_t>(index)].choiceList = pointer ? static_cast<const char*>(pointer) : "";
        return 0;
    case GUIREQ_GET_PIN_TEXT_WIDE: {
        const std::u16string wide = validPin ? DecodeToUtf16(m_state[static_cast<size_t>(index)].text) : std::u16string();
        const int32_t needed = static_cast<int32_t>(wide.size()) + 1;
        if (pointer == nullptr) return needed;
        if (value <= 0) return 0;
        char16_t* buffer = static_cast<char16_t*>(pointer);
        const int32_t length = std::min(needed - 1, value - 1);
        std::memcpy(buffer, wide.data(), static_cast<size_t>(length) * sizeof(char16_t));
        buffer[length] = u'\0';
        return length + 1;
    }
    case GUIREQ_CAPTURE_MOUSE:
        m_host->m_captureHolder = this;
        return 0;
    case GUIREQ_RELEASE_MOUSE:
        if (m_host->m_captureHolder == this) m_host->m_captureHolder = nullptr;
        return 0;
    case GUIREQ_IS_MOUSE_CAPTURED:
        return m_host->m_captureHolder == this ? 1 : 0;
    case GUIREQ_IDLE_TICKS:
        m_idleTicks = index != 0;
        return 0;
    case GUIREQ_FULL_PATH:
        return AnswerFullPath(m_host->DefaultFolder(), static_cast<char16_t*>(pointer), value);
    case GUIREQ_PIN_CONNECTED:
        return validPin && m_state[static_cast<size_t>(index)].connected ? 1 : 0;
    default:
        return 0;
    }
}

}  // namespace host
