// MeshUpload: checks a Mesh before it reaches the GPU and packs it into one interleaved vertex
// stream (position, normal, uv) with 32-bit indices; also finds which way its triangles wind
// relative to their normals, so the server culls back faces whatever convention the mesh was built
// with. CPU only, shared by the GL and null servers. Depends on Mesh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

struct PackedVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct PackedMesh {
    std::vector<PackedVertex> vertices;
    std::vector<uint32_t> indices;
    Bounds bounds;
    // True when cross(b - a, c - a) points along the vertex normals (outward for closed shapes).
    bool crossFollowsNormal = true;
    // False when the winding could not be told (no normals, flat cards): draw both sides.
    bool cullable = true;
    bool sphereImpostor = false;  // drawn by the impostor program, both sides
};

// Empty `error` on success. A bad mesh (no triangles, an index past the vertices, a count not a
// multiple of three, non-finite positions) fails with a message naming the mesh.
bool PackMesh(const Mesh& mesh, PackedMesh& out, std::string& error);

}  // namespace engine
