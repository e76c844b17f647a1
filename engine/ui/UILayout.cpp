// UILayout: a depth-first walk; parents before children, so each child reads a fresh parent rect.
#include "engine/ui/UILayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

void Place(RectTransform& rt, const RectTransform& parent) {
    glm::vec2 at, size;
    rt.ComputeInParent(parent.rect(), at, size);
    const glm::vec3 s = rt.gameObject()->transform()->localScale();
    rt.ApplyLayout({-rt.pivot * size, (glm::vec2(1.0f) - rt.pivot) * size}, parent.LocalToScreen(at),
                   parent.screenScale() * glm::vec2(s.x, s.y));
}

void LayOutChildren(RectTransform& rt, LayoutGroup* group);

void LayOutNode(RectTransform& rt, const RectTransform& parent) {
    // The element's parts are kept by its RectTransform, so a frame does not scan its components.
    const UIParts& parts = rt.parts();
    ContentSizeFitter* fitter = parts.fitter;
    LayoutGroup* group = parts.group;
    if (fitter && fitter->enabled()) {
        fitter->Fit(rt, 0);
        Place(rt, parent);
        // Height may depend on the width just set (wrapped text), so it is fitted second.
        fitter->Fit(rt, 1);
    }
    Place(rt, parent);
    LayOutChildren(rt, group);
}

void LayOutChildren(RectTransform& rt, LayoutGroup* group) {
    if (group && group->enabled()) group->ArrangeChildren(rt);
    for (Transform* t : rt.gameObject()->transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) continue;
        // Objects without a RectTransform (a 3D preview under a screen) are not UI: skip them.
        if (auto* child = go->GetComponent<RectTransform>()) LayOutNode(*child, rt);
    }
}

void LayOutChildren(RectTransform& rt) {
    LayOutChildren(rt, rt.parts().group);
}

}  // namespace

void LayOutCanvas(Canvas& canvas) {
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
    LayOutChildren(*rt);
}

void LayOutSubtree(RectTransform& rt) {
    RectTransform* parent = rt.parentRect();
    if (!parent) {
        if (auto* canvas = rt.gameObject()->GetComponent<Canvas>()) LayOutCanvas(*canvas);
        return;
    }
    if (!parent->hasLayout()) LayOutSubtree(*parent);
    LayOutNode(rt, *parent);
}

}  // namespace engine::ui
