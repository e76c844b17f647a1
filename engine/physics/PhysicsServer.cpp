// PhysicsServer: world settings, bodies and shapes on Bullet, addressed by generation-checked ids.
// Stepping and contacts are in PhysicsContacts.cpp, queries in PhysicsQueries.cpp.
// Depends on Bullet, GLM and engine/core/Log.h.
#include "engine/physics/PhysicsServer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/ServerState.h"
#include "engine/physics/detail/ShapeFactory.h"

namespace engine {

using detail::BodyRecord;
using detail::ShapeRecord;
using detail::ToBt;
using detail::ToGlm;

namespace {

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Slow path of UsableRotation. A quaternion that is zero, tiny or not finite has no direction to
// keep, so it becomes the identity (glm takes w first). Any other is divided by its length: (0, 0,
// 0, 2) has len2 4 and comes back as (0, 0, 0, 1).
[[gnu::noinline]] glm::quat NormalisedRotation(const glm::quat& q, float len2) {
    const float len = std::sqrt(len2);
    if (!IsFinite(q) || len < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / len;
}

// Content and scripts hand in rotations that are not quite unit length; Bullet needs them exact.
// Inline and by reference: every collider's pose push passes here, and a call that takes the
// quaternion apart into registers and back stalls on the reload.
inline glm::quat UsableRotation(const glm::quat& q) {
    const float len2 = glm::dot(q, q);
    // NaN fails this comparison, so a broken quaternion falls through to NormalisedRotation and
    // never returns unchanged.
    if (std::abs(len2 - 1.0f) < 1e-5f) [[likely]]
        return q;
    return NormalisedRotation(q, len2);
}

// The result indexes layerShapes and is a shift count for 32-bit masks, so it has to stay in
// 0..31. An out-of-range layer such as 40 or -1 lands on layer 0 with a warning.
int UsableLayer(int layer) {
    if (layer < 0 || layer >= PhysicsLayers::kLayerCount) {
        Log::Warning("Physics: layer " + std::to_string(layer) + " is out of range 0..31; using 0");
        return 0;
    }
    return layer;
}

// Child colliders on different layers of one body: Bullet filters whole objects, this filters the
// children against the other side. The shape's user pointer is its server's layer table.
bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
    // The user index of a collision shape holds its layer, while the user index of a collision
    // object holds a slot in the server's tables; the two must not be mixed up. A shape without a
    // layer table lets the pair through.
    const auto* layers = static_cast<const PhysicsLayers*>(a->getUserPointer());
    if (layers == nullptr || b->getUserPointer() == nullptr) return true;
    return layers->ShouldCollide(a->getUserIndex(), b->getUserIndex());
}

// Bodies with no solid collider float through everything; their sphere-like inertia keeps torque sane.
constexpr float kPlaceholderInertiaPerMass = 0.1f;

// The narrow phase of every pair, less the pairs at rest.
void NearCallbackSkippingRestingPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    // The cast holds because the Impl constructor installs this callback on its own
    // ServerDispatcher.
    const PhysicsServer::Impl* impl = static_cast<const detail::ServerDispatcher&>(dispatcher).server();
    // Returning here leaves the pair's algorithm unrun, so the contacts it found earlier stay as
    // they are.
    if (impl != nullptr && impl->IsRestingPair(pair)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// True when the pair is a static collider and a sleeping body that have both been left alone long
// enough for their contacts to be current. Any other combination, two bodies for instance, answers
// false and goes through the normal narrow phase.
bool PhysicsServer::Impl::IsRestingPair(const btBroadphasePair& pair) const {
    // A pair never tested has no contacts yet to keep.
    if (!skipRestingPairs || pair.m_algorithm == nullptr) return false;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The broadphase gives the two proxies in no fixed order, so the static collider is moved into
    // a. If neither is static, the test below turns the pair down.
    if (a->getUserIndex2() != int(detail::ObjectKind::StaticShape)) std::swap(a, b);
    if (a->getUserIndex2() != int(detail::ObjectKind::StaticShape) ||
        b->getUserIndex2() != int(detail::ObjectKind::Body) || b->getActivationState() != ISLAND_SLEEPING)
        return false;
    // User indices are table slots, set by AddStaticObject and CreateBody. They carry no
    // generation, hence the liveness check before At.
    const auto staticSlot = static_cast<std::uint32_t>(a->getUserIndex());
    const auto bodySlot = static_cast<std::uint32_t>(b->getUserIndex());
    if (!shapes.IsLive(staticSlot) || !bodies.IsLive(bodySlot)) return false;
    // The margin of 2 guarantees a tested step in between. A body marked asleep at step 10 is
    // still tested at 11 and can be skipped from 12, provided the static collider was last placed
    // at step 10 or before. kAwake is a marker and not a step number, so it is ruled out before
    // the sum.
    const std::uint64_t asleepSince = bodies.At(bodySlot).asleepSinceStep;
    // Both unchanged since a step that tested them: the step before this one at the latest.
    const bool resting = asleepSince != BodyRecord::kAwake && asleepSince + 2 <= stepCount &&
                         shapes.At(staticSlot).staticPlacedAtStep + 2 <= stepCount;
    if (resting) ++restingPairsSkipped;
    return resting;
}

void PhysicsServer::SetSkipRestingPairs(bool skip) {
    impl_->skipRestingPairs = skip;
}
// A running total: a pair that rests for 50 steps is counted each time the near callback skips it.
std::uint64_t PhysicsServer::RestingPairsSkipped() const {
    return impl_->restingPairsSkipped;
}

// Keeps asleepSinceStep in line with Bullet's activation states for IsRestingPair. The step is
// written when a body is first seen asleep and then left alone, so a body noticed at step 100
// still says 100 at step 300; being seen awake resets it.
void PhysicsServer::Impl::NoteSleepingBodies() {
    for (std::uint32_t i = 0; i < bodies.Capacity(); ++i) {
        if (!bodies.IsLive(i)) continue;
        BodyRecord& body = bodies.At(i);
        if (body.rigidBody->getActivationState() != ISLAND_SLEEPING) {
            body.asleepSinceStep = BodyRecord::kAwake;
        } else if (body.asleepSinceStep == BodyRecord::kAwake) {
            body.asleepSinceStep = stepCount;
        }
    }
}

namespace detail {

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Both directions must agree: each side's group has to meet the other side's mask. A body's
    // bits are the union over its children, so this is a coarse test, and ChildPairFilter settles
    // the single child pairs of a compound.
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0) return false;
    if ((proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) return false;
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    // Static and kinematic colliders never push each other, so they need no pair.
    return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------------
// Impl: records and Bullet membership

PhysicsServer::Impl::Impl()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<detail::ServerDispatcher>(configuration.get(), this)),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())) {
    // Layer filtering happens before a pair exists, so pairs rejected by LayerPairFilter never
    // reach the near callback.
    world->getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher->setNearCallback(&NearCallbackSkippingRestingPairs);
    // Only moving objects need fresh boxes each step; moved static colliders update theirs at once.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(gravity));
    // This Bullet hook is one global for the whole process, shared by all servers. That is why
    // ChildPairFilter finds its layer table through the shape's user pointer and not through a
    // server.
    gCompoundChildShapePairCallback = &ChildPairFilter;
    // Records which state of the layer table Bullet's group and mask bits were built from;
    // ReapplyLayers brings it up to date.
    appliedLayersVersion = layers.GetVersion();
}

PhysicsServer::Impl::~Impl() {
    // Bullet objects go before the shapes they point at.
    for (std::uint32_t i = 0; i < bodies.Capacity(); ++i) {
        // The world must still exist here, since removal goes through it; the members are
        // destroyed only after this destructor body has run.
        if (bodies.IsLive(i)) RemoveBodyFromWorld(bodies.At(i));
    }
    for (std::uint32_t i = 0; i < shapes.Capacity(); ++i) {
        if (shapes.IsLive(i)) RemoveStaticObject(shapes.At(i));
    }
}

void PhysicsServer::Impl::WarnStaleId(const char* kind, const char* operation) {
    Log::Warning(std::string("Physics: ") + operation + " on a stale or empty " + kind + " id");
}

// Each shape remembers its place in its layer's list, which lets LeaveLayerList remove it without
// a search. Disabled shapes and triggers are listed too, so the queries can reach shapes that have
// no object in Bullet's world.
void PhysicsServer::Impl::JoinLayerList(std::uint32_t shapeIndex) {
    ShapeRecord& shape = shapes.At(shapeIndex);
    std::vector<std::uint32_t>& list = layerShapes[static_cast<std::size_t>(shape.layer)];
    shape.layerSlot = static_cast<std::uint32_t>(list.size());
    list.push_back(shapeIndex);
}

// Removes by moving the last entry into the gap. With the list [4, 7, 9], taking out 4 gives [9,
// 7], and shape 9 gets layerSlot 0. The lists are therefore unordered, and a walk that needs slot
// order has to sort. Call this before shape.layer changes, as the layer picks the list.
void PhysicsServer::Impl::LeaveLayerList(std::uint32_t shapeIndex) {
    const ShapeRecord& shape = shapes.At(shapeIndex);
    std::vector<std::uint32_t>& list = layerShapes[static_cast<std::size_t>(shape.layer)];
    const std::uint32_t slot = shape.layerSlot;
    if (slot >= list.size() || list[slot] != shapeIndex) return;  // never joined
    list[slot] = list.back();
    shapes.At(list[slot]).layerSlot = slot;
    list.pop_back();
}

// The collider's pose is its local center and rotation applied on top of its body's pose, or on
// top of the stored owner pose when it has no live body. The exact comparison with the identity
// spares the common centred collider a matrix product.
btTransform PhysicsServer::Impl::ShapeWorldTransform(const ShapeRecord& shape) const {
    const bool centred =
        shape.center == glm::vec3(0.0f) && shape.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (const BodyRecord* body = bodies.Find(shape.body.index, shape.body.generation)) {
        const btTransform& pose = body->rigidBody->getWorldTransform();
        return centred ? pose : pose * ToBt(shape.center, shape.rotation);
    }
    const btTransform owner = ToBt(shape.ownerPosition, shape.ownerRotation);
    return centred ? owner : owner * ToBt(shape.center, shape.rotation);
}

detail::OverlapProbe PhysicsServer::Impl::ProbeOf(const ShapeRecord& shape,
                                                  const btTransform& worldPose) const {
    return detail::OverlapProbe{&shape.geometry, shape.shape.get(), worldPose};
}

// Puts a collider without a body into Bullet as a static object. It does nothing for a shape that
// is not solid, that still names a body, or that already has its object, so callers may call it
// without checking. Clear shape.body first when releasing a shape from a body.
void PhysicsServer::Impl::AddStaticObject(std::uint32_t shapeIndex) {
    ShapeRecord& shape = shapes.At(shapeIndex);
    if (!shape.IsSolidInBullet() || !shape.body.IsNull() || shape.staticObject) return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.shape.get());
    object->setWorldTransform(ShapeWorldTransform(shape));
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setUserIndex(static_cast<int>(shapeIndex));
    object->setUserIndex2(static_cast<int>(detail::ObjectKind::StaticShape));
    // One bit per layer: layer 3 gives group 8. Bullet keeps group and mask from the moment of
    // adding, so a change of layer needs a removal and a new add.
    const LayerBits group = 1u << shape.layer;
    const LayerBits mask = layers.GetCollisionMask(shape.layer);
    world->addCollisionObject(object.get(), static_cast<int>(group), static_cast<int>(mask));
    shape.staticObject = std::move(object);
    // Counts as a placement, so IsRestingPair has the pairs of this collider tested again before
    // they can be skipped.
    shape.staticPlacedAtStep = stepCount;
}

void PhysicsServer::Impl::RemoveStaticObject(ShapeRecord& shape) {
    if (!shape.staticObject) return;
    world->removeCollisionObject(shape.staticObject.get());
    shape.staticObject.reset();
}

// The inWorld flag makes repeated calls harmless: an edit may take the body out in BeginShapeEdit
// and meet this call again in RebuildBodyCollision.
void PhysicsServer::Impl::RemoveBodyFromWorld(BodyRecord& body) {
    if (!body.inWorld) return;
    world->removeRigidBody(body.rigidBody.get());
    body.inWorld = false;
}

void PhysicsServer::Impl::AddBodyToWorld(std::uint32_t bodyIndex) {
    BodyRecord& body = bodies.At(bodyIndex);
    if (body.inWorld) return;
    // The bits are gathered from the solid children. A body with children on layers 1 and 4 gets
    // group 2 | 16 = 18 and the union of both masks. With no children both stay 0, and
    // LayerPairFilter turns down all its pairs.
    LayerBits group = 0;
    LayerBits mask = 0;
    for (std::uint32_t child : body.children) {
        const int layer = shapes.At(child).layer;
        group |= 1u << layer;
        mask |= layers.GetCollisionMask(layer);
    }
    world->addRigidBody(body.rigidBody.get(), static_cast<int>(group), static_cast<int>(mask));
    // addRigidBody hands world gravity to every body; ours decide for themselves.
    ApplyGravity(body);
    body.inWorld = true;
}

// Opens an edit of a shape's geometry, local pose, layer or flags by taking its body or static
// object out of the world, so Bullet does not step or pair it half changed. Each call must be
// matched by EndShapeEdit, which puts things back.
void PhysicsServer::Impl::BeginShapeEdit(ShapeRecord& shape) {
    if (BodyRecord* body = bodies.Find(shape.body.index, shape.body.generation)) {
        RemoveBodyFromWorld(*body);
    } else {
        RemoveStaticObject(shape);
    }
}

void PhysicsServer::Impl::EndShapeEdit(std::uint32_t shapeIndex) {
    ShapeRecord& shape = shapes.At(shapeIndex);
    // Done on each edit because the layer may have changed or SetShapeGeometry may have put in a
    // new Bullet shape; ChildPairFilter reads the layer from here.
    shape.shape->setUserIndex(shape.layer);
    if (bodies.Find(shape.body.index, shape.body.generation) != nullptr) {
        RebuildBodyCollision(shape.body.index);
    } else {
        AddStaticObject(shapeIndex);
    }
    sweep.Invalidate();
}

// Builds the body's Bullet shape anew from its list of colliders and returns it to the world,
// awake. Needed whenever a collider joins, leaves or changes. The children list is the solid part
// of body.shapes, and mass, detection and layer bits are all derived from it, so it is filled
// first.
void PhysicsServer::Impl::RebuildBodyCollision(std::uint32_t bodyIndex) {
    BodyRecord& body = bodies.At(bodyIndex);
    RemoveBodyFromWorld(body);
    body.children.clear();
    for (std::uint32_t s : body.shapes) {
        if (shapes.At(s).IsSolidInBullet()) body.children.push_back(s);
    }
    const auto isIdentity = [](const ShapeRecord& s) {
        return s.center == glm::vec3(0.0f) && s.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    };
    // Held until the function returns, so the old compound outlives the moment the rigid body is
    // pointed at its new shape.
    std::unique_ptr<btCompoundShape> previous = std::move(body.compound);
    if (body.children.empty()) {
        // Bullet needs some shape on each rigid body, and the empty placeholder collides with
        // nothing.
        body.rigidBody->setCollisionShape(body.placeholder.get());
    } else if (body.children.size() == 1 && isIdentity(shapes.At(body.children[0]))) {
        // One centred collider (every loose ball): Bullet's direct shape pairs beat a compound's.
        body.rigidBody->setCollisionShape(shapes.At(body.children[0]).shape.get());
    } else {
        // The first argument turns off the compound's own box tree; the second reserves room for
        // the children.
        body.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.children.size()));
        for (std::uint32_t s : body.children) {
            const ShapeRecord& shape = shapes.At(s);
            body.compound->addChildShape(ToBt(shape.center, shape.rotation), shape.shape.get());
        }
        body.rigidBody->setCollisionShape(body.compound.get());
    }
    // The order matters: the new collision shape must be in place for ApplyDetection, which
    // measures its box, and the mass should be right before AddBodyToWorld hands the body back to
    // Bullet.
    ApplyMassProperties(body);
    ApplyDetection(body);
    AddBodyToWorld(bodyIndex);
    body.rigidBody->activate(true);
}

void PhysicsServer::Impl::ApplyMassProperties(BodyRecord& body) {
    if (body.type != BodyType::Dynamic) {
        // Mass 0 is Bullet's way of saying that forces and contacts cannot move the body. The
        // record keeps its real mass, which takes effect once the body turns dynamic.
        body.rigidBody->setMassProps(0.0f, btVector3(0, 0, 0));
        body.rigidBody->updateInertiaTensor();
        return;
    }
    // Mass split by volume; each collider's inertia moved to the body origin (parallel axes).
    glm::mat3 inertia(0.0f);
    // Shares are volume over total volume: a body of mass 6 with colliders of volume 1 and 2 gives
    // them 2 and 4. The total has to be positive when there are children; without children the
    // loop that divides does not run.
    float totalVolume = 0.0f;
    for (std::uint32_t s : body.children)
        totalVolume += detail::EstimateVolume(shapes.At(s).geometry);
    for (std::uint32_t s : body.children) {
        const ShapeRecord& shape = shapes.At(s);
        const float share = body.mass * detail::EstimateVolume(shape.geometry) / totalVolume;
        btVector3 local;
        shape.shape->calculateLocalInertia(share, local);
        const glm::mat3 r = glm::mat3_cast(shape.rotation);
        const glm::mat3 principal(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0),
                                  glm::vec3(0, 0, local.z()));
        const glm::vec3 d = shape.center;
        // The parallel axis term. For a share of 2 at d = (0, 3, 0), dot(d, d) is 9 and the outer
        // product holds 9 at yy only, so 18 is added to the xx and zz entries and nothing to yy.
        const glm::mat3 offset = share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        // The collider's inertia is diagonal in its own axes; r * principal * transpose(r) turns
        // it into the body's axes before it is summed.
        inertia += r * principal * glm::transpose(r) + offset;
    }
    // Bullet takes the inertia as three values along the body's axes, so the diagonal of the sum
    // is what gets passed on.
    btVector3 diagonal(inertia[0][0], inertia[1][1], inertia[2][2]);
    // A body of mass 5 without colliders gets 0.5 on each axis. The factor 0.1 is that of a solid
    // sphere of radius 0.5, as 0.4 * 0.25 = 0.1. Zero would make Bullet treat the body as
    // impossible to turn.
    if (body.children.empty()) diagonal = btVector3(1, 1, 1) * (kPlaceholderInertiaPerMass * body.mass);
    body.rigidBody->setMassProps(body.mass, diagonal);
    body.rigidBody->updateInertiaTensor();
}

// Brings flags, mass, activation, gravity and constraints in line with body.type. SetBodyType
// takes the body out of the world around this call, because Bullet sorts static and moving bodies
// into different lists and filters when they are added.
void PhysicsServer::Impl::ApplyBodyType(BodyRecord& body) {
    btRigidBody& rb = *body.rigidBody;
    // Both flags are cleared so nothing of the previous type lingers. The static flag is not set
    // here by hand: setMassProps, reached through ApplyMassProperties, sets it for mass 0 and
    // clears it otherwise, so that call has to follow.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    ApplyMassProperties(body);
    if (body.type == BodyType::Dynamic) {
        // Forced, because Bullet's plain setActivationState will not leave DISABLE_DEACTIVATION,
        // and a body that used to be kinematic is in that state.
        rb.forceActivationState(ACTIVE_TAG);
    } else {
        // Kinematic bodies are moved by script every step; they must never fall asleep.
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(body.type == BodyType::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    // Teleport-style start: no velocity from the pose the body had before it turned kinematic.
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    ApplyGravity(body);
    ApplyConstraints(body);
}

// The flag and the value go together: without BT_DISABLE_WORLD_GRAVITY, adding the body to the
// world or changing the world's gravity would overwrite the zero set here. setGravity takes an
// acceleration, which Bullet multiplies by the body's mass.
void PhysicsServer::Impl::ApplyGravity(BodyRecord& body) {
    btRigidBody& rb = *body.rigidBody;
    if (body.useGravity && body.type == BodyType::Dynamic) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsServer::Impl::ApplyConstraints(BodyRecord& body) {
    btRigidBody& rb = *body.rigidBody;
    const std::uint32_t c = body.constraints;
    // A factor of 0 blocks an axis and 1 leaves it free. Freezing Y alone gives (1, 0, 1), and a
    // present velocity of (3, 4, 5) becomes (3, 0, 5) below.
    const btVector3 linear(c & kFreezePositionX ? 0.f : 1.f, c & kFreezePositionY ? 0.f : 1.f,
                           c & kFreezePositionZ ? 0.f : 1.f);
    const btVector3 angular(c & kFreezeRotationX ? 0.f : 1.f, c & kFreezeRotationY ? 0.f : 1.f,
                            c & kFreezeRotationZ ? 0.f : 1.f);
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    // The factors only scale what forces and contacts add; what the body already has must go too.
    if (body.type == BodyType::Dynamic) {
        rb.setLinearVelocity(rb.getLinearVelocity() * linear);
        rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    }
}

void PhysicsServer::Impl::ApplyDetection(BodyRecord& body) {
    btRigidBody& rb = *body.rigidBody;
    if (body.detection == CollisionDetectionMode::Discrete || body.children.empty()) {
        // A motion threshold of 0 switches Bullet's continuous detection off for this body.
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
        return;
    }
    // Sweep once a step moves the body more than half its thinnest size; the swept sphere sits inside
    // the body so resting contacts beside it do not stop it.
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // For a box with half sizes 1, 0.2 and 3, thinnest is 0.2: sweeping starts once a step moves
    // the body more than 0.1, with a sphere of radius 0.16. The floor of 0.001 keeps a flat shape
    // from producing a threshold of 0, which would mean no sweeping at all.
    const float thinnest = std::max(std::min({half.x(), half.y(), half.z()}), 0.001f);
    rb.setCcdMotionThreshold(thinnest * 0.5f);
    rb.setCcdSweptSphereRadius(thinnest * 0.8f);
}

// Takes each object out and adds it again, as that is when Bullet picks up group and mask bits.
// Bodies are woken so that a sleeper reacts if, say, the floor under it no longer collides with
// it.
void PhysicsServer::Impl::ReapplyLayers() {
    for (std::uint32_t i = 0; i < shapes.Capacity(); ++i) {
        if (!shapes.IsLive(i)) continue;
        ShapeRecord& shape = shapes.At(i);
        if (shape.staticObject) {
            RemoveStaticObject(shape);
            AddStaticObject(i);
        }
    }
    for (std::uint32_t i = 0; i < bodies.Capacity(); ++i) {
        if (!bodies.IsLive(i)) continue;
        RemoveBodyFromWorld(bodies.At(i));
        AddBodyToWorld(i);
        bodies.At(i).rigidBody->activate(true);
    }
    appliedLayersVersion = layers.GetVersion();
}

// Turns a body's collider into one that stands alone. The body's pose becomes the owner pose while
// center and rotation stay, so the collider does not move in the world. A shape whose body is null
// or gone only has its id cleared.
void PhysicsServer::Impl::DetachShapeFromBody(std::uint32_t shapeIndex) {
    ShapeRecord& shape = shapes.At(shapeIndex);
    BodyRecord* body = bodies.Find(shape.body.index, shape.body.generation);
    if (body == nullptr) {
        shape.body = {};
        return;
    }
    const btTransform pose = body->rigidBody->getWorldTransform();
    shape.ownerPosition = ToGlm(pose.getOrigin());
    shape.ownerRotation = ToGlm(pose.getRotation());
    // The shape has to leave the list before RebuildBodyCollision, which would otherwise make it a
    // child again.
    std::erase(body->shapes, shapeIndex);
    const std::uint32_t bodyIndex = shape.body.index;
    shape.body = {};
    RebuildBodyCollision(bodyIndex);
    AddStaticObject(shapeIndex);
    sweep.Invalidate();
}

// ---------------------------------------------------------------------------------------------------
// World

PhysicsServer::PhysicsServer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
PhysicsServer::~PhysicsServer() = default;

void PhysicsServer::SetGravity(glm::vec3 gravity) {
    if (!IsFinite(gravity)) {
        Log::Warning("Physics: non-finite gravity ignored");
        return;
    }
    impl_->gravity = gravity;
    impl_->world->setGravity(ToBt(gravity));
    // A sleeping body would not notice the new pull until something touched it.
    for (std::uint32_t i = 0; i < impl_->bodies.Capacity(); ++i) {
        if (!impl_->bodies.IsLive(i)) continue;
        BodyRecord& body = impl_->bodies.At(i);
        // Applied body by body, so those with useGravity off keep their zero gravity.
        impl_->ApplyGravity(body);
        if (body.type == BodyType::Dynamic) body.rigidBody->activate(true);
    }
}
glm::vec3 PhysicsServer::GetGravity() const {
    return impl_->gravity;
}

void PhysicsServer::SetFixedStep(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Warning("Physics: fixed step " + std::to_string(seconds) + " ignored");
        return;
    }
    impl_->fixedStep = seconds;
}
float PhysicsServer::GetFixedStep() const {
    return impl_->fixedStep;
}

// An edit through this reference is seen by ChildPairFilter at once, but the group and mask bits
// inside Bullet stay as they were until ReapplyLayers runs or the object is added again.
PhysicsLayers& PhysicsServer::GetLayers() {
    return impl_->layers;
}
const PhysicsLayers& PhysicsServer::GetLayers() const {
    return impl_->layers;
}

// ---------------------------------------------------------------------------------------------------
// Bodies

BodyId PhysicsServer::CreateBody(const BodyDesc& desc) {
    // Builds the record first, then inserts it, then sets up the Bullet body through the same
    // helpers the setters use. The new body has no colliders, so it enters the world on its
    // placeholder and touches nothing until CreateShape or SetShapeBody gives it one.
    BodyRecord record;
    record.type = desc.type;
    record.mass = desc.mass;
    if (!std::isfinite(record.mass) || record.mass <= 0.0f) {
        Log::Warning("Physics: body mass " + std::to_string(desc.mass) + " replaced by 1");
        record.mass = 1.0f;
    }
    record.useGravity = desc.useGravity;
    record.constraints = desc.constraints;
    record.detection = desc.collisionDetection;
    record.placeholder = std::make_unique<btEmptyShape>();
    // Mass 0 is only a start value; ApplyBodyType below sets the real one.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, record.placeholder.get());
    record.rigidBody = std::make_unique<btRigidBody>(info);
    const glm::vec3 position = IsFinite(desc.position) ? desc.position : glm::vec3(0.0f);
    const btTransform pose = ToBt(position, UsableRotation(desc.rotation));
    record.rigidBody->setWorldTransform(pose);
    // Both poses start equal, so no velocity is read out of a jump from the origin.
    record.rigidBody->setInterpolationWorldTransform(pose);
    record.rigidBody->setDamping(std::clamp(desc.linearDamping, 0.0f, 1.0f),
                                 std::clamp(desc.angularDamping, 0.0f, 1.0f));

    const auto handle = impl_->bodies.Insert(std::move(record));
    BodyRecord& body = impl_->bodies.At(handle.index);
    // The slot is known only after Insert. IsRestingPair uses it to get from Bullet's object back
    // to this record.
    body.rigidBody->setUserIndex(static_cast<int>(handle.index));
    body.rigidBody->setUserIndex2(static_cast<int>(detail::ObjectKind::Body));
    impl_->ApplyBodyType(body);
    if (body.type == BodyType::Dynamic) {
        // Set after ApplyBodyType, which has filled in the linear and angular factors by then, so
        // a body created with a frozen axis does not start out moving along it.
        body.rigidBody->setLinearVelocity(ToBt(desc.linearVelocity) * body.rigidBody->getLinearFactor());
        body.rigidBody->setAngularVelocity(ToBt(desc.angularVelocity) * body.rigidBody->getAngularFactor());
    }
    impl_->ApplyDetection(body);
    impl_->AddBodyToWorld(handle.index);
    return BodyId{handle.index, handle.generation};
}

void PhysicsServer::DestroyBody(BodyId id) {
    BodyRecord* body = impl_->FindBody(id, "DestroyBody");
    if (body == nullptr) return;
    impl_->RemoveBodyFromWorld(*body);
    const btTransform pose = body->rigidBody->getWorldTransform();
    // A copy, because Erase destroys the record that owns the list while the slots are still
    // needed afterwards.
    const std::vector<std::uint32_t> owned = body->shapes;
    // The colliders stay where the body left them, each a static collider of its own.
    for (std::uint32_t s : owned) {
        ShapeRecord& shape = impl_->shapes.At(s);
        shape.body = {};
        shape.ownerPosition = ToGlm(pose.getOrigin());
        shape.ownerRotation = ToGlm(pose.getRotation());
    }
    body->rigidBody->setCollisionShape(body->placeholder.get());
    impl_->bodies.Erase(id.index);
    for (std::uint32_t s : owned)
        impl_->AddStaticObject(s);
    impl_->sweep.Invalidate();
}

bool PhysicsServer::IsValid(BodyId body) const {
    return impl_->FindBody(body, nullptr) != nullptr;
}

void PhysicsServer::SetBodyType(BodyId id, BodyType type) {
    BodyRecord* body = impl_->FindBody(id, "SetBodyType");
    if (body == nullptr || body->type == type) return;
    impl_->RemoveBodyFromWorld(*body);
    body->type = type;
    impl_->ApplyBodyType(*body);
    impl_->AddBodyToWorld(id.index);
}
BodyType PhysicsServer::GetBodyType(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetBodyType");
    // A dead id reads as Static, which is also a valid answer for a live body; use IsValid to tell
    // them apart.
    return body ? body->type : BodyType::Static;
}

void PhysicsServer::SetMass(BodyId id, float mass) {
    BodyRecord* body = impl_->FindBody(id, "SetMass");
    if (body == nullptr) return;
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Warning("Physics: body mass " + std::to_string(mass) + " ignored");
        return;
    }
    body->mass = mass;
    // The body stays in the world, as its type and layer bits do not change. On a static or
    // kinematic body the new mass is stored and Bullet's stays 0.
    impl_->ApplyMassProperties(*body);
    body->rigidBody->activate(true);
}
float PhysicsServer::GetMass(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetMass");
    // Gives the stored mass, also for a kinematic body whose mass in Bullet is 0. A result of 0
    // means a dead id, since CreateBody and SetMass store only finite positive values.
    return body ? body->mass : 0.0f;
}

void PhysicsServer::SetUseGravity(BodyId id, bool useGravity) {
    BodyRecord* body = impl_->FindBody(id, "SetUseGravity");
    if (body == nullptr) return;
    body->useGravity = useGravity;
    impl_->ApplyGravity(*body);
    body->rigidBody->activate(true);
}
bool PhysicsServer::GetUseGravity(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetUseGravity");
    return body ? body->useGravity : false;
}

void PhysicsServer::SetLinearVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* body = impl_->FindBody(id, "SetLinearVelocity");
    if (body == nullptr || body->type != BodyType::Dynamic) return;
    if (!IsFinite(velocity)) {
        Log::Warning("Physics: non-finite velocity ignored");
        return;
    }
    // Frozen axes are masked out here because Bullet's setter takes the velocity as given.
    body->rigidBody->setLinearVelocity(ToBt(velocity) * body->rigidBody->getLinearFactor());
    body->rigidBody->activate(true);
}
glm::vec3 PhysicsServer::GetLinearVelocity(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetLinearVelocity");
    return body ? ToGlm(body->rigidBody->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsServer::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* body = impl_->FindBody(id, "SetAngularVelocity");
    if (body == nullptr || body->type != BodyType::Dynamic) return;
    if (!IsFinite(velocity)) {
        Log::Warning("Physics: non-finite angular velocity ignored");
        return;
    }
    body->rigidBody->setAngularVelocity(ToBt(velocity) * body->rigidBody->getAngularFactor());
    body->rigidBody->activate(true);
}
glm::vec3 PhysicsServer::GetAngularVelocity(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetAngularVelocity");
    return body ? ToGlm(body->rigidBody->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsServer::SetDamping(BodyId id, float linear, float angular) {
    BodyRecord* body = impl_->FindBody(id, "SetDamping");
    if (body == nullptr) return;
    // Checked before the clamp, since std::clamp would let NaN through. Finite values are pulled
    // into 0..1, so 1.5 acts as 1.
    if (!std::isfinite(linear) || !std::isfinite(angular)) {
        Log::Warning("Physics: non-finite damping ignored");
        return;
    }
    body->rigidBody->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}
float PhysicsServer::GetLinearDamping(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetLinearDamping");
    return body ? body->rigidBody->getLinearDamping() : 0.0f;
}
float PhysicsServer::GetAngularDamping(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetAngularDamping");
    return body ? body->rigidBody->getAngularDamping() : 0.0f;
}

void PhysicsServer::SetConstraints(BodyId id, std::uint32_t constraints) {
    BodyRecord* body = impl_->FindBody(id, "SetConstraints");
    if (body == nullptr) return;
    // Bits outside kFreezeAll are dropped. Velocity lost when an axis was frozen does not come
    // back when the axis is freed.
    body->constraints = constraints & kFreezeAll;
    impl_->ApplyConstraints(*body);
    body->rigidBody->activate(true);
}
std::uint32_t PhysicsServer::GetConstraints(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetConstraints");
    return body ? body->constraints : kConstraintsNone;
}

void PhysicsServer::SetCollisionDetection(BodyId id, CollisionDetectionMode mode) {
    BodyRecord* body = impl_->FindBody(id, "SetCollisionDetection");
    if (body == nullptr) return;
    body->detection = mode;
    impl_->ApplyDetection(*body);
}
CollisionDetectionMode PhysicsServer::GetCollisionDetection(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetCollisionDetection");
    return body ? body->detection : CollisionDetectionMode::Discrete;
}

// For a body of mass 2 and an input of 10: Force gives an acceleration of 5 over the next step,
// Acceleration gives 10 as the mass cancels out, Impulse changes the velocity by 5 at once, and
// VelocityChange by 10 at once.
void PhysicsServer::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
    BodyRecord* body = impl_->FindBody(id, "AddForce");
    if (body == nullptr || body->type != BodyType::Dynamic) return;
    if (!IsFinite(force)) {
        Log::Warning("Physics: non-finite force ignored");
        return;
    }
    btRigidBody& rb = *body->rigidBody;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(f * body->mass);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Writes the velocity directly, so the linear factor has to be applied here; Bullet's
            // force and impulse calls apply it themselves.
            rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
            break;
    }
    rb.activate(true);
}

// As AddForce, with the inertia in place of the mass. Force and Impulse therefore turn a large or
// heavy body more slowly, while Acceleration and VelocityChange act the same on any body.
void PhysicsServer::AddTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    BodyRecord* body = impl_->FindBody(id, "AddTorque");
    if (body == nullptr || body->type != BodyType::Dynamic) return;
    if (!IsFinite(torque)) {
        Log::Warning("Physics: non-finite torque ignored");
        return;
    }
    btRigidBody& rb = *body->rigidBody;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Spread over the next step, whatever the inertia: applied to the spin just before it.
            body->pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

void PhysicsServer::MovePosition(BodyId id, glm::vec3 position) {
    BodyRecord* body = impl_->FindBody(id, "MovePosition");
    if (body == nullptr) return;
    if (!IsFinite(position)) {
        Log::Warning("Physics: non-finite MovePosition ignored");
        return;
    }
    // Kinematic: only the current pose moves; Bullet takes the velocity from the pose of the last step,
    // so the body sweeps to the target during the step and pushes what is in the way.
    btTransform pose = body->rigidBody->getWorldTransform();
    pose.setOrigin(ToBt(position));
    body->rigidBody->setWorldTransform(pose);
    // Any other type is teleported: both poses move together, so the jump does not show up as
    // velocity.
    if (body->type != BodyType::Kinematic) body->rigidBody->setInterpolationWorldTransform(pose);
    body->rigidBody->activate(true);
    // The world does not refresh all boxes each step, so the broadphase needs the new one now. A
    // body outside the world has no broadphase entry to update.
    if (body->inWorld) impl_->world->updateSingleAabb(body->rigidBody.get());
}

void PhysicsServer::MoveRotation(BodyId id, glm::quat rotation) {
    BodyRecord* body = impl_->FindBody(id, "MoveRotation");
    if (body == nullptr) return;
    btTransform pose = body->rigidBody->getWorldTransform();
    // A rotation that cannot be used turns into the identity and is applied, unlike MovePosition,
    // which leaves the body alone on bad input.
    pose.setRotation(ToBt(UsableRotation(rotation)));
    body->rigidBody->setWorldTransform(pose);
    if (body->type != BodyType::Kinematic) body->rigidBody->setInterpolationWorldTransform(pose);
    body->rigidBody->activate(true);
    if (body->inWorld) impl_->world->updateSingleAabb(body->rigidBody.get());
}

// Teleports any type of body. Unlike MovePosition and MoveRotation it moves the interpolation pose
// of a kinematic body too, so that body does not sweep to the target and push things. Velocities
// are left as they are.
void PhysicsServer::SetBodyPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodyRecord* body = impl_->FindBody(id, "SetBodyPose");
    if (body == nullptr) return;
    if (!IsFinite(position)) {
        Log::Warning("Physics: non-finite body position ignored");
        return;
    }
    const btTransform pose = ToBt(position, UsableRotation(rotation));
    body->rigidBody->setWorldTransform(pose);
    body->rigidBody->setInterpolationWorldTransform(pose);
    body->rigidBody->activate(true);
    if (body->inWorld) impl_->world->updateSingleAabb(body->rigidBody.get());
}

glm::vec3 PhysicsServer::GetBodyPosition(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetBodyPosition");
    return body ? ToGlm(body->rigidBody->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}
glm::quat PhysicsServer::GetBodyRotation(BodyId id) const {
    const BodyRecord* body = impl_->FindBody(id, "GetBodyRotation");
    return body ? ToGlm(body->rigidBody->getWorldTransform().getRotation())
                : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// ---------------------------------------------------------------------------------------------------
// Shapes

ShapeId PhysicsServer::CreateShape(const ShapeDesc& desc, BodyId bodyId) {
    // Bad input is replaced and not refused: the geometry is sanitised, a broken center becomes
    // zero, a broken rotation the identity and a bad layer 0. A caller thus gets a shape in any
    // case.
    ShapeRecord record;
    record.geometry = detail::SanitiseGeometry(desc.geometry);
    record.shape = detail::CreateBulletShape(record.geometry);
    record.center = IsFinite(desc.center) ? desc.center : glm::vec3(0.0f);
    record.rotation = UsableRotation(desc.rotation);
    record.isTrigger = desc.isTrigger;
    record.enabled = desc.enabled;
    record.layer = UsableLayer(desc.layer);
    record.userKey = desc.userKey;
    record.bodyUserKey = desc.bodyUserKey;
    // ChildPairFilter needs both the table pointer and the layer index, so they are set before
    // Bullet can pair this shape.
    record.shape->setUserPointer(&impl_->layers);
    record.shape->setUserIndex(record.layer);
    // A body id that is not null but stale leaves body null, and the shape is then created as a
    // collider of its own.
    BodyRecord* body = bodyId.IsNull() ? nullptr : impl_->FindBody(bodyId, "CreateShape");
    if (body != nullptr) record.body = bodyId;

    const auto handle = impl_->shapes.Insert(std::move(record));
    // Done for triggers and disabled shapes as well; AddStaticObject and RebuildBodyCollision
    // below pass over shapes that are not solid.
    impl_->JoinLayerList(handle.index);
    if (body != nullptr) {
        body->shapes.push_back(handle.index);
        impl_->RebuildBodyCollision(bodyId.index);
    } else {
        impl_->AddStaticObject(handle.index);
    }
    impl_->sweep.Invalidate();
    return ShapeId{handle.index, handle.generation};
}

void PhysicsServer::DestroyShape(ShapeId id) {
    ShapeRecord* shape = impl_->FindShape(id, "DestroyShape");
    if (shape == nullptr) return;
    if (BodyRecord* body = impl_->bodies.Find(shape->body.index, shape->body.generation)) {
        const std::uint32_t bodyIndex = shape->body.index;
        std::erase(body->shapes, id.index);
        shape->body = {};
        // Rebuilt before the Bullet shape goes, so no compound keeps pointing at it.
        impl_->RebuildBodyCollision(bodyIndex);
    }
    // Covers a shape without a body. The object goes before Erase frees the Bullet shape it points
    // at, and LeaveLayerList must also come first because it reads the record.
    impl_->RemoveStaticObject(*shape);
    impl_->LeaveLayerList(id.index);
    impl_->shapes.Erase(id.index);
    impl_->sweep.Invalidate();
    // Its pairs vanish without an end event; the merge of the next step skips dead ids.
    impl_->DropEventsOf(id);
}

bool PhysicsServer::IsValid(ShapeId shape) const {
    return impl_->FindShape(shape, nullptr) != nullptr;
}

void PhysicsServer::SetShapeBody(ShapeId id, BodyId bodyId) {
    ShapeRecord* shape = impl_->FindShape(id, "SetShapeBody");
    if (shape == nullptr || shape->body == bodyId) return;
    BodyRecord* body = bodyId.IsNull() ? nullptr : impl_->FindBody(bodyId, "SetShapeBody");
    // A stale target changes nothing, whereas a null id is a request to detach.
    if (!bodyId.IsNull() && body == nullptr) return;
    // Also makes the shape a static collider for a moment; if a new body follows,
    // RemoveStaticObject below takes that object away again. With a null id it stays where the old
    // body held it. On a new body, center and rotation count from that body's pose, so the
    // collider may jump.
    impl_->DetachShapeFromBody(id.index);
    if (body != nullptr) {
        shape = &impl_->shapes.At(id.index);
        impl_->RemoveStaticObject(*shape);
        shape->body = bodyId;
        body->shapes.push_back(id.index);
        impl_->RebuildBodyCollision(bodyId.index);
    }
    impl_->sweep.Invalidate();
}
BodyId PhysicsServer::GetShapeBody(ShapeId id) const {
    const ShapeRecord* shape = impl_->FindShape(id, "GetShapeBody");
    return shape ? shape->body : BodyId{};
}

void PhysicsServer::SetShapePose(ShapeId id, glm::vec3 position, glm::quat rotation) {
    ShapeRecord* shape = impl_->FindShape(id, "SetShapePose");
    if (shape == nullptr) return;
    // A collider on a body gets its pose from that body, and an owner pose written here would have
    // no effect.
    if (!shape->body.IsNull()) {
        Log::Warning("Physics: SetShapePose on a collider that follows a body ignored");
        return;
    }
    if (!IsFinite(position)) {
        Log::Warning("Physics: non-finite collider position ignored");
        return;
    }
    shape->ownerPosition = position;
    shape->ownerRotation = UsableRotation(rotation);
    shape->poseSerial = ++impl_->lastPoseSerial;
    // Triggers and disabled shapes have no object to move. The stored owner pose is enough for
    // them: queries compute from it, and AddStaticObject reads it if the shape turns solid later.
    if (shape->staticObject) {
        const btTransform pose = impl_->ShapeWorldTransform(*shape);
        btCollisionObject& object = *shape->staticObject;
        // Compared before the object is overwritten. Pushing the same pose again does not count as
        // a move, so bodies asleep on this collider can still have their pairs skipped.
        if (!(pose == object.getWorldTransform())) shape->staticPlacedAtStep = impl_->stepCount;
        object.setWorldTransform(pose);
        impl_->world->updateSingleAabb(&object);
    }
}

void PhysicsServer::SetShapePosition(ShapeId id, glm::vec3 position) {
    const ShapeRecord* shape = impl_->FindShape(id, "SetShapePosition");
    if (shape == nullptr) return;
    SetShapePose(id, position, shape->ownerRotation);
}

void PhysicsServer::SetShapeGeometry(ShapeId id, const ShapeGeometry& geometry) {
    ShapeRecord* shape = impl_->FindShape(id, "SetShapeGeometry");
    if (shape == nullptr) return;
    impl_->BeginShapeEdit(*shape);
    shape->geometry = detail::SanitiseGeometry(geometry);
    auto replacement = detail::CreateBulletShape(shape->geometry);
    // The layer index is not set here; EndShapeEdit writes it to the new shape.
    replacement->setUserPointer(&impl_->layers);
    // The old shape may still be a compound child; the rebuild below drops that reference first.
    std::unique_ptr<btConvexShape> old = std::move(shape->shape);
    shape->shape = std::move(replacement);
    impl_->EndShapeEdit(id.index);
}

void PhysicsServer::SetShapeLocalPose(ShapeId id, glm::vec3 center, glm::quat rotation) {
    ShapeRecord* shape = impl_->FindShape(id, "SetShapeLocalPose");
    if (shape == nullptr) return;
    const glm::vec3 c = IsFinite(center) ? center : glm::vec3(0.0f);
    const glm::quat r = UsableRotation(rotation);
    // An unchanged pose stops here, as EndShapeEdit would rebuild the body's collision and wake it
    // for nothing.
    if (c == shape->center && r == shape->rotation) return;
    impl_->BeginShapeEdit(*shape);
    shape->center = c;
    shape->rotation = r;
    impl_->EndShapeEdit(id.index);
}

void PhysicsServer::SetShapeTrigger(ShapeId id, bool isTrigger) {
    ShapeRecord* shape = impl_->FindShape(id, "SetShapeTrigger");
    if (shape == nullptr || shape->isTrigger == isTrigger) return;
    // The flag decides whether the shape is solid in Bullet, so it enters or leaves the body's
    // children or the static objects; EndShapeEdit works that out from the new value.
    impl_->BeginShapeEdit(*shape);
    shape->isTrigger = isTrigger;
    impl_->EndShapeEdit(id.index);
}
bool PhysicsServer::GetShapeTrigger(ShapeId id) const {
    const ShapeRecord* shape = impl_->FindShape(id, "GetShapeTrigger");
    return shape ? shape->isTrigger : false;
}

void PhysicsServer::SetShapeEnabled(ShapeId id, bool enabled) {
    ShapeRecord* shape = impl_->FindShape(id, "SetShapeEnabled");
    if (shape == nullptr || shape->enabled == enabled) return;
    impl_->BeginShapeEdit(*shape);
    shape->enabled = enabled;
    impl_->EndShapeEdit(id.index);
}
bool PhysicsServer::GetShapeEnabled(ShapeId id) const {
    const ShapeRecord* shape = impl_->FindShape(id, "GetShapeEnabled");
    return shape ? shape->enabled : false;
}

void PhysicsServer::SetShapeLayer(ShapeId id, int layer) {
    ShapeRecord* shape = impl_->FindShape(id, "SetShapeLayer");
    if (shape == nullptr) return;
    const int usable = UsableLayer(layer);
    if (usable == shape->layer) return;
    impl_->BeginShapeEdit(*shape);
    // Leave, change, join, in this order: LeaveLayerList looks in the list of the old layer and
    // JoinLayerList in that of the new one.
    impl_->LeaveLayerList(id.index);
    shape->layer = usable;
    impl_->JoinLayerList(id.index);
    impl_->EndShapeEdit(id.index);
}
int PhysicsServer::GetShapeLayer(ShapeId id) const {
    const ShapeRecord* shape = impl_->FindShape(id, "GetShapeLayer");
    return shape ? shape->layer : 0;
}

void PhysicsServer::SetShapeUserKeys(ShapeId id, std::uint64_t userKey, std::uint64_t bodyUserKey) {
    ShapeRecord* shape = impl_->FindShape(id, "SetShapeUserKeys");
    if (shape == nullptr) return;
    // Bullet never sees these keys, so no edit bracket is needed; queries copy them into each
    // ShapeHit.
    shape->userKey = userKey;
    shape->bodyUserKey = bodyUserKey;
}

void PhysicsServer::SetShapeStayListeners(ShapeId id, std::uint8_t kinds) {
    ShapeRecord* shape = impl_->FindShape(id, "SetShapeStayListeners");
    if (shape == nullptr) return;
    shape->stayListeners = kinds & (kStayTrigger | kStayCollision);
}

std::uint64_t PhysicsServer::GetShapeUserKey(ShapeId id) const {
    const ShapeRecord* shape = impl_->FindShape(id, "GetShapeUserKey");
    return shape ? shape->userKey : 0;
}

glm::vec3 PhysicsServer::GetShapeWorldCenter(ShapeId id) const {
    const ShapeRecord* shape = impl_->FindShape(id, "GetShapeWorldCenter");
    // The world position of the collider's local center, from the body's present pose or the owner
    // pose. A dead id gives the origin.
    return shape ? ToGlm(impl_->ShapeWorldTransform(*shape).getOrigin()) : glm::vec3(0.0f);
}

}  // namespace engine
