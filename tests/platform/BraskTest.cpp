// The Brask facade: immediate answers, forwarding, remote records, counters and the win rate.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/runtime/PreferenceStore.h"
#include "game/generation/AbTestConfig.h"
#include "game/generation/ShopConfig.h"
#include "platform/PreLoader.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

// Exercises the static Brask facade from outside: callbacks answered within the call, the
// init-finished event, remote config records, the win rate taken from stored counts, and events
// passed on to the desktop host. Facade state and the global preference store outlive a single
// test, so the tests that depend on them reset them first. The last two tests run on
// PlatformFixture and read the forwarded events back from its desktop object.
TEST(BraskAnswersTest, CallbacksRunBeforeTheCallReturns) {
    int interstitial = 0;
    Brask::ShowInterstitial([&] { ++interstitial; }, false, "game_win");
    EXPECT_EQ(interstitial, 1);
    std::vector<bool> rewarded;
    Brask::ShowRewardedVideo([&](bool ok) { rewarded.push_back(ok); }, "pit_stop");
    EXPECT_EQ(rewarded, std::vector<bool>{true});
    Brask::ShowRewardedVideo({});  // no callback: nothing
    Brask::ShowInterstitial({});
    bool applies = false;
    Brask::RequestGdprApplicability([&](bool a) { applies = a; });
    EXPECT_TRUE(applies);
    bool closed = false;
    Brask::ShowGDPRSettings([&] { closed = true; });
    EXPECT_FALSE(closed);
    EXPECT_TRUE(Brask::IsRewardedVideoAvailable());
    EXPECT_TRUE(Brask::IsInterstitialAvailable());
    EXPECT_TRUE(Brask::IsChinaApp());
}

TEST(BraskInitTest, SubscribersBeforeTheEndRunOnceThenLateOnesRunAtOnce) {
    Brask::Reset();
    int early = 0, removed = 0, late = 0;
    Brask::SubscribeOnInitFinishedEvent([&] { ++early; });
    const auto id = Brask::SubscribeOnInitFinishedEvent([&] { ++removed; });
    Brask::UnSubscribeOnInitFinishedEvent(id);
    EXPECT_EQ(early, 0);
    Brask::CompleteInitialization();
    // Completing twice must not notify twice: early stays at 1 below instead of reaching 2.
    Brask::CompleteInitialization();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(removed, 0);
    // Once initialisation is complete the callback runs inside the subscribe call, so late is 1
    // with no further completion.
    Brask::SubscribeOnInitFinishedEvent([&] { ++late; });
    EXPECT_EQ(late, 1);
    Brask::Reset();
}

TEST(BraskRemoteTest, DeliveredRecordsOverlayTheirDefaultsMalformedOnesDeliverNothing) {
    Brask::Reset();
    testkit::LogCapture log;
    // Good and bad records share one text: the number 3 under ShopConfig is dropped with a log
    // line, yet the call returns true and AbTestConfig still arrives.
    ASSERT_TRUE(Brask::SetRemoteConfig(
        R"({"AbTestConfig": {"HarderLevels": true}, "ShopConfig": 3, "PitStopConfig": {"UsePitStop": true}})", "t"));
    EXPECT_TRUE(Brask::GetItemOrDefault<AbTestConfig>().HarderLevels);
    EXPECT_TRUE(Brask::GetItemOrDefault<AbTestConfig>().RVAtStart);  // not delivered: default
    EXPECT_TRUE(Brask::GetItemOrDefault<ShopConfig>().ShopActivated);
    EXPECT_FALSE(Brask::HasItem("ShopConfig"));
    EXPECT_TRUE(log.Contains("t:ShopConfig: expected an object"));
    // An array is valid JSON but not an object of named records, so the text is refused as a
    // whole.
    EXPECT_FALSE(Brask::SetRemoteConfig("[1, 2]", "t2"));
    // A refused text changes nothing already delivered.
    EXPECT_TRUE(Brask::GetItemOrDefault<AbTestConfig>().HarderLevels);
    Brask::Reset();
    EXPECT_FALSE(Brask::GetItemOrDefault<AbTestConfig>().HarderLevels);
}

TEST(BraskRemoteTest, AnOversizedRemoteFileIsRefusedWholeByBothReaders) {
    Brask::Reset();
    PreLoader::ResetConfigs();
    const std::string path = ::testing::TempDir() + "/remote_oversized.json";
    {
        // The inner block closes the stream, so the whole file is on disk before either reader
        // opens it.
        std::ofstream out(path, std::ios::binary);
        // Trailing spaces keep the JSON valid, so only the size can cause the refusal: the 40
        // bytes of the record push the file past the limit.
        out << R"({"AbTestConfig": {"HarderLevels": true}})" << std::string(PreLoader::kMaxRemoteConfigBytes, ' ');
    }
    testkit::LogCapture log;
    EXPECT_FALSE(Brask::LoadRemoteConfigFile(path));
    EXPECT_FALSE(PreLoader::ApplyRemoteConfigFile(path));
    EXPECT_FALSE(Brask::GetItemOrDefault<AbTestConfig>().HarderLevels);
    EXPECT_FALSE(PreLoader::AbTestConfig.HarderLevels);
    // One line per reader, which is why the capture starts before both calls.
    EXPECT_EQ(log.Count("larger than 1 MB; defaults kept"), 2);
    std::remove(path.c_str());
}

// A negative count means the key is not written at all, which is how a player without stored
// counts is set up.
struct WinRateCase {
    int games, wins;
    float rate;
};

class WinRateTest : public ::testing::TestWithParam<WinRateCase> {};

TEST_P(WinRateTest, WinsOverGamesAtMostOne) {
    // A fresh store before and after each case keeps its counts from reaching the next case or
    // another test.
    engine::PreferenceStore::ReplaceGlobal(nullptr);
    auto& prefs = engine::PreferenceStore::Global();
    const WinRateCase& c = GetParam();
    if (c.games >= 0) prefs.SetInt(Brask::kGameCountKey, c.games);
    if (c.wins >= 0) prefs.SetInt(Brask::kSuccessfulGameCountKey, c.wins);
    EXPECT_FLOAT_EQ(Brask::GetWinRate(), c.rate);
    engine::PreferenceStore::ReplaceGlobal(nullptr);
}

// 3 wins in 4 games give 0.75, 5 in 2 would be 2.5 and is capped at 1, and no games give 0 instead
// of a division by zero. In the last case only the game count is written.
INSTANTIATE_TEST_SUITE_P(Counts, WinRateTest,
                         ::testing::Values(WinRateCase{-1, -1, 0.0f}, WinRateCase{4, 3, 0.75f},
                                           WinRateCase{2, 5, 1.0f}, WinRateCase{0, 3, 0.0f},
                                           WinRateCase{5, -7, 0.0f}));

TEST_F(PlatformFixture, ALevelStartReportedThroughTheFacadeReachesTheGlueUnchanged) {
    Brask::OnGameStarted("7");
    // ASSERT ends the test when no event arrived, so back() is read only after one was counted.
    ASSERT_EQ(desktop->CountEvents("self_Start"), 1);
    EXPECT_EQ(desktop->recentEvents().back().attributes.at("level"), "7");
    Brask::OnGameFinished(true, 99.0f, "7");
    ASSERT_EQ(desktop->CountEvents("self_InGame"), 1);
    // The facade's own counters are not touched by the forwarding path.
    EXPECT_EQ(Brask::GetGameCount(), 0);
    EXPECT_EQ(Brask::GetSuccessfulGameCount(), 0);
}

TEST_F(PlatformFixture, CustomEventsCarryTheirPropertiesCategoryAndProviders) {
    Brask::TrackCustomEvent("offline_mode_popup", {{"Game_count", "0"}}, "custom",
                            {AnalyticsProvider::GameAnalytics, AnalyticsProvider::Brask, AnalyticsProvider::Mixpanel});
    ASSERT_EQ(desktop->CountEvents("offline_mode_popup"), 1);
    // The whole map is compared, so an extra attribute fails too; the providers are joined by
    // commas in the order they were passed.
    EXPECT_EQ(desktop->recentEvents().back().attributes,
              (host::Attributes{
                  {"Game_count", "0"}, {"category", "custom"}, {"providers", "GameAnalytics,Brask,Mixpanel"}}));
}

}  // namespace
}  // namespace drapa
