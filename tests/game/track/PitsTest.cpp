// Pits and pit stops: the roll, filling exactly, a count topped up past the balls that fell in (the
// label held to the need), a drapa that empties itself into the pit and loses once, invincibility,
// a release trigger alone, and the pit stop with each ad choice and with no ad service.
#include <gtest/gtest.h>

#include "engine/motion/SplinePath.h"
#include "engine/motion/TweenSystem.h"
#include "game/player/DrapaForcedFollower.h"
#include "game/player/ObstacleHits.h"
#include "game/track/PitBehaviour.h"
#include "game/track/PitStopAds.h"
#include "game/track/PitStopStart.h"
#include "game/track/ReleaseTriggerBehaviour.h"
#include "tests/game/track/TrackFixture.h"

namespace drapa {
namespace {

using engine::GameObject;
// Length of one Step() in seconds; the loops below add it up, so their t is simulated time.
constexpr float kFrame = testkit::TestWorld::kFrame;

// The lid's slide is a tween: the tweens run in the frame loop, as in the game.
class PitTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        test_.loop().AddSystem(&tweens_);
    }
    // The tween runner is static and outlasts this test's loop, so it is taken out of the loop
    // first. The ad hooks are cleared because the pit stop test installs lambdas that capture its
    // own locals by reference.
    void TearDown() override {
        test_.loop().RemoveSystem(&tweens_);
        PitStopAds::Reset();
        TrackFixture::TearDown();
    }
    static inline engine::TweenSystem tweens_;
    // What MakePit built. With withPit false, pit and label stay null and only the trigger is set.
    struct Pit {
        PitBehaviour* pit = nullptr;
        ReleaseTriggerBehaviour* trigger = nullptr;
        engine::TextLabel* label = nullptr;
    };
    // Builds a pit piece under an inactive root, so that the components wake with their fields
    // already wired, then runs one frame. Without a pit the trigger's pit pointer is null, which
    // is the release-only case.
    Pit MakePit(bool withPit = true) {
        Pit p;
        GameObject* root = GameObject::Create("PitPiece");
        root->SetActive(false);
        if (withPit) {
            GameObject* go = GameObject::Create("Pit", root->transform());
            p.pit = go->AddComponent<PitBehaviour>();
            p.label = GameObject::Create("Count", go->transform())->AddComponent<engine::TextLabel>();
            p.pit->countRepresenter = p.label;
            GameObject* cut = GameObject::Create("CutOff", go->transform());
            // The cut-off lies at height -2 and Drop() puts balls at -5, so a dropped ball is
            // clearly past it.
            cut->transform()->SetPosition({0, -2, 0});
            p.pit->CutOffPoint = cut->transform();
            p.pit->top = GameObject::Create("Lid", go->transform())->transform();
        }
        p.trigger = GameObject::Create("Release", root->transform())->AddComponent<ReleaseTriggerBehaviour>();
        p.trigger->pit = p.pit;
        root->SetActive(true);
        test_.Step();
        return p;
    }
    // Drops the first n balls of `released` below the pit's cut-off, as falling would.
    static void Drop(const BallList& released, size_t n) {
        // Called every frame, often before n balls are loose, so the loop also stops at the end of
        // the list.
        for (size_t i = 0; i < n && i < released.size(); ++i)
            released[i]->transform()->SetPosition({0, -5, 0});
    }
    // Every ball that has left its column so far.
    BallList Loose(const std::vector<BallBehaviour*>& all) {
        // A ball counts as loose when it is still active but no longer has a column. `all` has to
        // be collected before the release, because the columns can't be asked for balls that have
        // left them.
        BallList out;
        for (BallBehaviour* b : all)
            if (b->gameObject()->activeSelf() && !b->ColumnBehaviour) out.push_back(b);
        return out;
    }
    // Snapshot of raw pointers, column by column. Take it before the trigger fires: it walks the
    // live columns only.
    static std::vector<BallBehaviour*> AllBalls(DrapaBehaviour* d) {
        std::vector<BallBehaviour*> out;
        for (auto& c : d->LiveColumns())
            for (auto& b : c->Balls)
                out.push_back(b.Get());
        return out;
    }
};

TEST_F(PitTest, RollIsAShareOfTheDrapaScaledByDifficultyAndZeroWhileInvincible) {
    MakeLevel(4, 10);  // 40 balls
    Pit p = MakePit();
    // 12 and 24 are 30% and 60% of the 40 balls. The roll is random, so it is repeated 200 times,
    // and each time the pit must be told the same number the trigger will release.
    for (int k = 0; k < 200; ++k) {
        p.trigger->OnSnakeIsClose();
        EXPECT_GE(p.trigger->Amount, 12);
        EXPECT_LE(p.trigger->Amount, 24);
        EXPECT_EQ(p.pit->GetMaxCount(), p.trigger->Amount);
    }
    test_.Step();
    EXPECT_EQ(p.label->text, PitBehaviour::CountText(0, p.trigger->Amount));
    // Equal bounds take the chance out of the roll. 40 x 0.01 is less than half a ball, yet 1 is
    // expected, so a tiny share must not round away to nothing.
    p.trigger->min = p.trigger->max = 0.01f;  // 0.4 balls
    PreLoader::DifficultyConfig.UseDifficulty = true;
    p.trigger->OnSnakeIsClose();
    EXPECT_EQ(p.trigger->Amount, 1);
    // Invincibility wins over that minimum of one ball: the same bounds now give 0.
    lm_->Invincible = true;
    p.trigger->OnSnakeIsClose();
    EXPECT_EQ(p.trigger->Amount, 0);
    EXPECT_EQ(PitBehaviour::CountText(35, 30), "30/30") << "never more than needed";
    EXPECT_EQ(PitBehaviour::CountText(-3, 30), "0/30");
}

TEST_F(PitTest, FillsExactlyOrIsToppedUpThenClosesAndTheDrapaDrivesOn) {
    struct Case {
        int width, length, needed;
        size_t fallIn;
    };
    // 40 balls, 20 needed, all 20 fall in; 40 balls, 30 needed, only 22 fall in (topped up to 30).
    for (Case c : {Case{4, 10, 20, 20}, Case{4, 10, 30, 22}}) {
        // Each case builds its own managers, so the singletons registered by the previous one are
        // dropped first.
        SingletonRegistry::ResetAll();
        DrapaBehaviour* d = MakeLevel(c.width, c.length);
        const auto all = AllBalls(d);
        Pit p = MakePit();
        p.trigger->OnSnakeIsClose();
        // Replaces the random roll with the case's number. The trigger and the pit each hold their
        // own copy, and both must be set: one is what gets released, the other what the pit waits
        // for.
        p.trigger->Amount = c.needed;
        p.pit->SetMaxCount(c.needed);
        // The hit total is shared between cases; starting from zero lets it be compared with this
        // case's need alone. A second trigger entry that acted would push it past that number.
        ObstacleHits::Reset();
        p.trigger->OnTriggerEnter(Center());
        p.trigger->OnTriggerEnter(Center());  // acts once
        // The balls leave their columns as they reach the head's position; a few frames let them go.
        float t = 0.0f;
        for (; t < 1.0f; t += kFrame) {
            test_.Step();
            Drop(Loose(all), c.fallIn);
        }
        EXPECT_FALSE(d->CanMove()) << "stopped while the pit fills";
        EXPECT_EQ(ObstacleHits::total, c.needed);
        // Watch ends at 5 s of physics steps (or once every released ball is in).
        while (!p.pit->IsFinished() && t < 10.0f) {
            test_.Step();
            t += kFrame;
            EXPECT_LE(p.pit->currentCount, c.needed);
            EXPECT_EQ(p.label->text, PitBehaviour::CountText(p.pit->currentCount, c.needed));
        }
        EXPECT_TRUE(p.pit->IsFinished());
        EXPECT_EQ(p.pit->currentCount, c.needed);
        EXPECT_EQ(p.label->text, std::to_string(c.needed) + "/" + std::to_string(c.needed));
        EXPECT_EQ(p.pit->top->localPosition(), p.pit->targetTopPosition) << "the lid is shut";
        EXPECT_TRUE(d->CanMove()) << "the drapa drives on over the lid";
        // The drapa pays exactly the need, however many balls fell in: 40 - 30 = 10 remain in the
        // second case, although only 22 were dropped.
        EXPECT_EQ(d->GetBallsCount(), c.width * c.length - c.needed);
        // With 22 of 30 in, the missing 8 may be added only once the watch has run out, so the
        // finish must come later than kWatchSeconds. With 20 of 20 there is nothing to wait for
        // and it must come early.
        if (c.fallIn < size_t(c.needed)) {
            EXPECT_GT(t, PitBehaviour::kWatchSeconds) << "missed balls are made up after the watch";
        } else {
            EXPECT_LT(t, 3.0f) << "lid at 0.6 s after the watch, about 1.2 s in all";
        }
        // Clears the level and its managers and runs a frame before the next case builds its own.
        // The object from Center() is kept and serves both cases.
        engine::Destroy(level_);
        engine::Destroy(lm_->gameObject());
        engine::Destroy(lc_->gameObject());
        test_.Step();
    }
}

TEST_F(PitTest, ADrapaWithNoMoreBallsThanThePitNeedsEmptiesItselfAndLosesOnce) {
    DrapaBehaviour* d = MakeLevel(4, 5);  // 20 balls
    const auto all = AllBalls(d);
    Pit p = MakePit();
    // The need equals the whole drapa, 4 x 5 = 20 balls, which is the boundary between paying and
    // losing.
    p.pit->SetMaxCount(20);
    p.trigger->Amount = 20;
    int losses = 0;
    lm_->OnLevelLose.Add([&] { ++losses; });
    p.trigger->OnTriggerEnter(Center());
    // Eight seconds run past the 5 s watch, so a late completion or a second loss would still be
    // caught.
    for (float t = 0.0f; t < 8.0f; t += kFrame) {
        test_.Step();
        Drop(Loose(all), all.size());
    }
    EXPECT_TRUE(lm_->IsLost());
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(p.pit->IsFinished()) << "a pit that swallowed the drapa never completes";
}

TEST_F(PitTest, InvinciblePitTakesNothingAndTheDrapaResumes) {
    DrapaBehaviour* d = MakeLevel(3, 4);
    Pit p = MakePit();
    // Must come before OnSnakeIsClose, since the need is decided there.
    lm_->ActInvinible();
    p.trigger->OnSnakeIsClose();
    EXPECT_EQ(p.pit->GetMaxCount(), 0);
    p.trigger->OnTriggerEnter(Center());
    float t = 0.0f;
    test_.Step();
    EXPECT_FALSE(d->CanMove());
    // Counts from the frame after the stop was seen. Even a pit that needs nothing holds the drapa
    // for about 1.2 s; the cap only keeps a drapa that stays stopped from hanging the test.
    while (!d->CanMove() && t < 5.0f) {
        test_.Step();
        t += kFrame;
    }
    EXPECT_NEAR(t, 1.2f, 0.15f);
    EXPECT_EQ(d->GetBallsCount(), 12);
}

TEST_F(PitTest, ReleaseTriggerAloneThrowsBallsOffAndTheDrapaMovesOn) {
    DrapaBehaviour* d = MakeLevel(4, 5);
    // No pit, so the trigger keeps the Amount set here and nothing reports a fill; the drapa has
    // to start again without it. 20 - 6 = 14 balls stay.
    Pit p = MakePit(false);
    p.trigger->Amount = 6;
    ObstacleHits::Reset();
    p.trigger->OnTriggerEnter(Center());
    test_.Step(2);
    EXPECT_FALSE(d->CanMove());
    float t = 0.0f;
    while (!d->CanMove() && t < 5.0f) {
        test_.Step();
        t += kFrame;
    }
    EXPECT_TRUE(d->CanMove()) << "no pit to wait for: it moves on";
    EXPECT_EQ(d->GetBallsCount(), 14);
    EXPECT_EQ(ObstacleHits::total, 6);
}

TEST_F(PitTest, PitStopTakesTheLaneAfterTheAdTheSettingsAskFor) {
    // Which ad the stop is expected to show; the fake service records it in `shown`.
    enum class Ad { None, Interstitial, Video };
    struct Case {
        bool useFS, useRV;
        bool service;      // an ad service is there and ready
        bool watched;      // the video was watched to the end
        Ad shown;
        bool attached;
    };
    const Case cases[] = {
        {true, false, true, true, Ad::Interstitial, true},
        {false, true, true, true, Ad::Video, true},
        {false, true, true, false, Ad::Video, false},  // skipped: stays on the road
        {true, true, false, true, Ad::None, true},     // no ad service: the lane without an ad
        {false, false, true, true, Ad::None, true},
    };
    for (const Case& c : cases) {
        SingletonRegistry::ResetAll();
        // Removes the hooks of the previous case. The case without a service depends on this, as
        // it installs none of its own.
        PitStopAds::Reset();
        PreLoader::PitStopConfig.UseFS = c.useFS;
        PreLoader::PitStopConfig.UseRV = c.useRV;
        DrapaBehaviour* d = MakeLevel(2, 3);
        auto* follower = d->gameObject()->AddComponent<DrapaForcedFollower>();
        d->drapaForcedFollower = follower;
        Ad shown = Ad::None;
        // The fake service stores the completion callbacks instead of calling them, so the test
        // decides when the ad ends and can look at the paused state in between.
        std::function<void()> finishInterstitial;
        std::function<void(bool)> finishVideo;
        if (c.service) {
            PitStopAds::isInterstitialAvailable = [] { return true; };
            PitStopAds::isRewardedVideoAvailable = [] { return true; };
            PitStopAds::showInterstitial = [&](std::function<void()> done, bool, const std::string& type) {
                EXPECT_EQ(type, "Pit_Stop_FS");
                shown = Ad::Interstitial;
                finishInterstitial = std::move(done);
            };
            PitStopAds::showRewardedVideo = [&](std::function<void(bool)> done, const std::string& type) {
                EXPECT_EQ(type, "Pit_Stop_RV");
                shown = Ad::Video;
                finishVideo = std::move(done);
            };
        }
        GameObject* go = GameObject::Create("PitStop");
        // Inactive while it is wired, because the sign checked below is switched when the object
        // becomes active.
        go->SetActive(false);
        auto* start = go->AddComponent<PitStopStart>();
        start->StartVisuals = GameObject::Create("Sign", go->transform());
        start->VideoVisuals = GameObject::Create("Video", go->transform());
        auto* lane = GameObject::Create("Lane", go->transform())->AddComponent<engine::SplinePath>();
        lane->SetPoints({{0, 0, 0}, {5, 0, 10}, {0, 0, 20}}, false);
        start->_splineComputer = lane;
        go->SetActive(true);
        // The video sign follows the settings alone: it is also expected when ads are on but no
        // service exists.
        EXPECT_EQ(start->VideoVisuals->activeSelf(), c.useFS || c.useRV);
        GameObject* head = GameObject::Create("Head");
        head->SetLayer(PlayerLayers::Layer("PlayerHead"));
        start->OnTriggerEnter(head);
        start->OnTriggerEnter(head);  // once
        EXPECT_FALSE(start->StartVisuals->activeSelf());
        EXPECT_EQ(shown, c.shown);
        if (shown != Ad::None) {
            // Ten frames pass with the ad still open, to show that the pause doesn't end by
            // itself.
            test_.Step(10);
            EXPECT_FALSE(d->CanMove()) << "paused until the ad is over";
            EXPECT_FALSE(follower->StartMovement);
            if (shown == Ad::Interstitial) finishInterstitial();
            if (shown == Ad::Video) finishVideo(c.watched);
        }
        EXPECT_TRUE(d->CanMove());
        // The drapa drives on in every case, but a skipped video leaves the follower idle and
        // without the lane's spline.
        EXPECT_EQ(follower->StartMovement, c.attached);
        EXPECT_EQ(follower->ForcedSpline.Get() == lane, c.attached);
        engine::Destroy(level_);
        engine::Destroy(lm_->gameObject());
        engine::Destroy(lc_->gameObject());
        engine::Destroy(go);
        engine::Destroy(head);
        test_.Step();
    }
}

}  // namespace
}  // namespace drapa
