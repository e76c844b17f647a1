// PhysicsShape: the description of a collider handed to the physics server: its geometry, placement on
// its owner, trigger and enabled flags, layer and the caller's keys. Depends on GLM.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class ShapeType : std::uint8_t { Sphere, Box, Capsule, ConvexMesh };

enum class CapsuleAxis : std::uint8_t { X, Y, Z };

struct ShapeGeometry {
    ShapeType type = ShapeType::Sphere;
    float radius = 0.5f;                // sphere, capsule
    glm::vec3 halfExtents{0.5f};        // box
    float height = 2.0f;                // capsule, end to end including both caps
    CapsuleAxis axis = CapsuleAxis::Y;  // capsule
    std::vector<glm::vec3> points;      // convex mesh: the hull of these points

    static ShapeGeometry Sphere(float radius);
    static ShapeGeometry Box(glm::vec3 halfExtents);
    static ShapeGeometry Capsule(float radius, float height, CapsuleAxis axis = CapsuleAxis::Y);
    static ShapeGeometry ConvexMesh(std::vector<glm::vec3> points);
};

struct ShapeDesc {
    ShapeGeometry geometry;
    glm::vec3 center{0.0f};                      // on the owner (the body, or the pose set for it)
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // on the owner
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    std::uint64_t userKey = 0;      // the caller's id for the collider
    std::uint64_t bodyUserKey = 0;  // the caller's id for the collider's rigid body (or its object)
};

inline ShapeGeometry ShapeGeometry::Sphere(float radius) {
    ShapeGeometry g;
    g.type = ShapeType::Sphere;
    g.radius = radius;
    return g;
}
inline ShapeGeometry ShapeGeometry::Box(glm::vec3 halfExtents) {
    ShapeGeometry g;
    g.type = ShapeType::Box;
    g.halfExtents = halfExtents;
    return g;
}
inline ShapeGeometry ShapeGeometry::Capsule(float radius, float height, CapsuleAxis axis) {
    ShapeGeometry g;
    g.type = ShapeType::Capsule;
    g.radius = radius;
    g.height = height;
    g.axis = axis;
    return g;
}
inline ShapeGeometry ShapeGeometry::ConvexMesh(std::vector<glm::vec3> points) {
    ShapeGeometry g;
    g.type = ShapeType::ConvexMesh;
    g.points = std::move(points);
    return g;
}

}  // namespace engine
