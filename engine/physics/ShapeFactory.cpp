// ShapeFactory: Bullet shapes from plain geometry, with the checks content data needs.
// Depends on Bullet, GLM and engine/core/Log.h.
#include "engine/physics/detail/ShapeFactory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {

// Smaller than this and Bullet's margins swallow the shape; a collider sized to zero by content still
// gets a body so nothing falls through the world.
constexpr float kMinSize = 0.001f;
// Bullet's default margin inflates hulls visibly on ball-sized meshes; this keeps them close to the mesh.
constexpr float kHullMargin = 0.01f;

float UsableSize(float value, const char* what) {
    if (!std::isfinite(value) || value < kMinSize) {
        Log::Warning(std::string("Physics: collider ") + what + " " + std::to_string(value) +
                     " replaced by " + std::to_string(kMinSize));
        return kMinSize;
    }
    return value;
}

}  // namespace

ShapeGeometry SanitiseGeometry(const ShapeGeometry& geometry) {
    ShapeGeometry g = geometry;
    switch (g.type) {
        case ShapeType::Sphere:
            g.radius = UsableSize(g.radius, "radius");
            break;
        case ShapeType::Box:
            g.halfExtents.x = UsableSize(g.halfExtents.x, "half size x");
            g.halfExtents.y = UsableSize(g.halfExtents.y, "half size y");
            g.halfExtents.z = UsableSize(g.halfExtents.z, "half size z");
            break;
        case ShapeType::Capsule:
            g.radius = UsableSize(g.radius, "radius");
            // A capsule shorter than its two caps is a sphere, as content tools treat it.
            g.height = std::isfinite(g.height) ? std::max(g.height, 2.0f * g.radius) : 2.0f * g.radius;
            break;
        case ShapeType::ConvexMesh: {
            std::erase_if(g.points, [](glm::vec3 p) {
                return !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z);
            });
            if (g.points.empty()) {
                Log::Warning(
                    "Physics: convex mesh collider without usable points replaced by a small sphere");
                g.type = ShapeType::Sphere;
                g.radius = 0.05f;
            }
            break;
        }
    }
    return g;
}

std::unique_ptr<btConvexShape> CreateBulletShape(const ShapeGeometry& g) {
    switch (g.type) {
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(g.radius);
        case ShapeType::Box:
            return std::make_unique<btBoxShape>(ToBt(g.halfExtents));
        case ShapeType::Capsule: {
            // Bullet measures the straight part only; our height runs cap to cap.
            const float straight = g.height - 2.0f * g.radius;
            switch (g.axis) {
                case CapsuleAxis::X:
                    return std::make_unique<btCapsuleShapeX>(g.radius, straight);
                case CapsuleAxis::Z:
                    return std::make_unique<btCapsuleShapeZ>(g.radius, straight);
                case CapsuleAxis::Y:
                    break;
            }
            return std::make_unique<btCapsuleShape>(g.radius, straight);
        }
        case ShapeType::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            for (glm::vec3 p : g.points)
                hull->addPoint(ToBt(p), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hull->setMargin(kHullMargin);
            return hull;
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

float EstimateVolume(const ShapeGeometry& g) {
    constexpr float kPi = glm::pi<float>();
    switch (g.type) {
        case ShapeType::Sphere:
            return 4.0f / 3.0f * kPi * g.radius * g.radius * g.radius;
        case ShapeType::Box:
            return 8.0f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
        case ShapeType::Capsule: {
            const float straight = g.height - 2.0f * g.radius;
            return kPi * g.radius * g.radius * straight + 4.0f / 3.0f * kPi * g.radius * g.radius * g.radius;
        }
        case ShapeType::ConvexMesh: {
            // The box around the hull is near enough to split a body's mass among its colliders.
            glm::vec3 lo = g.points.front();
            glm::vec3 hi = lo;
            for (glm::vec3 p : g.points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const glm::vec3 size = glm::max(hi - lo, glm::vec3(kMinSize));
            return size.x * size.y * size.z;
        }
    }
    return 1.0f;
}

}  // namespace engine::detail
