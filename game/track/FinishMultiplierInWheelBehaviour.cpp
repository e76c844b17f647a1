// FinishMultiplierInWheelBehaviour: per-ball instant pay-out.
#include "game/track/FinishMultiplierInWheelBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/motion/TransformTweens.h"
#include "engine/motion/TweenSystem.h"
#include "engine/physics/Collider.h"
#include "game/meta/CoinsManager.h"
#include "game/player/PlayerServices.h"
#include "game/track/FinishPayout.h"

namespace drapa {

// Credits a segment's multiplier for each ball that touches it on a layer in the mask. Both
// contact hooks end in Pay, which punches the label, credits the wallet, shows a floating text and
// takes the ball last, because the text still needs its position. The punch runs on after the
// contact, so OnDestroy has to end it.
void FinishMultiplierInWheelBehaviour::Start() {
    if (engine::TextLabel* label = textRepresenter.Get()) label->text = "x" + std::to_string(multiplierCount);
}

void FinishMultiplierInWheelBehaviour::OnDestroy() {
    // At shutdown the tween system can be gone before this object, and then no tween is left to
    // kill.
    if (!engine::TweenSystem::Current()) return;
    if (engine::TextLabel* label = textRepresenter.Get()) engine::DOKill(*label->transform());
}

void FinishMultiplierInWheelBehaviour::OnTriggerEnter(engine::Collider& other) {
    Pay(other.gameObject());
}

void FinishMultiplierInWheelBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    Pay(collision.gameObject);
}

bool FinishMultiplierInWheelBehaviour::Pay(engine::GameObject* other) {
    if (!other || !other->activeInHierarchy() || !ballsLayerMask.Contains(other->layer())) return false;
    engine::GameObject* ball = FinishPayout::LiveBall(other);
    if (!ball) return false;
    if (engine::TextLabel* label = textRepresenter.Get()) {
        // A punch still running is finished first, so a second ball within 0.5 s starts from the
        // label's rest scale.
        engine::DOComplete(*label->transform());
        engine::DOPunchScale(*label->transform(), glm::vec3(0.5f), 0.5f, 10, 1.0f);
    }
    other->SetLayer(0);  // "Default": counted once
    if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddDiamondInstant(multiplierCount);
    // The total's counter is hidden while a level runs: the pay shows where the ball landed.
    if (PlayerServices::showText)
        PlayerServices::showText("+" + std::to_string(multiplierCount), ball->transform()->position());
    FinishPayout::TakeBall(ball);
    return true;
}

}  // namespace drapa
