// FinishBehaviour: the stacking finish. On the proximity notice it takes the drapa's balls and
// stands every former column upright into a stack above Top; the stacks hang from a carrier that
// the finger steers left and right with an arrow; the carrier sinks a step per frame and every ball
// that passes below Top drops free; the level is won once every dropped ball has been despawned.
// Its waits are bounded: stragglers are snapped onto their stack after kMaxStackingSeconds, and
// balls still out kMaxDrainSeconds after the stacks are in place are despawned before the win.
// Depends on DrapaBehaviour, BallBehaviour, LevelManager, InputManager, SimplePool, TrackContext.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/runtime/Behaviour.h"
#include "game/player/DrapaBehaviour.h"

namespace engine {
class ParticleSystem;
class VirtualCamera;
}  // namespace engine

namespace drapa {

class FinishBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "FinishBehaviour";
    static constexpr float kFinishGravityY = -20.0f;
    static constexpr float kMaxStackingSeconds = 5.0f;
    static constexpr float kMaxDrainSeconds = 12.0f;

    engine::Ref<engine::Transform> ThisTransform;
    engine::Ref<engine::Transform> Top;
    bool IsTriggered = false;
    engine::LayerMask TriggerLayerMask;
    engine::Ref<engine::VirtualCamera> FinishCamera;
    std::vector<engine::Ref<engine::ParticleSystem>> Particles;
    engine::Ref<engine::Transform> arrow;
    float maxArrowXPosition = 4.0f;
    float maxInputDelta = 1.0f;
    float inputDeltaScaler = 10.0f;
    engine::Ref<engine::Transform> ballsParent;
    float speed = 0.1f;
    std::vector<BallList> balls;

    static void Reflect(engine::TypeBuilder<FinishBehaviour>& b);

    void OnSnakeIsClose();
    void OnFinishReached();
    void SetBalls(std::vector<BallList> newBalls);
    void PlayParticles();
    void OnInputMove(glm::vec2 delta);
    // Stack targets for one former column, front ball first (see the class comment).
    static std::vector<glm::vec3> RotateAndTranslatePositions(const std::vector<glm::vec3>& positions,
                                                              const glm::quat& rotation,
                                                              const glm::vec3& top);
    bool HasWon() const { return won_; }

    // Engine hooks.
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine WaitIEnumerator();
    // Drops dead balls from the lists (their handles read empty), then empty lists.
    void DropDeadBalls();
    void Win();

    std::vector<std::vector<engine::Ref<BallBehaviour>>> refs_;  // `balls`, checked for liveness
    std::vector<std::vector<glm::vec3>> targets_;
    std::vector<std::vector<bool>> dropped_;
    bool ballsSet_ = false;
    bool won_ = false;
    engine::Ref<engine::Component> inputManager_;
    engine::ListenerId inputId_ = 0;
};

}  // namespace drapa
