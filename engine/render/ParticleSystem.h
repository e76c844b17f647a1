// ParticleSystem: a particle effect component: Play, Stop, Clear, Emit(N) at its position, start
// colour, colour over lifetime and by speed (editor gradients), drawn with its renderer material
// (and a mesh, for bursts of little balls) or as soft quads. Simulated on game time in LateUpdate.
// Depends on the core object model, ParticleEmitter and RenderAssets.
#pragma once

#include <memory>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/LiveList.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderAssets.h"

namespace engine {

class ParticleSystem : public Component, public LiveList<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";

    // Editor fields.
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{2.0f, 4.0f};
    glm::vec2 startSize{0.2f, 0.4f};
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    float rateOverTime = 10.0f;
    int burstCount = 0;
    int maxParticles = 1000;
    EmitterShape shape = EmitterShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;
    float endSizeScale = 1.0f;
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    bool colorBySpeedEnabled = false;
    Gradient colorBySpeed;
    glm::vec2 colorBySpeedRange{0.0f, 1.0f};
    // The renderer: a material (and optionally a mesh) to draw the particles with.
    std::shared_ptr<Material> material;
    std::shared_ptr<const Mesh> mesh;

    static void Reflect(TypeBuilder<ParticleSystem>& b);

    void Play();
    void Stop(bool clear = false);
    void Clear() { emitter_.Clear(); }
    void Emit(int count);
    bool isPlaying() const { return emitter_.IsPlaying(); }
    bool IsAlive() const { return emitter_.IsAlive(); }
    int particleCount() const { return emitter_.GetParticleCount(); }

    void Start() override;
    void OnEnable() override { Join(); }
    void OnDisable() override { Leave(); }
    void LateUpdate() override;

    const ParticleEmitter& GetEmitter() const { return emitter_; }

private:
    void SyncSettings();
    // Each system its own stream: with one shared seed, side-by-side systems (confetti of several
    // colours) threw every particle along the same paths. Creation order keeps runs repeatable.
    static int TakeEmitterSeed();
    ParticleEmitter emitter_{TakeEmitterSeed()};
};

}  // namespace engine
