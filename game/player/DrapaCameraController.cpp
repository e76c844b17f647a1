// DrapaCameraController: field of view and follow point of the drapa's camera rig.
#include "game/player/DrapaCameraController.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaController.h"

namespace drapa {

void DrapaCameraController::Reflect(engine::TypeBuilder<DrapaCameraController>& b) {
    b.Field("VirtualCamera", &DrapaCameraController::VirtualCamera)
        .Field("CameraParent", &DrapaCameraController::CameraParent)
        .Field("Drapa", &DrapaCameraController::Drapa)
        .Field("FOVLerp", &DrapaCameraController::FOVLerp)
        .Field("XLerp", &DrapaCameraController::XLerp)
        .Field("ZOffset", &DrapaCameraController::ZOffset)
        .Field("MinFOV", &DrapaCameraController::MinFOV)
        .Field("MaxFOV", &DrapaCameraController::MaxFOV);
}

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
bool AllFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void DrapaCameraController::SnapTo(engine::Transform& parent, const glm::vec3& drapaCentre) {
    CurrentZOffset = ZOffset;
    _SlowDownFollow = false;
    _SlowDownUsed = false;
    _SlowDownSpeedUp = 2.0f;
    ForceCameraFOV = false;
    if (engine::VirtualCamera* cam = VirtualCamera.Get())
        if (!std::isfinite(cam->fieldOfView)) cam->fieldOfView = MinFOV;
    parent.SetPosition(drapaCentre + glm::vec3(0.0f, 0.0f, ZOffset));
}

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
    if (newDrapa || !AllFinite(parent->position())) SnapTo(*parent, a);
    const glm::vec3 P = parent->position();
    glm::vec3 out = P;
    float xGoal = a.x;
    if (_SlowDownFollow) {
        out.z = glm::mix(P.z, a.z + ZOffset, dt * 0.5f);
        xGoal = 0.0f;
    } else if (!d->ForcePath && _SlowDownUsed) {
        out.z = glm::mix(P.z, a.z + ZOffset, _SlowDownSpeedUp * dt);
        _SlowDownSpeedUp += dt;
        if (std::fabs(a.z - out.z) < 0.1f) _SlowDownUsed = false;
    } else {
        CurrentZOffset = glm::mix(ZOffset, CurrentZOffset, 0.8f);
        out.z = a.z + CurrentZOffset;
    }
    out.x = d->ForcePath ? glm::mix(xGoal, P.x, XLerp) : glm::mix(P.x, xGoal, XLerp);
    out.y = glm::mix(P.y, a.y, XLerp);
    parent->SetPosition(out);
}

}  // namespace drapa
