// World: owns every GameObject and component, their handles, the per-hook dispatch lists and the
// deferred destroys; runs the lifecycle (Awake, OnEnable, Start, the updates, OnDisable,
// OnDestroy). One world is current at a time (the game's, or a test's). Depends on GameObject,
// Component, SlotTable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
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
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachLive([&](GameObject* go) {
            if (found) return;
            if (!includeInactive && !go->activeInHierarchy()) return;
            found = go->GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachLive([&](GameObject* go) {
            if (!includeInactive && !go->activeInHierarchy()) return;
            for (T* t : go->GetComponents<T>())
                out.push_back(t);
        });
        return out;
    }
    // Several types in one walk of the world: one vector per type, each as FindObjectsOfType gives it.
    template <class... Ts>
    std::tuple<std::vector<Ts*>...> FindObjectsOfTypes(bool includeInactive = false) const {
        std::tuple<std::vector<Ts*>...> out;
        ForEachLive([&](GameObject* go) {
            if (!includeInactive && !go->activeInHierarchy()) return;
            for (const auto& c : go->components()) {
                if (c->isDestroyed()) continue;
                (
                    [&] {
                        if (Ts* t = ComponentCast<Ts>(c.get())) std::get<std::vector<Ts*>>(out).push_back(t);
                    }(),
                    ...);
            }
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
    enum HookList { kUpdate = 0, kFixed = 1, kLate = 2 };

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
