// LevelBehaviour: the root component of a generated level: its road spline, the ball-death burst
// and its drapa. Depends on the core object model, SplinePath, ParticleSystem.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class SplinePath;
class ParticleSystem;
class MeshRenderer;
}  // namespace engine

namespace drapa {

class DrapaBehaviour;

class LevelBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "LevelBehaviour";

    engine::Ref<engine::SplinePath> Spline;
    // Our particle system carries its own renderer material, so one reference serves both roles.
    engine::Ref<engine::ParticleSystem> DieParticles;
    engine::Ref<DrapaBehaviour> Drapa;

    // Two particles in the ball's colour where it died; the renderer may be none (a pickup).
    void SpawnDieParticles(engine::MeshRenderer* meshRenderer, const glm::vec3& position);
    // A burst where an obstacle broke balls, in the last broken ball's material; `pieces` is
    // bounded by the caller (HitFeedback).
    void SpawnHitBurst(const glm::vec3& position, int pieces);

    void Awake() override;

    static void Reflect(engine::TypeBuilder<LevelBehaviour>& b);
};

}  // namespace drapa
