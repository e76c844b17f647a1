// FinishWithWheelBehaviour: the wheel finish. At the finish line the columns close up; at the jump
// every head takes off faster the better the drapa is centred on the road; at the spreading trigger
// every ball is thrown forward, with the first head's velocity and some dispersion, onto a wheel of
// multiplier segments. The level is won once no thrown ball is left, or 5 s after the throw, when
// the balls still out are taken without pay. The two line calls are wired in the template.
// Depends on DrapaBehaviour, HeadBehaviour, LevelManager, TrackContext.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/runtime/Behaviour.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

class FinishWithWheelBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "FinishWithWheelBehaviour";
    static constexpr float MINIGAME_MAX_TIME = 5.0f;
    static constexpr float SPREAD_ROAD_WIDTH = 50.0f;
    static constexpr float SPREAD_DISPERSION = 0.25f;

    engine::Ref<engine::GameObject> FinishCamera;
    engine::LayerMask layerMask;
    float SnakeRadiusShrinkFactor = 0.25f;
    float MinBallTakeOffSpeed = 100.0f;
    float MaxBallTakeOffSpeed = 210.0f;
    engine::LayerMask spreadBallsLayerMask;
    std::vector<BallList> allBalls;
    bool finishTriggered = false;

    static void Reflect(engine::TypeBuilder<FinishWithWheelBehaviour>& b) {
        b.Field("FinishCamera", &FinishWithWheelBehaviour::FinishCamera)
            .Field("layerMask", &FinishWithWheelBehaviour::layerMask)
            .Field("SnakeRadiusShrinkFactor", &FinishWithWheelBehaviour::SnakeRadiusShrinkFactor)
            .Field("MinBallTakeOffSpeed", &FinishWithWheelBehaviour::MinBallTakeOffSpeed)
            .Field("MaxBallTakeOffSpeed", &FinishWithWheelBehaviour::MaxBallTakeOffSpeed)
            .Field("spreadBallsLayerMask", &FinishWithWheelBehaviour::spreadBallsLayerMask)
            .Message("OnFinishReached", &FinishWithWheelBehaviour::OnFinishReached)
            .Message("OnFinishJumpReached", &FinishWithWheelBehaviour::OnFinishJumpReached);
    }

    void OnFinishReached();
    void OnFinishJumpReached();
    // The take-off speed for a lateral road position p in [-1, 1].
    float TakeOffSpeedAt(float p) const;
    void SetBallHeadTakeOffSpeed(float takeOffSpeed);
    void ReleaseBalls();
    // Walks the watched balls from the back, dropping those gone; true at the first one still out.
    bool IsAnyBallAlive();
    void DeleteRemainingBalls();
    // The spread (the first collider in spreadBallsLayerMask; once).
    void Spread();
    bool HasWon() const { return won_; }

    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine MonitorAllBallsDespawned();

    std::vector<std::vector<engine::Ref<BallBehaviour>>> refs_;
    bool lineReached_ = false;
    bool won_ = false;
};

}  // namespace drapa
