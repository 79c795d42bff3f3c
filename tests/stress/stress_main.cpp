// The stress driver: every deliverable through the test host, in seeded
// random cases (rates, block sizes, pin values of every kind, events around
// sleep and wake, GUI commands under every way of reporting writes), then in
// create/destroy cycles. A finding is a crash, a sanitizer report, an action
// over the time limit, NaN or infinity on an audio output from finite
// inputs, unbounded output or memory; each prints the seed and the actions
// that reproduce it.
//
//   stress [--seed N] [--seconds S | --cases N] [--actions N] [--cycles N]
//          [--module NAME] [--case N] [--trace] [--limit-ms N] [--one-thread]
//
// --seconds spreads the time over the deliverables, each running cases until
// its share is used; --cases runs a fixed number per deliverable (the
// default, 20). --cycles is the number of create/destroy cycles per
// deliverable (default 1000; 0 for none). --one-thread runs the stretches of
// a case meant for two threads on one, the DSP side first (a race, or not).
// Without --module every deliverable
// runs in a process of its own, so a crash in one leaves the others to run.
//
// stress_pending.txt beside the driver names deliverables with a known fault
// not yet mended: they run, but their findings are reported as known and do
// not fail the run, and they join no other's case.
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "action_log.h"
#include "lifecycle.h"
#include "plugin_library.h"
#include "stress_case.h"

namespace {

struct Options {
    uint64_t seed = 1;
    double seconds = 0.0;
    uint32_t cases = 20;
    uint32_t actions = 60;
    uint32_t cycles = 1000;
    std::string module;
    int64_t onlyCase = -1;
    bool trace = false;
    bool oneThread = false;
    uint32_t limitMs = 2000;
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--trace") options->trace = true;
        else if (arg == "--one-thread") options->oneThread = true;
        else if (arg == "--seed" && hasValue) options->seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seconds" && hasValue) options->seconds = std::strtod(argv[++i], nullptr);
        else if (arg == "--cases" && hasValue) options->cases = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--actions" && hasValue) options->actions = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--cycles" && hasValue) options->cycles = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--module" && hasValue) options->module = argv[++i];
        else if (arg == "--case" && hasValue) options->onlyCase = std::strtoll(argv[++i], nullptr, 10);
        else if (arg == "--limit-ms" && hasValue) options->limitMs = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

std::vector<std::string> Deliverables() {
    std::vector<std::string> names;
    std::ifstream list(host::ExecutableFolder() + "deliverables.txt");
    std::string line;
    while (std::getline(list, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const size_t dot = line.rfind('.');
        if (!line.empty()) names.push_back(dot == std::string::npos ? line : line.substr(0, dot));
    }
    return names;
}

std::set<std::string> PendingModules() {
    std::set<std::string> names;
    std::ifstream list(host::ExecutableFolder() + "stress_pending.txt");
    std::string line;
    while (std::getline(list, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name;
        if (words >> name) names.insert(name);
    }
    return names;
}

std::string ExecutablePath() {
#if defined(_WIN32)
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
#else
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
#endif
}

// Runs the driver on one module in a process of its own; its exit code.
int RunIsolated(const std::string& module, int argc, char** argv) {
    std::string command = "\"" + ExecutablePath() + "\" --module \"" + module + "\"";
    for (int i = 1; i < argc; ++i) command += std::string(" \"") + argv[i] + "\"";
#if defined(_WIN32)
    command = "\"" + command + "\"";  // cmd /c takes the outer quotes off
#endif
    std::fflush(stdout);
    std::fflush(stderr);
    const int status = std::system(command.c_str());
#if defined(_WIN32)
    return status;
#else
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
#endif
}

std::string WindowsForm(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

void WriteWave(const std::filesystem::path& path, uint16_t channels, uint16_t bits, uint32_t frames) {
    std::ofstream out(path, std::ios::binary);
    auto u16 = [&](uint32_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8 & 0xFF)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    const uint32_t align = channels * bits / 8u, bytes = frames * align;
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16); u16(1); u16(channels); u32(44100); u32(44100 * align); u16(align); u16(bits);
    out << "data";
    u32(bytes);
    for (uint32_t i = 0; i < bytes; ++i) out.put(static_cast<char>((i * 7919u) >> 3));
}

// A folder for the file list and the display: WAV files, names with "=" and
// ",", a sub-folder.
std::string MakeFiles(std::string* wavePath) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(host::ExecutableFolder()) / "stress-files";
    std::error_code ignored;
    fs::create_directories(folder / "sub", ignored);
    WriteWave(folder / "a.wav", 1, 16, 3000);
    WriteWave(folder / "b.wav", 2, 24, 1000);
    WriteWave(folder / "Kick=7.wav", 1, 16, 10);
    WriteWave(folder / "c,d.wav", 2, 16, 10);
    WriteWave(folder / "sub" / "x.wav", 1, 32, 100);
    std::ofstream(folder / "notes.txt") << "not a wave";
    *wavePath = WindowsForm((folder / "a.wav").string());
    return WindowsForm(folder.string()) + "\\";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) return 2;
    stress::ActionLog::SetTrace(options.trace);
    stress::ActionLog::Install(options.limitMs);

    stress::CaseSettings settings;
    settings.seed = options.seed;
    settings.actions = options.actions;
    settings.oneThread = options.oneThread;
    const std::vector<std::string> all = Deliverables();
    if (all.empty()) {
        std::fprintf(stderr, "no deliverables.txt next to the driver\n");
        return 2;
    }
    const std::set<std::string> pending = PendingModules();
    for (const std::string& name : all)
        if (!pending.count(name)) settings.companions.push_back(name);

    if (options.module.empty()) {
#if !defined(_WIN32)
        // UBSan ends a process with its own exit, past the report of the
        // actions; aborting instead lets the driver print them.
        const char* ubsan = std::getenv("UBSAN_OPTIONS");
        const std::string ubsanOptions = std::string(ubsan ? ubsan : "print_stacktrace=1") + ":abort_on_error=1";
        setenv("UBSAN_OPTIONS", ubsanOptions.c_str(), 1);
#endif
        // Each deliverable in a process of its own, sharing the time.
        int failed = 0;
        for (const std::string& module : all) {
            const int code = RunIsolated(module, argc, argv);
            if (code == 0) continue;
            if (pending.count(module)) {
                std::printf("%-34s a known fault, not yet mended (exit %d): not counted\n",
                            module.c_str(), code);
            } else {
                std::printf("%-34s FAILED (exit %d), seed %llu\n", module.c_str(), code,
                            static_cast<unsigned long long>(options.seed));
                ++failed;
            }
        }
        std::printf("stress, seed %llu: %d deliverable(s) with findings\n",
                    static_cast<unsigned long long>(options.seed), failed);
        return failed == 0 ? 0 : 1;
    }
    if (options.seconds > 0.0) options.seconds /= static_cast<double>(all.size());  // this module's share

    settings.filesFolder = MakeFiles(&settings.wavePath);
    const std::vector<std::string> modules = {options.module};
#if defined(_WIN32)
    // The libraries stay loaded for the whole run, as in a host session,
    // instead of once per host: the MinGW thread runtime linked into every
    // DLL takes a thread-local index on each load and never frees it, so a
    // thousand cases and cycles would use up the process's indexes and abort
    // it. The companions too: a long run adds them to hundreds of cases.
    std::vector<std::unique_ptr<host::PluginLibrary>> keptLoaded;
    keptLoaded.push_back(host::PluginLibrary::Open(host::PluginPath(options.module)));
    for (const std::string& name : settings.companions) keptLoaded.push_back(host::PluginLibrary::Open(host::PluginPath(name)));
#endif

    int findings = 0;
    const auto started = std::chrono::steady_clock::now();
    for (size_t n = 0; n < modules.size(); ++n) {
        const std::string& module = modules[n];
        const auto moduleStart = std::chrono::steady_clock::now();
        const double share = options.seconds;
        uint32_t ran = 0;
        int found = 0;
        if (options.onlyCase >= 0) {
            found += stress::RunCase(settings, module, static_cast<uint32_t>(options.onlyCase));
            ran = 1;
        } else {
            for (uint32_t c = 0;; ++c) {
                if (options.seconds > 0.0) {
                    const double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - moduleStart).count();
                    if (used >= share) break;
                } else if (c >= options.cases) {
                    break;
                }
                found += stress::RunCase(settings, module, c);
                ++ran;
            }
        }
        if (options.cycles > 0 && options.onlyCase < 0) found += stress::RunLifecycle(module, options.cycles, options.seed);
        findings += found;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - moduleStart).count();
        std::printf("%-34s %5u cases, %u cycles, %.1f s: %s\n", module.c_str(), ran,
                    options.onlyCase < 0 ? options.cycles : 0u, took, found ? "FINDINGS" : "ok");
        std::fflush(stdout);
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("stress, seed %llu: %d finding(s) in %.1f s\n", static_cast<unsigned long long>(options.seed), findings,
                total);
    return findings == 0 ? 0 : 1;
}
