// DebugOverlay: figures of the previous frame, since the current one is still being counted.
#include "engine/render/DebugOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/TextLayout.h"

namespace engine {

// Turns frame figures into a translucent panel with text, queued as one quad and one glyph run.
// AppendDebugOverlay lays out the text from FormatDebugOverlayText first, because the panel's size
// and its bottom position depend on the measured height. The quad is added before the text, since
// the list draws in order.
std::string FormatDebugOverlayText(const RenderStats& stats) {
    char text[256];
    const float ms = stats.frameSeconds * 1000.0f;
    const float fps = stats.frameSeconds > 0.0f ? 1.0f / stats.frameSeconds : 0.0f;
    std::snprintf(
        text, sizeof text,
        "frame %.1f ms  %.0f fps  work %.1f ms\ndraw calls %d  batches %d\ninstances %d  tris %d\nballs %d",
        ms, fps, stats.workSeconds * 1000.0f, stats.drawCalls, stats.batches, stats.instances,
        stats.triangles, stats.ballCount);
    return text;
}

void AppendDebugOverlay(const RenderStats& stats, const std::shared_ptr<const Font>& font, float scale,
                        DrawList2D& out, float screenHeight) {
    // The floor keeps the text legible in size: at 0.25 it is still 4 pixels.
    scale = std::max(scale, 0.25f);
    const float margin = 8.0f * scale;
    TextLayout layout;
    // Stands in for the measured size when there is no font.
    glm::vec2 textSize{220.0f * scale, 80.0f * scale};
    if (font) {
        TextLayoutOptions options;
        options.pixelSize = static_cast<int>(16.0f * scale + 0.5f);
        layout = LayOutText(font, FormatDebugOverlayText(stats), options);
        textSize = layout.size;
    }
    // At the bottom when the screen's height is known: the top holds the game's level badge and bars.
    const float top =
        screenHeight > 0.0f ? std::max(margin, screenHeight - margin - textSize.y - 2.0f * margin) : margin;
    QuadItem panel;
    // The text is inset by one margin on each side, hence two margins added to its size.
    panel.rect = {{margin, top}, glm::vec2(margin, top) + textSize + glm::vec2(2.0f * margin)};
    panel.color = {0.0f, 0.0f, 0.0f, 0.6f};
    out.AddQuad(panel);
    if (!font) return;
    GlyphRunItem run;
    run.layout = std::move(layout);
    run.origin = glm::vec2(2.0f * margin, top + margin);
    run.color = {0.6f, 1.0f, 0.6f, 1.0f};
    out.AddText(std::move(run));
}

}  // namespace engine
