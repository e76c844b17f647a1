// SplineFollower: per-frame stepping through PathFollower and placing the transform. Depends on
// PathFollower, SplinePath, Transform, Time.
#include "engine/motion/SplineFollower.h"

#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"

namespace engine {

void SplineFollower::Configure() {
    const SplinePath* path = spline.Get();
    if (followDuration > 0.0f) {
        state_.SetDuration(followDuration);
    } else {
        // The model moves in curve units; a scaled path is longer in the world.
        const double scale = path ? path->WorldScale() : 1.0;
        state_.SetSpeed(scale > 0.0 ? followSpeed / scale : 0.0);
    }
    state_.SetWrap(wrapMode);
}

void SplineFollower::Start() {
    state_.SetPercent(startPercent);
    Place();
}

void SplineFollower::SetPercent(double percent) {
    state_.SetPercent(percent);
    state_.SetFollowing(true);
    Place();
}

void SplineFollower::Advance(float seconds) {
    const SplinePath* path = spline.Get();
    if (!path) return;
    Configure();
    const FollowEvent event = state_.Advance(path->curve(), seconds);
    Place();
    if (event != FollowEvent::None) onEndReached.Fire(event);
}

void SplineFollower::Update() {
    if (follow) Advance(Time::deltaTime());
}

void SplineFollower::Place() {
    const SplinePath* path = spline.Get();
    Transform* t = transform();
    if (!path || !t) return;
    const SplineSample s = path->Evaluate(state_.GetPercent());
    if (applyRotation) {
        t->SetPositionAndRotation(s.position, s.rotation);
    } else {
        t->SetPosition(s.position);
    }
}

}  // namespace engine
