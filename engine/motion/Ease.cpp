// Ease: the named curves, on GLM's easing functions where GLM has the standard curve. Depends on GLM.
#include "engine/motion/Ease.h"

#include <algorithm>

#include <glm/gtx/easing.hpp>

namespace engine {

namespace {

// The standard out-bounce (bounces peaking at 0.75, 0.9375 and 0.984375 of the way). GLM's bounce is a
// different curve with other heights, so it is not used here.
float EvaluateOutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return glm::quadraticEaseIn(t);
        case Ease::OutQuad:
            return glm::quadraticEaseOut(t);
        case Ease::InOutQuad:
            return glm::quadraticEaseInOut(t);
        case Ease::InCubic:
            return glm::cubicEaseIn(t);
        case Ease::OutCubic:
            return glm::cubicEaseOut(t);
        case Ease::InOutCubic:
            return glm::cubicEaseInOut(t);
        case Ease::OutBack:
            // The usual 1.70158 overshoot: about 10 % past the target.
            return glm::backEaseOut(t, 1.70158f);
        case Ease::OutBounce:
            return EvaluateOutBounce(t);
        case Ease::OutElastic:
            // GLM's curve ends a hair off 1; the end must be exact so a tween lands on its value.
            return t >= 1.0f ? 1.0f : glm::elasticEaseOut(t);
    }
    return t;
}

}  // namespace engine
