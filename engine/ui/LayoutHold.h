// LayoutHold: what the layout pass keeps on an element to leave a hidden subtree alone. A subtree
// nobody can see or touch (its canvas groups give alpha 0 and block no pointer, and no live group
// ignores its parents) is held: the pass neither lays it out nor lets the draw walk enter it, and
// every rectangle in it keeps the value of the last pass that laid it out. That value is the one a
// full pass would give as long as nothing that decides it changed, so a subtree is held only once
// it has settled: a pass laid it out while hidden and moved none of its rectangles, and its
// parent's rectangle is still the one it was laid out in (a resize or a moving parent lays it out
// again). The pass that finds it shown or blocking lays it out before anything draws or hits it.
// What the pass cannot see is a change made under a held element while it stays hidden (a field,
// an active flag, a text): its rectangles stay those of before the change until it is shown, so a
// script that must read such a rectangle while the screen is hidden should lay it out itself
// (LayOutSubtree).
// Depends on GLM.
#pragma once

#include <glm/vec2.hpp>

namespace engine::ui {

struct LayoutHold {
    bool held = false;     // skipped by the last pass that reached it
    bool settled = false;  // laid out hidden, unchanged, in the parent placement below
    // The parent's placement in the pass that settled it.
    glm::vec2 parentMin{0.0f}, parentMax{0.0f};
    glm::vec2 parentPivot{0.0f}, parentScale{0.0f};
};

}  // namespace engine::ui
