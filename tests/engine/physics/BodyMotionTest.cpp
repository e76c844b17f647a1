// Rigid-body motion on the physics server: force modes, continuous detection against a thin wall,
// kinematic bodies pushing dynamic ones, frozen axes, stale ids and the fixed-step accumulator.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestUtil.h"
#include "testkit/TestWorld.h"

namespace physics_test {
namespace {

// Sets up small scenes on a real physics server, advances them in fixed steps and compares
// positions, velocities and events with numbers worked out by hand. Rows such as this one feed the
// parameterised tests, whose bodies build the same scene for each row and change only the mode or
// constraint under test. Each test owns its ServerFixture, so no body, gravity setting or leftover
// time carries over to another.
struct ForceCase {
    const char* name;
    ForceMode mode;
    // Selects both the call and the reading: AddTorque with angular velocity about Y, or AddForce
    // with linear velocity along X.
    bool torque;
    float expected;  // along the axis after one step
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// Mass 2, radius 0.5 (inertia 0.4 m r^2 = 0.2), a push of 10 along X (or a twist of 1 about Y), one
// 0.02 s step without gravity or damping.
TEST_P(ForceModes, ChangeVelocityByTheModesRule) {
    const ForceCase& c = GetParam();
    ServerFixture f;
    f.server.SetGravity({0, 0, 0});
    BodyDesc b;
    b.mass = 2.0f;
    b.angularDamping = 0.0f;
    const BodyId body = f.server.CreateBody(b);
    ShapeDesc d;
    d.geometry = ShapeGeometry::Sphere(0.5f);
    // The attached sphere gives the body the inertia that the torque rows depend on.
    f.server.CreateShape(d, body);
    if (c.torque) {
        f.server.AddTorque(body, {0, 1, 0}, c.mode);
    } else {
        f.server.AddForce(body, {10, 0, 0}, c.mode);
    }
    f.StepOnce();
    const float got = c.torque ? f.server.GetAngularVelocity(body).y : f.server.GetLinearVelocity(body).x;
    // The tolerance is relative for expected values above 1 and a flat 0.001 below that.
    EXPECT_NEAR(got, c.expected, 1e-3f * std::max(1.0f, c.expected));
    // Forces last one step only.
    f.StepOnce();
    const float after = c.torque ? f.server.GetAngularVelocity(body).y : f.server.GetLinearVelocity(body).x;
    EXPECT_NEAR(after, c.expected, 1e-3f * std::max(1.0f, c.expected));
}

// With mass 2, inertia 0.2 and a 0.02 s step, Force gives 10 · 0.02 / 2 = 0.1, Acceleration drops
// the mass for 0.2, Impulse drops the time for 10 / 2 = 5, and VelocityChange drops both for 10.
// The torque rows do the same with a twist of 1: 1 · 0.02 / 0.2 = 0.1, then 0.02, 5 and 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, 0.1f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, 0.2f},
                      ForceCase{"Impulse", ForceMode::Impulse, false, 5.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 10.0f},
                      ForceCase{"TorqueForce", ForceMode::Force, true, 0.1f},
                      ForceCase{"TorqueAcceleration", ForceMode::Acceleration, true, 0.02f},
                      ForceCase{"TorqueImpulse", ForceMode::Impulse, true, 5.0f},
                      ForceCase{"TorqueVelocityChange", ForceMode::VelocityChange, true, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct DetectionCase {
    const char* name;
    CollisionDetectionMode mode;
    bool stopsAtWall;
};

class FastMover : public ::testing::TestWithParam<DetectionCase> {};

// A 0.25 m ball at 150 m/s moves 3 m per step; the wall is 0.1 m thick.
TEST_P(FastMover, ContinuousDetectionDoesNotTunnelThroughAThinWall) {
    const DetectionCase& c = GetParam();
    ServerFixture f;
    f.server.SetGravity({0, 0, 0});
    const ShapeId wall = f.StaticBox({0, 0, 0}, {3, 3, 0.05f});
    BodyDesc b;
    // Without detection the centre goes from -2 to 1 to 4. It overlaps the wall only within 0.3 of
    // zero, so no step ends in contact and a discrete check has nothing to find.
    b.position = {0, 0, -2.0f};
    b.linearVelocity = {0, 0, 150.0f};
    b.collisionDetection = c.mode;
    const BodyId body = f.server.CreateBody(b);
    ShapeDesc d;
    d.geometry = ShapeGeometry::Sphere(0.25f);
    const ShapeId ball = f.server.CreateShape(d, body);

    bool touched = false;
    for (int k = 0; k < 10; ++k) {
        // Contacts are read after every step because a pair's Begin belongs to a single step.
        f.StepOnce();
        for (const ContactEvent& e : f.Between(wall, ball))
            touched |= e.phase == ContactPhase::Begin;
    }
    const float z = f.server.GetBodyPosition(body).z;
    if (c.stopsAtWall) {
        // The centre must still be on the side it came from.
        EXPECT_LT(z, 0.0f);
        EXPECT_TRUE(touched);
    } else {
        EXPECT_GT(z, 1.0f) << "the discrete case should tunnel, or this test proves nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FastMover,
    ::testing::Values(DetectionCase{"Discrete", CollisionDetectionMode::Discrete, false},
                      DetectionCase{"Continuous", CollisionDetectionMode::Continuous, true},
                      DetectionCase{"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative,
                                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KinematicBody, MovedByScriptPushesADynamicBallAndReportsItsVelocity) {
    ServerFixture f;
    f.StaticBox({0, -0.5f, 0}, {20, 0.5f, 20});
    ShapeId ball;
    const BodyId dynamic = f.DynamicSphere({0, 0.5f, 0}, 0.5f, &ball);
    BodyDesc b;
    b.type = BodyType::Kinematic;
    // The paddle's front face starts at x = -1.5, clear of the ball, whose near side is at -0.5.
    b.position = {-2, 0.5f, 0};
    const BodyId pusher = f.server.CreateBody(b);
    ShapeDesc d;
    d.geometry = ShapeGeometry::Box(glm::vec3(0.5f));
    const ShapeId paddle = f.server.CreateShape(d, pusher);

    bool collided = false;
    for (int k = 1; k <= 40; ++k) {
        // Each target lies 0.1 ahead of the last, which over a 0.02 s step is the 5 m/s expected
        // below. Counting from 1 makes the first call a real move and ends the path at x = 2.
        f.server.MovePosition(pusher, {-2.0f + 0.1f * static_cast<float>(k), 0.5f, 0});
        f.StepOnce();
        for (const ContactEvent& e : f.Between(paddle, ball))
            collided |= e.kind == ContactKind::Collision;
    }
    EXPECT_NEAR(f.server.GetBodyPosition(pusher).x, 2.0f, 1e-4f);
    EXPECT_NEAR(f.server.GetLinearVelocity(pusher).x, 5.0f, 1e-2f);
    // Touching centres are 1.0 apart, half the paddle plus the ball's radius; 0.95 leaves a little
    // room for overlap.
    EXPECT_GT(f.server.GetBodyPosition(dynamic).x, 2.0f + 0.95f) << "the ball should be ahead of the paddle";
    EXPECT_TRUE(collided);

    // A teleport is not a move: no velocity, nothing pushed.
    f.server.SetBodyPose(pusher, {-5, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    f.StepOnce();
    EXPECT_NEAR(glm::length(f.server.GetLinearVelocity(pusher)), 0.0f, 1e-4f);
}

struct FreezeCase {
    const char* name;
    std::uint32_t constraints;
    // What the row expects per axis, kept apart from the constraint bits so that the test does not
    // derive its answer from its input.
    glm::bvec3 positionHeld;
    glm::bvec3 spinHeld;
};

class FrozenAxes : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(FrozenAxes, HoldTheirAxisUnderGravityVelocityAndForces) {
    const FreezeCase& c = GetParam();
    ServerFixture f;
    BodyDesc b;
    b.position = {1, 2, 3};
    // Every axis starts with some velocity and spin, so an axis that holds still does so because
    // of its constraint and not for lack of motion.
    b.linearVelocity = {3, 1, 4};
    b.angularVelocity = {1, 2, 3};
    b.angularDamping = 0.0f;
    b.constraints = c.constraints;
    const BodyId body = f.server.CreateBody(b);
    ShapeDesc d;
    d.geometry = ShapeGeometry::Sphere(0.5f);
    f.server.CreateShape(d, body);
    for (int k = 0; k < 20; ++k) {
        // A force lasts one step, so both pushes are repeated each time round.
        f.server.AddForce(body, {5, 20, 5});
        f.server.AddTorque(body, {1, 1, 1});
        f.StepOnce();
    }
    const glm::vec3 p = f.server.GetBodyPosition(body);
    const glm::vec3 w = f.server.GetAngularVelocity(body);
    const glm::vec3 start{1, 2, 3};
    for (int axis = 0; axis < 3; ++axis) {
        if (c.positionHeld[axis]) {
            EXPECT_NEAR(p[axis], start[axis], 1e-5f) << "axis " << axis;
        } else {
            // Free axes must really move, so a constraint that froze more than it names would fail
            // as well.
            EXPECT_GT(std::abs(p[axis] - start[axis]), 0.05f) << "axis " << axis;
        }
        if (c.spinHeld[axis]) {
            EXPECT_NEAR(w[axis], 0.0f, 1e-5f) << "spin axis " << axis;
        } else {
            EXPECT_GT(std::abs(w[axis]), 0.5f) << "spin axis " << axis;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, FrozenAxes,
    ::testing::Values(FreezeCase{"None", kConstraintsNone, {false, false, false}, {false, false, false}},
                      FreezeCase{"PositionZ", kFreezePositionZ, {false, false, true}, {false, false, false}},
                      FreezeCase{"PositionY", kFreezePositionY, {false, true, false}, {false, false, false}},
                      FreezeCase{"AllPosition", kFreezePosition, {true, true, true}, {false, false, false}},
                      FreezeCase{"RotationXZ",
                                 kFreezeRotationX | kFreezeRotationZ,
                                 {false, false, false},
                                 {true, false, true}},
                      FreezeCase{"All", kFreezeAll, {true, true, true}, {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrozenAxes, BallFrozenAlongZIsNotKnockedAlongZByAnotherBall) {
    ServerFixture f;
    f.server.SetGravity({0, 0, 0});
    BodyDesc held;
    held.position = {0, 0, 0};
    held.constraints = kFreezePositionZ;
    const BodyId target = f.server.CreateBody(held);
    ShapeDesc d;
    d.geometry = ShapeGeometry::Sphere(0.5f);
    f.server.CreateShape(d, target);
    BodyDesc bullet;
    // The 0.3 offset makes the hit glancing. The balls touch at centre distance 1.0, with about
    // 0.95 of it along Z and 0.3 along X, so the target is pushed towards -X. That sideways motion
    // also proves the hit took place.
    bullet.position = {0.3f, 0, -3};
    bullet.linearVelocity = {0, 0, 10};
    const BodyId hitter = f.server.CreateBody(bullet);
    f.server.CreateShape(d, hitter);
    for (int k = 0; k < 40; ++k)
        f.StepOnce();
    EXPECT_NEAR(f.server.GetBodyPosition(target).z, 0.0f, 1e-5f);
    EXPECT_LT(f.server.GetBodyPosition(target).x, -0.05f) << "the glancing hit should push it sideways";
}

TEST(StaleIds, AreRefusedWithALogLineAndNeverNameTheNextObjectInTheSlot) {
    testkit::LogCapture log;
    ServerFixture f;
    const BodyId first = f.server.CreateBody(BodyDesc{});
    f.server.DestroyBody(first);
    const BodyId second = f.server.CreateBody(BodyDesc{});
    // The slot is reused, so the index alone cannot tell the two bodies apart and validity has to
    // rest on more than it.
    EXPECT_EQ(first.index, second.index);
    EXPECT_FALSE(f.server.IsValid(first));
    EXPECT_TRUE(f.server.IsValid(second));

    f.server.SetLinearVelocity(first, {1, 0, 0});
    EXPECT_TRUE(log.Contains("stale"));
    // Had the stale id been matched by index alone, the velocity meant for the first body would
    // show up here.
    EXPECT_EQ(f.server.GetLinearVelocity(second), glm::vec3(0.0f));
    EXPECT_EQ(f.server.GetMass(first), 0.0f);

    ShapeDesc d;
    const ShapeId shape = f.server.CreateShape(d);
    f.server.DestroyShape(shape);
    f.server.DestroyShape(shape);  // twice: logged, harmless
    EXPECT_FALSE(f.server.IsValid(shape));
    EXPECT_FALSE(f.server.IsValid(BodyId{}));
}

TEST(FixedStep, AccumulatesFrameTimeIntoWholeSteps) {
    ServerFixture f;
    // Two whole steps of 0.02 s fit into 0.05, and the remaining 0.01 is carried into the next
    // call.
    EXPECT_EQ(f.server.Step(0.05f), 2);
    EXPECT_EQ(f.server.Step(0.01f), 1);  // 0.01 left over plus 0.01
    // Nothing was left over, and 0.019 is just short of a step.
    EXPECT_EQ(f.server.Step(0.019f), 0);
    testkit::LogCapture log;
    f.server.SetFixedStep(0.0f);
    EXPECT_FLOAT_EQ(f.server.GetFixedStep(), 0.02f);
    EXPECT_EQ(f.server.Step(-1.0f), 0);
    // One log line for the zero step and one for the negative time; both calls left the server as
    // it was.
    EXPECT_EQ(log.Count("ignored"), 2);
}

TEST(Gravity, ChangedWhileABodySleepsStillPullsIt) {
    ServerFixture f;
    f.StaticBox({0, -0.5f, 0}, {10, 0.5f, 10});
    const BodyId body = f.DynamicSphere({0, 0.5f, 0}, 0.5f);
    for (int k = 0; k < 200; ++k)
        f.StepOnce();  // long enough to fall asleep
    // The new gravity is purely sideways, so nothing presses the ball to the floor. A sleeping
    // body is not moved by the simulation, so the change has to wake it. In the following 0.5 s it
    // could travel about 1.2 m, well past the 0.5 required.
    f.server.SetGravity({9.81f, 0, 0});
    for (int k = 0; k < 25; ++k)
        f.StepOnce();
    EXPECT_GT(f.server.GetBodyPosition(body).x, 0.5f);
}

}  // namespace
}  // namespace physics_test
