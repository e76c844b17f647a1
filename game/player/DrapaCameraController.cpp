// DrapaCameraController: field of view and follow point of the drapa's camera rig.
#include "game/player/DrapaCameraController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "game/player/BallBehaviour.h"
#include "game/player/CameraFraming.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaController.h"
#include "game/player/HeadBehaviour.h"

namespace drapa {

// Moves the camera's parent after the average head position, eases the field of view with the
// boost, and backs the camera off until the whole formation fits the screen. LateUpdate drives it
// all: field of view first, then the parent, then UpdateFraming, which needs the parent's new
// position. ForceFOV and ReturnFollow only set state that the next LateUpdate reads. SnapTo resets
// that state when a new drapa is picked up or the parent's position is not finite.
void DrapaCameraController::Reflect(engine::TypeBuilder<DrapaCameraController>& b) {
    b.Field("VirtualCamera", &DrapaCameraController::VirtualCamera)
        .Field("CameraParent", &DrapaCameraController::CameraParent)
        .Field("Drapa", &DrapaCameraController::Drapa)
        .Field("FOVLerp", &DrapaCameraController::FOVLerp)
        .Field("XLerp", &DrapaCameraController::XLerp)
        .Field("ZOffset", &DrapaCameraController::ZOffset)
        .Field("MinFOV", &DrapaCameraController::MinFOV)
        .Field("MaxFOV", &DrapaCameraController::MaxFOV)
        .Field("FrameFormation", &DrapaCameraController::FrameFormation)
        .Field("FocusAhead", &DrapaCameraController::FocusAhead)
        .Field("LookAhead", &DrapaCameraController::LookAhead)
        .Field("MinDistance", &DrapaCameraController::MinDistance)
        .Field("MaxDistance", &DrapaCameraController::MaxDistance)
        .Field("FramingSeconds", &DrapaCameraController::FramingSeconds)
        .Field("TopMargin", &DrapaCameraController::TopMargin)
        .Field("BottomMargin", &DrapaCameraController::BottomMargin)
        .Field("SideMargin", &DrapaCameraController::SideMargin);
}

// If no drapa exists yet, LateUpdate looks for the current one again each frame.
void DrapaCameraController::Awake() {
    if (!Drapa) Drapa = gameObject()->GetComponentInParent<DrapaBehaviour>();
    if (!Drapa) Drapa = DrapaBehaviour::Current();
    if (DrapaBehaviour* d = Drapa.Get()) d->drapaCamera = this;
    CurrentZOffset = ZOffset;
}

void DrapaCameraController::Start() {
    if (engine::Application::platform() == engine::RuntimePlatform::Android)
        if (engine::VirtualCamera* cam = VirtualCamera.Get()) cam->farClipPlane = 5000.0f;
}

// The value is eased in by LateUpdate and overrides the boost's field of view until SnapTo clears
// the flag.
void DrapaCameraController::ForceFOV(float value) {
    TargetFOV = value;
    ForceCameraFOV = true;
}

void DrapaCameraController::ReturnFollow() {
    _SlowDownFollow = false;
    _SlowDownUsed = true;
    _SlowDownSpeedUp = 2.0f;
}

namespace {
// The camera eases from its own last values, so a single NaN or infinity let in would carry over
// into the following frames.
bool AllFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Drops the slowdown, the forced field of view and the easing left from before, and puts the
// parent at its full offset at once.
void DrapaCameraController::SnapTo(engine::Transform& parent, const glm::vec3& drapaCentre) {
    CurrentZOffset = ZOffset;
    _SlowDownFollow = false;
    _SlowDownUsed = false;
    _SlowDownSpeedUp = 2.0f;
    ForceCameraFOV = false;
    if (engine::VirtualCamera* cam = VirtualCamera.Get())
        if (!std::isfinite(cam->fieldOfView)) cam->fieldOfView = MinFOV;
    parent.SetPosition(drapaCentre + glm::vec3(0.0f, 0.0f, ZOffset));
    // A negative distance marks the framing as unset, so UpdateFraming takes its next goal without
    // easing.
    framingDistance_ = -1.0f;
}

void DrapaCameraController::UpdateFraming(DrapaBehaviour& drapa, engine::Transform& parent, bool snap) {
    engine::VirtualCamera* cam = VirtualCamera.Get();
    if (!FrameFormation || !cam) return;
    engine::Transform* rig = cam->transform();
    // A rig that is the parent itself (or hangs elsewhere) keeps the pose it was given.
    if (rig == &parent || rig->parent() != &parent) return;

    // What must stay in view: every ball and head of the formation, padded by a ball's radius, and
    // the road LookAhead beyond the heads. The boxes' corners stand for them.
    constexpr float kPad = 0.6f;
    // Starts inside out, so the first point sets both corners. If no head or ball is found, lo.x
    // stays above hi.x and the check below leaves; its negated form also catches NaN.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const engine::Ref<ColumnBehaviour>& ref : drapa.Columns) {
        const ColumnBehaviour* c = ref.Get();
        if (!c) continue;
        if (const HeadBehaviour* head = c->Head.Get()) {
            const glm::vec3 p = head->transform()->position();
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (const engine::Ref<BallBehaviour>& b : c->Balls)
            if (const BallBehaviour* ball = b.Get()) {
                const glm::vec3 p = ball->transform()->position();
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
    }
    if (!(lo.x <= hi.x) || !AllFinite(lo) || !AllFinite(hi)) return;
    lo -= glm::vec3(kPad);
    hi += glm::vec3(kPad);
    // The road is taken as centred on x = 0, so a width of 10 gives edges at -5 and 5. Without a
    // controller both road points fall on the centre line.
    float roadHalf = 0.0f;
    if (const DrapaController* c = drapa.drapaController.Get()) roadHalf = c->RoadWidth * 0.5f;
    const float aheadZ = hi.z + LookAhead;
    const float groundY = lo.y;
    const glm::vec3 points[] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, hi.z},           {hi.x, hi.y, hi.z},
        {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {-roadHalf, groundY, aheadZ}, {roadHalf, groundY, aheadZ},
    };

    // Fits at MinFOV rather than the current field of view, so the change under boost does not
    // itself move the camera nearer or further.
    const FramingView view =
        MakeScreenView(rig->rotation(), MinFOV, cam->nearClipPlane, TopMargin, BottomMargin, SideMargin);
    // A long trail reaches under the camera however far it backs off along its view; looking at a
    // point further back along the crowd frames it from closer. Of a few focus points between the
    // heads and the crowd's middle, the one that frames everything from closest wins.
    const float crowdLength = std::max(0.0f, hi.z - lo.z);
    // Starting above MaxDistance lets any fit within the limit win. If none does, FocusAhead stays
    // and the goal is capped at MaxDistance.
    float bestFocus = FocusAhead, bestDistance = MaxDistance + 1.0f;
    constexpr int kFocusSteps = 7;
    std::array<float, kFocusSteps> aheads, fits;
    std::array<glm::vec3, kFocusSteps> focuses;
    for (int i = 0; i < kFocusSteps; ++i) {
        // Steps evenly from FocusAhead back by half the crowd's length. With FocusAhead 3 and a
        // crowd 12 long the candidates are 3, 2, 1, 0, -1, -2 and -3.
        aheads[i] = FocusAhead - crowdLength * 0.5f * static_cast<float>(i) / (kFocusSteps - 1);
        // Subtracting ZOffset undoes the parent's own offset: with heads averaging z 100, ZOffset
        // -8 and the parent at 92, an ahead of 3 gives 103.
        focuses[i] = parent.position() + glm::vec3(0.0f, 0.0f, aheads[i] - ZOffset);
    }
    FitDistances(focuses, points, view, MinDistance, MaxDistance, fits);
    for (int i = 0; i < kFocusSteps; ++i) {
        const float ahead = aheads[i];
        const float d = fits[i];
        // A focus further back must be better by more than 0.05, so near ties stay with the one
        // closer to the heads: 9.97 does not replace 10, 9.9 does.
        if (d < bestDistance - 0.05f) {
            bestDistance = d;
            bestFocus = ahead;
        }
    }
    framingGoal_ = std::min(bestDistance, MaxDistance);
    const float dt = engine::Time::deltaTime();
    if (snap || framingDistance_ < 0.0f || FramingSeconds <= 0.0f) {
        framingDistance_ = framingGoal_;
        framingFocus_ = bestFocus;
    } else {
        // Depends on elapsed time, not on frame count: after FramingSeconds about 5 % of the gap
        // is left, since exp(-3) is roughly 0.05.
        const float keep = std::exp(-3.0f * std::max(dt, 0.0f) / FramingSeconds);
        framingDistance_ = glm::mix(framingGoal_, framingDistance_, keep);
        framingFocus_ = glm::mix(bestFocus, framingFocus_, keep);
    }
    const glm::vec3 forward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // The offset is written in the parent's local space, so it matches the world positions used
    // for the fit only while the parent has no rotation or scale.
    rig->SetLocalPosition(glm::vec3(0.0f, 0.0f, framingFocus_ - ZOffset) - forward * framingDistance_);
}

// The field of view eases even without a drapa. The rest needs a drapa, a parent and a finite head
// average, and otherwise leaves the rig where it is.
void DrapaCameraController::LateUpdate() {
    DrapaBehaviour* d = Drapa.Get();
    bool newDrapa = false;
    if (!d) {
        Drapa = DrapaBehaviour::Current();
        d = Drapa.Get();
        newDrapa = d != nullptr;
    }
    const float dt = engine::Time::deltaTime();
    if (engine::VirtualCamera* cam = VirtualCamera.Get()) {
        float goal = TargetFOV;
        if (!ForceCameraFOV) {
            const DrapaController* c = d ? d->drapaController.Get() : nullptr;
            goal = glm::mix(MinFOV, MaxFOV, c ? c->GetCurrentAmountOfBoostNormalized() : 0.0f);
        }
        cam->fieldOfView = glm::mix(cam->fieldOfView, goal, FOVLerp);
    }
    engine::Transform* parent = CameraParent.Get();
    if (!d || !parent) return;
    const auto avg = d->GetAvaragePosition();
    if (!avg) return;
    const glm::vec3 a = *avg;
    if (!AllFinite(a)) return;
    // A new attempt starts behind its own drapa, whatever the last one left the rig with.
    const bool snap = newDrapa || !AllFinite(parent->position());
    if (snap) SnapTo(*parent, a);
    const glm::vec3 P = parent->position();
    glm::vec3 out = P;
    float xGoal = a.x;
    if (_SlowDownFollow) {
        // Closes the gap slowly, 1 % of it in a frame of 0.02 s, while x drifts to 0 instead of
        // following the heads.
        out.z = glm::mix(P.z, a.z + ZOffset, dt * 0.5f);
        xGoal = 0.0f;
    } else if (!d->ForcePath && _SlowDownUsed) {
        out.z = glm::mix(P.z, a.z + ZOffset, _SlowDownSpeedUp * dt);
        _SlowDownSpeedUp += dt;
        if (std::fabs(a.z - out.z) < 0.1f) _SlowDownUsed = false;
    } else {
        // Keeps 80 % of the difference per frame: from -13 with ZOffset -8 it goes to -12. The
        // offset alone is eased; z follows the heads without lag.
        CurrentZOffset = glm::mix(ZOffset, CurrentZOffset, 0.8f);
        out.z = a.z + CurrentZOffset;
    }
    // XLerp changes its role here. At 0.1 the normal follow covers 10 % of the way per frame,
    // while under ForcePath it is the share kept, so x covers 90 %.
    out.x = d->ForcePath ? glm::mix(xGoal, P.x, XLerp) : glm::mix(P.x, xGoal, XLerp);
    out.y = glm::mix(P.y, a.y, XLerp);
    parent->SetPosition(out);
    UpdateFraming(*d, *parent, snap);
}

}  // namespace drapa
