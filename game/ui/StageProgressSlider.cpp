// StageProgressSlider: indicator alphas and the rebuilt row.
#include "game/ui/StageProgressSlider.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/World.h"

namespace drapa {

// Shows progress as a row of images told apart by alpha alone. Initialize replaces the row with
// dim copies of the template, SetFill gives each image its alpha, and CountLit reads the number
// back from those alphas. Initialize neither changes nor applies the stored fill, so SetFill must
// follow it for the row to show progress.
void StageProgressSlider::Reflect(engine::TypeBuilder<StageProgressSlider>& b) {
    b.Base<ProgressSlider>()
        .Field("indicatorsContainer", &StageProgressSlider::indicatorsContainer)
        .Field("indicatorTemplate", &StageProgressSlider::indicatorTemplate)
        .Field("indicators", &StageProgressSlider::indicators)
        .Field("indicatorAlhpaMin", &StageProgressSlider::indicatorAlhpaMin)
        .Field("indicatorAlhpaMax", &StageProgressSlider::indicatorAlhpaMax);
}

void StageProgressSlider::SetFill(float value) {
    fill = std::clamp(value, 0.0f, 1.0f);
    // The extra 0.01 lifts a fraction lying on or just under a step: with ten indicators 0.3 gives
    // 3.1, so 3 are lit, and 0.295 gives 3.05, also 3.
    const int lit = int((fill + 0.01f) * float(indicators.size()));
    for (size_t i = 0; i < indicators.size(); ++i) {
        engine::ui::Image* image = indicators[i].Get();
        if (!image) continue;
        image->color.a = float(int(i) < lit ? indicatorAlhpaMax : indicatorAlhpaMin) / 255.0f;
    }
}

int StageProgressSlider::CountLit() const {
    // Must stay the same expression as in SetFill, because the alphas are compared for exact
    // equality.
    const float bright = float(indicatorAlhpaMax) / 255.0f;
    return int(std::count_if(
        indicators.begin(), indicators.end(),
        [bright](const engine::Ref<engine::ui::Image>& r) { return r && r->color.a == bright; }));
}

void StageProgressSlider::Initialize() {
    engine::ui::RectTransform* container = indicatorsContainer.Get();
    if (!container) return;
    for (engine::Transform* child : container->transform()->children())
        engine::Destroy(child->gameObject());
    // Cleared before the template check, so without a template the row ends up empty instead of
    // naming destroyed images.
    indicators.clear();
    engine::ui::Image* templ = indicatorTemplate.Get();
    if (!templ) return;
    for (int i = 0; i < INITIAL_INDICATORS; ++i) {
        engine::ui::Image* image = engine::Instantiate(templ, container->transform());
        if (!image) continue;
        image->color.a = float(indicatorAlhpaMin) / 255.0f;
        indicators.emplace_back(image);
    }
}

}  // namespace drapa
