// UILayout: a depth-first walk; parents before children, so each child reads a fresh parent rect.
#include "engine/ui/UILayout.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The canvas groups met on the way down from the root canvas, and whether hidden subtrees may be
// held in this pass.
struct PassState {
    float alpha = 1.0f;
    bool blocks = true;
    bool mayHold = false;
};

void Apply(const UIParts& parts, PassState& state) {
    for (const CanvasGroup* g : parts.groups) {
        if (!g->enabled()) continue;
        state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        state.blocks = state.blocks && g->blocksRaycasts;
    }
}

// Bit for bit: a held rectangle must be the one a new pass would compute, signed zeros included.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct Placement {
    Rect rect;
    glm::vec2 pivot{0.0f}, scale{0.0f};
    bool has = false;
    explicit Placement(const RectTransform& rt)
        : rect(rt.rect()), pivot(rt.screenPivot()), scale(rt.screenScale()), has(rt.hasLayout()) {}
    bool operator==(const Placement& o) const {
        return has == o.has && SameBits(rect.min, o.rect.min) && SameBits(rect.max, o.rect.max) &&
               SameBits(pivot, o.pivot) && SameBits(scale, o.scale);
    }
};

bool InSettledPlacement(const LayoutHold& hold, const RectTransform& parent) {
    const Rect& r = parent.rect();
    return hold.settled && SameBits(hold.parentMin, r.min) && SameBits(hold.parentMax, r.max) &&
           SameBits(hold.parentPivot, parent.screenPivot()) &&
           SameBits(hold.parentScale, parent.screenScale());
}

void Settle(LayoutHold& hold, const RectTransform& parent) {
    hold.settled = true;
    hold.parentMin = parent.rect().min;
    hold.parentMax = parent.rect().max;
    hold.parentPivot = parent.screenPivot();
    hold.parentScale = parent.screenScale();
}

// A layout group reads its children's sizes before placing them: a child it arranges is never held.
bool Arranges(const RectTransform& parent) {
    const LayoutGroup* g = parent.parts().group;
    return g && g->enabled();
}

void Place(RectTransform& rt, const RectTransform& parent) {
    glm::vec2 at, size;
    rt.ComputeInParent(parent.rect(), at, size);
    const glm::vec3 s = rt.gameObject()->transform()->localScale();
    rt.ApplyLayout({-rt.pivot * size, (glm::vec2(1.0f) - rt.pivot) * size}, parent.LocalToScreen(at),
                   parent.screenScale() * glm::vec2(s.x, s.y));
}

void LayOutChildren(RectTransform& rt, LayoutGroup* group, const PassState& state, bool* moved);

// `moved`, while a hidden subtree is being checked, is set when any of its rectangles changes.
void LayOutNode(RectTransform& rt, const RectTransform& parent, PassState state, bool* moved) {
    // The element's parts are kept by its RectTransform, so a frame does not scan its components.
    const UIParts& parts = rt.parts();
    Apply(parts, state);
    LayoutHold& hold = rt.layoutHold();
    bool checking = false, movedBelow = false;
    if (state.mayHold && !moved && state.alpha <= 0.0f && !state.blocks && !Arranges(parent)) {
        if (InSettledPlacement(hold, parent)) {
            hold.held = true;
            return;
        }
        checking = true;
        moved = &movedBelow;
    }
    hold.held = false;
    hold.settled = false;
    ContentSizeFitter* fitter = parts.fitter;
    LayoutGroup* group = parts.group;
    // While a hidden subtree is checked, each element's placement is compared with the last pass's.
    std::optional<Placement> before;
    if (moved) before.emplace(rt);
    if (fitter && fitter->enabled()) {
        fitter->Fit(rt, 0);
        Place(rt, parent);
        // Height may depend on the width just set (wrapped text), so it is fitted second.
        fitter->Fit(rt, 1);
    }
    Place(rt, parent);
    if (before && !(Placement(rt) == *before)) *moved = true;
    LayOutChildren(rt, group, state, moved);
    // A hidden subtree that this pass left as it was is held from the next pass on.
    if (checking && !movedBelow) Settle(hold, parent);
}

void LayOutChildren(RectTransform& rt, LayoutGroup* group, const PassState& state, bool* moved) {
    if (group && group->enabled()) group->ArrangeChildren(rt);
    for (Transform* t : rt.gameObject()->transform()->children()) {
        GameObject* go = t->gameObject();
        auto* child = go->GetComponent<RectTransform>();
        // Objects without a RectTransform (a 3D preview under a screen) are not UI: skip them.
        if (!child) continue;
        if (!go->activeSelf()) {
            // Whatever changes while it is off is laid out again when it comes back.
            child->layoutHold().settled = false;
            continue;
        }
        LayOutNode(*child, rt, state, moved);
    }
}

}  // namespace

void LayOutCanvas(Canvas& canvas) {
    LayOutCanvas(canvas, !AnyLiveGroupIgnoresParents());
}

void LayOutCanvas(Canvas& canvas, bool holdHidden) {
    RectTransform* rt = canvas.GetComponent<RectTransform>();
    if (!rt) return;
    if (!canvas.isRootCanvas()) {
        LayOutSubtree(*rt);
        return;
    }
    const glm::vec2 screen = Canvas::screenSize();
    const float scale = canvas.scaleFactor();
    const glm::vec2 size = screen / scale;
    // The root fills the screen whatever its authored anchors say.
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {0.0f, 0.0f};
    rt->anchoredPosition = {0.0f, 0.0f};
    rt->sizeDelta = size;
    rt->ApplyLayout({-rt->pivot * size, (glm::vec2(1.0f) - rt->pivot) * size}, rt->pivot * screen,
                    glm::vec2(scale));
    rt->layoutHold() = LayoutHold{};
    const UIParts& parts = rt->parts();
    PassState state;
    state.mayHold = holdHidden;
    Apply(parts, state);
    LayOutChildren(*rt, parts.group, state, nullptr);
}

void LayOutSubtree(RectTransform& rt) {
    RectTransform* parent = rt.parentRect();
    if (!parent) {
        if (auto* canvas = rt.gameObject()->GetComponent<Canvas>()) LayOutCanvas(*canvas);
        return;
    }
    if (!parent->hasLayout()) LayOutSubtree(*parent);
    // Asked for by name: everything below is laid out, hidden or not.
    LayOutNode(rt, *parent, PassState{}, nullptr);
}

}  // namespace engine::ui
