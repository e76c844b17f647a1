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

// Gathers the canvases to draw, sorts them, then walks each one's hierarchy depth first, emitting
// graphics and recording pointer targets in one pass. Alpha, raycast blocking and clip travel down
// by value, so a branch cannot affect its siblings. A nested canvas that overrides sorting is left
// out of its parent's walk and gets its own, starting from state rebuilt from its ancestors.
// Layout must have run first, as elements without one are skipped with their subtree.
struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    Rect clip;
};

Rect WholeScreen() {
    // A quarter of the maximum keeps the width, big - (-big), finite.
    const float big = std::numeric_limits<float>::max() / 4.0f;
    return {{-big, -big}, {big, big}};
}

void CollectNested(GameObject* go, const Canvas* root, std::vector<Canvas*>& out) {
    for (Transform* t : go->transform()->children()) {
        GameObject* child = t->gameObject();
        if (!child->activeSelf()) continue;
        // The test matches the one in Walk: a canvas collected here is skipped there, so it is
        // drawn once. A disabled or non-overriding canvas is drawn as part of its surroundings.
        if (auto* c = child->GetComponent<Canvas>(); c && c != root && c->enabled() && c->overrideSorting)
            out.push_back(c);
        CollectNested(child, root, out);
    }
}

// Groups and masks above a nested canvas that is drawn on its own.
WalkState StateAbove(const GameObject* go) {
    WalkState s;
    s.clip = WholeScreen();
    // Starts at the parent because Walk applies the canvas's own groups and mask; starting at the
    // object itself would fade it twice.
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

// A nested canvas drawn in its own turn under a subtree the layout held (hidden, not blocking).
bool InsideHeldSubtree(const GameObject* go) {
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>(); rt && rt->layoutHeld()) return true;
    return false;
}

class Walker {
public:
    Walker(UIFrame& frame, float screenHeight, bool drawing, bool skipUnblocking)
        : frame_(frame), screenHeight_(screenHeight), drawing_(drawing), skipUnblocking_(skipUnblocking) {}

    void Walk(GameObject* go, const Canvas* drawRoot, WalkState state) {
        RectTransform* rt = go->GetComponent<RectTransform>();
        // A held subtree is hidden and blocks no pointer: nothing in it is drawn or hit.
        if (!rt || !rt->hasLayout() || rt->layoutHeld()) return;
        // Kept by the RectTransform: the walk visits every shown UI object each frame, and reading
        // their components was most of its cost.
        const UIParts& parts = rt->parts();
        if (Canvas* c = parts.canvas; c && c != drawRoot && c->enabled() && c->overrideSorting)
            return;  // drawn in its own turn
        for (CanvasGroup* g : parts.groups) {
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
        RectMask2D* mask = parts.mask;
        for (Graphic* g : parts.graphics) {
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
};

}  // namespace

namespace {

void SortedRoots(std::vector<Canvas*>& roots) {
    roots.clear();
    for (Canvas* c : Canvas::EnabledCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas() &&
            c->gameObject()->sceneIndex() != World::kTemplateScene)
            roots.push_back(c);
    std::sort(roots.begin(), roots.end(),
              [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

std::vector<Canvas*> SortedRoots() {
    std::vector<Canvas*> roots;
    SortedRoots(roots);
    return roots;
}

void SortByOrder(std::vector<Canvas*>& all) {
    std::stable_sort(all.begin(), all.end(), [](const Canvas* a, const Canvas* b) {
        return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    });
}

// The same order as SortByOrder: each canvas's order is found once instead of per comparison, and
// ties keep their place through the index, so a plain sort in reused buffers gives the stable one.
void SortByOrder(std::vector<Canvas*>& all, std::vector<std::pair<int, std::size_t>>& keys,
                 std::vector<Canvas*>& scratch) {
    keys.clear();
    for (std::size_t i = 0; i < all.size(); ++i)
        keys.emplace_back(all[i]->effectiveSortingOrder(), i);
    std::sort(keys.begin(), keys.end());
    scratch.assign(all.begin(), all.end());
    for (std::size_t i = 0; i < keys.size(); ++i)
        all[i] = scratch[keys[i].second];
}

// Where the walk from a root would meet a nested canvas that draws on its own: the root it hangs
// under and the sibling indices down to it (their order is the walk's order), appended to `paths`.
// False when the walk would not meet it (an inactive object on the way, or not the first canvas of
// its object); the caller then drops what was appended.
bool PlaceOfNested(Canvas* c, std::vector<int>& paths, DrawRootBuffers::Nested& out) {
    out = {nullptr, c, uint32_t(paths.size()), uint32_t(paths.size())};
    const Transform* t = c->transform();
    if (t->gameObject()->GetComponent<Canvas>() != c) return false;
    for (const Transform* parent = t->parent(); parent; t = parent, parent = parent->parent()) {
        if (!t->gameObject()->activeSelf()) return false;
        const auto& siblings = parent->children();
        paths.push_back(int(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
        // The topmost canvas above is the root whose walk reaches this one.
        if (auto* above = parent->gameObject()->GetComponent<Canvas>()) out.root = above;
    }
    if (!out.root) return false;
    out.end = uint32_t(paths.size());
    std::reverse(paths.begin() + out.begin, paths.end());
    // Start the path below the root.
    for (const Transform* p = out.root->transform()->parent(); p; p = p->parent())
        ++out.begin;
    return true;
}

}  // namespace

void CollectDrawRoots(World&, DrawRootBuffers& b) {
    SortedRoots(b.sortedRoots);
    const std::vector<Canvas*>& roots = b.sortedRoots;
    // Walking every UI object for the few nested canvases that draw on their own was most of this
    // call: take them from the enabled canvases instead, in the walk's order.
    b.nested.clear();
    b.paths.clear();
    DrawRootBuffers::Nested place;
    for (Canvas* c : Canvas::EnabledCanvases()) {
        if (!c->enabled() || !c->overrideSorting) continue;
        const std::size_t mark = b.paths.size();
        if (PlaceOfNested(c, b.paths, place) &&
            std::find(roots.begin(), roots.end(), place.root) != roots.end()) {
            b.nested.push_back(place);
        } else {
            b.paths.resize(mark);
        }
    }
    const int* paths = b.paths.data();
    std::sort(b.nested.begin(), b.nested.end(), [paths](const auto& x, const auto& y) {
        // A parent before its children, siblings in order.
        return std::lexicographical_compare(paths + x.begin, paths + x.end, paths + y.begin, paths + y.end);
    });
    std::vector<Canvas*>& all = b.roots;
    all.clear();
    for (Canvas* root : roots) {
        all.push_back(root);
        for (const DrawRootBuffers::Nested& n : b.nested)
            if (n.root == root) all.push_back(n.canvas);
    }
    SortByOrder(all, b.keys, b.scratch);
}

std::vector<Canvas*> CollectDrawRoots(World& world) {
    DrawRootBuffers buffers;
    CollectDrawRoots(world, buffers);
    return std::move(buffers.roots);
}

std::vector<Canvas*> CollectDrawRootsByWalk(World&) {
    std::vector<Canvas*> all;
    for (Canvas* root : SortedRoots()) {
        all.push_back(root);
        CollectNested(root->gameObject(), root, all);
    }
    SortByOrder(all);
    return all;
}

void BuildUIFrame(World& world, UIFrame& frame, bool drawing) {
    frame.Clear();
    // Without drawing, only the pointer targets come out of the walk, and a subtree that blocks no
    // pointer adds none unless a group below resets the blocking.
    const bool skipUnblocking = !drawing && !AnyLiveGroupIgnoresParents();
    Walker walker(frame, Canvas::screenSize().y, drawing, skipUnblocking);
    CollectDrawRoots(world, frame.drawRoots);
    for (Canvas* c : frame.drawRoots.roots) {
        // Without drawing, the groups above already end such a walk at once.
        if (drawing && !c->isRootCanvas() && InsideHeldSubtree(c->gameObject())) continue;
        WalkState start =
            c->isRootCanvas() ? WalkState{1.0f, true, WholeScreen()} : StateAbove(c->gameObject());
        const bool clipped = !(start.clip == WholeScreen());
        if (clipped) frame.drawList.PushClip(ToDrawRect(start.clip, Canvas::screenSize().y));
        walker.Walk(c->gameObject(), c, start);
        if (clipped) frame.drawList.PopClip();
    }
}

}  // namespace engine::ui
