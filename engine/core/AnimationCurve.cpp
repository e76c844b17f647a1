/*
 * Samples keyed curves and colour ramps at a time t. Both evaluators first settle empty lists and
 * times at or beyond the end keys, so the segment search that follows has a key on either side of
 * t. Keys are neither sorted nor checked here, so they must already be in time order. Curve
 * segments follow the tangents stored in their keys, while ramps blend colour and alpha
 * separately.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace engine {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The end tests above leave t strictly between the first and last times, so hi is neither
    // begin nor end and hi - 1 is valid. With keys at 0, 1, 1, 2 and t = 1, the segment starts at
    // the second key of time 1.
    auto hi =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& b = *hi;
    const CurveKey& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite with tangents scaled to the segment length.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * a.outTangent * dt +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * b.inTangent * dt;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Tangents equal to the slope make the cubic a straight line: Linear(0, 0, 2, 4) at t = 1 sums
    // 0.5 + 2 - 0.5 = 2. Equal times get slope 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return {{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

AnimationCurve AnimationCurve::Constant(float value) {
    return {{{0, value, 0, 0}, {1, value, 0, 0}}};
}

Color Gradient::Evaluate(float t) const {
    Color rgb = Color::White();
    if (!colorKeys.empty()) {
        if (t <= colorKeys.front().time) {
            rgb = colorKeys.front().color;
        } else if (t >= colorKeys.back().time) {
            rgb = colorKeys.back().color;
        } else {
            for (size_t i = 1; i < colorKeys.size(); ++i) {
                // Where two inner keys share time t, the earlier one wins here, unlike in the
                // curve.
                if (t <= colorKeys[i].time) {
                    const auto& a = colorKeys[i - 1];
                    const auto& b = colorKeys[i];
                    float span = b.time - a.time;
                    rgb = Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
                    break;
                }
            }
        }
    }
    float alpha = 1.0f;
    if (!alphaKeys.empty()) {
        if (t <= alphaKeys.front().time) {
            alpha = alphaKeys.front().alpha;
        } else if (t >= alphaKeys.back().time) {
            alpha = alphaKeys.back().alpha;
        } else {
            for (size_t i = 1; i < alphaKeys.size(); ++i) {
                if (t <= alphaKeys[i].time) {
                    const auto& a = alphaKeys[i - 1];
                    const auto& b = alphaKeys[i];
                    float span = b.time - a.time;
                    float s = span > 0 ? (t - a.time) / span : 1.0f;
                    alpha = a.alpha + (b.alpha - a.alpha) * s;
                    break;
                }
            }
        }
    }
    // Replaces whatever alpha the colour keys carried; without alpha keys the result is opaque.
    return rgb.WithAlpha(alpha);
}

}  // namespace engine
