// DrapaResizer: columns and balls in and out of the formation.
#include "game/player/DrapaResizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

// Grows and shrinks the drapa found on the same object. NewColumn builds a column from the
// template, and AddColumn or CopyColumn puts it into Columns at the end chosen by the count's
// parity. AddColumns turns a signed width change into copies or removals after WidthChangeFor has
// adjusted it. AddBalls feeds the shortest column one ball at a time.
DrapaBehaviour* DrapaResizer::Drapa() {
    return GetComponent<DrapaBehaviour>();
}

ColumnBehaviour* DrapaResizer::NewColumn(int length) {
    DrapaBehaviour* d = Drapa();
    engine::GameObject* tmpl = d ? d->ColumnTemplate.Get() : nullptr;
    if (!tmpl) {
        engine::Log::Error("DrapaResizer: no column template on " + gameObject()->name());
        return nullptr;
    }
    const engine::Transform* t = tmpl->transform();
    engine::GameObject* go = engine::Instantiate(tmpl, t->position(), t->rotation(), transform());
    ColumnBehaviour* c = go ? go->GetComponent<ColumnBehaviour>() : nullptr;
    if (!c) {
        engine::Log::Error("DrapaResizer: the column template has no ColumnBehaviour");
        // An instance without the component is of no use as a column, so it is destroyed instead
        // of being left in the scene.
        if (go) engine::Destroy(go);
        return nullptr;
    }
    c->StartLength = length;
    c->Drapa = d;
    return c;
}

ColumnBehaviour* DrapaResizer::AddColumn(int length) {
    DrapaBehaviour* d = Drapa();
    ColumnBehaviour* c = NewColumn(length);
    if (!c) return nullptr;
    auto& cols = d->Columns;
    // An odd count appends on the right, an even one inserts on the left, so the first column
    // stays near the middle. Adding A, B, C and D in turn gives A, then A B, then C A B, then C A
    // B D.
    if (cols.size() % 2 == 1)
        cols.emplace_back(c);
    else
        cols.insert(cols.begin(), engine::Ref<ColumnBehaviour>(c));
    return c;
}

ColumnBehaviour* DrapaResizer::CopyColumn() {
    DrapaBehaviour* d = Drapa();
    // front() and back() below need a non-empty list, and there would be nothing to copy.
    if (!d || d->LiveColumns().empty()) return nullptr;
    auto& cols = d->Columns;
    // Side and source are both settled before the list changes, so the copy lands beside the
    // column it was made from.
    const bool right = cols.size() % 2 == 1;
    ColumnBehaviour* source = right ? cols.back().Get() : cols.front().Get();
    ColumnBehaviour* c = NewColumn(source->StartLength);
    if (!c) return nullptr;
    c->CopyFromColumn(*source);
    if (right)
        cols.emplace_back(c);
    else
        cols.insert(cols.begin(), engine::Ref<ColumnBehaviour>(c));
    return c;
}

void DrapaResizer::RemoveColumn() {
    DrapaBehaviour* d = Drapa();
    if (!d || d->LiveColumns().empty()) return;
    auto& cols = d->Columns;
    // The same parity test picks the end to shrink: C A B D loses C, then D, then A, as each
    // leaves the list.
    ColumnBehaviour* c = cols.size() % 2 == 1 ? cols.back().Get() : cols.front().Get();
    c->DestroyColumnAtHeadPosition();
    // A column without balls has no front to cut: it leaves at once.
    if (!c->Balls.empty()) return;
    // The drapa lets go of the column first, while the pointer is still valid.
    d->RemoveColumnFromDrapa(c);
    engine::Destroy(c->gameObject());
}

void DrapaResizer::AddColumnsWithLength(int n, int length) {
    for (int i = 0; i < n; ++i)
        AddColumn(length);
}

void DrapaResizer::AddColumns(int n) {
    // Columns past MaxColumns would stand beside the road and fall off it.
    if (DrapaBehaviour* d = Drapa()) n = d->WidthChangeFor(n);
    // Zero takes the else branch and loops no times; -3 calls RemoveColumn three times, each
    // choosing its end afresh.
    if (n >= 1) {
        for (int i = 0; i < n; ++i)
            CopyColumn();
    } else {
        for (int i = 0; i < -n; ++i)
            RemoveColumn();
    }
}

void DrapaResizer::AddLength(int amount) {
    DrapaBehaviour* d = Drapa();
    if (!d || amount < 1) return;
    for (const auto& ref : d->LiveColumns())
        ref->AddBalls(amount);
}

ColumnBehaviour* DrapaResizer::GetSmallestColumn() {
    DrapaBehaviour* d = Drapa();
    if (!d) return nullptr;
    ColumnBehaviour* best = nullptr;
    // The strict comparison keeps the first of equal columns: with counts 3, 2 and 2 the second
    // column wins.
    for (const auto& ref : d->LiveColumns())
        if (!best || ref->BallCount() < best->BallCount()) best = ref.Get();
    return best;
}

void DrapaResizer::AddBallToSmallestColumn() {
    if (ColumnBehaviour* c = GetSmallestColumn()) c->AddBall(8.0f);
}

void DrapaResizer::AddBalls(int amount) {
    // The shortest column is looked up again for each ball, which levels the row: three balls into
    // 3, 1, 2 give 3, 3, 3. Colours are updated once, after the loop.
    for (int i = 0; i < amount; ++i)
        AddBallToSmallestColumn();
    if (DrapaBehaviour* d = Drapa()) d->UpdateColors();
}

}  // namespace drapa
