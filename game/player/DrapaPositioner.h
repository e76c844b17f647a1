// DrapaPositioner: the columns' slots across the drapa, SnakeRadius apart and centred, re-spaced only
// when the column count or the radius changed and never during the merge hold after a loss; the split
// around an obstacle and the return from it. Depends on DrapaBehaviour, ColumnBehaviour.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class DrapaBehaviour;

class DrapaPositioner : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DrapaPositioner";

    int prevSortSize = -1;
    float prevSnakeRadius = -1.0f;

    static void Reflect(engine::TypeBuilder<DrapaPositioner>& b) {}

    // Slot of column i of n with spacing r.
    static glm::vec3 SlotFor(int i, int n, float r);
    void RepositionColumns();
    void ForceRepositionColumns();
    void ApplyColumnsTargetLocalPositions();

    // Engine hooks.
    void Update() override;

private:
    void AssignSplitSlots(DrapaBehaviour& d);
    void AssignReturnSlots(DrapaBehaviour& d);
};

}  // namespace drapa
