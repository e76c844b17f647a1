// BreakableGlassballBehaviour: the glass ball's count, cracks and give-back.
#include "game/track/BreakableGlassballBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/ObstacleHits.h"
#include "game/track/BrokenCubeBehaviour.h"
#include "game/track/CounterRoll.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Counts down a rolled number of balls and then returns them to the drapa. OnSnakeIsClose rolls
// the amount and shows the label; it has to come before the hits, since each OnBallDie on a live
// glass ball lowers that amount by one. The hit that uses it up clears IsAlive, swaps the inside
// for the explosion and gives back maxAmount.
void BreakableGlassballBehaviour::Reflect(engine::TypeBuilder<BreakableGlassballBehaviour>& b) {
    b.Field("colliders", &BreakableGlassballBehaviour::colliders)
        .Field("minSnakeAmount", &BreakableGlassballBehaviour::minSnakeAmount)
        .Field("maxSnakeAmount", &BreakableGlassballBehaviour::maxSnakeAmount)
        .Field("AmountText", &BreakableGlassballBehaviour::AmountText)
        .Field("inside", &BreakableGlassballBehaviour::inside)
        .Field("explosion", &BreakableGlassballBehaviour::explosion)
        .Field("BrokenGlassBall", &BreakableGlassballBehaviour::BrokenGlassBall)
        .Message("OnSnakeIsClose", &BreakableGlassballBehaviour::OnSnakeIsClose)
        .Message("OnBallDie", &BreakableGlassballBehaviour::OnBallDie);
}

namespace {
void Show(engine::GameObject* go, bool visible) {
    // Accepts null, so callers can pass an unset reference straight from Get.
    if (go) go->SetActive(visible);
}
}  // namespace

void BreakableGlassballBehaviour::Awake() {
    if (engine::TextLabel* label = AmountText.Get()) Show(label->gameObject(), false);
}

void BreakableGlassballBehaviour::OnSnakeIsClose() {
    if (engine::TextLabel* label = AmountText.Get()) Show(label->gameObject(), true);
    const DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    // Both counters start equal, which is how OnBallDie recognises the first hit. Without a drapa
    // the share is rolled from 0 balls.
    amount = maxAmount = RollShare(minSnakeAmount, maxSnakeAmount, drapa ? drapa->GetBallsCount() : 0);
    UpdateText();
}

void BreakableGlassballBehaviour::UpdateText() {
    if (engine::TextLabel* label = AmountText.Get()) label->text = std::to_string(amount);
}

void BreakableGlassballBehaviour::OnBallDie() {
    if (!IsAlive) return;
    BrokenCubeBehaviour* cracks = BrokenGlassBall.Get();
    if (amount == maxAmount && cracks) {
        Show(cracks->gameObject(), true);
        cracks->Activate();
    }
    --amount;
    UpdateText();
    if (amount > 0) {
        // With maxAmount 4, the first three hits set 0.25, 0.5 and 0.75; the fourth goes past this
        // branch and sets 1 below.
        if (cracks) cracks->Progress = 1.0f - float(amount) / float(maxAmount);
        return;
    }
    // Cleared before the give-back, so a ball that dies later returns at the top and the balls are
    // returned once.
    IsAlive = false;
    for (const auto& ref : colliders)
        if (engine::Collider* c = ref.Get()) c->SetEnabled(false);
    if (engine::TextLabel* label = AmountText.Get()) Show(label->gameObject(), false);
    if (cracks) cracks->Progress = 1.0f;
    Show(inside.Get(), false);
    Show(explosion.Get(), true);
    if (DrapaBehaviour* drapa = TrackContext::CurrentDrapa()) {
        drapa->AddBalls(maxAmount);
        // GivenBack subtracts from the running tally: a glass ball of 4 lowers it by 4.
        ObstacleHits::Report(ObstacleHitKind::GivenBack, maxAmount, transform()->position());
    }
}

}  // namespace drapa
