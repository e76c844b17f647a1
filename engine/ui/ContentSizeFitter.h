// ContentSizeFitter: sizes its own element to what its content wants (a scroll view's content to
// its rows, a label to its text), along each axis independently. Depends on LayoutGroup (sizes).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

class RectTransform;

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
    static constexpr const char* kTypeName = "ContentSizeFitter";

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static void Reflect(TypeBuilder<ContentSizeFitter>& b);

    FitMode fit(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
    // Sets the element's size along `axis` when that axis is fitted; the layout pass calls it.
    void Fit(RectTransform& rt, int axis) const;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::FitMode> {
    static constexpr bool kDefined = true;
    using F = engine::ui::FitMode;
    static constexpr std::pair<F, const char*> kValues[] = {
        {F::Unconstrained, "Unconstrained"}, {F::MinSize, "MinSize"}, {F::PreferredSize, "PreferredSize"}};
};
