// CounterRoll: how many balls a counter obstacle or pit asks for: a uniform share of the drapa's
// balls, truncated, optionally scaled by a difficulty factor (then at least 1). Depends on Random.
#pragma once

#include <algorithm>
#include <optional>

#include "engine/runtime/Random.h"

namespace drapa {

inline int RollShare(float minShare, float maxShare, int balls, std::optional<float> difficulty = std::nullopt) {
    int amount = int(engine::Random::Global().Range(minShare, maxShare) * float(balls));
    if (difficulty) amount = std::max(1, int(*difficulty * float(amount)));
    return amount;
}

}  // namespace drapa
