// The host and its module instances: loading, creating and describing
// objects, their commands and their shutdown.
#include "host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "float_to_int.h"

#include "host_internal.h"

namespace host {

using namespace internal;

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

// The one callback of every object: the caller is found by its entry block.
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

}  // namespace host
