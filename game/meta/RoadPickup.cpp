// RoadPickup: the shared collection steps.
#include "game/meta/RoadPickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Moves the particles out from under the pickup before destroying it, so the effect outlives it.
// Particles, text service and pickup may each be absent, which skips that step alone; without a
// level service the particles get a null parent.
void RoadPickup::Collect(engine::GameObject* pickup, engine::ParticleSystem* particles, const glm::vec3& at) {
    if (particles) {
        engine::Transform* level = PlayerServices::currentLevel ? PlayerServices::currentLevel() : nullptr;
        particles->transform()->SetParent(level, true);
        particles->gameObject()->SetActive(true);
        particles->Play();
    }
    if (PlayerServices::showText) PlayerServices::showText("+1", at);
    if (pickup) engine::Destroy(pickup);
}

}  // namespace drapa
