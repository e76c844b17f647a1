// Hit feedback: which hits burst, how hard the camera shakes, and how a wall wearing down ball by
// ball is spaced out instead of shaking and sounding every frame.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/player/HitFeedback.h"

using namespace drapa;

namespace {

struct Recorder {
    std::vector<int> bursts;
    std::vector<HitShake> shakes;
    std::vector<std::string> sounds, haptics;
    HitFeedback Make() {
        HitFeedbackOutputs out;
        out.burst = [this](const glm::vec3&, int pieces) { bursts.push_back(pieces); };
        out.shake = [this](HitShake s) { shakes.push_back(s); };
        out.sound = [this](const std::string& s) { sounds.push_back(s); };
        out.haptic = [this](const std::string& h) { haptics.push_back(h); };
        return HitFeedback(std::move(out));
    }
};

TEST(HitFeedbackTest, EachKindOfHitGetsItsBurstShakeAndSound) {
    struct Case {
        ObstacleHitKind kind;
        int balls;
        int pieces;  // 0: no feedback at all
        HitShake shake;
    } cases[] = {
        {ObstacleHitKind::Cut, 1, 6, HitShake::Light},
        {ObstacleHitKind::Cut, 4, 12, HitShake::Medium},
        {ObstacleHitKind::Cut, 40, HitFeedback::kMaxBurstPieces, HitShake::Heavy},
        {ObstacleHitKind::Worn, 1, 6, HitShake::Light},
        {ObstacleHitKind::WallBroken, 0, HitFeedback::kMaxBurstPieces, HitShake::Heavy},
        {ObstacleHitKind::Cut, 0, 0, HitShake::Light},
        {ObstacleHitKind::Pit, 12, 0, HitShake::Light},
        {ObstacleHitKind::Released, 5, 0, HitShake::Light},
        {ObstacleHitKind::GivenBack, 5, 0, HitShake::Light},
    };
    for (const Case& c : cases) {
        Recorder r;
        HitFeedback feedback = r.Make();
        feedback.OnHit(c.kind, c.balls, {1, 0.5f, 20}, 3.0f);
        SCOPED_TRACE(static_cast<int>(c.kind) * 1000 + c.balls);
        if (c.pieces == 0) {
            EXPECT_TRUE(r.bursts.empty() && r.shakes.empty() && r.sounds.empty() && r.haptics.empty());
            continue;
        }
        EXPECT_EQ(r.bursts, std::vector<int>{c.pieces});
        EXPECT_EQ(r.shakes, std::vector<HitShake>{c.shake});
        EXPECT_EQ(r.sounds, std::vector<std::string>{"HitBadObstacle"});
        EXPECT_EQ(r.haptics.size(), 1u);
    }
}

TEST(HitFeedbackTest, AWallWearingDownBurstsEveryBallButShakesAndSoundsSpacedOut) {
    Recorder r;
    HitFeedback feedback = r.Make();
    // Three balls a frame for one second at 60 frames a second.
    for (int frame = 0; frame < 60; ++frame)
        for (int ball = 0; ball < 3; ++ball)
            feedback.OnHit(ObstacleHitKind::Worn, 1, {0, 0, 0}, frame / 60.0f);
    EXPECT_EQ(r.bursts.size(), 180u);
    EXPECT_EQ(r.shakes.size(), 4u) << "one per cooldown of a quarter second";
    EXPECT_GE(r.sounds.size(), 10u);
    EXPECT_LE(r.sounds.size(), 13u);
}

TEST(HitFeedbackTest, AStrongerHitShakesInsideTheCooldownAWeakerOneWaits) {
    Recorder r;
    HitFeedback feedback = r.Make();
    feedback.OnHit(ObstacleHitKind::Cut, 1, {0, 0, 0}, 1.0f);
    feedback.OnHit(ObstacleHitKind::Cut, 15, {0, 0, 0}, 1.05f);  // a whole column right after
    feedback.OnHit(ObstacleHitKind::Cut, 1, {0, 0, 0}, 1.1f);
    EXPECT_EQ(r.shakes, (std::vector<HitShake>{HitShake::Light, HitShake::Heavy}));
    // A new level restarts game time: earlier times than the last shake do not silence it.
    feedback.OnHit(ObstacleHitKind::Cut, 1, {0, 0, 0}, 0.0f);
    EXPECT_EQ(r.shakes.size(), 3u);
}

TEST(HitFeedbackTest, HitsAtNonFinitePositionsAreIgnored) {
    Recorder r;
    HitFeedback feedback = r.Make();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    feedback.OnHit(ObstacleHitKind::Cut, 3, {nan, 0, 0}, 1.0f);
    EXPECT_TRUE(r.bursts.empty());
    EXPECT_TRUE(r.shakes.empty());
}

}  // namespace
