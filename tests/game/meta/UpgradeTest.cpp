// Upgrades: levels and costs, the button's states and what a tap buys, by diamonds or by video.
#include <gtest/gtest.h>

#include "tests/game/meta/UpgradeFixture.h"

namespace drapa {
namespace {

using State = UpgradeObj::upgradeState;

using UpgradeTest = UpgradeFixture;

// Ball levels cost 100 times the level, so level 7 costs 700. Offline levels start at 100 and rise
// by 200 each: level 10 costs 100 + 9 * 200 = 1900, and level 50 costs 9900.
TEST_F(UpgradeTest, LevelsCostsAndMaximaFollowTheStoredLevel) {
    struct Case {
        UpgradeType type;
        int stored;  // 0: nothing stored
        int level, cost, max;
    };
    const Case cases[] = {
        {UpgradeType::ball, 0, 1, 100, 100},
        {UpgradeType::offline, 0, 1, 100, 50},
        {UpgradeType::ball, 7, 7, 700, 100},
        {UpgradeType::offline, 10, 10, 1900, 50},
        {UpgradeType::ball, 100, 100, 10000, 100},
        // A damaged store reads as the nearest bound: no overflowing cost, no level below 1.
        {UpgradeType::ball, -7, 1, 100, 100},
        {UpgradeType::offline, 2000000000, 50, 9900, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.type)) + " stored " + std::to_string(c.stored));
        // The rows share one store, so it is emptied first; a row with stored 0 then has no key at
        // all and reads as level 1.
        Store().DeleteAll();
        if (c.stored)
            Store().SetInt(c.type == UpgradeType::ball ? "BALLUPGRADEKEY" : "OFFLINEUPGRADEKEY", c.stored);
        EXPECT_EQ(manager->GetCurLv(c.type), c.level);
        EXPECT_EQ(manager->GetCurLvCost(c.type), c.cost);
        EXPECT_EQ(UpgradeManager::GetMaxLv(c.type), c.max);
    }
    EXPECT_EQ(UpgradeManager::GetMaxLv(static_cast<UpgradeType>(7)), 0);
    EXPECT_EQ(manager->GetCurLvCost(static_cast<UpgradeType>(7)), 0);
}

// Both levels start at 1 because nothing is stored, so adding 2 stores 3 for the ball and adding 1
// stores 2 for offline.
TEST_F(UpgradeTest, AddLvStoresTheLevelReportsItAndFeedsTheDrapasStartingBalls) {
    InstallMetaServices();
    int acts = 0;
    manager->AddBallAct = [&] { ++acts; };
    manager->AddLv(UpgradeType::ball, 2);
    manager->AddLv(UpgradeType::offline, 1);
    EXPECT_EQ(Store().GetInt("BALLUPGRADEKEY"), 3);
    EXPECT_EQ(Store().GetInt("OFFLINEUPGRADEKEY"), 2);
    EXPECT_EQ(acts, 1) << "only the ball upgrade raises AddBallAct";
    ASSERT_TRUE(PlayerServices::ballUpgradeLevel);
    EXPECT_EQ(PlayerServices::ballUpgradeLevel(), 3) << "the drapa adds ballLv - 1 balls";
    const auto& events = desktop->recentEvents();
    int seen = 0;
    // The host may have recorded other events, so only those named upgrade are counted. Their
    // order matters: the first must carry the ball's new level, 3, and the second the offline
    // level, 2.
    for (const auto& e : events)
        if (e.name == "upgrade") {
            ++seen;
            EXPECT_EQ(e.attributes.at("number"), seen == 1 ? "3" : "2");
        }
    EXPECT_EQ(seen, 2);
}

// red is true when the cost is drawn in any colour but white; the other flags say which of the
// button's parts are active.
struct StateCase {
    const char* name;
    int diamonds;
    int level;
    double fill;  // the ad's fill rate: 1 ready, 0 never
    State state;
    bool red, diamond, video, max, arrow;
};

class UpgradeStateTest : public UpgradeFixture, public ::testing::WithParamInterface<StateCase> {
protected:
    UpgradeStateTest() : UpgradeFixture(PolicyOf(GetParam().fill, 0.0, 2.0f)) {}
};

// Diamonds and level are set before MakeButton, because the button works out its state as it
// becomes active and does not follow later changes to the diamonds.
TEST_P(UpgradeStateTest, TheButtonShowsHowATapPays) {
    const StateCase& c = GetParam();
    wallet->SetDiamonds(c.diamonds);
    Store().SetInt("BALLUPGRADEKEY", c.level);
    UpgradeObj* b = MakeButton(UpgradeType::ball);
    EXPECT_EQ(b->curState, c.state);
    EXPECT_EQ(b->lvText->text, "等级 " + std::to_string(c.level));
    EXPECT_EQ(b->diamondCostText->text, std::to_string(c.level * 100));
    EXPECT_EQ(b->diamondCostText->color == engine::Color::White(), !c.red);
    EXPECT_EQ(Shown(b->diamondObj), c.diamond);
    EXPECT_EQ(Shown(b->videoobj), c.video);
    EXPECT_EQ(Shown(b->maxLvObj), c.max);
    EXPECT_EQ(Shown(b->arrow), c.arrow);
    EXPECT_EQ(b->arrowAni.IsActive(), c.arrow) << "the arrow bounces while it shows";
}

// Level 1 costs 100, so 100 diamonds are exactly enough and 99 fall one short. When diamonds are
// short, the fill rate decides between the video and a refusal. The maximum comes before
// affordability: 99999 would cover the 10000 shown for level 100.
INSTANTIATE_TEST_SUITE_P(
    States, UpgradeStateTest,
    ::testing::Values(
        StateCase{"affordable", 100, 1, 1.0, State::canBuy, false, true, false, false, true},
        StateCase{"short_video_ready", 99, 1, 1.0, State::videoBuy, false, false, true, false, true},
        StateCase{"short_no_video", 99, 1, 0.0, State::cantBuy, true, true, false, false, false},
        StateCase{"maximum", 99999, 100, 1.0, State::maxLv, false, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The tap takes 100 of the 150 diamonds. The remaining 50 cover neither the ball's next cost of
// 200 nor the offline button's 100, so with an ad ready both turn to video.
TEST_F(UpgradeTest, BuyingWithDiamondsSpendsTheCostRaisesTheLevelAndRefreshesEveryButton) {
    wallet->SetDiamonds(150);
    UpgradeObj* ball = MakeButton(UpgradeType::ball);
    UpgradeObj* offline = MakeButton(UpgradeType::offline);
    ASSERT_EQ(ball->curState, State::canBuy);
    ball->OnUpgradeClick();
    EXPECT_EQ(wallet->Diamonds(), 50);
    EXPECT_EQ(manager->ballLv(), 2);
    EXPECT_EQ(ball->lvText->text, "等级 2");
    EXPECT_EQ(ball->diamondCostText->text, "200");
    EXPECT_EQ(ball->curState, State::videoBuy);
    EXPECT_EQ(offline->curState, State::videoBuy) << "refreshUpgrade reached the other button";
    EXPECT_FALSE(Store().HasKey(UpgradeManager::PURCHASE_KEY));
}

TEST_F(UpgradeTest, AStaleAffordableButtonBuysNothingWhenTheDiamondsHaveGone) {
    wallet->SetDiamonds(100);
    UpgradeObj* ball = MakeButton(UpgradeType::ball);
    wallet->SetDiamonds(40);  // spent elsewhere; the button does not listen to diamonds
    ASSERT_EQ(ball->curState, State::canBuy);
    // The button still holds canBuy, so the tap takes the diamond path; the refusal comes from the
    // balance of 40 against a cost of 100, and it must leave no purchase promise in the store.
    ball->OnUpgradeClick();
    EXPECT_EQ(wallet->Diamonds(), 40);
    EXPECT_EQ(manager->ballLv(), 1);
    EXPECT_EQ(LastMessage(), "");
    EXPECT_FALSE(Store().HasKey(UpgradeManager::PURCHASE_KEY));
}

struct VideoCase {
    const char* name;
    double fill, failure;
    int level;
    const char* message;
};

class UpgradeVideoTest : public UpgradeFixture, public ::testing::WithParamInterface<VideoCase> {
protected:
    UpgradeVideoTest() : UpgradeFixture(PolicyOf(GetParam().fill, GetParam().failure, 2.0f)) {}
};

TEST_P(UpgradeVideoTest, AVideoBuysALevelOnlyWhenTheHostGrantsIt) {
    const VideoCase& c = GetParam();
    wallet->SetDiamonds(30);
    UpgradeObj* ball = MakeButton(UpgradeType::ball);
    // The state is captured as ready; what the host does at the tap decides.
    ball->curState = State::videoBuy;
    ball->adParam = "level_up_mfzs";
    ball->OnUpgradeClick();
    // Read before any frame runs: the not_ready row, with fill 0, is compared with this message,
    // the other rows with the one present after the 2.5 seconds in which the ad ends.
    const std::string atOnce = LastMessage();
    tw.Step(SecondsToFrames(2.5f));
    EXPECT_EQ(manager->ballLv(), c.level);
    EXPECT_EQ(wallet->Diamonds(), 30) << "a video costs no diamonds";
    EXPECT_EQ(c.fill > 0 ? LastMessage() : atOnce, c.message);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, UpgradeVideoTest,
                         ::testing::Values(VideoCase{"granted", 1.0, 0.0, 2, ""},
                                           VideoCase{"failed", 1.0, 1.0, 1, "视频播放失败!"},
                                           VideoCase{"not_ready", 0.0, 0.0, 1, "暂无视频广告，请稍后重试!"}),
                         [](const auto& info) { return std::string(info.param.name); });

class NoVideoUpgradeTest : public UpgradeFixture {
protected:
    NoVideoUpgradeTest() : UpgradeFixture(PolicyOf(0.0, 0.0, 2.0f)) {}
};

TEST_F(NoVideoUpgradeTest, TapsThatCannotBuyExplainWhy) {
    struct Case {
        int diamonds, level;
        const char* message;
    };
    // Ten diamonds fall short of 100, and level 100 has nothing left to buy even with 99999. No
    // video is on offer, so neither tap may change diamonds or level.
    for (const Case& c : {Case{10, 1, "钻石不足!"}, Case{99999, 100, "已满级!"}}) {
        SCOPED_TRACE(c.message);
        wallet->SetDiamonds(c.diamonds);
        Store().SetInt("BALLUPGRADEKEY", c.level);
        UpgradeObj* b = MakeButton(UpgradeType::ball);
        b->OnUpgradeClick();
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(wallet->Diamonds(), c.diamonds);
        EXPECT_EQ(manager->ballLv(), c.level);
    }
}

TEST_F(NoVideoUpgradeTest, AShortButtonLooksAgainEveryTenRealSecondsEvenWithTimeStopped) {
    wallet->SetDiamonds(99);
    UpgradeObj* b = MakeButton(UpgradeType::ball);
    ASSERT_EQ(b->curState, State::cantBuy);
    // One more diamond makes the upgrade affordable without telling the button. At 9.5 seconds it
    // still shows the old state; 10.5 seconds is past the re-check, which has to run on unscaled
    // time because the time scale is 0.
    wallet->SetDiamonds(100);
    engine::Time::SetTimeScale(0.0f);
    tw.Step(SecondsToFrames(9.5f));
    EXPECT_EQ(b->curState, State::cantBuy) << "no listener on diamonds: only the re-check sees it";
    tw.Step(SecondsToFrames(1.0f));
    EXPECT_EQ(b->curState, State::canBuy);
    EXPECT_TRUE(b->arrowAni.IsActive());
}

TEST_F(UpgradeTest, AHiddenButtonStopsItsArrowAndIgnoresRefreshes) {
    wallet->SetDiamonds(500);
    UpgradeObj* b = MakeButton(UpgradeType::ball);
    ASSERT_TRUE(b->arrowAni.IsActive());
    tw.Step(SecondsToFrames(0.25f));
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(b->arrowAni.IsActive());
    manager->AddLv(UpgradeType::ball, 1);
    // Fired once more by hand so that the hidden button surely misses a real refresh: the store
    // holds level 2 while the text stays at level 1.
    OrboGameEvent::refreshUpgrade.Fire();
    EXPECT_EQ(b->lvText->text, "等级 1");
    b->gameObject()->SetActive(true);
    EXPECT_EQ(b->lvText->text, "等级 2") << "refreshed as it shows again";
}

}  // namespace
}  // namespace drapa
