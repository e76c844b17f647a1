// StaticObstacleBehaviour: the destructible block's count and wear.
#include "game/track/StaticObstacleBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/PlayerServices.h"
#include "game/track/BrokenCubeBehaviour.h"
#include "game/track/CounterRoll.h"
#include "game/track/TrackContext.h"
#include "platform/PreLoader.h"

namespace drapa {

// Rolls a ball count for the block when the drapa comes near, then wears it down one ball at a
// time until its collider goes off. OnSnakeIsClose sets maxAmount and amount to the same value;
// OnBallDie lowers only amount, so the two being equal marks the first hit and their ratio gives
// the shatter progress. A block hit before its roll has both at 0 and breaks on that ball.
void StaticObstacleBehaviour::Reflect(engine::TypeBuilder<StaticObstacleBehaviour>& b) {
    b.Field("collider", &StaticObstacleBehaviour::collider)
        .Field("AmountText", &StaticObstacleBehaviour::AmountText)
        .Field("minSnakeAmount", &StaticObstacleBehaviour::minSnakeAmount)
        .Field("maxSnakeAmount", &StaticObstacleBehaviour::maxSnakeAmount)
        .Field("BrokenCube", &StaticObstacleBehaviour::BrokenCube)
        .Message("OnSnakeIsClose", &StaticObstacleBehaviour::OnSnakeIsClose)
        .Message("OnBallDie", &StaticObstacleBehaviour::OnBallDie)
        .Message("ActivateBrokenCube", &StaticObstacleBehaviour::ActivateBrokenCube)
        .Message("UpdateBrokenCube", &StaticObstacleBehaviour::UpdateBrokenCube);
}

namespace {
void ShowLabel(engine::TextLabel* label, bool visible) {
    if (label) label->gameObject()->SetActive(visible);
}
}  // namespace

void StaticObstacleBehaviour::Awake() {
    // Hidden until OnSnakeIsClose has rolled a count; the text written below reads "-0" until
    // then.
    ShowLabel(AmountText.Get(), false);
    UpdateText();
}

void StaticObstacleBehaviour::OnSnakeIsClose() {
    ShowLabel(AmountText.Get(), true);
    const DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    const DifficultyConfig& difficulty = PreLoader::DifficultyConfig;
    // Without a drapa the share is taken of 0 balls, and with difficulty switched off nullopt is
    // passed instead of a factor.
    maxAmount = RollShare(minSnakeAmount, maxSnakeAmount, drapa ? drapa->GetBallsCount() : 0,
                          difficulty.UseDifficulty ? std::optional<float>(difficulty.Breakable()) : std::nullopt);
    amount = maxAmount;
    UpdateText();
}

void StaticObstacleBehaviour::UpdateText() {
    if (engine::TextLabel* label = AmountText.Get()) label->text = "-" + std::to_string(amount);
}

void StaticObstacleBehaviour::ActivateBrokenCube() {
    if (BrokenCubeBehaviour* cube = BrokenCube.Get()) cube->Activate();
}

// Progress is the worn share of the roll: with maxAmount 4 and amount 3 it is 0.25, and at amount
// 0 it reaches 1.
void StaticObstacleBehaviour::UpdateBrokenCube() {
    // A block rolled to 0 breaks on its first ball; it then shows fully shattered.
    if (BrokenCubeBehaviour* cube = BrokenCube.Get())
        cube->Progress = maxAmount > 0 ? 1.0f - float(amount) / float(maxAmount) : 1.0f;
}

void StaticObstacleBehaviour::OnBallDie() {
    if (!IsAlive) return;  // a ball already inside when the last one wore it out
    // Must be tested before the decrement, since only an untouched block still has amount equal to
    // maxAmount.
    if (amount == maxAmount) ActivateBrokenCube();
    PlayerServices::PlaySound("DestroyBall", 5.0f);
    --amount;
    UpdateText();
    UpdateBrokenCube();
    // A block rolled to 0 stands at -1 here, so a test for exactly 0 would leave it closed.
    if (amount <= 0) {
        IsAlive = false;
        if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
        ShowLabel(AmountText.Get(), false);
    }
}

}  // namespace drapa
