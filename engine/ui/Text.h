// Text: a UI label: UTF-8 text (the game's are Chinese literals) in a font at a size in canvas
// units, a colour, an alignment in its rectangle, an optional outline, wrapping at the rectangle's
// width. Preferred width and height are measured with the same layout the renderer draws, so
// layout groups and content fitters size labels to their text. Depends on Graphic, TextLayout and
// UIFonts.
#pragma once

#include <memory>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class Text : public Graphic {
public:
    static constexpr const char* kTypeName = "Text";

    std::string text;
    std::string font;  // empty: the installed CJK font
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color outlineColor = Color::Clear();  // alpha 0: no outline
    float lineSpacing = 1.0f;
    bool wrap = true;  // wrap at the rectangle's width; off: one line per explicit break

    static void Reflect(TypeBuilder<Text>& b);

    void SetText(std::string value) { text = std::move(value); }
    // The font in use, or null when none could be loaded.
    std::shared_ptr<const Font> GetFont() const;

    // Width of the widest line unwrapped, in canvas units.
    float preferredWidth() const;
    // Height of the text wrapped at `width` canvas units (0 or less: unwrapped).
    float PreferredHeightFor(float width) const;
    float PreferredSize(int axis) const override;

    void Emit(DrawList2D& out, const DrawContext& ctx) override;

    // The layout drawn last frame, in pixels (tests read line counts and widths from it).
    const TextLayout& lastLayout() const { return cached_; }

private:
    TextLayoutOptions Options(int pixelSize, glm::vec2 box) const;

    // The layout is rebuilt only when what it depends on changes: most labels stay still.
    TextLayout cached_;
    std::string cachedText_;
    std::shared_ptr<const Font> cachedFont_;
    int cachedPixels_ = -1;
    glm::vec2 cachedBox_{-1.0f};
    TextAnchor cachedAlign_ = TextAnchor::UpperLeft;
    bool cachedWrap_ = true;
    float cachedSpacing_ = 1.0f;
};

}  // namespace engine::ui
