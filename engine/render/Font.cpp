// Font: FreeType answers in 26.6 fixed point; we cache advances per (glyph, size) because layout asks
// for the same few hundred glyphs every frame and FT_Load_Glyph is the expensive part.
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Wraps one FreeType face: loading opens and checks it, and the queries turn its fixed-point
// answers into float pixels. The face holds a single active size, so the size-dependent methods
// clamp the requested size and go through SelectSize before they ask FreeType. The const queries
// still change that active size, the glyph slot and the caches without a lock, so one Font must
// not be queried from two threads at once.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        // The face goes before the library that made it; the null checks let this clean up after a
        // load that stopped half way.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font(std::unique_ptr<Impl> impl, std::string path) : impl_(std::move(impl)), path_(std::move(path)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const FontFile& file) {
    if (!file.IsValid()) {
        Log::Error("Font::Load: no font path given");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        Log::Error("Font::Load: FreeType failed to initialise");
        return nullptr;
    }
    if (FT_New_Face(impl->library, file.path.c_str(), file.faceIndex, &impl->face) != 0) {
        Log::Error("Font::Load: cannot open font " + file.path);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face)) {
        Log::Error("Font::Load: " + file.path + " is not a scalable font");
        return nullptr;
    }
    // The constructor is private, out of make_shared's reach.
    return std::shared_ptr<Font>(new Font(std::move(impl), file.path));
}

std::shared_ptr<Font> Font::LoadDefault() {
    FontFile file = FindCjkFont();
    return file.IsValid() ? Load(file) : nullptr;
}

int Font::ClampPixelSize(int pixelSize) { return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize); }

void Font::SelectSize(int pixelSize) const {
    if (pixelSize == currentSize_) return;
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

uint32_t Font::GetGlyphIndex(char32_t codepoint) const {
    auto it = glyphIndexCache_.find(codepoint);
    if (it != glyphIndexCache_.end()) return it->second;
    uint32_t index = FT_Get_Char_Index(impl_->face, codepoint);
    // A missing character is cached as 0 too, so it is looked up once.
    glyphIndexCache_.emplace(codepoint, index);
    return index;
}

float Font::GetAdvance(uint32_t glyph, int pixelSize) const {
    pixelSize = ClampPixelSize(pixelSize);
    // The clamped size is at most 256 and fits the low 16 bits: glyph 5 at 32 pixels gives 5 *
    // 65536 + 32 = 327712.
    uint64_t key = (static_cast<uint64_t>(glyph) << 16) | static_cast<uint64_t>(pixelSize);
    auto it = advanceCache_.find(key);
    if (it != advanceCache_.end()) return it->second;
    SelectSize(pixelSize);
    float advance = 0.0f;
    if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_DEFAULT) == 0)
        advance = static_cast<float>(impl_->face->glyph->advance.x) / 64.0f;
    // A glyph that fails to load is stored with advance 0 and not retried.
    advanceCache_.emplace(key, advance);
    return advance;
}

bool Font::HasKerning() const { return FT_HAS_KERNING(impl_->face); }

float Font::GetKerning(uint32_t left, uint32_t right, int pixelSize) const {
    if (!HasKerning() || left == 0 || right == 0) return 0.0f;
    SelectSize(ClampPixelSize(pixelSize));
    FT_Vector delta{};
    if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

FontMetrics Font::GetMetrics(int pixelSize) const {
    SelectSize(ClampPixelSize(pixelSize));
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    FontMetrics metrics;
    metrics.ascender = static_cast<float>(m.ascender) / 64.0f;
    // FreeType's descender is negative below the baseline: -320 / 64 is -5, returned as 5.
    metrics.descender = -static_cast<float>(m.descender) / 64.0f;
    metrics.lineHeight = static_cast<float>(m.height) / 64.0f;
    return metrics;
}

GlyphBitmap Font::RenderGlyph(uint32_t glyph, int pixelSize) const {
    SelectSize(ClampPixelSize(pixelSize));
    GlyphBitmap out;
    if (FT_Load_Glyph(impl_->face, glyph, FT_LOAD_RENDER) != 0) return out;
    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Anything but 8-bit grey, such as an embedded one-bit bitmap, yields an empty result.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // Source rows are pitch bytes apart, which can exceed the width, so the copy goes row by
        // row into packed storage.
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + out.width, out.coverage.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    return out;
}

}  // namespace engine
