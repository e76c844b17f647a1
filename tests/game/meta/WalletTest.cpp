// The wallet and the currency bar: stored amounts and their events, spending that refuses, the
// review build's starting diamonds, icons that credit when they reach their counter, the
// counters through a level, and banking the level's diamonds.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/game/meta/MetaFixture.h"

namespace drapa {
namespace {

using WalletTest = MetaFixture;

TEST_F(WalletTest, FreshInstallReadsZeroAndReviewOrTestBuildsStartRich) {
    MakeWallet();
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(wallet->Diamonds(), 0);
    EXPECT_EQ(wallet->curLvDiamonds(), 0);
    // Each flag alone is enough. The wallet already exists, so the 99999 is decided at read time,
    // not when it wakes.
    for (const auto flags : {OrboChannel::BuildOverrides{true, {}}, OrboChannel::BuildOverrides{{}, true}}) {
        OrboChannel::overrides = flags;
        EXPECT_EQ(wallet->Diamonds(), 99999);
    }
    // The second override is still in force here: coins stay at 0, so the gift is diamonds only,
    // and once 5 is stored that amount is read in spite of the flag.
    EXPECT_EQ(wallet->Coins(), 0);
    wallet->SetDiamonds(5);  // the first write ends the starting gift
    EXPECT_EQ(wallet->Diamonds(), 5);
}

TEST_F(WalletTest, WritesGoToTheStoreUnderTheirKeysAndAreAnnounced) {
    MakeWallet();
    wallet->SetCoins(7);
    wallet->SetDiamonds(40);
    wallet->SetCurLvDiamonds(3);
    EXPECT_EQ(Stored("Coins"), 7);
    EXPECT_EQ(Stored("Diamonds"), 40);
    EXPECT_EQ(Stored("curLvDiamonds"), 3);
    EXPECT_EQ(coinEvents, 1);
    // Two, because changing the level's counter raises the same diamond event as changing the
    // total.
    EXPECT_EQ(diamondEvents, 2);
    // Not cached: a write behind the wallet's back is what it reads.
    engine::PreferenceStore::Global().SetInt("Diamonds", 41);
    EXPECT_EQ(wallet->Diamonds(), 41);
}

// Having exactly the cost is enough, and a cost of 0 succeeds even with nothing in the wallet; it
// still raises the event. A refusal changes nothing and stays silent.
TEST_F(WalletTest, CostDiamondsRefusesWhatCannotBeAfforded) {
    struct Case {
        int total, cost;
        bool paid;
        int after;
    };
    for (const Case c : {Case{100, 100, true, 0}, Case{99, 100, false, 99}, Case{250, 100, true, 150},
                         Case{0, 1, false, 0}, Case{0, 0, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.total) + " - " + std::to_string(c.cost));
        MakeWallet();
        wallet->SetDiamonds(c.total);
        diamondEvents = 0;
        EXPECT_EQ(wallet->CostDiamonds(c.cost), c.paid);
        EXPECT_EQ(wallet->Diamonds(), c.after);
        EXPECT_EQ(diamondEvents, c.paid ? 1 : 0);
        EXPECT_GE(wallet->Diamonds(), 0);
        tw.world().DestroyImmediate(wallet->gameObject());
        SingletonRegistry::ResetAll();
    }
}

// 2147483000 + 1000 would be 2147484000, past the largest int, so it stops at 2147483647. The
// lowest int is written as a subtraction because 2147483648 does not fit an int literal.
TEST_F(WalletTest, AmountsClampInsteadOfWrapping) {
    EXPECT_EQ(AddClamped(2147483000, 1000), 2147483647);
    EXPECT_EQ(AddClamped(-2147483000, -1000), -2147483647 - 1);
    EXPECT_EQ(AddClamped(5, -7), -2);
}

TEST_F(WalletTest, EachCoinFliesAndCreditsOneWhenItLands) {
    MakeWallet();
    MakePanel();
    // Three icons each credit one coin, hence three coin events. The flight ends between 0.9 and
    // 1.1 seconds, so the two waits bracket the landing.
    wallet->AddCoinAnimated(glm::vec3(0.0f), 3);
    EXPECT_EQ(panel->IconsInFlight(), 3);
    Seconds(0.9f);
    EXPECT_EQ(wallet->Coins(), 0) << "credited only on landing";
    EXPECT_EQ(panel->CoinsText->text, "0");
    Seconds(0.2f);
    EXPECT_EQ(wallet->Coins(), 3);
    EXPECT_EQ(coinEvents, 3);
    EXPECT_EQ(panel->CoinsText->text, "3");
    tw.Step();
    EXPECT_EQ(panel->IconsInFlight(), 0);
    EXPECT_EQ(std::count(haptics.begin(), haptics.end(), "MediumImpact"), 3);
    EXPECT_EQ(std::count(haptics.begin(), haptics.end(), "LightImpact"), 3);
    wallet->AddCoinAnimated(glm::vec3(0.0f), 0);
    EXPECT_EQ(panel->IconsInFlight(), 0);
}

// Unlike coins, diamonds do not get an icon apiece: one icon brings all 5, and they go to the
// level's counter, not the total.
TEST_F(WalletTest, OneDiamondCarriesTheWholeAmountIntoTheLevelCounter) {
    MakeWallet();
    MakePanel();
    wallet->SetDiamonds(10);
    wallet->AddDiamondAnimated(glm::vec3(1.0f, 2.0f, 5.0f), 5);
    EXPECT_EQ(panel->IconsInFlight(), 1);
    Seconds(1.1f);
    EXPECT_EQ(wallet->curLvDiamonds(), 5);
    EXPECT_EQ(wallet->Diamonds(), 10) << "the total waits for the win screen";
    EXPECT_EQ(panel->curDiamponsText->text, "5");
}

TEST_F(WalletTest, TheIconStartsAtTheWorldPointAndEndsOnItsCounter) {
    MakeWallet();
    MakePanel();
    const glm::vec3 from{2.0f, 0.0f, 0.0f};  // right of the screen centre for the fixture's camera
    const glm::vec3 screen = camera->WorldToScreenPoint(from);
    panel->AddCoinToUI(from, false);
    engine::ui::RectTransform* icon = nullptr;
    for (engine::Transform* child : panel->transform()->children())
        if (child->gameObject()->name().find("CoinIcon") != std::string::npos)
            icon = child->gameObject()->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(icon, nullptr);
    // The centre is at x = 270, so a point past 300 is at least 30 off it. An icon wrongly left at
    // the centre could not pass the 0.5 tolerance below.
    EXPECT_GT(screen.x, 300.0f);
    // Full-screen panel, centre pivot, centre anchor: the position is the offset from the centre.
    EXPECT_NEAR(icon->anchoredPosition.x, screen.x - 270.0f, 0.5f);
    EXPECT_NEAR(icon->anchoredPosition.y, screen.y - 480.0f, 0.5f);
    // Just short of landing, while the icon still exists to be measured; the tolerance of 15
    // allows for the distance it has left.
    Seconds(0.98f);
    const glm::vec2 counter = panel->CoinsParent->GetScreenRect().center();
    EXPECT_NEAR(icon->GetScreenRect().center().x, counter.x, 15.0f);
    EXPECT_NEAR(icon->GetScreenRect().center().y, counter.y, 15.0f);
    EXPECT_TRUE(haptics.empty() || haptics.front() != "MediumImpact") << "no pickup haptic when asked";
}

TEST_F(WalletTest, IconsInFlightAreNotCreditedWhenTheBarGoes) {
    MakeWallet();
    MakePanel();
    wallet->AddDiamondAnimated(glm::vec3(0.0f), 4);
    wallet->AddCoinAnimated(glm::vec3(0.0f), 2);
    Seconds(0.5f);
    // The bar goes at 0.5 seconds with both amounts in the air; the wait that follows runs past
    // the landing time, so a late credit would show.
    engine::Destroy(panel->gameObject());
    Seconds(1.0f);
    EXPECT_EQ(wallet->curLvDiamonds(), 0);
    EXPECT_EQ(wallet->Coins(), 0);
}

TEST_F(WalletTest, InstantDiamondsGoToTheTotalAtOnce) {
    MakeWallet();
    MakePanel();
    wallet->SetCurLvDiamonds(2);
    wallet->AddDiamondInstant(4);
    EXPECT_EQ(wallet->Diamonds(), 4);
    EXPECT_EQ(wallet->curLvDiamonds(), 2);
    EXPECT_EQ(panel->DiamondsText->text, "4");
    EXPECT_EQ(haptics, std::vector<std::string>{"LightImpact"});
}

TEST_F(WalletTest, WithoutABarAnimatedAddsCreditNothingAndInstantStillPays) {
    MakeWallet();
    // Icons need a panel to fly in, so these 3 coins and 3 diamonds are dropped, not credited
    // directly. The 1.2 seconds rule out a late credit.
    wallet->AddCoinAnimated(3);
    wallet->AddDiamondAnimated(3);
    wallet->AddDiamondInstant(6);
    Seconds(1.2f);
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(wallet->curLvDiamonds(), 0);
    EXPECT_EQ(wallet->Diamonds(), 6);
}

TEST_F(WalletTest, CountersFollowTheLevel) {
    auto* lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    MakeWallet();
    MakePanel();
    // The pair is the total's counter, then the level's. Starting a level swaps them, winning
    // hides both, and completing brings the total back.
    auto shown = [this] {
        return std::pair{panel->DiamondsParent->gameObject()->activeSelf(),
                         panel->curDiamponsParent->gameObject()->activeSelf()};
    };
    EXPECT_EQ(shown(), std::pair(true, false)) << "enabled: the level counter hidden";
    wallet->SetCurLvDiamonds(9);
    lm->StartLevel();
    EXPECT_EQ(shown(), std::pair(false, true));
    EXPECT_EQ(wallet->curLvDiamonds(), 0);
    EXPECT_EQ(panel->curDiamponsText->text, "0");
    lm->WinLevel();
    EXPECT_EQ(shown(), std::pair(false, false));
    lm->CompleteLevel();
    EXPECT_EQ(shown(), std::pair(true, false));
    EXPECT_TRUE(panel->CoinsParent->gameObject()->activeSelf());
}

TEST_F(WalletTest, ALostLevelForfeitsItsDiamonds) {
    auto* lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    MakeWallet();
    MakePanel();
    lm->StartLevel();
    // Set after StartLevel, which clears the counter. The loss empties it without adding the 12 to
    // the total.
    wallet->SetCurLvDiamonds(12);
    lm->LoseLevel();
    EXPECT_EQ(wallet->curLvDiamonds(), 0);
    EXPECT_EQ(wallet->Diamonds(), 0);
}

TEST_F(WalletTest, AWonLevelBanksWhatIsLeftAsItCompletesIconsInFlightIncluded) {
    auto* lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    MakeWallet();
    MakePanel();
    lm->StartLevel();
    wallet->SetCurLvDiamonds(6);
    wallet->AddDiamondAnimated(glm::vec3(0.0f), 4);
    lm->WinLevel();
    // Only the 6 already credited are tripled: 6 * 3 = 18. The 4 still in flight are not yet in
    // the level's counter.
    EXPECT_EQ(wallet->BankLevelDiamonds(3), 18) << "the win screen's video";
    EXPECT_EQ(panel->DiamondsInFlight(), 4);
    // Completing takes the icon out of flight and banks its 4 at face value, 18 + 4 = 22. If its
    // tween lived on, the 4 would be credited again.
    lm->CompleteLevel();
    EXPECT_EQ(panel->IconsInFlight(), 0);
    EXPECT_EQ(wallet->Diamonds(), 22) << "the late icon banked once";
    EXPECT_EQ(wallet->curLvDiamonds(), 0);
    Seconds(1.5f);
    EXPECT_EQ(wallet->Diamonds(), 22) << "and not again when its tween would have ended";
}

TEST_F(WalletTest, BankingMovesTheLevelsDiamondsOnceOrThreeTimesOver) {
    struct Case {
        int level, times, added, total;
    };
    // Three times 12 adds 36, taking 100 to 136. Banking empties the level's counter, so a repeat
    // finds nothing to pay.
    for (const Case c : {Case{12, 1, 12, 112}, Case{12, 3, 36, 136}, Case{0, 3, 0, 100}}) {
        SCOPED_TRACE(std::to_string(c.level) + " x" + std::to_string(c.times));
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        MakeWallet();
        wallet->SetDiamonds(100);
        wallet->SetCurLvDiamonds(c.level);
        EXPECT_EQ(wallet->BankLevelDiamonds(c.times), c.added);
        EXPECT_EQ(wallet->Diamonds(), c.total);
        EXPECT_EQ(wallet->curLvDiamonds(), 0);
        EXPECT_EQ(wallet->BankLevelDiamonds(c.times), 0) << "a second bank pays nothing";
        EXPECT_FALSE(engine::PreferenceStore::Global().HasKey(CoinsManager::BANK_KEY));
        tw.world().DestroyImmediate(wallet->gameObject());
        SingletonRegistry::ResetAll();
    }
}

TEST_F(WalletTest, TheNextRunBanksWhatALostRunLeftAndFinishesAHalfDoneBank) {
    struct Case {
        const char* name;
        int diamonds, level;
        std::optional<int> promise;
        int expected;
    };
    // BANK_KEY holds the total to reach, 50 + 8 = 58, not the amount to add, so finishing a bank
    // can be repeated: with 58 already written the result is still 58, not 66. Without a promise
    // the 8 left over are banked once.
    for (const Case c : {Case{"left over", 50, 8, {}, 58}, Case{"promise only", 50, 8, 58, 58},
                         Case{"total written", 58, 8, 58, 58}, Case{"all written", 58, 0, 58, 58},
                         Case{"nothing", 50, 0, {}, 50}}) {
        SCOPED_TRACE(c.name);
        engine::PreferenceStore::ReplaceGlobal(nullptr);
        auto& store = engine::PreferenceStore::Global();
        // The store must be filled before MakeWallet, because the wallet settles leftovers as it
        // wakes.
        store.SetInt("Diamonds", c.diamonds);
        store.SetInt("curLvDiamonds", c.level);
        if (c.promise) store.SetInt(CoinsManager::BANK_KEY, *c.promise);
        MakeWallet();
        EXPECT_EQ(wallet->Diamonds(), c.expected);
        EXPECT_EQ(wallet->curLvDiamonds(), 0);
        EXPECT_FALSE(store.HasKey(CoinsManager::BANK_KEY));
        tw.world().DestroyImmediate(wallet->gameObject());
        SingletonRegistry::ResetAll();
    }
}

}  // namespace
}  // namespace drapa
