// SplitObstacleStartBehaviour: the start of a split lane. The drapa's centre crossing it widens and
// slows the follow camera, shows the lane's effect and divides the drapa: the columns left of its
// road position go left of the divider, the rest right. Depends on DrapaBehaviour,
// DrapaCameraController, TrackContext.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class DrapaBehaviour;

class SplitObstacleStartBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "SplitObstacleStartBehaviour";
    static constexpr float kSplitFieldOfView = 120.0f;

    bool isUsed = false;
    engine::Ref<engine::GameObject> PostProcessEffect;

    static void Reflect(engine::TypeBuilder<SplitObstacleStartBehaviour>& b);

    void CalculateSplit();
    // The number of columns whose slot lies at or left of the drapa's road position p (in [-1, 1]),
    // for n columns spaced by radius r on a road of width w.
    static int SplitIndex(float p, float r, int n, float w);

    // Engine hooks.
    void Start() override;
    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine HideEffectAfterAFrame();
};

}  // namespace drapa
