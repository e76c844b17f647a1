// SimplePool: spawn, despawn, preload.
#include "core/SimplePool.h"

#include <string>

#include "core/ISpawnable.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace drapa {

using engine::GameObject;
using engine::Transform;

SimplePool::Pool::Pool(GameObject* p, int capacity) : prefab(p) {
    // Capacity only reserves room and creates no instance. The guard matters because a negative
    // int cast to size_t would become an enormous reservation.
    if (capacity > 0) _inactive.reserve(size_t(capacity));
}

GameObject* SimplePool::Pool::NewInactiveMember(Transform* parent) {
    GameObject* obj = engine::Instantiate(prefab.Get(), parent);
    if (!obj) return nullptr;
    // The two id sets and the stack change together: MemberIDs lets SimplePool::Despawn find the
    // owner, InactiveMembersIDs catches a second despawn of the same object.
    MemberIDs.insert(obj->GetInstanceID());
    InactiveMembersIDs.insert(obj->GetInstanceID());
    _inactive.emplace_back(obj);
    return obj;
}

GameObject* SimplePool::Pool::Spawn(Transform* parent) {
    GameObject* obj = nullptr;
    // Pops until a live instance turns up. With a live A below a destroyed B, B is popped and
    // dropped, then A is returned; an empty stack leads to a fresh copy.
    while (!obj && !_inactive.empty()) {
        obj = _inactive.back().Get();  // null once destroyed meanwhile: skipped
        _inactive.pop_back();
        if (obj && obj->isDestroyed()) obj = nullptr;
        if (obj) InactiveMembersIDs.erase(obj->GetInstanceID());
    }
    if (!obj) {
        obj = engine::Instantiate(prefab.Get(), parent);
        if (!obj) return nullptr;
        // A fresh copy is recorded as a member only, because it goes straight to the caller
        // without passing through the inactive stack.
        MemberIDs.insert(obj->GetInstanceID());
    }
    // Despawn does not move the object, so a recycled one may still hang under its previous
    // parent.
    obj->transform()->SetParent(parent, true);
    obj->SetActive(true);
    return obj;
}

void SimplePool::Pool::Despawn(GameObject* obj) {
    const int id = obj->GetInstanceID();
    // Pushing the same object twice would let two later spawns hand one instance to two callers.
    if (InactiveMembersIDs.count(id)) {
        engine::Log::Error(obj->name() + " is despawned!");
        return;
    }
    // The id goes in before OnDespawn runs, so a hook that despawns its own object again ends in
    // the error branch instead of recursing. The hook runs before the object is deactivated.
    InactiveMembersIDs.insert(id);
    if (auto* s = obj->GetComponent<ISpawnable>()) s->OnDespawn();
    obj->SetActive(false);
    _inactive.emplace_back(obj);
}

SimplePool::Pool* SimplePool::Init(GameObject* prefab, int qty) {
    if (!_pools) _pools = std::make_unique<std::vector<std::pair<int, std::unique_ptr<Pool>>>>();
    if (!prefab) return nullptr;
    const int id = prefab->GetInstanceID();
    // An existing pool is returned as it is, and qty then has no effect.
    for (auto& [key, pool] : *_pools)
        if (key == id) return pool.get();
    _pools->emplace_back(id, std::make_unique<Pool>(prefab, qty));
    // Each Pool sits behind its own unique_ptr, so this pointer stays valid when the vector grows;
    // Reset ends its life.
    return _pools->back().second.get();
}

void SimplePool::Preload(GameObject* prefab, Transform* parent, int qty) {
    Pool* pool = Init(prefab, qty);
    if (!pool) {
        engine::Log::Error("SimplePool.Preload: no pool for template '" +
                           std::string(prefab ? prefab->name() : "<missing>") + "'");
        return;
    }
    // Copies of an inactive template are born inactive and run none of their creation hooks.
    const bool wasActive = prefab->activeSelf();
    prefab->SetActive(false);
    // Adds qty members on top of whatever the pool holds: two calls with 5 leave 10. Zero or less
    // still creates the pool, but no members.
    for (int i = 0; i < qty; ++i)
        pool->NewInactiveMember(parent);
    prefab->SetActive(wasActive);
}

void SimplePool::Preload(GameObject* prefab, int qty) {
    std::vector<GameObject*> spawned;
    // Everything is spawned before anything is despawned. Despawning inside this loop would pop
    // the same instance each round and leave one instead of qty. Instances already inactive are
    // reused: with 2 waiting and qty 3, just one is created. Unlike the overload with a parent,
    // this one runs OnSpawn and OnDespawn.
    for (int i = 0; i < qty; ++i)
        if (GameObject* obj = Spawn(prefab)) spawned.push_back(obj);
    for (GameObject* obj : spawned)
        Despawn(obj);
}

GameObject* SimplePool::Spawn(GameObject* prefab, Transform* parent) {
    GameObject* obj = TakeActive(prefab, parent);
    if (obj)
        if (auto* s = obj->GetComponent<ISpawnable>()) s->OnSpawn();
    return obj;
}

GameObject* SimplePool::Spawn(GameObject* prefab, const glm::vec3& position, const glm::quat& rotation,
                              Transform* parent) {
    GameObject* obj = TakeActive(prefab, parent);
    if (!obj) return nullptr;
    // Placement comes before OnSpawn so the hook sees the final position, though the object is
    // already active by now.
    obj->transform()->SetPositionAndRotation(position, rotation);
    if (auto* s = obj->GetComponent<ISpawnable>()) s->OnSpawn();
    return obj;
}

GameObject* SimplePool::TakeActive(GameObject* prefab, Transform* parent) {
    // The default size counts only when this call creates the pool, and then only as reserved
    // room.
    Pool* pool = Init(prefab, DEFAULT_POOL_SIZE);
    if (!pool) {
        engine::Log::Error("SimplePool.Spawn: the template is missing");
        return nullptr;
    }
    return pool->Spawn(parent);
}

void SimplePool::Despawn(GameObject* obj) {
    if (!obj) return;
    const int id = obj->GetInstanceID();
    if (_pools) {
        for (auto& [key, pool] : *_pools) {
            // Ids stay in MemberIDs while an instance is in use, which is how its pool is found
            // again.
            if (pool->MemberIDs.count(id)) {
                pool->Despawn(obj);
                return;
            }
        }
    }
    // Instances from pools forgotten by Reset end up here too, since no remaining pool knows their
    // ids.
    engine::Log::Warning("Object '" + obj->name() + "' wasn't spawned from a pool. Destroying it instead.");
    engine::Destroy(obj);
}

}  // namespace drapa
