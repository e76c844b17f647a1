// CapsuleCollider: a capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z); height runs cap to
// cap. The radius scales with the larger of the other two axes. Depends on Collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void Reflect(TypeBuilder<CapsuleCollider>& b);

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int direction);

    ShapeGeometry BuildGeometry(const glm::vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
