// ParticleEmitter: emission owed by the rate is carried as a fraction between frames, so a rate of
// 10 gives 10 a second at any frame rate; retiring swaps with the last particle (order is not kept,
// billboards are blended without sorting anyway).
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keeps a list of live particles that Simulate ages, moves and retires before it emits new ones,
// so a particle born in a step first moves in the next. Bursts, rate emission and direct calls all
// go through Emit, which holds the cap, and then EmitOne, which takes its values from the
// emitter's own random stream. Adding or reordering random draws there changes the effect a given
// seed produces. AppendParticles only reads the list.
float RangeOf(Random& random, glm::vec2 range) {
    return random.Range(range.x, range.y);
}
}  // namespace

void ParticleEmitter::Play() {
    // Calling this while emission is running changes nothing: clock, debt and burst state carry
    // on. A restart needs Stop first.
    if (playing_ && IsEmitting()) return;
    playing_ = true;
    time_ = 0.0f;
    rateDebt_ = 0.0f;
    burstDone_ = false;
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count, glm::vec3 origin) {
    // The cap is tested before each particle and the excess is dropped, not owed: with 990 alive
    // and a cap of 1000, asking for 50 adds 10.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i)
        EmitOne(origin);
}

void ParticleEmitter::EmitOne(glm::vec3 origin) {
    Live p;
    glm::vec3 dir;
    glm::vec3 offset{0.0f};
    switch (settings.shape) {
        case EmitterShape::Point:
            dir = random_.OnUnitSphere();
            break;
        case EmitterShape::Sphere:
            offset = random_.InsideUnitSphere() * settings.shapeRadius;
            // An offset almost at the centre has no usable direction and normalizing it could
            // divide by zero, so a random direction is taken.
            dir = glm::dot(offset, offset) > 1e-12f ? glm::normalize(offset) : random_.OnUnitSphere();
            break;
        case EmitterShape::Cone: {
            glm::vec3 axis = glm::dot(settings.direction, settings.direction) > 0.0f
                                 ? glm::normalize(settings.direction)
                                 : glm::vec3(0, 1, 0);
            // The tangent turns the angle into a disc radius one unit along the axis: 45 degrees
            // gives 1. The clamp stops at 89 because the tangent has no finite value at 90.
            const float spread = std::tan(glm::radians(std::clamp(settings.coneAngle, 0.0f, 89.0f)));
            glm::vec2 disc = random_.InsideUnitCircle() * spread;
            // The cross product with world up vanishes for a near-vertical axis, the default
            // direction included, so a fixed side vector is used there.
            glm::vec3 side =
                std::abs(axis.y) < 0.99f ? glm::normalize(glm::cross(axis, {0, 1, 0})) : glm::vec3(1, 0, 0);
            glm::vec3 up = glm::cross(side, axis);
            dir = glm::normalize(axis + side * disc.x + up * disc.y);
            offset = (side * disc.x + up * disc.y) * settings.shapeRadius;
            break;
        }
    }
    p.position = origin + offset;
    p.velocity = dir * RangeOf(random_, settings.startSpeed);
    p.age = 0.0f;
    // The floor keeps the division by lifetime in AppendParticles away from zero.
    p.lifetime = std::max(RangeOf(random_, settings.startLifetime), 1e-3f);
    p.size = RangeOf(random_, settings.startSize);
    p.rotation = random_.Range(0.0f, 6.2831853f);
    particles_.push_back(p);
}

void ParticleEmitter::Simulate(float deltaTime, glm::vec3 origin) {
    // Written as a negation so that NaN returns here as well as zero and negative steps.
    if (!(deltaTime > 0.0f)) return;
    const glm::vec3 gravity{0.0f, -9.81f * settings.gravityModifier, 0.0f};
    // Without the floor, strong drag over a long step would reverse the velocity: drag 5 over 0.25
    // seconds gives -0.25.
    const float keep = std::max(0.0f, 1.0f - settings.drag * deltaTime);
    for (size_t i = 0; i < particles_.size();) {
        Live& p = particles_[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // The index stays put because the particle moved into this slot has not been aged yet
            // in this step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
        ++i;
    }
    if (!playing_) return;
    const float duration = std::max(settings.duration, 1e-3f);
    if (!burstDone_) {
        Emit(settings.burstCount, origin);
        burstDone_ = true;
    }
    float emitTime = deltaTime;
    // A one-shot system owes only for the part of the step inside its duration. At time 0.75 of 1
    // with a step of 0.5, a rate of 10 and no debt, 0.25 seconds owe 2.5: two particles are
    // emitted and 0.5 is carried.
    if (!settings.looping) emitTime = std::max(0.0f, std::min(time_ + deltaTime, duration) - time_);
    rateDebt_ += std::max(settings.rateOverTime, 0.0f) * emitTime;
    const int owed = static_cast<int>(rateDebt_);
    rateDebt_ -= static_cast<float>(owed);
    Emit(owed, origin);
    time_ += deltaTime;
    if (settings.looping && time_ >= duration) {
        // The remainder keeps the overshoot, so loops do not drift: 1.25 with a duration of 1
        // continues from 0.25.
        time_ = std::fmod(time_, duration);
        Emit(settings.burstCount, origin);
    } else if (!settings.looping && time_ >= duration) {
        playing_ = false;  // a one-shot system stops by itself; its particles run out
    }
}

void ParticleEmitter::AppendParticles(std::vector<Particle>& out) const {
    out.reserve(out.size() + particles_.size());
    for (const Live& p : particles_) {
        const float t = p.age / p.lifetime;
        glm::vec4 color = settings.startColor;
        if (settings.colorOverLifetimeEnabled) color *= EvaluateGradient(settings.colorOverLifetime, t);
        if (settings.colorBySpeedEnabled) {
            const float span = settings.colorBySpeedRange.y - settings.colorBySpeedRange.x;
            const float speed = glm::length(p.velocity);
            // Speed is mapped linearly onto the gradient: 1 in a range of 0 to 4 gives 0.25. An
            // empty or reversed range uses the gradient start instead of dividing.
            const float s = span > 0.0f ? (speed - settings.colorBySpeedRange.x) / span : 0.0f;
            color *= EvaluateGradient(settings.colorBySpeed, std::clamp(s, 0.0f, 1.0f));
        }
        Particle out1;
        out1.position = p.position;
        out1.size = p.size * glm::mix(1.0f, settings.endSizeScale, t);
        out1.color = color;
        out1.rotation = p.rotation;
        out.push_back(out1);
    }
}

}  // namespace engine
