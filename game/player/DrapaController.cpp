// DrapaController: input accumulation, speed easing, road clamp and heading.
#include "game/player/DrapaController.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Time.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Turns finger movement and boosts into the drapa's motion. The input listener adds to inputAccum
// between physics steps, and Move spends it on sideways movement and heading while letting it
// decay. Boosts touch only targetSpeed, which currentSpeed then chases. The column count and
// spacing are read anew for every clamp, so the allowed range narrows as the drapa widens.
void DrapaController::Reflect(engine::TypeBuilder<DrapaController>& b) {
    b.Field("Speed", &DrapaController::Speed)
        .Field("BoostSpeed", &DrapaController::BoostSpeed)
        .Field("BoostLerpBack", &DrapaController::BoostLerpBack)
        .Field("SpeedLerp", &DrapaController::SpeedLerp)
        .Field("SpeedClamp", &DrapaController::SpeedClamp)
        .Field("Sensitivity", &DrapaController::Sensitivity)
        .Field("InputClampX", &DrapaController::InputClampX)
        .Field("InputAccumLerp", &DrapaController::InputAccumLerp)
        .Field("RotationMultiplier", &DrapaController::RotationMultiplier)
        .Field("RotationLerpBack", &DrapaController::RotationLerpBack)
        .Field("RoadWidth", &DrapaController::RoadWidth)
        .Field("m_boostFx", &DrapaController::m_boostFx)
        .Field("vCam", &DrapaController::vCam);
}

void DrapaController::Awake() {
    drapa = GetComponent<DrapaBehaviour>();
    // The factor must be applied before both speeds are seeded, so the run starts at the scaled
    // cruising speed; BoostSpeed is not scaled.
    if (PlayerServices::difficultySpeedFactor)
        if (auto factor = PlayerServices::difficultySpeedFactor()) Speed *= *factor;
    currentSpeed = targetSpeed = Speed;
}

void DrapaController::OnEnable() {
    if (InputManager* im = engine::FindObjectOfType<InputManager>())
        moveListener_ = im->AddOnInputMove([this](glm::vec2 d) { OnInputMove(d); });
}

void DrapaController::OnDisable() {
    // Id 0 means nothing is registered, as when OnEnable found no InputManager.
    if (moveListener_ == 0) return;
    if (InputManager* im = engine::FindObjectOfType<InputManager>(true)) im->RemoveOnInputMove(moveListener_);
    moveListener_ = 0;
}

void DrapaController::OnInputMove(glm::vec2 delta) {
    if (PauseControl) return;
    // The limit holds per event, not for the sum: three events of 0.1 still add up to 0.3.
    delta.x = std::clamp(delta.x, -InputClampX, InputClampX);
    inputAccum += delta;
}

// With 3 columns, spacing 1.4 and width 10 the range is -2.9 to 2.2. At 7 columns min (-0.1)
// passes max (-0.6), so both become 0; std::clamp needs min no greater than max.
DrapaController::RoadRange DrapaController::GetRoadRange(int n, float r, float w) {
    RoadRange range{r * float(n) * 0.5f - w * 0.5f, w * 0.5f - r * float(n + 1) * 0.5f};
    if (range.min > range.max) range = {0.0f, 0.0f};
    return range;
}

bool DrapaController::ClampToRoad() {
    DrapaBehaviour* d = drapa.Get();
    const int n = d ? d->ColumnCount() : 0;
    const float r = d ? d->SnakeRadius : 0.0f;
    const RoadRange range = GetRoadRange(n, r, RoadWidth);
    engine::Transform* t = transform();
    glm::vec3 p = t->position();
    const float clamped = std::clamp(p.x, range.min, range.max);
    // Clamping returns an in-range value unchanged, so exact comparison is enough to tell whether
    // the drapa was outside.
    if (clamped == p.x) return false;
    p.x = clamped;
    t->SetPosition(p);
    return true;
}

float DrapaController::GetPosOnRoad() const {
    const DrapaBehaviour* d = drapa.Get();
    const int n = d ? d->ColumnCount() : 0;
    const float r = d ? d->SnakeRadius : 0.0f;
    // Unlike the clamp, this uses a symmetric half range. With 3 columns, spacing 1.4 and width 10
    // it is 2.9, so x = 1.45 gives 0.5; a drapa with no room left reports 0.
    const float half = RoadWidth * 0.5f - r * float(n) * 0.5f;
    if (half <= 0.0f) return 0.0f;
    return std::clamp(transform()->position().x / half, -1.0f, 1.0f);
}

void DrapaController::FixedUpdate() {
    DrapaBehaviour* d = drapa.Get();
    // A tube carries the drapa itself (IsControlOveriden).
    if (!d || d->ForcePath || d->IsControlOveriden || !d->CanMove()) return;
    Move(engine::Time::fixedDeltaTime());
}

void DrapaController::Move(float step) {
    // The target falls back first, then the speed chases it. From 5 with a target of 32 and both
    // lerps 0.2, one step gives target 26.6 and speed 9.32. Neither lerp is scaled by the step.
    targetSpeed = glm::mix(targetSpeed, Speed, BoostLerpBack);
    currentSpeed = glm::mix(currentSpeed, targetSpeed, SpeedLerp);
    engine::Transform* t = transform();
    glm::vec3 p = t->position();
    p.z += currentSpeed * step;
    p.x += inputAccum.x * Sensitivity * 0.1f;
    t->SetPosition(p);
    glm::vec3 forward = t->forward();
    // ClampToRoad reads the transform, so the new position must already be set. At the edge the
    // push adds no turn, and the heading just eases back to straight.
    if (!ClampToRoad()) forward += glm::vec3(1, 0, 0) * inputAccum.x * RotationMultiplier;
    // The factor of 60 makes InputAccumLerp the decay per step at 60 steps a second; at 50 a
    // second, 0.1 becomes 0.12.
    inputAccum = glm::mix(inputAccum, glm::vec2(0.0f), InputAccumLerp * step * 60.0f);
    forward = glm::mix(forward, glm::vec3(0, 0, 1), RotationLerpBack);
    // A vector this short has no usable direction, so the old heading is kept.
    if (glm::dot(forward, forward) > 1e-8f) t->SetForward(forward);
}

// Raises only the target, which Move pulls back to Speed every step, so a lasting boost needs
// repeated calls.
void DrapaController::Boost(float boostLerp) {
    targetSpeed = glm::mix(targetSpeed, BoostSpeed, boostLerp);
}

void DrapaController::Boost(float lerp, float boost, bool _playfx) {
    targetSpeed = glm::mix(targetSpeed, boost, lerp);
    if (!_playfx) return;
    // The camera shake is tied to the effect: without a particle system neither starts, and StopFx
    // likewise clears both only when there is one.
    if (engine::ParticleSystem* fx = m_boostFx.Get()) {
        fx->Play();
        if (engine::VirtualCamera* cam = vCam.Get()) cam->noiseAmplitude = 2.0f;
    }
}

void DrapaController::StopFx() {
    engine::ParticleSystem* fx = m_boostFx.Get();
    if (!fx) return;
    if (engine::VirtualCamera* cam = vCam.Get()) cam->noiseAmplitude = 0.0f;
    fx->Stop();
}

float DrapaController::GetCurrentAmountOfBoostNormalized() const {
    // Equal speeds would divide by zero. The result is not clamped: with 5 and 32, a speed of 18.5
    // gives 0.5, and a boost beyond BoostSpeed can exceed 1.
    if (BoostSpeed == Speed) return 0.0f;
    return (currentSpeed - Speed) / (BoostSpeed - Speed);
}

}  // namespace drapa
