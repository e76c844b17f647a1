// ReleaseTriggerBehaviour: the roll and the release.
#include "game/track/ReleaseTriggerBehaviour.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/ObstacleHits.h"
#include "game/track/CounterRoll.h"
#include "game/track/PitBehaviour.h"
#include "game/track/TrackContext.h"
#include "platform/PreLoader.h"

namespace drapa {

// Takes balls off the drapa in two steps that share Amount. OnSnakeIsClose sets Amount from the
// present ball count and passes it to the pit as its maximum. ReleaseBalls, reached by a
// PlayerCenter contact or by message, then starts DelayThenStart, which does the throwing. The
// notice has to come first, or Amount keeps the value it was loaded with. With a pit the coroutine
// ends once the drapa is paused; without one it also waits and resumes the drapa itself.
void ReleaseTriggerBehaviour::Reflect(engine::TypeBuilder<ReleaseTriggerBehaviour>& b) {
    b.Field("Amount", &ReleaseTriggerBehaviour::Amount)
        .Field("ReleaseAllBalls", &ReleaseTriggerBehaviour::ReleaseAllBalls)
        .Field("Force", &ReleaseTriggerBehaviour::Force)
        .Field("min", &ReleaseTriggerBehaviour::min)
        .Field("max", &ReleaseTriggerBehaviour::max)
        .Field("pit", &ReleaseTriggerBehaviour::pit)
        .Field("ResumeDelay", &ReleaseTriggerBehaviour::ResumeDelay)
        .Message("OnSnakeIsClose", &ReleaseTriggerBehaviour::OnSnakeIsClose)
        .Message("ReleaseBalls", &ReleaseTriggerBehaviour::ReleaseBalls);
}

namespace {
bool Invincible() {
    LevelManager* lm = LevelManager::Instance();
    return lm && lm->Invincible;
}
}  // namespace

void ReleaseTriggerBehaviour::OnSnakeIsClose() {
    const DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    const DifficultyConfig& difficulty = PreLoader::DifficultyConfig;
    // Without a drapa the share is rolled against 0 balls. The difficulty value is passed only
    // while difficulty is switched on.
    Amount = RollShare(min, max, drapa ? drapa->GetBallsCount() : 0,
                       difficulty.UseDifficulty ? std::optional<float>(difficulty.Pit()) : std::nullopt);
    // Cleared before SetMaxCount, so the pit's maximum becomes 0 as well.
    if (Invincible()) Amount = 0;
    if (PitBehaviour* p = pit.Get()) p->SetMaxCount(Amount);
}

void ReleaseTriggerBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void ReleaseTriggerBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (TrackContext::IsOnLayer(other, "PlayerCenter")) ReleaseBalls();
}

void ReleaseTriggerBehaviour::ReleaseBalls() {
    if (isUsed) return;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    drapa->ForceBallPosUpdate();
    // Set before the coroutine starts, so a second contact or message during its waits cannot
    // begin another release.
    isUsed = true;
    StartCoroutine(DelayThenStart());
}

engine::Routine ReleaseTriggerBehaviour::DelayThenStart() {
    co_await engine::WaitForFixedUpdate{};
    // Looked up again, since the drapa that ReleaseBalls saw may be gone after the wait.
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) co_return;
    engine::Ref<DrapaBehaviour> alive(drapa);
    // The push points along +z; a draw of 0.5 gives a strength of 20 + 2.5 = 22.5.
    const glm::vec3 push = glm::vec3(0, 0, 1) * (20.0f + 5.0f * engine::Random::Global().Value());
    bool randomForce = false;
    if (ReleaseAllBalls) {
        // Replaces the rolled share with the count at this moment, which may have changed since
        // the notice.
        Amount = drapa->GetBallsCount();
        randomForce = true;
    }
    BallList released;
    PitBehaviour* hole = pit.Get();
    if (hole) {
        if (Invincible()) {
            // No balls are taken on this branch: released stays empty, so no hit is reported
            // further down.
            hole->PlayFinish();
        } else {
            released = drapa->ReleaseBalls(Amount, push, randomForce, 0.0f);
            // The released balls still count here: did the drapa have more than the pit needs?
            const bool completes = hole->GetMaxCount() < drapa->GetBallsCount();
            // The completes flag is settled here, before collecting starts: a maximum of 30
            // against 45 balls gives true, against exactly 30 false, because the comparison is
            // strict. The callback may run later, so it reaches the pit through a Ref and does
            // nothing if that comes back null.
            engine::Ref<PitBehaviour> p(hole);
            hole->StartCollectBalls(
                [p, completes] {
                    if (PitBehaviour* pb = p.Get(); pb && completes) pb->PlayFinish();
                },
                released);
        }
    } else {
        released = drapa->ReleaseBalls(Amount, push, randomForce, 0.0f);
    }
    if (!released.empty())
        ObstacleHits::Report(hole ? ObstacleHitKind::Pit : ObstacleHitKind::Released, int(released.size()),
                             transform()->position());
    drapa->PauseMovement();
    if (hole) co_return;
    // No pit to resume the drapa: it moves on once its released balls have left it.
    std::vector<engine::Ref<BallBehaviour>> leaving(released.begin(), released.end());
    // An upper limit for the wait, so a ball that stays on its column cannot hold the drapa for
    // good. With a ResumeDelay of 1 it is 3 seconds.
    const float until = engine::Time::time() + ResumeDelay * 3.0f;
    // Capturing leaving by reference works because it is a local of this coroutine and so lives
    // through the wait.
    co_await engine::WaitUntil{[&leaving, until] {
        if (engine::Time::time() >= until) return true;
        for (const auto& ref : leaving)
            if (BallBehaviour* b = ref.Get(); b && b->ColumnBehaviour) return false;
        return true;
    }};
    // A short extra pause, 0.25 seconds at the default, which makes the longest stop about 3.25
    // seconds.
    co_await engine::WaitForSeconds{ResumeDelay * 0.25f};
    // Uses the Ref taken before the waits, so the drapa resumed is the one that was paused, not
    // whichever is current by now.
    if (DrapaBehaviour* d = alive.Get()) d->ResumeMovement();
}

engine::Routine ReleaseTriggerBehaviour::EmergencySwitchOff() {
    co_await engine::WaitForSeconds{2.0f};
    PitBehaviour* hole = pit.Get();
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (hole && drapa && drapa->GetBallsCount() >= 1) hole->ForceFinish();
}

}  // namespace drapa
