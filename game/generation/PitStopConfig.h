// PitStopConfig: remote switches of the pit-stop piece and its offers. Depends on Reflection.
#pragma once

#include "engine/core/Reflection.h"

namespace drapa {

struct PitStopConfig {
    static constexpr const char* kTypeName = "PitStopConfig";

    bool UsePitStop = false;
    bool UseRV = false;
    bool UseFS = false;

    static void Reflect(engine::TypeBuilder<PitStopConfig>& b) {
        b.Field("UsePitStop", &PitStopConfig::UsePitStop)
            .Field("UseRV", &PitStopConfig::UseRV)
            .Field("UseFS", &PitStopConfig::UseFS);
    }
};

}  // namespace drapa
