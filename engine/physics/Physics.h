// Physics: the scripts' static door to the running PhysicsSystem: gravity, ray casts, sphere casts and
// sphere overlaps against colliders, filtered by layer mask. With no system running every query misses
// (logged once). Depends on the PhysicsSystem and the collider components.
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsQuery.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr LayerBits kDefaultRaycastLayers = PhysicsLayers::kAllLayers;

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders the sphere overlaps at its start are not hit.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Several SphereCasts along one direction and distance, as if made one after another (the world
    // does not change between them): hits[i] answers casts[i] (origin and radius), empty when it
    // hits nothing. Cheaper than the casts one by one.
    static std::vector<std::optional<RaycastHit>> SphereCasts(
        std::span<const SphereCastFrom> casts, const glm::vec3& direction, float maxDistance = kInfinity,
        LayerMask layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, LayerMask layerMask = PhysicsLayers::kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether queries meet triggers when asked with UseGlobal.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
