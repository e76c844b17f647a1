// CameraBrain: moves the main camera to the live virtual camera each frame, blending over
// `blendSeconds` when the live rig changes (a finish camera taking over), then adds the rig's noise
// and the impulses. Without a live rig the camera is left where game code put it.
// Depends on Camera, VirtualCamera and ImpulseSource.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

class Camera;

class CameraBrain {
public:
    float blendSeconds = 1.0f;

    // `deltaTime` moves the rigs (game time); `realDelta` runs blends and noise (real time).
    void Update(Camera* camera, float deltaTime, float realDelta, double now);
    VirtualCamera* GetLive() const { return live_.Get(); }
    bool IsBlending() const { return blendLeft_ > 0.0f; }

private:
    Ref<VirtualCamera> live_;
    glm::vec3 fromPosition_{0.0f};
    glm::quat fromRotation_{1, 0, 0, 0};
    float fromFov_ = 60.0f;
    float blendLeft_ = 0.0f;
    float noiseTime_ = 0.0f;
};

}  // namespace engine
