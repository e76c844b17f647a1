// Random: xorshift128 (Marsaglia) over four 32-bit words, seeds expanded by splitmix64, and the
// usual shapes built on uniform draws. Depends on GLM (color_space for HSV) and engine/core/Log.
#include "engine/runtime/Random.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/color_space.hpp>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random() {
    InitState(0);
}

Random::Random(int seed) {
    InitState(seed);
}

void Random::InitState(int seed) {
    std::uint64_t x = static_cast<std::uint32_t>(seed);
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
              static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if (state_ == State{}) state_.s0 = 1;
}

void Random::SetState(const State& state) {
    if (state == State{}) {
        Log::Warning("Random: refused an all-zero state (the generator would only ever return 0)");
        return;
    }
    state_ = state;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    // The span fits 32 unsigned bits even for [INT_MIN, INT_MAX); multiply-shift keeps the bias
    // below 2^-32 per value and never divides.
    const std::int64_t low = min;
    const std::int64_t span = static_cast<std::int64_t>(max) - low;
    const auto width = static_cast<std::uint64_t>(span < 0 ? -span : span);
    const auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(NextUInt()) * width) >> 32);
    return static_cast<int>(span > 0 ? low + offset : low - offset);
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        Log::Warning("Random: Range(" + std::to_string(min) + ", " + std::to_string(max) +
                     ") has a bound that is not finite; returning the minimum");
        return min;
    }
    const float t = Value();
    // Doubles so that max - min cannot overflow; the clamp keeps rounding inside the bounds.
    const double r = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    return std::clamp(static_cast<float>(r), std::min(min, max), std::max(min, max));
}

float Random::Value() {
    // 24 bits fit a float's mantissa exactly; dividing by 2^24 - 1 lets both 0 and 1 come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the cube: uniform in volume, about two tries on average.
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    // Archimedes: a uniform height and a uniform angle give a uniform point on the sphere.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * glm::two_pi<float>();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::normalize(glm::vec3(r * std::cos(angle), r * std::sin(angle), z));
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::quat Random::RotationUniform() {
    // Shoemake's uniform unit quaternion.
    const float u1 = Value();
    const float a = Value() * glm::two_pi<float>();
    const float b = Value() * glm::two_pi<float>();
    const float s = std::sqrt(1.0f - u1);
    const float t = std::sqrt(u1);
    return glm::normalize(glm::quat(t * std::cos(b), s * std::sin(a), s * std::cos(a), t * std::sin(b)));
}

glm::vec4 Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                           float valueMin, float valueMax, float alphaMin, float alphaMax) {
    const float hue = Range(hueMin, hueMax);
    const float saturation = std::clamp(Range(saturationMin, saturationMax), 0.0f, 1.0f);
    const float value = std::clamp(Range(valueMin, valueMax), 0.0f, 1.0f);
    const float alpha = Range(alphaMin, alphaMax);
    // GLM wants degrees in [0, 360): a hue of 1 is red again, as 0 is.
    float degrees = std::fmod(hue * 360.0f, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    const glm::vec3 rgb = glm::rgbColor(glm::vec3(degrees, saturation, value));
    return glm::vec4(rgb, alpha);
}

Random& Random::Global() {
    static Random generator;
    return generator;
}

}  // namespace engine
