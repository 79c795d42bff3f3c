// Patch lines (words separated by spaces; '#' starts a comment):
//   rate <Hz> | block <samples>
//   module <name> <plug-in>          place a module (its DSP object)
//   start <name>                     start its DSP object
//   gui <name>                       create and start its GUI object
//   set <name> <slot> <value> [at <clock>]
//   pulses <name> <slot> <period> <width> [at <clock>]   a streaming square wave, 1.0 high
//   impulse <name> <slot> [at <clock>]                    one sample of 1.0, then 0
//   guitext <name> <pin> <text...> | guiint <name> <pin> <value>
//   run <samples>
//   print <name> <slot> <first> <step> <count>   recorded output samples
//   statuses <name> <slot>                       reported statuses with their clocks
//   show <name> <pin>...                         GUI pin values and texts
//   say <text...>
#include "patch_runner.h"

#include <cmath>
#include <iomanip>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "host.h"

namespace host {

namespace {

class PatchRun {
public:
    explicit PatchRun(std::ostream& out) : m_out(out) {}

    // Carries out one line's words; an error text when it cannot.
    std::string Line(const std::vector<std::string>& w) {
        const std::string& verb = w[0];
        if (verb == "rate" && w.size() == 2) return Configure(std::stof(w[1]), m_blockSize);
        if (verb == "block" && w.size() == 2) return Configure(m_sampleRate, std::stoi(w[1]));
        if (verb == "say") {
            m_out << Rest(w, 1) << "\n";
            return "";
        }
        if (verb == "run" && w.size() == 2) {
            Patch().Run(static_cast<uint32_t>(std::stoul(w[1])));
            return "";
        }
        if (verb == "module" && w.size() == 3) {
            m_modules[w[1]] = &Patch().Add(w[2]);
            return "";
        }
        if (w.size() < 2) return "incomplete line";
        auto found = m_modules.find(w[1]);
        if (found == m_modules.end()) return "no module named " + w[1];
        ModuleInstance& m = *found->second;
        if (verb == "start") {
            m.StartDsp();
            return "";
        }
        if (verb == "gui") {
            m.StartGui(false);
            return "";
        }
        if (w.size() < 3) return "incomplete line";
        const int32_t index = std::stoi(w[2]);
        if (verb == "set" && (w.size() == 4 || w.size() == 6)) {
            m.SetInputAt(At(w, 4), index, std::stod(w[3]));
            return "";
        }
        if (verb == "pulses" && (w.size() == 5 || w.size() == 7)) {
            const uint32_t period = static_cast<uint32_t>(std::stoul(w[3]));
            const uint32_t width = static_cast<uint32_t>(std::stoul(w[4]));
            const uint32_t from = At(w, 5);
            if (period == 0) return "a period of 0";
            m.SetStreamAt(from, index, [=](uint32_t clock) { return (clock - from) % period < width ? 1.0f : 0.0f; });
            return "";
        }
        if (verb == "impulse" && (w.size() == 3 || w.size() == 5)) {
            m.SetSamplesAt(At(w, 3), index, {1.0f, 0.0f});
            return "";
        }
        if (verb == "guitext" && w.size() >= 3) {
            m.SetGuiText(index, Rest(w, 3));
            return "";
        }
        if (verb == "guiint" && w.size() == 4) {
            m.SetGuiInt(index, std::stoi(w[3]));
            return "";
        }
        if (verb == "print" && w.size() == 6) return Print(w[1], m, index, std::stoul(w[3]), std::stoul(w[4]), std::stoul(w[5]));
        if (verb == "statuses" && w.size() == 3) {
            m_out << w[1] << " \"" << m.PinOfSlot(index).label << "\" statuses:";
            for (const StatusReport& report : m.StatusesOf(index))
                m_out << " " << report.status << "@" << report.clock << "=" << ValueText(m.PinOfSlot(index), report);
            m_out << "\n";
            return "";
        }
        if (verb == "show") {
            for (size_t k = 2; k < w.size(); ++k) {
                const int32_t pin = std::stoi(w[k]);
                if (pin < 0 || pin >= static_cast<int32_t>(m.Pins().size())) return "no pin " + w[k];
                m_out << w[1] << " \"" << m.Pin(pin).label << "\" = ";
                if (m.Pin(pin).datatype == DT_STRING) m_out << "\"" << m.GuiText(pin) << "\"\n";
                else if (m.Pin(pin).datatype == DT_FLOAT32) m_out << m.GuiFloat(pin) << "\n";
                else m_out << m.GuiInt(pin) << "\n";
            }
            return "";
        }
        return "unknown or malformed line";
    }

private:
    Host& Patch() {
        if (!m_host) m_host.reset(new Host(m_sampleRate, m_blockSize));
        return *m_host;
    }

    std::string Configure(float sampleRate, int32_t blockSize) {
        if (m_host) return "rate and block come before the first module";
        if (!(sampleRate > 0.0f) || blockSize < 1 || blockSize > kMaxBlockSize) return "rate or block out of range";
        m_sampleRate = sampleRate;
        m_blockSize = blockSize;
        return "";
    }

    uint32_t At(const std::vector<std::string>& w, size_t position) {
        if (w.size() > position + 1 && w[position] == "at") return static_cast<uint32_t>(std::stoul(w[position + 1]));
        return Patch().Clock();
    }

    static std::string Rest(const std::vector<std::string>& w, size_t from) {
        std::string text;
        for (size_t k = from; k < w.size(); ++k) text += (k > from ? " " : "") + w[k];
        return text;
    }

    static std::string ValueText(const PinInfo& pin, const StatusReport& report) {
        std::ostringstream text;
        if (pin.datatype == DT_FSAMPLE || pin.datatype == DT_FLOAT32) text << report.Float();
        else text << report.Int();
        return text.str();
    }

    std::string Print(const std::string& name, ModuleInstance& m, int32_t slot, size_t first, size_t step, size_t count) {
        const std::vector<float>& samples = m.Output(slot);
        m_out << name << " \"" << m.PinOfSlot(slot).label << "\" from sample " << first << " every " << step << ":";
        for (size_t k = 0; k < count && first + k * step < samples.size(); ++k)
            m_out << " " << std::setprecision(4) << samples[first + k * step];
        m_out << "\n";
        return "";
    }

    std::ostream& m_out;
    float m_sampleRate = 44100.0f;
    int32_t m_blockSize = 64;
    std::unique_ptr<Host> m_host;
    std::map<std::string, ModuleInstance*> m_modules;
};

}  // namespace

bool RunPatch(std::istream& patch, std::ostream& out, std::string* error) {
    PatchRun run(out);
    std::string line;
    for (int number = 1; std::getline(patch, line); ++number) {
        const size_t comment = line.find('#');
        if (comment != std::string::npos) line.erase(comment);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        std::string problem;
        try {
            problem = run.Line(w);
        } catch (const std::exception& e) {
            problem = e.what();
        }
        if (!problem.empty()) {
            if (error) *error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    return true;
}

}  // namespace host
