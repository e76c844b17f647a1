// DynamicGridLayout: the square cell side.
#include "game/meta/DynamicGridLayout.h"

#include <algorithm>

namespace drapa {

// Sizes a grid's cells as squares: Resize reads the container's rectangle, CellSide turns it into
// one side length, and the grid gets that side with a fixed column count.
float DynamicGridLayout::CellSide(float width, float height, const engine::ui::GridLayoutGroup& g, int lines,
                                  int columns) {
    columns = std::max(columns, 1);
    lines = std::max(lines, 1);
    // Padding and gaps come off first: width 320, padding 10 + 10, spacing 10 and 3 columns give
    // (320 - 20 - 20) / 3 = 93.3.
    const float w = (width - float(g.padding.left + g.padding.right) - g.spacing.x * float(columns - 1)) / float(columns);
    const float h = (height - float(g.padding.top + g.padding.bottom) - g.spacing.y * float(lines - 1)) / float(lines);
    return std::max(0.0f, std::min(w, h));
}

void DynamicGridLayout::Resize() {
    engine::ui::GridLayoutGroup* g = grid.Get();
    if (!g) g = GetComponent<engine::ui::GridLayoutGroup>();
    engine::ui::RectTransform* c = container.Get();
    if (!g || !c) return;
    const engine::ui::Rect r = c->rect();
    const float side = CellSide(r.width(), r.height(), *g, line, column);
    g->cellSize = {side, side};
    g->constraint = engine::ui::GridConstraint::FixedColumnCount;
    g->constraintCount = std::max(column, 1);
}

}  // namespace drapa
