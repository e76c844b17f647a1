// SphereCollider: fields and scaled geometry. Depends on Collider.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

// SetRadius stores the unscaled radius before calling GeometryChanged; scale enters only when
// geometry is built.
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& b) {
    b.Base<Collider>().Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    GeometryChanged();
}

ShapeGeometry SphereCollider::BuildGeometry(const glm::vec3& s) const {
    // Absolute values let mirrored axes count: scale (1, -3, 2) turns radius 0.5 into 1.5.
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return ShapeGeometry::Sphere(radius_ * scale);
}

}  // namespace engine
