// The offline gift: minutes away into diamonds, the time writer, and the popup's two ways to collect.
#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "tests/game/meta/UpgradeFixture.h"

namespace drapa {
namespace {

using OfflineGiftTest = UpgradeFixture;

// The rows amount to 2 diamonds a minute at level 1 and 11 at level 10: 180 minutes give 1980,
// while 240 minutes would give 2640 and are held at 2000. Below five whole minutes nothing is
// paid, so 4 min 59 s gives 0 and not 8.
TEST_F(OfflineGiftTest, TheGiftIsTheWholeMinutesAwayTimesTheRateUpToTheCap) {
    struct Case {
        const char* name;
        long long awaySeconds;  // < 0: the clock was set back; kNone: nothing stored
        int offlineLevel;
        int gift;
    };
    // Far below the -3600 of the set-back clock, so the two kinds of negative value cannot be
    // confused.
    constexpr long long kNone = -999999999;
    const Case cases[] = {
        {"fresh install", kNone, 1, 0},
        {"just now", 0, 1, 0},
        {"4 min 59 s", 4 * 60 + 59, 1, 0},
        {"5 min at level 1", 5 * 60, 1, 10},
        {"5 min 59 s cut to 5", 5 * 60 + 59, 1, 10},
        {"3 h at level 10", 3 * 3600, 10, 1980},
        {"4 h at level 10", 4 * 3600, 10, 2000},
        {"a day at level 1", 24 * 3600, 1, 2000},
        {"clock set back an hour", -3600, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the last-seen time and the level left by the previous row.
        Store().DeleteAll();
        Store().SetInt("OFFLINEUPGRADEKEY", c.offlineLevel);
        if (c.awaySeconds != kNone) StoreLastSeen(c.awaySeconds);
        // This flag limits the check to one a run. Clearing it lets the same manager stand for a
        // new run in every row, and the second call at the end of the loop shows that it was set
        // again.
        manager->checkOffline = false;
        EXPECT_EQ(manager->CheckOfflineGift(), c.gift);
        const std::string seen = Store().GetString(UpgradeManager::offlineTimeKey);
        if (c.gift == 0) {
            EXPECT_EQ(seen, FormatLocalTime(now)) << "no gift: the time writer starts at once";
        } else {
            EXPECT_EQ(seen, FormatLocalTime(now - c.awaySeconds)) << "a gift waits for its collect";
        }
        EXPECT_EQ(manager->CheckOfflineGift(), 0) << "one check a run";
    }
}

// A text that does not parse counts as no stored time, and the current time takes its place. The
// third text begins with a well-formed time, so the whole string has to match and not just its
// start.
TEST_F(OfflineGiftTest, ADamagedLastSeenTimeGivesNoGiftAndIsReplaced) {
    for (const char* text : {"yesterday", "2026-13-45 99:99:99", "2026-12-24 11:00:00 and more", ""}) {
        SCOPED_TRACE(text);
        Store().SetString(UpgradeManager::offlineTimeKey, text);
        manager->checkOffline = false;
        EXPECT_EQ(manager->CheckOfflineGift(), 0);
        EXPECT_EQ(Store().GetString(UpgradeManager::offlineTimeKey), FormatLocalTime(now));
    }
}

TEST_F(OfflineGiftTest, TheTimeWriterRunsEveryTenSecondsOfGameTimeAndStopsWithTime) {
    manager->StartLoppOnlineTime();
    EXPECT_EQ(Store().GetString(UpgradeManager::offlineTimeKey), FormatLocalTime(now));
    // The wall clock is moved by hand and game time by stepping frames, so the stored value
    // reveals whether a write took place since this line.
    now += 60;
    // Nine seconds stay short of the interval and the next 1.5 bring the total to 10.5, which
    // leaves a margin on both sides of the write at ten.
    tw.Step(SecondsToFrames(9.0f));
    EXPECT_EQ(Store().GetString(UpgradeManager::offlineTimeKey), FormatLocalTime(now - 60));
    tw.Step(SecondsToFrames(1.5f));
    EXPECT_EQ(Store().GetString(UpgradeManager::offlineTimeKey), FormatLocalTime(now));
    // At scale zero the frames go on but game time stands still, so 30 seconds of frames, three
    // intervals' worth, must write nothing.
    engine::Time::SetTimeScale(0.0f);
    now += 60;
    tw.Step(SecondsToFrames(30.0f));
    EXPECT_EQ(Store().GetString(UpgradeManager::offlineTimeKey), FormatLocalTime(now - 60));
    engine::Time::SetTimeScale(1.0f);
    manager->StartLoppOnlineTime();
    manager->StartLoppOnlineTime();  // one writer, however often it is started
    EXPECT_EQ(Store().GetString(UpgradeManager::offlineTimeKey), FormatLocalTime(now));
}

TEST_F(OfflineGiftTest, ThePopupOffersTheVideoFirstAndThePlainCollectAfterTwoSeconds) {
    OfflinePanel* popup = MakeOfflinePanel();
    popup->ShowPanel(120);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->countTxt->text, "+120");
    EXPECT_TRUE(Shown(popup->videoBtn));
    EXPECT_FALSE(Shown(popup->norBtn));
    // The two steps stop at 1.8 and 2.2 seconds, either side of the two-second delay, so the
    // result does not hang on one exact frame.
    tw.Step(SecondsToFrames(1.8f));
    EXPECT_FALSE(Shown(popup->norBtn));
    tw.Step(SecondsToFrames(0.4f));
    EXPECT_TRUE(Shown(popup->norBtn));
}

TEST_F(OfflineGiftTest, CollectingPaysOnceRestartsTheWriterAndCloses) {
    wallet->SetDiamonds(7);
    // An hour is 60 minutes at 2 diamonds each, so the gift is 120 and the wallet goes from 7 to
    // 127.
    StoreLastSeen(3600);
    OfflinePanel* popup = MakeOfflinePanel();
    EXPECT_EQ(OfflinePanel::OfferGift(), 120);
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    popup->OnNorClick();
    // A second click on the popup that has just closed must not pay again.
    popup->OnNorClick();
    EXPECT_EQ(wallet->Diamonds(), 127);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(Store().GetString(UpgradeManager::offlineTimeKey), FormatLocalTime(now));
    EXPECT_FALSE(Store().HasKey(UpgradeManager::GIFT_BANK_KEY));
    EXPECT_EQ(OfflinePanel::OfferGift(), 0) << "a second visit of the run";
}

// One video outcome: failure goes to the fixture's policy, diamonds is the balance after the
// video, and open tells whether the popup is still showing.
struct GiftVideoCase {
    const char* name;
    double failure;
    int diamonds;
    bool open;
};

class OfflineGiftVideoTest : public UpgradeFixture, public ::testing::WithParamInterface<GiftVideoCase> {
protected:
    // GetParam is static in GoogleTest, so it can be read here although the parameter interface is
    // constructed after UpgradeFixture.
    OfflineGiftVideoTest() : UpgradeFixture(PolicyOf(1.0, GetParam().failure, 2.0f)) {}
};

TEST_P(OfflineGiftVideoTest, AGrantedVideoDoublesTheGiftAFailedOneLeavesThePopup) {
    const GiftVideoCase& c = GetParam();
    OfflinePanel* popup = MakeOfflinePanel();
    popup->ShowPanel(45);
    popup->OnVideoClick();
    tw.Step(SecondsToFrames(2.5f));
    EXPECT_EQ(wallet->Diamonds(), c.diamonds);
    EXPECT_EQ(popup->gameObject()->activeSelf(), c.open);
    if (c.open) {
        EXPECT_EQ(popup->countTxt->text, "+45");
        // The failed video must not have used up the gift: the popup still holds 45 and pays it
        // once, undoubled.
        popup->OnNorClick();
        EXPECT_EQ(wallet->Diamonds(), 45) << "the plain collect still works";
    }
}

// The case names become part of the test names, so a new one may use only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Outcomes, OfflineGiftVideoTest,
                         ::testing::Values(GiftVideoCase{"granted", 0.0, 90, false},
                                           GiftVideoCase{"failed", 1.0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten minutes at 2 a minute give 20. OfferGift returns the amount in this case too, although no
// popup opens.
TEST_F(OfflineGiftTest, WithoutAPopupTheGiftIsPaidStraightAway) {
    StoreLastSeen(600);
    EXPECT_EQ(OfflinePanel::OfferGift(), 20);
    EXPECT_EQ(wallet->Diamonds(), 20);
}

TEST_F(OfflineGiftTest, TheFirstReadyLevelOfTheRunOffersTheGiftOnce) {
    auto* lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // The manager subscribes as it is enabled; a fresh one sees the level manager.
    manager->gameObject()->SetActive(false);
    manager->gameObject()->SetActive(true);
    StoreLastSeen(900);
    // The popup has to exist before the level is reported ready, since a gift offered without one
    // is paid at once.
    OfflinePanel* popup = MakeOfflinePanel();
    lm->Initialize();
    lm->LevelGenerated();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->giftCount, 30);
    popup->OnNorClick();
    // Another 15 minutes away would be worth 30 again, but this run's check is already spent, so
    // the next level opens nothing.
    StoreLastSeen(900);
    lm->LevelGenerated();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace
}  // namespace drapa
