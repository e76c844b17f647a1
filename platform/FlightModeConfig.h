// FlightModeConfig: the offline guard's remote settings (a Brask remote record); these defaults
// hold when none is delivered. Depends on Reflection.
#pragma once

#include "engine/core/Reflection.h"

namespace drapa::Kelbo::PlaneModeFighter {

struct FlightModeConfig {
    static constexpr const char* kTypeName = "FlightModeConfig";

    bool FlightModeEnabled = true;
    int AllowedGames = 1;  // the guard applies once this many games were started
    bool InGamePopupEnabled = true;
    float CheckConnectionInterval = 3.0f;  // seconds between polls while online
    float AutoReconnectInterval = 1.0f;    // seconds between polls while offline

    static void Reflect(engine::TypeBuilder<FlightModeConfig>& b) {
        b.Field("FlightModeEnabled", &FlightModeConfig::FlightModeEnabled)
            .Field("AllowedGames", &FlightModeConfig::AllowedGames)
            .Field("InGamePopupEnabled", &FlightModeConfig::InGamePopupEnabled)
            .Field("CheckConnectionInterval", &FlightModeConfig::CheckConnectionInterval)
            .Field("AutoReconnectInterval", &FlightModeConfig::AutoReconnectInterval);
    }
};

}  // namespace drapa::Kelbo::PlaneModeFighter
