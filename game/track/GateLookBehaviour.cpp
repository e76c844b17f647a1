// GateLookBehaviour: repaints only when the amount's sign changes, so a gate costs nothing per frame.
#include "game/track/GateLookBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/track/MultiplierBehaviour.h"

namespace drapa {

// Colours a gate's panel and number from the sign of its amount, checked after each frame's
// updates so that a fresh roll shows in the same frame. The last painted sign is the only state;
// it starts at a value no amount yields, so the first check with a gate present paints.
void GateLookBehaviour::Reflect(engine::TypeBuilder<GateLookBehaviour>& b) {
    b.Field("Gate", &GateLookBehaviour::Gate)
        .Field("Panel", &GateLookBehaviour::Panel)
        .Field("Label", &GateLookBehaviour::Label)
        .Field("WidthGainColor", &GateLookBehaviour::WidthGainColor)
        .Field("LengthGainColor", &GateLookBehaviour::LengthGainColor)
        .Field("LossColor", &GateLookBehaviour::LossColor)
        .Field("GainOutline", &GateLookBehaviour::GainOutline)
        .Field("LossOutline", &GateLookBehaviour::LossOutline)
        .Field("MinNumberPixels", &GateLookBehaviour::MinNumberPixels);
}

void GateLookBehaviour::Awake() {
    if (!Gate) Gate = gameObject()->GetComponent<MultiplierBehaviour>();
    // The floor is capped at 200 pixels; zero or a negative value leaves the label untouched.
    if (engine::TextLabel* label = Label.Get(); label && MinNumberPixels > 0.0f)
        label->minScreenPixels = std::min(MinNumberPixels, 200.0f);
}

engine::Color GateLookBehaviour::GetPanelColor(int amount, bool isWidth) const {
    if (amount < 0) return LossColor;
    return isWidth ? WidthGainColor : LengthGainColor;
}

void GateLookBehaviour::Refresh() {
    const MultiplierBehaviour* gate = Gate.Get();
    if (!gate) return;
    // Zero counts as a gain, matching the test in GetPanelColor.
    const int sign = gate->amount < 0 ? -1 : 1;
    if (sign == paintedSign_) return;
    // Recorded even if the panel or label is unset, so a reference assigned later is painted only
    // when the sign next flips.
    paintedSign_ = sign;
    if (engine::SpriteRenderer* panel = Panel.Get())
        panel->color = GetPanelColor(gate->amount, gate->IsWidth);
    if (engine::TextLabel* label = Label.Get()) {
        label->color = engine::Color::White();
        label->outlineColor = sign < 0 ? LossOutline : GainOutline;
    }
}

}  // namespace drapa
