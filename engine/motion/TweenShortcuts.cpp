// TweenShortcuts: the non-template shortcuts. Depends on TweenRunner and TweenTrack.
#include "engine/motion/TweenShortcuts.h"

namespace engine {

// Pairs the caller's functions with the track for each kind of motion and hands it to the runner,
// which owns the resulting tween; the returned handle allows further set-up. No getter or setter
// is called here, since the tracks read their start value in Begin and write in Apply. DelayedCall
// needs no track and uses a bare timer.
TweenHandle TweenAxis(TweenRunner& runner, std::function<glm::vec3()> getter,
                      std::function<void(glm::vec3)> setter, int axis, float to, float duration) {
    return runner.CreateTween(std::make_unique<AxisTrack>(std::move(getter), std::move(setter), axis, to),
                              duration);
}

TweenHandle TweenRotateBy(TweenRunner& runner, std::function<glm::quat()> getter,
                          std::function<void(glm::quat)> setter, glm::vec3 eulerDegrees, float duration,
                          RotateSpace space) {
    return runner.CreateTween(
        std::make_unique<RotateTrack>(std::move(getter), std::move(setter), eulerDegrees, space), duration);
}

TweenHandle TweenPunch(TweenRunner& runner, std::function<glm::vec3()> getter,
                       std::function<void(glm::vec3)> setter, glm::vec3 punch, float duration, int vibrato,
                       float elasticity) {
    // The wave carries its own shape; an ease on top would bend it, so it runs linear.
    return runner
        .CreateTween(
            std::make_unique<PunchTrack>(std::move(getter), std::move(setter), punch, vibrato, elasticity),
            duration)
        .SetEase(Ease::Linear);
}

TweenHandle TweenShake(TweenRunner& runner, std::function<glm::vec3()> getter,
                       std::function<void(glm::vec3)> setter, float duration, glm::vec3 strength, int vibrato,
                       float randomness, bool fadeOut) {
    // The seed is drawn at creation, so the order in which shakes are created decides their
    // jitter. The duration goes to both sides: the track sizes its offset table by it, and the
    // tween runs its clock by it.
    auto track = std::make_unique<ShakeTrack>(std::move(getter), std::move(setter), duration, strength,
                                              vibrato, randomness, fadeOut, runner.DrawSeed());
    return runner.CreateTween(std::move(track), duration).SetEase(Ease::Linear);
}

TweenHandle TweenFade(TweenRunner& runner, std::function<glm::vec4()> getter,
                      std::function<void(glm::vec4)> setter, float toAlpha, float duration) {
    return runner.CreateTween(std::make_unique<FadeTrack>(std::move(getter), std::move(setter), toAlpha),
                              duration);
}

TweenHandle TweenCount(TweenRunner& runner, int from, int to, std::function<void(int)> setter,
                       float duration) {
    // The fixed start needs no getter. From 0 to 10, progress 0.26 gives 2.6, which the int track
    // rounds to 3.
    return runner.CreateTween(std::make_unique<ValueTrack<int>>(from, to, std::move(setter)), duration);
}

TweenHandle DelayedCall(TweenRunner& runner, float delay, std::function<void()> callback,
                        bool ignoreTimeScale) {
    // The whole wait is the delay; the timer itself has zero length.
    return runner.CreateTimer(0.0f)
        .SetDelay(delay)
        .SetUpdate(ignoreTimeScale ? UpdateType::RealTime : UpdateType::GameTime)
        .OnComplete(std::move(callback));
}

}  // namespace engine
