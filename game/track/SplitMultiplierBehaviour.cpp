// SplitMultiplierBehaviour: one side of a split lane.
#include "game/track/SplitMultiplierBehaviour.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Turns a reward fraction into a whole number of balls and applies it to one part of the drapa's
// columns. Prepare writes TotalReward and its label; PayOut later spends that total on the columns
// chosen by Isleft and the drapa's SplitPosition. Prepare has to run before the first head
// contact, because PayOut takes TotalReward as it stands, and a total of 0 changes no column yet
// still uses up the side.
void SplitMultiplierBehaviour::Reflect(engine::TypeBuilder<SplitMultiplierBehaviour>& b) {
    b.Field("_mysteryObjects", &SplitMultiplierBehaviour::_mysteryObjects)
        .Field("_revealedObjects", &SplitMultiplierBehaviour::_revealedObjects)
        .Field("_revealEffect", &SplitMultiplierBehaviour::_revealEffect)
        .Field("_rewardText", &SplitMultiplierBehaviour::_rewardText)
        .Field("Reward", &SplitMultiplierBehaviour::Reward)
        .Field("IsMystery", &SplitMultiplierBehaviour::IsMystery)
        .Field("Isleft", &SplitMultiplierBehaviour::Isleft)
        .Field("lengthRange", &SplitMultiplierBehaviour::lengthRange);
}

// The two lists are switched as opposites, so this must be called again after each change of
// IsMystery.
void SplitMultiplierBehaviour::UpdateVisuals() {
    for (const auto& ref : _revealedObjects)
        if (engine::GameObject* go = ref.Get()) go->SetActive(!IsMystery);
    for (const auto& ref : _mysteryObjects)
        if (engine::GameObject* go = ref.Get()) go->SetActive(IsMystery);
}

void SplitMultiplierBehaviour::Prepare() {
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (drapa) lengthRange.Max = drapa->MaxLength;
    // For a positive Reward only the sign matters here: the total is drawn from lengthRange, whose
    // upper bound was just set to the drapa's MaxLength.
    if (Reward > 0.0f) {
        TotalReward = lengthRange.GetRandom();
        // The upper bound is excluded, so this fallback gives 15 to 19.
        if (TotalReward < 1) TotalReward = RangeInt{15, 20}.GetRandom();
    } else {
        // Reward is zero or negative here. At -0.5 with 100 balls the total is -25; the cast cuts
        // toward zero, so 3 balls give -0.75 and a total of 0.
        TotalReward = int(Reward * 0.5f * float(drapa ? drapa->GetBallsCount() : 0));
    }
    // A negative number brings its own minus sign, so only the plus is added; 0 reads "+0".
    if (engine::TextLabel* label = _rewardText.Get())
        label->text = (TotalReward < 0 ? "" : "+") + std::to_string(TotalReward);
}

int SplitMultiplierBehaviour::PerColumn(int total, int columns) {
    // Integer division cuts toward zero: 17 over 5 columns gives 3, -17 gives -3. A part without
    // columns gets 0 instead of a division by zero.
    return columns > 0 ? total / columns : 0;
}

void SplitMultiplierBehaviour::PayOut() {
    if (isUsed) return;
    isUsed = true;
    if (IsMystery)
        if (engine::GameObject* fx = _revealEffect.Get()) fx->SetActive(true);
    // Cleared after the effect check and before UpdateVisuals, so the effect plays only for a side
    // that was hidden and the revealed objects then come on.
    IsMystery = false;
    UpdateVisuals();
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    // Copied: removing balls can end a column, which edits the drapa's list.
    const std::vector<engine::Ref<ColumnBehaviour>> columns = drapa->LiveColumns();
    const int n = int(columns.size());
    // The clamp keeps both parts inside the copied list. With 10 columns and a split of 4, the
    // left side covers indexes 0 to 3 and the right side 4 to 9.
    const int split = std::clamp(drapa->SplitPosition, 0, n);
    const int first = Isleft ? 0 : split;
    const int last = Isleft ? split : n;
    const int per = PerColumn(TotalReward, last - first);
    if (per == 0) return;
    for (int i = first; i < last; ++i) {
        ColumnBehaviour* c = columns[size_t(i)].Get();
        // A column in the copy may have ended since it was taken.
        if (!c) continue;
        if (per < 0) {
            c->RemoveBalls(-per);
        } else {
            c->AddBalls(per);
        }
    }
}

void SplitMultiplierBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void SplitMultiplierBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (TrackContext::IsOnLayer(other, "PlayerHead")) PayOut();
}

}  // namespace drapa
