// Collider: the base collider's fields and hooks; the PhysicsSystem does the server work.
// Depends on the PhysicsSystem and the core object model.
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Forwards a collider's component events and field changes to the PhysicsSystem in system_. That
// pointer is tested with IsLive before use, because the system may be gone while the component
// remains. The setters store the value before asking for a refresh, so the system finds the new
// value in the field.
void Collider::Reflect(TypeBuilder<Collider>& b) {
    b.Field("center", &Collider::center_).Field("isTrigger", &Collider::isTrigger_);
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    GeometryChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    if (PhysicsSystem::IsLive(system_)) system_->RefreshColliderTrigger(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The body is kept as a packed handle and resolved on each call, so a body that has been
    // destroyed gives null and not a stale pointer.
    if (bodyKey_ == 0) return nullptr;
    World* world = World::CurrentOrNull();
    Component* c = world ? world->ResolveComponent(Handle::FromPacked(bodyKey_)) : nullptr;
    return c && !c->isDestroyed() ? static_cast<Rigidbody*>(c) : nullptr;
}

void Collider::GeometryChanged() {
    if (PhysicsSystem::IsLive(system_)) system_->RefreshColliderGeometry(*this);
}

void Collider::OnEnable() {
    // A collider stays with the live system it already belongs to; the current one is taken only
    // when there is none.
    PhysicsSystem* current = PhysicsSystem::IsLive(system_) ? system_ : PhysicsSystem::Current();
    if (current == nullptr) {
        Log::Warning("Physics: collider on '" + gameObject()->name() +
                     "' enabled with no PhysicsSystem running");
        return;
    }
    current->EnableCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem::IsLive(system_)) system_->DisableCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsSystem::IsLive(system_)) system_->RemoveCollider(*this);
    system_ = nullptr;
}

}  // namespace engine
