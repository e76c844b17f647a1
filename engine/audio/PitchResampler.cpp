// PitchResampler: linear-interpolation resampling of stereo 16-bit PCM. Depends on PcmBuffer.
#include "engine/audio/PitchResampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns a pitch into a hundredth step, a cache key and a resampled copy. QuantisePitch maps
// non-finite input to 1, 0.1 to 0.25 and 1.234 to 1.23; GetResampledFrameCount then fixes the
// length that ResampleForPitch fills.
float QuantisePitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    const float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
    return std::round(clamped * 100.0f) / 100.0f;
}

int GetPitchStep(float quantisedPitch) {
    // Rounds because a float product just under a whole number would otherwise truncate to the
    // neighbouring key.
    return static_cast<int>(std::lround(quantisedPitch * 100.0f));
}

std::size_t GetResampledFrameCount(std::size_t frames, float pitch) {
    if (frames == 0) return 0;
    return std::max<std::size_t>(1,
                                 static_cast<std::size_t>(std::floor(static_cast<double>(frames) / pitch)));
}

PcmBuffer ResampleForPitch(const PcmBuffer& source, float pitch) {
    const std::size_t inFrames = source.FrameCount();
    const std::size_t outFrames = GetResampledFrameCount(inFrames, pitch);
    PcmBuffer out;
    out.samples.resize(outFrames * kAudioChannels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * pitch;
        // At pitch 0.25, 4 frames become 16; output 15 reads position 3.75, where both indices
        // clamp to 3 and the last frame is held.
        const std::size_t a = std::min(static_cast<std::size_t>(position), inFrames - 1);
        const std::size_t b = std::min(a + 1, inFrames - 1);
        const double t = position - static_cast<double>(a);
        for (int c = 0; c < kAudioChannels; ++c) {
            const double sa = source.samples[a * kAudioChannels + c];
            const double sb = source.samples[b * kAudioChannels + c];
            out.samples[i * kAudioChannels + c] = static_cast<std::int16_t>(std::lround(sa + (sb - sa) * t));
        }
    }
    return out;
}

}  // namespace engine
