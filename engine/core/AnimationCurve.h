// AnimationCurve and Gradient: the editor's keyed curves (Hermite between keys, clamped at the
// ends) and colour ramps (colour and alpha keys, linear blend). Depends on Color.
#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

struct AnimationCurve {
    std::vector<CurveKey> keys;  // sorted by time

    float Evaluate(float time) const;
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);
    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

struct GradientColorKey {
    Color color;
    float time = 0;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};
struct GradientAlphaKey {
    float alpha = 1, time = 0;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;  // sorted by time
    std::vector<GradientAlphaKey> alphaKeys;

    Color Evaluate(float time) const;
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace engine
