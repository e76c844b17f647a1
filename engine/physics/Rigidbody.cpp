// Rigidbody: fields, properties that forward to the server while the body exists, and hooks.
// Depends on the PhysicsSystem and the core object model.
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Only the settings are listed. The body id, registry index, pending velocities and written pose
// belong to a running system and are set up again by EnableRigidbody.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& b) {
    b.Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("collisionDetectionMode", &Rigidbody::detection_);
}

namespace {
// The server behind a body that exists, else null.
PhysicsServer* ServerOf(PhysicsSystem* system, BodyId body) {
    // IsLive has to come before system->server(): it only compares the pointer, which may outlast
    // the system.
    if (body.IsNull() || !PhysicsSystem::IsLive(system)) return nullptr;
    return system->server().IsValid(body) ? &system->server() : nullptr;
}
}  // namespace

// Gathers all that EnableRigidbody needs to create the body: the settings, the transform's current
// pose and any velocity set while there was no body.
BodyDesc Rigidbody::Describe() const {
    BodyDesc d;
    d.type = isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
    d.position = gameObject()->transform()->position();
    d.rotation = gameObject()->transform()->rotation();
    d.mass = mass_;
    d.useGravity = useGravity_;
    d.linearVelocity = pendingVelocity_;
    d.angularVelocity = pendingAngularVelocity_;
    d.linearDamping = drag_;
    d.angularDamping = angularDrag_;
    d.constraints = constraints_;
    d.collisionDetection = detection_;
    return d;
}

// Like the other setting changes below, this stores the value first and forwards it only if a body
// exists. The field is what counts across disabling and enabling, since the body is then rebuilt
// from Describe.
void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (PhysicsServer* s = ServerOf(system_, body_)) {
        s->SetBodyType(body_, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }
}
void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (PhysicsServer* s = ServerOf(system_, body_)) s->SetUseGravity(body_, useGravity);
}
void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // the previous mass stays in force.
    if (!(mass > 0.0f)) {
        Log::Warning("Physics: Rigidbody mass " + std::to_string(mass) + " ignored");
        return;
    }
    mass_ = mass;
    if (PhysicsServer* s = ServerOf(system_, body_)) s->SetMass(body_, mass);
}
void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    // The server takes both damping values in one call, so the unchanged angular one is sent
    // along.
    if (PhysicsServer* s = ServerOf(system_, body_)) s->SetDamping(body_, drag_, angularDrag_);
}
void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = angularDrag;
    if (PhysicsServer* s = ServerOf(system_, body_)) s->SetDamping(body_, drag_, angularDrag_);
}
void Rigidbody::SetConstraints(std::uint32_t constraints) {
    constraints_ = constraints;
    if (PhysicsServer* s = ServerOf(system_, body_)) s->SetConstraints(body_, constraints);
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    if (PhysicsServer* s = ServerOf(system_, body_)) s->SetCollisionDetection(body_, mode);
}

// While a body exists the server's value is the true one, as the step changes it; the pending
// field only answers for a body yet to be created.
glm::vec3 Rigidbody::velocity() const {
    if (PhysicsServer* s = ServerOf(system_, body_)) return s->GetLinearVelocity(body_);
    return pendingVelocity_;
}
void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (PhysicsServer* s = ServerOf(system_, body_)) {
        s->SetLinearVelocity(body_, velocity);
    } else {
        // Held until Describe passes it to the new body. With a body present the pending value is
        // not touched, so a velocity the body had does not come back after disabling and enabling.
        pendingVelocity_ = velocity;
    }
}
glm::vec3 Rigidbody::angularVelocity() const {
    if (PhysicsServer* s = ServerOf(system_, body_)) return s->GetAngularVelocity(body_);
    return pendingAngularVelocity_;
}
void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (PhysicsServer* s = ServerOf(system_, body_)) {
        s->SetAngularVelocity(body_, velocity);
    } else {
        pendingAngularVelocity_ = velocity;
    }
}

// Has no effect without a body: unlike a velocity, a force is not kept for later.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (PhysicsServer* s = ServerOf(system_, body_)) s->AddForce(body_, force, mode);
}
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (PhysicsServer* s = ServerOf(system_, body_)) s->AddTorque(body_, torque, mode);
}
// With a body, the transform follows only when WriteBackBodies runs after the step. Without one,
// the transform moves at once.
void Rigidbody::MovePosition(const glm::vec3& position) {
    if (PhysicsServer* s = ServerOf(system_, body_)) {
        s->MovePosition(body_, position);
    } else {
        gameObject()->transform()->SetPosition(position);
    }
}
void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (PhysicsServer* s = ServerOf(system_, body_)) {
        s->MoveRotation(body_, rotation);
    } else {
        gameObject()->transform()->SetRotation(rotation);
    }
}

glm::vec3 Rigidbody::position() const {
    if (PhysicsServer* s = ServerOf(system_, body_)) return s->GetBodyPosition(body_);
    return gameObject()->transform()->position();
}
void Rigidbody::SetPosition(const glm::vec3& position) {
    gameObject()->transform()->SetPosition(position);
    if (PhysicsServer* s = ServerOf(system_, body_)) {
        s->SetBodyPose(body_, position, s->GetBodyRotation(body_));
        // Marks the new position as already known, so the next SyncBody does not take it for a
        // script's move and send it again.
        writtenPosition_ = position;
    }
}
glm::quat Rigidbody::rotation() const {
    if (PhysicsServer* s = ServerOf(system_, body_)) return s->GetBodyRotation(body_);
    return gameObject()->transform()->rotation();
}
void Rigidbody::SetRotation(const glm::quat& rotation) {
    gameObject()->transform()->SetRotation(rotation);
    if (PhysicsServer* s = ServerOf(system_, body_)) {
        s->SetBodyPose(body_, s->GetBodyPosition(body_), rotation);
        // Takes the rotation as the transform returns it, since that is the value SyncBody will
        // compare with.
        writtenRotation_ = gameObject()->transform()->rotation();
    }
}

void Rigidbody::OnEnable() {
    // A live system from an earlier registration is preferred over the current one, so enabling
    // again returns to the same server even if a newer system has since become current.
    PhysicsSystem* current = PhysicsSystem::IsLive(system_) ? system_ : PhysicsSystem::Current();
    if (current == nullptr) {
        Log::Warning("Physics: Rigidbody on '" + gameObject()->name() +
                     "' enabled with no PhysicsSystem running");
        return;
    }
    current->EnableRigidbody(*this);
}

// An inactive object takes no part in the simulation; its body comes back when it is active again.
void Rigidbody::OnDisable() {
    // Unlike a disabled collider, which keeps its shape, this gives up the server body and the
    // registry entry. system_ stays set for the next OnEnable.
    if (PhysicsSystem::IsLive(system_)) system_->RemoveRigidbody(*this);
}

void Rigidbody::OnDestroy() {
    // After an OnDisable this finds a null body and an index of -1, and so does nothing more.
    if (PhysicsSystem::IsLive(system_)) system_->RemoveRigidbody(*this);
    system_ = nullptr;
}

}  // namespace engine
