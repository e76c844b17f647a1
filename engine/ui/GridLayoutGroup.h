// GridLayoutGroup: children in equal cells, row by row from the top-left; the column count is
// fixed, follows a fixed row count, or is whatever fits the width. Depends on LayoutGroup.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    static constexpr const char* kTypeName = "GridLayoutGroup";

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    static void Reflect(TypeBuilder<GridLayoutGroup>& b);

    void ArrangeChildren(RectTransform& self) override;
    float PreferredSize(const RectTransform& self, int axis) const override;

    // Columns for `count` children in a rectangle `width` wide.
    int ColumnCount(int count, float width) const;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::GridConstraint> {
    static constexpr bool kDefined = true;
    using G = engine::ui::GridConstraint;
    static constexpr std::pair<G, const char*> kValues[] = {{G::Flexible, "Flexible"},
                                                            {G::FixedColumnCount, "FixedColumnCount"},
                                                            {G::FixedRowCount, "FixedRowCount"}};
};
