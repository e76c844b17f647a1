// DrapaBehaviour: the player object, a row of columns side by side. It owns the column list, builds
// the formation, decides when the drapa may move and when the level is lost, and offers the
// operations track objects use on its balls (count, release, take all, push the finish camera, forced
// moves). Shape work is in DrapaResizer and DrapaPositioner, steering in DrapaController.
// Depends on ColumnBehaviour, BallBehaviour, LevelManager, the pool.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class BallBehaviour;
class ColumnBehaviour;
class DrapaResizer;
class DrapaPositioner;
class DrapaController;
class DrapaCounterBehaviour;
class DrapaForcedFollower;
class DrapaCameraController;

using BallList = std::vector<BallBehaviour*>;

class DrapaBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DrapaBehaviour";
    static constexpr int PRELOAD_NUMBER_OF_BALLS = 500;

    bool IsControlOveriden = false;
    int StartWidth = 1;
    int StartLength = 10;
    int MaxColumns = 30;
    int MaxLength = 50;
    float SnakeRadius = 1.4f;
    engine::Ref<engine::GameObject> ColumnTemplate;
    // The ball template used until the shop supplies the selected one.
    engine::Ref<engine::GameObject> BallTemplate;
    std::vector<engine::Ref<ColumnBehaviour>> Columns;
    engine::Ref<DrapaResizer> drapaResizer;
    engine::Ref<DrapaPositioner> drapaPositioner;
    engine::Ref<DrapaController> drapaController;
    engine::Ref<DrapaCounterBehaviour> drapaCounter;
    engine::Ref<DrapaForcedFollower> drapaForcedFollower;
    engine::Ref<DrapaCameraController> drapaCamera;
    float JumpEffectPlayed = -1000.0f;
    float ASMRSoundCooldown = -1000.0f;
    float timeCanMoveAfterFrontBroken = -1000.0f;
    bool ForceAccuracy = false;
    float timeUntilMovementIsPaused = -1000.0f;
    float timeUntilCantMergeColumns = -1000.0f;
    bool canLoseWhenBallsEnd = true;
    bool IsBonusLevel = false;
    bool PushCameraActivated = false;
    std::vector<BallList> PushBallsToMonitor;
    engine::Ref<engine::Transform> PushCamera;
    bool SplitColums = false;
    int SplitPosition = 0;
    float SplitProgress = 0.5f;
    bool ReturnFromSplit = false;
    bool ForcePath = false;

    static void Reflect(engine::TypeBuilder<DrapaBehaviour>& b);

    // The drapa of the current level: the newest live one.
    static DrapaBehaviour* Current();

    int GetBallsCount() const;
    int GetLength() const;
    void AddColumns(int amount);
    void AddLength(int amount);
    void AddBalls(int amount);
    void RefreshWithRV();
    void Boost(float boostLerp);
    bool CanMove();
    void PauseMovement();
    void PauseMovement(float seconds);
    void ResumeMovement();
    void DontLoseWhenBallsEnd() { canLoseWhenBallsEnd = false; }
    void HideCounter();
    std::vector<BallList> OnFinishReachedGetAllBalls();
    std::vector<BallList> GetAllBallsAndRemoveFromDrapa();
    std::vector<BallList> GetAllBallsForMonitoring() const;
    BallList ReleaseBalls(int amount, const glm::vec3& force, bool randomForce, float forceDispersion);
    void EnablePhysicsCo(const glm::vec3& force, bool enablePhysics);
    // Takes the thrown balls back, one per column a frame; a throw still running stops first.
    void ReAddBalls();
    void ReAddBallsWithDelay() { ReAddBalls(); }
    void PushFinishCameraTarget(engine::Transform* target);
    void ForceMove(const glm::vec3& position, const glm::quat& rotation);
    void RefreshPositions();
    void ForceBallPosUpdate();
    void PauseControl();
    void SplitControl(int splitPos);
    void ReturnSplit();
    void FinishReturnFromSplit();
    void RemoveColumnFromDrapa(ColumnBehaviour* column);
    void RemoveColumnFromDrapa(int index);
    bool CanMergeColumns() const;
    void UpdateColors();
    void RemoveAllBalls();
    void RefreshBalls();
    std::optional<glm::vec3> GetAvaragePosition() const;
    float GetPosOnRoad() const;
    float DrapaRoadPosition() const { return GetPosOnRoad(); }
    void SetRoadWidth(float w);
    float RoadWidth() const;
    float Speed() const;
    float SpeedClamp() const;
    void CheckIfLost();
    void Initialize();
    // The ball template in use: the shop's selection, else BallTemplate.
    engine::GameObject* GetBallTemplate() const;
    // Live columns in order (dead entries are dropped first).
    const std::vector<engine::Ref<ColumnBehaviour>>& LiveColumns();
    ColumnBehaviour* ColumnAt(size_t i) const;
    int ColumnCount() const { return int(Columns.size()); }
    // A width change as the road can hold it: growth stops at MaxColumns, shrinking is kept.
    int WidthChangeFor(int amount) const;

    // Engine hooks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine EnablePhysicsRoutine(glm::vec3 force, bool enablePhysics);
    engine::Routine ReAddBallsRoutine();
    void BuildFormation(bool withUpgrade);

    std::vector<engine::Ref<BallBehaviour>> monitoredRefs_;  // PushBallsToMonitor, checked for liveness
    engine::Coroutine throw_;  // the EnablePhysicsCo routine, while it runs
};

}  // namespace drapa
