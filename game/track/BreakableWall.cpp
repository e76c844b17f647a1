// BreakableWall: goal, push, bend and break.
#include "game/track/BreakableWall.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/ObstacleHits.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Builds a row of pieces that bends under the drapa's balls and breaks when enough of them come.
// OnSnakeIsClose fixes Goal from the ball count, so it has to come before the trigger, which holds
// the drapa, throws its balls and starts BendWall with the ratio of balls to Goal. BendWall either
// breaks the wall and has the balls added back or, after LoseDelay, loses the level. It changes
// the global gravity for the bend and resets it on both paths.
void BreakableWall::Reflect(engine::TypeBuilder<BreakableWall>& b) {
    b.Field("_BreakCurve", &BreakableWall::_BreakCurve)
        .Field("_explosionParticle", &BreakableWall::_explosionParticle)
        .Field("_BreakableTemplate", &BreakableWall::_BreakableTemplate)
        .Field("AmountText", &BreakableWall::AmountText)
        .Field("LoseDelay", &BreakableWall::LoseDelay)
        .Message("OnSnakeIsClose", &BreakableWall::OnSnakeIsClose)
        .Message("AnimateWall", &BreakableWall::AnimateWall);
}

void BreakableWall::Start() {
    if (engine::TextLabel* label = AmountText.Get()) label->text.clear();
    GenerateWall();
}

void BreakableWall::GenerateWall() {
    const engine::GameObject* piece = _BreakableTemplate.Get();
    if (!piece) return;
    for (int i = 0; i < kPieces; ++i) {
        engine::GameObject* copy = engine::Instantiate(piece, transform());
        // Pieces stand 0.5 apart in the wall's local space: piece 0 at x = -10, piece 1 at -9.5,
        // piece 2 at -9.
        copy->transform()->SetLocalPosition(glm::vec3(-10.0f + 0.5f * float(i), 0.0f, 0.0f));
        copy->SetActive(true);
        _BreakablePieces.emplace_back(copy);
    }
}

void BreakableWall::OnSnakeIsClose() {
    if (engine::TextLabel* label = AmountText.Get()) label->gameObject()->SetActive(true);
    Randomize();
    UpdateLayout();
}

void BreakableWall::Randomize() {
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    NumberOfColumns = drapa ? int(drapa->LiveColumns().size()) : 0;
    // The cast drops the fraction: 21 balls at a roll of 0.75 give 15.75, so Goal is 15. Without a
    // drapa Goal is 0.
    Goal = int(engine::Random::Global().Range(0.5f, 0.9f) * float(drapa ? drapa->GetBallsCount() : 0));
}

void BreakableWall::SetLabel(int value) {
    if (engine::TextLabel* label = AmountText.Get()) label->text = std::to_string(value);
}

void BreakableWall::UpdateLayout() {
    SetLabel(Goal);
}

// Gives the share of the goal that the balls cover: 12 balls against 15 give 0.8 and the wall
// stands, 30 give 2 and it breaks. BendWall breaks it only above 1, so a ratio of exactly 1 bends
// it without breaking.
float BreakableWall::BendProgress(int balls, int goal) {
    // A goal of 0 (a drapa of one ball at the notice): any ball breaks it, none bends nothing.
    if (goal <= 0) return balls > 0 ? 2.0f : 0.0f;
    return float(balls) / float(goal);
}

void BreakableWall::AnimateWall(float progress) {
    StartCoroutine(BendWall(progress));
}

void BreakableWall::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void BreakableWall::OnTriggerEnter(engine::GameObject* other) {
    if (isUsed || !TrackContext::IsOnLayer(other, "PlayerCenter")) return;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    // Returns before isUsed is set, so a later touch can still start the wall.
    if (!drapa) return;
    // An absolute time, far enough ahead to outlast the bend; a break sets it to a moment already
    // past.
    drapa->timeUntilMovementIsPaused = engine::Time::time() + 99999.0f;
    // Off while the balls are thrown and on again after a break; when the wall stands, BendWall
    // calls LoseLevel itself.
    drapa->canLoseWhenBallsEnd = false;
    isUsed = true;
    // Counted before the throw starts: its first round leaves the columns at once.
    const float progress = BendProgress(drapa->GetBallsCount(), Goal);
    // Forward along z at 20 plus a random part: a Value of 0.5 gives 22.5.
    const glm::vec3 push = glm::vec3(0, 0, 1) * (20.0f + 5.0f * engine::Random::Global().Value());
    drapa->EnablePhysicsCo(push, false);
    AnimateWall(progress);
}

engine::Routine BreakableWall::BendWall(float progress) {
    // Gravity is global, so the forward pull acts on more than this wall until it is reset below.
    engine::Physics::SetGravity(glm::vec3(0, -50, 50));
    float current = 0.0f;
    // Spreads progress over kBendFrames steps, but the loop also stops at 1: with progress 2 it
    // ends after about half of them.
    const float step = progress / kBendFrames;
    const float k = float(_BreakablePieces.size());
    // With no balls, progress and step are 0, so the loop is skipped and the wall stands unbent.
    while (step > 0.0f && current < 1.0f && current < progress) {
        current += step;
        for (size_t i = 0; i < _BreakablePieces.size(); ++i) {
            engine::GameObject* piece = _BreakablePieces[i].Get();
            if (!piece) continue;
            engine::Transform* t = piece->transform();
            glm::vec3 p = t->localPosition();
            // The curve is read at i / k, from 0 to just under 1. At current 0.5, a curve value of
            // 1 puts the piece at z = 5.
            p.z = _BreakCurve.Evaluate(float(i) / k) * 10.0f * current;
            t->SetLocalPosition(p);
            // The right axis along the chain: towards the next piece (not moved yet this frame).
            glm::vec3 along(1, 0, 0);
            if (i + 1 < _BreakablePieces.size()) {
                if (engine::GameObject* next = _BreakablePieces[i + 1].Get())
                    along = next->transform()->position() - t->position();
            } else if (i > 0) {
                if (engine::GameObject* prev = _BreakablePieces[i - 1].Get())
                    along = t->position() - prev->transform()->position();
            }
            // Two pieces at the same place give no direction, and normalising a zero vector would
            // divide by zero, so the piece keeps its old rotation.
            if (glm::dot(along, along) > 1e-8f) t->SetRotation(glm::rotation(glm::vec3(1, 0, 0), glm::normalize(along)));
        }
        // Goal 15 at current 0.5 shows 15 - 7 = 8. The last step can carry current past 1, and max
        // then keeps the label from going below 0.
        SetLabel(std::max(0, Goal - int(current * float(Goal))));
        engine::GetCurrentHaptics().PlayHaptic(engine::HapticType::LightImpact);
        co_await engine::WaitForNextFrame{};
    }
    if (progress > 1.0f) {
        broken_ = true;
        if (engine::GameObject* fx = _explosionParticle.Get()) fx->SetActive(true);
        // Nothing is left to count down.
        if (engine::TextLabel* label = AmountText.Get()) label->gameObject()->SetActive(false);
        engine::GetCurrentHaptics().PlayHaptic(engine::HapticType::HeavyImpact);
        // WallBroken leaves the tally alone, so this report only reaches the feedback hook.
        ObstacleHits::Report(ObstacleHitKind::WallBroken, 0, transform()->position());
        for (const auto& ref : _BreakablePieces)
            if (engine::GameObject* piece = ref.Get()) engine::Destroy(piece);
        _BreakablePieces.clear();
        engine::Physics::SetGravity(glm::vec3(0, -50, 0));
        // Taking the balls back ends a throw still running (a long drapa throws one ball per column a
        // frame, longer than the bend lasts).
        if (DrapaBehaviour* drapa = TrackContext::CurrentDrapa()) {
            drapa->ReAddBallsWithDelay();
            drapa->timeUntilMovementIsPaused = engine::Time::time() - 1.0f;
            drapa->canLoseWhenBallsEnd = true;
        }
    }
    // Both paths come through here; for a wall that stands, this is where the forward pull ends.
    engine::Physics::SetGravity(glm::vec3(0, -50, 0));
    if (broken_) co_return;
    // The drapa has thrown everything and the wall stands: nothing can move it on, so the level is
    // lost rather than left running for ever.
    co_await engine::WaitForSeconds{LoseDelay};
    // Tested after the wait, since the level may have ended in the meantime.
    if (LevelManager* lm = LevelManager::Instance(); lm && lm->IsPlaying()) {
        // The ball count is read and reported before LoseLevel runs.
        if (DrapaBehaviour* drapa = TrackContext::CurrentDrapa()) ObstacleHits::Report(ObstacleHitKind::Cut, drapa->GetBallsCount(), transform()->position());
        lm->LoseLevel();
    }
}

}  // namespace drapa
