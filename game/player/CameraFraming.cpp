// CameraFraming: a bisection on the distance. Moving the eye back along the ray through the focus
// draws every point towards the focus on screen, so "all framed" flips only once along the ray.
#include "game/player/CameraFraming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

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

bool IsFramedIn(const glm::vec3& eye, const glm::vec3& point, const FramingView& view,
                const ViewBasis& basis) {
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

namespace {
// From which stand distance on a point stays framed, solved in double: seen from focus - forward * d
// the point's depth and its offsets along right and up are linear in d, so each limit of the screen is
// a bound on d. Near the bound the float test decides (its rounding is what counts); away from it the
// bound does, which spares a fit most of its projections.
struct FramedFrom {
    double from = 0.0;
    double slack = 0.0;
    bool testOnly = true;  // the bounds do not hold (a margin eats the screen, a skewed basis, NaN)
};

// A point's or a focus's share of the bounds: its offsets along the view's axes, and its size.
struct AxisTerms {
    double forward = 0, right = 0, up = 0, extent = 0;
};

// What the bounds share for one view: the factors of each limit and their reciprocals.
class BoundSolver {
public:
    BoundSolver(const FramingView& view, const ViewBasis& basis)
        : f_(basis.forward), r_(basis.right), u_(basis.up) {
        const double tanHalf = basis.tanHalf;
        kx_ = (1.0 - 2.0 * double(view.sideMargin)) * tanHalf * double(view.aspect);
        kt_ = (1.0 - 2.0 * double(view.topMargin)) * tanHalf;
        kb_ = (1.0 - 2.0 * double(view.bottomMargin)) * tanHalf;
        near_ = view.nearPlane;
        const double s = glm::dot(f_, f_), fr = glm::dot(f_, r_), fu = glm::dot(f_, u_);
        // Each limit must tighten as the camera backs off: its factor on d must be clearly negative.
        constexpr double kSteep = 1e-3;
        usable_ = s > 0.5 && view.nearPlane > 0.0f && kx_ * s - std::fabs(fr) > kSteep &&
                  kt_ * s - fu > kSteep && kb_ * s + fu > kSteep;
        if (!usable_) return;
        invDepth_ = 1.0 / s;
        invRight_ = 1.0 / (fr - kx_ * s);
        invLeft_ = 1.0 / (-fr - kx_ * s);
        invTop_ = 1.0 / (fu - kt_ * s);
        invBottom_ = 1.0 / (-fu - kb_ * s);
        // The float test's rounding grows with the coordinates and with how flat a limit is.
        slackPerSize_ = 1e-5 / std::min({kx_, kt_, kb_});
    }

    AxisTerms Terms(const glm::vec3& v) const {
        const glm::dvec3 d(v);
        return {glm::dot(d, f_), glm::dot(d, r_), glm::dot(d, u_),
                double(std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}))};
    }

    FramedFrom Bound(const AxisTerms& point, const AxisTerms& focus) const {
        FramedFrom b;
        if (!usable_) return b;
        const double a = point.forward - focus.forward, wr = point.right - focus.right,
                     wu = point.up - focus.up;
        double from = (double(near_) - a) * invDepth_;
        from = std::max(from, (kx_ * a - wr) * invRight_);
        from = std::max(from, (kx_ * a + wr) * invLeft_);
        from = std::max(from, (kt_ * a - wu) * invTop_);
        from = std::max(from, (kb_ * a + wu) * invBottom_);
        const double size = 2.0 * std::max({1.0, focus.extent, point.extent, std::fabs(from)});
        b.from = from;
        b.slack = 1e-3 + slackPerSize_ * size;
        b.testOnly = !std::isfinite(from) || !std::isfinite(b.slack);
        return b;
    }

private:
    glm::dvec3 f_, r_, u_;
    double kx_ = 0, kt_ = 0, kb_ = 0, near_ = 0;
    double invDepth_ = 0, invRight_ = 0, invLeft_ = 0, invTop_ = 0, invBottom_ = 0;
    double slackPerSize_ = 0;
    bool usable_ = false;
};

// The bisection for one focus, given its points' bounds.
float FitWithBounds(const glm::vec3& focus, std::span<const glm::vec3> points, const FramedFrom* bounds,
                    const FramingView& view, const ViewBasis& basis, float minDistance, float maxDistance) {
    // Beyond every point's bound all are framed; short of any one's, that one is not.
    double allFramedAbove = -std::numeric_limits<double>::infinity();
    double someOutBelow = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const FramedFrom& b = bounds[i];
        if (b.testOnly) {
            allFramedAbove = std::numeric_limits<double>::infinity();
            continue;
        }
        allFramedAbove = std::max(allFramedAbove, b.from + b.slack);
        someOutBelow = std::max(someOutBelow, b.from - b.slack);
    }
    auto framed = [&](std::size_t i, const glm::vec3& eye, float d) {
        const FramedFrom& b = bounds[i];
        if (!b.testOnly) {
            if (double(d) > b.from + b.slack) return true;
            if (double(d) < b.from - b.slack) return false;
        }
        return IsFramedIn(eye, points[i], view, basis);
    };
    // All points framed or not does not depend on the order they are tried in; the one that failed
    // last is the likeliest to fail again, so it is tried first.
    std::size_t lastFailed = 0;
    auto fits = [&](float d) {
        if (double(d) > allFramedAbove) return true;
        if (double(d) < someOutBelow) return false;
        const glm::vec3 eye = focus - basis.forward * d;
        if (lastFailed < points.size() && !framed(lastFailed, eye, d)) return false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == lastFailed || framed(i, eye, d)) continue;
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
}  // namespace

void FitDistances(std::span<const glm::vec3> focuses, std::span<const glm::vec3> points,
                  const FramingView& view, float minDistance, float maxDistance, std::span<float> out) {
    const ViewBasis basis(view);
    const BoundSolver solver(view, basis);
    // The formation's fit has eight points; more (a finish camera's subjects) take the heap.
    constexpr std::size_t kInline = 16;
    std::array<AxisTerms, kInline> inlineTerms;
    std::array<FramedFrom, kInline> inlineBounds;
    std::vector<AxisTerms> heapTerms;
    std::vector<FramedFrom> heapBounds;
    AxisTerms* terms = inlineTerms.data();
    FramedFrom* bounds = inlineBounds.data();
    if (points.size() > kInline) {
        heapTerms.resize(points.size());
        heapBounds.resize(points.size());
        terms = heapTerms.data();
        bounds = heapBounds.data();
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        terms[i] = solver.Terms(points[i]);
    for (std::size_t k = 0; k < focuses.size() && k < out.size(); ++k) {
        const AxisTerms focus = solver.Terms(focuses[k]);
        for (std::size_t i = 0; i < points.size(); ++i)
            bounds[i] = solver.Bound(terms[i], focus);
        out[k] = FitWithBounds(focuses[k], points, bounds, view, basis, minDistance, maxDistance);
    }
}

float FitDistance(const glm::vec3& focus, std::span<const glm::vec3> points, const FramingView& view,
                  float minDistance, float maxDistance) {
    float d = maxDistance;
    FitDistances(std::span<const glm::vec3>(&focus, 1), points, view, minDistance, maxDistance,
                 std::span<float>(&d, 1));
    return d;
}

}  // namespace drapa
