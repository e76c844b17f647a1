// EconomyRemoteConfig: game-count thresholds for offers. Depends on Reflection.
#pragma once

#include "engine/core/Reflection.h"

namespace drapa {

// Holds game-count thresholds as plain data with defaults and exposes them to reflection by name;
// the comparison with an actual game count is left to whoever reads them.
struct EconomyRemoteConfig {
    static constexpr const char* kTypeName = "EconomyRemoteConfig";

    int HardLevelsMinGameCount = 5;
    int RVAtStartMinGameCount = 3;
    int CrosspromoMinGameCount = 2;

    static void Reflect(engine::TypeBuilder<EconomyRemoteConfig>& b) {
        // The string is the name reflection knows, independent of the member's own.
        b.Field("HardLevelsMinGameCount", &EconomyRemoteConfig::HardLevelsMinGameCount)
            .Field("RVAtStartMinGameCount", &EconomyRemoteConfig::RVAtStartMinGameCount)
            .Field("CrosspromoMinGameCount", &EconomyRemoteConfig::CrosspromoMinGameCount);
    }
};

}  // namespace drapa
