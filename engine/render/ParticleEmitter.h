// ParticleEmitter: the CPU side of a particle system: emit N at a point, a rate while playing,
// bursts, play / stop / clear, start colour, size, speed and lifetime ranges, gravity, colour over
// lifetime and colour by speed. Particles live in world space. Its own random stream, so effects
// never shift the level generator's draws. Depends on RenderFrame and engine/runtime/Random.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderFrame.h"
#include "engine/runtime/Random.h"

namespace engine {

enum class EmitterShape {
    Point,   // every particle leaves along a random direction
    Sphere,  // from inside a sphere of `shapeRadius`, outwards
    Cone,    // along `direction`, spread by `coneAngle` degrees
};

struct ParticleSettings {
    float duration = 1.0f;  // one loop of rate emission
    bool looping = true;
    bool playOnAwake = true;
    glm::vec2 startLifetime{1.0f, 1.0f};  // min, max seconds
    glm::vec2 startSpeed{2.0f, 4.0f};
    glm::vec2 startSize{0.2f, 0.4f};
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 downwards
    float drag = 0.0f;             // velocity lost per second, as a fraction
    int maxParticles = 1000;
    float rateOverTime = 10.0f;  // particles per second while playing
    int burstCount = 0;          // emitted at the start of each loop
    EmitterShape shape = EmitterShape::Sphere;
    float shapeRadius = 0.1f;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float coneAngle = 25.0f;
    float endSizeScale = 1.0f;  // size multiplier reached at the end of life
    bool colorOverLifetimeEnabled = false;
    std::vector<GradientKey> colorOverLifetime;
    bool colorBySpeedEnabled = false;
    std::vector<GradientKey> colorBySpeed;
    glm::vec2 colorBySpeedRange{0.0f, 1.0f};  // speeds mapped to gradient 0 and 1
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(int seed = 1) : random_(seed) {}

    ParticleSettings settings;

    // Starts rate emission (and the first burst) from the next Simulate.
    void Play();
    // Ends emission; live particles run out their lives. `clear` removes them at once too.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` at `origin` now, playing or not; capped by maxParticles.
    void Emit(int count, glm::vec3 origin);

    // Ages, moves and retires particles, then emits what the rate and bursts owe at `origin`.
    void Simulate(float deltaTime, glm::vec3 origin);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && (settings.looping || time_ < settings.duration); }
    // Playing or with particles still alive.
    bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
    int GetParticleCount() const { return static_cast<int>(particles_.size()); }
    float GetTime() const { return time_; }

    // The live particles with their colours and sizes for this moment.
    void AppendParticles(std::vector<Particle>& out) const;

private:
    struct Live {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
    };
    void EmitOne(glm::vec3 origin);

    Random random_;
    std::vector<Live> particles_;
    bool playing_ = false;
    bool burstDone_ = false;
    float time_ = 0.0f;
    float rateDebt_ = 0.0f;
};

}  // namespace engine
