// PitBehaviour: a hole across the road with a count of balls in against balls needed. The release
// trigger in front sets what it needs and hands it the released balls; the pit counts those that
// fall below its cut-off point for up to 5 s of physics steps, tops the count up while the drapa
// still has balls, then (when the drapa had more than it needed) slides its lid shut, opens its gate
// and lets the drapa drive on over the lid. Depends on DrapaBehaviour, LevelManager, TrackContext,
// SimplePool, the tweens.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/LayerMask.h"
#include "engine/runtime/Behaviour.h"
#include "game/player/DrapaBehaviour.h"

namespace engine {
class TextLabel;
class Transform;
}  // namespace engine

namespace drapa {

class PitBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "PitBehaviour";
    static constexpr float kWatchSeconds = 5.0f;

    std::optional<int> maxCount;
    engine::Ref<engine::TextLabel> countRepresenter;
    engine::Ref<engine::GameObject> GateParticles;
    engine::Ref<engine::GameObject> TopParticles;
    int currentCount = 0;
    bool IsFull = false;
    engine::Ref<engine::Transform> CutOffPoint;
    engine::LayerMask TriggerLayerMask;
    std::vector<engine::Ref<engine::GameObject>> ballsInPit;
    engine::Ref<engine::Transform> top;
    glm::vec3 startTopPosition{0.0f, 0.2f, 10.0f};
    glm::vec3 targetTopPosition{0.0f, 0.2f, 0.0f};
    bool ForceFinishing = false;
    engine::Ref<engine::Transform> leftGatePart;
    engine::Ref<engine::Transform> rightGatePart;

    static void Reflect(engine::TypeBuilder<PitBehaviour>& b);

    void SetMaxCount(int count) { maxCount = count; }
    int GetMaxCount() const { return maxCount.value_or(0); }
    void StartCollectBalls(std::function<void()> onComplete, BallList balls);
    void PlayFinish();
    void ForceFinish();
    void OnInvinibleChange(bool act);
    // "in/needed", the count held to [0, needed].
    static std::string CountText(int current, int needed);
    bool IsFinished() const { return finished_; }

    // Engine hooks.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::Routine iStartCollectBalls(std::function<void()> onComplete, BallList balls);
    engine::Routine PlayFinishAnimation();

private:
    engine::Routine CloseTop();
    engine::Routine OpenGate();
    engine::Routine FinishCoroutine();
    engine::Routine ForceFinishCo();
    engine::Routine TopUp();

    engine::ListenerId invincibleListener_ = 0;
    bool finished_ = false;
};

}  // namespace drapa
