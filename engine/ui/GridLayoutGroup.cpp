// GridLayoutGroup: cell arithmetic.
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Places children in equal cells, filling each row before the next. The column count is settled
// first, from the constraint and, when flexible, the width; rows follow by rounding up. The
// preferred size uses the same arithmetic, except that a flexible grid asked for its width assumes
// a nearly square shape, as its current width should not decide the width it wants. Its preferred
// height does depend on the current width, so the width has to be set before the height is asked
// for.
void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& b) {
    b.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

int GridLayoutGroup::ColumnCount(int count, float width) const {
    const int n = std::max(count, 1);
    const int k = std::max(constraintCount, 1);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return k;
        case GridConstraint::FixedRowCount:
            // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            return (n + k - 1) / k;
        case GridConstraint::Flexible:
        default: {
            const float step = cellSize.x + spacing.x;
            if (step <= 0.0f) return n;
            // Each step includes a gap but the last cell needs none, hence the extra spacing:
            // width 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3, not 2. The 0.001
            // keeps a rounding error from losing a column that fits exactly.
            const int fit = int(std::floor((width - padding.total(0) + spacing.x + 0.001f) / step));
            return std::clamp(fit, 1, n);
        }
    }
}

float GridLayoutGroup::PreferredSize(const RectTransform& self, int axis) const {
    int n = 0;
    ForEachLayoutChild(self, [&](const RectTransform&) { ++n; });
    int cols;
    if (axis == 0 && constraint == GridConstraint::Flexible) {
        cols = std::max(1, int(std::ceil(std::sqrt(float(n)))));  // a squarish grid when free
    } else {
        cols = ColumnCount(n, self.rect().width());
    }
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    const int cells = axis == 0 ? (n == 0 ? 0 : std::min(cols, n)) : rows;
    const float extent = cells == 0 ? 0.0f : float(cells) * cellSize[axis] + float(cells - 1) * spacing[axis];
    return extent + padding.total(axis);
}

void GridLayoutGroup::ArrangeChildren(RectTransform& self) {
    LayoutChildren(self, arranged_);
    const std::vector<RectTransform*>& children = arranged_;
    if (children.empty()) return;
    const int n = int(children.size());
    const int cols = ColumnCount(n, self.rect().width());
    const int rows = (n + cols - 1) / cols;
    const int usedCols = std::min(cols, n);
    const glm::vec2 used{float(usedCols) * cellSize.x + float(usedCols - 1) * spacing.x,
                         float(rows) * cellSize.y + float(rows - 1) * spacing.y};
    const glm::vec2 inner = self.rect().size() - glm::vec2(padding.total(0), padding.total(1));
    const glm::vec2 align = AnchorFraction(childAlignment);
    // The block is aligned as a whole: 70 units of spare width, centred, shift it by 35. If the
    // cells need more than the inner size the shift is negative, so a centred block overflows both
    // sides equally.
    const glm::vec2 start{padding.start(0) + (inner.x - used.x) * align.x,
                          padding.start(1) + (inner.y - used.y) * align.y};
    for (int i = 0; i < n; ++i) {
        const int col = i % cols, row = i / cols;
        children[size_t(i)]->SetInsetAndSizeFromParentEdge(0, start.x + float(col) * (cellSize.x + spacing.x),
                                                           cellSize.x);
        children[size_t(i)]->SetInsetAndSizeFromParentEdge(1, start.y + float(row) * (cellSize.y + spacing.y),
                                                           cellSize.y);
    }
}

}  // namespace engine::ui
