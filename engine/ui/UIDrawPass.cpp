// UIDrawPass: the draw walk.
#include "engine/ui/UIDrawPass.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {

namespace {

struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    Rect clip;
};

Rect WholeScreen() {
    const float big = std::numeric_limits<float>::max() / 4.0f;
    return {{-big, -big}, {big, big}};
}

void CollectNested(GameObject* go, const Canvas* root, std::vector<Canvas*>& out) {
    for (Transform* t : go->transform()->children()) {
        GameObject* child = t->gameObject();
        if (!child->activeSelf()) continue;
        if (auto* c = child->GetComponent<Canvas>(); c && c != root && c->enabled() && c->overrideSorting)
            out.push_back(c);
        CollectNested(child, root, out);
    }
}

// Groups and masks above a nested canvas that is drawn on its own.
WalkState StateAbove(const GameObject* go) {
    WalkState s;
    s.clip = WholeScreen();
    const Transform* parent = go->transform()->parent();
    if (!parent) return s;
    const GroupState g = ResolveGroups(parent->gameObject());
    s.alpha = g.alpha;
    s.blocks = g.blocksRaycasts;
    for (const Transform* t = parent; t; t = t->parent()) {
        auto* mask = t->gameObject()->GetComponent<RectMask2D>();
        auto* rt = t->gameObject()->GetComponent<RectTransform>();
        if (mask && mask->enabled() && rt) s.clip = Rect::Intersect(s.clip, rt->GetScreenRect());
    }
    return s;
}

// The parts of one object the walk reads, found in one pass over its components (the walk visits
// every shown UI object each frame, and five lookups per object were most of its cost).
struct NodeParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask2D* mask = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;

    void Read(const GameObject& go) {
        rect = nullptr;
        canvas = nullptr;
        mask = nullptr;
        groups.clear();
        graphics.clear();
        for (const auto& c : go.components()) {
            if (c->isDestroyed()) continue;
            Component* raw = c.get();
            if (!rect) rect = ComponentCast<RectTransform>(raw);
            if (!canvas) canvas = ComponentCast<Canvas>(raw);
            if (!mask) mask = ComponentCast<RectMask2D>(raw);
            if (auto* g = ComponentCast<CanvasGroup>(raw)) groups.push_back(g);
            if (auto* g = ComponentCast<Graphic>(raw)) graphics.push_back(g);
        }
    }
};

class Walker {
public:
    Walker(UIFrame& frame, float screenHeight, bool drawing, bool skipUnblocking)
        : frame_(frame), screenHeight_(screenHeight), drawing_(drawing), skipUnblocking_(skipUnblocking) {}

    void Walk(GameObject* go, const Canvas* drawRoot, WalkState state) {
        // The parts are used up before the children are walked, so one scratch serves every depth.
        parts_.Read(*go);
        RectTransform* rt = parts_.rect;
        if (!rt || !rt->hasLayout()) return;
        if (Canvas* c = parts_.canvas; c && c != drawRoot && c->enabled() && c->overrideSorting)
            return;  // drawn in its own turn
        for (CanvasGroup* g : parts_.groups) {
            if (!g->enabled()) continue;
            if (g->ignoreParentGroups) {
                state.alpha = 1.0f;
                state.blocks = true;
            }
            state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            state.blocks = state.blocks && g->blocksRaycasts;
        }
        // Nothing here or below is drawn or can be hit (a hidden shop, a faded popup).
        if (skipUnblocking_ && !state.blocks) return;
        RectMask2D* mask = parts_.mask;
        for (Graphic* g : parts_.graphics) {
            if (!g->enabled()) continue;
            if (drawing_ && state.alpha > 0.0f)
                g->Emit(frame_.drawList, DrawContext{*rt, state.alpha, screenHeight_});
            if (g->raycastTarget && state.blocks)
                frame_.targets.push_back({g, rt->GetScreenRect(), state.clip});
        }
        bool pushed = false;
        if (mask && mask->enabled()) {
            const Rect r = rt->GetScreenRect();
            state.clip = Rect::Intersect(state.clip, r);
            frame_.drawList.PushClip(ToDrawRect(r, screenHeight_));
            pushed = true;
        }
        for (Transform* t : go->transform()->children())
            if (t->gameObject()->activeSelf()) Walk(t->gameObject(), drawRoot, state);
        if (pushed) frame_.drawList.PopClip();
    }

private:
    UIFrame& frame_;
    float screenHeight_;
    bool drawing_;
    bool skipUnblocking_;
    NodeParts parts_;
};

}  // namespace

namespace {

std::vector<Canvas*> SortedRoots(World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::EnabledCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas() &&
            c->gameObject()->sceneIndex() != World::kTemplateScene)
            roots.push_back(c);
    std::sort(roots.begin(), roots.end(),
              [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return roots;
}

void SortByOrder(std::vector<Canvas*>& all) {
    std::stable_sort(all.begin(), all.end(), [](const Canvas* a, const Canvas* b) {
        return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    });
}

// A nested canvas drawn on its own, where the walk from its root would meet it: the root it hangs
// under and the sibling indices down to it (their order is the walk's order). False when the walk
// would not meet it (an inactive object on the way, or not the first canvas of its object).
struct NestedPlace {
    const Canvas* root = nullptr;
    std::vector<int> path;
};

bool PlaceOfNested(const Canvas* c, NestedPlace& out) {
    out.root = nullptr;
    out.path.clear();
    const Transform* t = c->transform();
    if (t->gameObject()->GetComponent<Canvas>() != c) return false;
    for (const Transform* parent = t->parent(); parent; t = parent, parent = parent->parent()) {
        if (!t->gameObject()->activeSelf()) return false;
        const auto& siblings = parent->children();
        out.path.push_back(int(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
        // The topmost canvas above is the root whose walk reaches this one.
        if (auto* above = parent->gameObject()->GetComponent<Canvas>()) out.root = above;
    }
    std::reverse(out.path.begin(), out.path.end());
    if (out.root) {
        // Trim the path to start below the root.
        std::size_t depth = 0;
        for (const Transform* p = out.root->transform()->parent(); p; p = p->parent())
            ++depth;
        out.path.erase(out.path.begin(), out.path.begin() + long(depth));
    }
    return out.root != nullptr;
}

}  // namespace

std::vector<Canvas*> CollectDrawRoots(World& world) {
    const std::vector<Canvas*> roots = SortedRoots(world);
    // Walking every UI object for the few nested canvases that draw on their own was most of this
    // call: take them from the enabled canvases instead, in the walk's order.
    std::vector<std::pair<NestedPlace, Canvas*>> nested;
    NestedPlace place;
    for (Canvas* c : Canvas::EnabledCanvases()) {
        if (!c->enabled() || !c->overrideSorting || !PlaceOfNested(c, place)) continue;
        if (std::find(roots.begin(), roots.end(), place.root) == roots.end()) continue;
        nested.emplace_back(place, c);
    }
    std::sort(nested.begin(), nested.end(), [](const auto& a, const auto& b) {
        return a.first.path < b.first.path;  // a parent before its children, siblings in order
    });
    std::vector<Canvas*> all;
    for (Canvas* root : roots) {
        all.push_back(root);
        for (const auto& [where, c] : nested)
            if (where.root == root) all.push_back(c);
    }
    SortByOrder(all);
    return all;
}

std::vector<Canvas*> CollectDrawRootsByWalk(World& world) {
    std::vector<Canvas*> all;
    for (Canvas* root : SortedRoots(world)) {
        all.push_back(root);
        CollectNested(root->gameObject(), root, all);
    }
    SortByOrder(all);
    return all;
}

namespace {

// A group that ignores its parents can make a subtree under a non-blocking one hittable again.
bool AnyGroupIgnoresParents(const World& world) {
    for (const CanvasGroup* g : world.FindObjectsOfType<CanvasGroup>(true))
        if (g->ignoreParentGroups) return true;
    return false;
}

}  // namespace

void BuildUIFrame(World& world, UIFrame& frame, bool drawing) {
    frame.Clear();
    // Without drawing, only the pointer targets come out of the walk, and a subtree that blocks no
    // pointer adds none unless a group below resets the blocking.
    const bool skipUnblocking = !drawing && !AnyGroupIgnoresParents(world);
    Walker walker(frame, Canvas::screenSize().y, drawing, skipUnblocking);
    for (Canvas* c : CollectDrawRoots(world)) {
        WalkState start =
            c->isRootCanvas() ? WalkState{1.0f, true, WholeScreen()} : StateAbove(c->gameObject());
        const bool clipped = !(start.clip == WholeScreen());
        if (clipped) frame.drawList.PushClip(ToDrawRect(start.clip, Canvas::screenSize().y));
        walker.Walk(c->gameObject(), c, start);
        if (clipped) frame.drawList.PopClip();
    }
}

}  // namespace engine::ui
