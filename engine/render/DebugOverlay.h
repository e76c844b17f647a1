// DebugOverlay: the frame-time, draw-call and ball-count panel in the top-left corner, as UI draw
// commands the server adds after the game's own UI. Depends on DrawList2D, TextLayout, RenderServer.
#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/render/RenderServer.h"

namespace engine {

// "16.7 ms  60 fps" and so on, one line per figure.
std::string FormatDebugOverlayText(const RenderStats& stats);

// `scale` grows the panel with the drawable (1 at 540 pixels wide). A null font draws the panel only.
// With the screen's height the panel sits in the bottom-left corner, else in the top-left.
void AppendDebugOverlay(const RenderStats& stats, const std::shared_ptr<const Font>& font, float scale,
                        DrawList2D& out, float screenHeight = 0.0f);

}  // namespace engine
