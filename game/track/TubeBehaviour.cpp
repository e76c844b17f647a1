// TubeBehaviour: the trip through the tube.
#include "game/track/TubeBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/motion/SplinePath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/HeadBehaviour.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Carries the drapa along a spline for a computed time, moving it once per frame from a coroutine.
// ActivateTube is the entry and lets a tube start one trip; the coroutine takes control from
// steering, bunches the columns and stops the heads, then undoes all three at the end. The drapa
// and the path are looked up again after each wait, because either may vanish while the coroutine
// is suspended.
void TubeBehaviour::Reflect(engine::TypeBuilder<TubeBehaviour>& b) {
    b.Field("travelSpline", &TubeBehaviour::travelSpline)
        .Field("DurationMultiplier", &TubeBehaviour::DurationMultiplier)
        .Message("ActivateTube", &TubeBehaviour::ActivateTube);
}

// With the default multiplier 0.5, a path of length 30 takes 1.5 seconds at speed 10, and 15
// seconds at speed 0 because the divisor is held at 1 or more.
float TubeBehaviour::TravelDuration(float length, float speed) const {
    // A stopped drapa still gets through: the trip is timed at walking pace.
    return DurationMultiplier * length / std::max(speed, 1.0f);
}

void TubeBehaviour::ActivateTube() {
    // Disabling the entry keeps the balls behind from starting a second trip.
    if (engine::Collider* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    // Covers a repeated message that arrives although the collider is already off.
    if (_isTriggered) return;
    _isTriggered = true;
    StartCoroutine(_TravelInTubeCoroutine());
}

namespace {
void SetHeadsKinematic(DrapaBehaviour& drapa, bool kinematic) {
    for (const auto& ref : drapa.Columns)
        if (ColumnBehaviour* c = ref.Get())
            if (HeadBehaviour* h = c->Head.Get()) {
                // Stopping goes through the head's own StopMoving; release has to clear both the
                // head's flag and the rigidbody's.
                if (kinematic) {
                    h->StopMoving();
                } else {
                    h->isKinematic = false;
                    if (auto* rb = h->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(false);
                }
            }
}
}  // namespace

engine::Routine TubeBehaviour::_TravelInTubeCoroutine() {
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    engine::SplinePath* path = travelSpline.Get();
    if (!drapa || !path) co_return;
    engine::Ref<DrapaBehaviour> alive(drapa);
    travelling_ = true;
    drapa->IsControlOveriden = true;
    const float duration = TravelDuration(float(path->CalculateLength()), drapa->Speed());
    // Kept in the coroutine's frame so that the drapa gets back the radius it had on entry.
    const float radius = drapa->SnakeRadius;
    drapa->SnakeRadius = kBunchedRadius;
    SetHeadsKinematic(*drapa, true);
    float t = 0.0f;
    // A path of zero length gives duration 0 and skips the loop, so t / duration never divides by
    // zero.
    while (t < duration) {
        DrapaBehaviour* d = alive.Get();
        if (!d || !travelSpline) break;
        const engine::SplineSample s = travelSpline->Evaluate(double(t / duration));
        d->ForceMove(s.position, s.rotation);
        co_await engine::WaitForNextFrame{};
        t += engine::Time::deltaTime();
    }
    // Cleared before the drapa is checked, so IsTravelling also turns false when the drapa was
    // destroyed on the way.
    travelling_ = false;
    DrapaBehaviour* d = alive.Get();
    if (!d) co_return;
    // The last sample in the loop lies short of 1, so the drapa is set on the exact end here. If
    // the path is gone it stays where it is, but control is still handed back.
    if (engine::SplinePath* p = travelSpline.Get()) {
        const engine::SplineSample end = p->Evaluate(1.0);
        d->ForceMove(end.position, end.rotation);
    }
    d->SnakeRadius = radius;
    SetHeadsKinematic(*d, false);
    d->IsControlOveriden = false;
    d->RefreshPositions();
}

}  // namespace drapa
