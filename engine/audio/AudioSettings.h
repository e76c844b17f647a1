// AudioSettings: the checks both servers apply to volumes and pitches from callers, so a NaN or an
// out-of-range value gets a log line and a safe value instead of a silent or deafening voice.
// Depends on PitchResampler.
#pragma once

namespace engine {

// Clamps to [0, 1]; NaN becomes 1.
float SanitiseVolume(float volume, const char* what);
// Clamps to the resampler's range and quantises; NaN becomes 1.
float SanitisePitch(float pitch);

}  // namespace engine
