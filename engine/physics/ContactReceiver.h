// ContactReceiver: the interface a component implements to hear trigger and collision contacts, and
// Collision, what a collision callback is told. The PhysicsSystem calls every receiver on the
// collider's object and on its rigid body's object, once per pair per physics step. As the game's
// scripts were written for, receivers hear contacts while the component is disabled too (they may
// enable themselves in response); objects that are inactive or destroyed hear nothing.
// Depends on GLM and PhysicsContact.
#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsContact.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;    // the other's body, if it has one
    glm::vec3 relativeVelocity{0.0f};  // the other's velocity minus this one's, before the step
    // Points on the other's surface, normals pointing towards this collider. Valid during the call only.
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

class ContactReceiver {
public:
    virtual ~ContactReceiver() = default;
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
};

}  // namespace engine
