// MeshCollider: a collider shaped as the convex hull of a mesh's vertices (the game only uses convex
// mesh colliders, for sliced obstacle halves). A non-convex request is logged and built convex.
// Depends on Collider.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    static constexpr const char* kTypeName = "MeshCollider";
    static void Reflect(TypeBuilder<MeshCollider>& b);

    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    const std::vector<glm::vec3>& points() const { return points_; }
    // The mesh's vertices in the object's local space.
    void SetPoints(std::vector<glm::vec3> points);

    ShapeGeometry BuildGeometry(const glm::vec3& lossyScale) const override;

private:
    bool convex_ = true;
    std::vector<glm::vec3> points_;
};

}  // namespace engine
