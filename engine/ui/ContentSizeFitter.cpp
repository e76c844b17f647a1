// ContentSizeFitter: one axis at a time.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Resizes an element along one axis to the minimum or preferred size that LayoutUtility measures
// for it, as chosen by that axis's fit mode.
void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& b) {
    b.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit(RectTransform& rt, int axis) const {
    const FitMode mode = fit(axis);
    // Returning before any measuring leaves the size of an unfitted axis as it was.
    if (mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine::ui
