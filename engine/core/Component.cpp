// Component: the enable flag and shortcuts to the owner.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Setting the value it already has does nothing; a real change goes through the current World, and
// enabled_ is not written here.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    World::Current().SetComponentEnabled(*this, enabled);
}

namespace detail {
uint32_t TypeIndexOf(const Component& c) {
    return c.type().index;
}
// Needs a non-null object, unlike the helpers below; Component::GetComponent checks its owner
// first.
const std::vector<std::unique_ptr<Component>>& ComponentsOf(const GameObject* go) {
    return go->components();
}
Handle HandleOfObject(const GameObject* go) {
    return go ? go->handle() : Handle{};
}
Handle HandleOfComponent(const Component* c) {
    return c ? c->handle() : Handle{};
}
GameObject* ObjectOfTransform(const Transform* t) {
    return t ? t->gameObject() : nullptr;
}
// A null object gives a null transform, as in ObjectOfTransform.
Transform* TransformOfObject(GameObject* go) {
    return go ? go->transform() : nullptr;
}
}  // namespace detail

}  // namespace engine
