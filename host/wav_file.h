// WAV files as the host program reads and writes them: PCM 16-bit or 32-bit
// float in, 16-bit PCM out, one or two channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct WavAudio {
    uint32_t sampleRate = 44100;
    bool pcm16 = true;                       // the file held 16-bit PCM (else 32-bit float)
    std::vector<std::vector<float>> channels;  // full scale ±1.0; a 16-bit sample v is v / 32768 exactly
    size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// False with a reason on a file that is missing, broken or of another format.
bool ReadWav(const std::string& path, WavAudio* audio, std::string* error);

// 16-bit PCM of the channels (all of one length), each value clipped to ±1.0.
bool WriteWav(const std::string& path, uint32_t sampleRate, const std::vector<std::vector<float>>& channels,
              std::string* error);

}  // namespace host
