// SphereCollider: a ball-shaped collider; the radius scales with the largest axis of the object's scale.
// Depends on Collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void Reflect(TypeBuilder<SphereCollider>& b);

    float radius() const { return radius_; }
    void SetRadius(float radius);

    ShapeGeometry BuildGeometry(const glm::vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
