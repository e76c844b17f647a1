// DrapaController: steering and speed. Finger movement accumulates into a sideways push that decays;
// each physics step the drapa runs forward along world +Z at a speed eased towards its target (boosts
// pull the target up, it eases back to the cruising speed), slides sideways within an asymmetric road
// clamp, and turns with the push unless the clamp held it. Depends on DrapaBehaviour, InputManager,
// ParticleSystem, VirtualCamera.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class ParticleSystem;
class VirtualCamera;
}  // namespace engine

namespace drapa {

class DrapaBehaviour;

class DrapaController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DrapaController";

    float Speed = 5.0f;
    float BoostSpeed = 32.0f;
    float BoostLerpBack = 0.2f;
    float SpeedLerp = 0.2f;
    float SpeedClamp = 0.5f;
    float Sensitivity = 20.0f;
    float InputClampX = 0.1f;
    float InputAccumLerp = 0.1f;
    float RotationMultiplier = 2.0f;
    float RotationLerpBack = 0.3f;
    float RoadWidth = 10.0f;
    glm::vec2 inputAccum{0.0f};
    float currentSpeed = 0.0f;
    float targetSpeed = 0.0f;
    engine::Ref<DrapaBehaviour> drapa;
    engine::Ref<engine::ParticleSystem> m_boostFx;
    engine::Ref<engine::VirtualCamera> vCam;
    bool PauseControl = false;

    static void Reflect(engine::TypeBuilder<DrapaController>& b);

    // The road clamp for n columns of spacing r on a road of width w: [min, max], both 0 when the
    // drapa is too wide.
    struct RoadRange {
        float min, max;
    };
    static RoadRange GetRoadRange(int n, float r, float w);

    void OnInputMove(glm::vec2 delta);
    void Boost(float boostLerp);
    void Boost(float lerp, float boost, bool _playfx);
    void StopFx();
    float GetCurrentAmountOfBoostNormalized() const;
    float GetPosOnRoad() const;
    // One physics step of movement (also what FixedUpdate runs).
    void Move(float step);
    // Clamps the drapa's x to the road; true when it was outside.
    bool ClampToRoad();

    // Engine hooks.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    int moveListener_ = 0;
};

}  // namespace drapa
