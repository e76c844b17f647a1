// Score keeper and score panel: the best score follows the score up and persists, lower scores
// leave it alone, and the panel counts up to the keeper's numbers with one reusable tween each.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/runtime/PreferenceStore.h"
#include "game/ui/ScoreManager.h"
#include "game/ui/ScorePanel.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {
namespace {

// Counts the keeper's two events, so a test can tell a change that was announced from one that was
// ignored.
class ScoreTest : public HudFixture {
protected:
    // The listeners are added after the component, so the counters cover only what happens from
    // then on.
    ScoreManager* MakeKeeper() {
        auto* keeper = engine::GameObject::Create("Score")->AddComponent<ScoreManager>();
        keeper->OnScoreChange.Add([this] { ++scoreEvents; });
        keeper->OnBestScoreChange.Add([this] { ++bestEvents; });
        return keeper;
    }
    int scoreEvents = 0;
    int bestEvents = 0;
};

TEST_F(ScoreTest, BestScoreFollowsTheScoreUpOnly) {
    ScoreManager* keeper = MakeKeeper();
    EXPECT_EQ(keeper->BestScore(), 0);  // a fresh install
    keeper->SetScore(12);
    EXPECT_EQ(keeper->BestScore(), 12);
    EXPECT_EQ(scoreEvents, 1);
    EXPECT_EQ(bestEvents, 1);
    // 5 is below the best of 12: the score event fires again, the best event does not.
    keeper->SetScore(5);
    EXPECT_EQ(keeper->BestScore(), 12);
    EXPECT_EQ(scoreEvents, 2);
    EXPECT_EQ(bestEvents, 1);
    // Setting the best directly obeys the same rule, so a lower value is ignored without an event.
    keeper->SetBestScore(3);
    EXPECT_EQ(keeper->BestScore(), 12);
    EXPECT_EQ(bestEvents, 1);
    // 5 + 10 = 15 passes the old best of 12, so both numbers move.
    keeper->AddScore(10);
    EXPECT_EQ(keeper->Score(), 15);
    EXPECT_EQ(keeper->BestScore(), 15);
    // The store is written at the frame's end, so a step is needed before reading it.
    tw.Step();
    EXPECT_EQ(engine::PreferenceStore::Global().GetInt("BestScore"), 15);
}

// A gate adds its balls one by one: the store gets the frame's best at the frame's end, and
// what was reached survives a pause, a quit or the keeper's end without another frame.
TEST_F(ScoreTest, TheStoreGetsTheBestScoreOnceAFrameAndBeforeAnyEnd) {
    auto& store = engine::PreferenceStore::Global();
    ScoreManager* keeper = MakeKeeper();
    tw.Step();
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"frame", [&] { tw.Step(); }},
        {"pause", [&] { keeper->OnApplicationPause(true); }},
        {"quit", [&] { keeper->OnApplicationQuit(); }},
    };
    // Runs on across the cases, as the keeper does: 40, 80, then 120.
    int target = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lowest best score this case reaches: 1, 41, 81. A stored value below it proves that
        // none of the 40 additions has been written yet.
        const int first = target + 1;
        for (int i = 0; i < 40; ++i)
            keeper->AddScore(1);
        target += 40;
        EXPECT_EQ(keeper->BestScore(), target);
        EXPECT_LT(store.GetInt("BestScore"), first);  // still the old best inside the frame
        c.end();
        EXPECT_EQ(store.GetInt("BestScore"), target);
    }
    keeper->AddScore(5);
    // Destroys the keeper with no frame in between, so the last 5 points reach the store only if
    // the keeper writes them as it ends.
    tw.world().DestroyImmediate(keeper->gameObject());
    EXPECT_EQ(store.GetInt("BestScore"), target + 5);
}

TEST_F(ScoreTest, StoredBestScoreIsReadAtTheNextStart) {
    ScoreManager* keeper = MakeKeeper();
    keeper->SetScore(12);
    tw.world().DestroyImmediate(keeper->gameObject());
    // Forgets the old keeper, so that the new one can register as the instance.
    SingletonRegistry::ResetAll();
    ScoreManager* next = MakeKeeper();
    EXPECT_EQ(next->Score(), 0);
    EXPECT_EQ(next->BestScore(), 12);
    EXPECT_EQ(ScoreManager::Instance(), next);
}

class ScorePanelTest : public ScoreTest {
protected:
    // The panel stays inactive until its texts, format and tween flag are set, then gets one
    // frame. Tests create the keeper first.
    ScorePanel* MakePanel(bool tween) {
        auto* rt = Stretch("ScorePanel");
        rt->gameObject()->SetActive(false);
        auto* panel = rt->gameObject()->AddComponent<ScorePanel>();
        panel->ScoreText = Label("Score", rt);
        panel->BestScoreText = Label("Best", rt);
        panel->BestScoreTextFormat = "最高: {0}";
        panel->TweenScore = tween;
        rt->gameObject()->SetActive(true);
        tw.Step();
        return panel;
    }
};

TEST_F(ScorePanelTest, WithoutTweenTheTextsJump) {
    ScoreManager* keeper = MakeKeeper();
    ScorePanel* panel = MakePanel(false);
    // No frame is run after this: without a tween the texts must change within the call itself.
    keeper->SetScore(7);
    EXPECT_EQ(panel->ScoreText->text, "7");
    EXPECT_EQ(panel->BestScoreText->text, "最高: 7");
}

TEST_F(ScorePanelTest, CountUpReachesTheKeepersNumbersAndIsReused) {
    ScoreManager* keeper = MakeKeeper();
    ScorePanel* panel = MakePanel(true);
    keeper->SetScore(30);
    // After 0.1 s the count must be under way, strictly between 0 and 30; 0.3 s later it must have
    // arrived.
    tw.Step(FramesFor(0.1f));
    EXPECT_GT(panel->Score(), 0);
    EXPECT_LT(panel->Score(), 30);
    tw.Step(FramesFor(0.3f));
    EXPECT_EQ(panel->Score(), 30);
    EXPECT_EQ(panel->BestScore(), 30);
    EXPECT_EQ(panel->ScoreText->text, "30");
    const int tweensAfterFirst = tweens.runner().CountActive();
    keeper->SetScore(10);  // restarts from the number shown
    tw.Step(FramesFor(0.4f));
    EXPECT_EQ(panel->Score(), 10);
    EXPECT_EQ(panel->BestScoreText->text, "最高: 30");
    // An equal number of active tweens shows that the second count reused the existing ones
    // instead of adding more.
    EXPECT_EQ(tweens.runner().CountActive(), tweensAfterFirst);
}

TEST_F(ScorePanelTest, StopsListeningWhenDisabled) {
    ScoreManager* keeper = MakeKeeper();
    ScorePanel* panel = MakePanel(false);
    panel->gameObject()->SetActive(false);
    // The disabled panel misses this change, and the explicit UpdateLayout() after enabling reads
    // the keeper's current score.
    keeper->SetScore(4);
    EXPECT_EQ(panel->Score(), 0);
    panel->gameObject()->SetActive(true);
    panel->UpdateLayout();
    EXPECT_EQ(panel->Score(), 4);
}

// Covers a bare slot, a repeated slot with a negative number, and a format without a slot, which
// comes back unchanged.
TEST(FormatNumberTest, ReplacesEverySlot) {
    EXPECT_EQ(FormatNumber("{0}", 5), "5");
    EXPECT_EQ(FormatNumber("Best: {0}", 12), "Best: 12");
    EXPECT_EQ(FormatNumber("{0}/{0}", -3), "-3/-3");
    EXPECT_EQ(FormatNumber("none", 1), "none");
}

}  // namespace
}  // namespace drapa
