// RenderFrame: gradient evaluation shared by trails on every server, and frame reuse.
#include "engine/render/RenderFrame.h"

#include <algorithm>

namespace engine {

glm::vec4 EvaluateGradient(const std::vector<GradientKey>& gradient, float time) {
    if (gradient.empty()) return glm::vec4(1.0f);
    if (time <= gradient.front().time) return gradient.front().color;
    for (size_t i = 1; i < gradient.size(); ++i) {
        const GradientKey& a = gradient[i - 1];
        const GradientKey& b = gradient[i];
        if (time <= b.time) {
            float span = b.time - a.time;
            float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            return glm::mix(a.color, b.color, std::clamp(t, 0.0f, 1.0f));
        }
    }
    return gradient.back().color;
}

// Vectors keep their capacity, so later frames rarely allocate. The settings are not reset.
void RenderFrame::Clear() {
    instances.clear();
    particles.clear();
    trails.clear();
    sprites.clear();
    labels.clear();
    ui.Clear();
}

}  // namespace engine
