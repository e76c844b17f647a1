// MeshCutter: slices whatever enters it (on its layer mask) in two along the plane through the
// cutter whose normal is the cutter's right axis: the victim keeps one half, a new object takes the
// other; both can fly apart as rigid bodies with their own colliders. Depends on MeshSlicer,
// MeshFilter, MeshRenderer, Rigidbody, the colliders, Random.
#pragma once

#include <memory>
#include <unordered_set>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class Material;
}

namespace drapa {

enum class ColliderType { none = 0, meshCollider = 1, boxCollider = 2 };

class MeshCutter : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "MeshCutter";
    engine::LayerMask layerMask;
    std::shared_ptr<engine::Material> cutMaterial;
    bool addRigidbody = true;
    bool useGravity = true;
    engine::CollisionDetectionMode collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    float force = 3.0f;
    float randomDirectionTorque = 0.1f;
    ColliderType colliderType = ColliderType::meshCollider;
    float destroyAfter = -1.0f;

    static void Reflect(engine::TypeBuilder<MeshCutter>& b);

    // Cuts `victim` in two; the new half, or null when the plane misses it or it has no mesh.
    engine::GameObject* Cut(engine::GameObject* victim);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerEnter(engine::GameObject* other);

private:
    // Halves this cutter made: their new colliders enter it again at once, and cutting them again
    // would halve them every step.
    std::unordered_set<int> cut_;
    engine::Routine DestroyLater(engine::Ref<engine::GameObject> a, engine::Ref<engine::GameObject> b,
                                 float seconds);
};

}  // namespace drapa
