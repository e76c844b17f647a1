// ServerState: the inside of PhysicsServer: the Bullet world, the body and shape records addressed by
// generation-checked slots, the trigger sweep and the pair lists that turn overlaps into begin / stay /
// end events. Shared by the server's .cpp files only. Depends on Bullet, GLM and the physics headers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsServer.h"
#include "engine/physics/detail/ShapeFactory.h"
#include "engine/physics/detail/ShapeOverlap.h"
#include "engine/physics/detail/SlotPool.h"
#include "engine/physics/detail/TriggerSweep.h"

namespace engine {

namespace detail {

// What a Bullet collision object stands for, kept in its user index 2 (its user index is the slot).
enum class ObjectKind : int { Body = 1, StaticShape = 2 };

// Bullet's dispatcher, knowing the server it works for (the narrow phase asks it about resting pairs).
class ServerDispatcher : public btCollisionDispatcher {
public:
    ServerDispatcher(btCollisionConfiguration* configuration, const PhysicsServer::Impl* server)
        : btCollisionDispatcher(configuration), server_(server) {}
    const PhysicsServer::Impl* server() const { return server_; }

private:
    const PhysicsServer::Impl* server_;
};

struct ShapeRecord {
    // What every step reads, first: placing a moved collider, and its box in the trigger pass.
    BodyId body;
    std::unique_ptr<btConvexShape> shape;
    // A solid, enabled shape without a body sits in Bullet's world as a static object of its own
    // (declared after the shape it points at, so it goes first).
    std::unique_ptr<btCollisionObject> staticObject;
    // The owner's pose while the shape has no body, and a number new with every pose set for it.
    std::uint64_t poseSerial = 0;
    glm::vec3 ownerPosition{0.0f};
    glm::quat ownerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    ShapeGeometry geometry;  // sanitised
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    std::uint32_t layerSlot = 0;  // its place in the server's list of the layer's shapes
    std::uint64_t userKey = 0;
    std::uint64_t bodyUserKey = 0;
    std::uint8_t stayListeners = PhysicsServer::kStayTrigger | PhysicsServer::kStayCollision;
    std::uint64_t staticPlacedAtStep = 0;  // the step count when that object last got a new pose

    bool IsSolidInBullet() const { return enabled && !isTrigger; }
};

struct BodyRecord {
    std::unique_ptr<btRigidBody> rigidBody;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // stands in while the body has no solid collider
    std::vector<std::uint32_t> shapes;              // every collider on the body
    std::vector<std::uint32_t> children;            // Bullet child index -> shape slot
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    bool useGravity = true;
    std::uint32_t constraints = kConstraintsNone;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    glm::vec3 pendingAngularAcceleration{0.0f};
    glm::vec3 velocityBeforeStep{0.0f};
    bool inWorld = false;
    static constexpr std::uint64_t kAwake = ~std::uint64_t{0};
    std::uint64_t asleepSinceStep = kAwake;  // the step count when Bullet was first seen to sleep it
};

// One touching pair of one step. Shapes are ordered by slot so a pair has one spelling; the packed key
// (slot A, slot B, kind) orders the lists, and the generations tell a reused slot from the old pair.
struct PairState {
    std::uint64_t key = 0;
    ShapeId a;
    ShapeId b;
    ContactKind kind = ContactKind::Trigger;
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b, ContactKind kind) {
    return (static_cast<std::uint64_t>(a) << 33) | (static_cast<std::uint64_t>(b) << 1) |
           static_cast<std::uint64_t>(kind == ContactKind::Collision);
}

// A manifold point before it is grouped by pair.
struct RawPoint {
    std::uint32_t a;
    std::uint32_t b;
    ContactPoint point;
};

class LayerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace detail

struct PhysicsServer::Impl {
    Impl();
    ~Impl();

    // Records; a stale id is logged under the name of the operation.
    // Inline: every pose push and validity check of every collider goes through them each step.
    detail::BodyRecord* FindBody(BodyId id, const char* operation) {
        detail::BodyRecord* body = bodies.Find(id.index, id.generation);
        if (body == nullptr && operation != nullptr) WarnStaleId("body", operation);
        return body;
    }
    const detail::BodyRecord* FindBody(BodyId id, const char* operation) const {
        return const_cast<Impl*>(this)->FindBody(id, operation);
    }
    detail::ShapeRecord* FindShape(ShapeId id, const char* operation) {
        detail::ShapeRecord* shape = shapes.Find(id.index, id.generation);
        if (shape == nullptr && operation != nullptr) WarnStaleId("shape", operation);
        return shape;
    }
    const detail::ShapeRecord* FindShape(ShapeId id, const char* operation) const {
        return const_cast<Impl*>(this)->FindShape(id, operation);
    }
    static void WarnStaleId(const char* kind, const char* operation);
    bool IsLive(ShapeId id) const { return shapes.Find(id.index, id.generation) != nullptr; }
    ShapeId ShapeIdOf(std::uint32_t index) const { return ShapeId{index, shapes.GenerationOf(index)}; }

    btTransform ShapeWorldTransform(const detail::ShapeRecord& shape) const;
    // Inline: the trigger pass asks it for every ball each step, and a btVector3 returned from a call
    // comes back in two halves that stall the reload as one.
    btVector3 ShapeWorldCenter(const detail::ShapeRecord& shape) const {
        if (const detail::BodyRecord* body = bodies.Find(shape.body.index, shape.body.generation)) {
            return body->rigidBody->getWorldTransform() * detail::ToBt(shape.center);
        }
        if (shape.center == glm::vec3(0.0f)) return detail::ToBt(shape.ownerPosition);
        return detail::ToBt(shape.ownerPosition + shape.ownerRotation * shape.center);
    }
    detail::OverlapProbe ProbeOf(const detail::ShapeRecord& shape, const btTransform& world) const;

    // Bullet membership. Every edit of a shape that Bullet sees is bracketed by these two.
    void BeginShapeEdit(detail::ShapeRecord& shape);
    void EndShapeEdit(std::uint32_t shapeIndex);
    void AddStaticObject(std::uint32_t shapeIndex);
    void RemoveStaticObject(detail::ShapeRecord& shape);
    void RemoveBodyFromWorld(detail::BodyRecord& body);
    void AddBodyToWorld(std::uint32_t bodyIndex);
    void RebuildBodyCollision(std::uint32_t bodyIndex);
    void ApplyMassProperties(detail::BodyRecord& body);
    void ApplyBodyType(detail::BodyRecord& body);
    void ApplyGravity(detail::BodyRecord& body);
    void ApplyConstraints(detail::BodyRecord& body);
    void ApplyDetection(detail::BodyRecord& body);
    void ReapplyLayers();
    void DetachShapeFromBody(std::uint32_t shapeIndex);
    // The per-layer lists queries use to skip layers their mask leaves out.
    void JoinLayerList(std::uint32_t shapeIndex);
    void LeaveLayerList(std::uint32_t shapeIndex);

    // Stepping and contacts.
    void StepOnce();
    // A sleeping body against a still static object: Bullet tests the pair every step (a static object
    // never sleeps) and finds what it found the step before. Such a pair, once tested in that state,
    // keeps its contacts as they are.
    bool IsRestingPair(const btBroadphasePair& pair) const;
    void NoteSleepingBodies();
    std::uint64_t stepCount = 0;
    bool skipRestingPairs = true;
    mutable std::uint64_t restingPairsSkipped = 0;
    void GatherCollisions();
    void GatherTriggers();
    void EmitEvents();
    void DispatchEvents();
    void DropEventsOf(ShapeId shape);
    std::uint32_t ShapeOfManifoldPoint(const btCollisionObject* object, int childIndex) const;
    glm::vec3 VelocityBeforeStep(BodyId body) const;

    // Bullet, in construction order.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    detail::LayerPairFilter filter;
    btCollisionObject queryObject;  // stands for the shape under test in single-shape queries

    detail::SlotPool<detail::BodyRecord> bodies;
    detail::SlotPool<detail::ShapeRecord> shapes;
    PhysicsLayers layers;
    std::uint64_t appliedLayersVersion = 0;
    // Live shape slots by layer, in no order (a query sorts what it takes, so it visits slots in the
    // order a full walk would).
    std::array<std::vector<std::uint32_t>, PhysicsLayers::kLayerCount> layerShapes;
    // Buffers the queries reuse from call to call (the bot casts dozens of spheres a frame).
    struct CastCandidate {
        float bound;          // no hit on the shape comes nearer than this
        std::uint32_t shape;  // its slot, which also settles equal distances
        btTransform pose;
    };
    std::vector<std::uint32_t> querySlots;
    std::vector<CastCandidate> castCandidates;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 0.02f;
    float accumulator = 0.0f;
    bool stepping = false;

    detail::TriggerSweep sweep;
    std::vector<btTransform> sweepTransforms;  // per shape slot, refreshed by the trigger pass
    // The same a step earlier. A pair whose two poses did not change, with the same members and layer
    // matrix, overlaps exactly as it did then: the trigger pass reads that from the last step's pairs
    // instead of testing again (a gate resting on the road is tested once, not every step).
    std::vector<btTransform> previousSweepTransforms;
    // The pose serial each slot's box and transform were refreshed from. Every other change of a shape's
    // place (centre, geometry, body, membership) refills the sweep, which refreshes every box.
    std::vector<std::uint64_t> sweepPoseSerials;
    std::uint64_t lastPoseSerial = 0;
    bool triggerPassRan = false;
    std::uint64_t triggerPassLayersVersion = 0;
    bool TriggerPairOverlappedLastStep(std::uint32_t a, std::uint32_t b) const;
    std::vector<detail::RawPoint> rawPoints;
    std::vector<detail::PairState> previousPairs;
    std::vector<detail::PairState> currentPairs;
    std::vector<ContactEvent> events;
    std::vector<ContactPoint> points;
    ContactListener listener;
    bool dispatching = false;
    bool eventsNeedCompaction = false;
};

}  // namespace engine
