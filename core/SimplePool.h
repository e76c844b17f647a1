// SimplePool: recycled instances of templates (the drapa's balls). Each template has a pool: a
// last-in-first-out stack of inactive instances and the ids of every member it ever made. Spawning
// pops (or instantiates), despawning deactivates and pushes; both are constant time, only Despawn
// scans the pools to find the owner. Entries destroyed behind the pool's back are skipped.
// Depends on engine/core (World, Instantiate), ISpawnable.
#pragma once

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace drapa {

class SimplePool {
public:
    static constexpr int DEFAULT_POOL_SIZE = 3;

    class Pool {
    public:
        Pool(engine::GameObject* prefab, int capacity);
        engine::GameObject* Spawn(engine::Transform* parent);
        void Despawn(engine::GameObject* obj);
        engine::GameObject* NewInactiveMember(engine::Transform* parent);

        std::vector<engine::Ref<engine::GameObject>> _inactive;  // top is the back
        std::unordered_set<int> MemberIDs;
        std::unordered_set<int> InactiveMembersIDs;
        engine::Ref<engine::GameObject> prefab;
    };

    static void Preload(engine::GameObject* prefab, engine::Transform* parent, int qty);
    // Spawns qty instances without a parent and returns them all.
    static void Preload(engine::GameObject* prefab, int qty);
    static engine::GameObject* Spawn(engine::GameObject* prefab, engine::Transform* parent = nullptr);
    static engine::GameObject* Spawn(engine::GameObject* prefab, const glm::vec3& position,
                                     const glm::quat& rotation, engine::Transform* parent = nullptr);
    static void Despawn(engine::GameObject* obj);

    // The pool of a template, created with `qty` capacity when missing; null for a missing template.
    static Pool* Init(engine::GameObject* prefab, int qty);
    static size_t PoolCount() { return _pools ? _pools->size() : 0; }
    // Forgets every pool (a new game load, tests).
    static void Reset() { _pools.reset(); }

private:
    // The pool's next instance, parented and active, before OnSpawn.
    static engine::GameObject* TakeActive(engine::GameObject* prefab, engine::Transform* parent);
    // Keyed by the template's instance id, in creation order (Despawn scans in this order).
    static inline std::unique_ptr<std::vector<std::pair<int, std::unique_ptr<Pool>>>> _pools;
};

// The extension form: obj.Despawn().
inline void Despawn(engine::GameObject* obj) {
    SimplePool::Despawn(obj);
}

}  // namespace drapa
