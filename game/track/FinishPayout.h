// FinishPayout: what the finishes' pay-out targets share: the test that a touching object is a ball
// still in play (active, on the layer asked for), and taking it off the board once it has paid. A
// ball still in a column leaves the column first, so a pooled ball is never left listed in a column
// while the pool hands it out again. Depends on BallBehaviour, ColumnBehaviour, SimplePool.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace drapa {

struct FinishPayout {
    // The ball object a touching collider belongs to (the collider's object or the nearest ancestor
    // with a ball on it), when it is active; else null.
    static engine::GameObject* LiveBall(engine::GameObject* other);
    // Out of its column (if in one) and back to its pool.
    static void TakeBall(engine::GameObject* ball);
};

}  // namespace drapa
