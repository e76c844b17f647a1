// CameraBrain: noise is a sum of sines at unrelated rates, smooth and never repeating visibly,
// applied as a small rotation so the picture wobbles without the camera drifting off its rig.
#include "engine/render/CameraBrain.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

namespace {
float Wobble(float t, float a, float b, float c) {
    return (std::sin(t * a) + std::sin(t * b + 1.3f) * 0.6f + std::sin(t * c + 2.1f) * 0.3f) / 1.9f;
}
}  // namespace

void CameraBrain::Update(Camera* camera, float deltaTime, float realDelta, double now) {
    for (VirtualCamera* rig : VirtualCamera::All())
        rig->UpdateRig(deltaTime);
    VirtualCamera* live = VirtualCamera::GetLive();
    if (!camera || !live) {
        live_ = live;
        return;
    }
    Transform* t = camera->transform();
    if (live != live_.Get()) {
        // The first rig cuts in; later changes blend from where the camera is.
        if (live_.Get() || blendLeft_ > 0.0f) {
            fromPosition_ = t->position();
            fromRotation_ = t->rotation();
            fromFov_ = camera->fieldOfView;
            blendLeft_ = blendSeconds;
        }
        live_ = live;
    }
    glm::vec3 position = live->GetPosition();
    glm::quat rotation = live->GetRotation();
    float fov = live->fieldOfView;
    if (blendLeft_ > 0.0f && blendSeconds > 0.0f) {
        blendLeft_ = std::max(0.0f, blendLeft_ - std::max(realDelta, 0.0f));
        float k = 1.0f - blendLeft_ / blendSeconds;
        k = k * k * (3.0f - 2.0f * k);
        position = glm::mix(fromPosition_, position, k);
        rotation = glm::slerp(fromRotation_, rotation, k);
        fov = glm::mix(fromFov_, fov, k);
    } else {
        blendLeft_ = 0.0f;
    }
    noiseTime_ += std::max(realDelta, 0.0f) * live->noiseFrequency;
    if (live->noiseAmplitude != 0.0f) {
        const float a = live->noiseAmplitude * 0.5f;
        const glm::vec3 degrees{Wobble(noiseTime_, 7.1f, 13.3f, 23.7f) * a,
                                Wobble(noiseTime_, 5.3f, 11.9f, 19.1f) * a,
                                Wobble(noiseTime_, 3.7f, 9.4f, 17.3f) * a * 0.5f};
        rotation = rotation * glm::quat(glm::radians(degrees));
    }
    position += ImpulseManager::Evaluate(now);
    t->SetPositionAndRotation(position, rotation);
    camera->fieldOfView = fov;
    camera->nearClipPlane = live->nearClipPlane;
    camera->farClipPlane = live->farClipPlane;
}

}  // namespace engine
