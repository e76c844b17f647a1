// Canvas: reference-resolution scaling and sorting.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace engine::ui {

namespace {
// Keeps one screen size shared by all canvases and derives from it how many pixels a canvas unit
// covers. The scale uses the settings of the topmost canvas in a hierarchy, while the sorting
// order comes from the nearest canvas that overrides it or is the root. Both are found by walking
// up the parents at each call, so no cached value has to be refreshed after a reparent. Enabling
// and disabling maintain a shared list, and a forced layout works through a snapshot of it, taking
// root canvases only.
glm::vec2 g_screen{540.0f, 960.0f};
}

void Canvas::Reflect(TypeBuilder<Canvas>& b) {
    b.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("expand", &Canvas::expand)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::SetScreenSize(glm::vec2 pixels) {
    // A minimised window reports zero; keep a usable size so nothing divides by it.
    g_screen = glm::max(pixels, glm::vec2(1.0f));
}

glm::vec2 Canvas::screenSize() {
    return g_screen;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Blending the logarithms lets opposite ratios cancel: with a width ratio of 2, a height ratio of
// 0.5 and match 0.5, the logs 1 and -1 meet at 0 and the scale is 1, where a plain average would
// give 1.25.
float Canvas::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match, bool expand) {
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    if (expand) return std::min(screen.x / reference.x, screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return ComputeScaleFactor(g_screen, root->referenceResolution, root->matchWidthOrHeight, root->expand);
}

// Recursion stops at the first canvas that overrides or is the root: below a root of order 0, a
// plain canvas inside an overriding one of order 10 gets 10.
int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c->effectiveSortingOrder();
    return sortingOrder;
}

void Canvas::ForceUpdateCanvases() {
    const std::vector<Canvas*> canvases = EnabledCanvases();  // a copy: layout may toggle canvases
    const bool holdHidden = !AnyLiveGroupIgnoresParents();
    // Tested again for each canvas, since laying out an earlier one may have switched this one
    // off.
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) LayOutCanvas(*c, holdHidden);
}

namespace {
std::vector<Canvas*>& EnabledList() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::EnabledCanvases() {
    return EnabledList();
}

void Canvas::OnEnable() {
    EnabledList().push_back(this);
}

void Canvas::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine::ui
