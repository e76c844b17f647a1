// Text: measuring and emitting glyph runs.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIFonts.h"

namespace engine::ui {

// Measures and draws a label through one layout routine, fed by options built from the label's
// fields. Measuring uses the font size directly, with a box that has no height, so results are in
// canvas units; drawing uses the size scaled to the screen and keeps its layout between frames.
// With no font or no text, measuring gives 0 and drawing adds nothing.
void Text::Reflect(TypeBuilder<Text>& b) {
    b.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("outlineColor", &Text::outlineColor)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap);
}

std::shared_ptr<const Font> Text::GetFont() const {
    return UIFonts::Get(font);
}

TextLayoutOptions Text::Options(int pixelSize, glm::vec2 box) const {
    TextLayoutOptions o;
    o.pixelSize = Font::ClampPixelSize(pixelSize);
    o.maxWidth = wrap ? box.x : 0.0f;
    o.boxSize = box;
    const glm::vec2 f = AnchorFraction(alignment);
    // The fractions are 0, 0.5 or 1, so the thresholds sit between them: MiddleRight is 5, giving
    // x = (5 % 3) * 0.5 = 1 (Right) and y = (5 / 3) * 0.5 = 0.5 (Middle).
    o.horizontal = f.x < 0.25f   ? HorizontalAlign::Left
                   : f.x < 0.75f ? HorizontalAlign::Center
                                 : HorizontalAlign::Right;
    o.vertical = f.y < 0.25f   ? VerticalAlign::Top
                 : f.y < 0.75f ? VerticalAlign::Middle
                               : VerticalAlign::Bottom;
    o.lineSpacing = lineSpacing;
    return o;
}

float Text::preferredWidth() const {
    auto f = GetFont();
    if (!f || text.empty()) return 0.0f;
    // The zero box makes maxWidth 0, which turns wrapping off even when wrap is set.
    return LayOutText(f, text, Options(fontSize, glm::vec2(0.0f))).preferredWidth;
}

float Text::PreferredHeightFor(float width) const {
    auto f = GetFont();
    if (!f || text.empty()) return 0.0f;
    return LayOutText(f, text, Options(fontSize, glm::vec2(std::max(width, 0.0f), 0.0f))).size.y;
}

float Text::PreferredSize(int axis) const {
    if (axis == 0) return preferredWidth();
    const RectTransform* rt = rectTransform();
    // Height reads the current rectangle, so the width must be placed before axis 1 is asked for.
    return PreferredHeightFor(wrap && rt ? rt->rect().width() : 0.0f);
}

void Text::Emit(DrawList2D& out, const DrawContext& ctx) {
    if (text.empty()) return;
    auto f = GetFont();
    if (!f) return;
    const Rect r = ctx.rect.GetScreenRect();
    // Glyphs are rasterised at the size they cover on screen, so they stay sharp at any scale.
    const int pixels = std::max(1, int(std::lround(float(fontSize) * std::abs(ctx.rect.screenScale().y))));
    const glm::vec2 box = r.size();
    // Colours are not compared, since they go into the run below without a new layout. A fontSize
    // or scale change shows up through pixels: 40 at scale 1.5 gives 60.
    if (f != cachedFont_ || pixels != cachedPixels_ || box != cachedBox_ || text != cachedText_ ||
        alignment != cachedAlign_ || wrap != cachedWrap_ || lineSpacing != cachedSpacing_) {
        cached_ = LayOutText(f, text, Options(pixels, box));
        cachedFont_ = f;
        cachedPixels_ = pixels;
        cachedBox_ = box;
        cachedText_ = text;
        cachedAlign_ = alignment;
        cachedWrap_ = wrap;
        cachedSpacing_ = lineSpacing;
    }
    GlyphRunItem run;
    run.layout = cached_;
    // The rectangle has y up and the run y down: on a 1080 high screen, a top edge at 1000 becomes
    // 80.
    run.origin = {r.min.x, ctx.screenHeight - r.max.y};
    run.color = DrawColor();
    run.outlineColor = outlineColor.ToVec4();
    // The outline takes the same tint and fade alpha, so it does not outlast a faded label.
    run.outlineColor.a *= tint.a * fadeAlpha;
    out.AddText(std::move(run), ctx.alpha);
}

}  // namespace engine::ui
