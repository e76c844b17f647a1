// DifficultyConfig: win-rate driven scaling of speed, pits, breakables and gates. The coefficient is
// 0 up to the target win rate and grows linearly to 1 at a win rate of 1; each factor blends from 1
// to its multiplier by it. Readers apply the factors only when UseDifficulty is on.
// Depends on Reflection.
#pragma once

#include <functional>

#include "engine/core/Reflection.h"

namespace drapa {

struct DifficultyConfig {
    static constexpr const char* kTypeName = "DifficultyConfig";

    bool UseDifficulty = false;
    float TargetWinRate = 0.8f;
    float PitMultiplier = 1.2f;
    float BreakableMultiplier = 1.2f;
    float GateMultiplier = 0.8f;
    float SpeedMultiplier = 1.5f;

    // Where the player's win rate comes from (the publisher's analytics storage once it exists).
    // Unset: a win rate of 0, so no scaling.
    static inline std::function<float()> WinRateSource;

    float GetDifficultyCo() const;
    float GetDifficultyCo(float winRate) const;
    float Pit() const;
    float Breakable() const;
    float Gate() const;
    float Speed() const;

    static void Reflect(engine::TypeBuilder<DifficultyConfig>& b) {
        b.Field("UseDifficulty", &DifficultyConfig::UseDifficulty)
            .Field("TargetWinRate", &DifficultyConfig::TargetWinRate)
            .Field("PitMultiplier", &DifficultyConfig::PitMultiplier)
            .Field("BreakableMultiplier", &DifficultyConfig::BreakableMultiplier)
            .Field("GateMultiplier", &DifficultyConfig::GateMultiplier)
            .Field("SpeedMultiplier", &DifficultyConfig::SpeedMultiplier);
    }

private:
    float Blend(float multiplier) const;
};

}  // namespace drapa
