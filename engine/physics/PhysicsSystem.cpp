// PhysicsSystem: transform sync, the step, write-back and contact delivery for the components.
// Depends on the core object model, engine/runtime (Resources, Time) and the server.
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

// The list is a function-local static, built on first use, so it exists whenever the first system
// is constructed. It holds the systems between their constructor and destructor.
std::vector<PhysicsSystem*>& LiveSystems() {
    static std::vector<PhysicsSystem*> systems;
    return systems;
}
// The system constructed last. Each system remembers the one it displaced in previous_, so this
// works as a stack threaded through the systems themselves.
PhysicsSystem* g_current = nullptr;

// Transforms round-trip through matrices; closer than this is "not moved by anyone".
bool SamePlace(const glm::vec3& a, const glm::vec3& b) {
    // An absolute distance in world units, so it does not grow for objects far from the origin.
    return glm::distance(a, b) <= 1e-5f;
}
bool SameTurn(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot is the cosine of half the angle between them, so this limit
    // allows a turn of roughly 0.05 degrees. The absolute value is needed because q and -q are the
    // same rotation and give a dot near -1.
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f;
}

// Key 0 stands for no component. A component already marked destroyed counts as gone, so callers
// need only test for null.
Component* ResolveKey(std::uint64_t key) {
    if (key == 0) return nullptr;
    World* world = World::CurrentOrNull();
    Component* c = world ? world->ResolveComponent(Handle::FromPacked(key)) : nullptr;
    return c && !c->isDestroyed() ? c : nullptr;
}

// The cast is unchecked: T must be the type whose handle was stored. That holds for colliders_ and
// bodies_, which are filled only by EnableCollider and EnableRigidbody. The result can be null,
// since a handle may outlive its component.
template <class T>
T* ResolveHandle(Handle h) {
    return static_cast<T*>(detail::ResolveComponent(h));
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
    // Must be read before g_current is overwritten, or the system would name itself as its
    // predecessor.
    previous_ = g_current;
    g_current = this;
    LiveSystems().push_back(this);
    server_.SetFixedStep(Time::fixedDeltaTime());
    const std::optional<std::string> text = Resources::ReadText(kLayersFile);
    // The short circuit keeps *text from being read when the file is absent. Either failure ends
    // with the default table, so construction always goes on.
    if (!text || !server_.GetLayers().LoadMatrixFromJson(*text)) {
        Log::Error(std::string("Physics: ") + kLayersFile +
                   " is missing or broken; using the default layers");
        server_.GetLayers().ResetToDefaults();
    }
}

PhysicsSystem::~PhysicsSystem() {
    // Erased first, so that from here on IsLive answers false for this system.
    std::erase(LiveSystems(), this);
    // Destroying a system that is not current leaves the current one in place. The predecessor may
    // have been destroyed earlier, so it is taken back only if it is still listed.
    if (g_current == this) g_current = IsLive(previous_) ? previous_ : nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
    return g_current;
}

bool PhysicsSystem::IsLive(const PhysicsSystem* system) {
    if (system == nullptr) return false;
    const auto& live = LiveSystems();
    // Only addresses are compared and the pointer is never followed, so asking about an already
    // destroyed system is allowed.
    return std::find(live.begin(), live.end(), system) != live.end();
}

Collider* PhysicsSystem::ColliderOfKey(std::uint64_t userKey) {
    return ComponentCast<Collider>(ResolveKey(userKey));
}

// ---------------------------------------------------------------------------------------------------
// Registration

Rigidbody* PhysicsSystem::FindBodyFor(const Collider& collider) const {
    // The walk starts at the collider's own object, so the nearest body upwards wins. A Rigidbody
    // without a server body is passed over, and RemoveRigidbody relies on that to hand its
    // colliders to the next one up.
    for (Transform* t = collider.gameObject()->transform(); t != nullptr; t = t->parent()) {
        Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
        if (body && body->system_ == this && !body->body_.IsNull()) return body;
    }
    return nullptr;
}

// Decides whether the shape follows a body or its own transform, and sends the matching local
// pose. The shape must be valid and syncedScale_ up to date before the call, since the centre is
// scaled with it.
void PhysicsSystem::AttachToBody(Collider& c) {
    c.poseSynced_ = false;  // a new or moved shape takes its pose at the next step
    Rigidbody* body = FindBodyFor(c);
    Transform* t = c.gameObject()->transform();
    // Scaled per component: a centre of (0, 1, 0) under a scale of (2, 3, 2) becomes (0, 3, 0).
    const glm::vec3 scaledCenter = c.center_ * c.syncedScale_;
    if (body == nullptr) {
        if (!server_.GetShapeBody(c.shape_).IsNull()) server_.SetShapeBody(c.shape_, {});
        // A zero key is what SyncCollider reads as "driven by its own transform", so it must agree
        // with the server's attachment.
        c.bodyKey_ = 0;
        c.syncedLocalCenter_ = scaledCenter;
        c.syncedLocalRotation_ = glm::quat(1, 0, 0, 0);
        server_.SetShapeLocalPose(c.shape_, scaledCenter, c.syncedLocalRotation_);
        server_.SetShapePose(c.shape_, t->position(), t->rotation());
    } else {
        if (server_.GetShapeBody(c.shape_) != body->body_) server_.SetShapeBody(c.shape_, body->body_);
        c.bodyKey_ = body->handle().Packed();
        if (body->gameObject() == c.gameObject()) {
            c.syncedLocalCenter_ = scaledCenter;
            c.syncedLocalRotation_ = glm::quat(1, 0, 0, 0);
        } else {
            // A collider further down the hierarchy keeps its place relative to the body.
            const Transform* bt = body->gameObject()->transform();
            // Takes the world pose into the body's frame. With the body at (10, 0, 0) turned 90
            // degrees about Y and an unoffset collider at (10, 0, -2), the world offset (0, 0, -2)
            // becomes a local centre of (2, 0, 0).
            const glm::quat inverse = glm::inverse(bt->rotation());
            const glm::vec3 worldCenter = t->position() + t->rotation() * scaledCenter;
            c.syncedLocalCenter_ = inverse * (worldCenter - bt->position());
            c.syncedLocalRotation_ = inverse * t->rotation();
        }
        server_.SetShapeLocalPose(c.shape_, c.syncedLocalCenter_, c.syncedLocalRotation_);
    }
    // Sent last, once bodyKey_ is settled, so contact events carry the key of the body chosen
    // above.
    server_.SetShapeUserKeys(c.shape_, c.handle().Packed(), c.bodyKey_);
}

// Registers the collider once, then either creates its shape or switches the kept one back on.
// Scale and layer changes made while it was disabled are not read here; the next SyncCollider
// picks them up.
void PhysicsSystem::EnableCollider(Collider& c) {
    c.system_ = this;
    if (c.registryIndex_ < 0) {
        // The index is the collider's slot in colliders_, and RemoveCollider must keep the two in
        // step.
        c.registryIndex_ = static_cast<std::int32_t>(colliders_.size());
        colliders_.push_back({c.handle(), false});
    }
    colliders_[static_cast<std::size_t>(c.registryIndex_)].enabled = true;
    if (c.shape_.IsNull() || !server_.IsValid(c.shape_)) {
        Transform* t = c.gameObject()->transform();
        // Stored before anything else is built, because the geometry, the centre and AttachToBody
        // all use this same scale.
        c.syncedScale_ = t->lossyScale();
        c.syncedLayer_ = c.gameObject()->layer();
        ShapeDesc d;
        d.geometry = c.BuildGeometry(c.syncedScale_);
        d.center = c.center_ * c.syncedScale_;
        d.isTrigger = c.isTrigger_;
        d.layer = c.syncedLayer_;
        d.userKey = c.handle().Packed();
        c.shape_ = server_.CreateShape(d);
        // Mirrors what the server holds for the shape. SyncCollider sends a new value only when it
        // differs from this.
        c.syncedStayListeners_ = PhysicsServer::kStayTrigger | PhysicsServer::kStayCollision;
        c.listenersCheckedAt_ = 0;  // a new shape hears everything until told
    } else {
        server_.SetShapeEnabled(c.shape_, true);
    }
    AttachToBody(c);
}

// The shape and the registry slot both stay, so enabling again costs no new shape. RemoveCollider
// is what gives them up.
void PhysicsSystem::DisableCollider(Collider& c) {
    if (c.registryIndex_ >= 0 && static_cast<std::size_t>(c.registryIndex_) < colliders_.size())
        colliders_[static_cast<std::size_t>(c.registryIndex_)].enabled = false;
    if (server_.IsValid(c.shape_)) server_.SetShapeEnabled(c.shape_, false);
}

void PhysicsSystem::RemoveCollider(Collider& c) {
    if (server_.IsValid(c.shape_)) server_.DestroyShape(c.shape_);
    c.shape_ = {};
    c.bodyKey_ = 0;
    c.poseSynced_ = false;
    if (c.registryIndex_ >= 0 && static_cast<std::size_t>(c.registryIndex_) < colliders_.size()) {
        const std::size_t index = static_cast<std::size_t>(c.registryIndex_);
        // The last entry fills the gap, so removal is cheap but the order changes. Removing slot 1
        // of 4 moves slot 3 into slot 1, and that collider's registryIndex_ must become 1.
        colliders_[index] = colliders_.back();
        colliders_.pop_back();
        // False when the removed entry was itself the last one, in which case nothing moved.
        if (index < colliders_.size()) {
            if (Collider* moved = ResolveHandle<Collider>(colliders_[index].handle)) {
                moved->registryIndex_ = static_cast<std::int32_t>(index);
            }
        }
    }
    // With -1 a second removal skips the registry, and a later EnableCollider registers afresh.
    c.registryIndex_ = -1;
}

void PhysicsSystem::RefreshColliderGeometry(Collider& c) {
    if (!server_.IsValid(c.shape_)) return;
    c.syncedScale_ = c.gameObject()->transform()->lossyScale();
    server_.SetShapeGeometry(c.shape_, c.BuildGeometry(c.syncedScale_));
    // The centre scales along with the geometry, so the local pose has to be sent again too.
    AttachToBody(c);
}

// Without a shape nothing is lost: EnableCollider reads isTrigger_ when it creates one.
void PhysicsSystem::RefreshColliderTrigger(Collider& c) {
    if (server_.IsValid(c.shape_)) server_.SetShapeTrigger(c.shape_, c.isTrigger_);
}

void PhysicsSystem::EnableRigidbody(Rigidbody& rb) {
    rb.system_ = this;
    if (rb.registryIndex_ < 0) {
        rb.registryIndex_ = static_cast<std::int32_t>(bodies_.size());
        bodies_.push_back(rb.handle());
    }
    if (rb.body_.IsNull() || !server_.IsValid(rb.body_)) {
        rb.body_ = server_.CreateBody(rb.Describe());
        // Cleared once the body exists, so a later body of this component does not start with old
        // velocities.
        rb.pendingVelocity_ = glm::vec3(0.0f);
        rb.pendingAngularVelocity_ = glm::vec3(0.0f);
        // Starts the comparison in SyncBody from the object's present place. Otherwise the first
        // step would take the distance from a stale or default pose for a script's move.
        rb.writtenPosition_ = rb.gameObject()->transform()->position();
        rb.writtenRotation_ = rb.gameObject()->transform()->rotation();
    }
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(true)) {
        // Runs after body_ is set, since FindBodyFor ignores empty ones. Colliders with a nearer
        // Rigidbody between them and this object stay with that one.
        if (c->system_ == this && server_.IsValid(c->shape_) && FindBodyFor(*c) == &rb) AttachToBody(*c);
    }
}

void PhysicsSystem::RemoveRigidbody(Rigidbody& rb) {
    if (!rb.body_.IsNull()) {
        const BodyId id = rb.body_;
        const std::uint64_t key = rb.handle().Packed();
        // Cleared before the colliders are attached again, so that FindBodyFor climbs past this
        // component instead of returning it.
        rb.body_ = {};
        if (server_.IsValid(id)) server_.DestroyBody(id);
        // Its colliders follow the next body up, or their own transform again.
        for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(true)) {
            // The key picks out just the colliders that followed this body. Those under a deeper
            // Rigidbody carry another key and are left alone.
            if (c->system_ == this && c->bodyKey_ == key && server_.IsValid(c->shape_)) AttachToBody(*c);
        }
    }
    if (rb.registryIndex_ >= 0 && static_cast<std::size_t>(rb.registryIndex_) < bodies_.size()) {
        const std::size_t index = static_cast<std::size_t>(rb.registryIndex_);
        // The same swap with the last entry as in RemoveCollider, with the moved body's index
        // corrected afterwards.
        bodies_[index] = bodies_.back();
        bodies_.pop_back();
        if (index < bodies_.size()) {
            if (Rigidbody* moved = ResolveHandle<Rigidbody>(bodies_[index])) {
                moved->registryIndex_ = static_cast<std::int32_t>(index);
            }
        }
    }
    rb.registryIndex_ = -1;
}

// ---------------------------------------------------------------------------------------------------
// The step

namespace {
// Gathers the union of the hook bits of the object's contact receivers. The result is kept until
// the object's component version changes, so kept must belong to this same object.
std::uint32_t HooksOfReceiversOn(const GameObject& go, ReceiverHooks& kept) {
    if (kept.componentsVersion != go.componentsVersion()) {
        kept.hooks = 0;
        for (const auto& c : go.components())
            if (!c->isDestroyed() && ComponentCast<ContactReceiver>(c.get()) != nullptr)
                kept.hooks |= c->type().hooks;
        kept.componentsVersion = go.componentsVersion();
    }
    return kept.hooks;
}
}  // namespace

// Brings the server up to date for one collider in three stages: who hears stays, the layer, then
// scale and pose. Each stage compares with what was last sent, so an unchanged collider costs
// little.
void PhysicsSystem::SyncCollider(Collider& c) {
    if (!c.isActiveAndEnabled()) return;
    GameObject* go = c.gameObject();
    Transform* t = go->transform();
    // Whether anyone on this side hears the stays, for the server to leave out the pairs nobody hears
    // (a receiver added during a step's contacts hears them from the next step on).
    // They can only change with a component list somewhere, or with the body.
    if (c.listenersCheckedAt_ != GameObject::LatestComponentsVersion() || c.listenersBodyKey_ != c.bodyKey_) {
        std::uint32_t hooks = HooksOfReceiversOn(*go, c.receiverHooks_);
        // Contacts are delivered to the body's object as well, so its receivers count too. When
        // the body sits on the collider's own object they are already included.
        if (c.bodyKey_ != 0)
            if (Rigidbody* body = c.attachedRigidbody(); body && body->gameObject() != go)
                hooks |= HooksOfReceiversOn(*body->gameObject(), body->receiverHooks_);
        // Translates component hook bits into the server's own flags. If only kHookCollisionStay
        // is present, the result is kStayCollision alone.
        const std::uint8_t stays =
            std::uint8_t((hooks & kHookTriggerStay ? PhysicsServer::kStayTrigger : 0) |
                         (hooks & kHookCollisionStay ? PhysicsServer::kStayCollision : 0));
        bool told = stays == c.syncedStayListeners_;
        if (!told && server_.IsValid(c.shape_)) {
            server_.SetShapeStayListeners(c.shape_, stays);
            c.syncedStayListeners_ = stays;
            told = true;
        }
        // The version is recorded only once the server holds the right flags. With no valid shape
        // the check is repeated at the next step.
        if (told) {
            c.listenersCheckedAt_ = GameObject::LatestComponentsVersion();
            c.listenersBodyKey_ = c.bodyKey_;
        }
    }
    // A collider that has not moved or changed layer since the last step has nothing to tell the
    // server (most of them: the road, the gates, the walls), so it need not even look its shape up.
    const bool still = c.bodyKey_ == 0 && c.poseSynced_ && t->poseVersion() == c.syncedPoseVersion_;
    // A collider on a body is never counted as still, because its local pose also depends on the
    // body's transform.
    if (still && go->layer() == c.syncedLayer_) return;
    if (!server_.IsValid(c.shape_)) return;
    if (go->layer() != c.syncedLayer_) {
        c.syncedLayer_ = go->layer();
        server_.SetShapeLayer(c.shape_, c.syncedLayer_);
    }
    if (still) return;
    // The version check spares working out lossyScale for colliders that merely moved.
    // RefreshColliderGeometry also attaches again, with the new scale in the centre.
    if (t->rotationScaleVersion() != c.scaleComparedAt_) {
        c.scaleComparedAt_ = t->rotationScaleVersion();
        if (t->lossyScale() != c.syncedScale_) RefreshColliderGeometry(c);
    }
    if (c.bodyKey_ == 0) {
        server_.SetShapePose(c.shape_, t->position(), t->rotation());
        // Recorded after the pose is sent; together with poseSynced_ this lets the next step
        // return early.
        c.syncedPoseVersion_ = t->poseVersion();
        c.poseSynced_ = true;
        return;
    }
    Rigidbody* body = c.attachedRigidbody();
    // On the body's own object the local pose is just the scaled centre, which AttachToBody has
    // already sent, and the movement itself goes through SyncBody.
    if (body == nullptr || body->gameObject() == go) return;
    const Transform* bt = body->gameObject()->transform();
    const glm::quat inverse = glm::inverse(bt->rotation());
    // The same conversion into the body's frame as in AttachToBody, so an unmoved collider gives
    // the same values up to rounding.
    const glm::vec3 center =
        inverse * (t->position() + t->rotation() * (c.center_ * c.syncedScale_) - bt->position());
    const glm::quat rotation = inverse * t->rotation();
    // The comparison is with the last pose sent, not with the last step, so slow drift is not
    // lost: at 4e-6 a step, the third step passes the limit and is sent.
    if (!SamePlace(center, c.syncedLocalCenter_) || !SameTurn(rotation, c.syncedLocalRotation_)) {
        c.syncedLocalCenter_ = center;
        c.syncedLocalRotation_ = rotation;
        server_.SetShapeLocalPose(c.shape_, center, rotation);
    }
}

// A script that moved a body's transform wins over the simulation: dynamic bodies jump there,
// kinematic ones travel there during the step (and push).
void PhysicsSystem::SyncBody(Rigidbody& rb) {
    if (rb.body_.IsNull()) return;
    const Transform* t = rb.gameObject()->transform();
    const glm::vec3 p = t->position();
    const glm::quat q = t->rotation();
    // The written pose is what WriteBackBodies last read from the transform, so a difference means
    // something else moved it. If 1 was written for the height and a script sets 5, the body is
    // sent to 5.
    if (SamePlace(p, rb.writtenPosition_) && SameTurn(q, rb.writtenRotation_)) return;
    if (rb.isKinematic_) {
        server_.MovePosition(rb.body_, p);
        server_.MoveRotation(rb.body_, q);
    } else {
        server_.SetBodyPose(rb.body_, p, q);
    }
    rb.writtenPosition_ = p;
    rb.writtenRotation_ = q;
}

void PhysicsSystem::WriteBackBodies() {
    for (Handle h : bodies_) {
        Rigidbody* rb = ResolveHandle<Rigidbody>(h);
        if (rb == nullptr || rb->body_.IsNull() || !server_.IsValid(rb->body_)) continue;
        Transform* t = rb->gameObject()->transform();
        const glm::vec3 p = server_.GetBodyPosition(rb->body_);
        const glm::quat q = server_.GetBodyRotation(rb->body_);
        // A body at rest leaves its transform untouched.
        if (!SamePlace(p, t->position()) || !SameTurn(q, t->rotation())) t->SetPositionAndRotation(p, q);
        // Read back from the transform rather than taken from p and q, because the transform may
        // return slightly different values, and those are what SyncBody will compare.
        rb->writtenPosition_ = t->position();
        rb->writtenRotation_ = t->rotation();
    }
}

// The order matters. Transforms go in before the step so that it sees the scripts' changes.
// Write-back comes before the contacts, so callbacks see the finished poses, and a move they make
// is not overwritten but picked up by the next SyncBody.
void PhysicsSystem::FixedStep(float fixedDeltaTime) {
    server_.SetFixedStep(fixedDeltaTime);
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (!colliders_[i].enabled) continue;
        if (Collider* c = ResolveHandle<Collider>(colliders_[i].handle)) SyncCollider(*c);
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (Rigidbody* rb = ResolveHandle<Rigidbody>(bodies_[i])) SyncBody(*rb);
    }
    server_.StepFixed();
    WriteBackBodies();
    DeliverContacts();
}

// ---------------------------------------------------------------------------------------------------
// Contacts

void PhysicsSystem::DeliverContacts() {
    // A copy: callbacks may create and remove colliders, which edits the server's list.
    const auto events = server_.GetContacts();
    delivering_.assign(events.begin(), events.end());
    for (const ContactEvent& e : delivering_) {
        // A callback for an earlier event may have destroyed either shape. Events of a destroyed
        // shape are dropped, End events included.
        if (!server_.IsValid(e.shapeA) || !server_.IsValid(e.shapeB)) continue;
        Collider* a = ColliderOfKey(e.userKeyA);
        Collider* b = ColliderOfKey(e.userKeyB);
        if (a == nullptr || b == nullptr) continue;
        Rigidbody* bodyA = a->attachedRigidbody();
        Rigidbody* bodyB = b->attachedRigidbody();
        if (e.phase == ContactPhase::Stay) {
            // Every touching pair stays every step; most objects have no one who listens to that.
            const std::uint32_t stay =
                e.kind == ContactKind::Collision ? kHookCollisionStay : kHookTriggerStay;
            // Uses the same cached hook bits as SyncCollider, but for the kind of this event only,
            // and again counts the body's object.
            auto heard = [&](Collider* c, Rigidbody* body) {
                return (HooksOfReceiversOn(*c->gameObject(), c->receiverHooks_) & stay) != 0 ||
                       (body && (HooksOfReceiversOn(*body->gameObject(), body->receiverHooks_) & stay) != 0);
            };
            if (!heard(a, bodyA) && !heard(b, bodyB)) continue;
        }
        DeliverTo(a->gameObject(), nullptr, e, true);
        // The collider's object is passed as skip, so a body on that same object does not deliver
        // the contact twice. A body on a parent gets its own delivery.
        if (bodyA) DeliverTo(bodyA->gameObject(), a->gameObject(), e, true);
        // The first side's callbacks may have destroyed the second.
        if (ColliderOfKey(e.userKeyB) == nullptr || ColliderOfKey(e.userKeyA) == nullptr) continue;
        DeliverTo(b->gameObject(), nullptr, e, false);
        if (bodyB) DeliverTo(bodyB->gameObject(), b->gameObject(), e, false);
    }
}

void PhysicsSystem::DeliverTo(GameObject* receiverObject, GameObject* skip, const ContactEvent& e,
                              bool sideA) {
    if (receiverObject == nullptr || receiverObject == skip) return;
    if (receiverObject->isDestroyed() || !receiverObject->activeInHierarchy()) return;
    // Looked up afresh for each delivery, since callbacks of the previous one may have destroyed
    // the other collider.
    Collider* other = ColliderOfKey(sideA ? e.userKeyB : e.userKeyA);
    if (other == nullptr) return;

    // Receivers found first: a callback may add components to the object. A stay goes only to the
    // receivers that override it.
    const uint32_t stayHook = e.phase != ContactPhase::Stay      ? 0u
                              : e.kind == ContactKind::Collision ? uint32_t(kHookCollisionStay)
                                                                 : uint32_t(kHookTriggerStay);
    // A member list reused between deliveries. A callback must not run this system's FixedStep, as
    // that would refill the list, and delivering_, while they are being walked.
    receivers_.clear();
    for (const auto& c : receiverObject->components()) {
        // For Begin and End stayHook is 0, which lets every receiver through.
        if (!c->isDestroyed() && ComponentCast<ContactReceiver>(c.get()) != nullptr &&
            (stayHook == 0 || (c->type().hooks & stayHook) != 0))
            receivers_.push_back(c.get());
    }
    if (receivers_.empty()) return;

    Collision collision;
    // Filled for collisions only; trigger callbacks get just the other collider. With A moving at
    // (3, 0, 0) and B at (1, 0, 0), the event holds (2, 0, 0): A's receivers get (-2, 0, 0) and
    // B's get (2, 0, 0).
    if (e.kind == ContactKind::Collision) {
        collision.collider = other;
        collision.gameObject = other->gameObject();
        collision.transform = other->gameObject()->transform();
        collision.rigidbody = other->attachedRigidbody();
        // The event holds A minus B; a receiver wants the other's minus its own.
        collision.relativeVelocity = sideA ? -e.relativeVelocity : e.relativeVelocity;
        const auto points = server_.GetContactPoints(e);
        if (sideA) {
            collision.contacts = points;
        } else {
            // The points lie on B with normals towards A; B's receivers want them on A, towards B.
            flipped_.clear();
            for (const ContactPoint& p : points) {
                // Moves the point along the normal onto A's surface. A point (0, 0, 0) with normal
                // (0, 1, 0) and separation -0.1 becomes (0, -0.1, 0) with normal (0, -1, 0); the
                // separation is the same from both sides.
                flipped_.push_back(ContactPoint{p.point + p.normal * p.separation, -p.normal, p.separation});
            }
            collision.contacts = flipped_;
        }
    }

    for (Component* c : receivers_) {
        // Checked again for each receiver, because the one before it may have destroyed a
        // component or switched the object off.
        if (c->isDestroyed() || other->isDestroyed() || !receiverObject->activeInHierarchy()) continue;
        // Not null here, since the list was filtered with this same cast.
        auto* r = ComponentCast<ContactReceiver>(c);
        switch (e.kind) {
            case ContactKind::Trigger:
                if (e.phase == ContactPhase::Begin) r->OnTriggerEnter(*other);
                if (e.phase == ContactPhase::Stay) r->OnTriggerStay(*other);
                if (e.phase == ContactPhase::End) r->OnTriggerExit(*other);
                break;
            case ContactKind::Collision:
                if (e.phase == ContactPhase::Begin) r->OnCollisionEnter(collision);
                if (e.phase == ContactPhase::Stay) r->OnCollisionStay(collision);
                if (e.phase == ContactPhase::End) r->OnCollisionExit(collision);
                break;
        }
    }
}

}  // namespace engine
