// The desktop host on its own: the ad policy file, the host's answers by method name, its reports
// through the message queue, and the queue itself.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/host/AdPolicy.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostApplication.h"
#include "testkit/TestWorld.h"

namespace drapa::host {
namespace {

// Tests the desktop host without a game around it: no loop, no pump, no facade. Policy text goes
// through AdPolicy::Parse, and the host is then asked by method name, as the bridge would ask it.
// Replies come back as strings, while ad results travel through the static HostMessages queue and
// wait there for Deliver, which HostTest calls after each frame it simulates. The last tests take
// the queue and the analytics writer alone and push them past their limits.
struct PolicyCase {
    const char* name;
    const char* json;
    double fill, failure;
    float watch;
    const char* logged;  // "" for nothing
};

class AdPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

// A bad field costs only itself: parsing goes on, the built-in value stays (fill 1, failure 0,
// watch time 2 seconds) and one log line names the problem.
TEST_P(AdPolicyTest, BadFieldsKeepTheirDefaultAndSaySo) {
    const PolicyCase& c = GetParam();
    testkit::LogCapture log;
    const AdPolicy p = AdPolicy::Parse(c.json, "ads.json");
    // Asks for a named position, so the result shows the position's own values laid over the
    // default block.
    const AdPositionPolicy& d = p.For("double_mfzs");
    EXPECT_DOUBLE_EQ(d.fill, c.fill);
    EXPECT_DOUBLE_EQ(d.failure, c.failure);
    EXPECT_FLOAT_EQ(d.watchSeconds, c.watch);
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    } else {
        EXPECT_TRUE(log.lines().empty());
    }
}

// In position_over_default the three values have three sources: fill 0.5 from the default block,
// failure 0.25 from the position, and 2 seconds built in. A value out of range is refused, not
// clamped: 1.5 gives 1.0 from the built-in default.
INSTANTIATE_TEST_SUITE_P(
    Files, AdPolicyTest,
    ::testing::Values(
        PolicyCase{"empty_object", "{}", 1.0, 0.0, 2.0f, ""},
        PolicyCase{"default_block", R"({"default": {"fill": 0.5, "watch_seconds": 15}})", 0.5, 0.0, 15.0f, ""},
        PolicyCase{"position_over_default",
                   R"({"default": {"fill": 0.5}, "positions": {"double_mfzs": {"failure": 0.25}}})", 0.5, 0.25,
                   2.0f, ""},
        PolicyCase{"fill_out_of_range", R"({"default": {"fill": 1.5}})", 1.0, 0.0, 2.0f, "\"fill\" wants a number"},
        PolicyCase{"watch_as_text", R"({"default": {"watch_seconds": "long"}})", 1.0, 0.0, 2.0f,
                   "\"watch_seconds\" wants a number"},
        PolicyCase{"unknown_field", R"({"default": {"fil": 0.1}})", 1.0, 0.0, 2.0f, "unknown field \"fil\""},
        PolicyCase{"not_json", "fill=1", 1.0, 0.0, 2.0f, "not a JSON object"},
        PolicyCase{"positions_not_object", R"({"positions": [1]})", 1.0, 0.0, 2.0f, "\"positions\" wants an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// The kind follows from the name alone; no policy object is needed to ask for it.
TEST(AdPolicyKindTest, PositionsHaveTheirKindByName) {
    EXPECT_EQ(AdPolicy::KindOf("banner"), AdKind::Banner);
    EXPECT_EQ(AdPolicy::KindOf("mini_video"), AdKind::Native);
    EXPECT_EQ(AdPolicy::KindOf("load_msg"), AdKind::Native);
    EXPECT_EQ(AdPolicy::KindOf("double_mfzs"), AdKind::Rewarded);
    EXPECT_EQ(AdPolicy::KindOf("game_win"), AdKind::Interstitial);
    EXPECT_EQ(AdPolicy::KindOf("exit_game"), AdKind::Interstitial);
}

class HostTest : public ::testing::Test {
protected:
    explicit HostTest(AdPolicy policy = {}) {
        HostMessages::Reset();
        DesktopHostOptions o;
        o.ads = std::move(policy);
        o.channel = "oppo";
        host = std::make_unique<DesktopHost>(std::move(o));
        // The receiver captures this and the queue is static, so the destructor has to reset the
        // queue before the fixture is gone.
        HostMessages::SetReceiver("ADManager", "VideoCallBack", [this](const std::string& r) { reports.push_back(r); });
    }
    ~HostTest() override { HostMessages::Reset(); }
    // Plays frames of 0.1 second and delivers after each, in place of the loop and its pump. The
    // time is rounded up to whole frames: 1.85 gives 19 frames, which is 1.9 seconds.
    void Advance(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) {
            host->BeginFrame(0.1f);
            HostMessages::Deliver();
        }
    }
    std::unique_ptr<DesktopHost> host;
    std::vector<std::string> reports;
};

TEST_F(HostTest, AnAdPlaysForItsWatchTimeThenReportsSevenFields) {
    EXPECT_EQ(host->Call("isAdReady", {"double_mfzs"}), "true");
    host->Call("openAd", {"double_mfzs"});
    ASSERT_TRUE(host->showing());
    Advance(1.85f);
    // After 1.9 seconds the 2 second ad is still running; the next call carries it past its end.
    EXPECT_TRUE(reports.empty());
    Advance(0.3f);
    ASSERT_EQ(reports.size(), 1u);
    // The first field is the position and the second the result, 0 for success and 1 for failure.
    EXPECT_EQ(reports[0], "double_mfzs#0#10.00#desktop-1#desktop#video#t1");
    // A second ad asked while one plays fails at once.
    host->Call("openAd", {"game_win"});
    // game_win is playing at this point, so this request is turned down. Its report is already
    // queued, and Deliver brings it without a frame in between.
    host->Call("openAd", {"game_fail"});
    HostMessages::Deliver();
    ASSERT_EQ(reports.size(), 2u);
    // Compares 11 characters, the position and the failure mark, and leaves the remaining fields
    // open.
    EXPECT_EQ(reports[1].substr(0, 11), "game_fail#1");
}

TEST_F(HostTest, TheHostAnswersByMethodName) {
    EXPECT_EQ(host->Call("getChannel", {}), "oppo");
    EXPECT_EQ(host->Call("isSupportExit", {}), "false");
    EXPECT_EQ(host->Call("isAdBeOpenInLevel", {"game_win", "1"}), "true");
    EXPECT_EQ(host->Call("getConfigValue", {"jg"}), "") << "not fetched yet";
    // Capturing starts here, so that the log holds only what the calls below cause.
    testkit::LogCapture log;
    EXPECT_EQ(host->Call("launchRocket", {}), "");
    EXPECT_TRUE(log.Contains("host: unknown method launchRocket"));
    host->Call("TJCustomEvent", {"unlock", R"({"unlock": "skin_3"})"});
    // Attributes that do not parse do not cost the event: it is still recorded, with an empty set.
    host->Call("TJCustomEvent", {"upgrade", "not json"});
    ASSERT_EQ(host->recentEvents().size(), 2u);
    EXPECT_EQ(host->recentEvents()[0].attributes, (Attributes{{"unlock", "skin_3"}}));
    EXPECT_TRUE(host->recentEvents()[1].attributes.empty());
}

class LateLevelsHostTest : public HostTest {
protected:
    // Static, because it runs to build the argument of the base constructor, before the object
    // itself exists.
    static AdPolicy Policy() {
        AdPolicy p;
        // Indexing creates the entry, so the fields not set here keep their initial values.
        p.positions["game_win"].fromLevel = 3;
        return p;
    }
    LateLevelsHostTest() : HostTest(Policy()) {}
};

TEST_F(LateLevelsHostTest, AnInterstitialPositionIsSwitchedOnFromItsLevel) {
    EXPECT_EQ(host->Call("isAdBeOpenInLevel", {"game_win", "2"}), "false");
    EXPECT_EQ(host->Call("isAdBeOpenInLevel", {"game_win", "3"}), "true");
    // A level that is not a number counts as switched off. game_fail below has no entry of its own
    // and is open from level 1.
    EXPECT_EQ(host->Call("isAdBeOpenInLevel", {"game_win", "junk"}), "false");
    EXPECT_EQ(host->Call("isAdBeOpenInLevel", {"game_fail", "1"}), "true");
}

class HalfFillHostTest : public HostTest {
protected:
    static AdPolicy Policy() {
        AdPolicy p;
        p.defaults.fill = 0.5;
        return p;
    }
    HalfFillHostTest() : HostTest(Policy()) {}
};

// The random draw belongs to the load and not to the question. If each question drew again, a
// position could read ready and then refuse to open.
TEST_F(HalfFillHostTest, ALoadIsDrawnOncePerAdSoAskingTwiceAnswersTheSame) {
    int ready = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string pos = "pos" + std::to_string(i) + "_mfzs";
        const std::string first = host->Call("isAdReady", {pos});
        EXPECT_EQ(host->Call("isAdReady", {pos}), first);
        ready += first == "true";
    }
    // With a fill of 0.5, about 20 of the 40 positions should be ready. The wide limits only rule
    // out a draw that always or almost always goes one way.
    EXPECT_GT(ready, 5);
    EXPECT_LT(ready, 35);
}

class RefillHostTest : public HostTest {
protected:
    static AdPolicy Policy() {
        AdPolicy p;
        p.defaults.fill = 0.5;
        return p;
    }
    RefillHostTest() : HostTest(Policy()) {}
};

// An empty result must not be kept for good: each reload draws again. At half fill, twelve reloads
// in a row stay empty with a chance of 1 in 4096, and the fixed seed makes the outcome repeatable.
TEST_F(RefillHostTest, APositionFoundEmptyFillsWithinAFewReloads) {
    // Half fill, seeded: the position that drew empty must not stay empty for the whole run.
    int positionsFilledLater = 0, positionsEmptyAtFirst = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string pos = "p" + std::to_string(i) + "_mfzs";
        if (host->Call("isAdReady", {pos}) == "true") continue;
        ++positionsEmptyAtFirst;
        for (int reload = 0; reload < 12; ++reload) {
            // One frame as long as the reload time makes a new load due at once.
            host->BeginFrame(float(DesktopHost::kReloadSeconds));
            if (host->Call("isAdReady", {pos}) == "true") {
                ++positionsFilledLater;
                break;
            }
        }
    }
    // Without this check the test would also pass if no position had started empty.
    ASSERT_GT(positionsEmptyAtFirst, 0);
    EXPECT_EQ(positionsFilledLater, positionsEmptyAtFirst);
}

// On Linux /dev/full can be opened, but writes to it fail with "no space left". The five failed
// appends must leave the count at 0 and log a single line, or a full disk would flood the log.
TEST(AnalyticsLogFailureTest, AFullDiskIsReportedOnceNotPerEvent) {
    testkit::LogCapture log;
    AnalyticsLog full("/dev/full", false);
    for (int i = 0; i < 5; ++i)
        full.Append(i, "self_Start", {{"level", "1"}});
    EXPECT_EQ(full.linesWritten(), 0);
    EXPECT_EQ(log.Count("analytics: cannot append to /dev/full"), 1);
}

// Walks the queue through its rules in turn: order, posting during delivery, missing receivers,
// the limit on the number of messages and the limit on the size of one.
TEST(HostMessagesTest, DeliveredInOrderAtDeliverUnheardOnesDroppedWithALine) {
    HostMessages::Reset();
    testkit::LogCapture log;
    std::vector<std::string> got;
    HostMessages::SetReceiver("A", "M", [&](const std::string& s) {
        got.push_back(s);
        HostMessages::Post("A", "M", "later");  // waits for the next delivery
    });
    HostMessages::Post("A", "M", "1");
    HostMessages::Post("B", "M", "x");
    HostMessages::Post("A", "M", "2");
    EXPECT_TRUE(got.empty());
    // The message to B.M is dropped and not counted, so three posted messages give 2.
    EXPECT_EQ(HostMessages::Deliver(), 2);
    EXPECT_EQ(got, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(log.Contains("host message to B.M: nobody listens; dropped"));
    // These are the two "later" messages posted by the receiver. If Deliver also handled what
    // arrives while it runs, this receiver would keep it busy for ever.
    EXPECT_EQ(HostMessages::Pending(), 2u);
    HostMessages::Reset();
    for (int i = 0; i < 1100; ++i)
        HostMessages::Post("A", "M", "flood");
    // The queue holds 1024 messages at most, so 76 of the 1100 are dropped, with one log line for
    // all of them.
    EXPECT_EQ(HostMessages::Pending(), 1024u);
    EXPECT_EQ(log.Count("host messages dropped"), 1);
    HostMessages::Reset();
    // One huge message is dropped at the door, not queued.
    HostMessages::Post("ADManager", "VideoCallBack", "double_mfzs#0#" + std::string(10 << 20, '7') + "#s#a#v#t");
    EXPECT_EQ(HostMessages::Pending(), 0u);
    // The size counts the whole text: 14 characters in front, 10485760 digits and 8 characters
    // behind make 10485782.
    EXPECT_TRUE(log.Contains("host message to ADManager.VideoCallBack dropped: 10485782 bytes"));
    HostMessages::Reset();
}

TEST(AnalyticsLineTest, TimeEventAttributesInThatOrderAndValidTextForStrayBytes) {
    // The line is compared as text, not parsed, because the order of the keys and the closing
    // newline are part of the format.
    EXPECT_EQ(AnalyticsLog::FormatLine(1.25, "self_Start", {{"level", "7"}, {"start", "1"}}),
              "{\"time\":1.25,\"event\":\"self_Start\",\"attributes\":{\"level\":\"7\",\"start\":\"1\"}}\n");
    // The byte 0xFF never occurs in valid UTF-8, so it has to be replaced for the line to stay
    // readable as JSON. The "b" is a separate literal because the hex escape would otherwise take
    // it in as another digit.
    const std::string line = AnalyticsLog::FormatLine(0, "e", {{"k", std::string("a\xff") + "b"}});
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the letters on both sides
    // must survive.
    EXPECT_NE(line.find("a\xEF\xBF\xBD" "b"), std::string::npos) << line;
}

}  // namespace
}  // namespace drapa::host
