// ColumnBehaviour: one column of the drapa, a snake of balls behind a physics-driven head. Each frame
// it samples the head's position into its trail and places every ball at its own distance behind the
// head along that trail; gaps close after a delay, balls slide forward while the drapa cannot move,
// cut balls vanish as they reach the cut point. Each physics step the head chases the column's slot.
// Depends on ColumnTrail, BallBehaviour, HeadBehaviour, DrapaBehaviour, the pool, Camera.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "game/player/ColumnTrail.h"

namespace drapa {

class BallBehaviour;
class HeadBehaviour;
class DrapaBehaviour;

class ColumnBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ColumnBehaviour";

    engine::Ref<HeadBehaviour> Head;
    float DieSpeed = 10.0f;
    float GapLerp = 0.3f;
    float GapLerpDelay = 0.5f;
    int StartLength = 10;
    int MaxLength = 40;
    std::string GradientTag;
    // Colours along the column when no skin supplies the gradient of GradientTag.
    engine::Gradient DefaultGradient;
    engine::Ref<DrapaBehaviour> Drapa;
    std::vector<engine::Ref<BallBehaviour>> Balls;
    std::vector<engine::Ref<BallBehaviour>> TemporaryBalls;
    float timeLastPieceDied = -1.0f;
    ColumnTrail Trail;  // Positions and MagnitudePositions, with the lookup cursor
    glm::vec3 targetLocalPosition{0.0f};

    static void Reflect(engine::TypeBuilder<ColumnBehaviour>& b);

    void AddBall(float additionalOffset);
    void AddBalls(int amount);
    void AddStartingBalls();
    void AddBallsAnimated(int amount);
    void RemoveBallFromSnake(BallBehaviour* ball);
    void TemporaryRemoveBallFromSnake(BallBehaviour* ball);
    void ReAddBall();
    bool TempBallAvailable() const { return !TemporaryBalls.empty(); }
    void RemoveBalls(int totalPerColum);
    void CutAtBall(BallBehaviour* ball);
    void DestroyColumnAtHeadPosition();
    void DestroyColumn();
    bool IsFrontBroken() const;
    float GetTimeLastPieceDied() const { return timeLastPieceDied; }
    glm::vec3 GetForward() const;
    glm::vec3 GetLookAtSnakeForward(int idx) const;
    glm::vec3 GetPositionForOffset(float offset);
    float GetFloatingIndexForOffset(float target) { return Trail.GetFloatingIndexForOffset(target); }
    glm::vec3 GetPositionForFloatingIndex(float f) const;
    void ProcessDestruction();
    void UpdatePositions();
    void MoveTrail(bool ForceAcurracy);
    void SetTargetLocalPosition(const glm::vec3& v) { targetLocalPosition = v; }
    void MoveToTargetLocalPosition();
    void MoveToTargetLocalPosition(const glm::vec3& target, float progress);
    void MoveToTargetWorldPosition(const glm::vec3& target, float progress);
    void CopyFromColumn(const ColumnBehaviour& other);
    void UpdateColors();
    int BallCount() const { return int(Balls.size()); }
    // The live ball at idx, or null.
    BallBehaviour* BallAt(size_t idx) const;
    // Starts the column now instead of at its first frame (the drapa needs its balls at once).
    void EnsureStarted();

    // Engine hooks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine AddBallsAnimatedRoutine(int amount);
    engine::Routine AnimateSnakeScale(int amountToAnimate);
    bool DrapaCanMove() const;
    void DropDeadBalls();

    bool started_ = false;
};

}  // namespace drapa
