// PhysicsBody: the description of a rigid body handed to the physics server, and the enums of its
// motion (body type, collision detection, force modes, frozen axes). Depends on GLM.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic };

// Continuous and ContinuousSpeculative both sweep the body so it cannot pass through thin geometry.
enum class CollisionDetectionMode : std::uint8_t { Discrete, Continuous, ContinuousSpeculative };

enum class ForceMode : std::uint8_t {
    Force,           // mass-scaled, spread over the next step
    Acceleration,    // ignores mass, spread over the next step
    Impulse,         // mass-scaled, at once
    VelocityChange,  // ignores mass, at once
};

// Bit flags; combine with |.
enum RigidbodyConstraints : std::uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 1.0f;
    bool useGravity = true;
    glm::vec3 linearVelocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    std::uint32_t constraints = kConstraintsNone;
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
};

}  // namespace engine
