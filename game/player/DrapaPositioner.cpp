// DrapaPositioner: column slots, re-spacing and the split around an obstacle.
#include "game/player/DrapaPositioner.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

// Gives each column its place across the drapa. Update picks one mode per frame, in this order:
// split, return from the split, then ordinary spacing if CanMergeColumns allows it. Slots are
// centred on zero: three columns with r 2 stand at -2, 0 and 2, four at -3, -1, 1 and 3. Split and
// return share SplitProgress, while prevSortSize and prevSnakeRadius remember the last ordinary
// layout.
glm::vec3 DrapaPositioner::SlotFor(int i, int n, float r) {
    return glm::vec3(r * float(i) - (r * float(n) * 0.5f - r * 0.5f), 0.0f, 0.0f);
}

void DrapaPositioner::ForceRepositionColumns() {
    DrapaBehaviour* d = GetComponent<DrapaBehaviour>();
    if (!d) return;
    const auto& cols = d->LiveColumns();
    const int n = int(cols.size());
    for (int i = 0; i < n; ++i)
        cols[size_t(i)]->SetTargetLocalPosition(SlotFor(i, n, d->SnakeRadius));
    prevSortSize = n;
    prevSnakeRadius = d->SnakeRadius;
}

void DrapaPositioner::RepositionColumns() {
    DrapaBehaviour* d = GetComponent<DrapaBehaviour>();
    if (!d) return;
    // The exact float comparison works because prevSnakeRadius is a plain copy of SnakeRadius.
    // Both remembered values start at -1, so the first call lays the columns out.
    if (int(d->LiveColumns().size()) == prevSortSize && d->SnakeRadius == prevSnakeRadius) return;
    ForceRepositionColumns();
}

void DrapaPositioner::ApplyColumnsTargetLocalPositions() {
    DrapaBehaviour* d = GetComponent<DrapaBehaviour>();
    if (!d) return;
    for (const auto& c : d->LiveColumns())
        c->MoveToTargetLocalPosition();
}

void DrapaPositioner::AssignSplitSlots(DrapaBehaviour& d) {
    const auto& cols = d.LiveColumns();
    const int n = int(cols.size());
    const int s = d.SplitPosition;
    const float r = d.SnakeRadius;
    for (int i = 0; i < n; ++i) {
        glm::vec3 goal = SlotFor(i, n, r);
        // Columns before SplitPosition shift left, the rest right, leaving the two groups' centres
        // 40 apart. With n 4, s 2 and r 2 the offsets are -18 and 18, so the slots become -21,
        // -19, 19 and 21.
        goal.x += i < s ? -20.0f + r * float(s) * 0.5f : 20.0f - 0.5f * r * float(n - s);
        cols[size_t(i)]->MoveToTargetLocalPosition(goal, d.SplitProgress);
    }
    // Advanced after the loop so that every column in a frame moves with the same progress.
    d.SplitProgress += engine::Time::deltaTime();
}

void DrapaPositioner::AssignReturnSlots(DrapaBehaviour& d) {
    const auto& cols = d.LiveColumns();
    const int n = int(cols.size());
    const float r = d.SnakeRadius;
    for (int i = 0; i < n; ++i)
        cols[size_t(i)]->MoveToTargetLocalPosition(SlotFor(i, n, r), d.SplitProgress);
    d.SplitProgress += engine::Time::deltaTime();
    if (d.SplitProgress >= 1.0f) {
        for (int i = 0; i < n; ++i)
            cols[size_t(i)]->SetTargetLocalPosition(SlotFor(i, n, r));
        // Recording the layout here keeps the next RepositionColumns from repeating it.
        prevSortSize = n;
        prevSnakeRadius = r;
        d.FinishReturnFromSplit();
    }
}

void DrapaPositioner::Update() {
    DrapaBehaviour* d = GetComponent<DrapaBehaviour>();
    if (!d) return;
    if (d->SplitColums)
        AssignSplitSlots(*d);
    else if (d->ReturnFromSplit)
        AssignReturnSlots(*d);
    else if (d->CanMergeColumns())
        RepositionColumns();
}

}  // namespace drapa
