// SplineCurve: a smooth curve through control points (centripetal Catmull-Rom, open or closed) with an
// arc-length table, so a fraction of the path is the same fraction of its length: 0.5 is halfway along
// by distance, which is what placing things "by distance" and running a path in N seconds need.
// Points live in the path's own space; the owner applies its transform. Depends on GLM.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct SplinePoint {
    glm::vec3 position{0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};  // blended between points, then made square to the curve
};

struct SplineSample {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // local +Z along forward, +Y along up
    double percent = 0.0;
};

class SplineCurve {
public:
    SplineCurve() = default;
    SplineCurve(std::vector<SplinePoint> points, bool closed);

    void SetPoints(std::vector<SplinePoint> points, bool closed);
    // Positions only; every up is +Y.
    void SetPositions(const std::vector<glm::vec3>& positions, bool closed);
    const std::vector<SplinePoint>& GetPoints() const { return points_; }
    bool IsClosed() const { return closed_; }
    size_t GetSegmentCount() const { return segments_.size(); }

    double GetLength() const { return distances_.empty() ? 0.0 : distances_.back(); }
    // Length between two fractions, in either order (fractions are clamped to 0..1).
    double CalculateLength(double fromPercent = 0.0, double toPercent = 1.0) const;

    // Fraction in 0..1 (clamped; a closed path wraps, so 1.25 is 0.25).
    SplineSample Evaluate(double percent) const;
    glm::vec3 EvaluatePosition(double percent) const;
    SplineSample EvaluateAtDistance(double distance) const;
    // The fraction `distance` further on (backwards when negative); clamped on an open path, wrapped on
    // a closed one.
    double Travel(double fromPercent, double distance) const;
    // Fraction of the curve point nearest to `point`.
    double Project(const glm::vec3& point) const;

    double PercentToDistance(double percent) const { return NormalizePercent(percent) * GetLength(); }
    double DistanceToPercent(double distance) const;

private:
    // One piece between two control points: p(u) = ((a u + b) u + c) u + d, u in 0..1.
    struct Segment {
        glm::vec3 a, b, c, d;
        glm::vec3 upFrom, upTo;
    };
    struct Location {
        size_t segment = 0;
        float u = 0.0f;
    };

    void Rebuild();
    double NormalizePercent(double percent) const;
    Location LocateDistance(double distance) const;
    double DistanceAt(size_t segment, float u) const;
    double MeasureArc(const Segment& s, float u0, float u1) const;
    SplineSample SampleAt(Location where, double percent) const;

    std::vector<SplinePoint> points_;
    bool closed_ = false;
    std::vector<Segment> segments_;
    // Cumulative arc length at every table step: kStepsPerSegment steps per segment, plus the start.
    std::vector<double> distances_;
    std::vector<glm::vec3> nodes_;  // curve position at every table step, for projection
};

}  // namespace engine
