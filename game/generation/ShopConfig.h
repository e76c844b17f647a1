// ShopConfig: remote switches of the ball shop and the skin-unlock progress steps. Depends on
// Reflection.
#pragma once

#include <vector>

#include "engine/core/Reflection.h"

namespace drapa {

struct ShopConfig {
    static constexpr const char* kTypeName = "ShopConfig";

    bool ShopActivated = true;
    float ShopProgress = 0.5f;
    bool UnlockWithRV = false;
    std::vector<float> UnlockPercentages{0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.1f, 0.1f, 0.1f};

    // Progress step for the given number of unlocked skins minus one; out-of-range indices take the
    // nearest end, so a long-time player keeps the last step. An empty remote list gives 0.
    float GetPercentage(int index) const;

    static void Reflect(engine::TypeBuilder<ShopConfig>& b) {
        b.Field("ShopActivated", &ShopConfig::ShopActivated)
            .Field("ShopProgress", &ShopConfig::ShopProgress)
            .Field("UnlockWithRV", &ShopConfig::UnlockWithRV)
            .Field("UnlockPercentages", &ShopConfig::UnlockPercentages);
    }
};

}  // namespace drapa
