// LevelBehaviour: finding the drapa and the death burst.
#include "game/flow/LevelBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/motion/SplinePath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

// Holds a level's references and fires its one particle system for two effects. Awake looks up the
// drapa below this object; both spawn methods do nothing without a particle system.
void LevelBehaviour::Reflect(engine::TypeBuilder<LevelBehaviour>& b) {
    b.Field("Spline", &LevelBehaviour::Spline).Field("DieParticles", &LevelBehaviour::DieParticles);
}

void LevelBehaviour::Awake() {
    Drapa = gameObject()->GetComponentInChildren<DrapaBehaviour>(true);
}

void LevelBehaviour::SpawnDieParticles(engine::MeshRenderer* meshRenderer, const glm::vec3& position) {
    engine::ParticleSystem* particles = DieParticles.Get();
    if (!particles) return;
    // The material stays set on the shared particle system, and a missing one leaves the previous
    // in place. SpawnHitBurst relies on this.
    if (meshRenderer && meshRenderer->sharedMaterial()) particles->material = meshRenderer->sharedMaterial();
    particles->transform()->SetPosition(position);
    particles->Emit(2);
}

void LevelBehaviour::SpawnHitBurst(const glm::vec3& position, int pieces) {
    engine::ParticleSystem* particles = DieParticles.Get();
    if (!particles || pieces <= 0) return;
    particles->transform()->SetPosition(position);
    // Capped at 64: 10 pieces emit 10, 100 emit 64.
    particles->Emit(std::min(pieces, 64));
}

}  // namespace drapa
