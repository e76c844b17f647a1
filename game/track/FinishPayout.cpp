// FinishPayout: ball tests and removal for the pay-out targets.
#include "game/track/FinishPayout.h"

#include "core/SimplePool.h"
#include "engine/core/GameObject.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"

namespace drapa {

// Resolves a touching object to its ball and removes paid balls from play; an active object with
// no BallBehaviour on it or above it is returned as the ball itself.
engine::GameObject* FinishPayout::LiveBall(engine::GameObject* other) {
    if (!other || !other->activeInHierarchy()) return nullptr;
    if (BallBehaviour* ball = other->GetComponentInParent<BallBehaviour>()) return ball->gameObject();
    return other;
}

void FinishPayout::TakeBall(engine::GameObject* ball) {
    if (!ball || !ball->activeInHierarchy()) return;
    // A loose ball has no column and goes straight to the pool.
    if (BallBehaviour* b = ball->GetComponent<BallBehaviour>())
        if (ColumnBehaviour* column = b->ColumnBehaviour.Get()) column->RemoveBallFromSnake(b);
    SimplePool::Despawn(ball);
}

}  // namespace drapa
