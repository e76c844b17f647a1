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
#include "game/meta/CoinsManager.h"
#include "game/meta/ShopItemProgression.h"
#include "game/ui/StartPanel.h"
#include "platform/Brask.h"
#include "platform/OrboChannel.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"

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
    OrboManager::ShowNativeAd();
    if (EffectsManager* effects = EffectsManager::Instance()) effects->PlayConfetti(ConfettiType::Confetti_1);
}

void WinPanel::OnClose() {
    StopCoroutine(continueDelay_);
    countUp_.Kill();
    OrboManager::HideNativeAd();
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
    addDiamonds = LevelDiamonds();
    shownDiamonds_ = 0;
    CountUp(addDiamonds);
    ShowButtons();
    const int level = lm ? lm->Level() : 1;
    if (OrboChannel::GetChannel() == Channel::oppo && OrboManager::IsAdBeOpenInLevel(OrboVideoStr::extra_win, level))
        OrboManager::ShowAD(OrboVideoStr::extra_win);
}

void WinPanel::ShowButtons() {
    StopCoroutine(continueDelay_);
    if (OrboManager::IsADReady(OrboVideoStr::double_mfzs, true)) {
        SetShown(videoBtn, true);
        SetShown(continueBtn, false);
        engine::Ref<engine::GameObject> cont = continueBtn;
        continueDelay_ = Invoke([cont] { SetShown(cont, true); }, CONTINUE_DELAY);
    } else {
        SetShown(videoBtn, false);
        SetShown(continueBtn, true);
    }
}

void WinPanel::CountUp(int to) {
    countUp_.Kill();
    SetLabel(curDiamondText, std::to_string(shownDiamonds_));
    if (to <= shownDiamonds_) return;
    engine::Ref<engine::ui::Text> label = curDiamondText;
    engine::Ref<WinPanel> self(this);
    countUp_ = engine::TweenCount(
        engine::TweenSystem::CurrentRunner(), shownDiamonds_, to,
        [label, self](int v) {
            if (WinPanel* p = self.Get()) p->shownDiamonds_ = v;
            if (engine::ui::Text* t = label.Get()) t->SetText(std::to_string(v));
        },
        COUNT_UP_SECONDS);
}

void WinPanel::PanelUpdate() {
    // Diamonds still flying to the bar when the screen opened land in the level's diamonds: the
    // count follows them, so what it shows is what continue pays in.
    const int live = LevelDiamonds();
    if (live <= addDiamonds) return;
    addDiamonds = live;
    CountUp(addDiamonds);
}

void WinPanel::OnCloseClick() {
    if (!IsOpen() || waitingForVideo_) return;
    Finish(1);
    // The number has advanced: the level just won is one less.
    LevelManager* lm = LevelManager::Instance();
    const int won = (lm ? lm->Level() : 1) - 1;
    if (OrboChannel::GetChannel() != Channel::oppo && OrboManager::IsAdBeOpenInLevel(OrboVideoStr::game_win, won))
        OrboManager::ShowAD(OrboVideoStr::game_win);
}

void WinPanel::OnVideoClick() {
    if (!IsOpen() || waitingForVideo_) return;
    StopCoroutine(continueDelay_);
    SetShown(videoBtn, false);
    SetShown(continueBtn, false);
    // A video that stopped being ready since the screen opened never answers: the player keeps
    // the way on instead of a screen without buttons.
    if (!OrboManager::IsADReady(OrboVideoStr::double_mfzs, false)) {
        OrboManager::ShowRewardVideo(OrboVideoStr::double_mfzs, {});
        ShowButtons();
        return;
    }
    waitingForVideo_ = true;
    engine::Ref<WinPanel> self(this);
    OrboManager::ShowRewardVideo(OrboVideoStr::double_mfzs, [self](bool ok) {
        WinPanel* p = self.Get();
        if (!p) return;
        p->waitingForVideo_ = false;
        if (!p->IsOpen()) return;
        if (ok) {
            p->Finish(VIDEO_MULTIPLIER);
        } else {
            SetShown(p->videoBtn, true);
            SetShown(p->continueBtn, true);
        }
    });
}

int WinPanel::LevelDiamonds() {
    CoinsManager* coins = CoinsManager::Instance();
    return coins ? coins->curLvDiamonds() : 0;
}

void WinPanel::Finish(int times) {
    // The wallet moves the level's diamonds into the total in a way a kill cannot double or lose.
    if (CoinsManager* coins = CoinsManager::Instance()) coins->BankLevelDiamonds(times);
    Close();
    if (LevelManager* lm = LevelManager::Instance()) lm->CompleteLevel();
    // The bar towards the next skin comes between the win and the next start, when the scene has one.
    if (auto* progression = engine::ui::PanelManager::GetPanel<ShopItemProgression>()) {
        progression->TryAndShow([] { engine::ui::PanelManager::Open<StartPanel>(); });
        return;
    }
    engine::ui::PanelManager::Open<StartPanel>();
}

}  // namespace drapa
