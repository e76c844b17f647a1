// Particle emission, lifetime, stop and clear, colour over lifetime and by speed.
#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/TrailRecorder.h"

using namespace engine;

namespace {

// Drives ParticleEmitter and TrailRecorder directly with fixed time steps, without a scene or a
// renderer. Settings are plain fields set before the first call; Play or Emit creates particles,
// Simulate ages and moves them, and AppendParticles copies out their current state. Start values
// are random ranges, so tests that need exact results give both ends the same value. The trail
// tests follow the same pattern with Update and BuildTrail.
TEST(ParticleEmitterTest, EmitPlacesParticlesAtTheOriginAndCapsAtMax) {
    ParticleEmitter emitter;
    emitter.settings.shape = EmitterShape::Point;
    emitter.settings.maxParticles = 5;
    emitter.Emit(2, {3, 4, 5});
    std::vector<Particle> out;
    emitter.AppendParticles(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].position, glm::vec3(3, 4, 5));
    EXPECT_FALSE(emitter.IsPlaying()) << "Emit does not start rate emission";
    emitter.Emit(10, {});
    EXPECT_EQ(emitter.GetParticleCount(), 5);
}

TEST(ParticleEmitterTest, RateEmissionIsFrameRateIndependent) {
    // At these rates a step emits 0.67, 0.33 or 0.14 particles, so the fraction must carry over
    // between steps or nothing would ever be emitted.
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        ParticleEmitter emitter;
        emitter.settings.rateOverTime = 20.0f;
        // Ten seconds of life keeps particles from expiring, so the count equals the number
        // emitted.
        emitter.settings.startLifetime = {10.0f, 10.0f};
        emitter.Play();
        // Ending half a step early keeps accumulated float error from adding or losing a step: dt
        // = 1/30 gives exactly 30.
        for (float t = 0.0f; t < 1.0f - dt * 0.5f; t += dt)
            emitter.Simulate(dt, {});
        EXPECT_NEAR(emitter.GetParticleCount(), 20, 1) << "dt " << dt;
    }
}

TEST(ParticleEmitterTest, StopLetsParticlesRunOutAndClearRemovesThem) {
    ParticleEmitter emitter;
    emitter.settings.startLifetime = {0.5f, 0.5f};
    emitter.settings.burstCount = 8;
    emitter.Play();
    emitter.Simulate(0.1f, {});
    // The burst gives 8, and rate emission may add more during the same step.
    EXPECT_GE(emitter.GetParticleCount(), 8);
    emitter.Stop();
    const int left = emitter.GetParticleCount();
    emitter.Simulate(0.1f, {});
    EXPECT_EQ(emitter.GetParticleCount(), left) << "no new ones after Stop";
    EXPECT_TRUE(emitter.IsAlive());
    // Simulated time is now 0.7 s, past the 0.5 s lifetime even for particles born in the first
    // step.
    emitter.Simulate(0.5f, {});
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    EXPECT_FALSE(emitter.IsAlive());
    emitter.Emit(3, {});
    emitter.Clear();
    EXPECT_EQ(emitter.GetParticleCount(), 0);
}

TEST(ParticleEmitterTest, OneShotSystemStopsAfterItsDuration) {
    ParticleEmitter emitter;
    emitter.settings.looping = false;
    emitter.settings.duration = 0.5f;
    emitter.settings.rateOverTime = 10.0f;
    emitter.settings.startLifetime = {5.0f, 5.0f};
    emitter.Play();
    // Runs for one second, twice the duration. Emission stops after 0.5 s at 10 per second, which
    // leaves 5, and their 5 s lifetime keeps them countable.
    for (int i = 0; i < 60; ++i)
        emitter.Simulate(1.0f / 60.0f, {});
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_NEAR(emitter.GetParticleCount(), 5, 1);
}

TEST(ParticleEmitterTest, ColourIsStartColourTimesLifetimeAndSpeedGradients) {
    ParticleEmitter emitter;
    emitter.settings.shape = EmitterShape::Point;
    emitter.settings.startColor = {1, 1, 1, 1};
    emitter.settings.startSpeed = {2.0f, 2.0f};
    emitter.settings.startLifetime = {1.0f, 1.0f};
    emitter.settings.colorOverLifetimeEnabled = true;
    emitter.settings.colorOverLifetime = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0}}};
    emitter.Emit(1, {});
    // Half of the one-second life: red falls from 1 to 0.5, blue rises from 0 to 0.5 and alpha
    // drops to 0.5.
    emitter.Simulate(0.5f, {});
    std::vector<Particle> out;
    emitter.AppendParticles(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(out[0].color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(out[0].color.a, 0.5f, 1e-4f);

    // The colour is worked out when particles are appended, so switching gradients changes the
    // existing particle without another Simulate.
    emitter.settings.colorOverLifetimeEnabled = false;
    emitter.settings.colorBySpeedEnabled = true;
    emitter.settings.colorBySpeed = {{0.0f, {0, 0, 0, 1}}, {1.0f, {0, 1, 0, 1}}};
    emitter.settings.colorBySpeedRange = {0.0f, 4.0f};  // speed 2 sits halfway
    // AppendParticles adds to the vector, so without this out[0] would still be the earlier copy.
    out.clear();
    emitter.AppendParticles(out);
    EXPECT_NEAR(out[0].color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(out[0].color.r, 0.0f, 1e-4f);
}

TEST(ParticleEmitterTest, GravityPullsParticlesDown) {
    ParticleEmitter emitter;
    emitter.settings.startSpeed = {0.0f, 0.0f};
    emitter.settings.gravityModifier = 1.0f;
    emitter.settings.shapeRadius = 0.0f;
    emitter.Emit(1, {0, 10, 0});
    for (int i = 0; i < 10; ++i)
        emitter.Simulate(0.05f, {});
    std::vector<Particle> out;
    emitter.AppendParticles(out);
    ASSERT_EQ(out.size(), 1u);
    // Half a second of free fall at 9.81 covers about 1.2 units; the bound of 1 leaves room for
    // the integration method.
    EXPECT_LT(out[0].position.y, 10.0f - 1.0f);
}

TEST(TrailRecorderTest, PointsAreSpacedByMinDistanceAndExpireWithTime) {
    TrailRecorder trail;
    trail.settings.time = 0.5f;
    trail.settings.minVertexDistance = 1.0f;
    trail.settings.startWidth = 1.0f;
    trail.settings.endWidth = 0.0f;
    // One point per unit over 5 units gives points at 0 to 5, six in total. The run is shorter
    // than the 0.5 s a point lives, so none has expired yet.
    for (int i = 0; i <= 20; ++i)
        trail.Update(0.01f, {0, 0, i * 0.25f});  // 5 units in 0.2 s
    EXPECT_NEAR(trail.GetPointCount(), 6, 1);
    Trail built = trail.BuildTrail();
    ASSERT_GE(built.points.size(), 2u);
    EXPECT_EQ(built.points.front().position, glm::vec3(0, 0, 5)) << "the head is where the object is";
    EXPECT_FLOAT_EQ(built.points.front().width, 1.0f);
    EXPECT_LT(built.points.back().width, built.points.front().width);
    // 0.6 s without movement outlasts the 0.5 s point lifetime.
    for (int i = 0; i < 60; ++i)
        trail.Update(0.01f, {0, 0, 5});
    EXPECT_LE(trail.GetPointCount(), 1) << "a still object's trail shrinks away";
    trail.Clear();
    EXPECT_EQ(trail.GetPointCount(), 0);
}

TEST(TrailRecorderTest, NotEmittingRecordsNothing) {
    TrailRecorder trail;
    trail.settings.emitting = false;
    // Each step moves a full unit, so points would be recorded if emitting were on.
    for (int i = 0; i < 10; ++i)
        trail.Update(0.01f, {0, 0, float(i)});
    EXPECT_EQ(trail.GetPointCount(), 0);
}

}  // namespace
