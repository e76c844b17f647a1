// SplitObstacleBehaviour: a split lane's set-up.
#include "game/track/SplitObstacleBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Random.h"
#include "game/track/SplitMultiplierBehaviour.h"

namespace drapa {

// Fills both sides of the lane at Awake and has them work out their ball totals when the proximity
// notice arrives. Awake reads the tutorial preference, then SetupMultipliers stores it and writes
// IsMystery and Reward on the sides; OnSnakeIsClose later calls Prepare, which depends on that
// Reward. Either side may be absent, and the other is still set up.
void SplitObstacleBehaviour::Reflect(engine::TypeBuilder<SplitObstacleBehaviour>& b) {
    b.Field("_LeftMultilpier", &SplitObstacleBehaviour::_LeftMultilpier)
        .Field("_RightMultilpier", &SplitObstacleBehaviour::_RightMultilpier)
        .Field("_TutorialObject", &SplitObstacleBehaviour::_TutorialObject)
        .Field("MaxReward", &SplitObstacleBehaviour::MaxReward)
        .Field("MinReward", &SplitObstacleBehaviour::MinReward)
        .Field("MaxPenalty", &SplitObstacleBehaviour::MaxPenalty)
        .Field("MinPenalty", &SplitObstacleBehaviour::MinPenalty)
        .Message("OnSnakeIsClose", &SplitObstacleBehaviour::OnSnakeIsClose);
}

void SplitObstacleBehaviour::Awake() {
    // Read before SetupMultipliers stores 1 under the same key; the other way round, the hint
    // would be hidden even the first time.
    const bool tutorialSeen = engine::PreferenceStore::Global().GetInt(kTutorialKey, 0) == 1;
    if (engine::GameObject* hint = _TutorialObject.Get()) hint->SetActive(!tutorialSeen);
    SetupMultipliers();
}

void SplitObstacleBehaviour::SetupMultipliers() {
    engine::PreferenceStore::Global().SetInt(kTutorialKey, 1);
    SplitMultiplierBehaviour* left = _LeftMultilpier.Get();
    SplitMultiplierBehaviour* right = _RightMultilpier.Get();
    engine::Random& rnd = engine::Random::Global();
    // Both flags are cleared first, since the rolls below only set one and would leave an earlier
    // true in place.
    if (left) left->IsMystery = false;
    if (right) right->IsMystery = false;
    // At most one mystery side: left half the time, right a quarter.
    if (rnd.Value() < 0.5f) {
        if (left) left->IsMystery = true;
    } else if (rnd.Value() < 0.5f) {
        if (right) right->IsMystery = true;
    }
    for (SplitMultiplierBehaviour* side : {left, right}) {
        // Rolled separately for each side, about one in ten, so both sides can turn out as
        // penalties.
        const bool penalty = rnd.Value() < 0.1f;
        // The penalty bounds are given as positive numbers and negated here: 0.25 to 0.5 becomes
        // -0.25 to -0.5. Prepare picks its branch by this sign.
        const float fraction = penalty ? -rnd.Range(MinPenalty, MaxPenalty) : rnd.Range(MinReward, MaxReward);
        // Checked only after the draws, so an absent side uses up as many random numbers as a
        // present one.
        if (side) side->Reward = fraction;
    }
    if (left) left->UpdateVisuals();
    if (right) right->UpdateVisuals();
}

void SplitObstacleBehaviour::OnSnakeIsClose() {
    if (SplitMultiplierBehaviour* left = _LeftMultilpier.Get()) left->Prepare();
    if (SplitMultiplierBehaviour* right = _RightMultilpier.Get()) right->Prepare();
}

}  // namespace drapa
