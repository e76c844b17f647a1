// UIParts: one pass over an object's components.
#include "engine/ui/UIParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {

// Rebuilds an object's UI part cache from nothing, so a component that was removed or destroyed
// since the last read leaves no stale pointer behind. The pointers stored are borrowed from the
// object's component list.
void UIParts::Read(const GameObject& go) {
    fitter = nullptr;
    group = nullptr;
    element = nullptr;
    canvas = nullptr;
    mask = nullptr;
    groups.clear();
    graphics.clear();
    for (const auto& c : go.components()) {
        if (c->isDestroyed()) continue;
        Component* raw = c.get();
        // The null test lets the first live match win: of two fitters, the second is ignored.
        // Groups and graphics below collect every match instead.
        if (!fitter) fitter = ComponentCast<ContentSizeFitter>(raw);
        if (!group) group = ComponentCast<LayoutGroup>(raw);
        if (!element) element = ComponentCast<LayoutElement>(raw);
        if (!canvas) canvas = ComponentCast<Canvas>(raw);
        if (!mask) mask = ComponentCast<RectMask2D>(raw);
        if (auto* g = ComponentCast<CanvasGroup>(raw)) groups.push_back(g);
        if (auto* g = ComponentCast<Graphic>(raw)) graphics.push_back(g);
    }
}

}  // namespace engine::ui
