// MeshUpload: the winding vote takes every triangle, weighted by area, so a few odd triangles (caps
// from the slicer, degenerate slivers) cannot flip the decision for a whole mesh.
#include "engine/render/MeshUpload.h"

#include <cmath>

namespace engine {

namespace {
// Checks a mesh and packs it into one interleaved vertex array with its indices, bounds and
// winding flags. The output is reset first and every check runs before anything is written to it,
// so a failed call leaves it empty with the reason in the error string. The copy and the winding
// pass index vertices unchecked and depend on those checks.
bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

bool PackMesh(const Mesh& mesh, PackedMesh& out, std::string& error) {
    out = PackedMesh{};
    const std::string name = mesh.name.empty() ? std::string("(unnamed)") : mesh.name;
    const size_t n = mesh.positions.size();
    if (n == 0 || mesh.indices.empty()) {
        error = "mesh " + name + " has no triangles";
        return false;
    }
    if (mesh.indices.size() % 3 != 0) {
        error = "mesh " + name + " has an index count that is not a multiple of three";
        return false;
    }
    for (uint32_t index : mesh.indices) {
        if (index >= n) {
            error = "mesh " + name + " has index " + std::to_string(index) + " past its " +
                    std::to_string(n) + " vertices";
            return false;
        }
    }
    for (const glm::vec3& p : mesh.positions) {
        if (!IsFinite(p)) {
            error = "mesh " + name + " has a non-finite position";
            return false;
        }
    }
    // An attribute counts only with exactly one entry per vertex. Otherwise the whole array is
    // ignored and the PackedVertex defaults stay.
    const bool hasNormals = mesh.normals.size() == n;
    const bool hasUvs = mesh.uvs.size() == n;
    out.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        out.vertices[i].position = mesh.positions[i];
        if (hasNormals && IsFinite(mesh.normals[i])) out.vertices[i].normal = mesh.normals[i];
        if (hasUvs) out.vertices[i].uv = mesh.uvs[i];
    }
    out.indices = mesh.indices;
    out.bounds = mesh.ComputeBounds();

    // The vote keeps the signs and the total drops them, so comparing the two measures agreement.
    // Triangles of +4 and -1 give 3 against 5, over half, so culling is allowed; +3 and -1 give 2
    // against 4, which is not.
    double vote = 0.0, total = 0.0;
    if (hasNormals) {
        for (size_t t = 0; t + 2 < out.indices.size(); t += 3) {
            const PackedVertex& a = out.vertices[out.indices[t]];
            const PackedVertex& b = out.vertices[out.indices[t + 1]];
            const PackedVertex& c = out.vertices[out.indices[t + 2]];
            const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
            const float along = glm::dot(cross, a.normal + b.normal + c.normal);
            vote += along;
            total += std::abs(along);
        }
    }
    // A clear majority either way; otherwise both sides are drawn.
    out.cullable = total > 0.0 && std::abs(vote) > 0.5 * total;
    // Without normals the vote stays zero and this reads true, so it means something only when
    // cullable is set.
    out.crossFollowsNormal = vote >= 0.0;
    out.sphereImpostor = mesh.sphereImpostor;
    if (out.sphereImpostor) out.cullable = false;
    error.clear();
    return true;
}

}  // namespace engine
