// LayoutGroup: the base of components that place their children (rows, columns, grids): inner
// padding, where the children sit when they do not fill the space, and the sizes layout reads of
// any element (LayoutElement first, then the element's own group or graphics). The layout pass
// calls ArrangeChildren after the group's own rectangle is known and before its children are laid
// out. Depends on RectTransform, LayoutElement and TextAnchor.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    static void Reflect(TypeBuilder<RectOffset>& b);
    // Along an axis: the total (left + right or top + bottom) and the near side (left or top).
    float total(int axis) const { return float(axis == 0 ? left + right : top + bottom); }
    float start(int axis) const { return float(axis == 0 ? left : top); }
};

class LayoutGroup : public Component {
public:
    static constexpr const char* kTypeName = "LayoutGroup";

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    static void Reflect(TypeBuilder<LayoutGroup>& b);

    // Places the active children that take part in layout inside `self`'s rectangle.
    virtual void ArrangeChildren(RectTransform& self) = 0;
    // The size the group wants along an axis, in its own units.
    virtual float PreferredSize(const RectTransform& self, int axis) const = 0;

    // The children that take part: active, with a RectTransform, not ignoring layout.
    static std::vector<RectTransform*> LayoutChildren(const RectTransform& self);
    // The same list into `out` (cleared first), so a pass can reuse one buffer.
    static void LayoutChildren(const RectTransform& self, std::vector<RectTransform*>& out);
    // Calls f(RectTransform&) for each of them in order, without building a list.
    template <class F>
    static void ForEachLayoutChild(const RectTransform& self, F&& f) {
        for (Transform* t : self.transform()->children()) {
            GameObject* go = t->gameObject();
            if (!go->activeSelf()) continue;
            auto* rt = go->GetComponent<RectTransform>();
            if (!rt) continue;
            if (const LayoutElement* le = rt->parts().element; le && le->enabled() && le->ignoreLayout)
                continue;
            f(*rt);
        }
    }

protected:
    // The last arranged children, kept so each pass reuses the buffer (arranging runs every frame).
    std::vector<RectTransform*> arranged_;
};

namespace LayoutUtility {
float GetMinSize(const RectTransform& rt, int axis);
float GetPreferredSize(const RectTransform& rt, int axis);
float GetFlexibleSize(const RectTransform& rt, int axis);
// The element's size now: its last laid-out size, or its size delta before any layout.
float GetCurrentSize(const RectTransform& rt, int axis);
}  // namespace LayoutUtility

}  // namespace engine::ui
