// Component: the unit of game behaviour attached to a GameObject, with the engine's lifecycle hooks.
// The World calls the hooks; components never call each other's hooks. Depends on Handle and ObjectArena.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/ObjectArena.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct TypeInfo;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    DRAPA_ARENA_ALLOCATED
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const { return transform_; }
    Handle handle() const { return handle_; }
    int GetInstanceID() const { return instanceId_; }
    const TypeInfo& type() const { return *type_; }
    // The reflected type's dense index (TypeInfo::index), for per-type caches.
    uint32_t typeIndex() const { return typeIndex_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: what the engine itself tests before a hook.
    bool isActiveAndEnabled() const { return enabledCalled_; }
    // Marked by Destroy, removed at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    // The first live component of type T on this component's object.
    template <class T>
    T* GetComponent() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

protected:
    // Stops work the component owns beyond its hooks (routines); called when its object leaves
    // the active hierarchy and when it is destroyed.
    virtual void StopOwnedWork() {}

private:
    friend class World;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, asked for everywhere
    const TypeInfo* type_ = nullptr;
    uint32_t typeIndex_ = 0;
    Handle handle_;
    int instanceId_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool pendingStart_ = false;
    bool destroyed_ = false;               // marked for destruction at the end of the frame
    bool destroyHooked_ = false;           // OnDestroy ran
    int32_t listIndex_[3] = {-1, -1, -1};  // position in the Update, FixedUpdate, LateUpdate lists
    uint32_t typeSlot_ = 0;                // position in the world's list of its exact type
};

namespace detail {
// The components of an object, for lookups from a component without the object's full type.
const std::vector<std::unique_ptr<Component>>& ComponentsOf(const GameObject* go);
}  // namespace detail

// dynamic_cast<T*> for components, with the answer per component type remembered: every component of
// one reflected type has the same dynamic type, so lookups (GetComponent, FindObjectsOfType, contact
// delivery) pay the cast once per type. A success is remembered too: a Component subclass is a static
// cast; an interface beside Component (a contact receiver) sits at the same offset in every object of
// that dynamic type, so its offset is kept.
namespace detail {
// The remembered answers of ComponentCast<T>, per type index: 0 unknown, 1 is a T, -1 is not. Class
// statics rather than function statics: constant-initialised, so the hot path checks no guard.
template <class T>
struct CastMemo {
    static inline std::vector<int8_t> known;
    static inline std::vector<std::ptrdiff_t> offsets;
};

// The first cast of a component type: the real dynamic_cast, remembered.
template <class T>
[[gnu::noinline]] T* ComponentCastFirst(Component* c) {
    using Memo = CastMemo<T>;
    const uint32_t index = c->typeIndex();
    if (index >= Memo::known.size()) {
        Memo::known.resize(index + 16, 0);
        Memo::offsets.resize(index + 16, 0);
    }
    T* t = dynamic_cast<T*>(c);
    Memo::known[index] = t ? 1 : -1;
    if (t) Memo::offsets[index] = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
    return t;
}
}  // namespace detail

template <class T>
inline T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    using Memo = detail::CastMemo<T>;
    const uint32_t index = c->typeIndex();
    if (index < Memo::known.size()) {
        const int8_t known = Memo::known[index];
        if (known < 0) return nullptr;
        if (known > 0) {
            if constexpr (std::is_base_of_v<Component, T>) {
                return static_cast<T*>(c);
            } else {
                return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + Memo::offsets[index]);
            }
        }
    }
    return detail::ComponentCastFirst<T>(c);
}

template <class T>
T* Component::GetComponent() const {
    if (!owner_) return nullptr;
    for (const auto& c : detail::ComponentsOf(owner_))
        if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

}  // namespace engine
