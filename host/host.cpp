// The host: its libraries, its instances and the clock they run on.
#include "host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace host {

// ---------------------------------------------------------------- Host

Host::Host(float sampleRate, int32_t blockSize)
    : m_sampleRate(sampleRate), m_blockSize(blockSize) {}

// Shuts down the objects of every instance, GUI side before DSP side, while all instances still
// exist. The instances are then destroyed ahead of the libraries they refer to.
Host::~Host() {
    for (auto& module : m_modules) {
        module->Gui().Shutdown();
        module->Dsp().Shutdown();
    }
    m_modules.clear();
}

PluginLibrary& Host::Library(const std::string& path) {
    auto found = m_libraries.find(path);
    // The path text is the key, so two spellings of one file make two entries. A failed load
    // throws before anything is stored, and a later call tries again.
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
    // The vector holds pointers, so references handed out earlier stay valid as it grows.
    m_modules.emplace_back(new ModuleInstance(*this, library, hostReserved, m_nextSerial++));
    return *m_modules.back();
}

void Host::Run(uint32_t samples) {
    // The clock stays put here, and events set for exactly this clock are included.
    if (samples == 0) {
        for (auto& module : m_modules) module->Dsp().TakeGuiTraffic();
        for (auto& module : m_modules)
            if (module->Dsp().Entry() && module->Dsp().Started()) module->Dsp().DeliverDue(m_clock, true);
        if (!m_twoThreads) PumpGui();
        return;
    }
    while (samples > 0) {
        // The last block takes the remainder: 150 samples at a block size of 64 run as 64, 64 and
        // 22.
        const int32_t length = static_cast<int32_t>(std::min<uint32_t>(samples, static_cast<uint32_t>(m_blockSize)));
        for (auto& module : m_modules) module->Dsp().TakeGuiTraffic();
        const uint32_t blockStart = m_clock;
        // All started modules are prepared before the first one runs.
        for (auto& module : m_modules)
            if (module->Dsp().Entry() && module->Dsp().Started()) module->Dsp().PrepareBlock(blockStart, length);
        for (auto& module : m_modules)
            if (module->Dsp().Entry() && module->Dsp().Started()) module->Dsp().RunBlock(blockStart, length);
        // Unsigned arithmetic lets the clock wrap: 0xFFFFFFF0 plus 64 gives 0x30.
        m_clock = blockStart + static_cast<uint32_t>(length);
        samples -= static_cast<uint32_t>(length);
    }
    if (!m_twoThreads) PumpGui();
}

std::unique_lock<std::recursive_mutex> Host::SidesLock() {
    // With one thread the returned lock owns no mutex, so callers can hold it either way.
    return m_twoThreads ? std::unique_lock<std::recursive_mutex>(m_sidesLock) : std::unique_lock<std::recursive_mutex>();
}

void Host::PumpGui() {
    for (auto& module : m_modules) module->Gui().Pump();
}

void Host::SetSampleRate(float sampleRate) {
    m_sampleRate = sampleRate;
    for (auto& module : m_modules)
        if (module->Dsp().Entry()) module->Dsp().Command(DSPCMD_SAMPLE_RATE, 0, 0, nullptr, sampleRate);
}

void Host::SetBlockSize(int32_t blockSize) {
    // Checked before anything changes: a refused size leaves the old one in force and no object is
    // told.
    if (blockSize < 1 || blockSize > kMaxBlockSize) throw std::invalid_argument("block size");
    m_blockSize = blockSize;
    for (auto& module : m_modules)
        if (module->Dsp().Entry()) module->Dsp().Command(DSPCMD_BLOCK_SIZE, 0, blockSize, nullptr, 0.0f);
}

std::vector<uint32_t>& Host::SharedBlock(const std::string& name, int32_t words) {
    bool created;
    return SharedBlock(name, words, &created);
}

std::vector<uint32_t>& Host::SharedBlock(const std::string& name, int32_t words, bool* created) {
    auto entry = m_sharedBlocks.try_emplace(name);
    *created = entry.second;
    std::vector<uint32_t>& block = entry.first->second;
    // A negative count becomes 0; cast directly, it would turn into an enormous size.
    const size_t wanted = static_cast<size_t>(words > 0 ? words : 0);
    // Objects keep the block's address: room enough that a later, larger
    // request of the same name does not move it.
    if (*created) block.reserve(std::max<size_t>(wanted, kSharedBlockWords));
    // Grows but never shrinks. After a first request for 100 words, one for 4000 extends the block
    // in place and zeroes just the added 3900; one for 50 changes nothing.
    if (block.size() < wanted) block.resize(wanted, 0);
    return block;
}

}  // namespace host
