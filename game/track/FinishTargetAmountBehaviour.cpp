// FinishTargetAmountBehaviour: counting, the reward, the bounce.
#include "game/track/FinishTargetAmountBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/meta/CoinsManager.h"
#include "game/track/FinishPayout.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Counts player-layer balls down on a label and pays one reward when the last one needed arrives.
// Capture tests IsFull before counting, to throw late balls back, and again after counting, to
// spot the ball that fills the target. A target of zero is full from the start, so it bounces its
// balls and pays nothing.
void FinishTargetAmountBehaviour::Start() {
    _playerLayer = TrackContext::Layer("Player");
    if (engine::TextLabel* label = amountTMPRO.Get()) label->text = std::to_string(targetBallsCount);
}

void FinishTargetAmountBehaviour::OnTriggerEnter(engine::Collider& other) { Capture(other.gameObject()); }

void FinishTargetAmountBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    Capture(collision.gameObject);
}

FinishTargetAmountBehaviour::Outcome FinishTargetAmountBehaviour::Capture(engine::GameObject* other) {
    // Covers a contact that comes before Start has looked the layer up.
    if (_playerLayer < 0) _playerLayer = TrackContext::Layer("Player");
    if (!other || !other->activeInHierarchy() || other->layer() != _playerLayer) return Outcome::Ignored;
    if (IsFull()) {
        // VelocityChange ignores mass, so heavy and light balls gain the same 20 units per second
        // upward.
        if (auto* body = other->GetComponentInParent<engine::Rigidbody>())
            body->AddForce({0.0f, BOUNCE_SPEED, 0.0f}, engine::ForceMode::VelocityChange);
        return Outcome::Bounced;
    }
    engine::GameObject* ball = FinishPayout::LiveBall(other);
    if (!ball) return Outcome::Ignored;
    ++_currentCapturedBallsCount;
    engine::TextLabel* label = amountTMPRO.Get();
    // With a target of 10, the third ball makes the label read 7.
    if (label) label->text = std::to_string(targetBallsCount - _currentCapturedBallsCount);
    TrackContext::Vibrate("LightImpact");
    if (IsFull()) {
        if (label) label->gameObject()->SetActive(false);
        TrackContext::Vibrate("MediumImpact");
        // The diamond starts 5 units from the target's centre in a random direction.
        if (CoinsManager* wallet = CoinsManager::Instance())
            wallet->AddDiamondAnimated(transform()->position() + scatter_.OnUnitSphere() * 5.0f, DiamondsReward);
        if (engine::GameObject* fx = collectFX.Get()) fx->SetActive(true);
    }
    FinishPayout::TakeBall(ball);
    return Outcome::Captured;
}

}  // namespace drapa
