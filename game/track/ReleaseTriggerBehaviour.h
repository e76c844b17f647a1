// ReleaseTriggerBehaviour: the sensor in front of a pit (or alone) that stops the drapa and throws off
// a rolled share of its balls. On the proximity notice it rolls the share (scaled by difficulty, 0
// while invincible) and tells its pit; on the drapa centre's first contact it releases the balls
// into the pit, which resumes the drapa once full. Without a pit the drapa stays stopped until the
// released balls have left it (ResumeDelay). Depends on DrapaBehaviour, PitBehaviour, TrackContext,
// PreLoader.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class PitBehaviour;

class ReleaseTriggerBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "ReleaseTriggerBehaviour";

    int Amount = 10;
    bool ReleaseAllBalls = false;
    glm::vec3 Force{0.0f};
    bool isUsed = false;
    float min = 0.3f;
    float max = 0.6f;
    engine::Ref<PitBehaviour> pit;
    // A trigger without a pit: how long the drapa waits for its balls to leave before moving on.
    float ResumeDelay = 1.0f;

    static void Reflect(engine::TypeBuilder<ReleaseTriggerBehaviour>& b);

    void OnSnakeIsClose();
    void ReleaseBalls();

    // Engine hooks.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerEnter(engine::GameObject* other);

private:
    engine::Routine DelayThenStart();
    engine::Routine EmergencySwitchOff();
};

}  // namespace drapa
