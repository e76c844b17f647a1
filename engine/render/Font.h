// Font: one FreeType face with the per-size metrics the layout needs (advances, kerning, ascender)
// and glyph rasterisation for the atlas. Works without a GL context, so UI layout is measured
// headless. Depends on FreeType and FontLocator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontLocator.h"

namespace engine {

struct FontMetrics {
    float ascender = 0.0f;   // above the baseline, positive
    float descender = 0.0f;  // below the baseline, positive
    float lineHeight = 0.0f;
};

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // pen to the bitmap's left edge
    int top = 0;   // baseline up to the bitmap's top edge
    std::vector<uint8_t> coverage;  // width * height, rows top to bottom
};

class Font {
public:
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 256;

    // nullptr and an error line when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const FontFile& file);
    static std::shared_ptr<Font> Load(const std::string& path) { return Load(FontFile{path, 0}); }
    // The fontconfig CJK font; nullptr (with the locator's error line) when none is installed.
    static std::shared_ptr<Font> LoadDefault();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& GetPath() const { return path_; }
    uint32_t GetGlyphIndex(char32_t codepoint) const;  // 0 is the font's missing-glyph box
    bool HasGlyph(char32_t codepoint) const { return GetGlyphIndex(codepoint) != 0; }
    float GetAdvance(uint32_t glyph, int pixelSize) const;
    float GetKerning(uint32_t left, uint32_t right, int pixelSize) const;
    bool HasKerning() const;
    FontMetrics GetMetrics(int pixelSize) const;
    GlyphBitmap RenderGlyph(uint32_t glyph, int pixelSize) const;

    static int ClampPixelSize(int pixelSize);

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string path);
    void SelectSize(int pixelSize) const;

    std::unique_ptr<Impl> impl_;
    std::string path_;
    mutable int currentSize_ = 0;
    mutable std::unordered_map<uint64_t, float> advanceCache_;
    mutable std::unordered_map<char32_t, uint32_t> glyphIndexCache_;
};

}  // namespace engine
