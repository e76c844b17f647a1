// SplinePath: keeps the local curve in step with the fields and maps samples to world space.
// Depends on SplineCurve, Transform.
#include "engine/motion/SplinePath.h"

#include <cmath>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {

// Answers path queries in world space from a curve kept in local space. A query first goes through
// curve(), which rebuilds the cached curve when the public fields differ from the copies taken at
// the last build, and then maps the result through the object's transform. Lengths are multiplied
// by the world scale on the way out and divided by it on the way in. Without a transform, local
// space stands in for world space.
void SplinePath::SetPoints(std::vector<glm::vec3> localPoints, bool isClosed) {
    points = std::move(localPoints);
    closed = isClosed;
}

const SplineCurve& SplinePath::curve() const {
    // Compared by value, so fields edited directly or by reflection need no dirty flag; built_
    // forces the first build even when all fields are still empty.
    if (!built_ || closed != builtClosed_ || points != builtPoints_ || normals != builtNormals_) {
        std::vector<SplinePoint> control;
        control.reserve(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            SplinePoint p{points[i], {0.0f, 1.0f, 0.0f}};
            // A near-zero normal keeps +Y, because normalizing it would give NaN.
            if (i < normals.size() && glm::length(normals[i]) > 1e-6f) p.up = glm::normalize(normals[i]);
            control.push_back(p);
        }
        curve_.SetPoints(std::move(control), closed);
        builtPoints_ = points;
        builtNormals_ = normals;
        builtClosed_ = closed;
        built_ = true;
    }
    return curve_;
}

double SplinePath::WorldScale() const {
    const Transform* t = transform();
    return t ? std::abs(static_cast<double>(t->lossyScale().x)) : 1.0;
}

SplineSample SplinePath::ToWorld(const SplineSample& local) const {
    const Transform* t = transform();
    if (!t) return local;
    SplineSample s = local;
    s.position = t->TransformPoint(local.position);
    // Directions take the rotation alone, so the object's scale does not change their length.
    const glm::quat r = t->rotation();
    s.forward = r * local.forward;
    s.up = r * local.up;
    s.right = r * local.right;
    s.rotation = glm::normalize(r * local.rotation);
    return s;
}

double SplinePath::CalculateLength(double fromPercent, double toPercent) const {
    return curve().CalculateLength(fromPercent, toPercent) * WorldScale();
}

SplineSample SplinePath::Evaluate(double percent) const {
    return ToWorld(curve().Evaluate(percent));
}

glm::vec3 SplinePath::EvaluatePosition(double percent) const {
    const glm::vec3 local = curve().EvaluatePosition(percent);
    const Transform* t = transform();
    return t ? t->TransformPoint(local) : local;
}

double SplinePath::Project(const glm::vec3& worldPoint) const {
    const Transform* t = transform();
    return curve().Project(t ? t->InverseTransformPoint(worldPoint) : worldPoint);
}

double SplinePath::Travel(double fromPercent, double worldDistance) const {
    const double scale = WorldScale();
    // At scale 2, 10 world units become 5 local ones; a zero scale travels nowhere instead of
    // dividing by zero.
    return curve().Travel(fromPercent, scale > 0.0 ? worldDistance / scale : 0.0);
}

}  // namespace engine
