// FinishWithWheelBehaviour: squeeze, take-off, throw and the watch over the thrown balls.
#include "game/track/FinishWithWheelBehaviour.h"

#include <algorithm>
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

void FinishWithWheelBehaviour::OnFinishReached() {
    if (lineReached_) return;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    lineReached_ = true;
    drapa->SnakeRadius *= SnakeRadiusShrinkFactor;
}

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
    refs_.clear();
    for (const BallList& list : allBalls) {
        std::vector<engine::Ref<BallBehaviour>> column;
        for (BallBehaviour* ball : list)
            if (ball) column.emplace_back(ball);
        if (!column.empty()) refs_.push_back(std::move(column));
    }
    StartCoroutine(PourColumns());
    StartCoroutine(MonitorAllBallsDespawned());
    finishTriggered = true;
}

void FinishWithWheelBehaviour::ReleaseBalls() {
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    drapa->PauseMovement();
    // The throw follows the heads' take-off: the first head may not have reached the ramp yet (a
    // staggered formation) or may be chasing its place sideways at full speed (a formation closing
    // up after a cut), which threw every ball flat or off the wheel's side. The head risen fastest
    // gives the throw, straight down the finish; the dispersion still fans the balls out.
    glm::vec3 velocity(0.0f);
    bool found = false;
    for (const auto& ref : drapa->Columns)
        if (ColumnBehaviour* column = ref.Get())
            if (HeadBehaviour* head = column->Head.Get()) {
                engine::Rigidbody* body = head->GetComponent<engine::Rigidbody>();
                const glm::vec3 v = body ? body->velocity() : head->velocity;
                if (!found || v.y > velocity.y) velocity = v;
                found = true;
            }
    velocity.x = 0.0f;
    drapa->ReleaseBalls(drapa->GetBallsCount(), velocity, false, SPREAD_DISPERSION);
}

engine::Routine FinishWithWheelBehaviour::PourColumns() {
    // Left to itself a column feeds its balls to the take-off point at the speed balls slide up
    // while the drapa stands, a few a second: a drapa of few long columns was still queueing most
    // of its balls when the time ran out. Each column now throws a share of its balls every frame,
    // from the front where they stand, and slides the rest up fast enough to keep the front full.
    struct Pour {
        engine::Ref<ColumnBehaviour> column;
        size_t total;
    };
    std::vector<Pour> pours;
    if (DrapaBehaviour* drapa = TrackContext::CurrentDrapa())
        for (const auto& ref : drapa->Columns)
            if (ColumnBehaviour* column = ref.Get(); column && !column->Balls.empty()) {
                pours.push_back({ref, column->Balls.size()});
                float length = 0.0f;
                for (const auto& ball : column->Balls)
                    if (ball) length += 2.0f * ball->Radius + ball->AdditionalOffset;
                column->DieSpeed = std::max(column->DieSpeed, 2.0f * length / SPREAD_THROW_TIME);
            }
    const float start = engine::Time::time();
    while (true) {
        const float share = std::clamp(
            (engine::Time::time() - start + engine::Time::deltaTime()) / SPREAD_THROW_TIME, 0.0f, 1.0f);
        bool pouring = false;
        for (const Pour& pour : pours) {
            const size_t keep =
                pour.total - std::min(pour.total, size_t(std::ceil(share * float(pour.total))));
            // The last ball out ends the column; the ref tells.
            while (ColumnBehaviour* column = pour.column.Get()) {
                if (column->Balls.size() <= keep) break;
                BallBehaviour* front = column->BallAt(0);
                if (!front) {  // gone behind the column's back
                    column->Balls.erase(column->Balls.begin());
                    continue;
                }
                column->RemoveBallFromSnake(front);  // out of this column, whatever the ball thinks
                front->ReleaseBall();
            }
            if (ColumnBehaviour* column = pour.column.Get(); column && !column->Balls.empty()) pouring = true;
        }
        if (!pouring) co_return;
        co_await engine::WaitForNextFrame{};
    }
}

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
