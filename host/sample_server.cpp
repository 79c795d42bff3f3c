/*
 * Builds a slot table on the heap or at a chosen address, fills slots with sample memory and tells
 * wired readers about changes. A load runs in a fixed order: serial -1, memory, slot fields,
 * points, new serial, then Announce, which resends the table bits to each reader at its owner's
 * clock. Slots hold raw addresses into m_memory, so a slot's buffer and its fields have to change
 * together. After a failed placement the table pointer is null, so Placed() has to be checked
 * before slots are used.
 */
#include "sample_server.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "fixed_address_block.h"
#include "float_to_int.h"
#include "host.h"
#include "wav_file.h"

namespace host {

namespace {

constexpr size_t kTableBytes = sizeof(sample::SampleSlotTable);
constexpr uint32_t kStep = 0x10000;  // the coarsest allocation granularity of both platforms

// Candidate table addresses whose bits have the wanted float pattern, the
// whole table lying inside the pattern's range.
std::vector<uint32_t> Candidates(SampleServer::Placement placement) {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // [first, last] addresses of a table start
    if (placement == SampleServer::Placement::SignallingNaN) {
        // Exponent all ones, quiet bit clear, mantissa nonzero.
        ranges = {{0x7F810000u, 0x7FBF0000u - kTableBytes}, {0xFF810000u, 0xFFBF0000u - kTableBytes}};
    } else {
        // Exponent zero, mantissa nonzero: positive and negative denormals.
        ranges = {{0x00100000u, 0x007F0000u - kTableBytes}, {0x80010000u, 0x807F0000u - kTableBytes}};
    }
    std::vector<uint32_t> result;
    for (const auto& range : ranges)
        for (uint64_t address = range.first; address <= range.second; address += kStep)
            result.push_back(static_cast<uint32_t>(address));
    return result;
}

}  // namespace

bool IsSignallingNaNBits(uint32_t bits) {
    // 0x7F810000 passes: exponent all ones, bit 22 clear, mantissa 0x010000. Infinity (0x7F800000)
    // fails on its zero mantissa, 0x7FC00000 on the quiet bit.
    return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x00400000u) == 0 && (bits & 0x003FFFFFu) != 0;
}

// The mantissa test keeps out both zeros, 0x00000000 and 0x80000000.
bool IsDenormalBits(uint32_t bits) { return (bits & 0x7F800000u) == 0 && (bits & 0x007FFFFFu) != 0; }

SampleServer::SampleServer(Placement placement)
    : m_names(new sample::SampleNameTable()), m_memory(static_cast<size_t>(sample::kSlotCount)) {
    if (placement == Placement::Anywhere) {
        m_heapTable.reset(new sample::SampleSlotTable());
        m_table = m_heapTable.get();
    } else {
        // The first address that can be mapped wins; the others are left untried.
        for (uint32_t address : Candidates(placement)) {
            m_mapping = MapFixedBlock(address, kTableBytes);
            if (m_mapping != nullptr) break;
        }
        // Leaves m_table null, which is how Placed() reports the failure.
        if (m_mapping == nullptr) return;
        m_table = static_cast<sample::SampleSlotTable*>(m_mapping);
    }
    std::memset(m_table, 0, kTableBytes);
    std::memset(m_names.get(), 0, sizeof(sample::SampleNameTable));
    // Zeroed memory would give serial 0, but an empty slot is marked by -1.
    for (sample::SampleSlot& slot : m_table->slots) slot.serial = -1;
    // Slot 0 alone carries the address of the name table.
    m_table->slots[0].name_table = sample::PointerToAddress(m_names.get());
}

SampleServer::~SampleServer() { UnmapFixedBlock(m_mapping, kTableBytes); }

void SampleServer::SetName(int32_t index, const std::string& path) {
    char* name = m_names->names[index];
    // Longer paths are cut to kNameLength - 1 bytes, leaving room for the terminator.
    const size_t length = std::min(path.size(), static_cast<size_t>(sample::kNameLength - 1));
    std::memcpy(name, path.data(), length);
    name[length] = '\0';
}

template <class T>
int32_t SampleServer::Load(int32_t index, const std::vector<T>& channel1, const std::vector<T>& channel2,
                           uint32_t modeBits, float rateFactor) {
    if (!channel2.empty() && channel2.size() != channel1.size())
        throw std::invalid_argument("both channels need the same length");
    // The length check comes first, so a throw leaves the slot as it was. From here until
    // FinishLoad the serial is -1, covering the time when the old buffer is replaced.
    BeginLoad(index);
    const size_t frames = channel1.size();
    std::vector<unsigned char>& memory = m_memory[static_cast<size_t>(index)];
    // Channel 2 follows channel 1 directly. Two float channels of 3 frames take (3 + 3) * 4 + 1 =
    // 25 bytes.
    memory.assign((frames + channel2.size()) * sizeof(T) + 1, 0);  // never empty: data stays a real address
    if (frames != 0) std::memcpy(memory.data(), channel1.data(), frames * sizeof(T));
    if (!channel2.empty()) std::memcpy(memory.data() + frames * sizeof(T), channel2.data(), channel2.size() * sizeof(T));

    sample::SampleSlot& slot = Slot(index);
    // Resetting the slot would wipe the name table address, which slot 0 needs for as long as the
    // server lives.
    const uint32_t nameTable = slot.name_table;
    slot = sample::SampleSlot{};
    slot.name_table = nameTable;
    slot.serial = -1;
    slot.data = sample::PointerToAddress(memory.data());
    slot.rate_factor = rateFactor;
    // Counted in elements, not bytes; 0 stands for mono.
    slot.channel2_offset = channel2.empty() ? 0 : static_cast<int32_t>(frames);
    slot.frames = static_cast<int32_t>(frames);
    const bool is16 = sizeof(T) == 2;
    // Bits 16 to 23 hold the sample format, so the caller's value there is dropped: 0x00050002
    // with 16-bit samples becomes 0x00010002. Has to be set before SetPoints, as ElementAddress
    // takes the element size from these bits and the base from data.
    slot.mode_bits = (modeBits & ~0x00FF0000u) | (is16 ? 1u << 16 : 0u);
    SetPoints(index, 0, slot.frames, 0, slot.frames);
    return FinishLoad(index);
}

int32_t SampleServer::LoadFloat(int32_t index, const std::vector<float>& channel1, const std::vector<float>& channel2,
                                uint32_t modeBits, float rateFactor) {
    return Load(index, channel1, channel2, modeBits, rateFactor);
}

int32_t SampleServer::LoadInt16(int32_t index, const std::vector<int16_t>& channel1,
                                const std::vector<int16_t>& channel2, uint32_t modeBits, float rateFactor) {
    return Load(index, channel1, channel2, modeBits, rateFactor);
}

int32_t SampleServer::LoadWav(int32_t index, const std::string& path, float hostRate, std::string* error,
                              uint32_t modeBits) {
    WavAudio audio;
    if (!ReadWav(path, &audio, error)) return -1;
    // Ratio of file rate to host rate: a 22050 Hz file on a 44100 Hz host gives 0.5.
    const float rateFactor = static_cast<float>(audio.sampleRate / static_cast<double>(hostRate));
    const std::vector<float> none;
    const std::vector<float>& left = audio.channels[0];
    const std::vector<float>& right = audio.channels.size() > 1 ? audio.channels[1] : none;
    // Set after the read has succeeded and before the load, so the name is in place when the new
    // serial is announced.
    SetName(index, path);
    if (!audio.pcm16) return LoadFloat(index, left, right, modeBits, rateFactor);
    // Back to the file's own 16-bit values, which the floats hold exactly.
    auto to16 = [](const std::vector<float>& channel) {
        std::vector<int16_t> samples(channel.size());
        // Undoes the division in ReadWav: -16384 was read as -0.5 and becomes -16384 again.
        for (size_t i = 0; i < channel.size(); ++i) samples[i] = SaturatingRoundInt16(channel[i] * 32768.0);
        return samples;
    };
    return LoadInt16(index, to16(left), to16(right), modeBits, rateFactor);
}

void SampleServer::BeginLoad(int32_t index) { Slot(index).serial = -1; }

int32_t SampleServer::FinishLoad(int32_t index) {
    const int32_t serial = NewSerial();
    // Stored before Announce, so a reader that reacts to the status finds the new serial.
    Slot(index).serial = serial;
    Announce();
    return serial;
}

void SampleServer::Unload(int32_t index) {
    Slot(index).serial = -1;
    // Swapping with an empty vector gives the memory back, which clear() need not do. The slot's
    // address fields keep their old values, so serial -1 is what tells readers not to follow them.
    std::vector<unsigned char>().swap(m_memory[static_cast<size_t>(index)]);
    Announce();
}

uint32_t SampleServer::ElementAddress(int32_t index, int32_t element) const {
    const sample::SampleSlot& slot = m_table->slots[index];
    // Works in 32-bit addresses. An element equal to the frame count gives the address just past
    // channel 1, which Load uses as the end point.
    return slot.data + static_cast<uint32_t>(element) * static_cast<uint32_t>(sample::ElementSize(slot.mode_bits));
}

void SampleServer::SetPoints(int32_t index, int32_t start, int32_t end, int32_t loopStart, int32_t loopEnd) {
    sample::SampleSlot& slot = Slot(index);
    slot.start = ElementAddress(index, start);
    slot.end = ElementAddress(index, end);
    slot.loop_start = ElementAddress(index, loopStart);
    slot.loop_end = ElementAddress(index, loopEnd);
}

void SampleServer::Connect(ModuleInstance& reader, int32_t linkSlot) {
    // Keeps a plain pointer, so the reader must outlive every later Announce. Connecting the same
    // input twice sends it each status twice.
    m_readers.emplace_back(&reader, linkSlot);
    reader.SetInputBitsAt(reader.Owner().Clock(), linkSlot, PublishedBits());
}

void SampleServer::SetPublished(bool published) {
    m_published = published;
    Announce();
}

void SampleServer::Announce() {
    for (const auto& reader : m_readers)
        reader.first->SetInputBitsAt(reader.first->Owner().Clock(), reader.second, PublishedBits());
}

}  // namespace host
