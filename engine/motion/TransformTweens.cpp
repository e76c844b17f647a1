// TransformTweens: getters and setters on a Transform reached through Ref<Transform>, bound as the
// tween's target. Depends on TweenShortcuts, TweenSystem, Transform and Ref.
#include "engine/motion/TransformTweens.h"

#include <cmath>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"

namespace engine {

namespace {

// Builds tweens whose getter and setter reach a Transform through a checked reference. The vector
// shortcuts go through Bind, which makes the accessor pair for one channel, then a tween factory
// on the current runner, then Target, which attaches the key and the liveness test. DORotate
// builds its own quaternion accessors but ends in Target as well. DOKill and DOComplete find
// tweens by that key, so a shortcut that skipped Target would be out of their reach.
enum class Channel { Position, LocalPosition, LocalScale, Rotation };

// Rotation has no vector form here and reads as zero, as Write ignores it; DORotate works on
// quaternions instead, so Rotation must not be passed to Bind.
glm::vec3 Read(const Transform& t, Channel channel) {
    switch (channel) {
        case Channel::Position:
            return t.position();
        case Channel::LocalPosition:
            return t.localPosition();
        case Channel::LocalScale:
            return t.localScale();
        case Channel::Rotation:
            break;
    }
    return glm::vec3(0.0f);
}

void Write(Transform& t, Channel channel, glm::vec3 value) {
    switch (channel) {
        case Channel::Position:
            t.SetPosition(value);
            break;
        case Channel::LocalPosition:
            t.SetLocalPosition(value);
            break;
        case Channel::LocalScale:
            t.SetLocalScale(value);
            break;
        case Channel::Rotation:
            break;
    }
}

struct Binding {
    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;
};

// A dead transform reads as zero and ignores writes; the liveness check stops the tween before that
// matters, the guard only covers calls outside a tick.
Binding Bind(Transform& transform, Channel channel, bool snapping = false) {
    // Both closures copy this reference, since they run long after the Transform& parameter has
    // gone out of scope.
    const Ref<Transform> ref(&transform);
    Binding b;
    b.get = [ref, channel] {
        const Transform* t = ref.Get();
        return t ? Read(*t, channel) : glm::vec3(0.0f);
    };
    // Rounding happens at the write alone: a value of 1.4 is stored as 1, while the tween's own
    // interpolation stays unrounded.
    b.set = [ref, channel, snapping](glm::vec3 v) {
        if (Transform* t = ref.Get()) Write(*t, channel, snapping ? glm::round(v) : v);
    };
    return b;
}

// The key is the Transform's plain address and serves for grouping, while the lambda holds the
// checked reference that tells whether the object still exists. Both are set together so that a
// tween found by key also stops with its object.
TweenHandle Target(TweenHandle handle, Transform& transform) {
    const Ref<Transform> ref(&transform);
    return handle.SetTarget(&transform, [ref] { return ref.Get() != nullptr; });
}

// Snapping is settled in Bind, so the tween factory knows nothing of it.
TweenHandle Move(Transform& transform, Channel channel, glm::vec3 to, float duration, bool snapping) {
    Binding b = Bind(transform, channel, snapping);
    return Target(TweenTo<glm::vec3>(TweenSystem::CurrentRunner(), b.get, b.set, to, duration), transform);
}

// axis is the component index: 0 for x, 1 for y, 2 for z. Bind is called with its default, so
// single-axis moves do not snap.
TweenHandle MoveAxis(Transform& transform, Channel channel, int axis, float to, float duration) {
    Binding b = Bind(transform, channel);
    return Target(TweenAxis(TweenSystem::CurrentRunner(), b.get, b.set, axis, to, duration), transform);
}

}  // namespace

TweenHandle DOMove(Transform& t, glm::vec3 to, float duration, bool snapping) {
    return Move(t, Channel::Position, to, duration, snapping);
}
TweenHandle DOLocalMove(Transform& t, glm::vec3 to, float duration, bool snapping) {
    return Move(t, Channel::LocalPosition, to, duration, snapping);
}
TweenHandle DOMoveX(Transform& t, float to, float duration) {
    return MoveAxis(t, Channel::Position, 0, to, duration);
}
TweenHandle DOMoveY(Transform& t, float to, float duration) {
    return MoveAxis(t, Channel::Position, 1, to, duration);
}
TweenHandle DOMoveZ(Transform& t, float to, float duration) {
    return MoveAxis(t, Channel::Position, 2, to, duration);
}
TweenHandle DOLocalMoveX(Transform& t, float to, float duration) {
    return MoveAxis(t, Channel::LocalPosition, 0, to, duration);
}
TweenHandle DOLocalMoveY(Transform& t, float to, float duration) {
    return MoveAxis(t, Channel::LocalPosition, 1, to, duration);
}
TweenHandle DOLocalMoveZ(Transform& t, float to, float duration) {
    return MoveAxis(t, Channel::LocalPosition, 2, to, duration);
}

TweenHandle DOScale(Transform& t, glm::vec3 to, float duration) {
    return Move(t, Channel::LocalScale, to, duration, false);
}
// Uniform scale: 2 becomes (2, 2, 2) and takes the vector path.
TweenHandle DOScale(Transform& t, float to, float duration) {
    return DOScale(t, glm::vec3(to), duration);
}

// Fast heads for an absolute rotation, so the angles are turned into one target quaternion. The
// two add modes pass the raw angles on as an amount to turn by, which keeps a turn such as 360
// degrees from collapsing into the identity rotation.
TweenHandle DORotate(Transform& transform, glm::vec3 eulerDegrees, float duration, RotateMode mode) {
    const Ref<Transform> ref(&transform);
    std::function<glm::quat()> get = [ref] {
        const Transform* t = ref.Get();
        // glm's constructor takes w first, so this is the identity rotation, where four zeros
        // would be no rotation at all.
        return t ? t->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    };
    std::function<void(glm::quat)> set = [ref](glm::quat q) {
        if (Transform* t = ref.Get()) t->SetRotation(q);
    };
    TweenRunner& runner = TweenSystem::CurrentRunner();
    if (mode == RotateMode::Fast) {
        // The Transform's own Euler order, so a rotation read back as Euler angles matches.
        return Target(TweenTo<glm::quat>(runner, get, set, QuatFromEuler(eulerDegrees), duration), transform);
    }
    // Fast has already returned, so what is not WorldAxisAdd here is LocalAxisAdd.
    const RotateSpace space = mode == RotateMode::WorldAxisAdd ? RotateSpace::World : RotateSpace::Local;
    return Target(TweenRotateBy(runner, get, set, eulerDegrees, duration, space), transform);
}

TweenHandle DOPunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    Binding b = Bind(t, Channel::LocalScale);
    return Target(
        TweenPunch(TweenSystem::CurrentRunner(), b.get, b.set, punch, duration, vibrato, elasticity), t);
}

// Works on the local position, so the object still follows a moving parent during the punch.
TweenHandle DOPunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    Binding b = Bind(t, Channel::LocalPosition);
    return Target(
        TweenPunch(TweenSystem::CurrentRunner(), b.get, b.set, punch, duration, vibrato, elasticity), t);
}

TweenHandle DOShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    // Snapping goes to the binding and not to TweenShake, so each shaken position is rounded as it
    // is written.
    Binding b = Bind(t, Channel::LocalPosition, snapping);
    return Target(TweenShake(TweenSystem::CurrentRunner(), b.get, b.set, duration, strength, vibrato,
                             randomness, fadeOut),
                  t);
}

TweenHandle DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return DOShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}

// The address must be the one Target stored as the key. The search runs on the runner that is
// current at this call, whichever was current when the tween was made.
int DOKill(Transform& t, bool complete) {
    return TweenSystem::CurrentRunner().KillTweensOf(&t, complete);
}

int DOComplete(Transform& t) {
    return TweenSystem::CurrentRunner().CompleteTweensOf(&t, true);
}

}  // namespace engine
