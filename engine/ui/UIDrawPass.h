// UIDrawPass: turns the laid-out canvases into the frame's DrawList2D and the list of pointer
// targets in the same order (what is drawn last is hit first). Canvases draw by sorting order
// (ties by creation, nested overriding canvases by hierarchy order); canvas groups fade their
// subtree; RectMask2D clips it. Depends on Canvas, CanvasGroup, Graphic, RectMask2D, DrawList2D.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;
class Graphic;

struct RaycastTarget {
    Ref<Graphic> graphic;
    Rect screenRect;  // pixels, y up
    Rect clip;        // the masks above it; the whole screen when there are none
};

struct UIFrame {
    DrawList2D drawList;
    std::vector<RaycastTarget> targets;
    void Clear() {
        drawList.Clear();
        targets.clear();
    }
};

// The canvases in draw order: root canvases and nested ones that override sorting.
std::vector<Canvas*> CollectDrawRoots(World& world);
// The same list found by walking every object under the roots (the reference for the above).
std::vector<Canvas*> CollectDrawRootsByWalk(World& world);
// Draws every canvas of the world, already laid out, into `frame` (cleared first). Without
// `drawing` only the pointer targets are built: a headless run has no use for the draw list.
void BuildUIFrame(World& world, UIFrame& frame, bool drawing = true);

}  // namespace engine::ui
