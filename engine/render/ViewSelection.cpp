// ViewSelection: planes from the rows of projection * view (Gribb and Hartmann), valid for any
// perspective or orthographic projection with GL's -1..1 depth. Sizes use the depth along the view
// axis, so a ball at the screen's edge is not judged smaller than one in its middle.
#include "engine/render/ViewSelection.h"

#include <algorithm>
#include <cmath>

namespace engine {

ViewSelection::ViewSelection(const glm::mat4& view, const glm::mat4& projection, float screenHeight) {
    const glm::mat4 m = projection * view;
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const float length = glm::length(glm::vec3(raw[i]));
        planes_[i] = length > 0.0f ? raw[i] / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    const glm::mat4 inverse = glm::inverse(view);
    eye_ = glm::vec3(inverse[3]);
    // The view looks along +z in the left-handed convention the cameras use.
    forward_ = glm::normalize(glm::vec3(inverse[2]));
    pixelsPerUnitAtOne_ = std::abs(projection[1][1]) * screenHeight * 0.5f;
    const bool perspective = projection[3][3] == 0.0f;
    orthographic_ = !perspective;
    enabled_ = std::isfinite(pixelsPerUnitAtOne_) && std::isfinite(eye_.x) && std::isfinite(forward_.x);
}

bool ViewSelection::IsVisible(const glm::vec3& centre, float radius) const {
    if (!enabled_) return true;
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

float ViewSelection::GetPixelDiameter(const glm::vec3& centre, float radius) const {
    if (!enabled_) return 1e9f;
    if (orthographic_) return 2.0f * radius * pixelsPerUnitAtOne_;
    const float depth = glm::dot(centre - eye_, forward_);
    if (depth <= radius) return 1e9f;
    return 2.0f * radius * pixelsPerUnitAtOne_ / depth;
}

MeshId ViewSelection::Select(const MeshDrawInfo& mesh, const glm::mat4& world) const {
    const glm::vec3 centre = glm::vec3(world * glm::vec4(mesh.centre, 1.0f));
    const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                  glm::length(glm::vec3(world[2]))});
    const float radius = mesh.radius * scale;
    if (!IsVisible(centre, radius)) return {};
    if (mesh.lods.empty()) return mesh.id;
    const float pixels = GetPixelDiameter(centre, radius);
    for (const auto& [below, id] : mesh.lods)
        if (pixels < below) return id;
    return mesh.id;
}

}  // namespace engine
