// CapsuleCollider: fields and scaled geometry. Depends on Collider and engine/core/Log.h.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Holds a capsule's radius, height and direction and builds its scaled shape on request. The
// setters store values unchecked and then report the change through GeometryChanged; the direction
// is range-checked in BuildGeometry.
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& b) {
    b.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    GeometryChanged();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    GeometryChanged();
}
void CapsuleCollider::SetDirection(int direction) {
    direction_ = direction;
    GeometryChanged();
}

ShapeGeometry CapsuleCollider::BuildGeometry(const glm::vec3& s) const {
    int axis = direction_;
    if (axis < 0 || axis > 2) {
        Log::Warning("Physics: capsule direction " + std::to_string(axis) + " is not 0, 1 or 2; using 1 (Y)");
        axis = 1;
    }
    const glm::vec3 a = glm::abs(s);
    const float along = a[axis];
    // The cross-section stays round under uneven scale by taking the larger of the other two axes.
    // With direction 1 and scale (2, 3, -4), the height is multiplied by 3 and the radius by 4.
    const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    constexpr CapsuleAxis kAxes[] = {CapsuleAxis::X, CapsuleAxis::Y, CapsuleAxis::Z};
    return ShapeGeometry::Capsule(radius_ * across, height_ * along, kAxes[axis]);
}

}  // namespace engine
