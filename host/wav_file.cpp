/*
 * Converts between WAV files and per-channel float vectors. ReadWav loads the whole file, walks
 * its chunks to find the format and the samples, and fills the result after every check has
 * passed, so a failed read leaves it untouched. WriteWav builds the complete file in memory, then
 * writes it in one go. Numbers are assembled byte by byte in little-endian order, whatever the
 * machine's own order.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "float_to_int.h"

namespace host {
namespace {

uint32_t Get16(const unsigned char* p) { return p[0] | p[1] << 8; }
uint32_t Get32(const unsigned char* p) { return Get16(p) | Get16(p + 2) << 16; }

void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8 & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

constexpr uint32_t kTagPcm = 1, kTagFloat = 3, kTagExtensible = 0xFFFE;

}  // namespace

bool ReadWav(const std::string& path, WavAudio* audio, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t size = file.size();
    if (size < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        *error = path + " is not a WAV file";
        return false;
    }
    uint32_t tag = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataBytes = 0;
    // The condition keeps the 8-byte chunk header inside the file; a shorter tail is ignored.
    for (size_t at = 12; at + 8 <= size;) {
        const unsigned char* chunk = file.data() + at;
        const size_t body = Get32(chunk + 4);
        // A chunk that claims more than the file holds is cut: 1000 bytes declared with 600 left
        // gives 600.
        const size_t available = std::min(body, size - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            tag = Get16(chunk + 8);
            channels = Get16(chunk + 10);
            rate = Get32(chunk + 12);
            bits = Get16(chunk + 22);
            if (tag == kTagExtensible && available >= 26) tag = Get16(chunk + 8 + 24);  // the sub-format's tag
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataBytes = available;
        }
        // A body of 5 bytes advances by 8 + 5 + 1 = 14. The declared length is used, so a cut
        // chunk ends the walk.
        at += 8 + body + (body & 1);  // chunks are padded to even sizes
    }
    const bool pcm16 = tag == kTagPcm && bits == 16;
    const bool float32 = tag == kTagFloat && bits == 32;
    // Rejecting zero channels here also keeps the division by frameBytes below from dividing by
    // zero.
    if (data == nullptr || (!pcm16 && !float32) || channels < 1 || channels > 2 || rate == 0) {
        *error = path + ": only 16-bit PCM or 32-bit float WAV files of one or two channels are read";
        return false;
    }
    const size_t frameBytes = channels * (bits / 8);
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames.
    const size_t frames = dataBytes / frameBytes;
    audio->sampleRate = rate;
    audio->pcm16 = pcm16;
    audio->channels.assign(channels, std::vector<float>(frames));
    for (size_t frame = 0; frame < frames; ++frame) {
        for (uint32_t c = 0; c < channels; ++c) {
            const unsigned char* sample = data + frame * frameBytes + c * (bits / 8);
            float value;
            if (pcm16) {
                value = static_cast<float>(static_cast<int16_t>(Get16(sample))) / 32768.0f;
            } else {
                const uint32_t word = Get32(sample);
                std::memcpy(&value, &word, sizeof value);
            }
            audio->channels[c][frame] = value;
        }
    }
    return true;
}

bool WriteWav(const std::string& path, uint32_t sampleRate, const std::vector<std::vector<float>>& channels,
              std::string* error) {
    if (channels.empty() || channels.size() > 2 || (channels.size() == 2 && channels[0].size() != channels[1].size())) {
        *error = "a WAV file of one or two channels of one length";
        return false;
    }
    const uint32_t count = static_cast<uint32_t>(channels.size());
    const uint32_t frames = static_cast<uint32_t>(channels[0].size());
    const uint32_t dataBytes = frames * count * 2;
    std::string file = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    Put32(file, 36 + dataBytes);
    file += "WAVEfmt ";
    Put32(file, 16);
    Put16(file, kTagPcm);
    Put16(file, count);
    Put32(file, sampleRate);
    Put32(file, sampleRate * count * 2);
    Put16(file, count * 2);
    Put16(file, 16);
    file += "data";
    Put32(file, dataBytes);
    for (uint32_t frame = 0; frame < frames; ++frame)
        for (const std::vector<float>& channel : channels) {
            const float value = channel[frame];
            // NaN needs its own case, because fmin(1.0, NaN) returns 1.0 and would write full
            // scale instead of silence.
            const double clipped = std::isnan(value) ? 0.0 : std::fmax(-1.0, std::fmin(1.0, value));
            // Scaled by 32767, while reading divides by 32768, so 1.0 comes back as 32767 / 32768.
            Put16(file, static_cast<uint16_t>(SaturatingRoundInt16(clipped * 32767.0)));
        }
    std::ofstream out(path, std::ios::binary);
    // The flush brings out errors that buffering would hide until the stream closes.
    if (!out.write(file.data(), static_cast<std::streamsize>(file.size())) || !out.flush()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace host
