// StageProgressSlider: level progress as a row of indicators, the reached ones brighter: of N
// indicators, ((fill + 0.01) x N) rounded down are lit. Depends on ProgressSlider, Image,
// RectTransform, Instantiate.
#pragma once

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ProgressSlider.h"

namespace drapa {

class StageProgressSlider : public ProgressSlider {
public:
    static constexpr const char* kTypeName = "StageProgressSlider";
    static constexpr int INITIAL_INDICATORS = 10;

    engine::Ref<engine::ui::RectTransform> indicatorsContainer;
    engine::Ref<engine::ui::Image> indicatorTemplate;
    std::vector<engine::Ref<engine::ui::Image>> indicators;
    int indicatorAlhpaMin = 128;
    int indicatorAlhpaMax = 192;

    StageProgressSlider() { indicators.reserve(8); }

    static void Reflect(engine::TypeBuilder<StageProgressSlider>& b);

    float Fill() const override { return fill; }
    void SetFill(float value) override;
    // Rebuilds the row: ten indicators from the template, all dim.
    void Initialize() override;
    // Indicators lit now.
    int CountLit() const;

private:
    float fill = 0.75f;
};

}  // namespace drapa
