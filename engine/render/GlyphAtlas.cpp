// GlyphAtlas: shelf packing is enough here: the UI uses a handful of sizes, so glyph heights per
// shelf are close and the waste is small; starting over when full keeps memory fixed on a phone.
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Serves glyph bitmaps from one square single-channel image, rasterising each glyph and size once.
// GetGlyph answers from the map if it can; on a miss it renders through the font, asks Place for
// room on the current shelf, copies the coverage in and widens the changed-row range that
// TakeDirtyRows later hands over. When Place finds no room, Clear wipes image, map and shelves and
// raises the generation, so origins and references obtained earlier must be fetched again.
GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font, int side)
    : font_(std::move(font)), side_(std::clamp(side, 64, 4096)) {
    pixels_.assign(static_cast<size_t>(side_) * side_, 0);
}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // The whole image counts as changed, because the wiped texels differ from what was uploaded
    // before.
    dirtyFirst_ = 0;
    dirtyLast_ = side_;
    ++generation_;
}

// Finds a padded cell and writes its inner corner to `at` only on success. With side 1024 and
// shelfX_ 1010, a 20 x 30 glyph needs a 26 x 36 cell; 1036 passes the edge, so a new shelf opens
// below the tallest cell of the old one.
bool GlyphAtlas::Place(glm::ivec2 size, glm::ivec2& at) {
    const int w = size.x + 2 * kPadding, h = size.y + 2 * kPadding;
    if (w > side_ || h > side_) return false;
    if (shelfX_ + w > side_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > side_) return false;
    at = {shelfX_ + kPadding, shelfY_ + kPadding};
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const AtlasGlyph& GlyphAtlas::GetGlyph(uint32_t glyph, int pixelSize) {
    pixelSize = Font::ClampPixelSize(pixelSize);
    // The size fills the low 16 bits and the glyph sits above it: glyph 65 at size 32 gives 65 *
    // 65536 + 32 = 4259872.
    const uint64_t key = (static_cast<uint64_t>(glyph) << 16) | static_cast<uint64_t>(pixelSize);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;

    GlyphBitmap bitmap = font_->RenderGlyph(glyph, pixelSize);
    AtlasGlyph entry;
    entry.bearing = {bitmap.left, bitmap.top};
    if (bitmap.width > 0 && bitmap.height > 0) {
        glm::ivec2 at;
        if (!Place({bitmap.width, bitmap.height}, at)) {
            Log::Warning("GlyphAtlas: atlas full, starting over");
            Clear();
            if (!Place({bitmap.width, bitmap.height}, at)) {
                Log::Warning("GlyphAtlas: glyph larger than the atlas, drawn blank");
                // The blank entry is cached, so asking again for the same oversized glyph does not
                // wipe the atlas each time.
                return glyphs_.emplace(key, entry).first->second;
            }
        }
        entry.origin = at;
        entry.size = {bitmap.width, bitmap.height};
        for (int y = 0; y < bitmap.height; ++y)
            std::copy_n(bitmap.coverage.begin() + static_cast<ptrdiff_t>(y) * bitmap.width, bitmap.width,
                        pixels_.begin() + static_cast<ptrdiff_t>(at.y + y) * side_ + at.x);
        // An empty range is replaced, not merged; taking the minimum with its 0 would stretch
        // every upload to the top row.
        if (dirtyFirst_ == dirtyLast_) {
            dirtyFirst_ = at.y;
            dirtyLast_ = at.y + bitmap.height;
        } else {
            dirtyFirst_ = std::min(dirtyFirst_, at.y);
            dirtyLast_ = std::max(dirtyLast_, at.y + bitmap.height);
        }
    }
    return glyphs_.emplace(key, entry).first->second;
}

std::pair<int, int> GlyphAtlas::TakeDirtyRows() {
    auto rows = std::make_pair(dirtyFirst_, dirtyLast_);
    dirtyFirst_ = dirtyLast_ = 0;
    return rows;
}

}  // namespace engine
