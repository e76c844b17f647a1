// KeepTextMeshChildrenFacingCam: labels turned to the camera.
#include "game/track/KeepTextMeshChildrenFacingCam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"

namespace drapa {

// Start gathers the labels once, inactive ones included, and LateUpdate copies the main camera's
// rotation to those still alive. Labels added after Start are not turned. Copying the rotation
// keeps the labels parallel to the view plane, not aimed at the camera's position.
void KeepTextMeshChildrenFacingCam::Start() {
    _tmProList.clear();
    for (engine::TextLabel* label : gameObject()->GetComponentsInChildren<engine::TextLabel>(true))
        _tmProList.emplace_back(label);
}

void KeepTextMeshChildrenFacingCam::LateUpdate() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const glm::quat r = cam->transform()->rotation();
    for (const auto& ref : _tmProList)
        if (engine::TextLabel* label = ref.Get()) label->transform()->SetRotation(r);
}

}  // namespace drapa
