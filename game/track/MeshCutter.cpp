// MeshCutter: the cut and the flying halves.
#include "game/track/MeshCutter.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSlicer.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Routine.h"

namespace drapa {

// A trigger contact on a layer in layerMask leads to Cut, which slices the victim's mesh by the
// plane through this object's position, with its right axis as the normal. The victim keeps one
// half and a new sibling object gets the other. Both can then receive bodies, impulses and
// colliders, and a timed removal. cut_ remembers the ids of both halves, so neither is cut again.
void MeshCutter::Reflect(engine::TypeBuilder<MeshCutter>& b) {
    b.Field("layerMask", &MeshCutter::layerMask)
        .Field("cutMaterial", &MeshCutter::cutMaterial)
        .Field("addRigidbody", &MeshCutter::addRigidbody)
        .Field("useGravity", &MeshCutter::useGravity)
        .Field("collisionDetectionMode", &MeshCutter::collisionDetectionMode)
        .Field("force", &MeshCutter::force)
        .Field("randomDirectionTorque", &MeshCutter::randomDirectionTorque)
        .Field("colliderType", &MeshCutter::colliderType)
        .Field("destroyAfter", &MeshCutter::destroyAfter);
}

void MeshCutter::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void MeshCutter::OnTriggerEnter(engine::GameObject* other) {
    if (other && layerMask.Contains(other->layer())) Cut(other);
}

namespace {
// Reuses a body the object already has, so a victim that was kinematic is switched to free motion
// here.
engine::Rigidbody* FlyingBody(engine::GameObject* go, bool gravity, engine::CollisionDetectionMode mode) {
    engine::Rigidbody* rb = go->GetComponent<engine::Rigidbody>();
    if (!rb) rb = go->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(false);
    rb->SetUseGravity(gravity);
    rb->SetCollisionDetectionMode(mode);
    return rb;
}

void AddCollider(engine::GameObject* go, ColliderType type, const engine::Mesh& mesh) {
    if (type == ColliderType::meshCollider) {
        go->AddComponent<engine::MeshCollider>()->SetPoints(mesh.positions);
    } else if (type == ColliderType::boxCollider && !mesh.positions.empty()) {
        // The bounds start from the first vertex, not from zero, which would stretch the box to
        // the origin. Corners (-1, 0, 0) and (0, 2, 1) give size (1, 2, 1) and centre (-0.5, 1,
        // 0.5), in the mesh's own space.
        glm::vec3 lo = mesh.positions.front(), hi = lo;
        for (const glm::vec3& p : mesh.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(hi - lo);
        box->SetCenter((hi + lo) * 0.5f);
    }
}
}  // namespace

engine::GameObject* MeshCutter::Cut(engine::GameObject* victim) {
    auto* filter = victim ? victim->GetComponent<engine::MeshFilter>() : nullptr;
    if (!filter || !filter->sharedMesh || cut_.count(victim->GetInstanceID())) return nullptr;
    // The plane in the victim's own space: a point through the inverse, the normal through the
    // transpose of the victim's linear part.
    engine::Transform* vt = victim->transform();
    const glm::vec3 point = glm::vec3(vt->worldToLocalMatrix() * glm::vec4(transform()->position(), 1.0f));
    // With the victim scaled by (2, 1, 1), a world normal along (1, 1, 0) becomes (2, 1, 0) before
    // normalizing: the world plane x + y = 0 is 2x + y = 0 in local coordinates. Using the inverse
    // as for the point would tilt the cut on unevenly scaled victims.
    const glm::vec3 normal = glm::normalize(glm::transpose(glm::mat3(vt->localToWorldMatrix())) * transform()->right());
    engine::MeshSliceResult halves = engine::SliceMesh(*filter->sharedMesh, point, normal);
    // A plane that misses the mesh leaves the victim untouched and unrecorded, so a later contact
    // may still cut it.
    if (!halves.sliced) return nullptr;

    auto* renderer = victim->GetComponent<engine::MeshRenderer>();
    // One material per renderer: the cap shares it, unless the victim has none.
    std::shared_ptr<engine::Material> material =
        renderer && renderer->sharedMaterial() ? renderer->sharedMaterial() : cutMaterial;

    auto first = std::make_shared<engine::Mesh>(std::move(halves.above));
    auto second = std::make_shared<engine::Mesh>(std::move(halves.below));
    // The filter is pointed at a new mesh; the old one is not edited, since other objects may
    // share it.
    filter->sharedMesh = first;
    engine::GameObject* other = engine::GameObject::Create(victim->name() + " (cut)", vt->parent());
    cut_.insert(victim->GetInstanceID());
    cut_.insert(other->GetInstanceID());
    // Both halves keep their vertices in the victim's local space, so the new object needs the
    // same pose and, under the same parent, the same local scale for the halves to line up.
    other->transform()->SetPositionAndRotation(vt->position(), vt->rotation());
    other->transform()->SetLocalScale(vt->localScale());
    other->AddComponent<engine::MeshFilter>()->sharedMesh = second;
    auto* otherRenderer = other->AddComponent<engine::MeshRenderer>();
    if (material) otherRenderer->SetSharedMaterial(material);
    if (renderer && material) renderer->SetSharedMaterial(material);

    // The old colliders fit the uncut shape. They go even when addRigidbody is off, and in that
    // case no new ones are added.
    for (engine::Collider* c : victim->GetComponents<engine::Collider>())
        engine::Destroy(c);

    if (addRigidbody) {
        engine::Random& rnd = engine::Random::Global();
        const glm::vec3 right = transform()->right();
        engine::Rigidbody* a = FlyingBody(victim, useGravity, collisionDetectionMode);
        engine::Rigidbody* b = FlyingBody(other, useGravity, collisionDetectionMode);
        other->SetLayer(victim->layer());
        a->AddTorque(rnd.OnUnitSphere() * randomDirectionTorque, engine::ForceMode::Impulse);
        // The two halves get equal and opposite pushes along the cutter's right axis, while each
        // draws its own random spin.
        a->AddForce(-right * force, engine::ForceMode::Impulse);
        b->AddTorque(rnd.OnUnitSphere() * randomDirectionTorque, engine::ForceMode::Impulse);
        b->AddForce(right * force, engine::ForceMode::Impulse);
        AddCollider(victim, colliderType, *first);
        AddCollider(other, colliderType, *second);
    }
    // Zero or a negative time leaves both halves in the scene.
    if (destroyAfter > 0.0f) {
        StartCoroutine(DestroyLater(victim, other, destroyAfter));
    }
    return other;
}

// The halves are held as Refs, not raw pointers, because either may be destroyed by something else
// during the wait.
engine::Routine MeshCutter::DestroyLater(engine::Ref<engine::GameObject> a, engine::Ref<engine::GameObject> b,
                                         float seconds) {
    co_await engine::WaitForSeconds{seconds};
    engine::Destroy(a.Get());
    engine::Destroy(b.Get());
}

}  // namespace drapa
