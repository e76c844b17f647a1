// RectTransform: the UI placement that sits beside an object's Transform: anchors in the parent's
// rectangle, a pivot, a position from the anchors and a size delta. The layout pass (UILayout)
// caches the computed rectangle in screen pixels, so hit-testing and drawing read it without
// recomputing. Coordinates: canvas units and screen pixels both have the origin at the bottom-left
// and y up, the convention of engine/input. Rotation is not applied; localScale of the Transform
// scales the subtree around the pivot (the panel animations use it). Depends on Component and GLM.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/LayoutHold.h"
#include "engine/ui/UIParts.h"

namespace engine::ui {

class Canvas;

// An axis-aligned rectangle; min is the bottom-left corner.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    static Rect Intersect(const Rect& a, const Rect& b);
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";

    // Editor fields, as in content files.
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    static void Reflect(TypeBuilder<RectTransform>& b);

    // A new active object with a RectTransform, under `parent` when given.
    static RectTransform* Create(std::string name, RectTransform* parent = nullptr);

    // The rectangle relative to the pivot, in this element's own units (as of the last layout).
    const Rect& rect() const { return rect_; }
    // Where the last layout put this element, in screen pixels and in canvas units.
    Rect GetScreenRect() const;
    Rect GetCanvasRect() const;
    // Local point (relative to the pivot) to screen pixels and back.
    glm::vec2 LocalToScreen(glm::vec2 local) const { return screenPivot_ + screenScale_ * local; }
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    // Screen pixels per local unit along each axis, the canvas scale times every scale above.
    glm::vec2 screenScale() const { return screenScale_; }
    bool hasLayout() const { return hasLayout_; }

    // The nearest RectTransform above this one, or null.
    RectTransform* parentRect() const;
    // The root canvas of this element (the topmost Canvas above it), or null.
    Canvas* rootCanvas() const;

    // Resizes along one axis (0: x, 1: y) keeping the anchors: sizeDelta absorbs the difference.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Layout groups place children by the parent's top-left corner: anchors there, `pos` from the
    // parent's left (x) or top (y) edge to the child's near edge, `size` its extent.
    void SetInsetAndSizeFromParentEdge(int axis, float pos, float size);

    // Recomputes this element alone from its parent's cached layout (after moving it in between
    // layout passes, as a scroll view does); children keep their cached values until the next pass.
    void Refresh();

    // The layout pass's side (inline: it runs for every shown element every frame).
    glm::vec2 screenPivot() const { return screenPivot_; }
    void ApplyLayout(const Rect& localRect, glm::vec2 screenPivot, glm::vec2 screenScale) {
        rect_ = localRect;
        screenPivot_ = screenPivot;
        screenScale_ = screenScale;
        hasLayout_ = true;
    }
    // This element's rectangle computed from a parent rectangle (parent-local units): the position
    // of the pivot and the size.
    void ComputeInParent(const Rect& parent, glm::vec2& pivotInParent, glm::vec2& size) const {
        const glm::vec2 ps = parent.size();
        const glm::vec2 a0 = parent.min + anchorMin * ps;
        const glm::vec2 a1 = parent.min + anchorMax * ps;
        size = (a1 - a0) + sizeDelta;
        pivotInParent = a0 + (a1 - a0) * pivot + anchoredPosition;
    }
    // Whether the last layout pass that reached this element held it with everything below it
    // (hidden and settled, see LayoutHold.h): their rectangles are those of an earlier pass.
    bool layoutHeld() const { return hold_.held; }
    // The layout pass's record for holding this element.
    LayoutHold& layoutHold() { return hold_; }

    // The UI components on this element's object, read again only after its component list changed.
    const UIParts& parts() const {
        if (partsVersion_ != gameObject()->componentsVersion()) ReadParts();
        return parts_;
    }

private:
    void ReadParts() const;

    Rect rect_;
    glm::vec2 screenPivot_{0.0f};
    glm::vec2 screenScale_{1.0f};
    bool hasLayout_ = false;
    LayoutHold hold_;
    mutable UIParts parts_;
    mutable uint64_t partsVersion_ = 0;  // versions start at 1: nothing read yet
};

}  // namespace engine::ui
