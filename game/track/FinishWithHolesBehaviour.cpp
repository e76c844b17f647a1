// FinishWithHolesBehaviour: start, the camera watch and the win.
#include "game/track/FinishWithHolesBehaviour.h"

#include "core/SimplePool.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/PlayerServices.h"
#include "game/track/FinishPayout.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Runs the finish from the arrival of the drapa's centre to the win. StartFinish acts once, keeps
// handles to the balls and starts a coroutine that looks for progress each frame. A camera advance
// or a drop in the live count moves winTime one second ahead; once that time passes, or the cap is
// reached, the balls left are taken and the level is won.
void FinishWithHolesBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void FinishWithHolesBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (other && TrackContext::IsOnLayer(other, "PlayerCenter")) StartFinish();
}

void FinishWithHolesBehaviour::StartFinish() {
    if (started_) return;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    // started_ is still false here, so a later arrival can try again.
    if (!drapa) return;
    started_ = true;
    drapa->PushFinishCameraTarget(FinishTarget.Get());
    // The holes empty the drapa ball by ball, which must not count as a loss.
    drapa->DontLoseWhenBallsEnd();
    drapa->HideCounter();
    balls = drapa->GetAllBallsForMonitoring();
    refs_.clear();
    for (const BallList& list : balls)
        for (BallBehaviour* ball : list)
            if (ball) refs_.emplace_back(ball);
    StartCoroutine(FinishLevelInSomeTime());
    PlayerServices::PlaySound("GetBigger", 5.0f);
}

engine::Routine FinishWithHolesBehaviour::FinishLevelInSomeTime() {
    if (engine::GameObject* cam = FinishCamera.Get()) cam->SetActive(true);
    float elapsed = 0.0f;
    int live = LiveBalls();
    while (true) {
        co_await engine::WaitForEndOfFrame{};
        elapsed += engine::Time::deltaTime();
        if (engine::GameObject* cam = FinishCamera.Get()) {
            const float z = cam->transform()->position().z;
            // Small moves add up, because the mark shifts only when it is passed by more than a
            // unit: from 10, the next advance counts once z is above 11, however many frames that
            // takes.
            if (z > prevCameraPosZ + 1.0f) {
                winTime = engine::Time::time() + STILL_SECONDS;
                prevCameraPosZ = z;
            }
        }
        // A column streaming into a hole holds its front ball at the hole's edge, so the camera
        // rests while balls are still paying: a ball taken counts as progress too.
        const int now = LiveBalls();
        if (now < live) winTime = engine::Time::time() + STILL_SECONDS;
        live = now;
        // winTime starts at 1e8, so until the first progress only the 15 s cap can end the loop.
        if (engine::Time::time() > winTime || elapsed >= MAX_SECONDS) break;
    }
    DespawnActiveBalls();
    balls.clear();
    won_ = true;
    if (LevelManager* lm = LevelManager::Instance()) lm->WinLevel();
}

int FinishWithHolesBehaviour::LiveBalls() const {
    int n = 0;
    for (const auto& ref : refs_)
        if (BallBehaviour* ball = ref.Get(); ball && ball->gameObject()->activeInHierarchy()) ++n;
    return n;
}

void FinishWithHolesBehaviour::DespawnActiveBalls() {
    for (const auto& ref : refs_)
        if (BallBehaviour* ball = ref.Get()) FinishPayout::TakeBall(ball->gameObject());
    refs_.clear();
}

}  // namespace drapa
