// TrailRecorder: the head point slides with the object and a new head is pinned only after enough
// travel, so a slow mover does not pile up points; expiry trims from the tail.
#include "engine/render/TrailRecorder.h"

#include <algorithm>

namespace engine {

void TrailRecorder::Update(float deltaTime, glm::vec3 position) {
    const float dt = std::max(deltaTime, 0.0f);
    for (Point& p : points_)
        p.age += dt;
    const float life = std::max(settings.time, 0.0f);
    while (!points_.empty() && points_.back().age > life)
        points_.pop_back();
    if (!settings.emitting) return;
    if (points_.empty()) {
        points_.push_back({position, 0.0f});
        headPinned_ = true;
        return;
    }
    if (headPinned_) {
        if (position != points_.front().position) {
            points_.insert(points_.begin(), {position, 0.0f});
            headPinned_ = false;
        }
    } else {
        points_.front() = {position, 0.0f};
    }
    // The sliding head stays put once it is far enough from the last pinned point.
    if (!headPinned_ && points_.size() >= 2 &&
        glm::length(position - points_[1].position) >= settings.minVertexDistance)
        headPinned_ = true;
}

Trail TrailRecorder::BuildTrail(const Material* material) const {
    Trail trail;
    trail.gradient = settings.gradient;
    trail.material = material;
    const float life = std::max(settings.time, 1e-4f);
    trail.points.reserve(points_.size());
    for (const Point& p : points_) {
        const float t = std::clamp(p.age / life, 0.0f, 1.0f);
        trail.points.push_back({p.position, glm::mix(settings.startWidth, settings.endWidth, t)});
    }
    return trail;
}

}  // namespace engine
