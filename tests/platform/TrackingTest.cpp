// Level tracking through the facade, the design events from the log, and the analytics file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/flow/LevelController.h"
#include "game/generation/DifficultyConfig.h"
#include "game/track/PitStopAds.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

// Checks what reaches the analytics: level events sent through LevelController's hooks, design
// events made from logged errors, and the lines that AnalyticsLog leaves on disk. The in-process
// tests read the host's recent events, where Last finds the newest one of a name, or null; its
// pointer leads into the host's own list, so it is read before further events are sent. The file
// test runs the writer in a child process and kills it, because only a real kill shows what
// survives.
const host::DesktopHost::Event* Last(const host::DesktopHost& h, const std::string& name) {
    const host::DesktopHost::Event* found = nullptr;
    for (const auto& e : h.recentEvents())
        if (e.name == name) found = &e;
    return found;
}

struct LevelCase {
    const char* name;
    float seconds;
    bool won;
    // Whole seconds as text, at most "500".
    const char* time;
    // "0" stands for a win and "1" for a loss.
    const char* result;
    const char* tracking;
};

class LevelTrackingTest : public PlatformFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTrackingTest, StartAndEndReachTheHostWithTimeCappedAt500) {
    const LevelCase& c = GetParam();
    // Fills the static callbacks of LevelController that the test calls below; they are emptied
    // again at the end.
    InstallPlatformHooks();
    // The duration has to come from the difference of two times: after a 42 second level the clock
    // stands near 45.3, and the report must still say 42.
    tw.Step(SecondsToFrames(3.3f));  // the level starts at a game time with a fraction
    LevelController::reportGameStarted("7");
    EXPECT_TRUE(OrboManager::FightToMianView);
    const auto* start = Last(*desktop, "self_Start");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->attributes, (host::Attributes{{"level", "7"}, {"start", "1"}}));
    ASSERT_TRUE(Last(*desktop, "startLevel"));
    EXPECT_EQ(Last(*desktop, "startLevel")->attributes.at("level"), "7");
    // Large frames keep long levels cheap: 720 seconds take 2880 steps. 0.25 is exact in binary,
    // so the division gives a whole number of frames.
    tw.Step(int(c.seconds / 0.25f), 0.25f);
    LevelController::reportGameFinished(c.won, 1234, "7");
    const auto* end = Last(*desktop, "self_InGame");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->attributes, (host::Attributes{{"level", "7"}, {"time", c.time}, {"result", c.result}}));
    ASSERT_TRUE(Last(*desktop, c.tracking));
    EXPECT_EQ(Last(*desktop, c.tracking)->attributes, (host::Attributes{{"level", "7"}, {"text", ""}}));
    // These callbacks and sources are static, and left in place they would act in whatever test
    // runs next.
    LevelController::reportGameStarted = {};
    LevelController::reportGameFinished = {};
    DifficultyConfig::WinRateSource = {};
    PitStopAds::Reset();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTrackingTest,
                         ::testing::Values(LevelCase{"won_in_42s", 42.0f, true, "42", "0", "finishLevel"},
                                           LevelCase{"lost_in_9s", 9.0f, false, "9", "1", "failLevel"},
                                           LevelCase{"twelve_minutes", 720.0f, true, "500", "0", "finishLevel"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformFixture, LoggedErrorsAndExceptionsBecomeDesignEventsOthersDoNot) {
    engine::Log::Info("just saying");
    engine::Log::Warning("careful");
    engine::Log::Error("Routine stopped by an exception: boom");
    engine::Log::Error("level.json: broken");
    // Four lines were logged, but only the two errors count; information and warnings send
    // nothing.
    ASSERT_EQ(desktop->CountEvents("design_event"), 2);
    std::vector<std::string> ids;
    for (const auto& e : desktop->recentEvents())
        if (e.name == "design_event") ids.push_back(e.attributes.at("design"));
    // The wording decides the kind: an error that tells of an exception becomes "Exception",
    // another one "Error", in the order they were logged.
    EXPECT_EQ(ids, (std::vector<std::string>{"Exception", "Error"}));
}

// The fixture has already created the manager and run a frame, so the event is there before the
// body starts.
TEST_F(PlatformFixture, CreatingTheManagerSendsAppLoadingShowOnce) {
    EXPECT_EQ(desktop->CountEvents("app_loading_show"), 1);
    EXPECT_EQ(OrboManager::Instance(), manager);
    EXPECT_TRUE(tw.log.Contains("GA>>>初始化"));
}

TEST(AnalyticsLogTest, EveryLineOfAKilledRunReadsAsJson) {
    const auto dir = std::filesystem::temp_directory_path() / ("drapa-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "analytics.jsonl").string();
    std::filesystem::remove(path);
    // A child writes events until it is killed mid-run.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block: its loop has no end, so it cannot fall through into the
    // parent's checks.
    if (child == 0) {
        host::AnalyticsLog log(path, false);
        // The counter is also the level, so line i of the file must carry level i. The note holds
        // quotes and a newline, which would break the one-line format if they were not escaped.
        for (int i = 0;; ++i)
            log.Append(i * 0.5, "self_Start", {{"level", std::to_string(i)}, {"note", "中文 \"quoted\"\n"}});
    }
    // Let it write a while.
    for (int i = 0; i < 200; ++i) {
        // The error_code overload is used because the child may not have created the file yet. The
        // wait ends at 200000 bytes, or after 200 sleeps of 5 ms, about one second.
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size > 200000) break;
        ::usleep(5000);
    }
    ::kill(child, SIGKILL);
    // Waiting for the child also ensures that it has stopped writing before the file is read.
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream in(path);
    std::string line;
    int torn = 0;
    std::vector<std::string> all;
    // getline also returns a last piece without a newline, so a torn line is seen and not lost.
    while (std::getline(in, line))
        all.push_back(line);
    ASSERT_GT(all.size(), 10u);
    for (size_t i = 0; i < all.size(); ++i) {
        // The false turns exceptions off; a line that does not parse comes back as discarded.
        const auto j = nlohmann::json::parse(all[i], nullptr, false);
        if (j.is_discarded()) {
            ++torn;
            EXPECT_EQ(i, all.size() - 1) << "only the line in flight may be torn";
            continue;
        }
        EXPECT_EQ(j.at("event"), "self_Start");
        EXPECT_EQ(j.at("attributes").at("level"), std::to_string(i));
    }
    EXPECT_LE(torn, 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace drapa
