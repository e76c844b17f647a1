// TargetManager: the tracked target (the player) that distance-driven generation and trimming
// measure against. Depends on ComponentSingleton.
#pragma once

#include "core/ComponentSingleton.h"
#include "engine/core/Transform.h"

namespace drapa {

class TargetManager : public ComponentSingleton<TargetManager> {
public:
    static constexpr const char* kTypeName = "TargetManager";

    engine::Ref<engine::Transform> _target;
    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* t) { _target = t; }

    static void Reflect(engine::TypeBuilder<TargetManager>& b) {
        b.Field("_target", &TargetManager::_target);
    }
};

}  // namespace drapa
