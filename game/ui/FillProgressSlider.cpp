// FillProgressSlider: clamped fill onto the slider.
#include "game/ui/FillProgressSlider.h"

#include <algorithm>

namespace drapa {

// Stores a clamped fill, mirrors it on the slider if there is one, and raises an event at full.
void FillProgressSlider::Reflect(engine::TypeBuilder<FillProgressSlider>& b) {
    b.Base<ProgressSlider>().Field("slider", &FillProgressSlider::slider);
}

void FillProgressSlider::SetFill(float value) {
    fill = std::clamp(value, 0.0f, 1.0f);
    if (engine::ui::Slider* s = slider.Get()) s->SetNormalizedValue(fill);
    // The exact comparison works because clamp returns 1.0f itself for an input such as 1.2. Every
    // further write of a full value fires again.
    if (fill == 1.0f) onFilled.Fire();
}

}  // namespace drapa
