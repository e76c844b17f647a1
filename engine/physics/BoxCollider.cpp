// BoxCollider: fields and scaled geometry. Depends on Collider.
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& b) {
    b.Base<Collider>().Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    GeometryChanged();
}

ShapeGeometry BoxCollider::BuildGeometry(const glm::vec3& s) const {
    return ShapeGeometry::Box(glm::abs(size_ * s) * 0.5f);
}

}  // namespace engine
