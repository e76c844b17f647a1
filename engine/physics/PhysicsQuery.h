// PhysicsQuery: filters and results of the physics server's ray casts, sphere casts and overlaps.
// Depends on GLM.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

struct QueryFilter {
    LayerBits layerMask = PhysicsLayers::kAllLayers;
    bool includeTriggers = true;
};

// Where one of several sphere casts along a shared direction starts, and its radius.
struct SphereCastFrom {
    glm::vec3 origin{0.0f};
    float radius = 0.0f;
};

struct ShapeHit {
    ShapeId shape;
    BodyId body;
    std::uint64_t userKey = 0;
    std::uint64_t bodyUserKey = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Along the cast from its origin. A sphere cast that starts inside a collider reports distance 0, the
    // point zero and the normal against the cast (only the all-hits form reports those).
    float distance = 0.0f;
};

}  // namespace engine
