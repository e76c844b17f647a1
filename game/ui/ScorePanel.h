// ScorePanel: shows the score and the best score in their formats ("{0}", "Best: {0}"), counting
// up to the keeper's numbers over a short tween (reused, never rebuilt) or jumping to them. Follows
// the keeper while enabled. Depends on PimPanel, ScoreManager, Text, tweens, Camera.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/motion/TweenHandle.h"
#include "engine/render/Camera.h"
#include "engine/ui/PimPanel.h"
#include "engine/ui/Text.h"
#include "game/ui/ScoreManager.h"

namespace drapa {

class ScorePanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "ScorePanel";

    engine::Ref<engine::ui::Text> ScoreText;
    std::string ScoreTextFormat = "{0}";
    engine::Ref<engine::ui::Text> BestScoreText;
    std::string BestScoreTextFormat = "Best: {0}";
    bool TweenScore = true;
    float ScoreTweenDuration = 0.3f;

    static void Reflect(engine::TypeBuilder<ScorePanel>& b);

    int Score() const { return score; }
    void SetScore(int value);
    int BestScore() const { return bestScore; }
    void SetBestScore(int value);
    void UpdateLayout();

    void OnOpen() override { UpdateLayout(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::TweenHandle CountUp(engine::TweenHandle& tweener, int from, int to, void (ScorePanel::*set)(int));

    int score = 0;
    int bestScore = 0;
    engine::TweenHandle scoreTweener;
    engine::TweenHandle bestScoreTweener;
    engine::Ref<engine::Camera> camera;
    engine::Ref<ScoreManager> keeper_;
    engine::ListenerId scoreListener_ = 0;
    engine::ListenerId bestListener_ = 0;
};

// "{0}" in `format` replaced by the number (every occurrence).
std::string FormatNumber(const std::string& format, int value);

}  // namespace drapa
