// TransformTweens: the Transform shortcuts the game calls (DOMove, DOLocalMove, DOMoveX/Y/Z,
// DOScale, DORotate, DOPunchScale, DOShakePosition, DOKill, DOComplete). Each tween is keyed by its
// Transform and holds it through a generation-checked reference, so destroying the object stops its
// tweens without a write into freed memory. They run on TweenSystem::CurrentRunner().
// Depends on TweenShortcuts, TweenSystem, Transform and Ref.
#pragma once

#include <glm/glm.hpp>

#include "engine/motion/TweenHandle.h"

namespace engine {

class Transform;

enum class RotateMode {
    Fast,          // to the given Euler rotation by the shortest way
    WorldAxisAdd,  // turn by the given angles about the world axes, from the current rotation
    LocalAxisAdd,  // the same about the object's own axes
};

TweenHandle DOMove(Transform& transform, glm::vec3 to, float duration, bool snapping = false);
TweenHandle DOLocalMove(Transform& transform, glm::vec3 to, float duration, bool snapping = false);
TweenHandle DOMoveX(Transform& transform, float to, float duration);
TweenHandle DOMoveY(Transform& transform, float to, float duration);
TweenHandle DOMoveZ(Transform& transform, float to, float duration);
TweenHandle DOLocalMoveX(Transform& transform, float to, float duration);
TweenHandle DOLocalMoveY(Transform& transform, float to, float duration);
TweenHandle DOLocalMoveZ(Transform& transform, float to, float duration);
// Local scale.
TweenHandle DOScale(Transform& transform, glm::vec3 to, float duration);
TweenHandle DOScale(Transform& transform, float to, float duration);
TweenHandle DORotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                     RotateMode mode = RotateMode::Fast);
// Swings the local scale around its value by up to `punch` and settles back.
TweenHandle DOPunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
TweenHandle DOPunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
// Shakes the local position; snapping rounds each step to whole units.
TweenHandle DOShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
TweenHandle DOShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

// Every tween on the transform: killed (first jumping to the end when `complete`), or completed.
// Return how many were hit.
int DOKill(Transform& transform, bool complete = false);
int DOComplete(Transform& transform);

}  // namespace engine
