// UIDrawPass: turns the laid-out canvases into the frame's DrawList2D and the list of pointer
// targets in the same order (what is drawn last is hit first). Canvases draw by sorting order
// (ties by creation, nested overriding canvases by hierarchy order); canvas groups fade their
// subtree; RectMask2D clips it. Depends on Canvas, CanvasGroup, Graphic, RectMask2D, DrawList2D.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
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

// What the search for draw roots keeps from frame to frame, so that once warmed up it allocates
// nothing. `roots` is the answer: the canvases in draw order.
struct DrawRootBuffers {
    // A nested canvas that draws on its own, under `root`, at paths[begin, end) below it.
    struct Nested {
        const Canvas* root = nullptr;
        Canvas* canvas = nullptr;
        uint32_t begin = 0;
        uint32_t end = 0;
    };
    std::vector<Canvas*> roots;
    std::vector<Canvas*> sortedRoots;
    std::vector<Nested> nested;
    std::vector<int> paths;
    std::vector<std::pair<int, std::size_t>> keys;
    std::vector<Canvas*> scratch;
};

struct UIFrame {
    DrawList2D drawList;
    std::vector<RaycastTarget> targets;
    DrawRootBuffers drawRoots;  // the canvases drawn, in order; not cleared between frames
    void Clear() {
        drawList.Clear();
        targets.clear();
    }
};

// The canvases in draw order: root canvases and nested ones that override sorting.
std::vector<Canvas*> CollectDrawRoots(World& world);
// The same into `buffers.roots`.
void CollectDrawRoots(World& world, DrawRootBuffers& buffers);
// The same list found by walking every object under the roots (the reference for the above).
std::vector<Canvas*> CollectDrawRootsByWalk(World& world);
// Draws every canvas of the world, already laid out, into `frame` (cleared first). Without
// `drawing` only the pointer targets are built: a headless run has no use for the draw list.
void BuildUIFrame(World& world, UIFrame& frame, bool drawing = true);

}  // namespace engine::ui
