// ParticleSystem: editor fields are copied into the emitter before each use, so a skin setter that
// changes startColor or a gradient between frames takes effect at once.
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"

namespace engine {

// Drives a ParticleEmitter from a scene object, taking position and direction from its transform.
// Play, Emit and LateUpdate each copy the component's fields into the emitter before calling it,
// so edits made straight to the emitter's copied settings are overwritten. LateUpdate is what
// advances time, and a burst armed by Play waits for it, while Emit adds particles at once. The
// seed counter is shared by all instances and unsynchronized, so the seed a caller gets depends on
// call order.
int ParticleSystem::TakeEmitterSeed() {
    static int next = 1;
    return next++;
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& b) {
    // A new editable setting needs a member, an entry here and a copy in SyncSettings; without the
    // copy, the emitter never sees the edit.
    b.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("colorBySpeedEnabled", &ParticleSystem::colorBySpeedEnabled)
        .Field("colorBySpeed", &ParticleSystem::colorBySpeed)
        .Field("colorBySpeedRange", &ParticleSystem::colorBySpeedRange)
        .Field("material", &ParticleSystem::material)
        .Field("mesh", &ParticleSystem::mesh);
}

void ParticleSystem::SyncSettings() {
    // Settings not assigned below, such as drag, keep the value the emitter already holds.
    ParticleSettings& s = emitter_.settings;
    s.duration = duration;
    s.looping = looping;
    s.playOnAwake = playOnAwake;
    s.startLifetime = startLifetime;
    s.startSpeed = startSpeed;
    s.startSize = startSize;
    s.startColor = startColor.ToVec4();
    s.gravityModifier = gravityModifier;
    s.rateOverTime = rateOverTime;
    s.burstCount = burstCount;
    s.maxParticles = maxParticles;
    s.shape = shape;
    s.shapeRadius = shapeRadius;
    // Cones follow the object's up axis, so turning the object redirects later particles while
    // live ones keep their velocity.
    s.direction = transform()->up();
    s.coneAngle = coneAngle;
    s.endSizeScale = endSizeScale;
    s.colorOverLifetimeEnabled = colorOverLifetimeEnabled;
    // Both gradients are converted on every sync, even when their flags are off, so long key lists
    // cost time each frame.
    s.colorOverLifetime = ToGradientKeys(colorOverLifetime);
    s.colorBySpeedEnabled = colorBySpeedEnabled;
    s.colorBySpeed = ToGradientKeys(colorBySpeed);
    s.colorBySpeedRange = colorBySpeedRange;
}

void ParticleSystem::Start() {
    // The component's own flag decides here; the emitter does not act on its copy.
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    SyncSettings();
    emitter_.Play();
}

void ParticleSystem::Stop(bool clear) {
    // No sync is needed, since stopping reads no settings.
    emitter_.Stop(clear);
}

void ParticleSystem::Emit(int count) {
    SyncSettings();
    emitter_.Emit(count, transform()->position());
}

void ParticleSystem::LateUpdate() {
    // Must come before Simulate, which reads the rate, duration and cap during the step.
    SyncSettings();
    emitter_.Simulate(Time::deltaTime(), transform()->position());
}

}  // namespace engine
