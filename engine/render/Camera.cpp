// Camera: left-handed view and projection (+Z forward); a point behind the camera comes out of
// WorldToScreenPoint with a negative z, as game code tests for.
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {

// Registers the camera's fields by name, picks the main camera and converts points between world,
// viewport and screen space. The view matrix comes from the transform, the projection from the
// clamped lens fields and the Screen size. GetScreenProjector bundles both with the pixel size,
// and the world-to-screen calls run through such a snapshot. ScreenToWorldPoint goes the other way
// with the field of view and the inverse view matrix.
void Camera::Reflect(TypeBuilder<Camera>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearColor", &Camera::clearColor)
        .Field("depth", &Camera::depth);
}

// Returns null when the list is empty; with several tagged cameras the first in list order wins.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : All()) {
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform* t = transform();
    const glm::vec3 eye = t->position();
    return glm::lookAtLH(eye, eye + t->forward(), t->up());
}

glm::mat4 Camera::GetProjectionMatrix() const {
    // The limits keep the depth range valid: a near and far plane of 0 become 0.0001 and
    // 0.0001001.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspectiveLH(glm::radians(fov), aspect(), nearPlane, farPlane);
}

glm::vec3 ScreenProjector::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 v = view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * v;
    // Keeps a point in the camera's own plane from dividing by zero. A negative w stays, so points
    // behind the camera come out mirrored and callers must test z.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

glm::vec3 ScreenProjector::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth, v.y * pixelHeight, v.z};
}

ScreenProjector Camera::GetScreenProjector() const {
    return {GetViewMatrix(), GetProjectionMatrix(), static_cast<float>(pixelWidth()),
            static_cast<float>(pixelHeight())};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return GetScreenProjector().WorldToViewportPoint(world);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return GetScreenProjector().WorldToScreenPoint(world);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    // A ray through the pixel, scaled so its depth along the view axis is screen.z.
    const glm::vec2 ndc{screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f,
                        screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f};
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    // At 60 degrees tanHalf is about 0.577, so the top edge at depth 10 lies 5.77 above the axis.
    const glm::vec3 viewPoint{ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z};
    const glm::mat4 cameraToWorld = glm::inverse(GetViewMatrix());
    return glm::vec3(cameraToWorld * glm::vec4(viewPoint, 1.0f));
}

}  // namespace engine
