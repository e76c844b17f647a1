// BoxCollider: a box-shaped collider of the given full size, scaled with the object. Depends on Collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void Reflect(TypeBuilder<BoxCollider>& b);

    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

    ShapeGeometry BuildGeometry(const glm::vec3& lossyScale) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
