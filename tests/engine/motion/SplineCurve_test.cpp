// Tests for SplineCurve: lengths and samples against a straight line and a circle, arc-length
// uniformity on an uneven path, projection round trips, orientation, and degenerate input.
#include "engine/motion/SplineCurve.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Points start at (radius, 0, 0) and turn towards +Z, so a quarter turn is (0, 0, radius). The
// first point is not repeated at the end; the closed flag joins the last one back to it.
SplineCurve MakeCircle(float radius, int points) {
    std::vector<SplinePoint> positions;
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * kPi * i / points;
        positions.push_back({{radius * std::cos(a), 0.0f, radius * std::sin(a)}});
    }
    return SplineCurve(positions, true);
}

// Unevenly spaced points along +Z: the fraction must still follow distance, not point count.
SplineCurve MakeUnevenLine() {
    SplineCurve path;
    path.SetPositions({{0, 0, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, 10}}, false);
    return path;
}

// Straight-line gaps between neighbours range from about 1.1 to 9.8, so equal shares of the point
// count would be far from equal distances.
SplineCurve MakeSCurve() {
    SplineCurve path;
    path.SetPositions({{0, 0, 0}, {2, 0, 3}, {2.5f, 0, 4}, {-3, 1, 12}, {0, 0, 20}, {1, 0, 21}}, false);
    return path;
}

TEST(SplineCurveTest, StraightLineLengthAndSamplesFollowDistance) {
    const SplineCurve path = MakeUnevenLine();
    EXPECT_NEAR(path.GetLength(), 10.0, 1e-4);
    struct Case {
        double percent;
        float z;
    };
    // z is the fraction times the length of 10. The three middle rows fall in three different
    // pieces; by point count, 0.3 would still be inside the first piece, below z = 1.
    for (const Case c :
         {Case{0.0, 0.0f}, Case{0.05, 0.5f}, Case{0.3, 3.0f}, Case{0.55, 5.5f}, Case{1.0, 10.0f}}) {
        SCOPED_TRACE(c.percent);
        const SplineSample s = path.Evaluate(c.percent);
        ExpectNear(s.position, {0, 0, c.z}, 1e-3f);
        ExpectNear(s.forward, {0, 0, 1}, 1e-4f);
        ExpectNear(s.up, {0, 1, 0}, 1e-4f);
        ExpectNear(s.right, {1, 0, 0}, 1e-4f);
        EXPECT_NEAR(s.percent, c.percent, 1e-9);
    }
    ExpectNear(path.EvaluateAtDistance(7.0).position, {0, 0, 7}, 1e-3f);
    EXPECT_NEAR(path.CalculateLength(0.2, 0.7), 5.0, 1e-4);
    // The fractions may come in either order; the distance stays positive.
    EXPECT_NEAR(path.CalculateLength(0.7, 0.2), 5.0, 1e-4);
    EXPECT_NEAR(path.CalculateLength(), 10.0, 1e-4);
}

TEST(SplineCurveTest, OpenPathClampsFractionsAndTravel) {
    const SplineCurve path = MakeUnevenLine();
    ExpectNear(path.Evaluate(-0.5).position, {0, 0, 0}, 1e-4f);
    ExpectNear(path.Evaluate(1.5).position, {0, 0, 10}, 1e-3f);
    EXPECT_NEAR(path.Travel(0.5, 2.0), 0.7, 1e-6);
    EXPECT_NEAR(path.Travel(0.5, -2.0), 0.3, 1e-6);
    EXPECT_DOUBLE_EQ(path.Travel(0.9, 5.0), 1.0);
    EXPECT_DOUBLE_EQ(path.Travel(0.1, -5.0), 0.0);
    EXPECT_NEAR(path.CalculateLength(-1.0, 2.0), 10.0, 1e-4);
    // NaN reads as the start. Comparisons with it are false, so a plain min-max clamp could pass
    // it on into the sample.
    EXPECT_DOUBLE_EQ(path.Evaluate(std::nan("")).percent, 0.0);
}

TEST(SplineCurveTest, CircleLengthRadiusAndTangent) {
    const float radius = 5.0f;
    const SplineCurve circle = MakeCircle(radius, 16);
    // The curve through 16 points only approximates a circle, so the tolerance is relative: 0.2%
    // of the length, about 0.06 here.
    EXPECT_NEAR(circle.GetLength(), 2.0 * kPi * radius, 2.0 * kPi * radius * 2e-3);
    for (int i = 0; i <= 40; ++i) {
        const SplineSample s = circle.Evaluate(i / 40.0);
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::length(s.position), radius, radius * 3e-3f);
        // Tangent: square to the radius, and anticlockwise seen from above like the points.
        EXPECT_NEAR(glm::dot(s.forward, glm::normalize(s.position)), 0.0f, 2e-2f);
        ExpectNear(s.up, {0, 1, 0}, 1e-4f);
    }
}

TEST(SplineCurveTest, ClosedPathWrapsFractionsAndTravel) {
    const SplineCurve circle = MakeCircle(5.0f, 12);
    ExpectNear(circle.Evaluate(1.0).position, circle.Evaluate(0.0).position, 1e-3f);
    ExpectNear(circle.Evaluate(1.25).position, circle.Evaluate(0.25).position, 1e-3f);
    ExpectNear(circle.Evaluate(-0.25).position, circle.Evaluate(0.75).position, 1e-3f);
    // A quarter of the length is a quarter turn from the first point.
    ExpectNear(circle.Evaluate(0.25).position, {0, 0, 5}, 2e-2f);
    const double length = circle.GetLength();
    EXPECT_NEAR(circle.Travel(0.9, 0.2 * length), 0.1, 1e-6);
    EXPECT_NEAR(circle.Travel(0.1, -0.2 * length), 0.9, 1e-6);
    // Here 1.0 must count as the end and not wrap to 0, or the whole loop would measure nothing.
    EXPECT_NEAR(circle.CalculateLength(0.0, 1.0), length, 1e-9);
}

TEST(SplineCurveTest, EqualFractionsCoverEqualDistancesOnAnUnevenCurve) {
    const SplineCurve path = MakeSCurve();
    constexpr int kSteps = 400;
    // Walk the curve finely: the measured distance to each fraction must be fraction × length.
    double walked = 0.0;
    glm::vec3 previous = path.Evaluate(0.0).position;
    for (int i = 1; i <= kSteps; ++i) {
        const glm::vec3 p = path.Evaluate(static_cast<double>(i) / kSteps).position;
        walked += glm::length(p - previous);
        previous = p;
        // Chords are summed, so walked falls slightly short of the true length; 400 steps keep
        // that within the 0.1% allowed. Checking at eight places catches a fraction that drifts
        // midway and recovers by the end.
        if (i % 50 == 0) {
            EXPECT_NEAR(walked, path.GetLength() * i / kSteps, path.GetLength() * 1e-3) << i;
        }
    }
    EXPECT_NEAR(walked, path.GetLength(), path.GetLength() * 1e-3);
    // The curve passes through its control points.
    for (const auto& point : path.GetPoints()) {
        // The fractions of the control points are not known in advance, so Project finds them and
        // Evaluate must lead back to the same place.
        ExpectNear(path.Evaluate(path.Project(point.position)).position, point.position, 1e-3f);
    }
}

TEST(SplineCurveTest, ProjectionFindsTheFractionOfNearbyPoints) {
    const SplineCurve curve = MakeSCurve();
    const SplineCurve circle = MakeCircle(5.0f, 16);
    const SplineCurve line = MakeUnevenLine();
    for (const SplineCurve* path : {&curve, &circle, &line}) {
        // The ends are left out: on the closed circle 0 and 1 are the same place, so either answer
        // would be right.
        for (int i = 1; i < 20; ++i) {
            const double percent = i / 20.0;
            const SplineSample s = path->Evaluate(percent);
            // up and right are square to forward, so the nearest place on the path is still the
            // sample. The offset is about 0.36, small beside the bends; a large one could come
            // nearer to another part.
            const glm::vec3 aside = s.position + s.up * 0.2f + s.right * 0.3f;
            SCOPED_TRACE(percent);
            EXPECT_NEAR(path->Project(aside), percent, 2e-3);
        }
    }
    // Beyond the ends of an open path the nearest fraction is the end.
    EXPECT_NEAR(line.Project({0, 0, -4}), 0.0, 1e-6);
    EXPECT_NEAR(line.Project({1, 2, 14}), 1.0, 1e-6);
    EXPECT_NEAR(line.Project({3, -1, 6}), 0.6, 1e-4);
}

TEST(SplineCurveTest, RotationTurnsLocalAxesOntoTheFrame) {
    // A quarter arc from heading +Z to heading +X, banked by a tilted up on the last point.
    std::vector<SplinePoint> points = {
        {{0, 0, 0}}, {{0, 0, 5}}, {{1.5f, 0, 8.5f}}, {{5, 0, 10}}, {{10, 0, 10}}};
    // Only the last point is tilted. Its heading is +X, so this up is already square to it and
    // must come out unchanged.
    points.back().up = glm::normalize(glm::vec3(0, 1, -1));
    const SplineCurve path(points, false);
    for (double percent : {0.0, 0.3, 0.6, 0.9, 1.0}) {
        SCOPED_TRACE(percent);
        const SplineSample s = path.Evaluate(percent);
        ExpectNear(s.rotation * glm::vec3(0, 0, 1), s.forward, 1e-4f);
        ExpectNear(s.rotation * glm::vec3(0, 1, 0), s.up, 1e-4f);
        ExpectNear(s.rotation * glm::vec3(1, 0, 0), s.right, 1e-4f);
        // An up leaning towards -Z is not square to a heading that still points partly along +Z.
        // It has to be straightened and brought back to unit length, or the rotation could not
        // match all three axes.
        EXPECT_NEAR(glm::dot(s.up, s.forward), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(s.up), 1.0f, 1e-4f);
    }
    ExpectNear(path.Evaluate(0.0).forward, {0, 0, 1}, 1e-3f);
    ExpectNear(path.Evaluate(1.0).forward, {1, 0, 0}, 1e-3f);
    // The banked end: up leans towards -Z while staying square to +X.
    ExpectNear(path.Evaluate(1.0).up, glm::normalize(glm::vec3(0, 1, -1)), 1e-3f);
}

TEST(SplineCurveTest, VerticalPathStillHasAFrame) {
    SplineCurve path;
    path.SetPositions({{0, 0, 0}, {0, 5, 0}}, false);
    const SplineSample s = path.Evaluate(0.5);
    ExpectNear(s.position, {0, 2.5f, 0}, 1e-4f);
    ExpectNear(s.forward, {0, 1, 0}, 1e-4f);
    // The usual up, +Y, is parallel to this heading and would give no right axis. -Z is what +Y
    // becomes when a +Z heading is pitched straight up, and it keeps right at +X.
    ExpectNear(s.up, {0, 0, -1}, 1e-4f);
    EXPECT_FALSE(std::isnan(s.rotation.w));
}

TEST(SplineCurveTest, DegenerateInputGivesFiniteSafeAnswers) {
    const SplineCurve empty;
    EXPECT_EQ(empty.GetLength(), 0.0);
    ExpectNear(empty.Evaluate(0.5).position, {0, 0, 0}, 0.0f);
    EXPECT_EQ(empty.Project({1, 2, 3}), 0.0);
    // With no length to divide by, the fraction comes back as it was given.
    EXPECT_EQ(empty.Travel(0.3, 5.0), 0.3);

    SplineCurve single;
    single.SetPositions({{1, 2, 3}}, true);
    EXPECT_EQ(single.GetLength(), 0.0);
    ExpectNear(single.Evaluate(0.7).position, {1, 2, 3}, 0.0f);
    ExpectNear(single.EvaluatePosition(0.7), {1, 2, 3}, 0.0f);

    // Repeated points make zero-length pieces; nothing may turn into NaN.
    SplineCurve repeated;
    repeated.SetPositions({{0, 0, 0}, {0, 0, 0}, {0, 0, 4}, {0, 0, 4}, {0, 0, 8}}, false);
    EXPECT_NEAR(repeated.GetLength(), 8.0, 1e-3);
    for (int i = 0; i <= 10; ++i) {
        const SplineSample s = repeated.Evaluate(i / 10.0);
        EXPECT_FALSE(std::isnan(s.position.z) || std::isnan(s.forward.z) || std::isnan(s.rotation.w)) << i;
        // The 8 units lie in two real pieces; the repeated points take no share, so each tenth is
        // still 0.8.
        EXPECT_NEAR(s.position.z, 0.8f * i, 2e-2f) << i;
    }

    SplineCurve same;
    same.SetPositions({{2, 0, 0}, {2, 0, 0}}, false);
    EXPECT_EQ(same.GetLength(), 0.0);
    ExpectNear(same.Evaluate(0.5).position, {2, 0, 0}, 1e-6f);
    // Without length, all fractions are the same place, and the start is the answer.
    EXPECT_EQ(same.Project({5, 5, 5}), 0.0);
}

}  // namespace
}  // namespace engine
