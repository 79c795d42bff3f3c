// A sample server for tests: it owns a slot table, the sample memory of its
// slots and a name table, and publishes the table's address as the raw bits
// of the link inputs it is wired to. It keeps the promises readers rely on:
// a slot being (re)loaded or emptied has serial -1, every completed load gets
// a new serial, and every change is followed by a new link status.
//
//   host::SampleServer server;
//   server.Connect(player, 0);             // link bits at the current clock
//   server.LoadFloat(0, {0.5f, -0.5f});    // serial, then a new link status
//   h.Run(64);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sample_slot.h"

namespace host {

class ModuleInstance;

class SampleServer {
public:
    // Where the table lies: any address, or an address whose bits read as a
    // signalling NaN or as a denormal float.
    enum class Placement { Anywhere, SignallingNaN, Denormal };

    explicit SampleServer(Placement placement = Placement::Anywhere);
    ~SampleServer();
    SampleServer(const SampleServer&) = delete;
    SampleServer& operator=(const SampleServer&) = delete;

    // False when the placement asked for could not be had.
    bool Placed() const { return m_table != nullptr; }
    uint32_t TableBits() const { return sample::PointerToAddress(m_table); }
    sample::SampleSlot& Slot(int32_t index) { return m_table->slots[index]; }
    sample::SampleNameTable& Names() { return *m_names; }
    void SetName(int32_t index, const std::string& path);

    // A completed load of float or 16-bit samples (channel 2 empty: mono).
    // Points cover the whole sample, play mode End, no loop fraction; the
    // mode flags other than the sample format come from modeBits. Returns the
    // new serial; wired readers get a new link status.
    int32_t LoadFloat(int32_t index, const std::vector<float>& channel1, const std::vector<float>& channel2 = {},
                      uint32_t modeBits = sample::kPlayModeEnd, float rateFactor = 1.0f);
    int32_t LoadInt16(int32_t index, const std::vector<int16_t>& channel1, const std::vector<int16_t>& channel2 = {},
                      uint32_t modeBits = sample::kPlayModeEnd, float rateFactor = 1.0f);
    // A WAV file (16-bit PCM or 32-bit float, one or two channels) as a
    // completed load in the file's own sample format, at the file's rate on a
    // host running at hostRate, named by its path in the name table. -1, with
    // a reason in error and the slot untouched, when the file cannot be read.
    int32_t LoadWav(int32_t index, const std::string& path, float hostRate, std::string* error,
                    uint32_t modeBits = sample::kPlayModeEnd);
    // Start of a reload: serial -1, contents kept in place (no status sent).
    void BeginLoad(int32_t index);
    // Completes a load of the slot's current contents: new serial, new status.
    int32_t FinishLoad(int32_t index);
    // Empties the slot: serial -1, its memory freed, a new status.
    void Unload(int32_t index);

    // Channel-1 byte address of an element of a loaded slot.
    uint32_t ElementAddress(int32_t index, int32_t element) const;
    // Sets start, end, loop start and loop end from element indices.
    void SetPoints(int32_t index, int32_t start, int32_t end, int32_t loopStart, int32_t loopEnd);

    // Wires a reader's link input (by slot) and sends it the link bits now.
    void Connect(ModuleInstance& reader, int32_t linkSlot);
    // Withdraws the table (bits 0) or publishes it again; a new status either way.
    void SetPublished(bool published);
    // A new link status with the bits unchanged.
    void Announce();
    // Bits the wired readers see now.
    uint32_t PublishedBits() const { return m_published ? TableBits() : 0u; }

private:
    template <class T>
    int32_t Load(int32_t index, const std::vector<T>& channel1, const std::vector<T>& channel2, uint32_t modeBits,
                 float rateFactor);
    int32_t NewSerial() { return m_nextSerial++; }

    sample::SampleSlotTable* m_table = nullptr;
    void* m_mapping = nullptr;  // the fixed-address block holding the table, if placed
    std::unique_ptr<sample::SampleSlotTable> m_heapTable;
    std::unique_ptr<sample::SampleNameTable> m_names;
    std::vector<std::vector<unsigned char>> m_memory;  // per slot
    std::vector<std::pair<ModuleInstance*, int32_t>> m_readers;
    bool m_published = true;
    int32_t m_nextSerial = 100;
};

// Float bit patterns the placements produce.
bool IsSignallingNaNBits(uint32_t bits);
bool IsDenormalBits(uint32_t bits);

}  // namespace host
