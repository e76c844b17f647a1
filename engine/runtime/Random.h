// Random: a seedable xorshift128 generator with a copyable four-word state. Instances give private
// streams; Random::Global() is the engine's shared one, which generation code saves, replaces for its
// own draws and restores. Integer ranges exclude the upper bound, float ranges include it.
// Depends on GLM and engine/core/Log.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Random {
public:
    // The whole generator: copying it out and back replays the same draws.
    struct State {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    // Seeded with 0; call InitState for another sequence.
    Random();
    explicit Random(int seed);

    // Expands the seed through an integer hash, so seeds 1 and 2 start unrelated sequences.
    void InitState(int seed);
    State GetState() const { return state_; }
    // An all-zero state would only ever give 0; it is refused with a log line.
    void SetState(const State& state);

    std::uint32_t NextUInt();
    // The first bound is included, the second excluded: [min, max) when min < max, (max, min] when
    // min > max, and min when they are equal.
    int Range(int min, int max);
    // [min, max] with both bounds included, in either order; min when a bound is not finite.
    float Range(float min, float max);
    // [0, 1], both ends included.
    float Value();

    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();
    glm::vec2 InsideUnitCircle();
    // Uniform over all rotations.
    glm::quat RotationUniform();
    // Hue, saturation, value and alpha each drawn in their range (all in [0, 1]); returns RGBA.
    glm::vec4 ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                       float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                       float alphaMin = 1.0f, float alphaMax = 1.0f);

    // The engine's shared generator (main thread only). The application seeds it at start.
    static Random& Global();

private:
    State state_;
};

}  // namespace engine
