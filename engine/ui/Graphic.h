// Graphic: the base of everything the UI draws (images, texts): a colour, whether it catches the
// pointer, and the tint and fade that selectables and toggles apply at run time without touching
// the authored colour. Depends on RectTransform, Color and DrawList2D.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct DrawContext {
    const RectTransform& rect;
    float alpha = 1.0f;         // canvas groups, multiplied
    float screenHeight = 0.0f;  // to flip into the draw list's y-down pixels
};

// Screen rectangle (y up) to draw-list pixels (y down).
ScreenRect ToDrawRect(const Rect& r, float screenHeight);

class Graphic : public Component {
public:
    static constexpr const char* kTypeName = "Graphic";

    Color color = Color::White();
    bool raycastTarget = true;

    // Run-time state, not authored.
    glm::vec4 tint{1.0f};    // a selectable's colour for its state
    float fadeAlpha = 1.0f;  // a toggle's check mark fades with it

    static void Reflect(TypeBuilder<Graphic>& b);

    RectTransform* rectTransform() const;
    glm::vec4 DrawColor() const;
    virtual void Emit(DrawList2D& out, const DrawContext& ctx) = 0;
    // The size it wants in canvas units along an axis (0: x, 1: y); negative when it has none.
    virtual float PreferredSize(int axis) const { return -1.0f; }
};

}  // namespace engine::ui
