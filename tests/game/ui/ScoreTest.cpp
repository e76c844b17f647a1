// Score keeper and score panel: the best score follows the score up and persists, lower scores
// leave it alone, and the panel counts up to the keeper's numbers with one reusable tween each.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/ui/ScoreManager.h"
#include "game/ui/ScorePanel.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {
namespace {

// Tests the score keeper alone, then the panel that displays its numbers. Counters attached to the
// keeper's two events show when a change is announced and when it is kept quiet. The panel tests
// read both the number and the text, at once when tweening is off and after a few frames when it
// is on.
class ScoreTest : public HudFixture {
protected:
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
    keeper->SetScore(5);
    EXPECT_EQ(keeper->BestScore(), 12);
    EXPECT_EQ(scoreEvents, 2);
    EXPECT_EQ(bestEvents, 1);
    // Setting a lower best score directly is ignored too, and no event is raised for it.
    keeper->SetBestScore(3);
    EXPECT_EQ(keeper->BestScore(), 12);
    EXPECT_EQ(bestEvents, 1);
    // Adding 10 to the current 5 gives 15, which passes the best of 12, and the new best is in the
    // store right away.
    keeper->AddScore(10);
    EXPECT_EQ(keeper->Score(), 15);
    EXPECT_EQ(keeper->BestScore(), 15);
    EXPECT_EQ(engine::PreferenceStore::Global().GetInt("BestScore"), 15);
}

// Imitates a restart within one process: the keeper and the singleton registry are cleared, but
// the preference store is left alone. The best score comes back from it, while the score starts at
// 0.
TEST_F(ScoreTest, StoredBestScoreIsReadAtTheNextStart) {
    ScoreManager* keeper = MakeKeeper();
    keeper->SetScore(12);
    tw.world().DestroyImmediate(keeper->gameObject());
    SingletonRegistry::ResetAll();
    ScoreManager* next = MakeKeeper();
    EXPECT_EQ(next->Score(), 0);
    EXPECT_EQ(next->BestScore(), 12);
    EXPECT_EQ(ScoreManager::Instance(), next);
}

class ScorePanelTest : public ScoreTest {
protected:
    // The panel stays inactive until its texts, format and tween flag are set, so it activates
    // fully wired. The tests create the keeper first, so it already exists by then.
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
    keeper->SetScore(7);
    EXPECT_EQ(panel->ScoreText->text, "7");
    EXPECT_EQ(panel->BestScoreText->text, "最高: 7");
}

TEST_F(ScorePanelTest, CountUpReachesTheKeepersNumbersAndIsReused) {
    ScoreManager* keeper = MakeKeeper();
    ScorePanel* panel = MakePanel(true);
    keeper->SetScore(30);
    // At 0.1 s the count is still between 0 and 30; by 0.4 s it has arrived.
    tw.Step(FramesFor(0.1f));
    EXPECT_GT(panel->Score(), 0);
    EXPECT_LT(panel->Score(), 30);
    tw.Step(FramesFor(0.3f));
    EXPECT_EQ(panel->Score(), 30);
    EXPECT_EQ(panel->BestScore(), 30);
    EXPECT_EQ(panel->ScoreText->text, "30");
    const int tweensAfterFirst = tweens.runner().CountActive();
    // The count runs down from 30 to 10 while the best stays at 30. An unchanged number of active
    // tweens shows that the old ones were used again.
    keeper->SetScore(10);  // restarts from the number shown
    tw.Step(FramesFor(0.4f));
    EXPECT_EQ(panel->Score(), 10);
    EXPECT_EQ(panel->BestScoreText->text, "最高: 30");
    EXPECT_EQ(tweens.runner().CountActive(), tweensAfterFirst);
}

TEST_F(ScorePanelTest, StopsListeningWhenDisabled) {
    ScoreManager* keeper = MakeKeeper();
    ScorePanel* panel = MakePanel(false);
    panel->gameObject()->SetActive(false);
    keeper->SetScore(4);
    EXPECT_EQ(panel->Score(), 0);
    panel->gameObject()->SetActive(true);
    // Changes made while the panel was off were not heard, so the layout update has to fetch the
    // current score of 4.
    panel->UpdateLayout();
    EXPECT_EQ(panel->Score(), 4);
}

TEST(FormatNumberTest, ReplacesEverySlot) {
    EXPECT_EQ(FormatNumber("{0}", 5), "5");
    EXPECT_EQ(FormatNumber("Best: {0}", 12), "Best: 12");
    EXPECT_EQ(FormatNumber("{0}/{0}", -3), "-3/-3");
    EXPECT_EQ(FormatNumber("none", 1), "none");
}

}  // namespace
}  // namespace drapa
