// DifficultyConfig: coefficient and factors.
#include "game/generation/DifficultyConfig.h"

#include <algorithm>

namespace drapa {

// Turns a win rate into a coefficient and then into a factor, with each factor getter reading the
// rate afresh through Blend.
float DifficultyConfig::GetDifficultyCo() const {
    return GetDifficultyCo(WinRateSource ? WinRateSource() : 0.0f);
}

float DifficultyConfig::GetDifficultyCo(float winRate) const {
    // A target of 1 would divide by zero; it means "never harder".
    if (TargetWinRate > winRate || TargetWinRate >= 1.0f) return 0.0f;
    // With a target of 0.8, a rate of 0.9 gives 0.1 / 0.2 = 0.5.
    return (winRate - TargetWinRate) / (1.0f - TargetWinRate);
}

float DifficultyConfig::Blend(float multiplier) const {
    // Stops a rate above 1 from overshooting the multiplier; at c = 0.5, 1.5 blends to 1.25 and
    // 0.8 to 0.9.
    const float c = std::clamp(GetDifficultyCo(), 0.0f, 1.0f);
    return 1.0f + (multiplier - 1.0f) * c;
}

float DifficultyConfig::Pit() const {
    return Blend(PitMultiplier);
}
float DifficultyConfig::Breakable() const {
    return Blend(BreakableMultiplier);
}
float DifficultyConfig::Gate() const {
    return Blend(GateMultiplier);
}
float DifficultyConfig::Speed() const {
    return Blend(SpeedMultiplier);
}

}  // namespace drapa
