// ViewSelection: what of a mesh instance the camera sees, decided before batching: instances whose
// bounding sphere lies outside the view frustum are dropped, the rest get the level of detail that
// fits their on-screen size (MeshLods). Used by the render system's collect step and by the render
// bench. CPU only. Depends on GLM, RenderId and MeshLods.
#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderId.h"

namespace engine {

// A mesh as the selection needs it: its id, its bounding sphere in mesh space and the ids of its
// stand-ins by on-screen diameter (smallest first; past the last the mesh itself).
struct MeshDrawInfo {
    MeshId id;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    std::vector<std::pair<float, MeshId>> lods;
};

class ViewSelection {
public:
    ViewSelection() = default;
    // `screenHeight` in pixels turns the projection into pixel sizes.
    ViewSelection(const glm::mat4& view, const glm::mat4& projection, float screenHeight);

    // False when the sphere lies wholly outside one of the six frustum planes.
    bool IsVisible(const glm::vec3& centre, float radius) const;
    // Approximate on-screen diameter in pixels of a sphere; huge when the camera is inside it.
    float GetPixelDiameter(const glm::vec3& centre, float radius) const;
    // The mesh to draw for an instance of `mesh` at `world`, or an invalid id when it is culled.
    MeshId Select(const MeshDrawInfo& mesh, const glm::mat4& world) const;

private:
    glm::vec4 planes_[6]{};  // inward normals; a point p is inside when dot(n, p) + d >= 0
    glm::vec3 eye_{0.0f};
    glm::vec3 forward_{0.0f, 0.0f, 1.0f};
    float pixelsPerUnitAtOne_ = 0.0f;  // projection's y scale times half the screen height
    bool orthographic_ = false;
    bool enabled_ = false;
};

}  // namespace engine
