// SplitMultiplierBehaviour: one side of a split lane. Its reward fraction is rolled when the lane is
// built (positive: a reward side, otherwise a penalty side); on the proximity notice of its lane it
// turns that into a ball total against the drapa's present size; the first column head to touch it
// pays the total out, evenly per column, over the part of the drapa that passes on its side (the
// remainder of the division is not paid). A mystery side hides its content until then.
// Depends on DrapaBehaviour, ColumnBehaviour, TrackContext, Range, TextLabel.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"
#include "game/track/Range.h"

namespace engine {
class TextLabel;
}

namespace drapa {

class DrapaBehaviour;

class SplitMultiplierBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "SplitMultiplierBehaviour";

    std::vector<engine::Ref<engine::GameObject>> _mysteryObjects;
    std::vector<engine::Ref<engine::GameObject>> _revealedObjects;
    engine::Ref<engine::GameObject> _revealEffect;
    engine::Ref<engine::TextLabel> _rewardText;
    float Reward = 0.0f;
    int TotalReward = 0;
    bool IsMystery = false;
    bool isUsed = false;
    bool Isleft = true;
    RangeInt lengthRange{100, 200};

    static void Reflect(engine::TypeBuilder<SplitMultiplierBehaviour>& b);

    void SetReward(int reward) { Reward = float(reward); }
    void SetRewardValue(float reward) { Reward = reward; }
    void SetAsMystery(bool mystery) { IsMystery = mystery; }
    void UpdateVisuals();
    void Prepare();
    // Pays TotalReward over this side's part of the drapa; once.
    void PayOut();

    // The balls each column of a part of `columns` columns gets (negative: loses) for `total`.
    static int PerColumn(int total, int columns);

    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace drapa
