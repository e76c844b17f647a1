// Camera: a perspective camera component: field of view (vertical, degrees), clip planes,
// background colour, and the conversions between world points and screen points (pixels, origin
// bottom-left, z = distance in front of the camera). Camera::main() is the enabled camera tagged
// "MainCamera", else the first enabled one. Depends on the core object model and Screen.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/LiveList.h"

namespace engine {

// A camera's view as it stands now: projects many points without recomputing its matrices per point.
// Holds copies, so it goes stale when the camera moves.
struct ScreenProjector {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    float pixelWidth = 1.0f;
    float pixelHeight = 1.0f;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

class Camera : public Component, public LiveList<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool clearColor = true;
    int depth = 0;  // several cameras: the higher draws later (the main camera is the one we draw)

    static void Reflect(TypeBuilder<Camera>& b);
    static Camera* main();

    void OnEnable() override { Join(); }
    void OnDisable() override { Leave(); }

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    glm::mat4 GetViewMatrix() const;
    glm::mat4 GetProjectionMatrix() const;

    ScreenProjector GetScreenProjector() const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // `screen.z` is the distance in front of the camera of the point wanted.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
};

}  // namespace engine
