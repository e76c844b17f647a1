// WinPanel: the won level's screen: level, score and best score, the level's diamonds counting up,
// continue (pays the diamonds in, completes the level, back to the start screen) and, when the
// video is ready, three times the diamonds for a rewarded video; continue then shows after 2 s.
// The result interstitials follow the publisher's server configuration per level and channel.
// Depends on PimPanel, LevelManager, ScoreManager, CoinsManager, OrboManager, tweens, EffectsManager.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/motion/TweenHandle.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/ui/PimPanel.h"
#include "engine/ui/Text.h"

namespace drapa {

class WinPanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "WinPanel";
    static constexpr float CONTINUE_DELAY = 2.0f;
    static constexpr float COUNT_UP_SECONDS = 0.8f;
    static constexpr int VIDEO_MULTIPLIER = 3;

    engine::Ref<engine::ui::Text> LevelText;
    engine::Ref<engine::ui::Text> ScoreText;
    engine::Ref<engine::ui::Text> curDiamondText;
    engine::Ref<engine::ui::Text> BestScoreText;
    engine::Ref<engine::GameObject> continueBtn;
    engine::Ref<engine::GameObject> videoBtn;
    int addDiamonds = 0;

    static void Reflect(engine::TypeBuilder<WinPanel>& b);

    void OnCloseClick();
    void OnVideoClick();
    void UpdateLayout();

    void OnOpen() override;
    void PanelUpdate() override;
    void OnClose() override;
    void OnDestroy() override;

private:
    // Pays the level's diamonds in `times` over, completes the level, back to the start screen.
    void Finish(int times);
    // Counts the label from what it shows now up to `to`.
    void CountUp(int to);
    // The video button when its video is ready (continue after a delay), else continue at once.
    void ShowButtons();
    static int LevelDiamonds();

    bool waitingForVideo_ = false;
    int shownDiamonds_ = 0;  // what the count-up label reads now

    engine::Coroutine continueDelay_;
    engine::TweenHandle countUp_;
};

}  // namespace drapa
