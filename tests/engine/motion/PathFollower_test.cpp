// Tests for PathFollower: runs timed by duration or speed, and the clamp, loop and ping-pong ends.
#include "engine/motion/PathFollower.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The middle point sits at a quarter of the length, so the two pieces are uneven. Halfway must
// come out at half the length; going by point count it would be a quarter.
SplineCurve MakeLine(float length) {
    SplineCurve path;
    path.SetPositions({{0, 0, 0}, {0, 0, length * 0.25f}, {0, 0, length}}, false);
    return path;
}

TEST(PathFollowerTest, DurationRunsAnyPathInTheSameTime) {
    for (float length : {6.0f, 60.0f, 300.0f}) {
        SCOPED_TRACE(length);
        const SplineCurve path = MakeLine(length);
        PathFollower follower;
        follower.SetDuration(3.0);
        int ends = 0;
        for (int step = 0; step < 200; ++step) {  // 4 s of 0.02 s steps
            if (follower.Advance(path, 0.02) == FollowEvent::ReachedEnd) ++ends;
            // Step 74 is the 75th advance, 1.5 s into the 3 s run.
            if (step == 74) {
                EXPECT_NEAR(follower.GetPercent(), 0.5, 1e-9);
                EXPECT_NEAR(follower.Sample(path).position.z, length * 0.5f, length * 1e-4f);
            }
        }
        // The run ends after about 150 steps and the follower then stops, so the remaining steps
        // return no further end event.
        EXPECT_EQ(ends, 1);
        EXPECT_DOUBLE_EQ(follower.GetPercent(), 1.0);
        EXPECT_FALSE(follower.IsFollowing());
    }
}

TEST(PathFollowerTest, SpeedCoversUnitsPerSecond) {
    const SplineCurve path = MakeLine(60.0f);
    PathFollower follower;
    follower.SetSpeed(15.0);
    for (int i = 0; i < 100; ++i)
        follower.Advance(path, 0.02);
    EXPECT_NEAR(follower.GetDistance(path), 30.0, 1e-6);
    follower.SetDistance(path, 45.0);
    EXPECT_NEAR(follower.GetPercent(), 0.75, 1e-9);
}

TEST(PathFollowerTest, EndRules) {
    const SplineCurve path = MakeLine(10.0f);
    struct Case {
        FollowWrap wrap;
        double speed;
        double start;
        double dt;
        FollowEvent event;
        double percent;
        int direction;
        bool following;
    };
    // On 10 units, 5 units a second for 1 s adds 0.5. Loop keeps the fraction: 0.9 + 0.5 = 1.4
    // gives 0.4. PingPong mirrors it: 1.4 gives 0.6, heading back. In the last row 0.9 + 1.5 = 2.4
    // touches the end, then the start, and stands at 0.4 going forward; the event names the last
    // end touched. Direction is the ping-pong leg, so a negative speed leaves it at 1.
    const Case cases[] = {
        {FollowWrap::Clamp, 5.0, 0.9, 1.0, FollowEvent::ReachedEnd, 1.0, 1, false},
        {FollowWrap::Clamp, -5.0, 0.1, 1.0, FollowEvent::ReachedStart, 0.0, 1, false},
        {FollowWrap::Clamp, 5.0, 0.1, 1.0, FollowEvent::None, 0.6, 1, true},
        {FollowWrap::Loop, 5.0, 0.9, 1.0, FollowEvent::ReachedEnd, 0.4, 1, true},
        {FollowWrap::Loop, -5.0, 0.1, 1.0, FollowEvent::ReachedStart, 0.6, 1, true},
        {FollowWrap::PingPong, 5.0, 0.9, 1.0, FollowEvent::ReachedEnd, 0.6, -1, true},
        {FollowWrap::PingPong, 15.0, 0.9, 1.0, FollowEvent::ReachedStart, 0.4, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap) * 100 + c.speed);
        PathFollower follower;
        follower.SetWrap(c.wrap);
        follower.SetSpeed(c.speed);
        follower.SetPercent(c.start);
        EXPECT_EQ(follower.Advance(path, c.dt), c.event);
        EXPECT_NEAR(follower.GetPercent(), c.percent, 1e-6);
        EXPECT_EQ(follower.GetDirection(), c.direction);
        EXPECT_EQ(follower.IsFollowing(), c.following);
    }
}

TEST(PathFollowerTest, StoppedOrZeroStepDoesNotMove) {
    const SplineCurve path = MakeLine(10.0f);
    PathFollower follower;
    follower.SetSpeed(5.0);
    follower.SetPercent(0.2);
    follower.SetFollowing(false);
    EXPECT_EQ(follower.Advance(path, 1.0), FollowEvent::None);
    follower.SetFollowing(true);
    EXPECT_EQ(follower.Advance(path, 0.0), FollowEvent::None);
    // Negative time is ignored; running backwards takes a negative speed.
    EXPECT_EQ(follower.Advance(path, -1.0), FollowEvent::None);
    EXPECT_DOUBLE_EQ(follower.GetPercent(), 0.2);
    // An empty path has no length to cover at a speed.
    const SplineCurve empty;
    EXPECT_EQ(follower.Advance(empty, 1.0), FollowEvent::None);
    // A zero duration lands at the end in one step.
    follower.SetDuration(0.0);
    // The duration takes over from the speed set earlier: at 5 units a second this step would
    // cover only 0.1 of the 10 units.
    EXPECT_EQ(follower.Advance(path, 0.02), FollowEvent::ReachedEnd);
}

}  // namespace
}  // namespace engine
