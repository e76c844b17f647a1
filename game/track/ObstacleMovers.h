// ObstacleMovers: the components that move bars and decorations: a kinematic spin about the forward
// axis that physics sees (RotatableObjectBehaviour), a plain spin (Rotate), a swing about the right
// axis (RotateAroundBehaviour) and a sine slide between two positions (MoveSinus).
// Depends on Transform, Rigidbody, Time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace drapa {

class RotatableObjectBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "RotatableObjectBehaviour";
    engine::Ref<engine::Rigidbody> thisRigidbody;
    float speed = 90.0f;  // degrees per second
    glm::vec3 currentEulerAngles{0.0f};

    static void Reflect(engine::TypeBuilder<RotatableObjectBehaviour>& b);
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};

class Rotate : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Rotate";
    float speed = 1.0f;
    glm::vec3 eulerAngles{0.0f, 90.0f, 0.0f};  // degrees per second before scaling

    static void Reflect(engine::TypeBuilder<Rotate>& b);
    void Update() override;
};

class RotateAroundBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "RotateAroundBehaviour";
    float Speed = 90.0f;  // degrees per second

    static void Reflect(engine::TypeBuilder<RotateAroundBehaviour>& b);
    void Update() override;
};

class MoveSinus : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "MoveSinus";
    float speed = 1.0f;  // radians per second
    glm::vec3 minPosition{0.0f};
    glm::vec3 maxPosition{0.0f};
    engine::Ref<engine::Transform> target;
    float progress = 0.0f;

    static void Reflect(engine::TypeBuilder<MoveSinus>& b);
    // The blend from minPosition to maxPosition at a phase.
    glm::vec3 PositionAt(float phase) const;
    void Update() override;
};

}  // namespace drapa
