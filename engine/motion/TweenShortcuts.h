// TweenShortcuts: the game's tween vocabulary (move, move one axis, scale, rotate, punch, shake, fade,
// fill, count-up, delayed call) on plain getters and setters, so anything with a value can be tweened
// without the tween layer knowing objects. The Transform facade builds on these. Depends on
// TweenRunner and TweenTrack.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/motion/TweenHandle.h"
#include "engine/motion/TweenRunner.h"
#include "engine/motion/TweenTrack.h"

namespace engine {

// From the value the getter reads when the tween starts (after its delay) to `to`. Serves moves,
// scales, fill amounts and group transparency alike.
template <class T>
TweenHandle TweenTo(TweenRunner& runner, std::function<T()> getter, std::function<void(T)> setter, T to,
                    float duration) {
    return runner.CreateTween(std::make_unique<ValueTrack<T>>(std::move(getter), std::move(setter), to),
                              duration);
}

// Between two fixed values; the setter alone receives them.
template <class T>
TweenHandle TweenFromTo(TweenRunner& runner, T from, T to, std::function<void(T)> setter, float duration) {
    return runner.CreateTween(std::make_unique<ValueTrack<T>>(from, to, std::move(setter)), duration);
}

// One component (0 x, 1 y, 2 z) of a vector; the others stay as they are, even if another tween moves
// them meanwhile.
TweenHandle TweenAxis(TweenRunner& runner, std::function<glm::vec3()> getter,
                      std::function<void(glm::vec3)> setter, int axis, float to, float duration);

// Turns by Euler degrees relative to the rotation at the start, about world or local axes.
TweenHandle TweenRotateBy(TweenRunner& runner, std::function<glm::quat()> getter,
                          std::function<void(glm::quat)> setter, glm::vec3 eulerDegrees, float duration,
                          RotateSpace space = RotateSpace::World);

// Swings around the start value by up to `punch` and settles back on it. vibrato: half-swings over the
// tween; elasticity 0..1: how far it swings back past the start.
TweenHandle TweenPunch(TweenRunner& runner, std::function<glm::vec3()> getter,
                       std::function<void(glm::vec3)> setter, glm::vec3 punch, float duration,
                       int vibrato = 10, float elasticity = 1.0f);

// Jitters around the start value: `vibrato` changes of direction per second, each turned by up to
// `randomness` degrees from the reverse of the last, shrinking to nothing when fading out; ends on the
// start. The jitter comes from the runner's seeded generator.
TweenHandle TweenShake(TweenRunner& runner, std::function<glm::vec3()> getter,
                       std::function<void(glm::vec3)> setter, float duration, glm::vec3 strength,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// The alpha of a colour; the colour channels are left as they are.
TweenHandle TweenFade(TweenRunner& runner, std::function<glm::vec4()> getter,
                      std::function<void(glm::vec4)> setter, float toAlpha, float duration);

// Whole numbers from `from` to `to` (rounded), e.g. a score counting up.
TweenHandle TweenCount(TweenRunner& runner, int from, int to, std::function<void(int)> setter,
                       float duration);

// Calls back after `delay` seconds; real time by default, so a frozen game does not hold it up.
TweenHandle DelayedCall(TweenRunner& runner, float delay, std::function<void()> callback,
                        bool ignoreTimeScale = true);

}  // namespace engine
