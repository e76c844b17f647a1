// PhysicsSystem: the frame system that runs the physics server for the scene's components. Before each
// step it pushes transforms into the server (colliders without a body, bodies a script moved, layers
// and scale changes), after it writes dynamic bodies back to their transforms and delivers the step's
// contacts to the ContactReceivers of both sides. The last one created is current; components find it
// when they are enabled. Loads the layer table from content/physics/layers.json. Depends on the core
// object model, engine/runtime (FrameSystem, Resources) and the server.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;

class PhysicsSystem : public FrameSystem {
public:
    static constexpr const char* kLayersFile = "physics/layers.json";

    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // Null when none runs.
    static PhysicsSystem* Current();
    // A component may outlive the system it registered with (world teardown order).
    static bool IsLive(const PhysicsSystem* system);

    PhysicsServer& server() { return server_; }
    const PhysicsServer& server() const { return server_; }

    void FixedStep(float fixedDeltaTime) override;

    // The collider component behind a server user key; null when it is gone or being destroyed.
    static Collider* ColliderOfKey(std::uint64_t userKey);

    // The components' side.
    void EnableCollider(Collider& collider);
    void DisableCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RefreshColliderGeometry(Collider& collider);
    void RefreshColliderTrigger(Collider& collider);
    void EnableRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);

private:
    void SyncCollider(Collider& collider);
    void SyncBody(Rigidbody& body);
    void AttachToBody(Collider& collider);
    Rigidbody* FindBodyFor(const Collider& collider) const;
    void WriteBackBodies();
    void DeliverContacts();
    void DeliverTo(GameObject* receiverObject, GameObject* skip, const ContactEvent& event, bool sideA);

    // Every collider this system made a shape for, and whether it is between OnEnable and OnDisable:
    // the step passes over the disabled ones (pooled balls, closed screens) without touching them.
    struct RegisteredCollider {
        Handle handle;
        bool enabled = false;
    };

    PhysicsServer server_;
    std::vector<RegisteredCollider> colliders_;
    std::vector<Handle> bodies_;
    std::vector<ContactEvent> delivering_;
    std::vector<ContactPoint> flipped_;
    std::vector<Component*> receivers_;
    PhysicsSystem* previous_ = nullptr;
};

}  // namespace engine
