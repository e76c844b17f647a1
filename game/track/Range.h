// Range: a Min and a Max with a random draw, for the rolls of gates and split lanes. The integer
// range excludes its upper bound, the float range includes it, like the engine's generator.
// Depends on Random and Reflection.
#pragma once

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/runtime/Random.h"

namespace drapa {

template <class T>
struct Range {
    T Min{};
    T Max{};

    constexpr Range() = default;
    constexpr Range(T min, T max) : Min(min), Max(max) {}
};

struct RangeInt : Range<int> {
    static constexpr const char* kTypeName = "RangeInt";
    using Range<int>::Range;

    // Uniform in [Min, Max); Min when the two are equal (reversed bounds draw in (Max, Min]).
    int GetRandom() const { return engine::Random::Global().Range(Min, Max); }

    static void Reflect(engine::TypeBuilder<RangeInt>& b) {
        b.Field<int>("Min", &RangeInt::Min).Field<int>("Max", &RangeInt::Max);
    }
};

struct RangeFloat : Range<float> {
    static constexpr const char* kTypeName = "RangeFloat";
    using Range<float>::Range;

    // Uniform in [Min, Max].
    float GetRandom() const { return engine::Random::Global().Range(Min, Max); }
    float Clamp(float value) const { return std::clamp(value, std::min(Min, Max), std::max(Min, Max)); }

    static void Reflect(engine::TypeBuilder<RangeFloat>& b) {
        b.Field<float>("Min", &RangeFloat::Min).Field<float>("Max", &RangeFloat::Max);
    }
};

}  // namespace drapa
