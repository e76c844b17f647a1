// DrawList2D: the UI layer's screen-space commands for one frame, drawn after the 3D pass in the
// order they were added: coloured or textured quads with UV rectangles, filled images (horizontal
// or radial fill amount), glyph runs from a TextLayout, an alpha per item, and clip rectangles.
// Coordinates are drawable pixels, origin top-left, y down. Depends on TextLayout and RenderId.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderId.h"
#include "engine/render/TextLayout.h"

namespace engine {

struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
};

ScreenRect IntersectRects(const ScreenRect& a, const ScreenRect& b);

enum class FillMethod { None, Horizontal, Radial360 };

struct QuadItem {
    ScreenRect rect;
    ScreenRect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
    TextureId texture;  // invalid: plain colour
    glm::vec4 color{1.0f};
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1; horizontal fills from the left, radial clockwise from the top
};

struct GlyphRunItem {
    TextLayout layout;
    glm::vec2 origin{0.0f};  // top-left of the layout box
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f};  // alpha 0: no outline
};

struct DrawItem {
    enum class Kind { Quad, GlyphRun } kind = Kind::Quad;
    QuadItem quad;
    GlyphRunItem text;
    float alpha = 1.0f;
    int clip = -1;  // index into the clip table; -1 draws unclipped
};

class DrawList2D {
public:
    void AddQuad(const QuadItem& quad, float alpha = 1.0f);
    void AddText(GlyphRunItem run, float alpha = 1.0f);
    // Clips nest: a pushed rectangle is intersected with the current one.
    void PushClip(const ScreenRect& rect);
    void PopClip();
    void Clear();

    const std::vector<DrawItem>& GetItems() const { return items_; }
    const std::vector<ScreenRect>& GetClips() const { return clips_; }
    bool IsEmpty() const { return items_.empty(); }
    void Append(const DrawList2D& other);

private:
    std::vector<DrawItem> items_;
    std::vector<ScreenRect> clips_;
    std::vector<int> clipStack_;
};

}  // namespace engine
