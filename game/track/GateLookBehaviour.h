// GateLookBehaviour: makes a gate read good or bad at a glance. It watches its gate's rolled amount
// and paints the gate's panel and number in the gain colours (blue for columns, green for balls per
// column) or the loss colour (red), with the number's outline in a dark shade of the same hue, and
// gives the number a floor on its on-screen size.
// Depends on MultiplierBehaviour, SpriteRenderer, TextLabel.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace drapa {

class MultiplierBehaviour;

class GateLookBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "GateLookBehaviour";

    engine::Ref<MultiplierBehaviour> Gate;  // found on the same object when unset
    engine::Ref<engine::SpriteRenderer> Panel;
    engine::Ref<engine::TextLabel> Label;
    engine::Color WidthGainColor{0.16f, 0.52f, 1.0f, 0.78f};
    engine::Color LengthGainColor{0.13f, 0.78f, 0.38f, 0.78f};
    engine::Color LossColor{0.95f, 0.19f, 0.19f, 0.8f};
    engine::Color GainOutline{0.04f, 0.2f, 0.12f, 1.0f};
    engine::Color LossOutline{0.35f, 0.02f, 0.02f, 1.0f};
    // The number's floor of screen pixels per em: still legible when a long drapa makes the camera
    // stand far back, two rows of gates ahead (0 keeps the label's own setting).
    float MinNumberPixels = 24.0f;

    static void Reflect(engine::TypeBuilder<GateLookBehaviour>& b);

    // The panel colour for an amount on a width or a length gate.
    engine::Color GetPanelColor(int amount, bool isWidth) const;
    // Repaints now (also called every frame; cheap when nothing changed).
    void Refresh();

    // Engine hooks.
    void Awake() override;
    void LateUpdate() override { Refresh(); }

private:
    int paintedSign_ = 2;  // none yet
};

}  // namespace drapa
