// The level state machine: transitions, guards, event order, the deferred awake, the stored level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PreferenceStore.h"
#include "game/flow/LevelManager.h"
#include "testkit/TestWorld.h"

using namespace drapa;

namespace {

// Fixture that records what a LevelManager announces. Most entries are the event name plus the
// level state as an int, read while the event fires: "Win:2" shows that the state had already
// changed when listeners were called, "Start:4" that it had not. In the expectations below 4 is
// the state between levels, 2 follows a win, 1 a pause, and 0 is what a started level reads.
class LevelManagerTest : public ::testing::Test {
protected:
    LevelManagerTest() {
        SingletonRegistry::ResetAll();
        // Without this, a level saved by one test would be the starting level of the next, and
        // checks for level 1 or for nothing stored would fail.
        engine::PreferenceStore::ReplaceGlobal(nullptr);
    }
    ~LevelManagerTest() override { SingletonRegistry::ResetAll(); }

    // Store the "Level" preference before calling this: the manager has read it by the time Create
    // returns. The recorder is attached afterwards, so an event fired while the component is being
    // added would not be in the list.
    LevelManager* Create() {
        lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        Record();
        return lm;
    }
    void Record() {
        auto add = [this](engine::Event<>& e, std::string name) {
            e.Add([this, name] { events.push_back(name + ":" + std::to_string(int(lm->LevelState()))); });
        };
        add(lm->OnLevelInit, "Init");
        add(lm->OnLevelAwake, "Awake");
        add(lm->OnLevelStart, "Start");
        add(lm->OnLevelWin, "Win");
        add(lm->OnLevelLose, "Lose");
        add(lm->OnLevelComplete, "Complete");
        add(lm->OnLevelPause, "Pause");
        add(lm->OnLevelResume, "Resume");
        add(lm->OnLevelGenerated, "Generated");
        lm->OnLevelInvinible.Add([this](bool on) { events.push_back(on ? "Invincible" : "Vulnerable"); });
        lm->OnLevelChange().Add([this] { events.push_back("Level" + std::to_string(lm->Level())); });
    }
    int StoredLevel() { return engine::PreferenceStore::Global().GetInt("Level", -1); }

    testkit::TestWorld tw;
    LevelManager* lm = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(LevelManagerTest, FreshInstallPlaysUntilFirstFrameThenInitialisesWithAwakeAtEndOfFrame) {
    Create();
    EXPECT_EQ(lm->Level(), 1);
    EXPECT_EQ(lm->LevelState(), LevelStateType::Playing);
    EXPECT_EQ(LevelManager::Instance(), lm);
    tw.Step();
    EXPECT_EQ(events, (Events{"Init:4", "Awake:4"}));
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    for (auto* e : {&lm->OnLevelInit, &lm->OnLevelAwake, &lm->OnLevelWin})
        EXPECT_GE(e->Count(), 1u);
}

TEST_F(LevelManagerTest, WinAndContinueAdvancesAndStoresTheLevel) {
    Create();
    tw.Step();
    events.clear();
    lm->StartLevel();
    lm->WinLevel();
    lm->WinLevel();   // twice: nothing
    lm->LoseLevel();  // after a win: nothing
    // Winning leaves the advance pending; the number is written when CompleteLevel applies it.
    EXPECT_EQ(StoredLevel(), -1);
    lm->CompleteLevel();
    // Awake is held back until the end of the frame, so without this step the last entry would be
    // missing.
    tw.Step();
    // Level2 stands before Init:4, so the Init listeners of the next level already read the new
    // number.
    EXPECT_EQ(events,
              (Events{"Start:4", "Vulnerable", "Win:2", "Complete:2", "Level2", "Init:4", "Awake:4"}));
    EXPECT_EQ(lm->Level(), 2);
    EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(LevelManagerTest, LossKeepsTheLevelAndWinAfterLossIsIgnored) {
    Create();
    tw.Step();
    lm->StartLevel();
    lm->LoseLevel();
    lm->WinLevel();
    lm->CompleteLevel();
    EXPECT_EQ(lm->Level(), 1);
    EXPECT_EQ(lm->LevelState(), LevelStateType::NotPlaying);
}

TEST_F(LevelManagerTest, QuittingBetweenWinAndContinueStillCountsTheWin) {
    Create();
    tw.Step();
    lm->StartLevel();
    lm->WinLevel();
    // CompleteLevel is not called here: quitting the loop applies the pending advance, 1 to 2, and
    // stores it.
    tw.loop().Quit();
    EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(LevelManagerTest, StoredLevelIsResumed) {
    engine::PreferenceStore::Global().SetInt("Level", 7);
    Create();
    EXPECT_EQ(lm->Level(), 7);
}

// A stored level out of range came from an edited or broken store: clamped, said, and stored back
// so the next start is clean; never a walk to a number no player reaches.
TEST_F(LevelManagerTest, AStoredLevelOutOfRangeIsClampedWithAWarning) {
    struct Case {
        int stored;
        int played;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. The
    // last case is in range and must stay silent.
    for (const Case c : {Case{2147483647, LevelTracker::MAX_LEVEL}, Case{LevelTracker::MAX_LEVEL + 1, LevelTracker::MAX_LEVEL},
                         Case{0, 1}, Case{-2147483647 - 1, 1}, Case{LevelTracker::MAX_LEVEL, LevelTracker::MAX_LEVEL}}) {
        SCOPED_TRACE(c.stored);
        // Each pass adds another LevelManager to the same world, so the registry has to forget the
        // one before.
        SingletonRegistry::ResetAll();
        engine::PreferenceStore::Global().SetInt("Level", c.stored);
        // Otherwise a warning from an earlier pass would still be found in the last case, where
        // none is expected.
        tw.log.Clear();
        Create();
        EXPECT_EQ(lm->Level(), c.played);
        EXPECT_EQ(StoredLevel(), c.played);
        EXPECT_EQ(tw.log.Contains("outside 1..100000"), c.stored != c.played);
    }
}

// A short level reports itself generated in the frame it is made; whoever looks later still knows.
TEST_F(LevelManagerTest, TheGeneratedFlagHoldsUntilTheNextInit) {
    Create();
    tw.Step();
    EXPECT_FALSE(lm->IsLevelGenerated());
    lm->LevelGenerated();
    EXPECT_TRUE(lm->IsLevelGenerated());
    lm->StartLevel();
    lm->WinLevel();
    lm->CompleteLevel();
    EXPECT_FALSE(lm->IsLevelGenerated());
}

TEST_F(LevelManagerTest, NoCallerTakesTheLevelPastTheLast) {
    engine::PreferenceStore::Global().SetInt("Level", LevelTracker::MAX_LEVEL);
    Create();
    lm->GoToNextLevelImmediate();
    EXPECT_EQ(lm->Level(), LevelTracker::MAX_LEVEL);
    lm->GoToLevelImmediate(2147483647);
    EXPECT_EQ(lm->Level(), LevelTracker::MAX_LEVEL);
    EXPECT_EQ(StoredLevel(), LevelTracker::MAX_LEVEL);
    lm->GoToLevelImmediate(12);
    EXPECT_EQ(StoredLevel(), 12);
}

TEST_F(LevelManagerTest, PreviousOnLevelOneStaysButClearsThePendingAdvance) {
    Create();
    tw.Step();
    lm->StartLevel();
    lm->WinLevel();
    events.clear();
    lm->GoToPreviousLevelImmediate();
    EXPECT_EQ(lm->Level(), 1);
    EXPECT_TRUE(events.empty()) << "no OnLevelChange";
    // With the advance still pending, this call would go to level 2.
    lm->CompleteLevel();
    EXPECT_EQ(lm->Level(), 1);
}

TEST_F(LevelManagerTest, StartWhilePlayingFiresNothing) {
    Create();
    tw.Step();
    lm->StartLevel();
    events.clear();
    lm->StartLevel();
    EXPECT_TRUE(events.empty());
}

TEST_F(LevelManagerTest, AwakeListenerAddedDuringInitIsCalledByThatFiring) {
    Create();
    int calls = 0;
    bool once = false;
    lm->OnLevelInit.Add([&] {
        // CompleteLevel below fires Init again; without the guard a second counter would be added
        // and the final sum would be 103 instead of 102.
        if (once) return;
        once = true;
        lm->OnLevelAwake.Add([&] { ++calls; });
    });
    tw.Step();
    EXPECT_EQ(calls, 1);
    lm->OnLevelAwake.Add([&] { calls += 100; });  // after the list was taken: next time only
    lm->CompleteLevel();
    EXPECT_EQ(calls, 1) << "not before the end of the frame";
    tw.Step();
    EXPECT_EQ(calls, 102);
}

TEST_F(LevelManagerTest, RestartRunsInitAndStartBeforeAwake) {
    Create();
    tw.Step();
    events.clear();
    lm->RestartLevel();
    tw.Step();
    // RestartLevel goes through Complete, Init and Start in one call, while Awake waits for the
    // end of that frame. An Awake listener may therefore find the level already running, state 0.
    EXPECT_EQ(events, (Events{"Complete:4", "Init:4", "Start:4", "Vulnerable", "Awake:0"}));
}

TEST_F(LevelManagerTest, ListenerMayWithdrawTheAdvanceDuringComplete) {
    Create();
    tw.Step();
    // This works because the flag is read after the OnLevelComplete listeners have run.
    lm->OnLevelComplete.Add([&] { lm->SetShouldCompleteLevelOnLevelComplete(false); });
    lm->StartLevel();
    lm->WinLevel();
    lm->CompleteLevel();
    EXPECT_EQ(lm->Level(), 1);
}

// One change of the level number and what it must leave behind. The name becomes part of the test
// name, so it has to be unique and made of letters and digits.
struct NumberCase {
    const char* name;
    std::function<void(LevelManager&)> act;
    int expectedLevel;
    bool expectedPending;
};

class LevelNumberTest : public LevelManagerTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(LevelNumberTest, ChangesTheNumber) {
    engine::PreferenceStore::Global().SetInt("Level", 3);
    Create();
    tw.Step();
    lm->GoToNextLevel(false);  // a pending advance that every immediate change clears
    GetParam().act(*lm);
    EXPECT_EQ(lm->Level(), GetParam().expectedLevel);
    EXPECT_EQ(lm->ShouldCompleteLevelOnLevelComplete(), GetParam().expectedPending);
}

// The starting point is level 3 with an advance pending. A jump to 0 keeps the number yet still
// drops the pending advance; GoToNextLevel(false) is the one case that leaves it set.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelNumberTest,
    ::testing::Values(
        NumberCase{"Next", [](LevelManager& m) { m.GoToNextLevelImmediate(); }, 4, false},
        NumberCase{"Previous", [](LevelManager& m) { m.GoToPreviousLevelImmediate(); }, 2, false},
        NumberCase{"Jump", [](LevelManager& m) { m.GoToLevelImmediate(9); }, 9, false},
        NumberCase{"JumpToZeroIgnored", [](LevelManager& m) { m.GoToLevelImmediate(0); }, 3, false},
        NumberCase{"NextDeferred", [](LevelManager& m) { m.GoToNextLevel(false); }, 3, true},
        NumberCase{"NextNow", [](LevelManager& m) { m.GoToNextLevel(true); }, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, ProgressIsClampedAndAnnouncedEvenWhenUnchanged) {
    Create();
    int announced = 0;
    lm->OnProgressChange().Add([&] { ++announced; });
    lm->UpdateProgress(2.0f);
    EXPECT_FLOAT_EQ(lm->Progress(), 1.0f);
    lm->SetProgress(1.0f);
    lm->UpdateProgress(-1.0f);
    EXPECT_FLOAT_EQ(lm->Progress(), 0.0f);
    EXPECT_EQ(announced, 3);
}

TEST_F(LevelManagerTest, InvincibilityAndPauseHaveNoGuard) {
    Create();
    tw.Step();
    events.clear();
    lm->ActInvinible();
    EXPECT_TRUE(lm->Invincible);
    lm->PauseLevel();
    lm->ResumeLevel();
    lm->LevelGenerated();
    // The level was not started, yet pausing is accepted. Pause and Resume fire before the state
    // changes, so they read the old value: 4 before the pause, 1 while paused. Generated then
    // reads 0: resuming leads to the running state, not back to the 4 from before the pause.
    EXPECT_EQ(events, (Events{"Invincible", "Pause:4", "Resume:1", "Generated:0"}));
}

}  // namespace
