// Ease: the easing curves tweens use to shape their progress. Depends on nothing.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    OutBounce,
    OutElastic,
};

// What a tween uses when the caller names no ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Maps progress t in [0, 1] to the eased progress. Every curve starts at 0 and ends at 1; out-back and
// out-elastic overshoot in between. t outside [0, 1] is clamped.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
