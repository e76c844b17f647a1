// Tests of the drapa: trail sampling and lookup, placement and gap closing, adding, cutting, slots,
// gates, losing, release order, input and the road clamp.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/SimplePool.h"
#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/ColumnTrail.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaController.h"
#include "game/player/DrapaPositioner.h"
#include "game/player/DrapaResizer.h"
#include "game/player/HeadBehaviour.h"
#include "game/player/InputPanel.h"
#include "game/player/PickupBallBehaviour.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerServices.h"
#include "tests/game/player/DrapaFixture.h"
#include "tests/testkit/TestWorld.h"

namespace drapa {
namespace {

// The trail is exercised on its own first, as a plain list of points with distances, because ball
// placement reads positions from it. The fixture tests then build a drapa with MakeDrapa and step
// the test world, since columns and balls are looked up after at least one frame. From there they
// call column and drapa methods directly and compare offsets, counts and positions, with a level
// manager added where playing, losing or invincibility matters. The release force, swipe and road
// clamp tests need no world and check plain calls with fixed numbers.
TEST(ColumnTrailTest, LookupFollowsSegmentsAndStopsAtTheEnd) {
    ColumnTrail t;
    t.PushFront({0, 0, -100}, 0);
    t.PushFront({0, 0, 0}, 100);
    t.PushFront({0, 0, 2}, 2);  // newest: [2, 0, -100], magnitudes [0, 2, 100]
    struct Case {
        float offset;
        float expectZ;
    };
    // Offset 52 uses up the first segment of 2 and then 50 of the next 100, which gives index 1.5
    // and z = -50. Offset 500 lies past the end and stops at 0.99 of the last segment, so z = -99
    // and not -100.
    for (Case c : {Case{0, 2}, Case{1, 1}, Case{2, 0}, Case{52, -50}, Case{500, -99}}) {
        // Lookups continue from a cursor, so each case starts it again at the front to stay
        // independent of the case before.
        t.ResetCursor();
        glm::vec3 p;
        ASSERT_TRUE(t.GetPositionForFloatingIndex(t.GetFloatingIndexForOffset(c.offset), p)) << c.offset;
        EXPECT_NEAR(p.z, c.expectZ, 1e-3f) << "offset " << c.offset;
    }
    // In front of the cursor the loop does not run: index 0, the column's own position.
    t.ResetCursor();
    // This call is made for its side effect: it moves the cursor past the first segment, so the
    // smaller offset asked for next lies in front of it.
    t.GetFloatingIndexForOffset(52);
    EXPECT_EQ(t.GetFloatingIndexForOffset(1), 0.0f);
}

TEST(ColumnTrailTest, RingKeepsOrderAcrossGrowthAndTrim) {
    ColumnTrail t;
    for (int i = 0; i < 3000; ++i)
        t.PushFront({0, 0, float(i)}, 1.0f);
    // Trimming takes the oldest points. Of z = 0 to 2999 the values 1000 to 2999 stay, so index
    // 1999 holds 1000.
    for (int i = 0; i < 1000; ++i)
        t.PopBack();
    ASSERT_EQ(t.size(), 2000u);
    EXPECT_EQ(t.Position(0).z, 2999.0f);
    EXPECT_EQ(t.Position(1999).z, 1000.0f);
    // The distance given to a push describes the step from the previous front and is kept with
    // that older point. The newest point therefore has 0 although 1 was passed.
    EXPECT_EQ(t.Magnitude(0), 0.0f);
    EXPECT_EQ(t.Magnitude(5), 1.0f);
}

class DrapaTest : public DrapaFixture {};

// Offsets along the trail start 0.7 apart and must have opened to a real distance of 1.4 two
// frames later. The level is not playing, so this has to work without the drapa moving.
TEST_F(DrapaTest, StartingBallsSettle14ApartWithinTwoFramesWhileNotPlaying) {
    MakeLevelManager(false);
    DrapaBehaviour* d = MakeDrapa(1, 5);
    test_.Step();
    ColumnBehaviour* c = d->ColumnAt(0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->BallCount(), 5);
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(c->BallAt(i)->CurrentOffset - c->BallAt(i - 1)->CurrentOffset, 0.7f, 1e-4f)
            << "on creation";
    test_.Step(2);
    for (int i = 1; i < 5; ++i) {
        // Neighbours are compared by world z, front minus back, so a wrong order would show up as
        // a negative gap.
        const float gap =
            c->BallAt(i - 1)->transform()->position().z - c->BallAt(i)->transform()->position().z;
        EXPECT_NEAR(gap, 1.4f, 1e-3f) << "ball " << i;
    }
}

TEST_F(DrapaTest, HeadsDetectCollisionsContinuouslySpeculativeOnAndroid) {
    struct Case {
        engine::RuntimePlatform platform;
        engine::CollisionDetectionMode mode;
    };
    for (Case c : {Case{engine::RuntimePlatform::Desktop, engine::CollisionDetectionMode::Continuous},
                   Case{engine::RuntimePlatform::Android, engine::CollisionDetectionMode::ContinuousSpeculative}}) {
        // The platform must be set before HeadBehaviour is added: the mode is read straight
        // afterwards, with no frame in between.
        engine::Application::SetPlatform(c.platform);
        engine::GameObject* head = engine::GameObject::Create("Head");
        auto* rb = head->AddComponent<engine::Rigidbody>();
        head->AddComponent<HeadBehaviour>();
        EXPECT_EQ(rb->collisionDetectionMode(), c.mode);
    }
    // The platform is global to the process, so it goes back to Desktop for the tests that follow.
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
}

TEST_F(DrapaTest, TinyHeadMovesAddNoTrailPoints) {
    DrapaBehaviour* d = MakeDrapa(1, 3);
    test_.Step();
    ColumnBehaviour* c = d->ColumnAt(0);
    HeadBehaviour* h = c->Head.Get();
    const size_t before = c->Trail.size();
    // A move of 0.05 is still too small for a new point, and 0.06 is enough. Both moves are
    // measured from the trail's own front point, so they do not add up to 0.11.
    h->transform()->SetPosition(c->Trail.Position(0) + glm::vec3(0, 0, 0.05f));
    c->UpdatePositions();
    EXPECT_EQ(c->Trail.size(), before);
    h->transform()->SetPosition(c->Trail.Position(0) + glm::vec3(0, 0, 0.06f));
    c->UpdatePositions();
    EXPECT_EQ(c->Trail.size(), before + 1);
}

// The level manager starts out not playing, which selects the slide at constant speed; StartLevel
// later switches to the delayed closing. The order of the two halves matters, because each expects
// the other rule to be off.
TEST_F(DrapaTest, FrontDeathSlidesAtDieSpeedAndGapClosesAfterDelay) {
    LevelManager* lm = MakeLevelManager(false);
    DrapaBehaviour* d = MakeDrapa(1, 4);
    test_.Step(3);
    ColumnBehaviour* c = d->ColumnAt(0);
    // The pointer is taken before the death because the indices shift: once the front is gone,
    // this ball is the one at index 0.
    BallBehaviour* second = c->BallAt(1);
    c->BallAt(0)->DestroyBall(true);
    ASSERT_NEAR(second->CurrentOffset, 1.4f, 1e-3f) << "keeps its offset";
    test_.Step(1, 0.02f);  // its target becomes the front's place this frame
    const float start = second->CurrentOffset;
    // Not playing: the drapa cannot move, the new front slides forward at 10 units per second.
    test_.Step(1, 0.02f);
    EXPECT_NEAR(second->CurrentOffset, start - 10.0f * 0.02f, 1e-3f);
    // At 0.2 a frame, ten frames could cover 2.0, more than the 1.4 the ball began with. The exact
    // 0 shows that the slide is cut off at the target and does not overshoot.
    test_.Step(10, 0.02f);
    EXPECT_EQ(second->CurrentOffset, 0.0f) << "stops at its place";

    // While moving, the gap holds for 0.5 s and then closes by 30 % a frame.
    lm->StartLevel();
    BallBehaviour* third = c->BallAt(1);
    third->CurrentOffset = 5.0f;
    // The delay counts from this time stamp, so it is set by hand to start the 0.5 s now. Twenty
    // frames of 0.02 s reach 0.4 s and the gap holds; ten more reach 0.6 s and it has begun to
    // close.
    c->timeLastPieceDied = engine::Time::time();
    test_.Step(20, 0.02f);
    EXPECT_NEAR(third->CurrentOffset, 5.0f, 1e-4f) << "held during the delay";
    test_.Step(10, 0.02f);
    EXPECT_LT(third->CurrentOffset, 5.0f);
}

TEST_F(DrapaTest, AddBallsStartEightBehindAndOffsetsBeyondTrailEnd) {
    DrapaBehaviour* d = MakeDrapa(1, 5);
    test_.Step();
    ColumnBehaviour* c = d->ColumnAt(0);
    // The offsets are read right after the call, before a frame can pull the new balls towards
    // their targets.
    c->AddBalls(3);
    ASSERT_EQ(c->BallCount(), 8);
    for (int i = 5; i < 8; ++i)
        EXPECT_NEAR(c->BallAt(i)->CurrentOffset - c->BallAt(i)->TargetOffset, 8.0f, 1e-4f);
    // An offset far beyond the recorded trail does not fail. It gives the point at 0.99 between
    // the last two trail points, the same rule as in the trail lookup test.
    const glm::vec3 end = c->GetPositionForOffset(10000.0f);
    const glm::vec3 a = c->Trail.Position(c->Trail.size() - 2), b = c->Trail.Position(c->Trail.size() - 1);
    EXPECT_NEAR(glm::distance(end, glm::mix(a, b, 0.99f)), 0.0f, 1e-3f);
}

// Three columns with slots 1.4 wide sit at local x = -1.4, 0 and 1.4, so the group stays centred
// on its parent whichever column was created first.
TEST_F(DrapaTest, StartingColumnsAlternateInsertAppendWithCentredSlots) {
    DrapaBehaviour* d = MakeDrapa(3, 2);
    test_.Step();
    ASSERT_EQ(d->ColumnCount(), 3);
    // Created first, second, third: middle, right, left.

    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d->ColumnAt(i)->transform()->localPosition().x, -1.4f + 1.4f * i, 1e-4f);
}

TEST_F(DrapaTest, CutAtFrontLeavesAtOnceAndBallsVanishAtTheCutPoint) {
    LevelManager* lm = MakeLevelManager(true);
    DrapaBehaviour* d = MakeDrapa(2, 4);
    test_.Step(2);
    // A Ref turns false once the column is destroyed, which the loop below relies on. A raw
    // pointer would dangle there.
    engine::Ref<ColumnBehaviour> c(d->ColumnAt(0));
    c->DestroyColumnAtHeadPosition();
    EXPECT_EQ(d->ColumnCount(), 1) << "out of the drapa at once";
    EXPECT_EQ(c->BallCount(), 4) << "balls remain until they reach the cut point";
    // One by one as each reaches the cut point; the column ends with its last ball.
    int last = 4;
    bool oneAtATime = true;
    // The limit of 120 frames ends the test with a failure if the column stays alive, instead of
    // looping for ever.
    for (int frame = 0; frame < 120 && c; ++frame) {
        test_.Step();
        // The column may be destroyed inside the step, so it is tested again before it is read,
        // and a vanished column counts as zero balls. Going from 1 to 0 then still passes as a
        // single loss.
        const int now = c ? c->BallCount() : 0;
        if (last - now > 1) oneAtATime = false;
        last = now;
    }
    EXPECT_FALSE(c) << "the column ends when its last ball is gone";
    EXPECT_TRUE(oneAtATime);
    EXPECT_TRUE(lm->IsPlaying()) << "the other column keeps the level going";
}

TEST_F(DrapaTest, WidthGateRemovesLeftOnEvenRightOnOdd) {
    for (int width : {4, 3}) {
        DrapaBehaviour* d = MakeDrapa(width, 2);
        test_.Step();
        // Both outer columns are remembered before the gate acts, because afterwards only a
        // comparison of pointers tells which side was removed.
        ColumnBehaviour* left = d->ColumnAt(0);
        ColumnBehaviour* right = d->ColumnAt(width - 1);
        d->AddColumns(-1);
        ASSERT_EQ(d->ColumnCount(), width - 1);
        if (width % 2 == 0)
            EXPECT_NE(d->ColumnAt(0), left) << width;
        else
            EXPECT_NE(d->ColumnAt(width - 2), right) << width;
        // The level is destroyed and a frame is run, so that the drapa of width 3 does not share
        // the world with the one of width 4.
        engine::Destroy(level_);
        test_.Step();
    }
}

TEST_F(DrapaTest, NegativeLengthGateSoundsUnlessInvincibleAndChangesNothing) {
    LevelManager* lm = MakeLevelManager(true);
    std::vector<std::string> sounds;
    PlayerServices::playSound = [&](const std::string& s, float) { sounds.push_back(s); };
    DrapaBehaviour* d = MakeDrapa(2, 3);
    test_.Step();
    d->AddLength(-5);
    EXPECT_EQ(d->GetBallsCount(), 6);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], "NegativeGate");
    // Invincibility silences the sound, so the count must stay at one after the second negative
    // gate.
    lm->Invincible = true;
    d->AddLength(-5);
    EXPECT_EQ(sounds.size(), 1u);
    // The length is added per column: 2 more balls in each of 2 columns take 6 to 10.
    d->AddLength(2);
    EXPECT_EQ(d->GetBallsCount(), 10);
}

TEST_F(DrapaTest, LosingLastColumnLosesUnlessFinishSwitchedItOff) {
    for (bool finish : {false, true}) {
        // Each round needs its own level manager, so the registered singletons are cleared before
        // a new one is made.
        SingletonRegistry::ResetAll();
        LevelManager* lm = MakeLevelManager(true);
        DrapaBehaviour* d = MakeDrapa(1, 2);
        test_.Step();
        // The switch has to come before the balls are removed, because losing is decided when the
        // last column empties.
        if (finish) d->DontLoseWhenBallsEnd();
        d->ColumnAt(0)->RemoveBalls(2);
        test_.Step();
        EXPECT_EQ(lm->IsLost(), !finish) << finish;
        engine::Destroy(level_);
        engine::Destroy(lm->gameObject());
        test_.Step();
    }
}

TEST_F(DrapaTest, ReleaseBallsTakesRowsFrontToBack) {
    DrapaBehaviour* d = MakeDrapa(3, 4);
    test_.Step();
    // Five balls from three columns are the whole first row and two of the second. The checks
    // below still find them under their old indices: right after the call they are marked as
    // released but have not left their columns.
    BallList got = d->ReleaseBalls(5, {0, 0, 1}, false, 0.0f);
    ASSERT_EQ(got.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(got[size_t(i)], d->ColumnAt(i)->BallAt(0));
    EXPECT_EQ(got[3], d->ColumnAt(0)->BallAt(1));
    EXPECT_EQ(got[4], d->ColumnAt(1)->BallAt(1));
    for (BallBehaviour* b : got)
        EXPECT_TRUE(b->isBeingReleasedAtPosition);
}

TEST(ReleaseForceTest, BigDrapasThrowFar) {
    // The forward force is 20 plus 25 x count / 500 and stops at 45. A count of 600 has reached
    // the cap, while a count of 1 gives 20.05. The remaining arguments are fixed, which makes the
    // result exact.
    const glm::vec3 farF = BallBehaviour::RandomReleaseForce(600, 0.5f, 0.5f, 0, 0);
    EXPECT_EQ(farF, glm::vec3(0, 20, 45));
    const glm::vec3 nearF = BallBehaviour::RandomReleaseForce(1, 0.5f, 0.5f, 0, 0);
    EXPECT_NEAR(nearF.z, 20.0f + 25.0f / 500.0f, 1e-4f);
}

TEST(InputPanelTest, SwipeNeverTapsAndShortPressTaps) {
    InputPanel panel;
    int taps = 0, rights = 0;
    panel.OnTap.Add([&](glm::vec2) { ++taps; });
    panel.OnSwipeRight.Add([&] { ++rights; });
    panel.OnPointerDown({1, 1});
    // A drift of 0.05 on each axis still counts as holding still, so releasing gives a tap.
    panel.PanelUpdate({1.05f, 1.05f});
    panel.OnPointerUp({1.05f, 1.05f});
    EXPECT_EQ(taps, 1);
    panel.OnPointerDown({1, 1});
    // The press has moved 0.2 and then 0.4 to the right. The first long move may raise the swipe,
    // the second must not raise another, and the release must not add a tap.
    panel.PanelUpdate({1.2f, 1});
    panel.PanelUpdate({1.4f, 1});
    panel.OnPointerUp({1.4f, 1});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(rights, 1) << "one swipe per press";
}

TEST(RoadClampTest, AsymmetricRangeAndTooWideSitsAtZero) {
    struct Case {
        int n;
        float r, w, min, max;
    };
    // One column on a road of 10 may go from 0.7 - 5 = -4.3 to 5 - 1.4 = 3.6. Ten columns would
    // take 14 units, more than the road has, so both ends become 0.
    for (Case c : {Case{1, 1.4f, 10, 0.7f - 5, 5 - 1.4f}, Case{10, 1.4f, 10, 0, 0}}) {
        auto range = DrapaController::GetRoadRange(c.n, c.r, c.w);
        EXPECT_NEAR(range.min, c.min, 1e-4f);
        EXPECT_NEAR(range.max, c.max, 1e-4f);
    }
}

TEST_F(DrapaTest, InputIsClampedPerEventAndEdgeStopsTurning) {
    DrapaBehaviour* d = MakeDrapa(1, 2);
    test_.Step();
    DrapaController* c = d->drapaController.Get();
    // A single event of 5 adds no more than 0.1 to the stored input.
    c->OnInputMove({5.0f, 0});
    EXPECT_FLOAT_EQ(c->inputAccum.x, 0.1f);
    d->transform()->SetPosition({100, 0, 0});
    // Input to the right is still pending here, so a drapa that keeps facing straight ahead does
    // so because of the road edge and not for lack of input.
    c->inputAccum = {0.1f, 0};
    c->Move(0.02f);
    EXPECT_NEAR(d->transform()->forward().x, 0.0f, 1e-4f) << "clamped: no turn";
}

TEST_F(DrapaTest, PickupTouchedTwiceAddsOneBall) {
    DrapaBehaviour* d = MakeDrapa(1, 2);
    test_.Step();
    auto* pickup = engine::GameObject::Create("Pickup")->AddComponent<PickupBallBehaviour>();
    engine::GameObject* toucher = d->ColumnAt(0)->BallAt(0)->gameObject();
    // Both touches arrive with no frame in between, so the pickup itself has to remember that it
    // was taken.
    pickup->OnTriggerEnter(toucher);
    pickup->OnTriggerEnter(toucher);
    EXPECT_EQ(d->GetBallsCount(), 3);
}

}  // namespace
}  // namespace drapa
