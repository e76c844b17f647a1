// FinishWithWheelBehaviour: squeeze, take-off, throw and the watch over the thrown balls.
#include "game/track/FinishWithWheelBehaviour.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/HeadBehaviour.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Runs the finish as three stages, each started from outside: the line call tightens the snake,
// the jump call sets the heads' take-off speed, and a trigger contact throws the balls. The throw
// fills refs_, which a coroutine then polls each frame until no watched ball is active or time
// runs out, and only then wins the level. Each stage does nothing without a current drapa, and the
// line and throw flags are set only after that check, so a call that came too early can be
// repeated.
void FinishWithWheelBehaviour::OnFinishReached() {
    if (lineReached_) return;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    lineReached_ = true;
    drapa->SnakeRadius *= SnakeRadiusShrinkFactor;
}

// Blends linearly on the distance from the centre, so left and right count alike. With the default
// speeds, p = 0 gives 210, p = 0.5 or -0.5 gives 155, and anything at or beyond 1 is held at 100.
float FinishWithWheelBehaviour::TakeOffSpeedAt(float p) const {
    return MaxBallTakeOffSpeed + (MinBallTakeOffSpeed - MaxBallTakeOffSpeed) * std::min(std::abs(p), 1.0f);
}

void FinishWithWheelBehaviour::OnFinishJumpReached() {
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    SetBallHeadTakeOffSpeed(TakeOffSpeedAt(drapa->GetPosOnRoad()));
    drapa->SetRoadWidth(SPREAD_ROAD_WIDTH);
}

void FinishWithWheelBehaviour::SetBallHeadTakeOffSpeed(float takeOffSpeed) {
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    for (const auto& ref : drapa->Columns)
        if (ColumnBehaviour* column = ref.Get())
            if (HeadBehaviour* head = column->Head.Get()) head->TakeOffSpeed = takeOffSpeed;
}

void FinishWithWheelBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void FinishWithWheelBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (!finishTriggered && other && spreadBallsLayerMask.Contains(other->layer())) Spread();
}

void FinishWithWheelBehaviour::Spread() {
    if (finishTriggered) return;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    if (engine::GameObject* cam = FinishCamera.Get()) cam->SetActive(true);
    ReleaseBalls();
    drapa->PauseMovement();
    drapa->DontLoseWhenBallsEnd();
    drapa->HideCounter();
    allBalls = drapa->GetAllBallsForMonitoring();
    // The list must be filled before the watch starts, because an empty one reads as "no ball
    // left" and wins at once. Null balls and columns left empty are not stored.
    refs_.clear();
    for (const BallList& list : allBalls) {
        std::vector<engine::Ref<BallBehaviour>> column;
        for (BallBehaviour* ball : list)
            if (ball) column.emplace_back(ball);
        if (!column.empty()) refs_.push_back(std::move(column));
    }
    StartCoroutine(MonitorAllBallsDespawned());
    finishTriggered = true;
}

void FinishWithWheelBehaviour::ReleaseBalls() {
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    drapa->PauseMovement();
    // Stays zero when there is no live first column or head. A head with a rigidbody gives the
    // body's velocity; otherwise its own velocity field is used.
    glm::vec3 velocity(0.0f);
    if (!drapa->Columns.empty())
        if (ColumnBehaviour* first = drapa->Columns.front().Get())
            if (HeadBehaviour* head = first->Head.Get()) {
                engine::Rigidbody* body = head->GetComponent<engine::Rigidbody>();
                velocity = body ? body->velocity() : head->velocity;
            }
    drapa->ReleaseBalls(drapa->GetBallsCount(), velocity, false, SPREAD_DISPERSION);
}

// A ball counts as gone when its reference is dead or its object is inactive. The walk stops at
// the first live ball, so each erase hits the last element and shifts nothing, but gone balls
// nearer the front can stay listed.
bool FinishWithWheelBehaviour::IsAnyBallAlive() {
    for (size_t i = refs_.size(); i-- > 0;) {
        auto& list = refs_[i];
        for (size_t j = list.size(); j-- > 0;) {
            BallBehaviour* ball = list[j].Get();
            if (ball && ball->gameObject()->activeInHierarchy()) return true;
            list.erase(list.begin() + std::ptrdiff_t(j));
        }
        refs_.erase(refs_.begin() + std::ptrdiff_t(i));
    }
    return false;
}

void FinishWithWheelBehaviour::DeleteRemainingBalls() {
    // Liveness is checked again here because the lists may still hold gone balls that the last
    // walk never reached.
    for (const auto& list : refs_)
        for (const auto& ref : list)
            if (BallBehaviour* ball = ref.Get(); ball && ball->gameObject()->activeInHierarchy()) {
                // Balls not yet thrown are still in their columns: out of the column first, or the
                // old column would hand a pooled ball back again once the next level reuses it.
                if (ColumnBehaviour* column = ball->ColumnBehaviour.Get()) column->RemoveBallFromSnake(ball);
                ball->DestroyBall(false);
            }
}

engine::Routine FinishWithWheelBehaviour::MonitorAllBallsDespawned() {
    const float deadline = engine::Time::time() + MINIGAME_MAX_TIME;
    while (true) {
        // The deadline is tested only while a ball is still out. On the early exit the clean-up
        // finds nothing to take; either way the balls are dealt with before the level is won.
        if (!IsAnyBallAlive() || engine::Time::time() > deadline) {
            DeleteRemainingBalls();
            refs_.clear();
            won_ = true;
            if (LevelManager* lm = LevelManager::Instance()) lm->WinLevel();
            co_return;
        }
        co_await engine::WaitForNextFrame{};
    }
}

}  // namespace drapa
