// FinishWithWallBehaviour: the wall finish. The drapa's centre entering it takes every ball and, in
// 1.5 s, arranges them into a grid above the release point, one column per former column; then the
// grid streams downward, the finger moves it left and right within the road, and each ball drops
// free once it passes below the release point. The level is won when every ball is gone, or at the
// latest TimeToWait seconds after the grid is in place (balls still out then go back unpaid).
// Depends on DrapaBehaviour, BallBehaviour, LevelManager, InputManager, SimplePool, TrackContext.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/runtime/Behaviour.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

class FinishWithWallBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "FinishWithWallBehaviour";
    static constexpr float kArrangeSeconds = 1.5f;
    static constexpr float kFinishGravityY = -20.0f;
    static constexpr float kLevelGravityY = -50.0f;
    static constexpr float kDroppedColliderRadius = 0.37f;

    engine::Ref<engine::GameObject> FinishCamera;
    bool IsUsed = false;
    engine::LayerMask DrapaCenterMask;
    float TimeToWait = 7.0f;
    engine::Ref<engine::Transform> Arrow;
    float XPosition = 0.0f;
    float XPositionLimits = 0.0f;
    float DrapaHalfWidth = 0.0f;
    float MaxInputDelta = 1.0f;
    float InputDeltaScaler = 10.0f;
    float BallsDownSpeed = 0.1f;
    float BallsShootForce = 10.0f;
    engine::Ref<engine::Transform> ReleasePoint;
    bool canBallsMove = false;
    engine::Ref<DrapaBehaviour> drapa;
    std::vector<BallList> balls;
    std::vector<std::vector<bool>> isBallsShooted;

    static void Reflect(engine::TypeBuilder<FinishWithWallBehaviour>& b);

    // Starts the finish with the current drapa's balls (the centre's contact calls it).
    void StartFinish();
    void OnInputMove(glm::vec2 delta);
    void FillIsBallShootedList();
    void UpdateBallsState();
    void MoveBall(size_t column, size_t ball);
    bool ShootBall(size_t column, size_t ball);
    bool IsBallOutsideOfWall(size_t column, size_t ball) const;
    bool IsBallInactive(size_t column, size_t ball) const;
    std::vector<std::vector<glm::vec3>> GetBallsStartLocalPositions() const;
    std::vector<std::vector<glm::vec3>> GetBallsTargetLocalPositions() const;
    void DespawnActiveBalls();
    // The grid's place for ball j of list i, k lists, radius r, around the release point.
    static glm::vec3 GridPosition(const glm::vec3& releasePoint, float r, int k, int i, int j);
    bool HasWon() const { return won_; }

    // Engine hooks.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine FinishLevelInSomeTime();
    engine::Routine MoveBallsOnFinish();
    void RemoveBall(size_t column, size_t ball);
    float Radius() const;
    float RoadWidth() const;

    std::vector<std::vector<engine::Ref<BallBehaviour>>> refs_;  // `balls`, checked for liveness
    bool won_ = false;
    engine::Ref<engine::Component> inputManager_;
    engine::ListenerId inputId_ = 0;
};

}  // namespace drapa
