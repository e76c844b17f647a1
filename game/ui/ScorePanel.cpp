// ScorePanel: texts, count-ups and the keeper's events.
#include "game/ui/ScorePanel.h"

#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "game/ui/ScoreManager.h"

namespace drapa {

// Shows the keeper's two numbers as formatted text. Opening the panel and either keeper event lead
// to UpdateLayout, which writes the numbers at once or hands them to CountUp, whose tween feeds
// SetScore and SetBestScore step by step. Those setters store the number on display, so a count
// starts from what the player sees. Listeners live from OnEnable to OnDisable, and OnDestroy ends
// the tweens.
std::string FormatNumber(const std::string& format, int value) {
    static constexpr std::string_view kSlot = "{0}";
    const std::string number = std::to_string(value);
    std::string out;
    size_t at = 0;
    // The search resumes behind each slot, so inserted digits are not scanned again: "Best: {0}"
    // with 42 copies "Best: ", adds "42" and leaves an empty tail.
    for (size_t hit; (hit = format.find(kSlot, at)) != std::string::npos; at = hit + kSlot.size())
        out.append(format, at, hit - at).append(number);
    out.append(format, at, std::string::npos);
    return out;
}

void ScorePanel::Reflect(engine::TypeBuilder<ScorePanel>& b) {
    b.Base<engine::ui::PimPanel>()
        .Field("ScoreText", &ScorePanel::ScoreText)
        .Field("ScoreTextFormat", &ScorePanel::ScoreTextFormat)
        .Field("BestScoreText", &ScorePanel::BestScoreText)
        .Field("BestScoreTextFormat", &ScorePanel::BestScoreTextFormat)
        .Field("TweenScore", &ScorePanel::TweenScore)
        .Field("ScoreTweenDuration", &ScorePanel::ScoreTweenDuration);
}

void ScorePanel::SetScore(int value) {
    score = value;
    if (engine::ui::Text* t = ScoreText.Get()) t->SetText(FormatNumber(ScoreTextFormat, value));
}

void ScorePanel::SetBestScore(int value) {
    bestScore = value;
    if (engine::ui::Text* t = BestScoreText.Get()) t->SetText(FormatNumber(BestScoreTextFormat, value));
}

void ScorePanel::OnEnable() {
    camera = engine::Camera::main();
    ScoreManager* keeper = ScoreManager::Instance();
    keeper_ = keeper;
    // Without a keeper both ids stay 0, which OnDisable takes as nothing to remove.
    if (!keeper) return;
    scoreListener_ = keeper->OnScoreChange.Add([this] { UpdateLayout(); });
    bestListener_ = keeper->OnBestScoreChange.Add([this] { UpdateLayout(); });
}

void ScorePanel::OnDisable() {
    // The keeper may be gone first when the scene is torn down.
    if (ScoreManager* keeper = keeper_.Get()) {
        if (scoreListener_) keeper->OnScoreChange.Remove(scoreListener_);
        if (bestListener_) keeper->OnBestScoreChange.Remove(bestListener_);
    }
    scoreListener_ = bestListener_ = 0;
}

void ScorePanel::OnDestroy() {
    // Through the live system only: at teardown the runner the handles name may be gone.
    if (engine::TweenSystem* tweens = engine::TweenSystem::Current()) tweens->runner().KillTweensOf(this);
}

engine::TweenHandle ScorePanel::CountUp(engine::TweenHandle& tweener, int from, int to,
                                        void (ScorePanel::*set)(int)) {
    if (tweener.IsActive() && tweener.ChangeValues<int>(from, to, ScoreTweenDuration)) return tweener;
    engine::Ref<ScorePanel> self(this);
    // Auto-kill is off so that a finished tween stays active for ChangeValues to reuse. The panel
    // is its target, which lets OnDestroy end both counters in one call.
    tweener = engine::TweenCount(
                  engine::TweenSystem::CurrentRunner(), from, to,
                  [self, set](int v) {
                      if (ScorePanel* p = self.Get()) (p->*set)(v);
                  },
                  ScoreTweenDuration)
                  .SetAutoKill(false)
                  .SetTarget(this, [self] { return bool(self); });
    return tweener;
}

// A new best score fires both keeper events, so one score write runs this twice; the second run
// gives the same tweens their values again.
void ScorePanel::UpdateLayout() {
    ScoreManager* keeper = ScoreManager::Instance();
    if (!keeper) return;
    if (!TweenScore) {
        SetScore(keeper->Score());
        SetBestScore(keeper->BestScore());
        return;
    }
    // With 3 on display and the keeper at 10 this counts from 3 to 10; a change arriving at 7 goes
    // on from 7.
    CountUp(scoreTweener, score, keeper->Score(), &ScorePanel::SetScore);
    CountUp(bestScoreTweener, bestScore, keeper->BestScore(), &ScorePanel::SetBestScore);
}

}  // namespace drapa
