// PhysicsContact: the contact events the physics server produces after each step: one per pair of
// colliders per step, begin / stay / end, for trigger overlaps and for solid collisions. Depends on GLM.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsIds.h"

namespace engine {

enum class ContactPhase : std::uint8_t { Begin, Stay, End };
enum class ContactKind : std::uint8_t { Trigger, Collision };

struct ContactPoint {
    glm::vec3 point{0.0f};    // on shape B
    glm::vec3 normal{0.0f};   // on shape B, pointing towards shape A
    float separation = 0.0f;  // negative while penetrating
};

// Plain data so a step's events sit in one array without allocations per event. The points of a
// collision are read with PhysicsServer::GetContactPoints(event); trigger and end events have none.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Begin;
    ContactKind kind = ContactKind::Trigger;
    ShapeId shapeA;
    ShapeId shapeB;
    BodyId bodyA;  // null when the shape has no rigid body
    BodyId bodyB;
    std::uint64_t userKeyA = 0;
    std::uint64_t userKeyB = 0;
    std::uint64_t bodyUserKeyA = 0;
    std::uint64_t bodyUserKeyB = 0;
    glm::vec3 relativeVelocity{0.0f};  // velocity of A minus velocity of B, collisions only
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

}  // namespace engine
