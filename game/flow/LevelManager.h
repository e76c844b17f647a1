// LevelManager: the one authority on the level number and the level state. It owns no objects;
// everything listens to its events and calls its transitions, which ignore what the current state
// does not allow. The awake event fires at the end of the frame of an initialisation, with the
// listener list as it was right after the init listeners ran.
// Depends on SimpleSingleton, LevelTracker, LevelStateType.
#pragma once

#include <functional>

#include "core/SimpleSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/flow/LevelStateType.h"
#include "game/flow/LevelTracker.h"

namespace drapa {

class LevelManager : public SimpleSingleton<LevelManager> {
public:
    static constexpr const char* kTypeName = "LevelManager";
    static constexpr int _DEFAULT_TARGET_FRAME_RATE = 60;

    LevelManager();

    bool GoToNextLevelOnLevelWin = true;
    bool Invincible = false;

    int Level() const { return levelTracker.Level(); }
    void SetLevel(int level) { levelTracker.SetLevel(level); }
    float Progress() const { return levelTracker.Progress(); }
    void SetProgress(float progress) { levelTracker.SetProgress(progress); }
    LevelStateType LevelState() const { return levelState; }
    LevelTracker& GetLevelTracker() { return levelTracker; }
    bool ShouldCompleteLevelOnLevelComplete() const { return shouldCompleteLevelOnLevelComplete; }
    // Listeners of a win may withdraw the pending advance before the continue.
    void SetShouldCompleteLevelOnLevelComplete(bool value) { shouldCompleteLevelOnLevelComplete = value; }

    void Initialize();
    void StartLevel();
    void PauseLevel();
    void ResumeLevel();
    void WinLevel();
    void LoseLevel();
    void CompleteLevel();
    void RestartLevel();

    void GoToNextLevel(bool immediate);
    void GoToNextLevelImmediate();
    void GoToPreviousLevelImmediate();
    void GoToLevelImmediate(int level);

    void UpdateProgress(float progress) { levelTracker.SetProgress(progress); }
    void LevelGenerated() {
        levelGenerated = true;
        OnLevelGenerated.Fire();
    }
    // Whether the level of the latest init has reported LevelGenerated: a short level does so in the
    // frame it is made, before a late listener could hear it.
    bool IsLevelGenerated() const { return levelGenerated; }
    void ActInvinible();
    void DisActInvinible();

    bool IsPlaying() const { return levelState == LevelStateType::Playing; }
    bool IsPaused() const { return levelState == LevelStateType::Paused; }
    bool IsWon() const { return levelState == LevelStateType::Won; }
    bool IsLost() const { return levelState == LevelStateType::Lost; }
    bool IsNotPlaying() const { return levelState == LevelStateType::NotPlaying; }

    // Runs the callback at the end of the current frame.
    void DelayedInvoke(std::function<void()> callback);

    engine::Event<> OnLevelInit;
    engine::Event<> OnLevelAwake;
    engine::Event<> OnLevelStart;
    engine::Event<> OnLevelGenerated;
    engine::Event<bool> OnLevelInvinible;
    engine::Event<> OnLevelPause;
    engine::Event<> OnLevelResume;
    engine::Event<> OnLevelWin;
    engine::Event<> OnLevelLose;
    engine::Event<> OnLevelComplete;
    // Forwarded to the tracker's events.
    engine::Event<>& OnLevelChange() { return levelTracker.OnLevelChange; }
    engine::Event<>& OnProgressChange() { return levelTracker.OnProgressChange; }

    static void Reflect(engine::TypeBuilder<LevelManager>& b) {
        b.Field("GoToNextLevelOnLevelWin", &LevelManager::GoToNextLevelOnLevelWin);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

private:
    // Fires the awake listeners present now, at the end of this frame.
    void FireAwakeAtEndOfFrame();

    bool levelGenerated = false;

    LevelTracker levelTracker;
    bool shouldCompleteLevelOnLevelComplete = false;
    LevelStateType levelState = LevelStateType::Playing;
};

}  // namespace drapa
