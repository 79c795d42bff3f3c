// Patch lines (words separated by spaces; '#' starts a comment; a line ending
// in a backslash goes on in the next):
//   rate <Hz> | block <samples>
//   module <name> <plug-in>          place a module (its DSP object)
//   start <name>                     start its DSP object
//   gui <name>                       create and start its GUI object
//   set <name> <slot> <value> [at <clock>]   (everywhere: at +<samples> counts from now)
//   pulses <name> <slot> <period> <width> [at <clock>]   a streaming square wave, 1.0 high
//   impulse <name> <slot> [at <clock>]                    one sample of 1.0, then 0
//   guitext <name> <pin> <text...> | guiint <name> <pin> <value>
//   run <samples>
//   print <name> <slot> <first> <step> <count>   recorded output samples
//   statuses <name> <slot>                       reported statuses with their clocks
//   show <name> <pin>...                         GUI pin values and texts
//   say <text...>
// Sound and pictures:
//   sample <index> <file.wav> [loop <start %> <end %>]
//                                    the host's sample server loads a WAV file into
//                                    slot index (0-254, "Sample #" 1-255), whole
//                                    sample; with loop, play mode Loop/Rel over that part,
//                                    its points snapped to zero crossings
//   link <name> <slot>               wires a module's link input to the sample server
//   write <file.wav> <name> <slot> [<name> <slot>]
//                                    recorded audio outputs (one or two channels) as a
//                                    16-bit WAV file at the patch's rate
//   tone <file.wav> <Hz> <name> <slot> [<Hz> <name> <slot>]
//                                    a sine of that frequency shaped by each recorded
//                                    output (their product), one channel each
//   panel <plug-in> <image> [option or pin=value]...   (plug-in named as for module)
//                                    the plug-in's panel as the host program's panel
//                                    mode paints it (see panel.h), on a host of its own;
//                                    double quotes keep spaces in a word
#include "patch_runner.h"

#include <cmath>
#include <iomanip>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "float_to_int.h"
#include "host.h"
#include "panel.h"
#include "plugin_library.h"
#include "sample_server.h"
#include "sample_slot.h"
#include "wav_file.h"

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
        if (verb == "sample" && (w.size() == 3 || w.size() == 6)) return Sample(w);
        if (verb == "panel" && w.size() >= 3) {
            std::string problem;
            if (!WritePanel(PluginPath(w[1]), w[2], std::vector<std::string>(w.begin() + 3, w.end()), &problem))
                return problem;
            return "";
        }
        if (verb == "write" && (w.size() == 4 || w.size() == 6)) return Write(w, false);
        if (verb == "tone" && (w.size() == 5 || w.size() == 8)) return Write(w, true);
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
        if (verb == "link" && w.size() == 3) {
            if (!m_server) return "no sample loaded yet";
            m_server->Connect(m, std::stoi(w[2]));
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

    // "at <clock>", or "at +<samples>" counted from the current clock; now without either.
    uint32_t At(const std::vector<std::string>& w, size_t position) {
        if (w.size() > position + 1 && w[position] == "at") {
            const std::string& when = w[position + 1];
            if (!when.empty() && when[0] == '+')
                return Patch().Clock() + static_cast<uint32_t>(std::stoul(when.substr(1)));
            return static_cast<uint32_t>(std::stoul(when));
        }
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

    std::string Sample(const std::vector<std::string>& w) {
        const int32_t index = std::stoi(w[1]);
        if (index < 0 || index >= sample::kSlotCount) return "a sample slot from 0 to 254";
        if (!m_server) m_server.reset(new SampleServer());
        std::string problem;
        if (m_server->LoadWav(index, w[2], m_sampleRate, &problem) < 0) return problem;
        if (w.size() == 3) return "";
        if (w[3] != "loop") return "sample <index> <file.wav> [loop <start %> <end %>]";
        const double from = std::stod(w[4]), to = std::stod(w[5]);
        if (!(0.0 <= from && from < to && to <= 100.0)) return "a loop from 0 to 100 %, start before end";
        // A reload of the same contents with its loop, so readers see a new serial.
        const int32_t frames = m_server->Slot(index).frames;
        const auto element = [frames](double percent) { return SaturatingTruncate(frames * percent / 100.0); };
        m_server->BeginLoad(index);
        m_server->SetPoints(index, 0, frames, element(from), element(to));
        sample::SampleSlot& slot = m_server->Slot(index);
        slot.mode_bits = (slot.mode_bits & ~0xFFFFu) | sample::kPlayModeLoopRelease | 1u << 8;  // zero-cross snap
        m_server->FinishLoad(index);
        return "";
    }

    // write: the outputs as they are; tone: each a sine's amplitude.
    std::string Write(const std::vector<std::string>& w, bool tone) {
        const size_t perChannel = tone ? 3 : 2;
        std::vector<std::vector<float>> channels;
        for (size_t at = 2; at + perChannel <= w.size(); at += perChannel) {
            const double hz = tone ? std::stod(w[at]) : 0.0;
            const size_t name = tone ? at + 1 : at;
            auto found = m_modules.find(w[name]);
            if (found == m_modules.end()) return "no module named " + w[name];
            std::vector<float> samples = found->second->Output(std::stoi(w[name + 1]));
            if (tone)
                for (size_t n = 0; n < samples.size(); ++n) {
                    const double phase = kTwoPi * hz * static_cast<double>(n) / m_sampleRate;
                    samples[n] = static_cast<float>(samples[n] * std::sin(phase));
                }
            channels.push_back(std::move(samples));
        }
        if (channels.size() == 2 && channels[0].size() != channels[1].size()) {
            const size_t frames = std::min(channels[0].size(), channels[1].size());
            for (std::vector<float>& channel : channels) channel.resize(frames);
        }
        std::string problem;
        if (!WriteWav(w[1], static_cast<uint32_t>(m_sampleRate), channels, &problem)) return problem;
        return "";
    }

    static constexpr double kTwoPi = 6.283185307179586476925;

    std::ostream& m_out;
    float m_sampleRate = 44100.0f;
    int32_t m_blockSize = 64;
    std::unique_ptr<SampleServer> m_server;  // before the host: the modules keep its table's address until they go
    std::unique_ptr<Host> m_host;
    std::map<std::string, ModuleInstance*> m_modules;
};

// Words as the shell would split them for a command line: a double-quoted
// part keeps its spaces ("17=Liberation Sans" or 17="Liberation Sans").
std::vector<std::string> QuotedWords(const std::string& line) {
    std::vector<std::string> w;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord) w.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) w.push_back(word);
    return w;
}

}  // namespace

bool RunPatch(std::istream& patch, std::ostream& out, std::string* error) {
    PatchRun run(out);
    std::string line, part;
    for (int number = 1, next = 1; std::getline(patch, line); number = ++next) {
        const auto withoutComment = [](std::string& text) {
            const size_t comment = text.find('#');
            if (comment != std::string::npos) text.erase(comment);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
        };
        withoutComment(line);
        // A line ending in a backslash goes on in the next one.
        while (!line.empty() && line.back() == '\\' && std::getline(patch, part)) {
            ++next;
            line.back() = ' ';
            withoutComment(part);
            line += part;
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if (w[0] == "panel") w = QuotedWords(line);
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
