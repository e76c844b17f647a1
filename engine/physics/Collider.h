// Collider: the base of the collider components. A collider gives its object a shape in the physics
// server on the object's layer; it follows the nearest Rigidbody on its object or above it, or, with
// none, the object's transform (synced before each physics step). Disabling the component or its
// object disables the shape, which ends its contacts. Depends on Component, Reflection and the server.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    static constexpr const char* kTypeName = "Collider";
    static void Reflect(TypeBuilder<Collider>& b);

    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    // The body this collider moves with, or null.
    Rigidbody* attachedRigidbody() const;
    ShapeId shapeId() const { return shape_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape at the given world scale, centred on the collider's own origin.
    virtual ShapeGeometry BuildGeometry(const glm::vec3& lossyScale) const = 0;

protected:
    // Subclasses call this from their size setters.
    void GeometryChanged();

private:
    friend class PhysicsSystem;

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;

    // Kept by the PhysicsSystem.
    PhysicsSystem* system_ = nullptr;
    ShapeId shape_;
    std::uint64_t bodyKey_ = 0;  // packed handle of the attached Rigidbody, 0 for none
    std::int32_t registryIndex_ = -1;
    int syncedLayer_ = -1;
    uint32_t syncedPoseVersion_ = 0;
    bool poseSynced_ = false;  // syncedPoseVersion_ holds
    glm::vec3 syncedScale_{0.0f};
    // The transform's rotationScaleVersion when the scale was last compared: the same number, the
    // same scale.
    uint32_t scaleComparedAt_ = 0;
    glm::vec3 syncedLocalCenter_{0.0f};
    glm::quat syncedLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    ReceiverHooks receiverHooks_;  // of the receivers on this object
    // The server has this side's stay listeners as of this newest components version, with this body.
    std::uint64_t listenersCheckedAt_ = 0;
    std::uint64_t listenersBodyKey_ = 0;
    std::uint8_t syncedStayListeners_ = PhysicsServer::kStayTrigger | PhysicsServer::kStayCollision;
};

}  // namespace engine
