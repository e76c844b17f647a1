// CameraFraming: how far back along its view a camera must stand so that a set of points (the
// formation's corners, the road ahead) projects inside the screen, less margins kept for the HUD.
// Pure geometry, used by the drapa's camera rig and the finish cameras each frame. Depends on GLM
// and Screen.
#pragma once

#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace drapa {

struct FramingView {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the camera's, looking along its +z
    float verticalFovDegrees = 60.0f;
    float aspect = 540.0f / 960.0f;  // width / height
    // Fractions of the screen's height (top, bottom) and width (each side) kept clear.
    float topMargin = 0.15f;
    float bottomMargin = 0.04f;
    float sideMargin = 0.04f;
    float nearPlane = 0.3f;
};

// A view with the screen's present shape (Screen's width over height).
FramingView MakeScreenView(const glm::quat& rotation, float verticalFovDegrees, float nearPlane,
                           float topMargin, float bottomMargin, float sideMargin);

// True when `point`, seen from `eye`, lies inside the view less its margins.
bool IsFramed(const glm::vec3& eye, const glm::vec3& point, const FramingView& view);

// The smallest distance in [minDistance, maxDistance] at which a camera at focus - forward * d
// frames every point; maxDistance when none does.
float FitDistance(const glm::vec3& focus, std::span<const glm::vec3> points, const FramingView& view,
                  float minDistance, float maxDistance);
// FitDistance for each of several focus points at once (out[k] for focuses[k], the same answers):
// the points' share of the work is done once.
void FitDistances(std::span<const glm::vec3> focuses, std::span<const glm::vec3> points,
                  const FramingView& view, float minDistance, float maxDistance, std::span<float> out);

}  // namespace drapa
