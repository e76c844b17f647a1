// FinishWithHolesBehaviour: the hole finish. When the drapa's centre arrives the drapa keeps running
// over a stretch of numbered holes (pay-out targets) while the finish camera follows its front ball;
// the level is won 1 s after that camera last advanced by more than a unit and the last ball was
// taken by a hole, or after 15 s at the latest, when the balls still out are taken without pay. Depends on
// DrapaBehaviour, LevelManager, SimplePool, TrackContext, SoundManager (through the player services).
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

class FinishWithHolesBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "FinishWithHolesBehaviour";
    static constexpr float MAX_SECONDS = 15.0f;
    // The win follows this long after the camera's last advance.
    static constexpr float STILL_SECONDS = 1.0f;

    engine::Ref<engine::GameObject> FinishCamera;
    engine::Ref<engine::Transform> FinishTarget;
    float prevCameraPosZ = 0.0f;
    float winTime = 1e8f;
    std::vector<BallList> balls;

    static void Reflect(engine::TypeBuilder<FinishWithHolesBehaviour>& b) {
        b.Field("FinishCamera", &FinishWithHolesBehaviour::FinishCamera)
            .Field("FinishTarget", &FinishWithHolesBehaviour::FinishTarget);
    }

    // What the drapa's centre arriving does (once).
    void StartFinish();
    bool IsStarted() const { return started_; }
    bool HasWon() const { return won_; }

    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine FinishLevelInSomeTime();
    void DespawnActiveBalls();
    int LiveBalls() const;

    std::vector<engine::Ref<BallBehaviour>> refs_;
    bool started_ = false;
    bool won_ = false;
};

}  // namespace drapa
