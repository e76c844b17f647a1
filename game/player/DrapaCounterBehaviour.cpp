// DrapaCounterBehaviour: the ball count label.
#include "game/player/DrapaCounterBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

void DrapaCounterBehaviour::Reflect(engine::TypeBuilder<DrapaCounterBehaviour>& b) {
    b.Field("UIContainer", &DrapaCounterBehaviour::UIContainer)
        .Field("AmountText", &DrapaCounterBehaviour::AmountText);
}

void DrapaCounterBehaviour::Start() {
    UpdateBallsCount();
}

void DrapaCounterBehaviour::Update() {
    UpdateBallsCount();
}

void DrapaCounterBehaviour::UpdateBallsCount() {
    if (hidden_) return;
    DrapaBehaviour* d = gameObject()->GetComponentInParent<DrapaBehaviour>();
    if (!d) d = DrapaBehaviour::Current();
    engine::TextLabel* label = AmountText.Get();
    if (!d || !label) return;
    const int count = d->GetBallsCount();
    if (count == shown_) return;  // the label re-lays its glyphs on every change
    shown_ = count;
    label->text = std::to_string(count);
}

void DrapaCounterBehaviour::Hide() {
    hidden_ = true;
    if (engine::TextLabel* label = AmountText.Get()) label->SetEnabled(false);
    if (engine::GameObject* c = UIContainer.Get()) c->SetActive(false);
}

}  // namespace drapa
