// VirtualCamera: a camera rig the main camera follows: its own pose (or a follow target plus an
// offset, with damping), field of view, clip planes, a noise amplitude and frequency (the boost
// shake), and a priority. The live one is the highest priority enabled rig, the most recently
// activated among equals; the CameraBrain moves the main camera to it. Depends on the core object
// model and LiveList.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/LiveList.h"

namespace engine {

class Transform;

class VirtualCamera : public Component, public LiveList<VirtualCamera> {
public:
    static constexpr const char* kTypeName = "VirtualCamera";

    Ref<Transform> follow;
    glm::vec3 followOffset{0.0f};  // world space, from the follow target
    float damping = 0.0f;          // seconds to close most of a gap; 0 sticks to the target
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int priority = 10;
    float noiseAmplitude = 0.0f;  // degrees of wobble per unit
    float noiseFrequency = 1.0f;

    static void Reflect(TypeBuilder<VirtualCamera>& b);

    void OnEnable() override;
    void OnDisable() override { Leave(); }

    uint64_t GetActivationOrder() const { return activation_; }
    // The rig's pose this frame, before noise and impulses.
    glm::vec3 GetPosition() const { return position_; }
    glm::quat GetRotation() const;
    // Advances the follow (the brain calls it once per frame for every rig).
    void UpdateRig(float deltaTime);

    // The live rig, or null.
    static VirtualCamera* GetLive();

private:
    uint64_t activation_ = 0;
    glm::vec3 position_{0.0f};
    bool snapped_ = false;
};

}  // namespace engine
