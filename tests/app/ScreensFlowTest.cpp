// The screens frame every level: the start screen waits for the touch, the playing screen hands over
// to the win or lose screen, whose buttons complete the level and bring the start screen back for
// the next one. Played through the whole headless game with a finger on the screen's buttons.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Text.h"
#include "game/meta/CoinsManager.h"
#include "game/ui/LosePanel.h"
#include "game/ui/PlayingPanel.h"
#include "game/ui/WinPanel.h"

namespace drapa::app {
namespace {

class ScreensFlow : public GameFixture {
protected:
    // One line per level event, with which screens are open at that moment.
    void Record() {
        LevelManager& lm = Levels();
        auto note = [this](const char* what) {
            std::string s = what;
            if (IsOpen<StartPanel>()) s += "+start";
            if (IsOpen<PlayingPanel>()) s += "+playing";
            if (IsOpen<WinPanel>()) s += "+win";
            if (IsOpen<LosePanel>()) s += "+lose";
            events.push_back(s);
        };
        lm.OnLevelInit.Add([note] { note("init"); });
        lm.OnLevelStart.Add([note] { note("start"); });
        lm.OnLevelWin.Add([note] { note("won"); });
        lm.OnLevelLose.Add([note] { note("lost"); });
        lm.OnLevelComplete.Add([note] { note("complete"); });
    }
    std::vector<std::string> events;
};

TEST_F(ScreensFlow, EachScreenOpensAndClosesInTheLevelLoopsOrder) {
    Boot();
    EXPECT_TRUE(IsOpen<StartPanel>());
    EXPECT_FALSE(IsOpen<PlayingPanel>());
    EXPECT_EQ(Levels().Level(), 1);
    Record();

    TouchRoad();
    EXPECT_TRUE(Levels().IsPlaying());
    EXPECT_FALSE(IsOpen<StartPanel>());
    EXPECT_TRUE(IsOpen<PlayingPanel>());

    Win();
    EXPECT_FALSE(IsOpen<PlayingPanel>());
    EXPECT_TRUE(IsOpen<WinPanel>());
    Seconds(2.5f);  // continue shows 2 s after the video offer
    ASSERT_TRUE(Tap("继续"));
    EXPECT_FALSE(IsOpen<WinPanel>());
    EXPECT_EQ(Levels().Level(), 2);
    ASSERT_TRUE(ReachStart());

    TouchRoad();
    Lose();
    EXPECT_TRUE(IsOpen<LosePanel>());
    ASSERT_TRUE(Tap("再来一次"));
    EXPECT_EQ(Levels().Level(), 2) << "a lost level is played again";
    ASSERT_TRUE(ReachStart());

    const std::vector<std::string> expected = {
        "start+playing",  // the playing screen is open before the level starts
        "won+playing",    // the playing screen hears the win and hands over
        "complete",       // the win screen closed before the level completes
        "init",           // the next level is built, then the start screen opens over it
        "start+playing", "lost+playing", "complete", "init",
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(app->host().CountEvents("app_home_show"), 1) << "the home screen is reported once per run";
}

TEST_F(ScreensFlow, TheStartScreenNeverOpensTwiceForOneLevel) {
    Boot();
    TouchRoad();
    ASSERT_TRUE(Levels().IsPlaying());
    testkit::LogCapture log;
    engine::ui::PanelManager::Open<StartPanel>();
    Frames(2);
    EXPECT_FALSE(IsOpen<StartPanel>());
    EXPECT_TRUE(log.Contains("the level is under way"));
    // A second touch on the road while playing is steering, not a start.
    const int starts = [&] {
        int n = 0;
        Levels().OnLevelStart.Add([&n] { ++n; });
        TouchRoad();
        return n;
    }();
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(IsOpen<PlayingPanel>());
}

TEST_F(ScreensFlow, OfflineTheTouchWaitsBehindTheGuard) {
    AppOptions o;
    o.offline = true;
    const std::string config = dataDir + "/remote.json";
    std::ofstream(config) << R"({"FlightModeConfig": {"AllowedGames": 0}})";  // the guard from the first game
    o.remoteConfig = config;
    Boot(o);
    TouchRoad();
    Seconds(1.0f);
    EXPECT_TRUE(Levels().IsNotPlaying());
    EXPECT_TRUE(IsOpen<StartPanel>()) << "the start screen stays for the next touch";
    EXPECT_FALSE(IsOpen<PlayingPanel>());
}

TEST_F(ScreensFlow, ContinuePaysTheLevelsDiamondsOnceAndTheVideoThreeTimes) {
    struct Case {
        const char* name;
        bool video;
        const char* ads;  // policy for double_mfzs
        int paid;
    };
    const Case cases[] = {
        {"continue", false, R"({})", 7},
        {"video granted", true, R"({})", 21},
        {"video failed", true, R"({"positions": {"double_mfzs": {"failure": 1}}})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppOptions o;
        o.ads = AdsFile(c.ads);
        Boot(o);
        TouchRoad();
        CoinsManager::Instance()->SetCurLvDiamonds(7);
        const int before = CoinsManager::Instance()->Diamonds();
        Win();
        Seconds(1.0f);
        ASSERT_TRUE(HasButton("三倍")) << "the tripled-diamonds video is offered when ready";
        EXPECT_FALSE(HasButton("继续")) << "continue waits 2 s behind the video offer";
        if (c.video) {
            ASSERT_TRUE(Tap("三倍"));
            EXPECT_FALSE(HasButton("三倍"));
            EXPECT_FALSE(HasButton("继续")) << "no button while the video plays";
            WatchAd();
            Frames(5);
            if (c.paid == 0) {
                EXPECT_TRUE(IsOpen<WinPanel>());
                EXPECT_TRUE(HasButton("三倍") && HasButton("继续")) << "a failed video gives both buttons back";
            }
        } else {
            Seconds(1.5f);
            ASSERT_TRUE(Tap("继续"));
        }
        EXPECT_EQ(CoinsManager::Instance()->Diamonds() - before, c.paid);
        app.reset();
    }
}

TEST_F(ScreensFlow, TheLevelsDiamondsCountUpOnTheWinScreen) {
    Boot();
    TouchRoad();
    CoinsManager::Instance()->SetCurLvDiamonds(40);
    Win();
    engine::ui::Text* label = Panel<WinPanel>()->curDiamondText.Get();
    ASSERT_NE(label, nullptr);
    std::vector<int> seen;
    for (int i = 0; i < 90; ++i) {
        const int v = std::stoi(label->text);
        if (seen.empty() || seen.back() != v) seen.push_back(v);
        Frames(1);
    }
    ASSERT_GE(seen.size(), 3u) << "it counts, not jumps";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 40);
}

TEST_F(ScreensFlow, ResultInterstitialsFollowTheChannel) {
    struct Case {
        const char* channel;
        bool won;
        const char* shown;
        const char* never;
    };
    const Case cases[] = {
        {"normal", true, "game_win", "extra_win"},
        {"normal", false, "game_fail", "extra_fail"},
        {"oppo", true, "extra_win", "game_win"},
        {"oppo", false, "extra_fail", "game_fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + (c.won ? " won" : " lost"));
        AppOptions o;
        o.channel = c.channel;
        Boot(o);
        testkit::LogCapture log;
        TouchRoad();
        if (c.won) {
            Win();
            WatchAd();
            ASSERT_TRUE(Tap("继续"));
        } else {
            Lose();
            WatchAd();
            ASSERT_TRUE(Tap("再来一次"));
        }
        WatchAd();
        EXPECT_EQ(log.Count(std::string("OpenAd : ") + c.shown), 1);
        EXPECT_EQ(log.Count(std::string("OpenAd : ") + c.never), 0);
        app.reset();
    }
}

TEST_F(ScreensFlow, WithoutTheVideoOnlyContinueShowsAtOnce) {
    AppOptions o;
    o.ads = AdsFile(R"({"positions": {"double_mfzs": {"fill": 0}}})");
    Boot(o);
    TouchRoad();
    Win();
    Frames(20);
    EXPECT_TRUE(HasButton("继续"));
    EXPECT_FALSE(HasButton("三倍"));
}

}  // namespace
}  // namespace drapa::app
