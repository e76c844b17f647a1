// World: owns every GameObject and component, their handles, the per-hook dispatch lists and the
// deferred destroys; runs the lifecycle (Awake, OnEnable, Start, the updates, OnDisable,
// OnDestroy). One world is current at a time (the game's, or a test's). Depends on GameObject,
// Component, SlotTable.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SlotTable.h"

namespace engine {

class World {
public:
    static constexpr int kPersistentScene = -1;  // DontDestroyOnLoad
    static constexpr int kTemplateScene = -2;    // prefab templates, never live

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // An inactive template root: it and its subtree never run hooks; Instantiate copies it.
    GameObject* CreateTemplate(std::string name);

    // Deferred to FlushDestroys (the end of the frame); safe from inside the target's own hooks.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // At once; for tools, tests and scene teardown, never from inside the target's own hooks.
    void DestroyImmediate(GameObject* go);
    void DontDestroyOnLoad(GameObject* go);

    GameObject* Resolve(Handle h) const { return objects_.Get(h); }
    Component* ResolveComponent(Handle h) const { return components_.Get(h); }

    // Frame phases, called by the main loop in this order (fixed steps may repeat).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroys();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Scenes: every root belongs to one; loading a scene destroys the roots of the others.
    int activeScene() const { return activeScene_; }
    void SetActiveScene(int scene) { activeScene_ = scene; }
    void DestroySceneObjects(int scene);
    std::vector<GameObject*> RootObjects(int scene) const;

    // Live objects of loaded scenes, never templates; inactive ones only when asked.
    // Both look in the lists of the component types that are a T, not through every object, and give
    // what a walk of the objects in slot order, each object's components in order, would find.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        WalkKey best{};
        ForEachOfType<T>(includeInactive, [&](Component* c, T* t) {
            const WalkKey key = WalkKeyOf(*c);
            if (!found || key < best) {
                found = t;
                best = key;
            }
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<std::pair<WalkKey, T*>> keyed;
        ForEachOfType<T>(includeInactive, [&](Component* c, T* t) { keyed.emplace_back(WalkKeyOf(*c), t); });
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T*> out;
        out.reserve(keyed.size());
        for (const auto& [key, t] : keyed)
            out.push_back(t);
        return out;
    }
    // Several types in one call: one vector per type, each as FindObjectsOfType gives it.
    template <class... Ts>
    std::tuple<std::vector<Ts*>...> FindObjectsOfTypes(bool includeInactive = false) const {
        return std::tuple<std::vector<Ts*>...>{FindObjectsOfType<Ts>(includeInactive)...};
    }
    // The same answers by walking every object: what the lists must agree with (tests hold them to it).
    template <class T>
    std::vector<T*> FindObjectsOfTypeByWalk(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachLive([&](GameObject* go) {
            if (!includeInactive && !go->activeInHierarchy()) return;
            for (T* t : go->GetComponents<T>())
                out.push_back(t);
        });
        return out;
    }
    // A root by name, or a path "Root/Child" from a root; active objects only.
    GameObject* Find(std::string_view path) const;
    size_t ObjectCount() const { return objectCount_; }
    size_t ComponentCount() const { return componentCount_; }

    // Called by GameObject and Transform.
    void Reparent(GameObject& go, GameObject* newParent, bool worldPositionStays);
    void SetObjectActive(GameObject& go, bool active);
    void SetComponentEnabled(Component& c, bool enabled);
    void Attach(GameObject& go, std::unique_ptr<Component> c, const TypeInfo& type);
    std::vector<Transform*>& RootTransforms(const GameObject&) { return roots_; }

    // Instantiate and scene loads build a subtree with activation held back, then bring it to life.
    void BeginConstruction() { ++constructing_; }
    void EndConstruction() { --constructing_; }
    void ActivateSubtree(GameObject& go);

private:
    // Sets the current world and the tables references resolve in.
    static void MakeCurrent(World* world);
    enum HookList { kUpdate = 0, kFixed = 1, kLate = 2 };

    // Where a component comes in a walk of the world: its object's slot, then its place on the object.
    using WalkKey = std::pair<uint32_t, uint32_t>;
    static WalkKey WalkKeyOf(const Component& c) {
        const GameObject* go = c.owner_;
        uint32_t place = 0;
        while (place < go->components_.size() && go->components_[place].get() != &c)
            ++place;
        return {go->handle_.index, place};
    }
    // Every live component that is a T, on a live object (active unless `includeInactive`), in no order.
    template <class T, class F>
    void ForEachOfType(bool includeInactive, F&& f) const {
        for (const std::vector<Component*>& list : byType_) {
            if (list.empty() || !ComponentCast<T>(list.front())) continue;  // one dynamic type per list
            for (Component* c : list) {
                const GameObject* go = c->owner_;
                if (c->destroyed_ || go->isTemplate_ || go->destroyed_) continue;
                if (!includeInactive && !go->activeInHierarchy()) continue;
                f(c, ComponentCast<T>(c));
            }
        }
    }
    void JoinTypeList(Component& c);
    void LeaveTypeList(Component& c);

    template <class F>
    void ForEachLive(F&& f) const {
        objects_.ForEach([&](GameObject* go) {
            if (!go->isTemplate_ && !go->destroyed_) f(go);
        });
    }
    GameObject* NewObject(std::string name);
    void RefreshActive(GameObject& go, bool parentActive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c, bool stopWork);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RunDestroyHooks(GameObject* go);
    void BroadcastToAll(void (*call)(Component&, bool), bool value);
    void Dispatch(HookList list, void (Component::*hook)());
    void CompactLists();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void FreeObject(GameObject* go);
    void MarkDestroyed(GameObject* go);

    SlotTable<GameObject> objects_;
    SlotTable<Component> components_;
    std::vector<std::vector<Component*>> byType_;  // live components by exact type index, unordered
    std::vector<Transform*> roots_;
    std::vector<Component*> lists_[3];
    bool listHoles_[3] = {false, false, false};
    bool dispatching_[3] = {false, false, false};
    int constructing_ = 0;
    bool tearingDown_ = false;
    std::vector<Handle> pendingStart_;
    std::vector<Handle> pendingDestroyObjects_;
    std::vector<Handle> pendingDestroyComponents_;
    int activeScene_ = 0;
    int nextInstanceId_ = 1;
    size_t objectCount_ = 0;
    size_t componentCount_ = 0;
    World* previous_ = nullptr;
};

// Convenience forms used throughout the game.
inline void Destroy(GameObject* go) {
    if (go) World::Current().Destroy(go);
}
inline void Destroy(Component* c) {
    if (c) World::Current().Destroy(c);
}
inline void DontDestroyOnLoad(GameObject* go) {
    if (go) World::Current().DontDestroyOnLoad(go);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
