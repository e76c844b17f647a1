// Test helpers for meshes: closedness and orientation checks shared by the shape and slicer tests.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Mesh.h"

namespace engine::testing_mesh {

// Empty when every edge (vertices welded by position) is used once in each direction: a closed,
// consistently wound surface. Otherwise names the first bad edge.
inline std::string FindOpenEdge(const Mesh& mesh) {
    using Key = std::tuple<long, long, long>;
    auto key = [](const glm::vec3& p) {
        return Key{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const Key a = key(mesh.positions[mesh.indices[i + k]]);
            const Key b = key(mesh.positions[mesh.indices[i + (k + 1) % 3]]);
            if (a == b) continue;  // a sliver collapsed by the weld
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        const int back = reverse == edges.end() ? 0 : reverse->second;
        if (count != back) {
            const auto& [x, y, z] = edge.first;
            return "edge from (" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) +
                   ") used " + std::to_string(count) + " times forward, " + std::to_string(back) + " back";
        }
    }
    return {};
}

}  // namespace engine::testing_mesh
