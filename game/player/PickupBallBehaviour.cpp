// PickupBallBehaviour: a one-time ball pickup.
#include "game/player/PickupBallBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Gives the drapa one ball at the first touch by a head or ball, then removes the pickup. Start
// swaps its look in a bonus level, the collider overload forwards to the object overload, and
// isUsed keeps the gift to one.
void PickupBallBehaviour::Reflect(engine::TypeBuilder<PickupBallBehaviour>& b) {
    b.Field("EntryForBonusLevel", &PickupBallBehaviour::EntryForBonusLevel)
        .Field("Mesh", &PickupBallBehaviour::Mesh);
}

void PickupBallBehaviour::Start() {
    const DrapaBehaviour* d = DrapaBehaviour::Current();
    // Without a current drapa the normal look stays.
    if (d && d->IsBonusLevel) {
        if (engine::GameObject* m = Mesh.Get()) m->SetActive(false);
        if (engine::GameObject* e = EntryForBonusLevel.Get()) e->SetActive(true);
    }
}

void PickupBallBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void PickupBallBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (!other || isUsed) return;
    const int layer = other->layer();
    if (layer != PlayerLayers::PlayerHead() && layer != PlayerLayers::Player()) return;
    // Marked first: a second toucher in the same step finds it used.
    isUsed = true;
    // Copied before Destroy, so the text and the particles do not need the transform afterwards.
    const glm::vec3 at = transform()->position();
    PlayerServices::PlaySound("CollectBall", 5.0f);
    PlayerServices::PlayHaptic("SoftImpact");
    if (PlayerServices::showText) PlayerServices::showText("+1", at);
    engine::Destroy(gameObject());
    if (PlayerServices::spawnDieParticles) PlayerServices::spawnDieParticles(nullptr, at);
    // Without a current drapa the pickup is still used up and destroyed, and no ball is added.
    if (DrapaBehaviour* d = DrapaBehaviour::Current()) d->AddBalls(1);
}

}  // namespace drapa
