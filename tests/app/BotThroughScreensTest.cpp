// The bot plays three levels through the real screens, tapping their buttons: with every video
// granted the wallet and the drapa grow by exactly the offers' amounts, with every video failing
// nothing is granted and no screen keeps it from the next level.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/Bot.h"
#include "game/meta/CoinsManager.h"
#include "game/ui/WinPanel.h"

namespace drapa::app {
namespace {

class BotThroughScreens : public GameFixture {
protected:
    struct LevelRecord {
        int columnsBuilt = 0, ballsBuilt = 0;      // as the level was generated
        int columnsStarted = 0, ballsStarted = 0;  // as it started
        int startLength = 0;
        int levelDiamonds = 0;                     // what the win screen counted
        long long totalAtWin = 0, bank = 0;        // the diamond total at the win, what continuing added
    };

    // Plays `levels` levels with the bot taking every video; returns its output.
    std::string Play(const std::string& ads, int levels) {
        AppOptions o;
        o.bot = true;
        o.levels = levels;
        o.botVideos = "always";
        o.botUpgrades = false;  // only the offers move the wallet and the drapa here
        o.seed = 3;
        o.ads = AdsFile(ads);
        ::testing::internal::CaptureStdout();
        Boot(o);
        diamondsAtBoot = CoinsManager::Instance()->Diamonds();
        LevelManager& lm = Levels();
        // The first level was built before these listeners: its numbers are read now.
        records.push_back({});
        records.back().columnsBuilt = Drapa()->ColumnCount();
        records.back().ballsBuilt = Drapa()->GetBallsCount();
        lm.OnLevelGenerated.Add([this] {
            records.push_back({});
            records.back().columnsBuilt = Drapa()->ColumnCount();
            records.back().ballsBuilt = Drapa()->GetBallsCount();
        });
        lm.OnLevelStart.Add([this] {
            records.back().columnsStarted = Drapa()->ColumnCount();
            records.back().ballsStarted = Drapa()->GetBallsCount();
            records.back().startLength = Drapa()->StartLength;
        });
        lm.OnLevelWin.Add([this] { records.back().totalAtWin = CoinsManager::Instance()->Diamonds(); });
        lm.OnLevelComplete.Add([this] {
            // The win screen has paid the level's diamonds in by now (a lost level pays nothing).
            if (WinPanel* w = Panel<WinPanel>()) records.back().levelDiamonds = w->addDiamonds;
            records.back().bank = CoinsManager::Instance()->Diamonds() - records.back().totalAtWin;
        });
        for (int i = 0; i < 60 * 60 * 20 && !app->quit(); i += 600)
            Frames(600);
        status = app->bot()->exitStatus();
        diamondsAtEnd = CoinsManager::Instance()->Diamonds();
        return ::testing::internal::GetCapturedStdout();
    }
    static std::vector<std::pair<int, int>> Videos(const std::string& out) {
        std::vector<std::pair<int, int>> v;
        const std::regex line(R"(level \d+ template="[^"]*" result=(won|lost) .* videos=(\d+)/(\d+))");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
            v.push_back({std::stoi((*it)[2]), std::stoi((*it)[3])});
        return v;
    }

    std::vector<LevelRecord> records;
    int status = -1;
    long long diamondsAtBoot = 0, diamondsAtEnd = 0;
};

TEST_F(BotThroughScreens, EveryVideoGrantedGrowsEverythingByTheOffersAmounts) {
    const std::string out = Play("{}", 3);
    EXPECT_EQ(status, 0) << out;
    const auto videos = Videos(out);
    ASSERT_EQ(videos.size(), 3u) << out;
    for (const auto& [taken, granted] : videos) {
        EXPECT_GT(taken, 0);
        EXPECT_EQ(granted, taken) << "every video taken was granted";
    }
    ASSERT_GE(records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const LevelRecord& r = records[i];
        const int addedColumns = r.columnsStarted - r.columnsBuilt;
        const int addedBalls = r.ballsStarted - r.ballsBuilt;
        // The more-balls button's four columns, or at level 3 the extra-balls popup's 100 (which
        // takes the button away).
        const bool fourColumns = addedColumns == 4 && addedBalls == 4 * r.startLength;
        const bool hundredBalls = addedColumns == 0 && addedBalls == 100;
        EXPECT_TRUE(fourColumns || hundredBalls) << addedColumns << " columns, " << addedBalls << " balls";
        EXPECT_GT(r.levelDiamonds, 0) << "the finish paid diamonds";
        EXPECT_EQ(r.bank, 3LL * r.levelDiamonds) << "every win screen's video triples";
    }
}

TEST_F(BotThroughScreens, EveryVideoFailingGrantsNothingAndNoScreenIsStuck) {
    const std::string out = Play(R"({"default": {"failure": 1}})", 3);
    EXPECT_EQ(status, 0) << out;
    const auto videos = Videos(out);
    ASSERT_EQ(videos.size(), 3u) << out;
    for (const auto& [taken, granted] : videos) {
        EXPECT_GT(taken, 0) << "offers were taken";
        EXPECT_EQ(granted, 0);
    }
    for (size_t i = 0; i < 3 && i < records.size(); ++i) {
        EXPECT_EQ(records[i].columnsStarted, records[i].columnsBuilt);
        EXPECT_EQ(records[i].ballsStarted, records[i].ballsBuilt);
        EXPECT_EQ(records[i].bank, records[i].levelDiamonds) << "continue pays them once";
    }
}

}  // namespace
}  // namespace drapa::app
