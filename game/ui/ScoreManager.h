// ScoreManager: the current score and the best score, kept under "BestScore". Every score write
// is announced, and the best score follows the score up at once; a best score only ever rises.
// The store gets the best score once a frame (a gate adds balls one by one, and each write is a
// file append), and at once on pause, quit and destruction.
// Depends on ComponentSingleton, Event, PreferenceStore.
#pragma once

#include <string_view>

#include "core/ComponentSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace drapa {

class ScoreManager : public ComponentSingleton<ScoreManager> {
public:
    static constexpr const char* kTypeName = "ScoreManager";
    static constexpr std::string_view BEST_SCORE_KEY = "BestScore";

    ScoreManager();

    static void Reflect(engine::TypeBuilder<ScoreManager>&) {}

    int Score() const { return score; }
    // Stores the value and announces it (the best score follows).
    void SetScore(int value);
    void AddScore(int amount) { SetScore(score + amount); }
    int BestScore() const { return bestScore; }
    // Takes effect only when higher: stored, persisted and announced.
    void SetBestScore(int value);

    engine::Event<> OnScoreChange;
    engine::Event<> OnBestScoreChange;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void StoreBestScore();

    int score = 0;
    int bestScore = 0;
    // Above what the store holds, until the end of the frame.
    bool bestScoreUnstored = false;
};

}  // namespace drapa
