// GlyphAtlas: rasterises glyphs of one font on demand into a single-channel atlas (shelf packing)
// and remembers which rows changed, so the GL server uploads only those. CPU only; the GL server
// owns the texture. Depends on Font.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Font.h"

namespace engine {

struct AtlasGlyph {
    glm::ivec2 origin{0};  // top-left texel in the atlas
    glm::ivec2 size{0};    // 0 x 0 for blank glyphs such as spaces
    glm::ivec2 bearing{0}; // pen to the bitmap's left edge; baseline up to its top edge
};

class GlyphAtlas {
public:
    // Room around each glyph so outline sampling and filtering never bleed into a neighbour.
    static constexpr int kPadding = 3;

    explicit GlyphAtlas(std::shared_ptr<const Font> font, int side = 1024);

    const Font& GetFont() const { return *font_; }
    const std::shared_ptr<const Font>& GetFontPointer() const { return font_; }
    int GetSide() const { return side_; }
    const std::vector<uint8_t>& GetPixels() const { return pixels_; }

    // Always returns a glyph: when the atlas is full it starts over (logged) and the generation
    // changes, telling callers that glyphs fetched earlier are stale.
    const AtlasGlyph& GetGlyph(uint32_t glyph, int pixelSize);
    uint32_t GetGeneration() const { return generation_; }
    size_t GetGlyphCount() const { return glyphs_.size(); }

    // Rows [first, last) changed since the last TakeDirtyRows; empty when first == last.
    std::pair<int, int> TakeDirtyRows();

private:
    bool Place(glm::ivec2 size, glm::ivec2& at);
    void Clear();

    std::shared_ptr<const Font> font_;
    int side_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyFirst_ = 0, dirtyLast_ = 0;
    uint32_t generation_ = 1;
};

}  // namespace engine
