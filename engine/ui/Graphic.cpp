// Graphic: shared colour arithmetic.
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Flips y-up rectangles into draw-list pixels and combines a graphic's authored colour with its
// run-time tint and fade. On a screen 960 high, y from 100 to 300 becomes 660 to 860: the old top
// gives the new minimum.
ScreenRect ToDrawRect(const Rect& r, float screenHeight) {
    return {{r.min.x, screenHeight - r.max.y}, {r.max.x, screenHeight - r.min.y}};
}

void Graphic::Reflect(TypeBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

glm::vec4 Graphic::DrawColor() const {
    glm::vec4 c = color.ToVec4() * tint;
    c.a *= fadeAlpha;
    return c;
}

}  // namespace engine::ui
