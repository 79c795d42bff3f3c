/*
 * Plays one random case against a module: Setup builds a host with one or more instances, then Run
 * performs a set number of Steps and shuts everything down. A Step sets pins, runs samples, acts
 * on the GUI or changes the host; after runs CheckOutputs looks for non-finite audio, oversized
 * texts and request floods, and after Steps CheckSettled looks for endless write reports. The
 * choices come from a generator seeded with seed, module and index, so a case can be replayed
 * alone. TwoThreads gives each side a generator of its own.
 */
#include "stress_case.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "action_log.h"
#include "draw_target.h"
#include "host.h"
#include "pin_values.h"
#include "sample_server.h"
#include "stress_random.h"
#if !defined(_WIN32)
#include "draw/recording/recorder.h"
#endif

namespace stress {
namespace {

constexpr size_t kTextLimit = 4 * 1024 * 1024;  // more than any pin text a case can make legitimately

const std::vector<int32_t> kBlockSizes = {1, 2, 3, 7, 64, 512, 4096};

// Four times in five a common rate, otherwise any whole number of hertz from 8000 to 192000, so
// that code relying on a table of known rates is met with others.
float PickRate(Random& random) {
    static const std::vector<float> kRates = {8000.0f, 11025.0f, 22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};
    return random.Chance(80) ? random.Pick(kRates) : static_cast<float>(random.Between(8000, 192000));
}

const char* EchoName(host::EchoMode mode) {
    switch (mode) {
    case host::EchoMode::Immediate: return "inside the write";
    case host::EchoMode::Late: return "late, one by one after the call";
    case host::EchoMode::Queued: return "queued";
    case host::EchoMode::None: return "never";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new mode lacks a name.
    return "?";
}

std::vector<host::EchoMode> EchoModes() {
    return {host::EchoMode::Immediate, host::EchoMode::Late, host::EchoMode::Queued, host::EchoMode::None};
}

// The sample table's address travels as the bits of a link input's samples;
// the Parts let a reader trust them, so the driver never puts other values
// there: a link input is wired to a sample server, whose table is real.
bool IsSampleLink(const host::PinInfo& pin) {
    // The label is what marks a link, and the match is case-sensitive. Setup wires the pins that
    // pass this test; SetDspInput and the connection changes in Step leave them alone.
    return pin.datatype == DT_FSAMPLE && pin.IsInput() && pin.slot >= 0 && pin.label.find("Link") != std::string::npos;
}

// Inputs after which an audio output may leave the finite numbers without a
// fault: the module applies them unlimited, as its Part has it.
bool MayDiverge(const std::string& module, const host::PinInfo& pin, const PinValue& value) {
    // The delay applies feedback and damping beyond their ranges unchanged:
    // a loop gain above 1 grows without bound.
    if (module == "QV_Phasewell" && pin.label == "Fbk +/-10") return std::fabs(value.number) > 1.0;
    // Values here are a tenth of the label's numbers, so 10 on the pin is 1.0 and 1.2 is beyond
    // the range. Written as a negated test, it is also true for NaN, which fails both comparisons.
    if (module == "QV_Phasewell" && pin.label == "Damping 0-10") return !(value.number >= 0.0 && value.number <= 1.0);
    return false;
}

// One module under test with what the checks remember about it. The module object is made by the
// host and not deleted here, so the pointer must not be used once m_host is reset.
struct Instance {
    host::ModuleInstance* module;
    std::string name;
    // Every number it was given is finite and of ordinary size. Huge inputs
    // may overflow float arithmetic legitimately (products of 3e38), so
    // after one the outputs are no longer checked.
    bool finiteInputs = true;
    int32_t runaways = 0;  // runs of reports the host had to stop, as last seen
};

// The state of a single case. An object is meant for one call of Run, which starts from an empty
// instance list and gives up the host at its end.
class Case {
public:
    Case(const CaseSettings& settings, const std::string& module, uint32_t index)
        : m_settings(settings), m_module(module), m_index(index),
          m_random(CaseSeed(settings.seed, module, index)) {}

    int Run();

private:
    void Log(const std::string& action) { ActionLog::Add(action); }
    std::string Who(const Instance& i) const { return i.name + "#" + std::to_string(i.module->InstanceTag()); }
    // Needs at least one instance, which Setup guarantees by always adding the module itself.
    Instance& AnyInstance() { return m_instances[Rand().Below(static_cast<uint32_t>(m_instances.size()))]; }
    // The case's numbers; on each thread of a two-thread run, that thread's own.
    Random& Rand() { return t_random ? *t_random : m_random; }
    // Null outside a two-thread stretch, so Rand falls back to m_random. A generator shared by
    // both threads would make the numbers depend on timing, and the case could not be replayed.
    static thread_local Random* t_random;
    void Finding(const std::string& what) {
        ++m_findings;
        ActionLog::Report(what);
    }

    void Setup();
    void Step();
    void RunSamples(uint32_t samples);
    void CheckOutputs();
    void CheckSettled();
    void SetDspInput(Instance& i, uint32_t clock);
    void SetGuiPin(Instance& i, bool notify);
    void GuiAction(Instance& i);
    void SampleAction();
    void Draw(Instance& i);
    void TwoThreads();

    // Held by reference, so the settings must outlive the Case; RunCase keeps to this by finishing
    // within its own call.
    const CaseSettings& m_settings;
    std::string m_module;
    uint32_t m_index;
    Random m_random;
    std::unique_ptr<host::Host> m_host;
    std::unique_ptr<host::SampleServer> m_server;
    // Grows only in Setup. Step and both sides of TwoThreads hold references to its elements,
    // which adding an instance later could invalidate.
    std::vector<Instance> m_instances;
    // A plain int is enough: in a two-thread stretch only the DSP side reaches Finding, by way of
    // CheckOutputs, and it is joined before the count is read.
    int m_findings = 0;
    bool m_twoThreads = false;  // a DSP-side thread runs beside this one
};

thread_local Random* Case::t_random = nullptr;

int Case::Run() {
    std::ostringstream header;
    header << "seed " << m_settings.seed << ", module " << m_module << ", case " << m_index
           << "; to run it alone: stress --seed " << m_settings.seed << " --module " << m_module << " --case "
           << m_index << " --trace";
    ActionLog::BeginCase(header.str());
    try {
        Setup();
        for (uint32_t step = 0; step < m_settings.actions; ++step) Step();
        // DSP objects first: the display's sample buffer is freed by its
        // GUI object when no DSP object of the instance is left, and by
        // nothing when the GUI object goes first (the buffer then stays
        // with the host's named blocks).
        Log("end of case: every DSP object shut down, then every GUI object");
        // Shutdown is timed like any other action, so a destructor that hangs is reported by the
        // watchdog.
        ActionScope scope;
        for (Instance& i : m_instances) i.module->ShutdownDsp();
        for (Instance& i : m_instances) i.module->ShutdownGui();
        // m_server is a member and goes with the Case, after the host, so the sample tables wired
        // to link inputs outlast the modules that read them.
        m_host.reset();
    } catch (const std::exception& e) {
        // An exception ends the case: the remaining steps are skipped and the host is dropped
        // without the ordered shutdown above.
        Finding(std::string("the host refused an action: ") + e.what());
        m_host.reset();
    }
#if !defined(_WIN32)
    platform::recording::ClearCalls();
#endif
    return m_findings;
}

void Case::Setup() {
    const float rate = PickRate(Rand());
    const int32_t block = Rand().Pick(kBlockSizes);
    m_host = std::make_unique<host::Host>(rate, block);
    m_host->SetDefaultFolder(m_settings.filesFolder);
    // One case in ten starts shortly before the 32-bit sample clock wraps, to exercise time
    // comparisons across it. A draw of 1000 starts at 0xFFFFFC17, which reaches 0 after 1001
    // samples.
    if (Rand().Chance(10)) m_host->SetClock(0xFFFFFFFFu - static_cast<uint32_t>(Rand().Below(5000)));
    Log("host at " + std::to_string(rate) + " Hz, blocks of " + std::to_string(block) + ", clock " +
        std::to_string(m_host->Clock()));

    // A case has one to four instances: up to three copies of the module, which may share state
    // with one another, and perhaps one companion of another kind.
    std::vector<std::string> names = {m_module};
    if (Rand().Chance(30)) names.push_back(m_module);
    if (Rand().Chance(15)) names.push_back(m_module);
    if (Rand().Chance(20) && !m_settings.companions.empty()) names.push_back(Rand().Pick(m_settings.companions));
    for (const std::string& name : names) {
        ActionScope scope;
        Instance instance{&m_host->Add(name), name};
        const host::EchoMode echo = Rand().Pick(EchoModes());
        const bool unchanged = Rand().Chance(70);
        // The way writes are reported is fixed before either object starts, so writes made while
        // starting already follow it.
        instance.module->SetEchoMode(echo);
        instance.module->SetEchoUnchanged(unchanged);
        Log("add " + Who(instance) + ", writes reported " + EchoName(echo) +
            (unchanged ? ", every write" : ", only changes"));
        m_instances.push_back(instance);
    }

    // Sample links are wired to a server with real slots.
    for (Instance& i : m_instances) {
        for (const host::PinInfo& pin : i.module->Pins()) {
            if (!IsSampleLink(pin)) continue;
            // Made at the first link input found. In a case without one m_server stays null, and
            // Step tests for that.
            if (!m_server) {
                m_server = std::make_unique<host::SampleServer>();
                for (int32_t slot = 0; slot < 4; ++slot) SampleAction();
            }
            Log("wire " + Who(i) + " slot " + std::to_string(pin.slot) + " to the sample server");
            m_server->Connect(*i.module, pin.slot);
            m_server->SetName(0, m_settings.wavePath);
        }
    }

    for (Instance& i : m_instances) {
        const bool restored = Rand().Chance(50);
        if (restored) {
            // A saved patch: any stored value may come back.
            const int32_t count = static_cast<int32_t>(i.module->Pins().size());
            // The pin is drawn anew each time, so one pin may be stored twice, the later value
            // standing, while others keep their defaults. Nothing is notified because the GUI
            // object does not exist yet.
            for (int32_t n = 0; n < count; ++n)
                if (Rand().Chance(60)) SetGuiPin(i, false);
        }
        // Three in ten start the GUI object before the DSP object, so a module may not rely on
        // either order.
        const bool guiFirst = Rand().Chance(30);
        ActionScope scope;
        if (!guiFirst) {
            Log("start DSP of " + Who(i));
            i.module->StartDsp();
        }
        Log(std::string("start GUI of ") + Who(i) + (restored ? " (restored)" : " (new)"));
        i.module->StartGui(restored);
        if (guiFirst) {
            Log("start DSP of " + Who(i));
            i.module->StartDsp();
        }
        CheckSettled();
    }
}

void Case::CheckSettled() {
    for (Instance& i : m_instances) {
        const int32_t runaways = i.module->EchoRunaways();
        // The host's count is compared with the one last seen, so a runaway is reported once and
        // not again after every later step.
        if (runaways != i.runaways)
            Finding("the reports of " + Who(i) + "'s own writes never settle: the host stopped a run of " +
                    std::to_string(host::kMaxEchoRun) + " reports (or " + std::to_string(host::kMaxEchoNesting) +
                    " nested ones)");
        i.runaways = runaways;
    }
}

// Performs one action chosen by percentage: 30 DSP input, 15 GUI pin, 20 run, 20 GUI action, 4
// block size, 2 sample rate, 4 sleep and events, 2 samples or two threads, 1 new DSP object, 2
// connections. In these branches the log entry comes before the call, so the last line of a crash
// report names the action that was under way.
void Case::Step() {
    struct Settled {
        Case& owner;
        // A destructor, so that the check follows whichever branch ran. It is declared before the
        // ActionScope and therefore runs after it, outside the time the watchdog measures.
        ~Settled() { owner.CheckSettled(); }
    } settled{*this};
    Instance& i = AnyInstance();
    const uint32_t choice = Rand().Below(100);
    ActionScope scope;
    if (choice < 30) {
        // Now, or up to two blocks ahead: with blocks of 64, 0 to 128 samples from the current
        // clock. The unsigned sum wraps together with the clock.
        const uint32_t clock = m_host->Clock() + (Rand().Chance(40) ? 0 : Rand().Below(2 * static_cast<uint32_t>(m_host->BlockSize()) + 1));
        const int count = Rand().Chance(25) ? Rand().Between(2, 4) : 1;  // several at one clock
        for (int k = 0; k < count; ++k) SetDspInput(i, clock);
    } else if (choice < 45) {
        SetGuiPin(i, true);
    } else if (choice < 65) {
        // From one sample to one past three blocks, 1 to 193 for blocks of 64, so runs often end
        // inside a block. One run in ten has no samples at all.
        uint32_t samples = static_cast<uint32_t>(Rand().Between(1, 3 * m_host->BlockSize() + 1));
        if (Rand().Chance(10)) samples = 0;
        RunSamples(samples);
    } else if (choice < 85) {
        GuiAction(i);
    } else if (choice < 89) {
        const int32_t block = Rand().Chance(70) ? Rand().Pick(kBlockSizes) : Rand().Between(1, 5000);
        Log("block size " + std::to_string(block));
        m_host->SetBlockSize(block);
    } else if (choice < 91) {
        const float rate = PickRate(Rand());
        Log("sample rate " + std::to_string(rate));
        m_host->SetSampleRate(rate);
    } else if (choice < 95) {
        // Around sleep and wake: events and wakes while asleep.
        const uint32_t kind = Rand().Below(4);
        // Read before the action, which may itself wake the module.
        const std::string state = i.module->Asleep() ? " (asleep)" : " (awake)";
        if (kind == 0) {
            const int32_t index = Rand().Pick(std::vector<int32_t>{0, 1, 2, 3, -1});
            Log("wake " + Who(i) + " with index " + std::to_string(index) + state);
            i.module->Wake(index);
        } else if (kind == 1) {
            Log("reset event to " + Who(i) + state);
            i.module->SendReset();
        } else if (kind == 2) {
            const int32_t b = Rand().Chance(50) ? 0x0001FFFF : static_cast<int32_t>(Rand().Next());
            Log("type-2 event to " + Who(i) + ", value B " + std::to_string(b) + state);
            i.module->SendEventAt(m_host->Clock(), EVT_TYPE2, 5, b);
        } else {
            // Unknown event types are ignored. A deferred call carries a code
            // address, which a module may trust: never sent.
            Log("event of unknown type 99 to " + Who(i) + state);
            i.module->SendEventAt(m_host->Clock(), 99, 1, 2);
        }
    } else if (choice < 97 && m_server) {
        SampleAction();
    } else if (choice < 97) {
        // A case with a sample server never gets here, because the branch above takes the same two
        // percent; the server's slots therefore do not change while a DSP thread runs.
        TwoThreads();
    } else if (choice < 98) {
        Log("recreate the DSP object of " + Who(i));
        // The new object is started at once, so that later actions do not meet an unstarted one.
        i.module->RecreateDsp();
        i.module->StartDsp();
    } else {
        for (const host::PinInfo& pin : i.module->Pins()) {
            // Link inputs are passed over to keep them wired to the server, whose table address
            // they carry.
            if (pin.slot < 0 || !pin.IsInput() || !Rand().Chance(30) || IsSampleLink(pin)) continue;
            const bool connected = Rand().Chance(50);
            Log("slot " + std::to_string(pin.slot) + " of " + Who(i) + (connected ? " connected" : " not connected"));
            i.module->SetConnected(pin.slot, connected);
        }
    }
}

void Case::SetDspInput(Instance& i, uint32_t clock) {
    std::vector<const host::PinInfo*> inputs;
    for (const host::PinInfo& pin : i.module->Pins())
        // With two threads the host tells the GUI object of a GUI pin set here
        // on the GUI thread, by its next PumpGui.
        if (pin.slot >= 0 && pin.IsInput() && !IsSampleLink(pin))
            inputs.push_back(&pin);
    if (inputs.empty()) return;
    const host::PinInfo& pin = *Rand().Pick(inputs);
    const PinValue value = ValueFor(pin, Rand());
    // The second draw happens only when the first fails, so the shares are 70 % a single change,
    // 15 % static and 15 % streaming.
    const int32_t status = Rand().Chance(70) ? PS_ONE_CHANGE : Rand().Chance(50) ? PS_STATIC : PS_STREAMING;
    Log("at clock " + std::to_string(clock) + " set " + Who(i) + " slot " + std::to_string(pin.slot) + " \"" +
        pin.label + "\" to " + value.Shown(pin.datatype) + ", status " + std::to_string(status));
    // The flag is never set again in this case, since a module may hold an extreme value in a
    // filter or delay long after the input has changed.
    if (!value.finite || value.huge || MayDiverge(i.name, pin, value)) i.finiteInputs = false;
    if (pin.datatype == DT_STRING) {
        i.module->SetInputTextAt(clock, pin.slot, value.text, status);
    } else if (pin.datatype == DT_FSAMPLE && Rand().Chance(30)) {
        // A stream: a ramp or noise at the value's scale, or the raw value.
        const double scale = value.finite ? value.number : 1.0;
        const uint32_t shape = Rand().Below(2);
        // The lambda copies scale and shape because the host calls it during later runs, when the
        // locals here are gone.
        i.module->SetStreamAt(clock, pin.slot, [scale, shape](uint32_t now) {
            // Both shapes depend on the sample time alone, so they repeat on replay whatever the
            // block size. The ramp rises over 1000 samples from -scale through 0 at 500 to 0.998
            // scale. The noise scrambles the time by a wrapping multiplication and reduces it to
            // 2001 steps from -scale to scale.
            return static_cast<float>(shape == 0 ? scale * ((now % 1000) / 500.0 - 1.0)
                                                 : scale * (((now * 2654435761u) >> 16) % 2001 / 1000.0 - 1.0));
        }, PS_STREAMING);
    } else if (pin.datatype == DT_FSAMPLE) {
        uint32_t bits = value.bits;
        // Patterns such as NaN payloads and -0 go out untouched; other values are first narrowed
        // to float. Even 3e38 still fits, as the largest float is about 3.4e38.
        if (!value.useBits) {
            const float f = static_cast<float>(value.number);
            std::memcpy(&bits, &f, sizeof bits);
        }
        i.module->SetInputBitsAt(clock, pin.slot, bits, status);
    } else {
        i.module->SetInputAt(clock, pin.slot, value.number, status);
    }
}

// Sets a random GUI pin, either as a change the module is told of (notify) or as a stored value
// put back before the GUI starts. Stored values may go to any GUI pin; with notify an output pin
// is a candidate only one time in ten.
void Case::SetGuiPin(Instance& i, bool notify) {
    std::vector<const host::PinInfo*> pins;
    for (const host::PinInfo& pin : i.module->Pins())
        if (pin.IsGuiPin() && (pin.IsInput() || !notify || Rand().Chance(10))) pins.push_back(&pin);
    if (pins.empty()) return;
    const host::PinInfo& pin = *Rand().Pick(pins);
    const PinValue value = ValueFor(pin, Rand());
    Log(std::string(notify ? "GUI pin " : "stored GUI pin ") + std::to_string(pin.index) + " \"" + pin.label +
        "\" of " + Who(i) + " = " + value.Shown(pin.datatype));
    if (!value.finite || value.huge || MayDiverge(i.name, pin, value)) i.finiteInputs = false;
    switch (pin.datatype) {
    case DT_STRING: i.module->SetGuiText(pin.index, value.text, notify); break;
    case DT_FLOAT32:
    case DT_FSAMPLE: i.module->SetGuiFloat(pin.index, static_cast<float>(value.number), notify); break;
    default: {
        const double n = value.number;
        // Clamped before the cast, because converting a double outside the int32 range is
        // undefined: 3e9 becomes INT32_MAX.
        const int32_t v = n >= 2147483647.0 ? INT32_MAX : n <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(n);
        i.module->SetGuiInt(pin.index, v, notify);
        break;
    }
    }
}

void Case::Draw(Instance& i) {
    SEDrawArea& area = i.module->DrawArea();
    const int32_t width = i.module->PanelWidth() > 0 ? i.module->PanelWidth() : 200;
    const int32_t height = i.module->PanelHeight() > 0 ? i.module->PanelHeight() : 100;
    // "Without an area": a record of no size; the host always passes one.
    const bool empty = Rand().Chance(20);
    // Only the area record is emptied. The target below keeps its full size, so drawing that
    // ignores the record still has a surface.
    area.width = empty ? 0 : width;
    area.height = empty ? 0 : height;
    Log("paint " + Who(i) + (empty ? " with an empty area" : " with its area " + std::to_string(width) + "x" +
                                                                 std::to_string(height)));
    host::DrawTarget target(width, height);
    i.module->Draw(target.Dc());
#if !defined(_WIN32)
    platform::recording::ClearCalls();
#endif
}

// Performs one GUI-side action, by tenths: 2 paint, 3 pointer, 2 idle ticks, 1 delivery of
// traffic, 1 new echo mode, 1 shutdown or restart of the GUI object. Both Step and the GUI side of
// TwoThreads use it.
void Case::GuiAction(Instance& i) {
    const uint32_t kind = Rand().Below(10);
    const int32_t width = i.module->PanelWidth() > 0 ? i.module->PanelWidth() : 200;
    const int32_t height = i.module->PanelHeight() > 0 ? i.module->PanelHeight() : 100;
    if (kind <= 1) {
        Draw(i);
    } else if (kind <= 4) {
        static const std::vector<int32_t> kKeys = {0, 0, 4, 8, 12, 1, 2, 16, 0x7FFFFFFF};
        const int32_t keys = Rand().Pick(kKeys);
        // Reaches 40 units beyond the panel on every side, so negative and outside positions occur
        // too.
        const int32_t x = Rand().Between(-40, width + 40), y = Rand().Between(-40, height + 40);
        const char* names[] = {"down", "move", "up"};
        // Drawn without regard to earlier events, so an "up" may come without a "down" and a
        // "down" may never be released.
        const uint32_t which = Rand().Below(3);
        Log(std::string("pointer ") + names[which] + " on " + Who(i) + " at " + std::to_string(x) + "," +
            std::to_string(y) + " keys " + std::to_string(keys));
        if (which == 0) i.module->PointerDown(x, y, keys);
        else if (which == 1) i.module->PointerMove(x, y, keys);
        else i.module->PointerUp(x, y, keys);
    } else if (kind <= 6) {
        const int32_t ticks = Rand().Between(1, 30);
        Log("up to " + std::to_string(ticks) + " idle ticks to " + Who(i));
        i.module->RunIdleTicks(ticks);
    } else if (kind == 7) {
        Log("deliver the GUI traffic of " + Who(i));
        i.module->PumpGui();
    } else if (kind == 8) {
        const host::EchoMode echo = Rand().Pick(EchoModes());
        Log(std::string("writes of ") + Who(i) + " now reported " + EchoName(echo));
        i.module->SetEchoMode(echo);
    } else if (m_twoThreads) {
        // Objects are created and deleted only while one thread runs.
        Log("deliver the GUI traffic of " + Who(i));
        i.module->PumpGui();
    } else {
        // Toggles the GUI object: one draw removes it, the next on the same instance starts a
        // fresh one. In between, the DSP object keeps running alone.
        if (i.module->Gui() != nullptr) {
            Log("shut down the GUI object of " + Who(i));
            i.module->ShutdownGui();
        } else {
            Log("start a new GUI object of " + Who(i) + " (restored)");
            i.module->StartGui(true);
        }
    }
}

// A stretch of the case with the DSP side on a thread of its own, as a host
// runs it: inputs and runs there, GUI commands and pin changes here, at once.
void Case::TwoThreads() {
    const int32_t steps = Rand().Between(10, 40);
    // Both seeds are taken from the case's generator before the thread starts. Each side's choices
    // therefore replay, although the interleaving of the two may differ from run to run.
    Random dspRandom(Rand().Next());
    Random guiRandom(Rand().Next());
    Log("two threads from here: " + std::to_string(steps) + " actions on each side, the DSP side's on a thread of its "
        "own (the two sides' actions interleave in this list as they happened)");
    // Switched on before the thread exists and off after it is joined, so neither flag changes
    // while both sides run.
    m_host->SetTwoThreads(true);
    m_twoThreads = true;
    auto dspSide = [this, steps, &dspRandom] {
        ActionLog::OnSecondThread();
        t_random = &dspRandom;
        for (int32_t n = 0; n < steps; ++n) {
            ActionScope scope;
            Instance& i = AnyInstance();
            if (Rand().Chance(50)) {
                SetDspInput(i, m_host->Clock() + Rand().Below(static_cast<uint32_t>(m_host->BlockSize()) + 1));
            } else {
                RunSamples(static_cast<uint32_t>(Rand().Between(1, 2 * m_host->BlockSize() + 1)));
            }
        }
        // Needed for the one-thread run, where this is the calling thread and the pointer would
        // otherwise outlast its use here.
        t_random = nullptr;
    };
    // --one-thread: the same actions, the DSP side's first, for telling a
    // race from a fault of the actions themselves.
    std::thread dsp;
    if (m_settings.oneThread) dspSide();
    else dsp = std::thread(dspSide);
    t_random = &guiRandom;
    for (int32_t n = 0; n < steps; ++n) {
        ActionScope scope;
        Instance& i = AnyInstance();
        if (Rand().Chance(40)) SetGuiPin(i, true);
        else GuiAction(i);
    }
    t_random = nullptr;
    // The thread uses dspRandom and steps from this frame, so it must end before the function
    // returns. In a one-thread run there is nothing to join.
    if (dsp.joinable()) dsp.join();
    m_twoThreads = false;
    m_host->SetTwoThreads(false);
    Log("one thread again: the GUI side's traffic delivered");
    // Runs no samples. With m_twoThreads now false, the CheckOutputs that follows also covers the
    // GUI records, which the DSP side had to skip.
    m_host->Run(0);
    CheckOutputs();
}

// Empties a random slot of the sample server one time in five, otherwise loads it with noise of
// random length, format, mode and rate. Setup calls it to fill the server, Step to change slots
// while modules may be playing them.
void Case::SampleAction() {
    const int32_t slot = Rand().Below(4);
    const uint32_t kind = Rand().Below(5);
    if (kind == 0) {
        Log("server empties slot " + std::to_string(slot));
        m_server->Unload(slot);
        return;
    }
    const int32_t frames = Rand().Chance(10) ? 1 : Rand().Between(1, 5000);
    const bool stereo = Rand().Chance(40);
    const bool wide = Rand().Chance(50);
    static const std::vector<uint32_t> kModes = {sample::kPlayModeEnd, 0u, 1u, 2u, 3u, 0x10u, 0x20u, 0x100u};
    const uint32_t mode = Rand().Pick(kModes);
    const float rateFactor = Rand().Chance(80) ? 1.0f : static_cast<float>(Rand().Unit() * 4.0);
    Log("server loads slot " + std::to_string(slot) + ": " + std::to_string(frames) + " frames, " +
        (stereo ? "stereo, " : "mono, ") + (wide ? "float" : "16-bit") + ", mode bits " + std::to_string(mode) +
        ", rate factor " + std::to_string(rateFactor));
    if (wide) {
        std::vector<float> left(static_cast<size_t>(frames)), right;
        for (float& v : left) v = static_cast<float>(Rand().Unit() * 2.0 - 1.0);
        // The right channel is the left one reversed: equal in length but different in content.
        if (stereo) right.assign(left.rbegin(), left.rend());
        m_server->LoadFloat(slot, left, right, mode, rateFactor);
    } else {
        std::vector<int16_t> left(static_cast<size_t>(frames)), right;
        for (int16_t& v : left) v = static_cast<int16_t>(Rand().Between(-32768, 32767));
        if (stereo) right.assign(left.rbegin(), left.rend());
        m_server->LoadInt16(slot, left, right, mode, rateFactor);
    }
    if (Rand().Chance(50)) {
        // Each pair is sorted before use, so start never exceeds end and all points lie within the
        // frames. The loop is drawn independently and may fall outside the played part: with 100
        // frames, points 10 to 40 may come with a loop 60 to 90. A single frame gives 0
        // throughout.
        const int32_t a = Rand().Between(0, frames - 1), b = Rand().Between(0, frames - 1);
        const int32_t c = Rand().Between(0, frames - 1), d = Rand().Between(0, frames - 1);
        Log("server sets the points of slot " + std::to_string(slot) + " to " + std::to_string(std::min(a, b)) + ", " +
            std::to_string(std::max(a, b)) + ", loop " + std::to_string(std::min(c, d)) + ", " +
            std::to_string(std::max(c, d)));
        m_server->SetPoints(slot, std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d));
        m_server->Announce();
    }
}

void Case::RunSamples(uint32_t samples) {
    Log("run " + std::to_string(samples) + " samples");
    m_host->Run(samples);
    // Checked after each run, before another can replace the output it left.
    CheckOutputs();
}

void Case::CheckOutputs() {
    for (Instance& i : m_instances) {
        for (const host::PinInfo& pin : i.module->Pins()) {
            // The finite check applies while the instance has had only ordinary inputs; the text
            // and request limits below hold whatever it was given.
            if (pin.slot >= 0 && pin.datatype == DT_FSAMPLE && pin.direction == DR_OUT && i.finiteInputs) {
                const std::vector<float>& out = i.module->Output(pin.slot);
                for (size_t n = 0; n < out.size(); ++n) {
                    if (std::isfinite(out[n])) continue;
                    Finding("output \"" + pin.label + "\" (slot " + std::to_string(pin.slot) + ") of " + Who(i) +
                            " holds " + std::to_string(out[n]) + " from finite inputs, " + std::to_string(n) +
                            " samples into the last run");
                    // Also ends the check for the instance's other outputs, which are likely to
                    // show the same fault.
                    i.finiteInputs = false;  // reported once
                    break;
                }
            }
            if (m_twoThreads) continue;  // the GUI side's records belong to the other thread
            if (pin.IsGuiPin() && pin.datatype == DT_STRING && i.module->GuiText(pin.index).size() > kTextLimit)
                Finding("GUI text pin \"" + pin.label + "\" of " + Who(i) + " holds " +
                        std::to_string(i.module->GuiText(pin.index).size()) + " bytes");
            if (pin.slot >= 0 && pin.datatype == DT_STRING && pin.direction == DR_OUT &&
                i.module->OutputText(pin.slot).size() > kTextLimit)
                Finding("output text \"" + pin.label + "\" of " + Who(i) + " holds " +
                        std::to_string(i.module->OutputText(pin.slot).size()) + " bytes");
        }
        // Requests per run: a module that floods its host.
        if (i.module->DspRequests().size() > 200000 || i.module->Statuses().size() > 200000 ||
            (!m_twoThreads && i.module->GuiRequests().size() > 200000))
            Finding(Who(i) + " sent " + std::to_string(i.module->DspRequests().size()) + " DSP and " +
                    std::to_string(i.module->GuiRequests().size()) + " GUI requests in one action");
        // Starts the records afresh, so the request counts above cover what came since the
        // previous check and no output is examined twice.
        i.module->ClearRecords();
    }
}

}  // namespace

// Builds the Case, plays it and returns its number of findings; nothing of it is kept for the next
// case.
int RunCase(const CaseSettings& settings, const std::string& module, uint32_t index) {
    return Case(settings, module, index).Run();
}

}  // namespace stress
