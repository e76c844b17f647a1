// GameObject: a named scene object with a tag, a layer, an active flag, a Transform and components.
// Objects are created, found and destroyed through the World; Destroy takes effect at the end of the
// frame. Depends on Component, Transform and World; lives in the ObjectArena.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject {
public:
    DRAPA_ARENA_ALLOCATED
    // A new active root object in the current world's active scene.
    static GameObject* Create(std::string name = "GameObject");
    // Same, parented (keeping local placement at zero) under parent.
    static GameObject* Create(std::string name, Transform* parent);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isTemplate() const { return isTemplate_; }
    // Marked by Destroy, removed at the end of the frame.
    bool isDestroyed() const { return destroyed_; }
    int sceneIndex() const;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Handle handle() const { return handle_; }
    int GetInstanceID() const { return instanceId_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), TypeOf<T>());
        return raw;
    }
    // By reflected type (prefab loading); nullptr when the type cannot be created.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // The component whose reflected type is exactly `type`.
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added to this object, marked destroyed or removed, and is
    // never the same on two objects: a cache of what an object holds is valid while it matches.
    uint64_t componentsVersion() const { return componentsVersion_; }
    // The newest of every object's componentsVersion: while it stands, no component list anywhere
    // has changed.
    static uint64_t LatestComponentsVersion() { return lastComponentsVersion_; }

    // Calls the handler named `message` on every component of this object that has one; components
    // without it are skipped. Inactive objects receive nothing.
    void SendMessage(std::string_view message, const std::any& arg = {});
    // Same for this object and every active object below it.
    void BroadcastMessage(std::string_view message, const std::any& arg = {});

private:
    friend class World;
    explicit GameObject(std::string name)
        : name_(std::move(name)), componentsVersion_(NextComponentsVersion()), transform_(this) {}
    static uint64_t NextComponentsVersion() { return ++lastComponentsVersion_; }
    static inline uint64_t lastComponentsVersion_ = 0;
    void ComponentsChanged() { componentsVersion_ = NextComponentsVersion(); }
    void AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject()->CollectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // Beside the layer: the physics reads both of every collider's object each step.
    uint64_t componentsVersion_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    int scene_ = 0;  // scene of the root; see World
    Transform transform_;
    Handle handle_;
    int instanceId_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
