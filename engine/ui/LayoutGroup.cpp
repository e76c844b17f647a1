// LayoutGroup: shared child lists and the size queries.
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

// Gathers the children that take part in layout and answers what size an element wants. Each query
// takes axis 0 for width or 1 for height and reads the element's parts, with an enabled
// LayoutElement taking precedence. Preferred size builds on the minimum and may pass the question
// on to the element's own group and graphics.
void RectOffset::Reflect(TypeBuilder<RectOffset>& b) {
    b.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& b) {
    b.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self) {
    std::vector<RectTransform*> out;
    LayoutChildren(self, out);
    return out;
}

void LayoutGroup::LayoutChildren(const RectTransform& self, std::vector<RectTransform*>& out) {
    out.clear();
    ForEachLayoutChild(self, [&](RectTransform& rt) { out.push_back(&rt); });
}

namespace LayoutUtility {

namespace {
const LayoutElement* ElementOf(const RectTransform& rt) {
    // A disabled LayoutElement counts as absent, so none of its sizes apply.
    auto* le = rt.parts().element;
    return le && le->enabled() ? le : nullptr;
}
}  // namespace

float GetMinSize(const RectTransform& rt, int axis) {
    const LayoutElement* le = ElementOf(rt);
    return le && le->min(axis) >= 0.0f ? le->min(axis) : 0.0f;
}

float GetPreferredSize(const RectTransform& rt, int axis) {
    const float min = GetMinSize(rt, axis);
    const LayoutElement* le = ElementOf(rt);
    // A preferred size that is set, zero included, overrides group and graphics but not the
    // minimum: minimum 50 with preferred 30 gives 50.
    if (le && le->preferred(axis) >= 0.0f) return std::max(min, le->preferred(axis));
    float best = 0.0f;
    const UIParts& parts = rt.parts();
    if (LayoutGroup* g = parts.group; g && g->enabled()) best = std::max(best, g->PreferredSize(rt, axis));
    // The largest request wins: a group asking 80 and a graphic asking 120 give 120.
    for (Graphic* gr : parts.graphics)
        if (gr->enabled()) best = std::max(best, gr->PreferredSize(axis));
    return std::max(min, best);
}

float GetFlexibleSize(const RectTransform& rt, int axis) {
    const LayoutElement* le = ElementOf(rt);
    return le && le->flexible(axis) >= 0.0f ? le->flexible(axis) : 0.0f;
}

float GetCurrentSize(const RectTransform& rt, int axis) {
    // Before the first layout rect() is still zero-sized, so sizeDelta stands in for it.
    return rt.hasLayout() ? rt.rect().size()[axis] : rt.sizeDelta[axis];
}

}  // namespace LayoutUtility

}  // namespace engine::ui
