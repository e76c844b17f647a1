// Rewarded videos grant only from the host's report: every outcome, its message and the sound.
#include <gtest/gtest.h>

#include "platform/OrboVideoStr.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

// Follows a rewarded video from the request to its callback and checks that a reward is given only
// when it should be. ShowRewardVideo either answers at once, in a review build or when no ad is
// ready, or starts an ad whose report arrives some frames later. The table lists these outcomes,
// and a single test body checks the callback count, the message and the mute at three moments. The
// other tests cover the review switch, readiness events, skipping and interstitials.
struct VideoCase {
    const char* name;
    bool reviewBuild;
    double fill, failure;
    int calls;            // onComplete calls in the end
    bool granted;         // the value it got
    bool atOnce;          // answered inside ShowRewardVideo
    const char* message;  // the floating message, "" for none
};

class RewardVideoTest : public PlatformFixture, public ::testing::WithParamInterface<VideoCase> {
protected:
    // GetParam is static and gtest sets the parameter before it constructs the fixture, so it can
    // be used before the WithParamInterface base exists.
    RewardVideoTest() : PlatformFixture(PolicyOf(GetParam().fill, GetParam().failure, 2.0f)) {
        channelObj->isPingCe = GetParam().reviewBuild;
    }
};

// For ready_success the count is 0 after the request, 0 after 1.0 second and 1 after 2.2 seconds,
// because the ad lasts 2. For review_build it is 1 from the start. For not_ready it stays 0 and
// only the message appears.
TEST_P(RewardVideoTest, TheRewardComesFromTheReportOnly) {
    const VideoCase& c = GetParam();
    int calls = 0;
    bool granted = false;
    OrboManager::ShowRewardVideo(OrboVideoStr::double_mfzs, [&](bool ok) {
        ++calls;
        granted = ok;
    });
    EXPECT_EQ(calls, c.atOnce ? c.calls : 0);
    if (c.atOnce) {
        EXPECT_EQ(LastMessage(), c.message);
    }
    const bool playing = bool(desktop->showing());
    // The table uses only fills of 0 and 1, so a fill above 0 means that an ad is certain to play.
    EXPECT_EQ(playing, !c.reviewBuild && c.fill > 0);
    // The game is silent while a video plays.
    EXPECT_EQ(engine::AudioListener::pause(), playing);
    tw.Step(SecondsToFrames(1.0f));
    EXPECT_EQ(calls, c.atOnce ? c.calls : 0) << "granted while the ad was still playing";
    // Together with the first second this makes 2.2, just past the watch time of 2 seconds.
    tw.Step(SecondsToFrames(1.2f));
    EXPECT_EQ(calls, c.calls);
    // Without a call, granted still holds its starting value and says nothing.
    if (c.calls) {
        EXPECT_EQ(granted, c.granted);
    }
    if (!c.atOnce) {
        EXPECT_EQ(LastMessage(), c.message);
    }
    EXPECT_FALSE(engine::AudioListener::pause());
}

// The review build has a fill of 0 on purpose: its reward cannot have come from an ad.
INSTANTIATE_TEST_SUITE_P(Outcomes, RewardVideoTest,
                         ::testing::Values(VideoCase{"review_build", true, 0.0, 0.0, 1, true, true, ""},
                                           VideoCase{"ready_success", false, 1.0, 0.0, 1, true, false, ""},
                                           VideoCase{"ready_failure", false, 1.0, 1.0, 1, false, false,
                                                     "视频播放失败!"},
                                           VideoCase{"not_ready", false, 0.0, 0.0, 0, false, true,
                                                     "暂无视频广告，请稍后重试!"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ReviewBuildTest : public PlatformFixture {
protected:
    // Nothing ever fills here, so a position that reads ready owes it to the review switch alone.
    ReviewBuildTest() : PlatformFixture(PolicyOf(0.0, 0.0)) {}
};

TEST_F(ReviewBuildTest, EveryPositionReadsReadyAndThePushAdNeverShows) {
    channelObj->isPingCe = true;
    for (std::string_view p : OrboVideoStr::All)
        EXPECT_TRUE(OrboManager::IsADReady(std::string(p), false)) << p;
    auto* push = engine::ui::RectTransform::Create("Push", canvasRect);
    manager->pushItem = push;
    OrboManager::SetPushItem(true);
    tw.Step(SecondsToFrames(2.0f));
    EXPECT_FALSE(push->gameObject()->activeSelf());
    EXPECT_TRUE(desktop->slots().empty());
}

TEST_F(PlatformFixture, IsAdReadyForAVideoSendsAdVideoReadyWithItsPosition) {
    EXPECT_TRUE(OrboManager::IsADReady("shop_mfzs", true));
    EXPECT_TRUE(OrboManager::IsADReady("game_win", false));
    // Two positions were asked but one event is expected: only the call with true as its second
    // argument reports.
    ASSERT_EQ(desktop->CountEvents("ad_video_ready"), 1);
    EXPECT_EQ(desktop->recentEvents().back().attributes, (host::Attributes{{"ad_pos", "shop_mfzs"}}));
}

TEST_F(PlatformFixture, SkippingAVideoBeforeItsEndFailsIt) {
    int calls = 0;
    // Starts as true, so a false at the end proves that the callback set it.
    bool granted = true;
    OrboManager::ShowRewardVideo(OrboVideoStr::skin_mfzs, [&](bool ok) {
        ++calls;
        granted = ok;
    });
    tw.Step(SecondsToFrames(1.0f));
    desktop->Skip();
    // The skip only queues the failure report; this frame delivers it to the callback.
    tw.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(granted);
    EXPECT_EQ(LastMessage(), "视频播放失败!");
}

TEST_F(PlatformFixture, AnInterstitialOnlyLogsItsCallback) {
    OrboManager::ShowAD(OrboVideoStr::game_win);
    ASSERT_TRUE(desktop->showing());
    EXPECT_TRUE(engine::AudioListener::pause());
    // Just over the default watch time of 2 seconds, so the ad has ended and the sound must be
    // back.
    tw.Step(SecondsToFrames(2.1f));
    EXPECT_TRUE(tw.log.Contains("插屏回调"));
    EXPECT_FALSE(engine::AudioListener::pause());
}

}  // namespace
}  // namespace drapa
