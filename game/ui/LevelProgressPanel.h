// LevelProgressPanel: the level progress bar during play, in one of two styles (stages or a fill),
// fed from the level tracker's progress while enabled; two debug buttons jump a level forward or
// back in debug builds. Depends on PimPanel, the sliders, LevelManager, Button.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PimPanel.h"
#include "game/ui/FillProgressSlider.h"
#include "game/ui/StageProgressSlider.h"

namespace drapa {

enum class ProgressSliderType { Stage = 0, Fill = 1 };

class LevelProgressPanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "LevelProgressPanel";

    ProgressSliderType progressSliderType = ProgressSliderType::Stage;
    engine::Ref<StageProgressSlider> stageProgressSlider;
    engine::Ref<FillProgressSlider> fillProgressSlider;
    engine::Ref<engine::ui::Button> previousLevelButtonDEBUG;
    engine::Ref<engine::ui::Button> nextLevelButtonDEBUG;

    static void Reflect(engine::TypeBuilder<LevelProgressPanel>& b);

    // The chosen slider's fill; another type reads 0 and ignores writes.
    float Fill() const;
    void SetFill(float value);

    void OnNextLevelClick();
    void OnPreviousLevelClick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ProgressSlider* Chosen() const;
    void FollowProgress();

    engine::Ref<engine::Component> levelManager_;
    engine::ListenerId progressListener_ = 0;
    engine::ListenerId levelListener_ = 0;
};

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::ProgressSliderType> {
    static constexpr bool kDefined = true;
    using P = drapa::ProgressSliderType;
    static constexpr std::pair<P, const char*> kValues[] = {{P::Stage, "Stage"}, {P::Fill, "Fill"}};
};
