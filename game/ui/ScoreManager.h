// ScoreManager: the current score and the best score, kept under "BestScore". Every score write
// is announced, and the best score follows the score up at once; a best score only ever rises.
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

private:
    int score = 0;
    int bestScore = 0;
};

}  // namespace drapa
