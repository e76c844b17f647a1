// PhysicsContacts: the fixed step and what follows it: Bullet's manifolds grouped into collision pairs,
// the trigger sweep's overlaps, and both merged with the previous step's pairs into begin / stay / end
// events. Depends on Bullet, GLM and engine/core/Log.h.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/detail/ServerState.h"
#include "engine/physics/detail/ShapeFactory.h"

namespace engine {

using detail::BodyRecord;
using detail::PairState;
using detail::ShapeRecord;
using detail::ToBt;
using detail::ToGlm;

namespace {

// A frame hitch must not turn into a long burst of steps that makes the next frame slower still.
constexpr int kMaxStepsPerCall = 8;

}  // namespace

// Turns variable frame time into whole fixed steps and carries the remainder to the next call.
// With a fixedStep of 0.25 and an empty accumulator, a dt of 0.6 runs two steps and leaves 0.1. A
// dt of zero is accepted and merely re-checks the carried time.
int PhysicsServer::Step(float dt) {
    // A NaN or infinite dt must stop here: once added, it would stay in the accumulator and spoil
    // every later call.
    if (!std::isfinite(dt) || dt < 0.0f) {
        Log::Warning("Physics: step of " + std::to_string(dt) + " s ignored");
        return 0;
    }
    impl_->accumulator += dt;
    int steps = 0;
    while (impl_->accumulator >= impl_->fixedStep && steps < kMaxStepsPerCall) {
        impl_->accumulator -= impl_->fixedStep;
        StepFixed();
        ++steps;
    }
    // Reached with time still owed only when the step cap ended the loop. That backlog is dropped,
    // so simulated time falls behind real time instead of being caught up later: with a fixedStep
    // of 0.25, a dt of 3 runs 8 steps and throws away the remaining 1.0.
    if (impl_->accumulator >= impl_->fixedStep) impl_->accumulator = 0.0f;
    return steps;
}

// Runs one step and then reports it. The stepping flag is down again before DispatchEvents, so a
// listener runs with the simulation finished, and the dispatching flag is what refuses a nested
// step from there. A nested step would clear the events array that is being walked.
void PhysicsServer::StepFixed() {
    if (impl_->stepping || impl_->dispatching) {
        Log::Error("Physics: a step was asked for from inside a step or a contact callback; ignored");
        return;
    }
    impl_->stepping = true;
    impl_->StepOnce();
    impl_->stepping = false;
    impl_->DispatchEvents();
}

// The view points straight into the events array. The next step clears and refills that array, and
// DropEventsOf can shorten it, so a caller that needs events for longer must copy them.
std::span<const ContactEvent> PhysicsServer::GetContacts() const {
    return impl_->events;
}

// An event holds only a range into the shared points array, which each step clears. The range
// therefore has meaning only for events of the latest step; the size check guards the bounds but
// cannot tell an old event from a new one.
std::span<const ContactPoint> PhysicsServer::GetContactPoints(const ContactEvent& event) const {
    if (event.pointCount == 0 || event.firstPoint + event.pointCount > impl_->points.size()) return {};
    return std::span<const ContactPoint>(impl_->points).subspan(event.firstPoint, event.pointCount);
}

// Takes over the callable. An empty one turns dispatching off, while the events can still be read
// through GetContacts.
void PhysicsServer::SetContactListener(ContactListener listener) {
    impl_->listener = std::move(listener);
}

// ---------------------------------------------------------------------------------------------------

void PhysicsServer::Impl::StepOnce() {
    // Layer edits only change the version number; the filters catch up here, before Bullet looks
    // for contacts under them.
    if (layers.GetVersion() != appliedLayersVersion) ReapplyLayers();
    for (std::uint32_t i = 0; i < bodies.Capacity(); ++i) {
        if (!bodies.IsLive(i)) continue;
        BodyRecord& body = bodies.At(i);
        btRigidBody& rb = *body.rigidBody;
        // Saved before the solver changes it, because EmitEvents reports the speed at which two
        // bodies met. Afterwards the velocity already includes the collision response.
        body.velocityBeforeStep = ToGlm(rb.getLinearVelocity());
        if (body.pendingAngularAcceleration != glm::vec3(0.0f)) {
            // Acceleration becomes a velocity change over this one step: 10 rad/s² with a
            // fixedStep of 0.02 adds 0.2 rad/s. The angular factor scales each axis, so an axis
            // with factor 0 gains nothing. The pending value is then zeroed, or it would act again
            // on the next step.
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  ToBt(body.pendingAngularAcceleration) * fixedStep * rb.getAngularFactor());
            body.pendingAngularAcceleration = glm::vec3(0.0f);
        }
    }
    // No sub-stepping inside Bullet: the runtime owns the fixed step.
    world->stepSimulation(fixedStep, 0, fixedStep);
    ++stepCount;
    NoteSleepingBodies();

    currentPairs.clear();
    points.clear();
    GatherCollisions();
    GatherTriggers();
    // EmitEvents merges the two lists by key, and the next step's TriggerPairOverlappedLastStep
    // does a binary search in this one; both give wrong answers on an unsorted list.
    std::sort(currentPairs.begin(), currentPairs.end(),
              [](const PairState& x, const PairState& y) { return x.key < y.key; });
    EmitEvents();
    // Must come last, since GatherTriggers and EmitEvents still read the older list. Swapping also
    // keeps both buffers allocated for reuse.
    std::swap(previousPairs, currentPairs);
}

// Maps one side of a Bullet contact back to a shape slot, or to ~0u when no live shape answers to
// it. The object's first user index is the slot and the second tells whether that slot belongs to
// shapes or to bodies.
std::uint32_t PhysicsServer::Impl::ShapeOfManifoldPoint(const btCollisionObject* object,
                                                        int childIndex) const {
    constexpr std::uint32_t kNone = ~0u;
    const auto slot = static_cast<std::uint32_t>(object->getUserIndex());
    switch (static_cast<detail::ObjectKind>(object->getUserIndex2())) {
        case detail::ObjectKind::StaticShape:
            return shapes.IsLive(slot) ? slot : kNone;
        case detail::ObjectKind::Body: {
            if (!bodies.IsLive(slot)) return kNone;
            const BodyRecord& body = bodies.At(slot);
            if (body.children.empty()) return kNone;
            // With a single child the answer is known, so childIndex is not consulted. With
            // several children it is an index into the children list, whose order must therefore
            // match the order Bullet numbers them in.
            if (body.children.size() == 1) return body.children[0];
            if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body.children.size()) return kNone;
            return body.children[static_cast<std::size_t>(childIndex)];
        }
    }
    return kNone;
}

// Collects contact points from all manifolds, sorts them by shape pair and folds each run into one
// PairState. The detour through rawPoints is needed because a manifold belongs to two collision
// objects, and a body with several shapes can mix several shape pairs in it.
void PhysicsServer::Impl::GatherCollisions() {
    rawPoints.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        // Bullet keeps points a little before touching, and its solver already stops bodies on them; so
        // they count as contact: the begin then carries the speed of the impact, not what the solver left.
        const float touching = manifold->getContactBreakingThreshold();
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > touching) continue;
            std::uint32_t a = ShapeOfManifoldPoint(manifold->getBody0(), point.m_index0);
            std::uint32_t b = ShapeOfManifoldPoint(manifold->getBody1(), point.m_index1);
            if (a == ~0u || b == ~0u || a == b) continue;
            ContactPoint contact{ToGlm(point.getPositionWorldOnB()), ToGlm(point.m_normalWorldOnB),
                                 point.getDistance()};
            if (a > b) {
                // Pairs are spelled lower slot first; the point and normal then belong to the other side.
                std::swap(a, b);
                // Suppose body 0 gave slot 7 and body 1 gave slot 3. After the swap A is 3 and B
                // is 7, so the point is taken from Bullet's A side, which is slot 7, and the
                // normal is turned to point towards slot 3. This keeps ContactPoint's promise that
                // both describe shape B.
                contact.point = ToGlm(point.getPositionWorldOnA());
                contact.normal = -contact.normal;
            }
            rawPoints.push_back(detail::RawPoint{a, b, contact});
        }
    }
    // Brings the points of one pair together, so the loop below needs a single pass. Being stable,
    // it leaves points within a pair in the order Bullet listed them.
    std::stable_sort(rawPoints.begin(), rawPoints.end(),
                     [](const detail::RawPoint& x, const detail::RawPoint& y) {
                         return x.a != y.a ? x.a < y.a : x.b < y.b;
                     });
    // Each turn consumes one run of equal pairs. Raw points (1,4), (1,4), (2,3) give pair 1-4 with
    // firstPoint 0 and pointCount 2, then pair 2-3 with firstPoint 2 and pointCount 1.
    for (std::size_t i = 0; i < rawPoints.size();) {
        std::size_t j = i;
        PairState pair;
        pair.a = ShapeIdOf(rawPoints[i].a);
        pair.b = ShapeIdOf(rawPoints[i].b);
        pair.kind = ContactKind::Collision;
        pair.key = detail::PairKey(pair.a.index, pair.b.index, pair.kind);
        pair.firstPoint = static_cast<std::uint32_t>(points.size());
        for (; j < rawPoints.size() && rawPoints[j].a == rawPoints[i].a && rawPoints[j].b == rawPoints[i].b;
             ++j) {
            points.push_back(rawPoints[j].point);
        }
        pair.pointCount = static_cast<std::uint32_t>(j - i);
        currentPairs.push_back(pair);
        i = j;
    }
}

namespace {
// Exact comparison without a tolerance: the slightest movement counts as a new pose and leads to a
// fresh overlap test.
bool SamePose(const btTransform& x, const btTransform& y) {
    const btMatrix3x3& a = x.getBasis();
    const btMatrix3x3& b = y.getBasis();
    return x.getOrigin() == y.getOrigin() && a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}
}  // namespace

// Looks up last step's answer instead of testing geometry. The key is built from slot indices, so
// the full ids are compared as well; a slot that was reused since then has another generation and
// does not match.
bool PhysicsServer::Impl::TriggerPairOverlappedLastStep(std::uint32_t a, std::uint32_t b) const {
    const ShapeId low = ShapeIdOf(std::min(a, b));
    const ShapeId high = ShapeIdOf(std::max(a, b));
    const std::uint64_t key = detail::PairKey(low.index, high.index, ContactKind::Trigger);
    const auto it = std::lower_bound(previousPairs.begin(), previousPairs.end(), key,
                                     [](const PairState& p, std::uint64_t k) { return p.key < k; });
    return it != previousPairs.end() && it->key == key && it->a == low && it->b == high;
}

void PhysicsServer::Impl::GatherTriggers() {
    // Last step's answers hold only for the same members under the same layer matrix.
    const bool reuse =
        triggerPassRan && sweep.IsMembershipValid() && triggerPassLayersVersion == layers.GetVersion();
    triggerPassRan = true;
    triggerPassLayersVersion = layers.GetVersion();
    if (!sweep.IsMembershipValid()) {
        sweep.BeginRebuild();
        for (std::uint32_t i = 0; i < shapes.Capacity(); ++i) {
            if (!shapes.IsLive(i)) continue;
            const ShapeRecord& shape = shapes.At(i);
            if (!shape.enabled) continue;
            // The body is passed as slot plus one, leaving 0 to mean no live body; body slot 0 is
            // therefore passed as 1.
            const std::uint32_t body =
                bodies.Find(shape.body.index, shape.body.generation) ? shape.body.index + 1 : 0;
            sweep.Add(shape.layer, shape.isTrigger, i, body);
        }
        sweep.FinishRebuild();
    }
    if (sweepTransforms.size() < shapes.Capacity()) sweepTransforms.resize(shapes.Capacity());
    if (previousSweepTransforms.size() < sweepTransforms.size())
        previousSweepTransforms.resize(sweepTransforms.size());
    // Last step's poses become the previous ones, and the array now called sweepTransforms holds
    // older values that the refresh below overwrites.
    std::swap(sweepTransforms, previousSweepTransforms);
    if (sweepPoseSerials.size() < sweepTransforms.size()) sweepPoseSerials.resize(sweepTransforms.size());
    sweep.RefreshBoxes([this](std::uint32_t index, detail::SweepBox& box, bool mustCompute) {
        const ShapeRecord& shape = shapes.At(index);
        // A shape without a body is placed by its poses alone: with no new one its box stands.
        if (!mustCompute && shape.body.IsNull() && sweepPoseSerials[index] == shape.poseSerial) {
            // The pose must be carried over even though it did not change, because after the swap
            // this entry holds an older one. SamePose would otherwise compare against the wrong
            // transform.
            sweepTransforms[index] = previousSweepTransforms[index];
            return;
        }
        sweepPoseSerials[index] = shape.poseSerial;
        btVector3 lo, hi;
        if (shape.geometry.type == ShapeType::Sphere) {
            // A sphere needs its centre only; skipping the rotation matters with 1 500 of them a step.
            const btVector3 c = ShapeWorldCenter(shape);
            sweepTransforms[index] = btTransform(btMatrix3x3::getIdentity(), c);
            const btVector3 r(shape.geometry.radius, shape.geometry.radius, shape.geometry.radius);
            lo = c - r;
            hi = c + r;
        } else {
            const btTransform t = ShapeWorldTransform(shape);
            sweepTransforms[index] = t;
            shape.shape->getAabb(t, lo, hi);
        }
        box = detail::SweepBox{lo.x(), lo.y(), lo.z(), hi.x(), hi.y(), hi.z()};
    });
    // The sweep proposes candidate pairs and this callback decides them. If neither shape moved
    // and last step's results still hold, the earlier answer is reused; otherwise the exact shapes
    // are tested.
    sweep.FindPairs(layers, [this, reuse](std::uint32_t a, std::uint32_t b) {
        const ShapeRecord& sa = shapes.At(a);
        const ShapeRecord& sb = shapes.At(b);
        const bool still = reuse && SamePose(sweepTransforms[a], previousSweepTransforms[a]) &&
                           SamePose(sweepTransforms[b], previousSweepTransforms[b]);
        const bool overlap =
            still ? TriggerPairOverlappedLastStep(a, b)
                  : detail::ShapesOverlap(ProbeOf(sa, sweepTransforms[a]), ProbeOf(sb, sweepTransforms[b]));
        if (!overlap) return;
        PairState pair;
        pair.a = ShapeIdOf(std::min(a, b));
        pair.b = ShapeIdOf(std::max(a, b));
        pair.kind = ContactKind::Trigger;
        pair.key = detail::PairKey(pair.a.index, pair.b.index, pair.kind);
        currentPairs.push_back(pair);
    });
}

// Zero for a shape without a body or whose body is gone, so such a side counts as standing still
// in the relative velocity.
glm::vec3 PhysicsServer::Impl::VelocityBeforeStep(BodyId id) const {
    const BodyRecord* body = bodies.Find(id.index, id.generation);
    return body ? body->velocityBeforeStep : glm::vec3(0.0f);
}

// Walks the previous and current lists side by side. Previous keys 3 and 5 against current keys 5
// and 8 give an end for 3, a stay for 5 and a begin for 8.
void PhysicsServer::Impl::EmitEvents() {
    events.clear();
    eventsNeedCompaction = false;
    const auto emit = [this](const PairState& pair, ContactPhase phase) {
        const ShapeRecord& sa = shapes.At(pair.a.index);
        const ShapeRecord& sb = shapes.At(pair.b.index);
        ContactEvent event;
        event.phase = phase;
        event.kind = pair.kind;
        event.shapeA = pair.a;
        event.shapeB = pair.b;
        event.bodyA = sa.body;
        event.bodyB = sb.body;
        event.userKeyA = sa.userKey;
        event.userKeyB = sb.userKey;
        event.bodyUserKeyA = sa.bodyUserKey;
        event.bodyUserKeyB = sb.bodyUserKey;
        // End events keep the default zeros: their pair comes from the previous step, and its
        // point range refers to an array that has been refilled since.
        if (pair.kind == ContactKind::Collision && phase != ContactPhase::End) {
            event.relativeVelocity = VelocityBeforeStep(sa.body) - VelocityBeforeStep(sb.body);
            event.firstPoint = pair.firstPoint;
            event.pointCount = pair.pointCount;
        }
        events.push_back(event);
    };
    // Both lists are sorted by key. Equal keys with other generations are a reused slot: the old pair
    // ends (silently, as its collider is gone) and the new one begins.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previousPairs.size() || j < currentPairs.size()) {
        if (j == currentPairs.size() ||
            (i < previousPairs.size() && previousPairs[i].key < currentPairs[j].key)) {
            const PairState& gone = previousPairs[i++];
            // A destroyed collider's pairs end silently: nobody may hear of a dead id.
            if (IsLive(gone.a) && IsLive(gone.b)) emit(gone, ContactPhase::End);
        } else if (i == previousPairs.size() || currentPairs[j].key < previousPairs[i].key) {
            emit(currentPairs[j++], ContactPhase::Begin);
        } else if (previousPairs[i].a == currentPairs[j].a && previousPairs[i].b == currentPairs[j].b) {
            const PairState& pair = currentPairs[j++];
            const std::uint8_t kind = pair.kind == ContactKind::Collision ? kStayCollision : kStayTrigger;
            // A stay is produced only if at least one of the two shapes has the bit for this kind
            // of contact set. The pair stays in the list either way, so its later end is still
            // noticed.
            if (((shapes.At(pair.a.index).stayListeners | shapes.At(pair.b.index).stayListeners) & kind) != 0)
                emit(pair, ContactPhase::Stay);
            ++i;
        } else {
            ++i;
            emit(currentPairs[j++], ContactPhase::Begin);
        }
    }
}

// Hands the step's events to the listener in key order. The liveness check is repeated for each
// event because an earlier callback may have destroyed one of its shapes.
void PhysicsServer::Impl::DispatchEvents() {
    if (!listener || events.empty()) return;
    dispatching = true;
    // By index: a callback may destroy colliders, which only marks the array for compaction.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ContactEvent event = events[i];
        if (!IsLive(event.shapeA) || !IsLive(event.shapeB)) continue;
        listener(event);
    }
    dispatching = false;
    if (eventsNeedCompaction) {
        std::erase_if(events,
                      [this](const ContactEvent& e) { return !IsLive(e.shapeA) || !IsLive(e.shapeB); });
        eventsNeedCompaction = false;
    }
}

// Removes a shape's events at once, except during dispatch. Erasing there would shift the array
// under the loop: dropping event 0 while event 2 is handled moves event 3 into position 2, and the
// loop would step past it. The later compaction goes by liveness and not by this id.
void PhysicsServer::Impl::DropEventsOf(ShapeId shape) {
    if (dispatching) {
        eventsNeedCompaction = true;
        return;
    }
    std::erase_if(events, [shape](const ContactEvent& e) { return e.shapeA == shape || e.shapeB == shape; });
}

}  // namespace engine
