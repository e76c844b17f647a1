// FramingCameraBehaviour: a virtual camera that keeps a group of objects whole in its shot. Each
// frame while its camera is enabled it gathers the objects tagged SubjectTag within SubjectRadius of
// its Focus (the balls on a finish's stack or wall), and stands back along its own view, between
// MinDistance and MaxDistance from the focus, until they all fit (CameraFraming). Finishes use it to
// show the whole stack as it rises and falls. Depends on VirtualCamera, MeshRenderer, CameraFraming.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace drapa {

class FramingCameraBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "FramingCameraBehaviour";

    engine::Ref<engine::Transform> Focus;
    std::string SubjectTag = "Ball";
    float SubjectRadius = 40.0f;
    float SubjectPad = 0.6f;  // a ball's radius and a little air
    float MinDistance = 25.0f;
    float MaxDistance = 90.0f;
    float FramingSeconds = 0.5f;
    float TopMargin = 0.16f;
    float BottomMargin = 0.05f;
    float SideMargin = 0.04f;

    static void Reflect(engine::TypeBuilder<FramingCameraBehaviour>& b);

    float GetDistance() const { return distance_; }

    // Engine hooks.
    void OnEnable() override { distance_ = -1.0f; }
    void LateUpdate() override;

private:
    float distance_ = -1.0f;  // negative: snap on the next frame
};

}  // namespace drapa
