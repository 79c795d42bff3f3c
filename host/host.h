// Our own host for tests and the command-line program: it loads plug-in
// libraries, creates their objects, drives them only through their entry
// blocks, answers their requests and records what they send.
//
// A test places modules on a Host, sets input pins at sample clocks, runs a
// number of samples and reads the outputs:
//
//   host::Host h(44100.0f, 64);
//   host::ModuleInstance& m = h.Add("QV_Phasewell");
//   m.Dsp().Start();
//   m.Dsp().SetInput(0, 0.5f);    // value and PS_ONE_CHANGE at the current clock
//   h.Run(128);
//   const std::vector<float>& out = m.Records().Output(3);
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "module_instance.h"
#include "plugin_library.h"

namespace host {

class Host {
public:
    explicit Host(float sampleRate = 44100.0f, int32_t blockSize = 64);
    ~Host();  // shuts down every object still alive
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads (once) the plug-in built next to the executable, creates its DSP
    // object and reads its pin descriptions.
    ModuleInstance& Add(const std::string& pluginName, int32_t hostReserved = 0);
    ModuleInstance& AddPath(const std::string& path, int32_t hostReserved = 0);
    PluginLibrary& Library(const std::string& path);

    // Runs every started DSP object, in the order they were added, for the
    // given number of samples, in blocks of at most the block size. Run(0)
    // only delivers the events due now. Afterwards delivers pending GUI traffic.
    void Run(uint32_t samples);
    void PumpGui();

    uint32_t Clock() const { return m_clock; }
    void SetClock(uint32_t clock) { m_clock = clock; }  // before starting, e.g. near a wrap
    float SampleRate() const { return m_sampleRate; }
    int32_t BlockSize() const { return m_blockSize; }
    void SetSampleRate(float sampleRate);  // sent to every started object
    void SetBlockSize(int32_t blockSize);  // sent to every started object
    // The DSP and GUI sides on two threads, as a host runs them: Run leaves
    // the GUI traffic to the GUI thread's PumpGui; what a GUI object sends the
    // DSP side (messages, values of pins both sides handle) waits for the DSP
    // thread's next block; the host's records between the sides are locked.
    // Objects are created and deleted only while one thread runs.
    void SetTwoThreads(bool on) { m_twoThreads = on; }
    bool TwoThreads() const { return m_twoThreads; }
    const std::vector<std::unique_ptr<ModuleInstance>>& Modules() const { return m_modules; }

    // Host-named memory blocks (DSPREQ_SHARED_BLOCK), by name: the same block
    // for every request of a name, zeroed when made. The request answers
    // nonzero only when it made the block.
    std::vector<uint32_t>& SharedBlock(const std::string& name, int32_t words);

    // The folder GUIREQ_FULL_PATH resolves file names against: its text is
    // put before the name as it is (Windows form, closing backslash
    // expected). Until set: the current directory.
    const std::string& DefaultFolder();
    void SetDefaultFolder(const std::string& folder);

private:
    friend class DspDriver;
    friend class GuiDriver;
    friend class Recorder;
    // Held only with two threads: what both sides' requests touch.
    std::unique_lock<std::recursive_mutex> SidesLock();
    std::vector<uint32_t>& SharedBlock(const std::string& name, int32_t words, bool* created);
    float m_sampleRate;
    int32_t m_blockSize;
    uint32_t m_clock = 0;
    std::map<std::string, std::unique_ptr<PluginLibrary>> m_libraries;
    std::vector<std::unique_ptr<ModuleInstance>> m_modules;
    std::map<std::string, std::vector<uint32_t>> m_sharedBlocks;
    int32_t m_nextSerial = 1;
    const GuiDriver* m_captureHolder = nullptr;  // the GUI side that holds the mouse
    std::string m_defaultFolder;
    bool m_defaultFolderSet = false;
    bool m_twoThreads = false;
    std::recursive_mutex m_sidesLock;
};

// Words a host-named block holds at least, so that it never moves.
constexpr size_t kSharedBlockWords = 4096;

}  // namespace host
