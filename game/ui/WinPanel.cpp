// WinPanel: the level's diamonds, continue and the tripled reward.
#include "game/ui/WinPanel.h"

#include <string>

#include "core/EffectsManager.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/ScoreManager.h"
#include "game/ui/ScreenObjects.h"
#include "game/ui/StartPanel.h"

namespace drapa {

void WinPanel::Reflect(engine::TypeBuilder<WinPanel>& b) {
    b.Base<engine::ui::PimPanel>()
        .Field("LevelText", &WinPanel::LevelText)
        .Field("ScoreText", &WinPanel::ScoreText)
        .Field("curDiamondText", &WinPanel::curDiamondText)
        .Field("BestScoreText", &WinPanel::BestScoreText)
        .Field("continueBtn", &WinPanel::continueBtn)
        .Field("videoBtn", &WinPanel::videoBtn)
        .Message("OnCloseClick", &WinPanel::OnCloseClick)
        .Message("OnVideoClick", &WinPanel::OnVideoClick);
}

void WinPanel::OnOpen() {
    UpdateLayout();
    if (EffectsManager* effects = EffectsManager::Instance()) effects->PlayConfetti(ConfettiType::Confetti_1);
}

void WinPanel::OnClose() {
    StopCoroutine(continueDelay_);
    countUp_.Kill();
}

void WinPanel::OnDestroy() {
    countUp_.Kill();
}

void WinPanel::UpdateLayout() {
    LevelManager* lm = LevelManager::Instance();
    SetLabel(LevelText, "关卡 " + std::to_string(lm ? lm->Level() : 1));
    ScoreManager* score = ScoreManager::Instance();
    SetLabel(ScoreText, std::to_string(score ? score->Score() : 0));
    SetLabel(BestScoreText, std::to_string(score ? score->BestScore() : 0));
    addDiamonds = 0;
    CountUp(addDiamonds);
    SetShown(videoBtn, false);
    SetShown(continueBtn, true);
}

void WinPanel::CountUp(int to) {
    countUp_.Kill();
    SetLabel(curDiamondText, "0");
    if (to <= 0) return;
    engine::Ref<engine::ui::Text> label = curDiamondText;
    countUp_ = engine::TweenCount(
        engine::TweenSystem::CurrentRunner(), 0, to,
        [label](int v) {
            if (engine::ui::Text* t = label.Get()) t->SetText(std::to_string(v));
        },
        COUNT_UP_SECONDS);
}

void WinPanel::OnCloseClick() {
    if (!IsOpen()) return;
    Finish(addDiamonds);
}

void WinPanel::OnVideoClick() {}

void WinPanel::Finish(int diamonds) {
    (void)diamonds;
    Close();
    if (LevelManager* lm = LevelManager::Instance()) lm->CompleteLevel();
    engine::ui::PanelManager::Open<StartPanel>();
}

}  // namespace drapa
