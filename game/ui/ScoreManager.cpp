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
    // Read from the store: nothing to write back.
    bestScoreUnstored = false;
}

void ScoreManager::LateUpdate() {
    StoreBestScore();
}

void ScoreManager::OnDestroy() {
    StoreBestScore();
}

void ScoreManager::OnApplicationPause(bool paused) {
    if (paused) StoreBestScore();
}

void ScoreManager::OnApplicationQuit() {
    StoreBestScore();
}

void ScoreManager::StoreBestScore() {
    if (!bestScoreUnstored) return;
    bestScoreUnstored = false;
    engine::PreferenceStore::Global().SetInt(BEST_SCORE_KEY, bestScore);
}

void ScoreManager::SetScore(int value) {
    score = value;
    OnScoreChange.Fire();
}

void ScoreManager::SetBestScore(int value) {
    if (value <= bestScore) return;
    bestScore = value;
    bestScoreUnstored = true;
    OnBestScoreChange.Fire();
}

}  // namespace drapa
