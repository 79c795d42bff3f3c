#include "wav_loader.h"

#include <cmath>
#include <cstring>

#include "kernel/input_file.h"
#include "kernel/shared_heap.h"
#include "sample_converters.h"
#include "sample_normalise.h"

namespace lumetrace {
namespace {

constexpr uint32_t kChunkBufferBytes = 32768;
constexpr uint32_t kFmtFieldBytes = 16;  // format tag to bits per sample
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The working state of the one load that the lock admits at a time.
struct Loader {
    platform::InputFile file;
    uint64_t position = 0;  // bytes consumed from the file
    uint8_t header[12];
    uint8_t chunk[kChunkBufferBytes];
    uint8_t* readBuffer = nullptr;
    bool oddBodyBefore = false;  // the body just passed had an odd size: a pad byte may follow

    uint32_t Read(void* into, uint32_t count) {
        const uint32_t got = file.Read(into, count);
        position += got;
        return got;
    }
    // A chunk header: its identifier and body size. After an odd-sized body
    // the header normally follows a pad byte; writers that leave the pad out
    // are still read, so the header is taken one byte on only when four
    // printable bytes stand there and the byte passed over could not begin
    // an identifier. Both readings take 5 bytes first, so nothing of the
    // next body is read ahead.
    bool NextChunk(char id[4], uint32_t& size) {
        const bool mayBePadded = oddBodyBefore;
        oddBodyBefore = false;
        if (!mayBePadded) {
            if (Read(header, 8) < 8) return false;
        } else {
            if (Read(header, 5) < 5) return false;
            if (!IsIdentifierByte(header[0]) && IsIdentifier(header + 1)) {
                std::memmove(header, header + 1, 4);
                if (Read(header + 4, 4) < 4) return false;
            } else if (Read(header + 5, 3) < 3) {
                return false;
            }
        }
        std::memcpy(id, header, 4);
        size = Read32(header + 4);
        return true;
    }
    // Reads a whole chunk body away.
    bool SkipBody(uint32_t size) {
        oddBodyBefore = (size & 1) != 0;
        return Skip(size);
    }
    static bool IsIdentifierByte(uint8_t c) { return c >= 0x20 && c <= 0x7E; }
    static bool IsIdentifier(const uint8_t* p) {
        return IsIdentifierByte(p[0]) && IsIdentifierByte(p[1]) && IsIdentifierByte(p[2]) && IsIdentifierByte(p[3]);
    }
    // Reads a body away in chunk-buffer portions; false when the file ends inside it.
    bool Skip(uint32_t size) {
        while (size != 0) {
            const uint32_t portion = size < kChunkBufferBytes ? size : kChunkBufferBytes;
            if (Read(chunk, portion) < portion) return false;
            size -= portion;
        }
        return true;
    }
    // Bytes between the current position and the end of the file.
    uint64_t BytesLeft() const {
        const int64_t size = file.Size();
        return size > 0 && static_cast<uint64_t>(size) > position ? static_cast<uint64_t>(size) - position : 0;
    }
};

Loader g_loader;

struct Format {
    uint16_t tag;
    int16_t channels;
    uint32_t sampleRate;
    int16_t bits;
};

bool ChooseSampleFormat(const Format& format, SampleFormat& chosen) {
    if (format.tag == kFormatFloat) {
        chosen = SampleFormat::Float32;
        return format.bits == 32;
    }
    switch (format.bits) {
    case 16: chosen = SampleFormat::Pcm16; return true;
    case 24: chosen = SampleFormat::Pcm24; return true;
    case 32: chosen = SampleFormat::Pcm32; return true;
    default: return false;
    }
}

void FreeSampleBuffer(WaveBufferBlock& block) {
    platform::SharedHeapFree(AddressToPointer<void>(block.buffer));
    block.buffer = 0;
}

int32_t Fail(WaveBufferBlock* bufferBlock) {
    if (bufferBlock) FreeSampleBuffer(*bufferBlock);
    g_loader.file.Close();
    platform::SharedHeapFree(g_loader.readBuffer);
    g_loader.readBuffer = nullptr;
    g_waveLock.store(kLockFree);
    return kLoadFailed;
}

}  // namespace

int32_t LoadWaveFile(const WaveLoadRequest& request) {
    g_waveLock.store(kLockLoading);
    Loader& loader = g_loader;
    WaveBufferBlock* const bufferBlock = AddressToPointer<WaveBufferBlock>(request.buffer_block);
    WaveInfoBlock* const info = AddressToPointer<WaveInfoBlock>(request.info);
    const char* const path = AddressToPointer<const char>(request.path);
    const float gain = request.gain;
    const float hostRate = request.host_rate;
    const int32_t lofi = request.lofi;
    const bool planarWanted = request.stereo == 1;
    if (!bufferBlock || !info || !path || !IsLofiFactor(lofi)) return Fail(bufferBlock);

    loader.position = 0;
    loader.oddBodyBefore = false;
    if (!loader.file.Open(path)) return Fail(bufferBlock);
    if (loader.Read(loader.header, 12) < 12 || std::memcmp(loader.header + 8, "WAVE", 4) != 0)
        return Fail(bufferBlock);

    // First walk: up to "fmt ".
    char id[4];
    uint32_t size = 0;
    for (;;) {
        if (!loader.NextChunk(id, size)) return Fail(bufferBlock);
        if (std::memcmp(id, "fmt ", 4) == 0) break;
        if (!loader.SkipBody(size)) return Fail(bufferBlock);
    }
    const uint32_t kept = size < kChunkBufferBytes ? size : kChunkBufferBytes;
    const uint32_t fmtRead = loader.Read(loader.chunk, kept);
    // The fields must all have come from this file's chunk.
    if (size < kFmtFieldBytes || fmtRead < kFmtFieldBytes) return Fail(bufferBlock);
    const Format format{Read16(loader.chunk), static_cast<int16_t>(Read16(loader.chunk + 2)),
                        Read32(loader.chunk + 4), static_cast<int16_t>(Read16(loader.chunk + 14))};
    loader.Skip(size - kept);  // the rest of a long body; a short file fails at the next header
    loader.oddBodyBefore = (size & 1) != 0;
    if (format.channels > 2 || format.channels < 1) return Fail(bufferBlock);
    if (format.tag != kFormatPcm && format.tag != kFormatFloat) return Fail(bufferBlock);

    // Second walk: up to "data".
    for (;;) {
        if (!loader.NextChunk(id, size)) return Fail(bufferBlock);
        if (std::memcmp(id, "data", 4) == 0) break;
        if (!loader.SkipBody(size)) return Fail(bufferBlock);
    }
    // A size past the end of the file counts what the file holds.
    const uint64_t left = loader.BytesLeft();
    const uint32_t dataSize = size < left ? size : static_cast<uint32_t>(left);
    if (dataSize == 0) return Fail(bufferBlock);

    loader.readBuffer = static_cast<uint8_t*>(platform::SharedHeapAlloc(kReadBufferBytes));
    if (!loader.readBuffer) return Fail(bufferBlock);
    SampleFormat sampleFormat;
    if (!ChooseSampleFormat(format, sampleFormat)) return Fail(bufferBlock);

    FreeSampleBuffer(*bufferBlock);

    const bool stereo = format.channels == 2;
    uint32_t n = dataSize / static_cast<uint32_t>(BytesPerSample(sampleFormat)) / static_cast<uint32_t>(lofi);
    uint32_t planarOffset = 0;
    ChannelLayout layout = ChannelLayout::Mono;
    if (stereo && planarWanted) {
        layout = ChannelLayout::Planar;
        planarOffset = n / 2 + 1;
    } else if (stereo) {
        layout = ChannelLayout::MonoMix;
        n /= 2;
    }
    if (n == 0) return Fail(bufferBlock);  // not one whole sample
    const uint64_t bufferBytes = 2 * static_cast<uint64_t>(n) + 10;
    if (bufferBytes > SIZE_MAX) return Fail(bufferBlock);
    int16_t* const out = static_cast<int16_t*>(platform::SharedHeapAlloc(static_cast<size_t>(bufferBytes)));
    if (!out) return Fail(bufferBlock);
    std::memset(out, 0, static_cast<size_t>(bufferBytes));  // a short file leaves no sample unset
    bufferBlock->buffer = PointerToAddress(out);  // from here a failure frees it

    Conversion job{&loader.file, dataSize, layout, gain != 0.0f, loader.readBuffer, out,
                   static_cast<uint32_t>(bufferBytes / 2), planarOffset, 0.0};
    ConvertSamples(sampleFormat, lofi, job);
    if (layout == ChannelLayout::Planar) {
        out[planarOffset - 1] = 0;
        ++n;
    }
    if (gain != 0.0f && job.peak != 0.0) NormaliseSamples(out, n, 32766.0 / job.peak * gain);

    loader.file.Close();
    platform::SharedHeapFree(loader.readBuffer);
    loader.readBuffer = nullptr;
    info->data = PointerToAddress(out);
    info->rate_factor = hostRate > 0.0f ? static_cast<float>(format.sampleRate) / hostRate / static_cast<float>(lofi)
                                        : 0.0f;
    info->channel2_offset = static_cast<int32_t>(planarOffset);
    info->frames = static_cast<int32_t>(layout == ChannelLayout::Planar ? n / 2 : n);
    g_waveLock.store(kLockFree);
    return kLoadSucceeded;
}

}  // namespace lumetrace
