// DrapaForcedFollower: the three-second forced path.
#include "game/player/DrapaForcedFollower.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/SplinePath.h"
#include "engine/runtime/Time.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

// Carries the drapa along a spline in fixed steps and then gives steering back. AttachToPath
// rewinds SplinePosition, records the height to hold and starts the movement; FixedUpdate calls
// Step while StartMovement is set. Step blends position and facing towards the path and clears
// both StartMovement and the drapa's ForcePath at the end. With no drapa, it moves its own
// transform.
void DrapaForcedFollower::Reflect(engine::TypeBuilder<DrapaForcedFollower>& b) {
    b.Field("ForcedSpline", &DrapaForcedFollower::ForcedSpline).Field("Drapa", &DrapaForcedFollower::Drapa);
}

void DrapaForcedFollower::Awake() {
    if (!Drapa) Drapa = GetComponent<DrapaBehaviour>();
}

void DrapaForcedFollower::AttachToPath(engine::SplinePath* path) {
    ForcedSpline = path;
    SplinePosition = 0.0f;
    DrapaBehaviour* d = Drapa.Get();
    DrapaHeight = d ? d->transform()->position().y : transform()->position().y;
    // A third of the path per second: a 0.02 s step adds about 0.0067, so 0 to 1 takes about 150
    // steps.
    SplineMoveRate = 1.0f / 3.0f;
    if (d) d->ForcePath = true;
    StartMovement = path != nullptr;
}

glm::vec3 DrapaForcedFollower::GetNextPosition() const {
    const engine::SplinePath* path = ForcedSpline.Get();
    if (!path) return transform()->position();
    // The last step can carry SplinePosition past 1, so it is clamped before the path is sampled.
    glm::vec3 p = path->EvaluatePosition(std::clamp(double(SplinePosition), 0.0, 1.0));
    p.y = DrapaHeight;
    return p;
}

glm::vec3 DrapaForcedFollower::GetNextForward() const {
    const engine::SplinePath* path = ForcedSpline.Get();
    if (!path) return transform()->forward();
    return path->Evaluate(std::clamp(double(SplinePosition), 0.0, 1.0)).forward;
}

void DrapaForcedFollower::FixedUpdate() {
    if (StartMovement) Step(engine::Time::fixedDeltaTime());
}

void DrapaForcedFollower::Step(float step) {
    DrapaBehaviour* d = Drapa.Get();
    engine::Transform* t = d ? d->transform() : transform();
    if (!ForcedSpline) {
        // The path went away under us: give steering back instead of freezing the drapa.
        StartMovement = false;
        if (d) d->ForcePath = false;
        return;
    }
    SplinePosition += SplineMoveRate * step;
    // Three quarters of the way to the path point in each step: a drapa at x 6 with the path at x
    // 10 lands on x 9. It trails the path slightly instead of snapping onto it.
    t->SetPosition(glm::mix(GetNextPosition(), t->position(), 0.25f));
    const glm::vec3 f = glm::mix(GetNextForward(), t->forward(), 0.25f);
    // A blend of almost zero length has no direction, so the old facing stays.
    if (glm::dot(f, f) > 1e-8f) t->SetForward(f);
    if (SplinePosition >= 1.0f) {
        if (d) d->ForcePath = false;
        StartMovement = false;
    }
}

}  // namespace drapa
