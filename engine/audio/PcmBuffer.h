// PcmBuffer: interleaved 16-bit stereo samples at 44.1 kHz, the one format every clip is kept in.
// Depends on nothing; the synth writes it, the servers play it, the WAV writer saves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioChannels = 2;

struct PcmBuffer {
    std::vector<std::int16_t> samples;  // left, right, left, right...

    std::size_t FrameCount() const { return samples.size() / kAudioChannels; }
    double LengthSeconds() const { return static_cast<double>(FrameCount()) / kAudioSampleRate; }
};

}  // namespace engine
