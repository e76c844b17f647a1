// TextLayout: measures and places UTF-8 text at a pixel size: advances, kerning, explicit line
// breaks, greedy wrapping to a width (at spaces, or between any two Chinese characters), and
// alignment in a box. CPU only, so the UI measures text headless. Depends on Font and Utf8.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Font.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextLayoutOptions {
    int pixelSize = 32;
    float maxWidth = 0.0f;     // 0 or less: no wrapping
    glm::vec2 boxSize{0.0f};   // alignment box; a zero side takes the text's own extent
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    float lineSpacing = 1.0f;  // times the font's line height
};

struct PlacedGlyph {
    uint32_t glyph = 0;
    char32_t codepoint = 0;
    glm::vec2 pen{0.0f};  // left end of the baseline, box coordinates, y down
};

struct TextLine {
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float width = 0.0f;
    float baseline = 0.0f;
};

struct TextLayout {
    std::shared_ptr<const Font> font;
    int pixelSize = 0;
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};         // widest line by the lines' total height
    float preferredWidth = 0.0f;  // width the text wants with no wrapping
};

// A null font gives an empty layout and an error line.
TextLayout LayOutText(std::shared_ptr<const Font> font, std::string_view text, const TextLayoutOptions& options);
float MeasureTextWidth(const Font& font, std::string_view text, int pixelSize);

bool IsCjkCodepoint(char32_t cp);

}  // namespace engine
