// PitBehaviour: counting in, topping up, the lid and the gate.
#include "game/track/PitBehaviour.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/SimplePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/TransformTweens.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/PlayerLayers.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Runs the pit as coroutines that share currentCount, maxCount and ballsInPit. SetMaxCount belongs
// before StartCollectBalls, because without a need the label is not written and no top-up happens.
// Collecting ends in the caller's callback; the closing sequence is started separately by
// PlayFinish, which shuts the lid, starts the gate, clears the caught balls and resumes the drapa.
// ForceFinish skips the watching and goes from the top-up to that same sequence.
void PitBehaviour::Reflect(engine::TypeBuilder<PitBehaviour>& b) {
    b.Field("countRepresenter", &PitBehaviour::countRepresenter)
        .Field("GateParticles", &PitBehaviour::GateParticles)
        .Field("TopParticles", &PitBehaviour::TopParticles)
        .Field("CutOffPoint", &PitBehaviour::CutOffPoint)
        .Field("TriggerLayerMask", &PitBehaviour::TriggerLayerMask)
        .Field("top", &PitBehaviour::top)
        .Field("startTopPosition", &PitBehaviour::startTopPosition)
        .Field("targetTopPosition", &PitBehaviour::targetTopPosition)
        .Field("leftGatePart", &PitBehaviour::leftGatePart)
        .Field("rightGatePart", &PitBehaviour::rightGatePart)
        .Message("OnInvinibleChange", &PitBehaviour::OnInvinibleChange)
        .Message("PlayFinish", &PitBehaviour::PlayFinish)
        .Message("ForceFinish", &PitBehaviour::ForceFinish);
}

namespace {
bool Invincible() {
    LevelManager* lm = LevelManager::Instance();
    return lm && lm->Invincible;
}
int DrapaBalls() {
    DrapaBehaviour* d = TrackContext::CurrentDrapa();
    return d ? d->GetBallsCount() : 0;
}
void Show(const engine::Ref<engine::GameObject>& ref) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(true);
}
}  // namespace

void PitBehaviour::Awake() {
    if (engine::Transform* lid = top.Get()) lid->SetLocalPosition(startTopPosition);
}

void PitBehaviour::OnEnable() {
    if (LevelManager* lm = LevelManager::Instance()) {
        // The listener captures a handle instead of the raw pointer, so a call that comes after
        // the pit is gone finds nothing to act on.
        engine::Ref<PitBehaviour> self(this);
        invincibleListener_ = lm->OnLevelInvinible.Add(
            [self](bool act) {
                if (PitBehaviour* p = self.Get()) p->OnInvinibleChange(act);
            },
            [self] { return bool(self); });
    }
}

void PitBehaviour::OnDisable() {
    // An id of 0 means there is no subscription, so disabling a pit that never found a
    // LevelManager does nothing.
    if (invincibleListener_ == 0) return;
    if (LevelManager* lm = LevelManager::Instance()) lm->OnLevelInvinible.Remove(invincibleListener_);
    invincibleListener_ = 0;
}

void PitBehaviour::OnInvinibleChange(bool act) {
    // A need of 0 ends any top-up at its next test. Switching invincibility off again does not
    // bring the old need back.
    if (act) maxCount = 0;
}

std::string PitBehaviour::CountText(int current, int needed) {
    // A count of 12 against a need of 10 reads "10/10", and -1 reads "0/10".
    return std::to_string(std::min(std::max(current, 0), needed)) + "/" + std::to_string(needed);
}

void PitBehaviour::Update() {
    // This tests whether a need was set, not whether it is zero: a need of 0 still shows "0/0".
    if (!maxCount) return;
    if (engine::TextLabel* label = countRepresenter.Get()) label->text = CountText(currentCount, *maxCount);
}

void PitBehaviour::StartCollectBalls(std::function<void()> onComplete, BallList balls) {
    StartCoroutine(iStartCollectBalls(std::move(onComplete), std::move(balls)));
}

engine::Routine PitBehaviour::iStartCollectBalls(std::function<void()> onComplete, BallList given) {
    // Held by handle: a ball may go back to the pool (and be reused) while we watch it.
    std::vector<engine::Ref<BallBehaviour>> balls(given.begin(), given.end());
    float timer = 0.0f;
    while (!balls.empty() && timer < kWatchSeconds) {
        // The height is read on each step, so a moving cut-off point is followed; without one the
        // pit's own height serves.
        const float cutOff = CutOffPoint ? CutOffPoint->position().y : transform()->position().y;
        for (auto it = balls.begin(); it != balls.end();) {
            BallBehaviour* ball = it->Get();
            if (!ball || !ball->gameObject()->activeInHierarchy()) {
                // A ball that vanished or was switched off leaves the watch uncounted. erase
                // returns the next element, so the iterator must not be advanced as well.
                it = balls.erase(it);
                continue;
            }
            if (ball->transform()->position().y < cutOff) {
                // The layer marks the ball as lying loose in the pit, and FinishCoroutine despawns
                // only balls still on it. Leaving the watch list in the same step keeps a ball
                // from being counted twice.
                ball->gameObject()->SetLayer(PlayerLayers::PhysicalBalls());
                ++currentCount;
                ballsInPit.emplace_back(ball->gameObject());
                it = balls.erase(it);
            } else {
                ++it;
            }
        }
        timer += engine::Time::fixedDeltaTime();
        co_await engine::WaitForFixedUpdate{};
    }
    // The top-up is awaited first, so the callback sees the final count.
    co_await TopUp();
    if (onComplete) onComplete();
}

engine::Routine PitBehaviour::TopUp() {
    // Adds a random amount per frame, so the label runs up instead of jumping. At 32 of 40, a draw
    // of 9 gives 41, which is cut to 40. Only the number grows: ballsInPit gets no entries here.
    // The loop also ends when the drapa has no balls left.
    while (maxCount && currentCount < *maxCount && DrapaBalls() > 0) {
        currentCount += engine::Random::Global().Range(5, 10);
        if (currentCount > *maxCount) {
            currentCount = *maxCount;
            break;
        }
        co_await engine::WaitForNextFrame{};
    }
}

void PitBehaviour::PlayFinish() {
    StartCoroutine(PlayFinishAnimation());
}

engine::Routine PitBehaviour::PlayFinishAnimation() {
    co_await CloseTop();
    co_await FinishCoroutine();
}

engine::Routine PitBehaviour::CloseTop() {
    co_await engine::WaitForSeconds{0.6f};
    TrackContext::Vibrate("MediumImpact");
    Show(TopParticles);
    // The first slide keeps the starting height and the second move settles the lid at its target
    // height. The 0.4 s wait outlasts the 0.3 s slide, so the two tweens do not overlap.
    if (engine::Transform* lid = top.Get())
        engine::DOLocalMove(*lid, glm::vec3(targetTopPosition.x, startTopPosition.y, targetTopPosition.z), 0.3f);
    co_await engine::WaitForSeconds{0.4f};
    if (engine::Transform* lid = top.Get()) engine::DOLocalMove(*lid, targetTopPosition, 0.1f);
    // The gate is started but not awaited: its leaves turn for 0.5 s, while this routine goes on
    // after 0.2 s, so the drapa may resume before the gate is fully open.
    StartCoroutine(OpenGate());
    co_await engine::WaitForSeconds{0.2f};
}

engine::Routine PitBehaviour::OpenGate() {
    const float start = engine::Time::time();
    Show(GateParticles);
    TrackContext::Vibrate("Success");
    // glm takes w first, so this is the identity: an open leaf has no local rotation.
    const glm::quat open(1, 0, 0, 0);
    while (engine::Time::time() - start < 0.5f) {
        const float f = (engine::Time::time() - start) / 0.5f;
        // Each frame blends from the leaf's current rotation, not from its starting one, so the
        // turn runs ahead of a linear one. The assignment after the loop sets the exact end pose.
        for (engine::Transform* leaf : {leftGatePart.Get(), rightGatePart.Get()})
            if (leaf) leaf->SetLocalRotation(glm::slerp(leaf->localRotation(), open, f));
        co_await engine::WaitForNextFrame{};
    }
    for (engine::Transform* leaf : {leftGatePart.Get(), rightGatePart.Get()})
        if (leaf) leaf->SetLocalRotation(open);
}

engine::Routine PitBehaviour::FinishCoroutine() {
    co_await engine::WaitForSeconds{0.0f};
    for (const auto& ref : ballsInPit)
        // Still ours only while it lies in the pit as a loose ball (the pool may have reused it).
        if (engine::GameObject* ball = ref.Get();
            ball && ball->activeInHierarchy() && ball->layer() == PlayerLayers::PhysicalBalls())
            Despawn(ball);
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    // While invincible, the drapa gets back the balls that really fell in. The size of ballsInPit
    // is used because currentCount may include the top-up.
    if (drapa && Invincible()) drapa->AddBalls(int(ballsInPit.size()));
    if (drapa) drapa->ResumeMovement();
    finished_ = true;
}

void PitBehaviour::ForceFinish() {
    if (!IsFull && DrapaBalls() > 0) StartCoroutine(ForceFinishCo());
}

engine::Routine PitBehaviour::ForceFinishCo() {
    ForceFinishing = true;
    co_await TopUp();
    ForceFinishing = false;
    IsFull = true;
    // Topping up can take several frames, so the drapa is checked again; if it has run out of
    // balls, the lid and gate stay as they are.
    if (DrapaBalls() > 0) co_await PlayFinishAnimation();
}

}  // namespace drapa
