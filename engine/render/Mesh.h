// Mesh: triangle data shared by the procedural shapes, the slicer, physics convex hulls and the
// renderers. Plain data; the render server uploads it on first use and keys it by id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half size
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
};

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // A flat polygon in the XY plane that the renderer turns to face the camera and shades as the
    // sphere of the same radius: a round ball for a few triangles (see MakeSphereImpostor).
    bool sphereImpostor = false;

    Bounds ComputeBounds() const;
};

}  // namespace engine
