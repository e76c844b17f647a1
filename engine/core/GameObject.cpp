// GameObject: creation, activation and messages by name.
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

// Creation, activation and attaching components are passed on to the current World, while
// component lookup, the scene index and messages are worked out here from the object's own
// components and transforms. Adding a component by type ends in AttachComponent, which moves
// ownership into the World. Messages first collect handles and resolve each one just before use,
// so a target that an earlier handler made unresolvable is skipped.
GameObject* GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    World::Current().SetObjectActive(*this, active);
}

int GameObject::sceneIndex() const {
    const Transform* t = &transform_;
    // The root's scene_ is the one that counts, so the walk climbs to the topmost parent; a root
    // skips the loop.
    while (t->parent())
        t = t->parent();
    return t->gameObject()->scene_;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    World::Current().Attach(*this, std::move(c), type);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) {
        Log::Error("AddComponent: type '" + type.name + "' cannot be created by name");
        return nullptr;
    }
    Component* raw = type.createComponent();
    AttachComponent(std::unique_ptr<Component>(raw), type);
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // TypeInfo objects are compared by address, and the first live match in list order wins.
    for (const auto& c : components_)
        if (!c->destroyed_ && &c->type() == &type) return c.get();
    return nullptr;
}

void GameObject::SendMessage(std::string_view message, const std::any& arg) {
    if (!activeInHierarchy_) return;
    World& world = World::Current();
    // A handler may change components_, which would invalidate a direct loop over it. Components
    // added by a handler miss this message.
    std::vector<Handle> targets;
    for (const auto& c : components_)
        targets.push_back(c->handle());
    for (Handle h : targets) {
        Component* c = world.ResolveComponent(h);
        if (!c || c->gameObject() != this) continue;
        if (const MessageHandler* handler = c->type().FindMessage(message)) (*handler)(*c, arg);
    }
}

void GameObject::BroadcastMessage(std::string_view message, const std::any& arg) {
    if (!activeInHierarchy_) return;
    World& world = World::Current();
    // Collect first: a handler may reshape the tree it is walking.
    std::vector<Handle> objects;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        objects.push_back(go->handle_);
        // Pushing in reverse makes the stack pop siblings in order: for children A, B it pushes B
        // then A, and visits A's whole subtree before B.
        for (auto it = go->transform_.children().rbegin(); it != go->transform_.children().rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (Handle h : objects)
        if (GameObject* go = world.Resolve(h)) go->SendMessage(message, arg);
}

}  // namespace engine
