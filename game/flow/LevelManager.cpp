// LevelManager: the level state machine.
#include "game/flow/LevelManager.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"

namespace drapa {

// Moves the level through its states and fires an event at each transition. Initialize leads to
// NotPlaying, StartLevel to Playing, and WinLevel or LoseLevel end play; CompleteLevel then
// applies a pending advance and initialises again. The pending flag, set on a win or by
// GoToNextLevel, links these steps. The number itself lives in the LevelTracker, and the awake
// event is put off to the end of the frame by a coroutine.
LevelManager::LevelManager() {
    for (engine::Event<>* e : {&OnLevelInit, &OnLevelAwake, &OnLevelStart, &OnLevelGenerated, &OnLevelPause,
                               &OnLevelResume, &OnLevelWin, &OnLevelLose, &OnLevelComplete})
        e->Add([] {});
    OnLevelInvinible.Add([](bool) {});
}

void LevelManager::Awake() {
    SimpleSingleton<LevelManager>::Awake();
    levelTracker.Initialize();
}

void LevelManager::Start() {
    engine::Application::SetTargetFrameRate(_DEFAULT_TARGET_FRAME_RATE);
    Initialize();
}

void LevelManager::OnApplicationQuit() {
    // A won level that was not yet continued still counts.
    if (shouldCompleteLevelOnLevelComplete) GoToNextLevelImmediate();
}

void LevelManager::Initialize() {
    levelState = LevelStateType::NotPlaying;
    // Cleared before the init event, because a listener may build the level and report
    // LevelGenerated while that event is firing.
    levelGenerated = false;
    OnLevelInit.Fire();
    FireAwakeAtEndOfFrame();
}

void LevelManager::StartLevel() {
    if (levelState != LevelStateType::NotPlaying) return;
    OnLevelStart.Fire();
    // Set after the event, so start listeners still see NotPlaying; wins and losses set their
    // state before firing.
    levelState = LevelStateType::Playing;
    DisActInvinible();
}

void LevelManager::PauseLevel() {
    OnLevelPause.Fire();
    levelState = LevelStateType::Paused;
}

void LevelManager::ResumeLevel() {
    OnLevelResume.Fire();
    levelState = LevelStateType::Playing;
}

void LevelManager::WinLevel() {
    if (levelState != LevelStateType::Playing) return;
    levelState = LevelStateType::Won;
    // Marked before the win event so that a listener can still withdraw it.
    if (GoToNextLevelOnLevelWin) shouldCompleteLevelOnLevelComplete = true;
    OnLevelWin.Fire();
}

void LevelManager::LoseLevel() {
    if (levelState != LevelStateType::Playing) return;
    shouldCompleteLevelOnLevelComplete = false;
    levelState = LevelStateType::Lost;
    OnLevelLose.Fire();
}

void LevelManager::CompleteLevel() {
    OnLevelComplete.Fire();
    const bool advance = shouldCompleteLevelOnLevelComplete;  // read after the listeners had their say
    levelState = LevelStateType::NotPlaying;
    // The number advances before OnLevelInit, so its listeners build the new level: after winning
    // level 4 they read 5.
    if (advance) GoToNextLevelImmediate();
    levelGenerated = false;
    OnLevelInit.Fire();
    FireAwakeAtEndOfFrame();
}

void LevelManager::RestartLevel() {
    CompleteLevel();
    // StartLevel is accepted because CompleteLevel leaves the state at NotPlaying. The awake event
    // waits for the frame's end, so here it comes after the start event.
    StartLevel();
}

void LevelManager::GoToNextLevel(bool immediate) {
    if (immediate) {
        GoToNextLevelImmediate();
    } else {
        shouldCompleteLevelOnLevelComplete = true;
    }
}

void LevelManager::GoToNextLevelImmediate() {
    levelTracker.SetLevel(levelTracker.Level() + 1);
    shouldCompleteLevelOnLevelComplete = false;
}

void LevelManager::GoToPreviousLevelImmediate() {
    // At level 1 this passes 0, which the tracker ignores, so the level stays 1.
    levelTracker.SetLevel(levelTracker.Level() - 1);
    shouldCompleteLevelOnLevelComplete = false;
}

void LevelManager::GoToLevelImmediate(int level) {
    levelTracker.SetLevel(level);
    shouldCompleteLevelOnLevelComplete = false;
}

void LevelManager::ActInvinible() {
    Invincible = true;
    OnLevelInvinible.Fire(true);
}

void LevelManager::DisActInvinible() {
    Invincible = false;
    OnLevelInvinible.Fire(false);
}

namespace {
// The callback is taken by value so that the coroutine owns it while suspended; a reference could
// outlive the caller's object.
engine::Routine AtEndOfFrame(std::function<void()> callback) {
    co_await engine::WaitForEndOfFrame{};
    callback();
}
}  // namespace

void LevelManager::DelayedInvoke(std::function<void()> callback) {
    if (!callback) return;
    StartCoroutine(AtEndOfFrame(std::move(callback)));
}

void LevelManager::FireAwakeAtEndOfFrame() {
    auto snapshot = OnLevelAwake.Take();
    DelayedInvoke([snapshot] { snapshot.Fire(); });
}

}  // namespace drapa
