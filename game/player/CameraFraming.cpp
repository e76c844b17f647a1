// CameraFraming: a bisection on the distance. Moving the eye back along the ray through the focus
// draws every point towards the focus on screen, so "all framed" flips only once along the ray.
#include "game/player/CameraFraming.h"

#include <cmath>

#include "engine/render/Screen.h"

namespace drapa {

FramingView MakeScreenView(const glm::quat& rotation, float verticalFovDegrees, float nearPlane,
                           float topMargin, float bottomMargin, float sideMargin) {
    FramingView view;
    view.rotation = rotation;
    view.verticalFovDegrees = verticalFovDegrees;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    view.aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 540.0f / 960.0f;
    view.topMargin = topMargin;
    view.bottomMargin = bottomMargin;
    view.sideMargin = sideMargin;
    view.nearPlane = nearPlane;
    return view;
}

namespace {
// The view's axes and the tangent of its half angle, computed once per fit instead of once per point
// and step (the same arithmetic, so the same answer).
struct ViewBasis {
    glm::vec3 forward, up, right;
    float tanHalf;
    explicit ViewBasis(const FramingView& view)
        : forward(view.rotation * glm::vec3(0.0f, 0.0f, 1.0f)),
          up(view.rotation * glm::vec3(0.0f, 1.0f, 0.0f)),
          right(view.rotation * glm::vec3(1.0f, 0.0f, 0.0f)),
          tanHalf(std::tan(glm::radians(view.verticalFovDegrees) * 0.5f)) {}
};

bool IsFramedIn(const glm::vec3& eye, const glm::vec3& point, const FramingView& view, const ViewBasis& basis) {
    const glm::vec3 v = point - eye;
    const float depth = glm::dot(v, basis.forward);
    if (depth <= view.nearPlane) return false;
    const float x = glm::dot(v, basis.right) / (depth * basis.tanHalf * view.aspect);
    const float y = glm::dot(v, basis.up) / (depth * basis.tanHalf);
    // Normalised device units run -1..1, so a fraction of the screen is twice that.
    return std::fabs(x) <= 1.0f - 2.0f * view.sideMargin && y <= 1.0f - 2.0f * view.topMargin &&
           y >= -1.0f + 2.0f * view.bottomMargin;
}
}  // namespace

bool IsFramed(const glm::vec3& eye, const glm::vec3& point, const FramingView& view) {
    return IsFramedIn(eye, point, view, ViewBasis(view));
}

float FitDistance(const glm::vec3& focus, std::span<const glm::vec3> points, const FramingView& view,
                  float minDistance, float maxDistance) {
    const ViewBasis basis(view);
    // All points framed or not does not depend on the order they are tried in; the one that failed
    // last is the likeliest to fail again, so it is tried first.
    std::size_t lastFailed = 0;
    auto fits = [&](float d) {
        const glm::vec3 eye = focus - basis.forward * d;
        if (lastFailed < points.size() && !IsFramedIn(eye, points[lastFailed], view, basis)) return false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == lastFailed || IsFramedIn(eye, points[i], view, basis)) continue;
            lastFailed = i;
            return false;
        }
        return true;
    };
    if (!(minDistance < maxDistance)) return maxDistance;
    if (fits(minDistance)) return minDistance;
    if (!fits(maxDistance)) return maxDistance;
    float lo = minDistance, hi = maxDistance;
    for (int i = 0; i < 24 && hi - lo > 0.01f; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace drapa
