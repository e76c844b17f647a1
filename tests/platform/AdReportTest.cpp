// The host's seven-field ad report: what reaches a waiting callback and what is logged and ignored.
#include <gtest/gtest.h>

#include "platform/ADManager.h"
#include "platform/ADParam.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

using Orbo::ADManager;
using Orbo::ADParam;
using Orbo::ADResult;

// Covers the path of an ad report from text to callback. The parser is checked first; then reports
// are handed to the ad manager by the tests, and at the end by the desktop host after its watch
// time. Opening an ad registers a callback under its position name and pauses the sound, and a
// valid report for that position answers the waiting callbacks and restores the sound.
TEST(ADParamTest, SevenFieldsParseInOrder) {
    auto p = ADParam::Parse("double_mfzs#0#12.50#sid-9#csj#video#trade-1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetPositionName(), "double_mfzs");
    EXPECT_EQ(p->GetResult(), 0);
    EXPECT_EQ(p->GetEcpm(), "12.50");
    EXPECT_EQ(p->GetSid(), "sid-9");
    EXPECT_EQ(p->GetAgentName(), "csj");
    EXPECT_EQ(p->GetOpenType(), "video");
    EXPECT_EQ(p->GetTradeId(), "trade-1");
    // Empty trailing fields are fields; a negative result is a number.
    auto q = ADParam::Parse("game_win#-1#####");
    // The six separators make seven fields, of which the last five are empty, so this is a
    // complete report.
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetResult(), -1);
    EXPECT_EQ(q->GetTradeId(), "");
}

// One report and its expected fate. When delivered is false, the callback must still be waiting
// afterwards.
struct ReportCase {
    const char* name;
    std::string report;
    bool delivered;
    const char* logged;  // a line that must appear
};

class AdReportTest : public PlatformFixture, public ::testing::WithParamInterface<ReportCase> {};

// Opens an ad on one fixed position, feeds in the row's report, and checks the callback, the sound
// and the log together.
TEST_P(AdReportTest, OnlyWellFormedReportsOfKnownPositionsReachTheCallback) {
    const ReportCase& c = GetParam();
    ADManager* ad = ADManager::Instance();
    int calls = 0;
    // Starts at a value the report can't produce here, so Success can only have come through the
    // callback.
    ADResult got = ADResult::NotReady;
    ad->OpenAd("double_mfzs", [&](ADResult r, const ADParam&) {
        ++calls;
        got = r;
    });
    ASSERT_TRUE(engine::AudioListener::pause());
    // Drops the lines logged while opening the ad, so the checks below see only what the report
    // caused.
    tw.log.Clear();
    ad->VideoCallBack(c.report);
    EXPECT_EQ(calls, c.delivered ? 1 : 0);
    if (c.delivered) {
        EXPECT_EQ(got, ADResult::Success);
        EXPECT_FALSE(engine::AudioListener::pause());
        EXPECT_EQ(ad->PendingCallbacks("double_mfzs"), 0u);
    } else {
        // Still waiting for a real report; the game's sound stays paused with it.
        EXPECT_EQ(ad->PendingCallbacks("double_mfzs"), 1u);
        EXPECT_TRUE(engine::AudioListener::pause());
    }
    EXPECT_TRUE(tw.log.Contains(c.logged)) << c.logged;
    // Nothing quotes a huge report whole.
    for (const std::string& line : tw.log.lines())
        EXPECT_LT(line.size(), 1000u);
}

// Each rejected row breaks one rule. "0x" begins with a valid digit, so a parser that stops at the
// first bad character would wrongly accept it. The ten-megabyte row has 10,485,760 digits in one
// field and must be turned away for its length. The last row is well formed and names a known
// position, but nobody waits there, so the callback on double_mfzs stays pending.
INSTANTIATE_TEST_SUITE_P(
    Table, AdReportTest,
    ::testing::Values(ReportCase{"valid", "double_mfzs#0#1.0#s#a#video#t", true, "adlog param = double_mfzs#0#"},
                      ReportCase{"six_fields", "double_mfzs#0#1.0#s#a#video", false, "has 6 fields, not 7"},
                      ReportCase{"eight_fields", "double_mfzs#0#1.0#s#a#video#t#x", false, "more than 7 fields"},
                      ReportCase{"one_field", "double_mfzs", false, "has 1 fields, not 7"},
                      ReportCase{"word_result", "double_mfzs#ok#1.0#s#a#video#t", false, "is not a whole number"},
                      ReportCase{"empty_result", "double_mfzs##1.0#s#a#video#t", false, "is not a whole number"},
                      ReportCase{"number_and_junk", "double_mfzs#0x#1.0#s#a#video#t", false,
                                 "is not a whole number"},
                      ReportCase{"ten_megabytes", "double_mfzs#0#" + std::string(10 << 20, '7') + "#s#a#v#t",
                                 false, "longer than 4096 bytes"},
                      ReportCase{"unknown_position", "bonus_mfzs#0#1.0#s#a#video#t", false,
                                 "unknown position 'bonus_mfzs'"},
                      ReportCase{"other_known_position", "shop_mfzs#0#1.0#s#a#video#t", false,
                                 "adlog param = shop_mfzs"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformFixture, TwoCallersOnOnePositionAreBothAnsweredByItsNextReportOnce) {
    ADManager* ad = ADManager::Instance();
    int first = 0, second = 0;
    // Adds 1 for a failure and 100 for anything else, so the sums reveal both how often a caller
    // was answered and with what.
    ad->OpenAd("gift_mfzs", [&](ADResult r, const ADParam&) { first += r == ADResult::Failed ? 1 : 100; });
    ad->OpenAd("gift_mfzs", [&](ADResult r, const ADParam&) { second += r == ADResult::Failed ? 1 : 100; });
    EXPECT_EQ(ad->PendingCallbacks("gift_mfzs"), 2u);
    ad->VideoCallBack("gift_mfzs#1#0#s#a#video#t");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The first report used up both callbacks, so this success finds nobody waiting; an extra
    // answer would push the total to 102 or more.
    ad->VideoCallBack("gift_mfzs#0#0#s#a#video#t");
    EXPECT_EQ(first + second, 2);
    EXPECT_FALSE(engine::AudioListener::pause());
}

// The manager has to return the sound to its state before the ad, not simply switch it on.
TEST_F(PlatformFixture, SoundPausedBeforeTheAdStaysPausedAfterItsReport) {
    engine::AudioListener::SetPause(true);
    ADManager* ad = ADManager::Instance();
    bool called = false;
    ad->OpenAd("skin_mfzs", [&](ADResult, const ADParam&) { called = true; });
    ad->VideoCallBack("skin_mfzs#0#0#s#a#video#t");
    EXPECT_TRUE(called);
    EXPECT_TRUE(engine::AudioListener::pause());
}

class EmptyHostTest : public PlatformFixture {
protected:
    // With this policy the host has no ad loaded, which is the condition the next test needs.
    EmptyHostTest() : PlatformFixture(PolicyOf(0.0, 0.0)) {}
};

// No frame is stepped, so the answer must come from within OpenAd itself. Nothing may be left
// behind either: no pending callback, no paused sound and no ad showing.
TEST_F(EmptyHostTest, OpeningAnAdThatIsNotLoadedAnswersNotReadyAtOnce) {
    ADManager* ad = ADManager::Instance();
    ADResult got = ADResult::Success;
    ad->OpenAd("out_mfzs", [&](ADResult r, const ADParam&) { got = r; });
    EXPECT_EQ(got, ADResult::NotReady);
    EXPECT_EQ(ad->PendingCallbacks("out_mfzs"), 0u);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_FALSE(desktop->showing());
}

TEST_F(PlatformFixture, TheDesktopHostReportIsHeardAtTheStartOfAFrameAfterTheWatchTime) {
    ADManager* ad = ADManager::Instance();
    int calls = 0;
    std::string trade;
    ad->OpenAd("level_up_mfzs", [&](ADResult r, const ADParam& p) {
        ++calls;
        trade = p.GetTradeId();
        EXPECT_EQ(r, ADResult::Success);
        EXPECT_EQ(p.GetOpenType(), "video");
    });
    ASSERT_TRUE(desktop->showing());
    // Stops two frames short of the 2 s watch time, when no report may have arrived; the three
    // frames after it end one frame past that time.
    tw.Step(SecondsToFrames(2.0f) - 2);
    EXPECT_EQ(calls, 0);
    tw.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(trade.empty());
    EXPECT_FALSE(desktop->showing());
}

}  // namespace
}  // namespace drapa
