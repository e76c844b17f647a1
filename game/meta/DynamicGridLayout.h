// DynamicGridLayout: keeps a page's grid cells square and as large as `line` rows by `column`
// columns allow inside the container (the pager's view), every frame, so the tiles fit any phone's
// proportions. Depends on GridLayoutGroup and RectTransform.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace drapa {

class DynamicGridLayout : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DynamicGridLayout";

    int line = 3;
    int column = 3;
    engine::Ref<engine::ui::GridLayoutGroup> grid;  // none: the grid on this object
    engine::Ref<engine::ui::RectTransform> container;

    static void Reflect(engine::TypeBuilder<DynamicGridLayout>& b) {
        b.Field("line", &DynamicGridLayout::line)
            .Field("column", &DynamicGridLayout::column)
            .Field("grid", &DynamicGridLayout::grid)
            .Field("container", &DynamicGridLayout::container);
    }

    // The side of a square cell for a W x H container (0 when nothing fits).
    static float CellSide(float width, float height, const engine::ui::GridLayoutGroup& g, int lines, int columns);
    void Resize();
    void Update() override { Resize(); }
};

}  // namespace drapa
