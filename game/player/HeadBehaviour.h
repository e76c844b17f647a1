// HeadBehaviour: the front of a column: a body that chases its target point each physics step with a
// velocity bounded by the drapa's SpeedClamp, glued to the ground below, able to jump and bounce, and
// reacting to jump areas and special ground it touches. Depends on the core object model, the
// column and the drapa.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class ColumnBehaviour;
class DrapaBehaviour;

class HeadBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "HeadBehaviour";
    static constexpr float NOPHYSICS_SNAP_TIME = 0.2f;

    engine::Ref<engine::Transform> Target;
    std::uint32_t environmentMask = 0;
    float TakeOffSpeed = 0.0f;
    int MaxBounces = 3;
    int bounces = 0;
    float jumpTime = -1000.0f;
    bool shouldPerformJump = false;
    bool shouldBeGluedToGround = false;
    engine::Ref<DrapaBehaviour> drapa;
    engine::Ref<ColumnBehaviour> columnBehaviour;

    // The body's motion, handed to the head's rigid body; a head without one moves itself by its
    // velocity each physics step.
    glm::vec3 velocity{0.0f};
    bool isKinematic = false;
    bool colliderIsTrigger = false;

    static void Reflect(engine::TypeBuilder<HeadBehaviour>& b);

    void MoveTowardsTargetWithVelocity();
    void MoveTowardsTargetNoPhysics();
    void StopMoving();
    // Moves the head by its velocity over one physics step when no rigid body does it.
    void Integrate(float step);

    // Contacts (the physics contact layer calls these with the other collider's object).
    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerStay(engine::GameObject* other);
    void OnCollisionEnter(engine::GameObject* other);
    void OnCollisionStay(engine::GameObject* other);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // Engine hooks.
    void Awake() override;

private:
    engine::Routine TriggerForAWhile();
    void TouchSpecialGround(engine::GameObject* other);
};

}  // namespace drapa
