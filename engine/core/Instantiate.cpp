// Instantiate: a two-pass copy (objects and components first, then fields, so references to any
// part of the copy can be remapped), then activation.
#include "engine/core/Instantiate.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

// Copies one object with its components, then recurses into the children, so a parent exists
// before anything is attached to it. Fields are left alone here: the function records
// source-to-copy handles in ctx and the component pairs in `pairs`, and the caller copies fields
// from those once the recursion is over.
GameObject* CopyNode(World& world, const GameObject& src, Transform* parent, bool asTemplate,
                     CopyContext& ctx, ComponentPairs& pairs) {
    // A given parent decides first; asTemplate matters just for a copy without one.
    GameObject* dst = parent
                          ? world.CreateObject(src.name(), parent)
                          : (asTemplate ? world.CreateTemplate(src.name()) : world.CreateObject(src.name()));
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    world.SetObjectActive(*dst, src.activeSelf());
    const Transform* st = src.transform();
    dst->transform()->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
    dst->transform()->SetLocalScale(st->localScale());
    ctx.objects[src.handle()] = dst->handle();
    for (const auto& c : src.components()) {
        // A component marked destroyed can still be in the list. It gets neither a copy nor an
        // entry in the map.
        if (c->isDestroyed()) continue;
        const TypeInfo& type = c->type();
        if (!type.createComponent) {
            Log::Error("Instantiate: component " + type.name + " on '" + src.transform()->Path() +
                       "' cannot be created by type; the copy goes without it");
            continue;
        }
        Component* copy = dst->AddComponent(type);
        if (!copy) continue;
        world.SetComponentEnabled(*copy, c->enabled());
        ctx.components[c->handle()] = copy->handle();
        pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : st->children())
        CopyNode(world, *child->gameObject(), dst->transform(), asTemplate, ctx, pairs);
    return dst;
}

}  // namespace

// Field copying waits until the last node exists, because a field on the first child may refer to
// the last one and needs its entry in ctx to be remapped. The copy is not activated here; a caller
// that wants it live does that afterwards.
GameObject* CopyHierarchy(const GameObject& original, Transform* parent, bool asTemplate, CopyContext& ctx) {
    World& world = World::Current();
    world.BeginConstruction();
    ComponentPairs pairs;
    GameObject* root = CopyNode(world, original, parent, asTemplate, ctx, pairs);
    for (const auto& [src, dst] : pairs)
        for (const FieldInfo& f : src->type().fields)
            f.copy(src, dst, ctx);
    world.EndConstruction();
    return root;
}

// One ctx and one pair list span all the roots, and fields are copied after the last root is
// built. Copying root by root would leave a reference from the first root to the second without a
// map entry. The result keeps the order of `originals`.
std::vector<GameObject*> CopyRoots(const std::vector<const GameObject*>& originals, CopyContext& ctx) {
    World& world = World::Current();
    world.BeginConstruction();
    ComponentPairs pairs;
    std::vector<GameObject*> roots;
    for (const GameObject* original : originals)
        roots.push_back(CopyNode(world, *original, nullptr, false, ctx, pairs));
    for (const auto& [src, dst] : pairs)
        for (const FieldInfo& f : src->type().fields)
            f.copy(src, dst, ctx);
    world.EndConstruction();
    return roots;
}

namespace detail {

// The caller supplies ctx because its maps are still needed afterwards: the component overload
// looks up the matching component in them.
GameObject* InstantiateWith(const GameObject* original, Transform* parent, const glm::vec3* position,
                            const glm::quat* rotation, CopyContext& ctx) {
    World* world = World::CurrentOrNull();
    if (!original || !world || !world->Resolve(original->handle())) {
        Log::Error("Instantiate: the original is missing or destroyed");
        return nullptr;
    }
    // With a destroyed parent the copy becomes a root, and the placement below then treats it as
    // one.
    if (parent && parent->gameObject()->isDestroyed()) parent = nullptr;
    GameObject* root = CopyHierarchy(*original, parent, false, ctx);
    root->SetName(original->name() + "(Clone)");
    Transform* t = root->transform();
    // Position and rotation come as a pair: rotation is dereferenced whenever position is set.
    // Without them, a copy under a parent keeps the local values that CopyNode gave it.
    if (position) {
        t->SetPosition(*position);
        t->SetRotation(*rotation);
    } else if (!parent && original->transform()->parent()) {
        // A child copied to the root keeps where it was in the world.
        t->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
    }
    // Name and placement are set before this call so that Awake sees them. The root pointer is not
    // used afterwards; the result is looked up again by handle.
    world->ActivateSubtree(*root);
    // Awake may have destroyed it at once.
    return world->Resolve(ctx.objects[original->handle()]);
}

}  // namespace detail

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    CopyContext ctx;
    return detail::InstantiateWith(original, parent, nullptr, nullptr, ctx);
}

GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    CopyContext ctx;
    return detail::InstantiateWith(original, parent, &position, &rotation, ctx);
}

}  // namespace engine
