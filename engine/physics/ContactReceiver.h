// ContactReceiver: the interface a component implements to hear trigger and collision contacts, and
// Collision, what a collision callback is told. The PhysicsSystem calls every receiver on the
// collider's object and on its rigid body's object, once per pair per physics step. As the game's
// scripts were written for, receivers hear contacts while the component is disabled too (they may
// enable themselves in response); objects that are inactive or destroyed hear nothing.
// Depends on GLM and PhysicsContact.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

#include <glm/vec3.hpp>

#include "engine/core/TypeInfo.h"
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

// The stay hooks are heard every step by every touching pair; a receiver type that does not override
// one is not called for it. The reflection marks the types that do.
enum ContactHookFlags : uint32_t {
    kHookTriggerStay = 1u << kFirstLayerHookBit,
    kHookCollisionStay = 1u << (kFirstLayerHookBit + 1),
};

// The stay hooks that the receivers on one object override, kept until its component list changes
// (versions start at 1: 0 is never read).
struct ReceiverHooks {
    std::uint64_t componentsVersion = 0;
    std::uint32_t hooks = 0;
};

namespace detail {
// The class that declares the hook a type inherits: ContactReceiver itself unless it is overridden.
template <class C>
C* TriggerStayOwner(void (C::*)(Collider&));
template <class C>
C* CollisionStayOwner(void (C::*)(const Collision&));
}  // namespace detail

template <class T>
requires std::is_base_of_v<ContactReceiver, T>
void DescribeLayerHooks(TypeInfo& type, T*) {
    using TriggerStay = std::remove_pointer_t<decltype(detail::TriggerStayOwner(&T::OnTriggerStay))>;
    using CollisionStay = std::remove_pointer_t<decltype(detail::CollisionStayOwner(&T::OnCollisionStay))>;
    if constexpr (!std::is_same_v<TriggerStay, ContactReceiver>) type.hooks |= kHookTriggerStay;
    if constexpr (!std::is_same_v<CollisionStay, ContactReceiver>) type.hooks |= kHookCollisionStay;
}

}  // namespace engine
