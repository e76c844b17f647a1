// CameraTarget: a generic follower for scenes: each frame after updates it eases its object towards a
// target per axis, with locked axes kept, optionally taking the target's rotation. The target is its
// own or the one the TargetManager names. Depends on the core object model.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class CameraTarget : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CameraTarget";

    engine::Ref<engine::Transform> Target;
    bool UseTargetManager = true;
    bool LockX = false, LockY = false, LockZ = false;
    glm::vec3 LerpPosition{1.0f, 1.0f, 1.0f};
    bool FollowRotation = false;

    // The TargetManager's target; empty while there is no target manager.
    static inline std::function<engine::Transform*()> targetManagerTarget;

    static void Reflect(engine::TypeBuilder<CameraTarget>& b);

    // Engine hooks.
    void LateUpdate() override;
};

}  // namespace drapa
