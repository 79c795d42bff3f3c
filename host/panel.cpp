/*
 * Turns a list of command words into a picture of one plug-in's panel. WritePanel places the
 * module on a host of its own, and Parse checks the words against the module's pins before either
 * object is started. The GUI values are then set and the panel is painted once; if the DSP side is
 * wanted, it runs afterwards and repaints the same target on request. WriteImage saves whatever
 * was painted last. Failures come back as false with a text in error, including exceptions thrown
 * on the way.
 */
#include "panel.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <set>

#include "draw_target.h"
#include "host.h"
#include "sample_server.h"

namespace host {
namespace {

constexpr uint32_t kDefaultRun = 4410;  // a tenth of a second at the host's rate

// The whole text must be a number: "12x" leaves end at the x and fails. Empty text is refused
// first, since strtol would stop at its terminator and pass it as 0. An overflowing number becomes
// LONG_MAX or LONG_MIN, which the range checks in Parse turn away.
bool ParseInteger(const std::string& text, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

// Same rule with strtod, so fractions and exponents such as 1e-3 pass too.
bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Holds the pin's index, not its slot. The value stays text because its reading depends on the
// pin's type, which ReadValue looks up later.
struct Assignment {
    int32_t pin;
    std::string value;
};

struct PanelRequest {
    int32_t width = 0, height = 0;  // 0: the panel's own size
    bool dsp = false;
    // A pin index, or -1 when no sample server is wanted.
    int32_t linkPin = -1;
    std::string wavPath;
    uint32_t runSamples = kDefaultRun;
    std::vector<Assignment> gui, dspInputs;
};

// Needs the module because a pin's kind decides which list its assignment joins. Stops at the
// first bad word, leaving the request partly filled. A repeated option overrides the earlier one;
// repeated assignments are all kept and applied in order.
bool Parse(const ModuleInstance& module, const std::vector<std::string>& words, PanelRequest* request,
           std::string* error) {
    for (size_t k = 0; k < words.size(); ++k) {
        const std::string& word = words[k];
        const bool hasNext = k + 1 < words.size();
        long number = 0;
        if (word == "--dsp") {
            request->dsp = true;
        } else if (word == "--size") {
            // A missing word becomes empty text, which has no x and fails below. "320x200" splits
            // at position 3 into 320 and 200; "320x200x2" fails because "200x2" is not a whole
            // number.
            const std::string size = hasNext ? words[++k] : "";
            const size_t x = size.find('x');
            long width = 0, height = 0;
            if (x == std::string::npos || !ParseInteger(size.substr(0, x), &width) ||
                !ParseInteger(size.substr(x + 1), &height) || width < 1 || height < 1 || width > 4096 ||
                height > 4096) {
                *error = "--size takes <width>x<height>, 1 to 4096 pixels each";
                return false;
            }
            request->width = static_cast<int32_t>(width);
            request->height = static_cast<int32_t>(height);
        } else if (word == "--run") {
            // hasNext is tested first, so k never moves past the last word. A run of 0 is accepted
            // and keeps only the first painting.
            if (!hasNext || !ParseInteger(words[++k], &number) || number < 0 || number > 100000000) {
                *error = "--run takes a number of samples";
                return false;
            }
            request->runSamples = static_cast<uint32_t>(number);
        } else if (word == "--wav") {
            if (k + 2 >= words.size() || !ParseInteger(words[k + 1], &number) || number < 0 ||
                number >= static_cast<long>(module.Pins().size())) {
                *error = "--wav takes a pin and a WAV file";
                return false;
            }
            const PinInfo& pin = module.Pin(static_cast<int32_t>(number));
            if (pin.slot < 0 || pin.IsGuiPin() || !pin.IsInput() || pin.datatype != DT_FSAMPLE) {
                *error = "--wav: pin " + words[k + 1] + " (\"" + pin.label + "\") is not a DSP audio input";
                return false;
            }
            request->linkPin = pin.index;
            request->wavPath = words[k + 2];
            request->dsp = true;
            k += 2;
        } else {
            // Splits at the first equals sign, so "17=a=b" gives pin 17 the text "a=b". "=5" fails
            // on its empty pin number.
            const size_t equals = word.find('=');
            if (equals == std::string::npos || !ParseInteger(word.substr(0, equals), &number) || number < 0 ||
                number >= static_cast<long>(module.Pins().size())) {
                *error = "not an option or a pin assignment: " + word;
                return false;
            }
            const PinInfo& pin = module.Pin(static_cast<int32_t>(number));
            const Assignment assignment{pin.index, word.substr(equals + 1)};
            if (pin.IsGuiPin()) {
                request->gui.push_back(assignment);
            } else if (pin.slot >= 0 && pin.IsInput()) {
                request->dspInputs.push_back(assignment);
                request->dsp = true;
            } else {
                *error = "pin " + std::to_string(pin.index) + " (\"" + pin.label + "\") is an output: " + word;
                return false;
            }
        }
    }
    return true;
}

// Only the two float types accept fractions; "2.5" for any other type is refused. Text pins must
// be handled by the caller beforehand.
bool ReadValue(const PinInfo& pin, const std::string& value, double* number, std::string* error) {
    long integer = 0;
    if (pin.datatype == DT_FLOAT32 || pin.datatype == DT_FSAMPLE) {
        if (ParseNumber(value, number)) return true;
        *error = "not a number for pin " + std::to_string(pin.index) + ": " + value;
    } else if (ParseInteger(value, &integer)) {
        *number = static_cast<double>(integer);
        return true;
    } else {
        *error = "not an integer for pin " + std::to_string(pin.index) + ": " + value;
    }
    return false;
}

bool AssignGui(ModuleInstance& module, const Assignment& assignment, std::string* error) {
    const PinInfo& pin = module.Pin(assignment.pin);
    if (pin.datatype == DT_STRING) {
        module.SetGuiText(pin.index, assignment.value);
        return true;
    }
    double number = 0.0;
    if (!ReadValue(pin, assignment.value, &number, error)) return false;
    if (pin.datatype == DT_FLOAT32 || pin.datatype == DT_FSAMPLE)
        module.SetGuiFloat(pin.index, static_cast<float>(number));
    else
        module.SetGuiInt(pin.index, static_cast<int32_t>(number));
    return true;
}

// Addresses the pin by slot, where AssignGui uses the pin index.
bool AssignDsp(ModuleInstance& module, const Assignment& assignment, std::string* error) {
    const PinInfo& pin = module.Pin(assignment.pin);
    if (pin.datatype == DT_STRING) {
        module.SetInputText(pin.slot, assignment.value);
        return true;
    }
    double number = 0.0;
    if (!ReadValue(pin, assignment.value, &number, error)) return false;
    module.SetInput(pin.slot, number);
    return true;
}

bool WriteImage(const DrawTarget& target, const std::string& path, std::string* error) {
    // Only these two spellings select PNG; any other ending, even ".Png", gives a BMP file.
    const bool png = EndsWith(path, ".png") || EndsWith(path, ".PNG");
    if (png && !DrawTarget::WritesPng()) {
        *error = "PNG pictures come from the Windows build (GDI+'s encoder); this host writes .bmp files";
        return false;
    }
    if (png ? target.WritePng(path) : target.WriteBmp(path)) return true;
    *error = "cannot write " + path;
    return false;
}

}  // namespace

// error must point to a string, since it is written without a null check.
bool WritePanel(const std::string& pluginPath, const std::string& imagePath, const std::vector<std::string>& words,
                std::string* error) {
    try {
        // The server outlives the host: the module holds the table's address until it shuts down.
        std::unique_ptr<SampleServer> server;
        Host host;
        ModuleInstance& module = host.AddPath(pluginPath);
        // The DSP object goes first: a GUI object may free what the two share
        // only when it is the last of them (the waveform display's sample).
        struct Shutdown {
            ModuleInstance& module;
            // Declared after host, so it runs before host is destroyed, on early returns and
            // exceptions as well.
            ~Shutdown() {
                module.ShutdownDsp();
                module.ShutdownGui();
            }
        } shutdown{module};
        if ((module.Descriptor().guiFlags & GUI_FLAG_DRAWS) == 0) {
            *error = module.Library().Name() +
                     " has no drawing GUI (its descriptor does not set GUI_FLAG_DRAWS): there is no panel to paint";
            return false;
        }
        PanelRequest request;
        if (!Parse(module, words, &request, error)) return false;

        module.StartGui(false);
        for (const Assignment& assignment : request.gui)
            if (!AssignGui(module, assignment, error)) return false;
        module.PumpGui();
        // Overrides the size after the GUI object has started, so that a size it asks for while
        // starting does not replace the requested one.
        if (request.width > 0) module.DrawArea() = SEDrawArea{request.width, request.height};
        // A copy: the picture keeps this size even if the panel's area changes during the run.
        const SEDrawArea area = module.DrawArea();
        DrawTarget target(area.width, area.height);
        module.ResetRedrawRequests();
        module.Draw(target.Dc());

        if (request.dsp) {
            std::set<int32_t> connected;
            // Assignments hold pin indexes but connections go by slot, so the indexes are
            // translated here.
            for (const Assignment& assignment : request.dspInputs) connected.insert(module.Pin(assignment.pin).slot);
            if (request.linkPin >= 0) connected.insert(module.Pin(request.linkPin).slot);
            for (const PinInfo& pin : module.Pins())
                if (pin.slot >= 0 && !pin.IsGuiPin() && pin.IsInput())
                    module.SetConnected(pin.slot, connected.count(pin.slot) != 0);
            if (request.linkPin >= 0) {
                server.reset(new SampleServer());
                if (server->LoadWav(0, request.wavPath, host.SampleRate(), error) < 0) return false;
            }
            module.StartDsp();
            // Input values follow StartDsp and precede the first Run.
            for (const Assignment& assignment : request.dspInputs)
                if (!AssignDsp(module, assignment, error)) return false;
            if (server) server->Connect(module, module.Pin(request.linkPin).slot);
            // Block by block, as a host's GUI thread would follow its audio thread.
            const uint32_t block = static_cast<uint32_t>(host.BlockSize());
            for (uint32_t done = 0; done < request.runSamples;) {
                // The last block may be short: 4410 samples in blocks of 64 make 68 full blocks
                // and one of 58.
                const uint32_t length = std::min<uint32_t>(request.runSamples - done, block);
                host.Run(length);
                done += length;
                if (module.RedrawRequests() > 0) {
                    // Reset before painting, so a request made while drawing is kept for the check
                    // after the next block. Several requests within one block cost a single
                    // painting.
                    module.ResetRedrawRequests();
                    module.Draw(target.Dc());
                }
            }
        }
        return WriteImage(target, imagePath, error);
    } catch (const std::exception& failure) {
        *error = failure.what();
        return false;
    }
}

}  // namespace host
