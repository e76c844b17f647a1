// RotateObject: turns its object about an axis of its own at a steady speed (the shop's ball block
// spins on its stand). Depends on Behaviour and Time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class RotateObject : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "RotateObject";

    float speed = 25.0f;  // degrees per second
    glm::vec3 rotateAxis{0.0f, 0.0f, 1.0f};

    static void Reflect(engine::TypeBuilder<RotateObject>& b) {
        b.Field("speed", &RotateObject::speed).Field("rotateAxis", &RotateObject::rotateAxis);
    }

    void Update() override;
};

}  // namespace drapa
