// Mesh: bounds of the vertex positions. Depends on GLM.
#include "engine/render/Mesh.h"

#include <glm/common.hpp>

namespace engine {

Bounds Mesh::ComputeBounds() const {
    if (positions.empty()) return {};
    glm::vec3 lo = positions[0], hi = positions[0];
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
