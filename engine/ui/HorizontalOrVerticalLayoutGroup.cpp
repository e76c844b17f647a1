// HorizontalOrVerticalLayoutGroup: one pass along the main axis, one across.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace engine::ui {

// Lines children up along one main axis and sizes and aligns each of them separately on the other.
// Arranging first gathers the main-axis sizes, then hands out spare room or shrinks the children
// to fit, and finally places them with a running position. Whether the group controls an axis
// decides if a child's preferred or current size is used there, for measuring and arranging alike.
// The working arrays are members that are reset at each use, so the passes can reuse their
// storage.
void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& b) {
    b.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
    return controls(axis) ? LayoutUtility::GetPreferredSize(child, axis)
                          : LayoutUtility::GetCurrentSize(child, axis);
}

// Along the main axis sizes add up, with a gap between neighbours; across it the largest child
// decides. Children of 30 and 50 with spacing 10 want 90 along and 50 across, plus padding.
float HorizontalOrVerticalLayoutGroup::PreferredSize(const RectTransform& self, int axis) const {
    float total = 0.0f;
    size_t count = 0;
    ForEachLayoutChild(self, [&](const RectTransform& c) {
        const float s = ChildSize(c, axis);
        total = axis == mainAxis_ ? total + s : std::max(total, s);
        ++count;
    });
    if (axis == mainAxis_ && count > 1) total += spacing * float(count - 1);
    return total + padding.total(axis);
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(RectTransform& self) {
    LayoutChildren(self, arranged_);
    const std::vector<RectTransform*>& children = arranged_;
    if (children.empty()) return;
    const int a = mainAxis_, c = 1 - mainAxis_;
    const glm::vec2 inner = self.rect().size() - glm::vec2(padding.total(0), padding.total(1));
    const glm::vec2 align = AnchorFraction(childAlignment);  // y: 0 top .. 1 bottom

    // Main axis: sizes, then the spare room.
    std::vector<float>& size = size_;
    size.assign(children.size(), 0.0f);
    float total = spacing * float(children.size() - 1);
    for (size_t i = 0; i < children.size(); ++i) {
        size[i] = ChildSize(*children[i], a);
        total += size[i];
    }
    float spare = inner[a] - total;
    std::vector<float>& cellExtra = cellExtra_;
    cellExtra.assign(children.size(), 0.0f);
    if (spare > 0.0f) {
        std::vector<float>& flex = flex_;
        flex.assign(children.size(), 0.0f);
        float flexSum = 0.0f;
        for (size_t i = 0; i < children.size(); ++i) {
            flex[i] = controls(a) ? LayoutUtility::GetFlexibleSize(*children[i], a) : 0.0f;
            // Expanding gives every child a weight of at least 1, so children with no flexible
            // size of their own still take a share.
            if (expands(a)) flex[i] = std::max(flex[i], 1.0f);
            flexSum += flex[i];
        }
        if (flexSum > 0.0f) {
            for (size_t i = 0; i < children.size(); ++i) {
                // Shares follow the weights: spare room of 60 with weights 1 and 2 splits into 20
                // and 40.
                const float share = spare * flex[i] / flexSum;
                // A group that does not size its children only spreads them out.
                if (controls(a)) {
                    size[i] += share;
                } else {
                    cellExtra[i] = share;
                }
            }
            // All of it has been handed out; a remainder here would shift the whole row by the
            // alignment as well.
            spare = 0.0f;
        }
    } else if (spare < 0.0f && controls(a)) {
        // Too little room: shrink towards the minimum sizes, in proportion to what each can give.
        float give = 0.0f;
        for (size_t i = 0; i < children.size(); ++i)
            give += size[i] - LayoutUtility::GetMinSize(*children[i], a);
        if (give > 0.0f) {
            // Sizes 100 and 60 with minimums of 50 in a room of 120, without spacing, are 40 over
            // and can give 60, so each gives two thirds of its slack: about 66.7 and 53.3. The cap
            // at 1 stops the shrinking at the minimums, and any excess overflows.
            const float f = std::min(1.0f, -spare / give);
            for (size_t i = 0; i < children.size(); ++i)
                size[i] -= (size[i] - LayoutUtility::GetMinSize(*children[i], a)) * f;
        }
        spare = 0.0f;
    }
    // Only room that no child took moves the start; when uncontrolled children overflow, the first
    // one still begins at the padding.
    float pos = padding.start(a) + std::max(spare, 0.0f) * align[a];
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        const float cell = size[i] + cellExtra[i];
        // The child keeps its size and is aligned inside its wider cell, while the position
        // advances by the full cell.
        child.SetInsetAndSizeFromParentEdge(a, pos + cellExtra[i] * align[a], size[i]);
        pos += cell + spacing;

        // Cross axis.
        float s = LayoutUtility::GetCurrentSize(child, c);
        // A controlled child fills the inner size when expanding, otherwise takes its preferred
        // size; an uncontrolled one keeps its current size and is only aligned.
        if (controls(c)) s = expands(c) ? inner[c] : LayoutUtility::GetPreferredSize(child, c);
        child.SetInsetAndSizeFromParentEdge(c, padding.start(c) + (inner[c] - s) * align[c], s);
    }
}

}  // namespace engine::ui
