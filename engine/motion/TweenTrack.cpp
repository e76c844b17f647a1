// TweenTrack: the non-template tracks (axis, fade, rotate, punch, shake). Depends on GLM.
#include "engine/motion/TweenTrack.h"

#include <algorithm>
#include <numbers>

#include <glm/gtc/constants.hpp>

namespace engine {

// Turns progress into values in two phases: Begin stores the start value, then Apply computes from
// it and calls the setter. The axis and fade tracks also call the getter in each Apply to keep the
// components they do not own, while rotate, punch and shake write the whole value from the stored
// start. An empty setter makes Apply do nothing, and an empty getter leaves the default start.
// Shake offsets are drawn in the constructor, so Apply uses no randomness. The axis is clamped
// because it indexes a vector.
AxisTrack::AxisTrack(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, int axis,
                     float to)
    : getter_(std::move(getter)), setter_(std::move(setter)), axis_(std::clamp(axis, 0, 2)), to_(to) {}

void AxisTrack::Begin() {
    if (getter_) from_ = getter_()[axis_];
}

void AxisTrack::Apply(float progress) {
    if (!setter_) return;
    glm::vec3 value = getter_ ? getter_() : glm::vec3(0.0f);
    value[axis_] = glm::mix(from_, to_, progress);
    setter_(value);
}

FadeTrack::FadeTrack(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, float toAlpha)
    : getter_(std::move(getter)), setter_(std::move(setter)), toAlpha_(toAlpha) {}

void FadeTrack::Begin() {
    if (getter_) fromAlpha_ = getter_().a;
}

void FadeTrack::Apply(float progress) {
    if (!setter_) return;
    glm::vec4 colour = getter_ ? getter_() : glm::vec4(1.0f);
    colour.a = glm::mix(fromAlpha_, toAlpha_, progress);
    setter_(colour);
}

RotateTrack::RotateTrack(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                         glm::vec3 eulerDegrees, RotateSpace space)
    : getter_(std::move(getter)), setter_(std::move(setter)), eulerDegrees_(eulerDegrees), space_(space) {}

void RotateTrack::Begin() {
    if (getter_) start_ = getter_();
}

void RotateTrack::Apply(float progress) {
    if (!setter_) return;
    // The angles are scaled, not the quaternion, so 720 degrees at progress 0.25 is a real half
    // turn.
    const glm::quat turn(glm::radians(eulerDegrees_ * progress));
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    setter_(glm::normalize(space_ == RotateSpace::World ? turn * start_ : start_ * turn));
}

PunchTrack::PunchTrack(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       glm::vec3 punch, int vibrato, float elasticity)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      punch_(punch),
      vibrato_(std::max(1, vibrato)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

void PunchTrack::Begin() {
    if (getter_) start_ = getter_();
}

float PunchTrack::EvaluateWave(float progress, int vibrato, float elasticity) {
    // Pins both ends to exactly zero; past 1 the decay would turn negative and flip the wave.
    if (progress <= 0.0f || progress >= 1.0f) return 0.0f;
    const float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato) * progress);
    const float decay = 1.0f - progress;
    // Elasticity scales only the backward swings. With vibrato 2 and elasticity 0.5, progress 0.25
    // gives 0.75 and progress 0.75 gives -0.125.
    return decay * (swing < 0.0f ? swing * elasticity : swing);
}

void PunchTrack::Apply(float progress) {
    if (setter_) setter_(start_ + punch_ * EvaluateWave(progress, vibrato_, elasticity_));
}

namespace {

glm::vec3 DrawUnitVector(std::mt19937& random) {
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    // Points outside the unit sphere are rejected so that directions are not biased towards the
    // cube's corners; very short ones are rejected before the division. The attempts are bounded,
    // with the X axis as the fallback.
    for (int attempt = 0; attempt < 32; ++attempt) {
        const glm::vec3 v(coordinate(random), coordinate(random), coordinate(random));
        const float lengthSquared = glm::dot(v, v);
        if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) return v / std::sqrt(lengthSquared);
    }
    return {1.0f, 0.0f, 0.0f};
}

glm::vec3 TurnVector(glm::vec3 v, float maxDegrees, std::mt19937& random) {
    if (maxDegrees <= 0.0f) return v;
    // The cross product is perpendicular to v, so the rotation turns v by the full drawn angle and
    // keeps its length. It vanishes when the vectors are parallel, hence the fallbacks; X is
    // perpendicular to a v along Y.
    glm::vec3 axis = glm::cross(v, DrawUnitVector(random));
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(v, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
    std::uniform_real_distribution<float> angle(-maxDegrees, maxDegrees);
    return glm::angleAxis(glm::radians(angle(random)), glm::normalize(axis)) * v;
}

}  // namespace

ShakeTrack::ShakeTrack(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut,
                       uint32_t seed)
    : getter_(std::move(getter)), setter_(std::move(setter)) {
    // 0.5 s at vibrato 10 gives 5 segments. At least 2 are needed for one moving point between the
    // two zero ends.
    const int count =
        std::max(2, static_cast<int>(std::lround(std::max(0.0f, duration) * std::max(1, vibrato))));
    std::mt19937 random(seed);
    const float maxTurn = std::clamp(randomness, 0.0f, 180.0f);
    // One more point than segments; the loop leaves the first and last at zero.
    offsets_.assign(static_cast<size_t>(count) + 1, glm::vec3(0.0f));
    glm::vec3 direction = DrawUnitVector(random);
    for (int i = 1; i < count; ++i) {
        if (i > 1) direction = TurnVector(-direction, maxTurn, random);
        // With 5 segments the fading scales are 0.8, 0.6, 0.4 and 0.2.
        const float scale = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        offsets_[static_cast<size_t>(i)] = direction * strength * scale;
    }
}

void ShakeTrack::Begin() {
    if (getter_) start_ = getter_();
}

void ShakeTrack::Apply(float progress) {
    if (!setter_) return;
    const float scaled = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(offsets_.size() - 1);
    // Capped so that index + 1 stays in range: with 6 offsets, progress 1 gives index 4 and
    // fraction 1, which is the last offset.
    const size_t index = std::min(static_cast<size_t>(scaled), offsets_.size() - 2);
    const float fraction = scaled - static_cast<float>(index);
    setter_(start_ + glm::mix(offsets_[index], offsets_[index + 1], fraction));
}

}  // namespace engine
