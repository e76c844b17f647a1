// DiamondBehaviour: the one-time pickup.
#include "game/meta/DiamondBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/RoadPickup.h"
#include "game/player/PlayerServices.h"

namespace drapa {

void DiamondBehaviour::OnTriggerEnter(engine::Collider& other) { Collect(other.gameObject()); }

bool DiamondBehaviour::Collect(engine::GameObject* other) {
    if (IsUsed || !other || !PickupLayerMask.Contains(other->layer())) return false;
    // Set before anything is paid, so a second touch while the object still exists returns false
    // and pays nothing.
    IsUsed = true;
    const glm::vec3 at = transform()->position();
    // Credited to the level's diamonds on landing. Without a wallet the diamond is still used up.
    if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddDiamondAnimated(at, 1);
    RoadPickup::Collect(gameObject(), Particles.Get(), at);
    PlayerServices::PlaySound("CollectGem", 5.0f);
    return true;
}

}  // namespace drapa
