// ShopPreviewStage: riding on the camera behind the window.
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
    if (!camera || !rect || camera->pixelHeight() <= 0 || camera->pixelWidth() <= 0) return;
    const engine::ui::Rect r = rect->GetScreenRect();
    if (r.IsEmpty()) return;
    // A child of the camera: the camera is placed after every LateUpdate, and the stage must not
    // trail it by a frame.
    if (transform()->parent() != camera->transform()) transform()->SetParent(camera->transform(), false);
    const glm::vec2 c = r.center();
    const glm::vec2 ndc{c.x / float(camera->pixelWidth()) * 2.0f - 1.0f, c.y / float(camera->pixelHeight()) * 2.0f - 1.0f};
    const float tanHalf = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    transform()->SetLocalPosition({ndc.x * tanHalf * camera->aspect() * distance, ndc.y * tanHalf * distance, distance});
    transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const float worldHeight = r.height() / float(camera->pixelHeight()) * 2.0f * distance * tanHalf;
    const float scale = std::max(worldHeight / std::max(fitHeight, 0.01f), 0.001f);
    transform()->SetLocalScale(glm::vec3(scale));
    if (engine::Transform* back = backdrop.Get()) {
        // Farther away the window's cone is wider and its centre ray has moved sideways.
        const float depth = std::max(backdropDepth, 0.0f);
        const float farther = depth * scale;
        const float at = distance + farther;
        back->SetLocalPosition(
            {ndc.x * tanHalf * camera->aspect() * farther / scale, ndc.y * tanHalf * farther / scale, depth});
        const float h = r.height() / float(camera->pixelHeight()) * 2.0f * at * tanHalf;
        const float w = r.width() / float(camera->pixelWidth()) * 2.0f * at * tanHalf * camera->aspect();
        const glm::vec3 old = back->localScale();
        back->SetLocalScale({w / scale, h / scale, old.z});
    }
}

}  // namespace drapa
