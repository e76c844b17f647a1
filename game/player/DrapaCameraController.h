// DrapaCameraController: the follow camera: after all frame updates it eases the field of view with
// the boost (or to a forced value) and moves the rig's parent behind the drapa's mean head position,
// with a slowed mode and a catch-up for split obstacles. Depends on DrapaBehaviour, VirtualCamera.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class VirtualCamera;
}

namespace drapa {

class DrapaBehaviour;

class DrapaCameraController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DrapaCameraController";

    engine::Ref<engine::VirtualCamera> VirtualCamera;
    engine::Ref<engine::Transform> CameraParent;
    engine::Ref<DrapaBehaviour> Drapa;  // found among the parents when unset
    float FOVLerp = 0.1f;
    float XLerp = 0.1f;
    float ZOffset = -15.0f;
    float MinFOV = 60.0f;
    float MaxFOV = 75.0f;
    float CurrentZOffset = 0.0f;
    bool ForceCameraFOV = false;
    float TargetFOV = 60.0f;
    bool _SlowDownFollow = false;
    bool _SlowDownUsed = false;
    float _SlowDownSpeedUp = 2.0f;

    static void Reflect(engine::TypeBuilder<DrapaCameraController>& b);

    void ForceFOV(float value);
    void StopForcedFOV() { ForceCameraFOV = false; }
    void SlowDownFollow() { _SlowDownFollow = true; }
    void ReturnFollow();

    // Puts the rig straight behind the drapa's centre and clears the slowed and forced modes.
    void SnapTo(engine::Transform& parent, const glm::vec3& drapaCentre);

    // Engine hooks.
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace drapa
