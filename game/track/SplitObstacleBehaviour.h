// SplitObstacleBehaviour: the divider of a split lane with its two sides. When built it rolls which
// side (if any) is a mystery and each side's reward or penalty, shows the tutorial hint the first
// time a split lane is ever built ("Split_Tutorial"), and prepares both sides on the proximity
// notice. Depends on SplitMultiplierBehaviour, PreferenceStore, Random.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class SplitMultiplierBehaviour;

class SplitObstacleBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "SplitObstacleBehaviour";
    static constexpr const char* kTutorialKey = "Split_Tutorial";

    engine::Ref<SplitMultiplierBehaviour> _LeftMultilpier;
    engine::Ref<SplitMultiplierBehaviour> _RightMultilpier;
    engine::Ref<engine::GameObject> _TutorialObject;
    float MaxReward = 0.75f;
    float MinReward = 0.25f;
    float MaxPenalty = 0.5f;
    float MinPenalty = 0.25f;

    static void Reflect(engine::TypeBuilder<SplitObstacleBehaviour>& b);

    void OnSnakeIsClose();
    void SetupMultipliers();

    // Engine hooks.
    void Awake() override;
};

}  // namespace drapa
