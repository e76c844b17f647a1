// World: object and component storage, activation, hook dispatch and deferred destruction.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace detail {
// Point at the tables of the current world, and are null when there is none. MakeCurrent changes
// them together with gCurrent.
const SlotTable<GameObject>* gCurrentObjects = nullptr;
const SlotTable<Component>* gCurrentComponents = nullptr;
}  // namespace detail

namespace {
World* gCurrent = nullptr;
}

// The three globals must change together, or handles would be looked up in one world while Current
// returns another. Null clears all of them.
void World::MakeCurrent(World* world) {
    gCurrent = world;
    detail::gCurrentObjects = world ? &world->objects_ : nullptr;
    detail::gCurrentComponents = world ? &world->components_ : nullptr;
}

// previous_ is read before the body replaces gCurrent, so worlds can nest and the destructor can
// hand back to the outer one.
World::World() : previous_(gCurrent) {
    MakeCurrent(this);
}

World::~World() {
    // Teardown runs the usual OnDisable/OnDestroy so components release what they hold outside.
    tearingDown_ = true;
    // An OnDestroy can create new root objects, so the roots are collected again, up to four
    // times. Handles are used because destroying one root may also remove others in the batch.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Handle> roots;
        for (Transform* t : roots_)
            roots.push_back(t->gameObject()->handle());
        if (roots.empty()) break;
        for (Handle h : roots)
            if (GameObject* go = objects_.Get(h)) DestroyNow(go);
    }
    // If another world has become current meanwhile, it stays so.
    if (gCurrent == this) MakeCurrent(previous_);
}

World& World::Current() {
    if (!gCurrent) {
        Log::Error("World::Current: no world exists; create one before any game object");
        std::abort();
    }
    return *gCurrent;
}
World* World::CurrentOrNull() {
    return gCurrent;
}

// Makes the object findable by handle but links it to no parent or root list; the callers do that.
// Objects and components draw their instance ids from the same counter. FreeObject deletes what is
// allocated here.
GameObject* World::NewObject(std::string name) {
    auto* go = new GameObject(std::move(name));
    go->handle_ = objects_.Insert(go);
    go->instanceId_ = nextInstanceId_++;
    ++objectCount_;
    return go;
}

// A child takes over its parent's template flag and is active only if the parent is. While
// constructing_ is above 0 everything starts inactive, so no Awake runs on a half-built tree until
// ActivateSubtree.
GameObject* World::CreateObject(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name));
    if (parent) {
        GameObject* p = parent->gameObject();
        go->isTemplate_ = p->isTemplate_;
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        go->activeInHierarchy_ = constructing_ == 0 && p->activeInHierarchy_ && !go->isTemplate_;
    } else {
        go->scene_ = activeScene_;
        roots_.push_back(&go->transform_);
        go->activeInHierarchy_ = constructing_ == 0;
    }
    return go;
}

// The template flag keeps RefreshActive from ever switching this object on, so components attached
// to it are not awoken.
GameObject* World::CreateTemplate(std::string name) {
    GameObject* go = NewObject(std::move(name));
    go->isTemplate_ = true;
    go->scene_ = kTemplateScene;
    go->activeInHierarchy_ = false;
    roots_.push_back(&go->transform_);
    return go;
}

// The component is fully registered, with owner, handle and type list, before Awake runs, so Awake
// can already look itself up. On an inactive object Awake waits for RefreshActive. The type is
// kept by pointer and must outlive the component.
void World::Attach(GameObject& go, std::unique_ptr<Component> owned, const TypeInfo& type) {
    Component* c = owned.get();
    c->owner_ = &go;
    c->transform_ = go.transform();
    c->type_ = &type;
    c->typeIndex_ = type.index;
    c->handle_ = components_.Insert(c);
    JoinTypeList(*c);
    c->instanceId_ = nextInstanceId_++;
    go.components_.push_back(std::move(owned));
    go.ComponentsChanged();
    ++componentCount_;
    if (go.activeInHierarchy_ && !go.destroyed_) {
        // Copied first because Awake may destroy the component, after which c can no longer be
        // read.
        Handle h = c->handle_;
        c->awoken_ = true;
        c->Awake();
        // The handle is tested first; the other tests read c and the object only if the component
        // still exists.
        if (components_.Valid(h) && go.activeInHierarchy_ && c->enabled_ && !c->destroyed_)
            EnableComponent(*c);
    }
}

// Calling it twice is harmless, as enabledCalled_ records that OnEnable has run without a matching
// OnDisable. A component that has started rejoins the update lists; a new one is queued for Start
// first and joins them afterwards. OnEnable comes last, since it may disable or destroy things.
void World::EnableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    if (c.started_) {
        AddToLists(c);
    } else if (!c.pendingStart_) {
        // Stops a component that is switched off and on again before its Start from being queued
        // twice.
        c.pendingStart_ = true;
        pendingStart_.push_back(c.handle_);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c, bool stopWork) {
    if (c.enabledCalled_) {
        // Cleared before OnDisable, so a nested disable from within the hook does not call it
        // again.
        c.enabledCalled_ = false;
        RemoveFromLists(c);
        c.OnDisable();
    }
    if (stopWork) c.StopOwnedWork();
}

void World::AddToLists(Component& c) {
    // The order must match the HookList values, because Dispatch indexes the same lists with them.
    const uint32_t flags[3] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
    for (int l = 0; l < 3; ++l) {
        // Skips hooks the type does not override, and lists the component is already in: a
        // listIndex_ of 0 or more is its position there.
        if (!(c.type_->hooks & flags[l]) || c.listIndex_[l] >= 0) continue;
        c.listIndex_[l] = int32_t(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

// Leaves the other entries where they are, since erasing would shift them under a Dispatch that is
// walking the list.
void World::RemoveFromLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.listIndex_[l] < 0) continue;
        lists_[l][size_t(c.listIndex_[l])] = nullptr;  // a hole; compacted after the pass
        c.listIndex_[l] = -1;
        listHoles_[l] = true;
    }
}

// Closes the holes while keeping the order, and rewrites each moved component's index: A, hole, C
// becomes A, C with C now at 1. A list being dispatched is left for the end of its own pass.
void World::CompactLists() {
    for (int l = 0; l < 3; ++l) {
        if (!listHoles_[l] || dispatching_[l]) continue;
        auto& list = lists_[l];
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->listIndex_[l] = int32_t(out);
            list[out++] = c;
        }
        list.resize(out);
        listHoles_[l] = false;
    }
}

void World::Dispatch(HookList l, void (Component::*hook)()) {
    auto& list = lists_[l];
    dispatching_[l] = true;
    // Components that join during the pass wait for the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, because a hook may add components and make the vector
        // reallocate. Holes and components already marked for destruction are skipped.
        Component* c = list[i];
        if (!c || c->destroyed_) continue;
        (c->*hook)();
    }
    // Must be cleared before CompactLists, which passes over lists still being dispatched.
    dispatching_[l] = false;
    CompactLists();
}

// Works in batches, so components queued by a Start land in the next batch. The limit of 64
// batches ends a chain of Starts that keeps enabling new components; what is left stays queued for
// the next call.
void World::RunStarts() {
    // Components enabled during a Start get theirs in the same pass.
    for (size_t guard = 0; !pendingStart_.empty() && guard < 64; ++guard) {
        std::vector<Handle> batch;
        batch.swap(pendingStart_);
        for (Handle h : batch) {
            Component* c = components_.Get(h);
            if (!c) continue;
            // Cleared even when the component is skipped below, so one that was disabled before
            // its Start can be queued again when it is next enabled.
            c->pendingStart_ = false;
            if (c->started_ || c->destroyed_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->Start();
            // Joining the lists only after Start guarantees that no update hook runs before it. A
            // component that disabled or destroyed itself in Start stays out.
            if (components_.Valid(h) && c->enabledCalled_) AddToLists(*c);
        }
    }
}

void World::RunFixedUpdate() {
    Dispatch(kFixed, &Component::FixedUpdate);
}
void World::RunUpdate() {
    Dispatch(kUpdate, &Component::Update);
}
void World::RunLateUpdate() {
    Dispatch(kLate, &Component::LateUpdate);
}

// Brings an object and its subtree in line with the parent's state. An object is active only if
// its parent is, its own activeSelf_ is set, and it is neither a template nor destroyed. When the
// result is unchanged the walk stops, since the children depend on nothing else above them.
// Switching a parent off and on therefore leaves a child with activeSelf_ false inactive.
void World::RefreshActive(GameObject& go, bool parentActive) {
    const bool now = parentActive && go.activeSelf_ && !go.isTemplate_ && !go.destroyed_;
    if (now == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = now;
    // The hooks below can destroy the object, its components or its children, so the walk holds
    // handles and looks each one up again before use.
    const Handle self = go.handle_;
    std::vector<Handle> comps;
    comps.reserve(go.components_.size());
    for (const auto& c : go.components_)
        comps.push_back(c->handle_);
    for (Handle h : comps) {
        Component* c = components_.Get(h);
        // A hook may have toggled the object again; only act while the state still holds.
        if (!c || !objects_.Valid(self) || go.activeInHierarchy_ != now) break;
        if (now) {
            if (c->destroyed_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                // Awake may have destroyed the component or switched the object off; then it must
                // not be enabled here.
                if (!components_.Valid(h) || !go.activeInHierarchy_) continue;
            }
            if (c->enabled_) EnableComponent(*c);
        } else {
            DisableComponent(*c, true);
        }
    }
    if (!objects_.Valid(self) || go.activeInHierarchy_ != now) return;
    std::vector<Handle> kids;
    for (Transform* t : go.transform_.children_)
        kids.push_back(t->gameObject()->handle_);
    for (Handle h : kids) {
        GameObject* child = objects_.Get(h);
        // A child that a hook has moved elsewhere is skipped, as Reparent has already refreshed it
        // under its new parent.
        if (child && child->transform_.parent_ == &go.transform_)
            RefreshActive(*child, go.activeInHierarchy_);
    }
}

void World::SetObjectActive(GameObject& go, bool active) {
    go.activeSelf_ = active;
    // During construction only the wish is recorded; ActivateSubtree applies it once the tree is
    // complete.
    if (constructing_ > 0) return;
    Transform* p = go.transform_.parent_;
    RefreshActive(go, p ? p->gameObject()->activeInHierarchy_ : true);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    // Kept even while the object is inactive; RefreshActive reads it when the object comes on.
    c.enabled_ = enabled;
    GameObject* go = c.owner_;
    if (!go || c.destroyed_) return;
    if (enabled) {
        if (go->activeInHierarchy_ && c.awoken_) EnableComponent(c);
    } else {
        // Disabling a component keeps its routines running; only deactivation stops them.
        DisableComponent(c, false);
    }
}

void World::ActivateSubtree(GameObject& go) {
    Transform* p = go.transform_.parent_;
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    // Built with activation suppressed: every object reads inactive until this walk.
    RefreshActive(go, parentActive);
}

// Moves an object between child lists or the root list, then restores its world placement if
// asked, and finally refreshes its active state. It does not look for cycles; Transform::SetParent
// does that before calling.
void World::Reparent(GameObject& go, GameObject* newParent, bool worldPositionStays) {
    Transform& t = go.transform_;
    // The world placement and scene are read before the link changes, because all of them may come
    // from the old parent.
    const glm::vec3 worldPos = t.position();
    const glm::quat worldRot = t.rotation();
    const glm::vec3 worldScale = t.lossyScale();
    const int scene = go.sceneIndex();

    auto& oldList = t.parent_ ? t.parent_->children_ : roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), &t), oldList.end());
    if (newParent) {
        t.parent_ = &newParent->transform_;
        newParent->transform_.children_.push_back(&t);
    } else {
        t.parent_ = nullptr;
        go.scene_ = scene;
        roots_.push_back(&t);
    }
    // The cached world values were computed under the old parent, for the children as well.
    t.MarkDirty();
    if (worldPositionStays) {
        t.SetPosition(worldPos);
        t.SetRotation(worldRot);
        glm::vec3 parentScale = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        glm::vec3 s = worldScale;
        // Divides out the new parent's scale: a world scale of 2 under a parent scaled by 4
        // becomes 0.5. An axis where the parent's scale is 0 cannot be divided and takes the world
        // value.
        for (int i = 0; i < 3; ++i)
            s[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        t.SetLocalScale(s);
    }
    if (constructing_ == 0 && !go.isTemplate_)
        RefreshActive(go, newParent ? newParent->activeInHierarchy_ : true);
}

// Flags the whole subtree at once, so updates, Start and lookups by name pass over it although the
// memory stays until it is freed.
void World::MarkDestroyed(GameObject* go) {
    go->destroyed_ = true;
    for (auto& c : go->components_)
        c->destroyed_ = true;
    go->ComponentsChanged();
    for (Transform* t : go->transform_.children_)
        MarkDestroyed(t->gameObject());
}

// Only marks and queues; FlushDestroys does the removal. An object already marked, on its own or
// through an ancestor, is ignored, so it is queued once.
void World::Destroy(GameObject* go) {
    if (!go || !objects_.Valid(go->handle_) || go->destroyed_) return;
    MarkDestroyed(go);
    pendingDestroyObjects_.push_back(go->handle_);
}

void World::Destroy(Component* c) {
    if (!c || !components_.Valid(c->handle_) || c->destroyed_) return;
    c->destroyed_ = true;
    c->owner_->ComponentsChanged();
    pendingDestroyComponents_.push_back(c->handle_);
}

// Accepts an object that is already waiting for FlushDestroys. Its queued handle then no longer
// resolves and the flush skips it.
void World::DestroyImmediate(GameObject* go) {
    if (!go || !objects_.Valid(go->handle_)) return;
    MarkDestroyed(go);
    DestroyNow(go);
}

void World::FlushDestroys() {
    // OnDestroy may destroy more; keep going until nothing is pending.
    for (size_t guard = 0; guard < 64; ++guard) {
        if (pendingDestroyObjects_.empty() && pendingDestroyComponents_.empty()) return;
        std::vector<Handle> comps, objs;
        // Taken out by swapping, so destroys requested by the hooks collect in empty queues and
        // are handled in the next pass.
        comps.swap(pendingDestroyComponents_);
        objs.swap(pendingDestroyObjects_);
        for (Handle h : comps)
            if (Component* c = components_.Get(h)) DestroyComponentNow(c);
        for (Handle h : objs)
            if (GameObject* go = objects_.Get(h)) DestroyNow(go);
    }
    Log::Warning("World: destroys still pending after 64 passes; the rest waits for the next frame");
}

// Every component of an object gets OnDisable before the first gets OnDestroy, so each OnDestroy
// finds its neighbours still in memory but stopped. The object's own hooks run before those of its
// children. Nothing is freed here.
void World::RunDestroyHooks(GameObject* go) {
    const Handle self = go->handle_;
    std::vector<Handle> comps;
    for (const auto& c : go->components_)
        comps.push_back(c->handle_);
    for (Handle h : comps) {
        if (Component* c = components_.Get(h)) DisableComponent(*c, true);
    }
    for (Handle h : comps) {
        Component* c = components_.Get(h);
        // A component that never awoke gets no OnDestroy, and destroyHooked_ keeps a nested
        // destroy from calling it a second time.
        if (c && c->awoken_ && !c->destroyHooked_) {
            c->destroyHooked_ = true;
            c->OnDestroy();
        }
    }
    if (!objects_.Valid(self)) return;
    go->activeInHierarchy_ = false;
    std::vector<Handle> kids;
    for (Transform* t : go->transform_.children_)
        kids.push_back(t->gameObject()->handle_);
    for (Handle h : kids)
        if (GameObject* child = objects_.Get(h)) RunDestroyHooks(child);
}

// Runs all hooks first, while the tree is still linked, then unlinks the object and frees the
// subtree.
void World::DestroyNow(GameObject* go) {
    const Handle self = go->handle_;
    RunDestroyHooks(go);
    // A hook may itself have destroyed this object immediately; then go is already deleted.
    if (!objects_.Valid(self)) return;
    Transform& t = go->transform_;
    auto& list = t.parent_ ? t.parent_->children_ : roots_;
    // Unlinking comes before freeing, so the parent or the root list keeps no pointer to deleted
    // memory.
    list.erase(std::remove(list.begin(), list.end(), &t), list.end());
    t.parent_ = nullptr;
    FreeObject(go);
}

// Frees a subtree from the leaves up without calling any hooks, so RunDestroyHooks must have run.
// The caller takes the top object out of its parent's list; the recursion does not touch the list
// being walked here.
void World::FreeObject(GameObject* go) {
    for (Transform* child : go->transform_.children_) {
        child->parent_ = nullptr;
        FreeObject(child->gameObject());
    }
    go->transform_.children_.clear();
    for (auto& c : go->components_) {
        // Each component leaves the lists and the handle table before the clear below deletes it,
        // so none of them is left pointing at it.
        RemoveFromLists(*c);
        LeaveTypeList(*c);
        components_.Remove(c->handle_);
        --componentCount_;
    }
    go->components_.clear();
    objects_.Remove(go->handle_);
    --objectCount_;
    delete go;
}

// byType_ is indexed by the dense type number and grows when a new type first appears. The slot is
// remembered so that LeaveTypeList needs no search.
void World::JoinTypeList(Component& c) {
    if (c.typeIndex_ >= byType_.size()) byType_.resize(c.typeIndex_ + 1);
    std::vector<Component*>& list = byType_[c.typeIndex_];
    c.typeSlot_ = static_cast<uint32_t>(list.size());
    list.push_back(&c);
}

// Fills the gap with the last entry, which is quick but does not keep order: removing A from A, B,
// C gives C, B, and C's slot becomes 0. If the component is itself the last, it is written over
// itself and then dropped.
void World::LeaveTypeList(Component& c) {
    if (c.typeIndex_ >= byType_.size()) return;
    std::vector<Component*>& list = byType_[c.typeIndex_];
    // A component that is not at its recorded slot is not in the list, so nothing is removed.
    if (c.typeSlot_ >= list.size() || list[c.typeSlot_] != &c) return;
    list[c.typeSlot_] = list.back();
    list[c.typeSlot_]->typeSlot_ = c.typeSlot_;
    list.pop_back();
}

// Removes one component and leaves its object in place. The order is OnDisable, OnDestroy if it
// ever awoke, then unregistering, then deletion.
void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->owner_;
    const Handle h = c->handle_;
    DisableComponent(*c, true);
    if (c->awoken_ && !c->destroyHooked_ && components_.Valid(h)) {
        c->destroyHooked_ = true;
        c->OnDestroy();
    }
    // The hooks may have destroyed the component or its whole object, so neither pointer may be
    // used unless the handle still resolves.
    if (!components_.Valid(h)) return;
    RemoveFromLists(*c);
    LeaveTypeList(*c);
    components_.Remove(h);
    --componentCount_;
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            // The list owns the component, so this deletes it. The iterator is invalid afterwards,
            // hence the break.
            list.erase(it);
            go->ComponentsChanged();
            break;
        }
    }
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go || !objects_.Valid(go->handle_)) return;
    if (go->transform_.parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + go->transform_.Path() + "'");
        return;
    }
    // DestroySceneObjects matches roots by this number, so the object and its children outlast the
    // removal of any other scene.
    go->scene_ = kPersistentScene;
}

void World::DestroySceneObjects(int scene) {
    std::vector<Handle> doomed;
    for (Transform* t : roots_)
        if (t->gameObject()->scene_ == scene) doomed.push_back(t->gameObject()->handle_);
    // Destroying one root may remove another in the batch; Get then returns null, which
    // DestroyImmediate accepts.
    for (Handle h : doomed)
        DestroyImmediate(objects_.Get(h));
}

std::vector<GameObject*> World::RootObjects(int scene) const {
    std::vector<GameObject*> out;
    for (Transform* t : roots_)
        if (t->gameObject()->scene_ == scene && !t->gameObject()->destroyed_) out.push_back(t->gameObject());
    return out;
}

// Sees only active objects outside templates. In "A/B", root A is matched first and the rest goes
// to Transform::Find; if that fails or finds an inactive object, later roots of the same name are
// tried. One leading slash is ignored.
GameObject* World::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (Transform* t : roots_) {
        GameObject* go = t->gameObject();
        if (go->isTemplate_ || go->destroyed_ || !go->activeInHierarchy_ || go->name_ != rootName) continue;
        if (slash == std::string_view::npos) return go;
        Transform* found = t->Find(path.substr(slash + 1));
        if (found && found->gameObject()->activeInHierarchy_) return found->gameObject();
    }
    return nullptr;
}

// The targets are gathered before the first call, because a handler may add components and so
// change the table while it is being walked.
void World::BroadcastToAll(void (*call)(Component&, bool), bool value) {
    std::vector<Handle> targets;
    components_.ForEach([&](Component* c) {
        if (c->enabledCalled_ && !c->destroyed_) targets.push_back(c->handle_);
    });
    // Tested again, since an earlier handler may have destroyed or disabled this one.
    for (Handle h : targets)
        if (Component* c = components_.Get(h); c && c->enabledCalled_) call(*c, value);
}

void World::SendApplicationPause(bool paused) {
    BroadcastToAll([](Component& c, bool v) { c.OnApplicationPause(v); }, paused);
}
void World::SendApplicationFocus(bool focused) {
    BroadcastToAll([](Component& c, bool v) { c.OnApplicationFocus(v); }, focused);
}
void World::SendApplicationQuit() {
    // The flag has no meaning for quitting; it only fits the call to BroadcastToAll's signature.
    BroadcastToAll([](Component& c, bool) { c.OnApplicationQuit(); }, false);
}

}  // namespace engine
