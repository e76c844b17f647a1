// TestShapes: small meshes the render tests draw (a UV sphere, a flat card), built here so the tests
// do not hang on the procedural shape library. Depends on engine/render/Mesh.
#pragma once

#include <cmath>

#include "engine/render/Mesh.h"

namespace render_test {

// Outward normals; triangles wind so that cross(b - a, c - a) points along the normal.
inline engine::Mesh MakeSphere(float radius = 0.5f, int rings = 12, int segments = 16) {
    engine::Mesh mesh;
    mesh.name = "test sphere";
    const float pi = 3.14159265f;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float phi = v * pi;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float theta = u * 2.0f * pi;
            glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            mesh.positions.push_back(n * radius);
            mesh.normals.push_back(n);
            mesh.uvs.push_back({u, 1.0f - v});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    return mesh;
}

// A square in the XY plane, normals along -Z (towards a camera at negative z looking along +Z).
inline engine::Mesh MakeCard(float half = 0.5f, bool crossAlongNormal = true) {
    engine::Mesh mesh;
    mesh.name = "test card";
    mesh.positions = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    mesh.normals.assign(4, {0, 0, -1});
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // cross((1,0,0),(1,1,0)) = +Z, against the normal; the reverse order follows it.
    if (crossAlongNormal)
        mesh.indices = {0, 2, 1, 0, 3, 2};
    else
        mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

inline engine::Mesh Reversed(engine::Mesh mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    return mesh;
}

}  // namespace render_test
