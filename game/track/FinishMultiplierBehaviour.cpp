// FinishMultiplierBehaviour: per-ball pay-out.
#include "game/track/FinishMultiplierBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/meta/CoinsManager.h"
#include "game/player/PlayerServices.h"
#include "game/track/FinishPayout.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Pays once for a ball that touches the slot, whether the slot is a trigger or a solid body. Both
// contact hooks lead to Pay, which resolves the touching object to its ball, takes that ball off
// the board and then credits the wallet.
void FinishMultiplierBehaviour::Start() {
    if (engine::TextLabel* label = textRepresenter.Get()) label->text = "x" + std::to_string(multiplierCount);
}

void FinishMultiplierBehaviour::OnTriggerEnter(engine::Collider& other) { Pay(other.gameObject()); }

void FinishMultiplierBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    Pay(collision.gameObject);
}

bool FinishMultiplierBehaviour::Pay(engine::GameObject* other) {
    if (!other || !other->activeInHierarchy()) return false;
    if (!TrackContext::IsOnLayer(other, "Player") && !TrackContext::IsOnLayer(other, "Physical Balls"))
        return false;
    engine::GameObject* ball = FinishPayout::LiveBall(other);
    if (!ball) return false;
    // Read before TakeBall hands the ball back, so the diamond sets off from where the ball
    // landed.
    const glm::vec3 at = ball->transform()->position();
    FinishPayout::TakeBall(ball);
    if (CoinsManager* wallet = CoinsManager::Instance()) {
        wallet->AddDiamondAnimated(at, multiplierCount);
        // A multiplier of 5 sends a diamond worth 5 and adds 4 coins; a multiplier of 1 leaves the
        // coins alone.
        if (multiplierCount != 1) wallet->SetCoins(AddClamped(wallet->Coins(), multiplierCount - 1));
    }
    PlayerServices::PlaySound("DestroyBall", 5.0f);
    return true;
}

}  // namespace drapa
