// RectTransform: anchor arithmetic and the cached result of the layout pass.
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// Turns anchors, pivot and size delta into rectangles, and converts between local units and screen
// pixels. The conversions read the rectangle, pivot and scale stored by the last ApplyLayout. The
// two setters change only the placement fields, so the cached rectangle follows at the next layout
// pass or Refresh.
Rect Rect::Intersect(const Rect& a, const Rect& b) {
    Rect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    // Disjoint inputs leave max below min; raising it gives an empty rectangle, not a negative
    // size: 0..10 and 20..30 give 20..20.
    r.max = glm::max(r.max, r.min);
    return r;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
    GameObject* go = parent ? GameObject::Create(std::move(name), parent->transform())
                            : GameObject::Create(std::move(name));
    return go->AddComponent<RectTransform>();
}

Rect RectTransform::GetScreenRect() const {
    glm::vec2 a = LocalToScreen(rect_.min), b = LocalToScreen(rect_.max);
    // A negative scale swaps the corners, so they are sorted again.
    return {glm::min(a, b), glm::max(a, b)};
}

Rect RectTransform::GetCanvasRect() const {
    Rect r = GetScreenRect();
    const Canvas* canvas = rootCanvas();
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    // Without a positive scale factor the pixel rectangle is returned undivided.
    if (s <= 0.0f) return r;
    return {r.min / s, r.max / s};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    glm::vec2 scale = screenScale_;
    for (int i = 0; i < 2; ++i)
        if (scale[i] == 0.0f) scale[i] = 1.0f;  // a collapsed element maps everything to its pivot
    return (screen - screenPivot_) / scale;
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // The walk goes on to the root, so a nested canvas is overwritten by one higher up.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->rect().size()[axis] : 0.0f;
    // Inverts the size formula of ComputeInParent: in a parent 400 wide with anchors 0 and 1, size
    // 300 gives a delta of -100.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int axis, float pos, float size) {
    // x from the left edge, y from the top edge: the reading order of rows and columns.
    const float anchor = axis == 0 ? 0.0f : 1.0f;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    // Equal anchors span nothing, so the delta is the whole size.
    sizeDelta[axis] = size;
    if (axis == 0) {
        anchoredPosition.x = pos + size * pivot.x;
    } else {
        // The anchor is the top edge and y points up, hence the minus: pos 10, size 40, pivot 0.5
        // give -30.
        anchoredPosition.y = -pos - size * (1.0f - pivot.y);
    }
}

void RectTransform::ReadParts() const {
    const GameObject* go = gameObject();
    parts_.Read(*go);
    // parts() compares this version to decide when to read again.
    partsVersion_ = go->componentsVersion();
}

void RectTransform::Refresh() {
    RectTransform* parent = parentRect();
    // With no laid-out parent the cached values stay as they are.
    if (!parent || !parent->hasLayout_) return;
    glm::vec2 at, size;
    ComputeInParent(parent->rect_, at, size);
    const glm::vec3 s = transform()->localScale();
    const glm::vec2 scale = parent->screenScale_ * glm::vec2(s.x, s.y);
    // The pivot is mapped with the parent's scale alone, so this element's own scale grows it
    // around that point.
    ApplyLayout({-pivot * size, (glm::vec2(1.0f) - pivot) * size}, parent->LocalToScreen(at), scale);
}

}  // namespace engine::ui
