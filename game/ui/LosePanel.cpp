// LosePanel: the result line and the way back.
#include "game/ui/LosePanel.h"

#include <string>

#include "engine/ui/PanelManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/Localization.h"
#include "game/ui/ScoreManager.h"
#include "game/ui/ScreenObjects.h"
#include "game/ui/StartPanel.h"
#include "platform/Brask.h"
#include "platform/OrboChannel.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"

namespace drapa {

// Fills the result screen from the level and score managers when it opens, and leads back to the
// start screen when its button is clicked. The native ad lives between OnOpen and OnClose. The
// failure ad depends on the channel: oppo asks for it while the layout is filled, the others after
// the close click.
void LosePanel::Reflect(engine::TypeBuilder<LosePanel>& b) {
    b.Base<engine::ui::PimPanel>()
        .Field("LevelText", &LosePanel::LevelText)
        .Field("AmountCompleteText", &LosePanel::AmountCompleteText)
        .Field("ScoreText", &LosePanel::ScoreText)
        .Field("BestScoreText", &LosePanel::BestScoreText)
        .Field("ProgressFill", &LosePanel::ProgressFill)
        .Message("OnCloseClick", &LosePanel::OnCloseClick);
}

void LosePanel::OnOpen() {
    UpdateLayout();
    OrboManager::ShowNativeAd();
}

void LosePanel::OnClose() {
    OrboManager::HideNativeAd();
}

// With no managers the labels fall back to level 1, an empty bar and zero scores.
void LosePanel::UpdateLayout() {
    LevelManager* lm = LevelManager::Instance();
    const int level = lm ? lm->Level() : 1;
    SetLabel(LevelText, "关卡 " + std::to_string(level));
    SetLabel(AmountCompleteText, "挑战失败");
    if (engine::ui::Image* fill = ProgressFill.Get()) fill->fillAmount = lm ? lm->Progress() : 0.0f;
    ScoreManager* score = ScoreManager::Instance();
    SetLabel(ScoreText, std::to_string(score ? score->Score() : 0));
    SetLabel(BestScoreText, Localize("Generic.Best") + ": " + std::to_string(score ? score->BestScore() : 0));
    // This check is part of the layout, so calling UpdateLayout again can show the ad again.
    if (OrboChannel::GetChannel() == Channel::oppo && OrboManager::IsAdBeOpenInLevel(OrboVideoStr::extra_fail, level))
        OrboManager::ShowAD(OrboVideoStr::extra_fail);
}

void LosePanel::OnCloseClick() {
    // A click that arrives while the panel is not open must not complete the level or ask for ads.
    if (!IsOpen()) return;
    Close();
    // The callback captures nothing and finds the manager when it runs, so it does not need this
    // panel. The level is completed before the start screen opens.
    Brask::ShowInterstitial(
        [] {
            if (LevelManager* lm = LevelManager::Instance()) lm->CompleteLevel();
            engine::ui::PanelManager::Open<StartPanel>();
        },
        false, "On_Lose");
    // A lost level keeps its number: this is the level just lost.
    LevelManager* lm = LevelManager::Instance();
    const int level = lm ? lm->Level() : 1;
    if (OrboChannel::GetChannel() != Channel::oppo && OrboManager::IsAdBeOpenInLevel(OrboVideoStr::game_fail, level))
        OrboManager::ShowAD(OrboVideoStr::game_fail);
}

}  // namespace drapa
