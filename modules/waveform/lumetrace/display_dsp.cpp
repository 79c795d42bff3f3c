#include "display_dsp.h"

#include <cstdio>
#include <cstring>

#include "float_to_int.h"
#include "kernel/shared_heap.h"
#include "slot_reader.h"

namespace lumetrace {
namespace {

using sample::kNoLinkYet;

// Normalise gain by the "Normalise (dBFS)" value.
constexpr float kGainTable[] = {0.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f};

// Frees the lock while it stands taken for a request; a load at work
// (kLockLoading) keeps it.
void ReleaseRequestLock() {
    int32_t taken = kLockTaken;
    g_waveLock.compare_exchange_strong(taken, kLockFree);
}

}  // namespace

Module::Module(SEHostCallback callback, int32_t hostReserved) : SEModule(callback, hostReserved) {}

// Runs where the host deletes the object (its audio context), not in a
// process function, so freeing the buffer here is allowed.
Module::~Module() {
    if (m_idBlock) m_idBlock->owners &= kGuiOwnerBits;
    if (HasBlocks() && m_idBlock->owners == 0) FreeSampleAsLastObject();
    // Deleted while waiting for the reply: the lock taken for the request
    // would otherwise stay taken for every display in the process.
    if (m_waitMarker != 0) ReleaseRequestLock();
}

// No GUI object holds a load request of this instance, so none loads into
// the buffer or frees it later. A request still unanswered goes with this
// object (its record lives here), so the host delivers it to nobody. While
// any load runs the buffer is left alone.
void Module::FreeSampleAsLastObject() {
    if (m_bufferBlock->buffer == 0 || g_waveLock.load() == kLockLoading) return;
    // Described as nothing first, so that a panel shown from an earlier
    // display update stops painting from it.
    m_infoBlock->serial = -1;
    platform::SharedHeapFree(AddressToPointer<void>(m_bufferBlock->buffer));
    m_bufferBlock->buffer = 0;
}

void Module::OnStart() {
    const int32_t tag = static_cast<int32_t>(HostRequest(DSPREQ_INSTANCE_TAG, 0, 0, nullptr, 0.0f));
    SEModule_base::OnStart();
    ChooseProcessFunction(&Module::DisplayProcess);
    m_replyTimeout = SaturatingTruncate(CurrentSampleRate() * 20.0);
    g_hostRate = CurrentSampleRate();
    m_keptIndex = -1;
    m_keptLink = kNoLinkYet;
    m_keptSerial = -1;
    ObtainBlocks(tag);
    m_keptStereoMode = m_keptNormalise = m_keptLofi = -1;
    m_loadPending = 0;
    if (m_waitMarker != kWaiting) m_waitMarker = 0;
    m_replyCountdown = m_replyTimeout;
    m_displayPending = 1;
    m_filePinConnected = PinAt(SlotOf(kFileNamePin))->HasConnection() ? 1 : 0;
    m_linkConnected = PinAt(SlotOf(kLinkPin))->HasConnection() ? 1 : 0;
}

void Module::ObtainBlocks(int32_t tag) {
    char name[32];
    std::snprintf(name, sizeof name, kIdBlockName, static_cast<unsigned>(tag));
    const intptr_t created = HostRequest(DSPREQ_SHARED_BLOCK, static_cast<int32_t>(PointerToAddress(&m_idBlock)),
                                         kIdBlockWords, name, -1.0f);
    if (created != 0 && m_idBlock) m_idBlock->magic = 0;
    std::snprintf(name, sizeof name, kInfoBlockName, static_cast<unsigned>(tag));
    HostRequest(DSPREQ_SHARED_BLOCK, static_cast<int32_t>(PointerToAddress(&m_infoBlock)), kInfoBlockWords, name,
                -1.0f);
    std::snprintf(name, sizeof name, kBufferBlockName, static_cast<unsigned>(tag));
    HostRequest(DSPREQ_SHARED_BLOCK, static_cast<int32_t>(PointerToAddress(&m_bufferBlock)), kBufferBlockWords,
                name, -1.0f);
    if (!HasBlocks()) return;  // a host without blocks: nothing is ever loaded
    m_idBlock->owners |= kDspOwnerBits;
    m_idBlock->reserved = 0;
    if (m_idBlock->magic != kIdMagic) {
        m_idBlock->magic = kIdMagic;
        m_idBlock->owners = kDspOwnerBits;
        m_bufferBlock->buffer = 0;
        m_infoBlock->serial = -1;
    }
}

void Module::OnPinStatus(SEPin* pin) {
    switch (pin->Index()) {
    case SlotOf(kLinkPin): {
        if (m_linkConnected == 0) return;
        const uint32_t bits = sample::CurrentLinkBits(*pin);
        if (bits != m_keptLink) {
            // The old record belongs to the old table, which may be gone.
            m_keptLink = bits;
            m_slot = nullptr;
            Select();
        } else if (m_slot && LiveSerial(*m_slot) != m_keptSerial) {
            Select();
        }
        return;
    }
    case SlotOf(kSampleNumberPin):
        if (m_sampleNumber != m_keptIndex) Select();
        return;
    case SlotOf(kFileNamePin):
        m_loadPending = -1;
        m_displayPending = 1;
        return;
    case SlotOf(kNormalisePin):
        m_gain = m_normalise >= 0 && m_normalise < static_cast<int16_t>(sizeof kGainTable / sizeof kGainTable[0])
                     ? kGainTable[m_normalise]
                     : 0.0f;
        SettingsTest();
        return;
    case SlotOf(kStereoModePin):
    case SlotOf(kLofiPin): SettingsTest(); return;
    case SlotOf(kInvertPin):
    case SlotOf(kReversePin): m_displayPending = 1; return;
    default: return;  // "Update Rate (Hz)" changes nothing
    }
}

void Module::SettingsTest() {
    if (m_stereoMode == m_keptStereoMode && m_normalise == m_keptNormalise && m_lofi == m_keptLofi) return;
    m_keptStereoMode = m_stereoMode;
    m_keptNormalise = m_normalise;
    m_keptLofi = m_lofi;
    m_loadPending = -1;
    m_displayPending = 1;
}

// Follows the link to the slot of "Sample # (Option 1)".
void Module::Select() {
    if (m_linkConnected == 0) return;
    if (!HasTable()) {
        m_slot = nullptr;
        m_keptSerial = -1;
        return;
    }
    if (m_sampleNumber < 0 || m_sampleNumber >= sample::kSlotCount) {
        m_keptSerial = -1;
        return;
    }
    m_keptIndex = m_sampleNumber;
    m_slot = &sample::AddressToPointer<sample::SampleSlotTable>(m_keptLink)->slots[m_sampleNumber];
    m_keptSerial = LiveSerial(*m_slot);
    m_displayPending = 1;
    m_loadPending = -1;
}

void Module::OnGuiMessage(int32_t, int32_t, void*) { m_waitMarker = 0; }

void Module::DisplayProcess(int32_t, int32_t sampleCount) {
    if (m_waitMarker != 0) {
        m_replyCountdown -= sampleCount;
        if (m_replyCountdown > 0) return;
        // The reply is lost: post again, and free the lock if it is still ours.
        m_waitMarker = 0;
        m_loadPending = -1;
        m_displayPending = 1;
        ReleaseRequestLock();
        return;
    }
    if (!HasBlocks()) {
        SleepProcess();
        return;
    }
    int32_t expected = kLockFree;
    if (!g_waveLock.compare_exchange_strong(expected, kLockTaken)) return;
    if (m_loadPending != 0 && TakeFileName()) {
        PostLoadRequest();
        return;
    }
    m_loadPending = 0;  // no file to name: nothing to load until the next trigger
    DisplayPass();
}

// The path of the next load into m_pathBuffer; false when there is none.
bool Module::TakeFileName() {
    if (m_filePinConnected) {
        m_pathBuffer[0] = '\0';
        HostRequest(DSPREQ_READ_INPUT_TEXT, SlotOf(kFileNamePin), kPathBytes, m_pathBuffer, 0.0f);
        m_pathBuffer[kPathBytes - 1] = '\0';
        return true;
    }
    if (!HasTable()) return false;
    if (m_sampleNumber < 0 || m_sampleNumber >= sample::kSlotCount) return false;
    const auto* table = sample::AddressToPointer<sample::SampleSlotTable>(m_keptLink);
    const uint32_t names = table->slots[0].name_table;
    if (names == 0) return false;
    const char* entry = sample::AddressToPointer<sample::SampleNameTable>(names)->names[m_sampleNumber];
    size_t length = 0;
    while (length < kPathBytes - 1 && entry[length] != '\0') ++length;
    std::memcpy(m_pathBuffer, entry, length);
    m_pathBuffer[length] = '\0';
    return true;
}

void Module::PostLoadRequest() {
    m_infoBlock->serial = -1;  // no waveform until the GUI object has loaded
    WaveLoadRequest& r = m_loadRequest;
    r.path = PointerToAddress(m_pathBuffer);
    r.info = r.info_block = PointerToAddress(m_infoBlock);
    r.buffer_block = r.buffer_block_again = PointerToAddress(m_bufferBlock);
    r.gain = m_gain;
    r.host_rate = g_hostRate;
    r.lofi = m_lofi;
    r.stereo = m_stereoMode;
    r.normalise = m_normalise;
    r.id_block = PointerToAddress(m_idBlock);
    r.spare8 = r.spare12 = 0;
    m_waitMarker = kWaiting;
    m_replyCountdown = m_replyTimeout;
    SendToGui(static_cast<int32_t>(PointerToAddress(&m_loadRequest)), kLoadRequestMessage, &m_loadRequest);
    m_loadPending = 0;
    // The lock stays taken: the loader frees it when it ends.
}

void Module::DisplayPass() {
    g_waveLock.store(kLockFree);
    m_dataStart = m_infoBlock->data;
    m_dataEnd = m_dataStart + static_cast<uint32_t>(m_infoBlock->frames) * 2u;
    m_channel2Offset = m_infoBlock->channel2_offset;
    if (m_displayPending != 0) {
        m_displayPending = 0;
        if (LiveSerial(*m_infoBlock) == -1) {
            m_displayUpdate = WaveDisplayUpdate{0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0};
        } else {
            m_displayUpdate = WaveDisplayUpdate{
                m_dataStart, m_dataEnd,
                static_cast<uint32_t>(static_cast<uint16_t>(m_invert)) +
                    static_cast<uint32_t>(static_cast<uint16_t>(m_reverse)) * 65536u,
                m_channel2Offset, PointerToAddress(m_infoBlock)};
        }
        SendToGui(static_cast<int32_t>(PointerToAddress(&m_displayUpdate)), kDisplayUpdateMessage, nullptr);
    }
    SleepProcess();
}

}  // namespace lumetrace
