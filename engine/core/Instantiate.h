// Instantiate: deep copies of a live object or a template. Reflected fields are copied; references
// into the copied subtree are remapped to the copy, references outside it are kept. Fields a type
// does not reflect start from the type's defaults. The copy comes to life (Awake, OnEnable) only
// once it is complete and placed. Depends on World, Reflection.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {

// The copy keeps the original's local placement under `parent` (or its world placement at the root).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// The copy is placed at a world position and rotation.
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr);

// Builds the copy without bringing it to life: for templates built from templates (nested prefabs).
// With a null parent the copy is a new template root when `asTemplate`, else a scene root.
GameObject* CopyHierarchy(const GameObject& original, Transform* parent, bool asTemplate, CopyContext& ctx);

// Copies several roots in one pass, so references between them are remapped too (scene loading).
// The copies are scene roots of the active scene, not yet brought to life.
std::vector<GameObject*> CopyRoots(const std::vector<const GameObject*>& originals, CopyContext& ctx);

namespace detail {
GameObject* InstantiateWith(const GameObject* original, Transform* parent, const glm::vec3* position,
                            const glm::quat* rotation, CopyContext& ctx);
}

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent) {
    if (!original) return nullptr;
    CopyContext ctx;
    if (!detail::InstantiateWith(original->gameObject(), parent, nullptr, nullptr, ctx)) return nullptr;
    return static_cast<T*>(detail::ResolveComponent(detail::RemapComponent(original->handle(), ctx)));
}

}  // namespace engine
