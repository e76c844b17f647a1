// SplineCurve: segment fitting, the arc-length table, sampling and projection. Centripetal Catmull-Rom
// (rather than GLM's uniform one) because it never loops or cusps between unevenly spaced points, and
// it gives the tangents in closed form. Depends on GLM.
#include "engine/motion/SplineCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/gtx/closest_point.hpp>

namespace engine {

namespace {

// Table resolution: the fraction-to-distance map is exact at every step and refined between steps.
constexpr size_t kStepsPerSegment = 16;
// Below this length a derivative is treated as zero: it is neither divided by nor normalized.
constexpr float kTiny = 1e-6f;

glm::vec3 EvaluatePolynomial(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                             float u) {
    return ((a * u + b) * u + c) * u + d;
}

// The slope is per unit of u, not per unit of distance. Its length is therefore the speed that
// turns a change in u into arc length.
glm::vec3 EvaluateDerivative(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float u) {
    return (3.0f * a * u + 2.0f * b) * u + c;
}

// Knot spacing of the centripetal form; never zero so coincident points stay finite.
float KnotSpacing(const glm::vec3& from, const glm::vec3& to) {
    // The square root of the distance is what makes the spacing centripetal: points 4 apart get 2,
    // points 1 apart get 1. The floor matters because Rebuild divides by these values.
    return std::max(std::sqrt(glm::length(to - from)), 1e-4f);
}

}  // namespace

SplineCurve::SplineCurve(std::vector<SplinePoint> points, bool closed) {
    SetPoints(std::move(points), closed);
}

void SplineCurve::SetPoints(std::vector<SplinePoint> points, bool closed) {
    points_ = std::move(points);
    closed_ = closed;
    Rebuild();
}

void SplineCurve::SetPositions(const std::vector<glm::vec3>& positions, bool closed) {
    std::vector<SplinePoint> points;
    points.reserve(positions.size());
    for (const auto& p : positions)
        points.push_back({p, {0.0f, 1.0f, 0.0f}});
    SetPoints(std::move(points), closed);
}

// Derives the pieces and both tables from points_, so it must run after every change to the points
// or closed_. With no points everything stays empty; with one point there is a single table entry
// of 0, no segment and a length of 0.
void SplineCurve::Rebuild() {
    segments_.clear();
    distances_.clear();
    nodes_.clear();
    const size_t n = points_.size();
    if (n == 0) return;
    distances_.push_back(0.0);
    nodes_.push_back(points_[0].position);
    if (n == 1) return;

    // Open ends get a mirrored phantom point so the first and last pieces start straight.
    auto pointAt = [&](long i) -> glm::vec3 {
        const long count = static_cast<long>(n);
        // The remainder of a negative number is negative in C++, hence the second step: with 4
        // points, index -1 gives -1 + 4 = 3, the last point.
        if (closed_) return points_[static_cast<size_t>(((i % count) + count) % count)].position;
        if (i < 0) return 2.0f * points_[0].position - points_[1].position;
        if (i >= count) return 2.0f * points_[n - 1].position - points_[n - 2].position;
        return points_[static_cast<size_t>(i)].position;
    };
    // A closed path has one more piece, from the last point back to the first: 4 points make 4
    // pieces closed and 3 open.
    const size_t segmentCount = closed_ ? n : n - 1;
    segments_.reserve(segmentCount);
    for (size_t i = 0; i < segmentCount; ++i) {
        const long k = static_cast<long>(i);
        const glm::vec3 p0 = pointAt(k - 1), p1 = pointAt(k), p2 = pointAt(k + 1), p3 = pointAt(k + 2);
        const float t01 = KnotSpacing(p0, p1), t12 = KnotSpacing(p1, p2), t23 = KnotSpacing(p2, p3);
        // Tangents at p1 and p2, scaled by t12 so they fit u running over 0..1. With equal spacing
        // m1 reduces to (p2 - p0) / 2, the uniform Catmull-Rom tangent.
        const glm::vec3 m1 = (p2 - p1) + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
        const glm::vec3 m2 = (p2 - p1) + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
        Segment s;
        // Hermite form turned into polynomial coefficients. At u = 0 this gives p1 with slope m1,
        // at u = 1 it gives p2 with slope m2, so neighbouring pieces meet at their shared point.
        s.a = 2.0f * (p1 - p2) + m1 + m2;
        s.b = -3.0f * (p1 - p2) - 2.0f * m1 - m2;
        s.c = m1;
        s.d = p1;
        s.upFrom = points_[i].up;
        s.upTo = points_[(i + 1) % n].up;
        segments_.push_back(s);
    }

    distances_.reserve(segmentCount * kStepsPerSegment + 1);
    nodes_.reserve(segmentCount * kStepsPerSegment + 1);
    double total = 0.0;
    for (const Segment& s : segments_) {
        // Entry segment * kStepsPerSegment + step holds the start of that step. The end of one
        // piece and the start of the next share an entry, so 3 pieces give 49 entries. The lookups
        // below rely on this layout and on both tables having equal size.
        for (size_t step = 0; step < kStepsPerSegment; ++step) {
            const float u0 = static_cast<float>(step) / kStepsPerSegment;
            const float u1 = static_cast<float>(step + 1) / kStepsPerSegment;
            total += MeasureArc(s, u0, u1);
            distances_.push_back(total);
            nodes_.push_back(EvaluatePolynomial(s.a, s.b, s.c, s.d, u1));
        }
    }
}

double SplineCurve::MeasureArc(const Segment& s, float u0, float u1) const {
    // Five-point Gauss-Legendre on the speed; exact enough for cubic pieces over a sixteenth.
    static constexpr std::array<double, 5> kNodes = {0.0, -0.5384693101056831, 0.5384693101056831,
                                                     -0.9061798459386640, 0.9061798459386640};
    static constexpr std::array<double, 5> kWeights = {
        0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891, 0.2369268850561891};
    // The nodes are defined on -1..1, so they are mapped onto u0..u1 and the sum is scaled by half
    // the width. An empty range gives 0.
    const double half = 0.5 * (static_cast<double>(u1) - u0);
    const double middle = 0.5 * (static_cast<double>(u1) + u0);
    double sum = 0.0;
    for (size_t i = 0; i < kNodes.size(); ++i) {
        const float u = static_cast<float>(middle + half * kNodes[i]);
        sum += kWeights[i] * glm::length(EvaluateDerivative(s.a, s.b, s.c, u));
    }
    return sum * half;
}

double SplineCurve::DistanceAt(size_t segment, float u) const {
    u = std::clamp(u, 0.0f, 1.0f);
    // Adds the rest of a step to the table entry before it. For u = 0.3, 4.8 truncates to step 4,
    // so the arc from 0.25 to 0.3 is measured. At u = 1 the cap picks step 15 instead of running
    // into the next piece.
    const size_t step = std::min(static_cast<size_t>(u * kStepsPerSegment), kStepsPerSegment - 1);
    const float stepStart = static_cast<float>(step) / kStepsPerSegment;
    return distances_[segment * kStepsPerSegment + step] + MeasureArc(segments_[segment], stepStart, u);
}

SplineCurve::Location SplineCurve::LocateDistance(double distance) const {
    if (segments_.empty()) return {};
    distance = std::clamp(distance, 0.0, GetLength());
    // The entry before the first larger one is the last that does not exceed distance. At the full
    // length there is no larger one, so the index is capped to leave an entry after it for the
    // span.
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), distance);
    size_t index = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - distances_.begin()) - 1));
    index = std::min(index, distances_.size() - 2);
    const double span = distances_[index + 1] - distances_[index];
    // A first guess by linear interpolation. Coincident points can make a step of no length, which
    // would otherwise divide by zero.
    const double within = span > 0.0 ? (distance - distances_[index]) / span : 0.0;
    Location where;
    where.segment = index / kStepsPerSegment;
    const float stepStart = static_cast<float>(index % kStepsPerSegment) / kStepsPerSegment;
    const float stepEnd = stepStart + 1.0f / kStepsPerSegment;
    where.u = stepStart + static_cast<float>(within) / kStepsPerSegment;
    // Speed changes inside a step; two Newton steps put the point on the exact distance.
    const Segment& s = segments_[where.segment];
    for (int i = 0; i < 2; ++i) {
        const float speed = glm::length(EvaluateDerivative(s.a, s.b, s.c, where.u));
        if (speed < kTiny) break;
        // Speed is the derivative of distance by u, so error / speed is the Newton correction. The
        // clamp keeps a poor correction from leaving the step the table chose.
        const double error = DistanceAt(where.segment, where.u) - distance;
        where.u = std::clamp(where.u - static_cast<float>(error / speed), stepStart, stepEnd);
    }
    return where;
}

double SplineCurve::NormalizePercent(double percent) const {
    if (!std::isfinite(percent)) return 0.0;
    // Exactly 1 is not wrapped, so the end of a closed path reports 1 rather than 0. Outside the
    // range, -0.25 becomes 0.75.
    if (closed_ && (percent < 0.0 || percent > 1.0)) return percent - std::floor(percent);
    return std::clamp(percent, 0.0, 1.0);
}

double SplineCurve::CalculateLength(double fromPercent, double toPercent) const {
    const double from = std::isfinite(fromPercent) ? std::clamp(fromPercent, 0.0, 1.0) : 0.0;
    const double to = std::isfinite(toPercent) ? std::clamp(toPercent, 0.0, 1.0) : 0.0;
    // Fractions are already proportional to length, so no integration is needed. Unlike
    // NormalizePercent, this clamps on closed paths too.
    return std::abs(to - from) * GetLength();
}

double SplineCurve::DistanceToPercent(double distance) const {
    const double length = GetLength();
    if (length <= 0.0 || !std::isfinite(distance)) return 0.0;
    if (closed_) {
        // fmod keeps the sign of its input, so negative distances are lifted by one length: on a
        // length of 10, -3 becomes 7 and gives 0.7. A distance of exactly 10 gives 0.
        distance = std::fmod(distance, length);
        if (distance < 0.0) distance += length;
        return distance / length;
    }
    return std::clamp(distance, 0.0, length) / length;
}

double SplineCurve::Travel(double fromPercent, double distance) const {
    if (GetLength() <= 0.0) return NormalizePercent(fromPercent);
    // With a length of 10, going 3 on from 0.9 reaches 12, which is 0.2 on a closed path and 1 on
    // an open one.
    return DistanceToPercent(PercentToDistance(fromPercent) + distance);
}

SplineSample SplineCurve::SampleAt(Location where, double percent) const {
    SplineSample sample;
    sample.percent = percent;
    if (segments_.empty()) {
        if (!points_.empty()) {
            sample.position = points_[0].position;
            sample.up = glm::normalize(points_[0].up);
        }
        return sample;
    }
    const Segment& s = segments_[where.segment];
    sample.position = EvaluatePolynomial(s.a, s.b, s.c, s.d, where.u);
    glm::vec3 forward = EvaluateDerivative(s.a, s.b, s.c, where.u);
    // At u = 1 the polynomial minus its start is a + b + c, so this needs no extra evaluation. If
    // the chord vanishes as well, +Z stands in.
    if (glm::length(forward) < kTiny) forward = s.a + s.b + s.c;  // the piece's chord
    sample.forward = glm::length(forward) < kTiny ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::normalize(forward);

    glm::vec3 up = glm::mix(s.upFrom, s.upTo, where.u);
    // The order of the operands sets the handedness: up +Y and forward +Z give right +X.
    glm::vec3 right = glm::cross(up, sample.forward);
    if (glm::length(right) < 1e-4f) {
        // Heading straight along the wanted up: pitch over as a road climbing a wall would.
        up = sample.forward.y >= 0.0f ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
        right = glm::cross(up, sample.forward);
        // The replacement up lies along Z, so it fails too when the curve heads along Z; +Y is
        // then square to it.
        if (glm::length(right) < 1e-4f) right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), sample.forward);
    }
    sample.right = glm::normalize(right);
    // The blended up need not be square to the curve, so it is recomputed from the other two axes.
    // The matrix below needs three perpendicular unit columns to be a rotation.
    sample.up = glm::cross(sample.forward, sample.right);
    sample.rotation = glm::normalize(glm::quat_cast(glm::mat3(sample.right, sample.up, sample.forward)));
    return sample;
}

SplineSample SplineCurve::Evaluate(double percent) const {
    const double p = NormalizePercent(percent);
    return SampleAt(LocateDistance(p * GetLength()), p);
}

glm::vec3 SplineCurve::EvaluatePosition(double percent) const {
    // Takes the same route as Evaluate but skips the orientation work, for callers that need only
    // the point.
    if (segments_.empty()) return points_.empty() ? glm::vec3(0.0f) : points_[0].position;
    const Location where = LocateDistance(NormalizePercent(percent) * GetLength());
    const Segment& s = segments_[where.segment];
    return EvaluatePolynomial(s.a, s.b, s.c, s.d, where.u);
}

SplineSample SplineCurve::EvaluateAtDistance(double distance) const {
    const double p = DistanceToPercent(distance);
    return SampleAt(LocateDistance(p * GetLength()), p);
}

double SplineCurve::Project(const glm::vec3& point) const {
    const double length = GetLength();
    if (segments_.empty() || length <= 0.0) return 0.0;
    // Nearest chord of the table first, then a golden-section search on the curve around it.
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < nodes_.size(); ++i) {
        const glm::vec3 onChord = glm::closestPointOnLine(point, nodes_[i], nodes_[i + 1]);
        // Squared distances order the same way as distances and save the root. On a tie the
        // earlier chord stays.
        const float d = glm::dot(onChord - point, onChord - point);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    const size_t segment = best / kStepsPerSegment;
    const Segment& s = segments_[segment];
    const float step = 1.0f / kStepsPerSegment;
    const float stepStart = static_cast<float>(best % kStepsPerSegment) * step;
    // The nearest point on the curve may lie just past the chosen chord, so the search takes in
    // one step on each side but stays within this piece. Step 5 searches u from 0.25 to 0.4375.
    float lo = std::max(0.0f, stepStart - step);
    float hi = std::min(1.0f, stepStart + 2.0f * step);
    auto cost = [&](float u) {
        const glm::vec3 offset = EvaluatePolynomial(s.a, s.b, s.c, s.d, u) - point;
        return glm::dot(offset, offset);
    };
    constexpr float kGolden = 0.6180339887f;
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = cost(x1), f2 = cost(x2);
    // Each round keeps about 0.618 of the range and reuses one of the two probes, so it costs one
    // new evaluation. After 32 rounds about two ten-millionths of the range is left, near the
    // limit of float.
    for (int i = 0; i < 32; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = cost(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = cost(x2);
        }
    }
    // u is not proportional to distance, so the midpoint found goes through the table before it is
    // divided by the length.
    return std::clamp(DistanceAt(segment, 0.5f * (lo + hi)) / length, 0.0, 1.0);
}

}  // namespace engine
