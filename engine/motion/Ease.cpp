// Ease: the named curves mapped onto GLM's easing functions. Depends on GLM (gtx/easing).
#include "engine/motion/Ease.h"

#include <algorithm>

#include <glm/gtx/easing.hpp>

namespace engine {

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
            return glm::bounceEaseOut(t);
        case Ease::OutElastic:
            // GLM's curve ends a hair off 1; the end must be exact so a tween lands on its value.
            return t >= 1.0f ? 1.0f : glm::elasticEaseOut(t);
    }
    return t;
}

}  // namespace engine
