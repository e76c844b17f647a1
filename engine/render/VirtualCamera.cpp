// VirtualCamera: damping is exponential (frame-rate independent); a rig snaps to its target the
// first frame it runs, so a finish camera shown mid-level does not fly in from the origin.
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
uint64_t gActivations = 0;
}

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& b) {
    b.Field("follow", &VirtualCamera::follow)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("damping", &VirtualCamera::damping)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("nearClipPlane", &VirtualCamera::nearClipPlane)
        .Field("farClipPlane", &VirtualCamera::farClipPlane)
        .Field("priority", &VirtualCamera::priority)
        .Field("noiseAmplitude", &VirtualCamera::noiseAmplitude)
        .Field("noiseFrequency", &VirtualCamera::noiseFrequency);
}

void VirtualCamera::OnEnable() {
    activation_ = ++gActivations;
    snapped_ = false;
    Join();
}

glm::quat VirtualCamera::GetRotation() const {
    return transform()->rotation();
}

void VirtualCamera::UpdateRig(float deltaTime) {
    Transform* target = follow.Get();
    if (!target) {
        position_ = transform()->position();
        return;
    }
    const glm::vec3 goal = target->position() + followOffset;
    if (!snapped_ || damping <= 0.0f) {
        position_ = goal;
    } else {
        // Closes 95 % of the gap in `damping` seconds.
        const float keep = std::exp(-3.0f * std::max(deltaTime, 0.0f) / damping);
        position_ = glm::mix(goal, position_, keep);
    }
    snapped_ = true;
    transform()->SetPosition(position_);
}

VirtualCamera* VirtualCamera::GetLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : All()) {
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activation_ > best->activation_))
            best = v;
    }
    return best;
}

}  // namespace engine
