// Ref<T>: a reference to a GameObject, its Transform or a component that reads as empty once the
// target is destroyed. What reflected fields hold, so prefabs and Instantiate can remap them.
// Depends on Handle and the World's slot tables.
#pragma once

#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/SlotTable.h"

namespace engine {

class GameObject;
class Transform;
class Component;

namespace detail {
// The current world's tables, so that following a reference is a lookup in place (it happens for
// every ball several times a frame). World keeps them pointing at itself while it is current.
extern const SlotTable<GameObject>* gCurrentObjects;
extern const SlotTable<Component>* gCurrentComponents;
inline GameObject* ResolveObject(Handle h) {
    return gCurrentObjects ? gCurrentObjects->Get(h) : nullptr;
}
inline Component* ResolveComponent(Handle h) {
    return gCurrentComponents ? gCurrentComponents->Get(h) : nullptr;
}
Handle HandleOfObject(const GameObject* go);
Handle HandleOfComponent(const Component* c);
GameObject* ObjectOfTransform(const Transform* t);
Transform* TransformOfObject(GameObject* go);
}  // namespace detail

template <class T>
class Ref {
public:
    static constexpr bool kObject = std::is_same_v<T, GameObject>;
    static constexpr bool kTransform = std::is_same_v<T, Transform>;
    static constexpr bool kComponent = !kObject && !kTransform;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }

    T* Get() const {
        if (handle_.IsNull()) return nullptr;
        if constexpr (kObject) {
            return detail::ResolveObject(handle_);
        } else if constexpr (kTransform) {
            GameObject* go = detail::ResolveObject(handle_);
            return go ? detail::TransformOfObject(go) : nullptr;
        } else {
            return static_cast<T*>(detail::ResolveComponent(handle_));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    Handle handle() const { return handle_; }
    void Reset() { handle_ = {}; }

private:
    void Set(T* target) {
        if (!target) {
            handle_ = {};
        } else if constexpr (kObject) {
            handle_ = detail::HandleOfObject(target);
        } else if constexpr (kTransform) {
            handle_ = detail::HandleOfObject(detail::ObjectOfTransform(target));
        } else {
            handle_ = detail::HandleOfComponent(target);
        }
    }
    Handle handle_;
};

// True while the object behind a raw pointer captured earlier is still alive.
template <class T>
bool IsAlive(const Ref<T>& r) {
    return r.Get() != nullptr;
}

}  // namespace engine
