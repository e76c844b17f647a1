// ScoreManager: score writes and the stored best score.
#include "game/ui/ScoreManager.h"

#include "engine/runtime/PreferenceStore.h"

namespace drapa {

ScoreManager::ScoreManager() {
    OnBestScoreChange.Add([] {});
    // The best score follows the score before anyone else hears of the change.
    OnScoreChange.Add([this] {
        if (score > bestScore) SetBestScore(score);
    });
}

void ScoreManager::Awake() {
    ComponentSingleton<ScoreManager>::Awake();
    SetBestScore(engine::PreferenceStore::Global().GetInt(BEST_SCORE_KEY, 0));
}

void ScoreManager::SetScore(int value) {
    score = value;
    OnScoreChange.Fire();
}

void ScoreManager::SetBestScore(int value) {
    if (value <= bestScore) return;
    bestScore = value;
    engine::PreferenceStore::Global().SetInt(BEST_SCORE_KEY, value);
    OnBestScoreChange.Fire();
}

}  // namespace drapa
