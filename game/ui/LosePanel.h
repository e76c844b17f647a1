// LosePanel: the lost level's screen: level, "挑战失败", how far the player got, score and best
// score; its button completes the level (the same level number comes again) and goes back to the
// start screen. Depends on PimPanel, LevelManager, ScoreManager, Localization.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PimPanel.h"
#include "engine/ui/Text.h"

namespace drapa {

class LosePanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "LosePanel";

    engine::Ref<engine::ui::Text> LevelText;
    engine::Ref<engine::ui::Text> AmountCompleteText;
    engine::Ref<engine::ui::Text> ScoreText;
    engine::Ref<engine::ui::Text> BestScoreText;
    engine::Ref<engine::ui::Image> ProgressFill;

    static void Reflect(engine::TypeBuilder<LosePanel>& b);

    void OnCloseClick();
    void UpdateLayout();

    void OnOpen() override;
    void OnClose() override;
};

}  // namespace drapa
