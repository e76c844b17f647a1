// CanvasGroup: the nested-group rules.
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

// Combines the groups on an object and its ancestors into one state, worked out afresh at each
// call. Every group also enters a process-wide list on construction and leaves it on destruction,
// which lets the search for parent-ignoring groups skip the object tree.
void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& b) {
    b.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
std::vector<CanvasGroup*>& Registry() {
    static std::vector<CanvasGroup*> all;
    return all;
}
}  // namespace

CanvasGroup::CanvasGroup() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

// Removal in constant time: the last group moves into the freed slot and its stored index follows,
// or its own destructor would later remove the wrong entry. The list order is therefore not
// stable.
CanvasGroup::~CanvasGroup() {
    std::vector<CanvasGroup*>& all = Registry();
    all[registryIndex_] = all.back();
    all[registryIndex_]->registryIndex_ = registryIndex_;
    all.pop_back();
}

bool AnyLiveGroupIgnoresParents() {
    for (const CanvasGroup* g : Registry()) {
        if (!g->ignoreParentGroups || g->isDestroyed()) continue;
        const GameObject* go = g->gameObject();
        if (go && !go->isTemplate() && !go->isDestroyed()) return true;
    }
    return false;
}

// A null object gives the defaults: alpha 1, both flags true. Alphas of 0.5 and 0.5 on two levels
// give 0.25.
GroupState ResolveGroups(const GameObject* go) {
    GroupState s;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        // Read in place: this runs per button and per hit test every frame, and a list per object
        // walked was most of its cost.
        for (const auto& c : t->gameObject()->components()) {
            auto* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || c->isDestroyed() || !g->enabled()) continue;
            s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Only noted here, so the other groups on this same object still count before the walk
            // ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace engine::ui
