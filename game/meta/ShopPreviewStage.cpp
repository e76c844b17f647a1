// ShopPreviewStage: following the camera and the window.
#include "game/meta/ShopPreviewStage.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace drapa {

void ShopPreviewStage::Place() {
    engine::Camera* camera = engine::Camera::main();
    engine::ui::RectTransform* rect = window.Get();
    if (!camera || !rect || camera->pixelHeight() <= 0) return;
    const engine::ui::Rect r = rect->GetScreenRect();
    if (r.IsEmpty()) return;
    const glm::vec2 c = r.center();
    transform()->SetPosition(camera->ScreenToWorldPoint({c.x, c.y, distance}));
    transform()->SetRotation(camera->transform()->rotation());
    const float tanHalf = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float worldHeight = r.height() / float(camera->pixelHeight()) * 2.0f * distance * tanHalf;
    transform()->SetLocalScale(glm::vec3(std::max(worldHeight / std::max(fitHeight, 0.01f), 0.001f)));
}

}  // namespace drapa
