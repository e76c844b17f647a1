// CoinBehaviour: the spin and the pickup.
#include "game/meta/CoinBehaviour.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/RoadPickup.h"

namespace drapa {

void CoinBehaviour::Update() {
    const float degrees = SPIN_DEGREES_PER_SECOND * engine::Time::deltaTime();
    transform()->SetRotation(transform()->rotation() *
                             glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void CoinBehaviour::OnTriggerEnter(engine::Collider& other) { Collect(other.gameObject()); }

bool CoinBehaviour::Collect(engine::GameObject* other) {
    // The destroy waits for the end of the frame; a second touch before it must not pay again.
    if (collected_ || !other || !PickupLayerMask.Contains(other->layer())) return false;
    collected_ = true;
    const glm::vec3 at = transform()->position();
    if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddCoinAnimated(at, 1);
    RoadPickup::Collect(gameObject(), Particles.Get(), at);
    return true;
}

}  // namespace drapa
