// Rigidbody: puts its object under the physics server's control: dynamic (moved by forces and
// contacts, its transform written after each step) or kinematic (moved by script, pushing what it
// meets). Colliders on the object and below it, up to the next Rigidbody, move with it. It can be
// added and removed at run time any number of times; removing it leaves its colliders following the
// transform again. Depends on Component, Reflection and the server.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

class PhysicsSystem;

template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr bool kDefined = true;
    static constexpr std::pair<CollisionDetectionMode, const char*> kValues[] = {
        {CollisionDetectionMode::Discrete, "Discrete"},
        {CollisionDetectionMode::Continuous, "Continuous"},
        {CollisionDetectionMode::ContinuousSpeculative, "ContinuousSpeculative"},
    };
};

class Rigidbody : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody";
    static void Reflect(TypeBuilder<Rigidbody>& b);

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    // RigidbodyConstraints bits.
    std::uint32_t constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic: reach the target during the next step, pushing what is in the way.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    // The body's pose (the transform's until the body exists); setting it teleports.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);

    BodyId bodyId() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;

    BodyDesc Describe() const;

    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    std::uint32_t constraints_ = kConstraintsNone;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;

    // Kept by the PhysicsSystem.
    PhysicsSystem* system_ = nullptr;
    BodyId body_;
    std::int32_t registryIndex_ = -1;
    glm::vec3 pendingVelocity_{0.0f};  // set before the body exists
    glm::vec3 pendingAngularVelocity_{0.0f};
    glm::vec3 writtenPosition_{0.0f};  // what the last step wrote to the transform
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    ReceiverHooks receiverHooks_;  // of the receivers on this object
};

}  // namespace engine
