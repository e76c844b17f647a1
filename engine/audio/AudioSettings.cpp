// AudioSettings: range checks with one log line per bad value. Depends on PitchResampler and the log.
#include "engine/audio/AudioSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/PitchResampler.h"
#include "engine/core/Log.h"

namespace engine {

float SanitiseVolume(float volume, const char* what) {
    // NaN has to be caught first: it fails both range comparisons below, and std::clamp would hand
    // it back unchanged.
    if (std::isnan(volume)) {
        Log::Warning(std::string("audio: ") + what + " is not a number; using 1");
        return 1.0f;
    }
    if (volume < 0.0f || volume > 1.0f) {
        Log::Warning(std::string("audio: ") + what + " " + std::to_string(volume) +
                     " outside [0, 1]; clamped");
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

float SanitisePitch(float pitch) {
    if (std::isnan(pitch)) {
        Log::Warning("audio: pitch is not a number; using 1");
        return 1.0f;
    }
    if (pitch < kMinPitch || pitch > kMaxPitch) {
        Log::Warning("audio: pitch " + std::to_string(pitch) + " outside [0.25, 4]; clamped");
    }
    // The range test above only logs; bringing the value into range is left to QuantisePitch.
    // Because it also quantises, a pitch already inside the range can come back slightly
    // different.
    return QuantisePitch(pitch);
}

}  // namespace engine
