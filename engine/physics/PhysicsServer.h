// PhysicsServer: the physics world behind opaque ids. Rigid bodies, solid collisions, continuous
// detection and queries run on Bullet; triggers are overlapped by the server's own sweep along the road
// axis, so the many script-moved trigger spheres never enter Bullet's broadphase. No Bullet type appears
// here. Depends on GLM, engine/core/Log.h; Bullet inside the implementation.
//
// Contact rules (after each fixed step):
//  - One event per pair of colliders per step, whatever the number of contact points.
//  - A trigger pair is any overlap of two enabled colliders where at least one is a trigger, on layers
//    the matrix lets interact, not both on the same rigid body. Two triggers count too: the matrix is the
//    tool for keeping, say, the balls of the formation from reporting each other.
//  - A collision pair is a solid contact between a rigid body and another solid collider.
//  - Disabling a collider (or making it solid / a trigger) ends its pairs with End events at the next step.
//  - Destroying a collider drops its pairs silently: no event ever names a destroyed id. Destroying a body
//    keeps its colliders, which stay where they were, owned by no body.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsServer {
public:
    // Called once per event after every fixed step. An event whose collider was destroyed by an earlier
    // call in the same step is skipped, so a listener never hears of a destroyed id.
    using ContactListener = std::function<void(const ContactEvent&)>;

    PhysicsServer();
    ~PhysicsServer();
    PhysicsServer(const PhysicsServer&) = delete;
    PhysicsServer& operator=(const PhysicsServer&) = delete;

    // World.
    void SetGravity(glm::vec3 gravity);
    glm::vec3 GetGravity() const;
    // Non-positive or non-finite steps are logged and ignored.
    void SetFixedStep(float seconds);
    float GetFixedStep() const;
    // Adds dt to the accumulator and runs every whole fixed step in it; returns the number run.
    int Step(float dt);
    // Runs exactly one fixed step (the runtime's loop calls this after each FixedUpdate).
    void StepFixed();
    // A sleeping body and a static collider that has not moved are tested once in that state, then
    // keep their contacts as found (on by default). Off, every pair is tested every step: the reference
    // the skip must agree with. The count is of pair tests skipped so far.
    void SetSkipRestingPairs(bool skip);
    std::uint64_t RestingPairsSkipped() const;

    // Edits take effect at the next step.
    PhysicsLayers& GetLayers();
    const PhysicsLayers& GetLayers() const;

    // Bodies. A stale id is logged and the call does nothing (getters return zero / defaults).
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;

    void SetBodyType(BodyId body, BodyType type);
    BodyType GetBodyType(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float GetMass(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    bool GetUseGravity(BodyId body) const;
    void SetLinearVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 GetLinearVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyId body) const;
    void SetDamping(BodyId body, float linear, float angular);
    float GetLinearDamping(BodyId body) const;
    float GetAngularDamping(BodyId body) const;
    void SetConstraints(BodyId body, std::uint32_t constraints);
    std::uint32_t GetConstraints(BodyId body) const;
    void SetCollisionDetection(BodyId body, CollisionDetectionMode mode);
    CollisionDetectionMode GetCollisionDetection(BodyId body) const;

    void AddForce(BodyId body, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies reach the target over the next step and push what is in the way.
    void MovePosition(BodyId body, glm::vec3 position);
    void MoveRotation(BodyId body, glm::quat rotation);
    // Teleports: no velocity, nothing pushed.
    void SetBodyPose(BodyId body, glm::vec3 position, glm::quat rotation);
    glm::vec3 GetBodyPosition(BodyId body) const;
    glm::quat GetBodyRotation(BodyId body) const;

    // Shapes. `body` may be null: the shape is then placed by SetShapePose (the caller syncs it each frame).
    ShapeId CreateShape(const ShapeDesc& desc, BodyId body = {});
    void DestroyShape(ShapeId shape);
    bool IsValid(ShapeId shape) const;

    // Moves a shape onto a body, or off it with a null id (it then keeps its current world pose).
    void SetShapeBody(ShapeId shape, BodyId body);
    BodyId GetShapeBody(ShapeId shape) const;
    // The pose of the owner of a shape without a body; the shape's centre and rotation apply on top.
    void SetShapePose(ShapeId shape, glm::vec3 position, glm::quat rotation);
    void SetShapePosition(ShapeId shape, glm::vec3 position);
    void SetShapeGeometry(ShapeId shape, const ShapeGeometry& geometry);
    void SetShapeLocalPose(ShapeId shape, glm::vec3 center, glm::quat rotation);
    void SetShapeTrigger(ShapeId shape, bool isTrigger);
    bool GetShapeTrigger(ShapeId shape) const;
    void SetShapeEnabled(ShapeId shape, bool enabled);
    bool GetShapeEnabled(ShapeId shape) const;
    void SetShapeLayer(ShapeId shape, int layer);
    int GetShapeLayer(ShapeId shape) const;
    void SetShapeUserKeys(ShapeId shape, std::uint64_t userKey, std::uint64_t bodyUserKey);
    // The kinds of stay a shape's owner listens to (kStayTrigger, kStayCollision; both when made).
    // A touching pair goes on reporting its stay only while one of its shapes listens to that kind.
    static constexpr std::uint8_t kStayTrigger = 1, kStayCollision = 2;
    void SetShapeStayListeners(ShapeId shape, std::uint8_t kinds);
    std::uint64_t GetShapeUserKey(ShapeId shape) const;
    // World-space centre of the shape.
    glm::vec3 GetShapeWorldCenter(ShapeId shape) const;

    // Contacts of the last fixed step, sorted by pair; valid until the next one. Events naming a collider
    // destroyed since are removed from it.
    std::span<const ContactEvent> GetContacts() const;
    std::span<const ContactPoint> GetContactPoints(const ContactEvent& event) const;
    void SetContactListener(ContactListener listener);

    // Queries against the world as of the last step (and the poses set since). `direction` need not be
    // unit length; a zero direction or a negative distance is logged and hits nothing.
    std::optional<ShapeHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    QueryFilter filter = {}) const;
    // Colliders the sphere already overlaps at the origin are not hit.
    std::optional<ShapeHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                       QueryFilter filter = {}) const;
    // Several SphereCasts along one direction and distance, as if made one after another: out[i] is
    // what SphereCast(casts[i].origin, casts[i].radius, ...) gives. Each collider's pose and box are
    // worked out once for all of them.
    std::vector<std::optional<ShapeHit>> SphereCasts(std::span<const SphereCastFrom> casts, glm::vec3 direction,
                                                     float maxDistance, QueryFilter filter = {}) const;
    // Every hit, nearest first; colliders overlapping at the origin come first with distance 0.
    std::vector<ShapeHit> SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                        float maxDistance, QueryFilter filter = {}) const;
    std::vector<ShapeId> OverlapSphere(glm::vec3 center, float radius, QueryFilter filter = {}) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
