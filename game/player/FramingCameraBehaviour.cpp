// FramingCameraBehaviour: subjects come from the renderers' live list, so balls that left every
// parent (a wall finish drops them loose) are still found; the radius keeps the rest of the level out.
#include "game/player/FramingCameraBehaviour.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Time.h"
#include "game/player/CameraFraming.h"

namespace drapa {

// Places the camera so that the focus and the tagged objects around it fit the view. LateUpdate
// gathers points, asks FitDistance for the distance they need, and eases distance_ towards it. The
// rotation is only read, so framing changes by moving back and forth along the view direction.
// distance_ carries over between frames, and OnEnable resets it so that each enabling starts with
// a snap.
void FramingCameraBehaviour::Reflect(engine::TypeBuilder<FramingCameraBehaviour>& b) {
    b.Field("Focus", &FramingCameraBehaviour::Focus)
        .Field("SubjectTag", &FramingCameraBehaviour::SubjectTag)
        .Field("SubjectRadius", &FramingCameraBehaviour::SubjectRadius)
        .Field("SubjectPad", &FramingCameraBehaviour::SubjectPad)
        .Field("MinDistance", &FramingCameraBehaviour::MinDistance)
        .Field("MaxDistance", &FramingCameraBehaviour::MaxDistance)
        .Field("FramingSeconds", &FramingCameraBehaviour::FramingSeconds)
        .Field("TopMargin", &FramingCameraBehaviour::TopMargin)
        .Field("BottomMargin", &FramingCameraBehaviour::BottomMargin)
        .Field("SideMargin", &FramingCameraBehaviour::SideMargin);
}

void FramingCameraBehaviour::LateUpdate() {
    engine::VirtualCamera* cam = gameObject()->GetComponent<engine::VirtualCamera>();
    const engine::Transform* focusTransform = Focus.Get();
    if (!cam || !cam->enabled() || !focusTransform) return;
    const glm::vec3 focus = focusTransform->position();
    // A NaN focus would reach distance_ and spoil later frames too, since each eased value builds
    // on the last.
    if (!std::isfinite(focus.x) || !std::isfinite(focus.y) || !std::isfinite(focus.z)) return;

    // The focus itself is the first point, so the fit has something to work on even with no
    // subjects in range.
    std::vector<glm::vec3> points{focus};
    const float radius2 = SubjectRadius * SubjectRadius;
    for (const engine::MeshRenderer* r : engine::MeshRenderer::All()) {
        const engine::GameObject* go = r->gameObject();
        if (go->tag() != SubjectTag) continue;
        const glm::vec3 p = r->transform()->position();
        const glm::vec3 d = p - focus;
        // Written as a negated test so that a NaN position is rejected, because comparisons with
        // NaN are false. Squares avoid a root: radius 40 compares against 1600.
        if (!(glm::dot(d, d) <= radius2)) continue;
        for (const glm::vec3 corner :
             {glm::vec3(-1, -1, 0), glm::vec3(1, 1, 0), glm::vec3(-1, 1, 0), glm::vec3(1, -1, 0)})
            points.push_back(p + corner * SubjectPad);
    }
    const FramingView view = MakeScreenView(transform()->rotation(), cam->fieldOfView, cam->nearClipPlane,
                                            TopMargin, BottomMargin, SideMargin);
    const float goal = FitDistance(focus, points, view, MinDistance, MaxDistance);
    // Snaps on the first frame after enabling, and also when FramingSeconds is zero, which would
    // otherwise be a divisor below.
    if (distance_ < 0.0f || FramingSeconds <= 0.0f) {
        distance_ = goal;
    } else {
        // The share of the old gap that remains. After FramingSeconds it is exp(-3), about 5
        // percent, whatever the frame rate. With 0.5 s and a 1/60 s frame it is about 0.905, so
        // going from 50 towards 30 gives about 48.1.
        const float keep = std::exp(-3.0f * std::max(engine::Time::deltaTime(), 0.0f) / FramingSeconds);
        distance_ = glm::mix(goal, distance_, keep);
    }
    const glm::vec3 forward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    transform()->SetPosition(focus - forward * distance_);
}

}  // namespace drapa
