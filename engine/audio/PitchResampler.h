// PitchResampler: plays a clip faster or slower by resampling it, since SDL_mixer has no pitch control.
// Pitches are quantised so that the resampled copies can be cached per clip and step.
// Depends on PcmBuffer.
#pragma once

#include <cstddef>

#include "engine/audio/PcmBuffer.h"

namespace engine {

inline constexpr float kMinPitch = 0.25f;
inline constexpr float kMaxPitch = 4.0f;

// Clamps to [kMinPitch, kMaxPitch] and rounds to 1/100 steps (finer than an ear tells apart on
// short effects, coarse enough that a pitch-randomised sound reuses a few cached copies).
float QuantisePitch(float pitch);
// Cache key for a quantised pitch.
int GetPitchStep(float quantisedPitch);
std::size_t GetResampledFrameCount(std::size_t frames, float pitch);
// Linear interpolation; pitch 2 halves the length and raises an octave.
PcmBuffer ResampleForPitch(const PcmBuffer& source, float pitch);

}  // namespace engine
