// SplinePath: the scene component of a path (the road's centre line, a tube's or pit lane's route).
// Its control points are reflected fields in the object's local space; samples come back in world
// space through the object's transform. Lengths are in local units times the object's X scale
// (paths are scaled uniformly, if at all). Depends on SplineCurve, Component, Reflection, Transform.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/motion/SplineCurve.h"

namespace engine {

class SplinePath : public Component {
public:
    static constexpr const char* kTypeName = "SplinePath";

    std::vector<glm::vec3> points;   // local space
    std::vector<glm::vec3> normals;  // up per point; empty or short: +Y for the rest
    bool closed = false;

    static void Reflect(TypeBuilder<SplinePath>& b) {
        b.Field("points", &SplinePath::points)
            .Field("normals", &SplinePath::normals)
            .Field("closed", &SplinePath::closed);
    }

    void SetPoints(std::vector<glm::vec3> localPoints, bool isClosed);
    // The curve in local space, rebuilt when the fields changed since the last call.
    const SplineCurve& curve() const;

    double CalculateLength(double fromPercent = 0.0, double toPercent = 1.0) const;
    SplineSample Evaluate(double percent) const;  // world space
    glm::vec3 EvaluatePosition(double percent) const;
    SplineSample EvaluateLocal(double percent) const { return curve().Evaluate(percent); }
    double Project(const glm::vec3& worldPoint) const;
    double Travel(double fromPercent, double worldDistance) const;
    // Local samples to world space (and a local distance to world units).
    SplineSample ToWorld(const SplineSample& local) const;
    double WorldScale() const;

private:
    mutable SplineCurve curve_;
    mutable std::vector<glm::vec3> builtPoints_;
    mutable std::vector<glm::vec3> builtNormals_;
    mutable bool builtClosed_ = false;
    mutable bool built_ = false;
};

}  // namespace engine
