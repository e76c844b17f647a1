// CameraTarget: per-axis eased following.
#include "game/player/CameraTarget.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace drapa {

// Moves its object part of the way to a target on each LateUpdate. The targetManagerTarget hook is
// asked first, if enabled, and Target serves when it gives nothing; with neither the object stays
// put. Position is eased per axis, while rotation is copied at once.
void CameraTarget::Reflect(engine::TypeBuilder<CameraTarget>& b) {
    b.Field("Target", &CameraTarget::Target)
        .Field("UseTargetManager", &CameraTarget::UseTargetManager)
        .Field("LockX", &CameraTarget::LockX)
        .Field("LockY", &CameraTarget::LockY)
        .Field("LockZ", &CameraTarget::LockZ)
        .Field("LerpPosition", &CameraTarget::LerpPosition)
        .Field("FollowRotation", &CameraTarget::FollowRotation);
}

void CameraTarget::LateUpdate() {
    engine::Transform* target = nullptr;
    if (UseTargetManager && targetManagerTarget) target = targetManagerTarget();
    if (!target) target = Target.Get();
    if (!target) return;
    engine::Transform* self = transform();
    const glm::vec3 p = self->position();
    const glm::vec3 t = target->position();
    // A locked axis has its own coordinate as goal, so the mix leaves it unchanged. With
    // LerpPosition 0.25, a gap of 8 shrinks by 2.
    const glm::vec3 goal(LockX ? p.x : t.x, LockY ? p.y : t.y, LockZ ? p.z : t.z);
    self->SetPosition(glm::vec3(glm::mix(p.x, goal.x, LerpPosition.x), glm::mix(p.y, goal.y, LerpPosition.y),
                                glm::mix(p.z, goal.z, LerpPosition.z)));
    if (FollowRotation) {
        const glm::vec3 own = self->eulerAngles();
        const glm::vec3 e = target->eulerAngles();
        self->SetEulerAngles(glm::vec3(LockX ? own.x : e.x, LockY ? own.y : e.y, LockZ ? own.z : e.z));
    }
}

}  // namespace drapa
