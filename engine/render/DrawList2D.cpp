// DrawList2D: clips are stored once in a table and items refer to them by index, so a scroll view
// with a hundred children does not copy its rectangle a hundred times.
#include "engine/render/DrawList2D.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Collects quads and glyph runs in drawing order and stamps them with an index into a shared clip
// table. Pushing a clip stores its intersection with the current one, so the top of the stack
// already stands for the whole nesting; with an empty stack the index is -1. Popping shortens the
// stack and leaves the table alone, because items added earlier still refer to its entries.
ScreenRect IntersectRects(const ScreenRect& a, const ScreenRect& b) {
    ScreenRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    // Rectangles that do not overlap collapse to zero size instead of a negative width or height.
    if (r.IsEmpty()) r.max = r.min;
    return r;
}

void DrawList2D::AddQuad(const QuadItem& quad, float alpha) {
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.quad = quad;
    item.quad.fillAmount = std::clamp(quad.fillAmount, 0.0f, 1.0f);
    item.alpha = std::clamp(alpha, 0.0f, 1.0f);
    item.clip = clipStack_.empty() ? -1 : clipStack_.back();
    items_.push_back(std::move(item));
}

void DrawList2D::AddText(GlyphRunItem run, float alpha) {
    DrawItem item;
    item.kind = DrawItem::Kind::GlyphRun;
    item.text = std::move(run);
    item.alpha = std::clamp(alpha, 0.0f, 1.0f);
    item.clip = clipStack_.empty() ? -1 : clipStack_.back();
    items_.push_back(std::move(item));
}

void DrawList2D::PushClip(const ScreenRect& rect) {
    ScreenRect clip = clipStack_.empty() ? rect : IntersectRects(clips_[clipStack_.back()], rect);
    clips_.push_back(clip);
    clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
}

void DrawList2D::PopClip() {
    if (clipStack_.empty()) {
        Log::Warning("DrawList2D::PopClip without a matching PushClip; ignored");
        return;
    }
    clipStack_.pop_back();
}

void DrawList2D::Clear() {
    items_.clear();
    clips_.clear();
    clipStack_.clear();
}

void DrawList2D::Append(const DrawList2D& other) {
    const int base = static_cast<int>(clips_.size());
    clips_.insert(clips_.end(), other.clips_.begin(), other.clips_.end());
    for (DrawItem item : other.items_) {
        // With 3 clips already here, an appended item's clip 1 becomes 4; -1 stays unclipped.
        if (item.clip >= 0) item.clip += base;
        items_.push_back(std::move(item));
    }
}

}  // namespace engine
