// Every rewarded-video offer on the screens, each with every outcome the host can report: watched
// (granted), cut short by the player (refused), failed, and gone between offering and tapping (not
// ready). Only a granted video gives anything, and no outcome leaves the player without a way on.
#include <functional>
#include <string>

#include "GameFixture.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/meta/CoinsManager.h"
#include "game/ui/PlayingPanel.h"
#include "game/ui/ScreenObjects.h"
#include "game/ui/StartOfferLinks.h"
#include "game/ui/WinPanel.h"
#include "platform/OrboManager.h"

namespace drapa::app {
namespace {

enum class Outcome { Granted, Refused, Failed, NotReady };

const char* Name(Outcome o) {
    switch (o) {
        case Outcome::Granted: return "granted";
        case Outcome::Refused: return "refused";
        case Outcome::Failed: return "failed";
        case Outcome::NotReady: return "not ready";
    }
    return "?";
}

class RewardFlows : public GameFixture {
protected:
    struct Flow {
        const char* name;
        const char* position;
        const char* button;                // the offer's label
        std::function<void()> bringOffer;  // the offer is on screen afterwards
        std::function<long long()> measure;  // what the reward raises
        long long reward;                  // by how much when granted
        const char* wayOn;                 // a button that must be there after a lost video
    };

    void Run(const Flow& f, Outcome o) {
        SCOPED_TRACE(std::string(f.name) + " " + Name(o));
        AppOptions opts;
        if (o == Outcome::Failed)
            opts.ads = AdsFile(std::string(R"({"positions": {")") + f.position + R"(": {"failure": 1}}})");
        Boot(opts);
        FreeSkinLink::GetPreSelected = [] { return PreSelectedSkin{"星空", nullptr}; };
        FreeSkinLink::UnlockAndWear = [this] {
            ++unlocked;
            return true;
        };
        f.bringOffer();
        ASSERT_TRUE(StepUntil([&] { return HasButton(f.button); }, 180)) << "the offer is not on screen";
        const long long before = f.measure();
        if (o == Outcome::NotReady) app->host().SetLoaded(f.position, false);
        int results = 0;
        bool granted = false;
        const engine::ListenerId id = OrboManager::OnRewardVideoResult.Add([&](const std::string&, bool ok) {
            ++results;
            granted = ok;
        });
        ASSERT_TRUE(Tap(f.button));
        if (o == Outcome::Refused) {
            ASSERT_TRUE(app->host().showing()) << "the video plays";
            Seconds(0.5f);
            SkipAd();
        }
        WatchAd();
        Frames(3);
        OrboManager::OnRewardVideoResult.Remove(id);
        EXPECT_EQ(results, 1);
        EXPECT_EQ(granted, o == Outcome::Granted);
        EXPECT_EQ(f.measure() - before, o == Outcome::Granted ? f.reward : 0);
        if (o != Outcome::Granted) {
            EXPECT_TRUE(StepUntil([&] { return HasButton(f.wayOn); }, 180)) << "no way on after the video";
            if (o != Outcome::Refused) {
                EXPECT_TRUE(ScreenShows(o == Outcome::NotReady ? OrboManager::kNoVideo : OrboManager::kVideoFailed));
            }
        }
        app.reset();
    }
    // A text on screen now (the floating message).
    static bool ScreenShows(const std::string& text) {
        for (engine::ui::Text* t : engine::World::Current().FindObjectsOfType<engine::ui::Text>())
            if (t->isActiveAndEnabled() && t->text == text) return true;
        return false;
    }
    // Plays into level `to` from the one before (a won level), back on the start screen.
    void PlayInto(int to) {
        LevelManager& lm = Levels();
        lm.SetLevel(to - 1);
        TouchRoad();
        Win();
        Seconds(2.5f);
        ASSERT_TRUE(Tap("继续"));
        ASSERT_TRUE(ReachStart());
        WatchAd();
    }
    long long Diamonds() { return CoinsManager::Instance()->Diamonds(); }
    int unlocked = 0;
};

TEST_F(RewardFlows, EveryOfferWithEveryOutcome) {
    const Flow flows[] = {
        {"more balls", "dj_mfzs", "+ ", [] {}, [] { return (long long)Drapa()->ColumnCount(); }, 4, "设置"},
        {"extra balls", "gift_mfzs", "免费领取", [this] { PlayInto(8); },
         [] { return (long long)Drapa()->GetBallsCount(); }, 100, "免费领取"},
        {"free skin", "skin_mfzs", "免费解锁", [this] { PlayInto(10); }, [this] { return (long long)unlocked; }, 1,
         "免费解锁"},
        {"invincibility", "upgrade_dj_mfzs", "无敌", [this] { TouchRoad(); },
         [] { return (long long)Levels().Invincible; }, 1, "无敌"},
        {"tripled diamonds", "double_mfzs", "三倍",
         [this] {
             TouchRoad();
             CoinsManager::Instance()->SetCurLvDiamonds(7);
             Win();
         },
         [this] { return Diamonds(); }, 21, "继续"},
    };
    for (const Flow& f : flows)
        for (Outcome o : {Outcome::Granted, Outcome::Refused, Outcome::Failed, Outcome::NotReady})
            Run(f, o);
}

TEST_F(RewardFlows, TakingTheExtraBallsHidesTheMoreBallsButton) {
    Boot();
    PlayInto(8);
    ASSERT_TRUE(Tap("免费领取"));
    WatchAd();
    Frames(5);
    EXPECT_FALSE(IsShown(Panel<StartPanel>()->extraBallPanel)) << "the popup closes on its reward";
    EXPECT_FALSE(HasButton("+ ")) << "the more-balls button goes with it";
}

TEST_F(RewardFlows, InvincibilityBoughtTwiceRestartsItsTenSecondsAndEndsOnce) {
    Boot();
    TouchRoad();
    int ends = 0;
    // Invincibility ends through DisActInvinible; count the transitions from on to off.
    bool was = false;
    auto watch = [&] {
        const bool now = Levels().Invincible;
        if (was && !now) ++ends;
        was = now;
    };
    ASSERT_TRUE(Tap("无敌"));
    WatchAd();
    watch();
    ASSERT_TRUE(Levels().Invincible);
    for (int i = 0; i < 5 * 60; ++i) Frames(1), watch();
    ASSERT_TRUE(Tap("无敌"));
    for (int i = 0; i < 2 * 60 + 10; ++i) Frames(1), watch();  // the second video plays 2 s
    ASSERT_TRUE(Levels().Invincible);
    for (int i = 0; i < 9 * 60; ++i) Frames(1), watch();
    EXPECT_TRUE(Levels().Invincible) << "the second video restarted the countdown at 10 s";
    for (int i = 0; i < 2 * 60; ++i) Frames(1), watch();
    EXPECT_FALSE(Levels().Invincible);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(HasButton("无敌")) << "the button goes when its time is up";
}

}  // namespace
}  // namespace drapa::app
