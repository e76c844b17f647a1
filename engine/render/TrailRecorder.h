// TrailRecorder: the CPU side of a trail renderer: remembers where its object has been for `time`
// seconds, a new point each `minVertexDistance` of travel, the head always at the object; widths
// narrow from head to tail. Depends on RenderFrame.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderFrame.h"

namespace engine {

struct TrailSettings {
    float time = 0.5f;  // seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 0.3f;  // at the head
    float endWidth = 0.0f;    // at the tail
    bool emitting = true;
    std::vector<GradientKey> gradient;  // head 0 .. tail 1
};

class TrailRecorder {
public:
    TrailSettings settings;

    // Ages points, drops the expired ones and records `position` (when emitting).
    void Update(float deltaTime, glm::vec3 position);
    void Clear() {
        points_.clear();
        headPinned_ = false;
    }
    int GetPointCount() const { return static_cast<int>(points_.size()); }

    // Head first, widths by age.
    Trail BuildTrail(const Material* material = nullptr) const;

private:
    struct Point {
        glm::vec3 position;
        float age;
    };
    std::vector<Point> points_;  // head first
    bool headPinned_ = false;    // false: points_[0] follows the object
};

}  // namespace engine
