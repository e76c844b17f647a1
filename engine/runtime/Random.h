// Random: a seedable xorshift128 generator with a copyable four-word state, as a value type for
// private streams (RandomGenerator) and a static facade over one global generator (Random::...).
// Integer ranges exclude the upper bound, float ranges include it. Depends on GLM.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct RandomState {
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    std::uint32_t s3 = 0;
    friend bool operator==(const RandomState&, const RandomState&) = default;
};

class RandomGenerator {
public:
    // Seeded with 0; call InitState for another sequence.
    RandomGenerator();
    explicit RandomGenerator(int seed);

    // Expands the seed through an integer hash, so seeds 1 and 2 start unrelated sequences.
    void InitState(int seed);
    RandomState GetState() const { return state_; }
    // An all-zero state would stick at zero forever; it is refused with a log line.
    void SetState(const RandomState& state);

    std::uint32_t NextUInt();
    // [min, max); min when max <= min.
    int Range(int min, int max);
    // [min, max] (either order); min when a bound is not finite.
    float Range(float min, float max);
    // [0, 1], both ends included.
    float Value();

    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();
    glm::vec2 InsideUnitCircle();
    // Uniform over all rotations.
    glm::quat Rotation();
    // Hue, saturation, value and alpha each drawn in their range (all in [0, 1]); returns RGBA.
    glm::vec4 ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                       float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                       float alphaMin = 1.0f, float alphaMax = 1.0f);

private:
    RandomState state_;
};

// The global generator. The application seeds it at start; generation code saves its state, installs
// its own, draws, and restores it, so private sequences never disturb the global one.
namespace Random {
RandomGenerator& Global();
void InitState(int seed);
RandomState GetState();
void SetState(const RandomState& state);
int Range(int min, int max);
float Range(float min, float max);
float Value();
glm::vec3 InsideUnitSphere();
glm::vec3 OnUnitSphere();
glm::vec2 InsideUnitCircle();
glm::quat Rotation();
glm::vec4 ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f, float saturationMax = 1.0f,
                   float valueMin = 0.0f, float valueMax = 1.0f, float alphaMin = 1.0f, float alphaMax = 1.0f);
}  // namespace Random

}  // namespace engine
