// TextLayout: greedy line filling. Chinese has no spaces, so every gap next to a CJK character is a
// break opportunity; Latin words only break at spaces unless a single word is wider than the line.
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

// Lays text out in two passes. SplitParagraphs decodes it into one run per paragraph, LayOutText
// cuts each run into pending lines with LineBuilder's widths, and a second pass places the glyphs.
// Alignment has to wait for that second pass, because the widest line and the line count may set
// the box. MeasureTextWidth shares the splitting and the widths, so it agrees with preferredWidth
// for the same font, text and size.
bool IsCjkCodepoint(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

namespace {

// U+3000, the ideographic space, also counts as CJK; listing it here lets it be trimmed at a
// wrapped line's end.
bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

// One paragraph; both vectors have the same length, and an index names the same character in each.
struct Run {
    std::vector<char32_t> codepoints;
    std::vector<uint32_t> glyphs;
};

class LineBuilder {
public:
    LineBuilder(const Font& font, int size) : font_(font), size_(size) {}

    // Kerning applies only between neighbours on the same line, so a glyph's advance depends on
    // where its line starts.
    float Advance(const Run& run, size_t i, size_t lineStart) const {
        float w = font_.GetAdvance(run.glyphs[i], size_);
        if (i > lineStart) w += font_.GetKerning(run.glyphs[i - 1], run.glyphs[i], size_);
        return w;
    }

    float Width(const Run& run, size_t begin, size_t end) const {
        float w = 0.0f;
        for (size_t i = begin; i < end; ++i) w += Advance(run, i, begin);
        return w;
    }

private:
    const Font& font_;
    int size_;
};

// There is always at least one run: empty text gives one empty run, and "a\n" gives "a" and an
// empty one. Dropping \r makes \r\n a single break.
std::vector<Run> SplitParagraphs(const Font& font, std::string_view text) {
    std::vector<Run> runs(1);
    for (char32_t cp : DecodeUtf8(text)) {
        if (cp == U'\n') {
            runs.emplace_back();
            continue;
        }
        if (cp == U'\r') continue;
        // Replaced before the glyph lookup, so a tab takes the glyph and width of a space.
        if (cp == U'\t') cp = U' ';
        runs.back().codepoints.push_back(cp);
        runs.back().glyphs.push_back(font.GetGlyphIndex(cp));
    }
    return runs;
}

}  // namespace

float MeasureTextWidth(const Font& font, std::string_view text, int pixelSize) {
    pixelSize = Font::ClampPixelSize(pixelSize);
    LineBuilder builder(font, pixelSize);
    float widest = 0.0f;
    for (const Run& run : SplitParagraphs(font, text))
        widest = std::max(widest, builder.Width(run, 0, run.codepoints.size()));
    return widest;
}

TextLayout LayOutText(std::shared_ptr<const Font> font, std::string_view text, const TextLayoutOptions& options) {
    TextLayout layout;
    if (!font) {
        Log::Error("LayOutText: no font; the text is not laid out");
        return layout;
    }
    const int size = Font::ClampPixelSize(options.pixelSize);
    layout.font = font;
    layout.pixelSize = size;
    const LineBuilder builder(*font, size);
    const FontMetrics metrics = font->GetMetrics(size);
    const float lineStep = metrics.lineHeight * std::max(options.lineSpacing, 0.0f);
    const bool wrap = options.maxWidth > 0.0f;

    // Points into runs, which must stay alive and unmoved until the glyphs are placed.
    struct Pending {
        const Run* run;
        size_t begin, end;
        float width;
    };
    std::vector<Pending> pending;
    const std::vector<Run> runs = SplitParagraphs(*font, text);
    for (const Run& run : runs) {
        const size_t n = run.codepoints.size();
        layout.preferredWidth = std::max(layout.preferredWidth, builder.Width(run, 0, n));
        size_t lineStart = 0;
        // A blank paragraph still takes up a line of height.
        if (n == 0) pending.push_back({&run, 0, 0, 0.0f});
        while (lineStart < n) {
            float width = 0.0f;
            size_t breakAt = lineStart;  // next line's start if we break at the last opportunity
            size_t j = lineStart;
            for (; j < n; ++j) {
                float w = builder.Advance(run, j, lineStart);
                // The j > lineStart test puts at least one character on each line, so the loop
                // advances however narrow maxWidth is.
                bool overflow = wrap && width + w > options.maxWidth && j > lineStart;
                // A space may hang past the edge instead of starting the next line.
                if (overflow && !IsSpace(run.codepoints[j])) break;
                width += w;
                char32_t cp = run.codepoints[j];
                if (IsSpace(cp) || IsCjkCodepoint(cp) || (j + 1 < n && IsCjkCodepoint(run.codepoints[j + 1])))
                    breakAt = j + 1;
            }
            // With glyphs 10 wide, no kerning and maxWidth 35, "ab cd" overflows at c; breakAt is
            // 3, so the line ends after the space and trimming leaves "ab", 20 wide. Without a
            // break opportunity the word is cut at j.
            size_t end = j == n ? n : (breakAt > lineStart ? breakAt : j);
            size_t visibleEnd = end;
            while (visibleEnd > lineStart && IsSpace(run.codepoints[visibleEnd - 1])) --visibleEnd;
            if (j == n) visibleEnd = n;  // the last line keeps its spaces: they were asked for
            pending.push_back({&run, lineStart, visibleEnd, builder.Width(run, lineStart, visibleEnd)});
            lineStart = end;
            while (lineStart < n && IsSpace(run.codepoints[lineStart]) && end != n) ++lineStart;
        }
    }

    float widest = 0.0f;
    for (const Pending& p : pending) widest = std::max(widest, p.width);
    // The first line needs only ascender plus descender, and each further line adds a step: 20 + 5
    // with two steps of 30 is 85.
    const float textHeight = pending.empty() ? 0.0f : metrics.ascender + metrics.descender +
                                                          lineStep * static_cast<float>(pending.size() - 1);
    layout.size = {widest, textHeight};
    const float boxWidth = options.boxSize.x > 0.0f ? options.boxSize.x : wrap ? options.maxWidth : widest;
    const float boxHeight = options.boxSize.y > 0.0f ? options.boxSize.y : textHeight;
    const float alignV = options.vertical == VerticalAlign::Top ? 0.0f
                         : options.vertical == VerticalAlign::Middle ? 0.5f
                                                                      : 1.0f;
    const float alignH = options.horizontal == HorizontalAlign::Left ? 0.0f
                         : options.horizontal == HorizontalAlign::Center ? 0.5f
                                                                          : 1.0f;
    // Negative when the text is taller than the box, so centred text then overflows equally at top
    // and bottom.
    const float top = (boxHeight - textHeight) * alignV;

    for (size_t li = 0; li < pending.size(); ++li) {
        const Pending& p = pending[li];
        TextLine line;
        line.firstGlyph = layout.glyphs.size();
        line.width = p.width;
        line.baseline = top + metrics.ascender + lineStep * static_cast<float>(li);
        float x = (boxWidth - p.width) * alignH;
        for (size_t i = p.begin; i < p.end; ++i) {
            // Mirrors LineBuilder::Advance, so the pen travels exactly the width used for
            // alignment.
            if (i > p.begin) x += font->GetKerning(p.run->glyphs[i - 1], p.run->glyphs[i], size);
            layout.glyphs.push_back({p.run->glyphs[i], p.run->codepoints[i], {x, line.baseline}});
            x += font->GetAdvance(p.run->glyphs[i], size);
        }
        line.glyphCount = layout.glyphs.size() - line.firstGlyph;
        layout.lines.push_back(line);
    }
    return layout;
}

}  // namespace engine
