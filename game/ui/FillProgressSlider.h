// FillProgressSlider: level progress as a filling bar (a UI slider); announces when it is full.
// Depends on ProgressSlider, Slider.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Slider.h"
#include "game/ui/ProgressSlider.h"

namespace drapa {

class FillProgressSlider : public ProgressSlider {
public:
    static constexpr const char* kTypeName = "FillProgressSlider";

    engine::Ref<engine::ui::Slider> slider;
    engine::Event<> onFilled;

    static void Reflect(engine::TypeBuilder<FillProgressSlider>& b);

    float Fill() const override { return fill; }
    // Clamped to 0..1, shown on the slider; 1 raises onFilled.
    void SetFill(float value) override;

private:
    float fill = 0.75f;
};

}  // namespace drapa
