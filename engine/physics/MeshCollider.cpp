// MeshCollider: fields and the scaled hull points. Depends on Collider and engine/core/Log.h.
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Keeps a mesh's points and turns them into convex hull geometry at a given world scale. Both
// setters end in GeometryChanged, so a live PhysicsSystem is told to refresh the shape.
void MeshCollider::Reflect(TypeBuilder<MeshCollider>& b) {
    b.Base<Collider>().Field("convex", &MeshCollider::convex_).Field("points", &MeshCollider::points_);
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    GeometryChanged();
}

void MeshCollider::SetPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    GeometryChanged();
}

ShapeGeometry MeshCollider::BuildGeometry(const glm::vec3& s) const {
    // The flag decides only the warning; the geometry is the same either way.
    if (!convex_) {
        Log::Warning("Physics: mesh collider on '" +
                     (gameObject() ? gameObject()->name() : std::string("?")) +
                     "' is not convex; its convex hull is used");
    }
    // Scaling goes into a copy, so points_ stays unscaled for the next build: (1, 2, 0) at scale
    // (2, 1, 1) becomes (2, 2, 0).
    std::vector<glm::vec3> scaled;
    scaled.reserve(points_.size());
    for (const glm::vec3& p : points_)
        scaled.push_back(p * s);
    return ShapeGeometry::ConvexMesh(std::move(scaled));
}

}  // namespace engine
