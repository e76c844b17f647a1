// DrapaCameraController: the follow camera: after all frame updates it eases the field of view with
// the boost (or to a forced value) and moves the rig's parent behind the drapa's mean head position,
// with a slowed mode and a catch-up for split obstacles. When the virtual camera hangs under that
// parent, it also frames the shot: the rig slides back along its view until the whole formation and
// the road ahead fit (CameraFraming), so a wide or long drapa pulls the camera back.
// Depends on DrapaBehaviour, VirtualCamera, CameraFraming.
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
    // Framing: the camera looks at a point FocusAhead in front of the heads (measured from the
    // parent, which trails them by ZOffset), keeps LookAhead of road beyond the heads in view, and
    // stands between MinDistance and MaxDistance from the focus, easing there in FramingSeconds.
    bool FrameFormation = true;
    float FocusAhead = 6.0f;
    float LookAhead = 30.0f;
    float MinDistance = 20.0f;
    float MaxDistance = 90.0f;
    float FramingSeconds = 0.35f;
    float TopMargin = 0.16f;
    float BottomMargin = 0.05f;
    float SideMargin = 0.03f;

    static void Reflect(engine::TypeBuilder<DrapaCameraController>& b);

    void ForceFOV(float value);
    void StopForcedFOV() { ForceCameraFOV = false; }
    void SlowDownFollow() { _SlowDownFollow = true; }
    void ReturnFollow();

    // Puts the rig straight behind the drapa's centre and clears the slowed and forced modes.
    void SnapTo(engine::Transform& parent, const glm::vec3& drapaCentre);
    // The distance the framing eases towards this frame, from the formation as it stands.
    float GetFramingGoal() const { return framingGoal_; }

    // Engine hooks.
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void UpdateFraming(DrapaBehaviour& drapa, engine::Transform& parent, bool snap);

    float framingDistance_ = -1.0f;  // negative: not framed yet, the next frame snaps
    float framingGoal_ = 0.0f;
    float framingFocus_ = 0.0f;  // ahead of the heads, as FocusAhead
};

}  // namespace drapa
