// Contact events of the physics server: begin / stay / end sequences for triggers and collisions,
// one event per collider pair per step, and what destroying or disabling a collider mid-contact does.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestUtil.h"

namespace physics_test {
namespace {

// A mover slides along +Z by 0.5 per step through a still collider at the origin; the string holds one
// letter per step (B begin, S stay, E end, - nothing). Positions avoid exact touching: z = -3.1 + 0.5 k.
struct SweepCase {
    // Becomes the last part of the generated test name, so it must be unique within the table and
    // hold only letters, digits and underscores.
    const char* name;
    ShapeGeometry mover;
    bool moverTrigger;
    ShapeGeometry still;
    glm::quat stillRotation;
    bool stillTrigger;
    // Chooses how the mover is driven: through MovePosition on a kinematic body, or, without a
    // body, by setting the collider's own pose.
    bool moverOnKinematicBody;
    // Holds twelve letters, as many as the loop in the test runs steps; a string of another length
    // could not match.
    const char* expected;
};

// The instantiation below reports the cases under the prefix Shapes/, so the plain TEST that
// reuses this suite name stays a separate suite and does not derive from this class.
class TriggerSequence : public ::testing::TestWithParam<SweepCase> {};

TEST_P(TriggerSequence, BeginsStaysAndEndsOnceAsTheMoverPassesThrough) {
    const SweepCase& c = GetParam();
    ServerFixture f;
    // Without gravity the positions set by the loop are the only source of motion.
    f.server.SetGravity({0, 0, 0});
    ShapeDesc stillDesc;
    stillDesc.geometry = c.still;
    stillDesc.rotation = c.stillRotation;
    stillDesc.isTrigger = c.stillTrigger;
    const ShapeId still = f.server.CreateShape(stillDesc);

    ShapeDesc moverDesc;
    moverDesc.geometry = c.mover;
    moverDesc.isTrigger = c.moverTrigger;
    BodyId body;
    if (c.moverOnKinematicBody) {
        BodyDesc b;
        b.type = BodyType::Kinematic;
        // The body starts where step 0 will send it, so the first MovePosition covers no distance
        // and the sweep begins from a known place.
        b.position = {0, 0, -3.1f};
        body = f.server.CreateBody(b);
    }
    const ShapeId mover = f.server.CreateShape(moverDesc, body);

    std::string seen;
    for (int k = 0; k < 12; ++k) {
        const glm::vec3 p{0.0f, 0.0f, -3.1f + 0.5f * static_cast<float>(k)};
        // A body left null means that the case asked for none, so the collider itself is placed.
        if (body.IsNull()) {
            f.server.SetShapePose(mover, p, glm::quat(1, 0, 0, 0));
        } else {
            f.server.MovePosition(body, p);
        }
        f.StepOnce();
        const auto events = f.Between(mover, still);
        // Index k of the string is step k, so a mismatch shows directly at which position of the
        // mover the sequence went wrong.
        seen += PhaseName(events);
        for (const ContactEvent& e : events)
            EXPECT_EQ(e.kind, ContactKind::Trigger);
    }
    EXPECT_EQ(seen, c.expected);
}

// Two colliders without bodies that rest overlapping are not tested again while nothing about them
// changes; each change still shows in the very step that follows it: a move away and back, a turn in
// place, a move to the same pose, the layer matrix, a third collider joining.
TEST(TriggerSequence, StillPairsFollowEveryChangeOfPoseLayersAndMembers) {
    // Neither collider here has a body, so the pair exists only because the gate is a trigger.
    // Each row of the table applies at most one change, runs one step and appends one letter, and
    // the whole string is compared at the end.
    ServerFixture f;
    f.server.SetGravity({0, 0, 0});
    constexpr int kGateLayer = 3, kRoadLayer = 4;
    // A thin gate standing on a long road slab, both boxes, so the pair needs the general test.
    const ShapeId road = f.StaticBox({0, -0.5f, 0}, {2.0f, 0.5f, 10.0f}, kRoadLayer);
    // The gate's lowest point is 0.4 - 0.5 = -0.1 and the slab's top is at 0, so the two overlap
    // by 0.1 from the start.
    const ShapeId gate = f.StaticBox({0, 0.4f, 0}, {1.0f, 0.5f, 0.1f}, kGateLayer, true);
    const glm::quat level{1, 0, 0, 0};
    const glm::quat tipped = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    struct Step {
        const char* change;
        const char* expected;
    };
    // Idle rows between the changes matter as much as the changes: they show that an untouched
    // pair goes on reporting stay, and a separated one nothing, when it is not tested again.
    const Step steps[] = {
        {"", "B"},           {"", "S"},          {"", "S"},
        {"up", "E"},         {"", "-"},          {"", "-"},
        {"down", "B"},       {"", "S"},          {"same", "S"},
        {"", "S"},           {"tip", "E"},       {"", "-"},
        {"untip", "B"},      {"", "S"},          {"apart", "E"},
        {"", "-"},           {"together", "B"},  {"", "S"},
        {"join", "S"},       {"", "S"},          {"", "S"},
    };
    std::string seen, expected;
    for (const Step& step : steps) {
        // Copied into a std::string so that the comparisons below look at the text; == on two char
        // pointers would compare addresses.
        const std::string change = step.change;
        // At a height of 3 the gate's lowest point is 2.5 above the slab, so the pair has to end.
        if (change == "up") f.server.SetShapePose(gate, {0, 3.0f, 0}, level);
        // Three changes share one pose. For "down" and "untip" it brings the overlap back and a
        // new begin is due; for "same" the gate is already there, and setting the pose again must
        // read as a stay, not as an end and a begin.
        if (change == "down" || change == "same" || change == "untip") f.server.SetShapePose(gate, {0, 0.4f, 0}, level);
        // Turned a quarter, the gate's width stands up: 1.2 up, its lowest point clears the slab.
        if (change == "tip") f.server.SetShapePose(gate, {0, 1.2f, 0}, tipped);
        // Only the matrix changes here, while both colliders keep their overlapping poses, so the
        // end has to come from the filter alone.
        if (change == "apart") f.server.GetLayers().SetCollision(kGateLayer, kRoadLayer, false);
        if (change == "together") f.server.GetLayers().SetCollision(kGateLayer, kRoadLayer, true);
        // The newcomer spans x from 4.5 to 5.5, while the slab stops at 2 and the gate at 1. It
        // touches neither, so the old pair must carry on without a fresh begin.
        if (change == "join") f.StaticBox({5, 0, 0}, {0.5f, 0.5f, 0.5f}, kRoadLayer);
        f.StepOnce();
        seen += PhaseName(f.Between(gate, road));
        expected += step.expected;
    }
    EXPECT_EQ(seen, expected);
}

const glm::quat kNoTurn{1, 0, 0, 0};
// The angle is 45 degrees, which turns a vertical edge of the box towards the mover. A half size
// of 0.5 then reaches 0.5 * sqrt(2) = 0.707 along Z.
const glm::quat kQuarterTurnY = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));

// Returns the eight corners of a cube with half size h, so a hull built from them with 0.5 has the
// same outline as the box in the other cases.
std::vector<glm::vec3> CubePoints(float h) {
    std::vector<glm::vec3> pts;
    for (float x : {-h, h})
        for (float y : {-h, h})
            for (float z : {-h, h})
                pts.push_back({x, y, z});
    return pts;
}

// The letters follow from the reach of both shapes along Z. Sphere and box touch while |z| < 0.5 +
// 0.5 = 1, which holds for k = 5 (-0.6) to k = 8 (0.9): begin, three stays, end at 1.4. The
// capsule's height includes its caps, so contact lasts while |z| < 2, from k = 3 (-1.6) to k = 10
// (1.9). The turned box widens the limit to 1.207, which lets k = 4 (-1.1) in. Two solids without
// bodies give no event at all.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerSequence,
    ::testing::Values(SweepCase{"TriggerSphereThroughSolidBox", ShapeGeometry::Sphere(0.5f), true,
                                ShapeGeometry::Box(glm::vec3(0.5f)), kNoTurn, false, false, "-----BSSSE--"},
                      SweepCase{"TriggerSphereThroughTriggerSphere", ShapeGeometry::Sphere(0.5f), true,
                                ShapeGeometry::Sphere(0.5f), kNoTurn, true, false, "-----BSSSE--"},
                      SweepCase{"SolidSphereThroughTriggerBox", ShapeGeometry::Sphere(0.5f), false,
                                ShapeGeometry::Box(glm::vec3(0.5f)), kNoTurn, true, false, "-----BSSSE--"},
                      SweepCase{"TriggerSphereAlongCapsule", ShapeGeometry::Sphere(0.5f), true,
                                ShapeGeometry::Capsule(0.5f, 3.0f, CapsuleAxis::Z), kNoTurn, true, false,
                                "---BSSSSSSSE"},
                      SweepCase{"TriggerBoxThroughTurnedBox", ShapeGeometry::Box(glm::vec3(0.5f)), true,
                                ShapeGeometry::Box(glm::vec3(0.5f)), kQuarterTurnY, false, false,
                                "----BSSSSE--"},
                      SweepCase{"TriggerHullThroughSphere", ShapeGeometry::ConvexMesh(CubePoints(0.5f)), true,
                                ShapeGeometry::Sphere(0.5f), kNoTurn, false, false, "-----BSSSE--"},
                      SweepCase{"TriggerOnKinematicBodyThroughBox", ShapeGeometry::Sphere(0.5f), true,
                                ShapeGeometry::Box(glm::vec3(0.5f)), kNoTurn, false, true, "-----BSSSE--"},
                      SweepCase{"TwoSolidsWithoutBodiesNeverPair", ShapeGeometry::Sphere(0.5f), false,
                                ShapeGeometry::Box(glm::vec3(0.5f)), kNoTurn, false, false, "------------"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GroundFixture : ServerFixture {
    ShapeId ground;
    GroundFixture() { ground = StaticBox({0, -0.5f, 0}, {10, 0.5f, 10}); }
};

TEST(CollisionSequence, FallingBallBeginsOnceStaysWhileRestingAndEndsWhenLifted) {
    GroundFixture f;
    ShapeId ball;
    const BodyId body = f.DynamicSphere({0, 2.0f, 0}, 0.5f, &ball);

    int beginStep = -1;
    ContactEvent begin;
    // The loop ends at the first begin, before another step runs, so the contact points read below
    // belong to that same step. Sixty steps is only the limit for giving up.
    for (int k = 0; k < 60 && beginStep < 0; ++k) {
        f.StepOnce();
        const auto events = f.Between(f.ground, ball);
        // However many points touch, a pair may report at most one event in a step.
        ASSERT_LE(events.size(), 1u);
        if (!events.empty()) {
            ASSERT_EQ(events[0].phase, ContactPhase::Begin);
            begin = events[0];
            beginStep = k;
        }
    }
    ASSERT_GE(beginStep, 0) << "the ball never reached the ground";
    EXPECT_EQ(begin.kind, ContactKind::Collision);
    // Impact speed after falling 1.5 m is about 5.4 m/s; A minus B, whichever way round they are.
    const float sign = begin.shapeA == ball ? 1.0f : -1.0f;
    // The order of A and B is not fixed, so the sign turns the velocity into ball minus ground. A
    // falling ball then gives about -5.4 in both orders.
    EXPECT_LT(sign * begin.relativeVelocity.y, -4.0f);
    const auto pointsOfBegin = f.server.GetContactPoints(begin);
    ASSERT_GE(pointsOfBegin.size(), 1u);
    EXPECT_NEAR(pointsOfBegin[0].point.y, 0.0f, 0.05f);
    EXPECT_LE(pointsOfBegin[0].separation, 0.05f);
    // The normal's direction depends on which side is A, so only its size along Y is checked.
    EXPECT_NEAR(std::abs(pointsOfBegin[0].normal.y), 1.0f, 1e-3f);

    // A ball that kept bouncing would show ends and new begins here; every one of the fifty steps
    // has to be a plain stay.
    for (int k = 0; k < 50; ++k) {
        f.StepOnce();
        EXPECT_STREQ(PhaseName(f.Between(f.ground, ball)), "S") << "step " << k << " while resting";
    }
    // Moving the body by hand leaves the contact open until the next step, which reports the end
    // once; the step after that is silent.
    f.server.SetBodyPose(body, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    f.StepOnce();
    EXPECT_STREQ(PhaseName(f.Between(f.ground, ball)), "E");
    f.StepOnce();
    EXPECT_STREQ(PhaseName(f.Between(f.ground, ball)), "-");
}

TEST(CollisionSequence, BoxOnTheGroundIsOneEventWithAllItsPoints) {
    GroundFixture f;
    BodyDesc b;
    // The box's underside starts 0.1 above the ground, so it drops a little and has thirty steps
    // to settle on its face.
    b.position = {0, 0.6f, 0};
    const BodyId body = f.server.CreateBody(b);
    ShapeDesc d;
    d.geometry = ShapeGeometry::Box(glm::vec3(0.5f));
    const ShapeId box = f.server.CreateShape(d, body);
    for (int k = 0; k < 30; ++k)
        f.StepOnce();
    const auto events = f.Between(f.ground, box);
    ASSERT_EQ(events.size(), 1u);
    // A face at rest needs at least three points to be supported, and they must all be found under
    // the one event.
    EXPECT_GE(f.server.GetContactPoints(events[0]).size(), 3u);
}

// What happens to a live contact when one side goes away.
enum class Removal { Destroy, Disable };
// The two settings are crossed in the table below, so both kinds of contact go through both kinds
// of removal.
struct RemovalCase {
    const char* name;
    bool trigger;
    Removal removal;
};

class ContactRemoval : public ::testing::TestWithParam<RemovalCase> {};

// Destroying a collider removes it without a final event, because a handle in such an event would
// no longer be valid. Disabling keeps the handle valid, so the listener is owed exactly one end.
TEST_P(ContactRemoval, DestroyEndsSilentlyAndDisableEndsOnce) {
    const RemovalCase& c = GetParam();
    GroundFixture f;
    ShapeId other;
    if (c.trigger) {
        // The sphere reaches down to 0.3 - 0.5 = -0.2 and so overlaps the ground without needing a
        // body to press it there.
        other = f.LooseShape(ShapeGeometry::Sphere(0.5f), {0, 0.3f, 0}, true);
    } else {
        f.DynamicSphere({0, 0.5f, 0}, 0.5f, &other);
    }
    for (int k = 0; k < 5; ++k)
        f.StepOnce();
    // The contact must already be running, or the checks below would pass without having removed
    // anything.
    ASSERT_STREQ(PhaseName(f.Between(f.ground, other)), "S");

    if (c.removal == Removal::Destroy) {
        f.server.DestroyShape(other);
        EXPECT_FALSE(f.server.IsValid(other));
        // The events of the last step are still readable after the destroy, so those that name the
        // collider have to be gone at once, before another step.
        for (const ContactEvent& e : f.server.GetContacts()) {
            EXPECT_FALSE(e.shapeA == other || e.shapeB == other) << "stale event left in the last step";
        }
        for (int k = 0; k < 3; ++k) {
            f.StepOnce();
            EXPECT_FALSE(f.Names(other)) << "step " << k << " after destroy";
        }
    } else {
        f.server.SetShapeEnabled(other, false);
        f.StepOnce();
        EXPECT_STREQ(PhaseName(f.Between(f.ground, other)), "E");
        for (int k = 0; k < 3; ++k) {
            f.StepOnce();
            EXPECT_FALSE(f.Names(other)) << "step " << k << " after the end";
        }
        // The solid ball has had four steps without support by now, so this begin also relies on
        // it still reaching into the ground.
        f.server.SetShapeEnabled(other, true);
        f.StepOnce();
        EXPECT_STREQ(PhaseName(f.Between(f.ground, other)), "B");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactRemoval,
                         ::testing::Values(RemovalCase{"TriggerDestroyed", true, Removal::Destroy},
                                           RemovalCase{"TriggerDisabled", true, Removal::Disable},
                                           RemovalCase{"CollisionDestroyed", false, Removal::Destroy},
                                           RemovalCase{"CollisionDisabled", false, Removal::Disable}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two spheres are 2 apart with radii of 0.5, so they touch the box but not each other, and the
// step has two begins to deliver. The first callback destroys the sphere of the second one, whose
// event must then be dropped.
TEST(ContactRemoval, ColliderDestroyedByAnEarlierCallbackOfTheSameStepIsNotHeardOf) {
    ServerFixture f;
    const ShapeId box = f.StaticBox({0, 0, 0}, glm::vec3(2.0f));
    const ShapeId first = f.LooseShape(ShapeGeometry::Sphere(0.5f), {-1, 0, 0}, true);
    const ShapeId second = f.LooseShape(ShapeGeometry::Sphere(0.5f), {1, 0, 0}, true);
    ShapeId destroyed;
    std::vector<ContactEvent> heard;
    f.server.SetContactListener([&](const ContactEvent& e) {
        heard.push_back(e);
        // The null handle doubles as a flag: only the first event destroys something, and it picks
        // the sphere which that event does not name.
        if (destroyed.IsNull()) {
            destroyed = (e.shapeA == first || e.shapeB == first) ? second : first;
            f.server.DestroyShape(destroyed);
        }
    });
    f.server.StepFixed();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].shapeA == destroyed || heard[0].shapeB == destroyed);
    for (const ContactEvent& e : f.server.GetContacts()) {
        EXPECT_FALSE(e.shapeA == destroyed || e.shapeB == destroyed);
    }
    (void)box;
}

TEST(ContactRemoval, TurningATriggerSolidEndsTheTriggerPairAndBeginsACollision) {
    GroundFixture f;
    ShapeId ball;
    BodyDesc b;
    b.position = {0, 0.45f, 0};
    // A trigger is not held up by the ground, so without gravity the ball keeps its overlap of
    // 0.05 until it is made solid.
    b.useGravity = false;
    const BodyId body = f.server.CreateBody(b);
    ShapeDesc d;
    d.geometry = ShapeGeometry::Sphere(0.5f);
    d.isTrigger = true;
    ball = f.server.CreateShape(d, body);
    f.StepOnce();
    auto events = f.Between(f.ground, ball);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, ContactKind::Trigger);

    f.server.SetShapeTrigger(ball, false);
    f.server.SetUseGravity(body, true);
    f.StepOnce();
    events = f.Between(f.ground, ball);
    // A change of kind is the case where one pair has two events in a step, since the trigger
    // contact closes as the collision opens.
    ASSERT_EQ(events.size(), 2u);
    int endedTrigger = 0;
    int begunCollision = 0;
    for (const ContactEvent& e : events) {
        // Each comparison adds 0 or 1, so the counts do not depend on the order in which the two
        // events arrive.
        endedTrigger += e.kind == ContactKind::Trigger && e.phase == ContactPhase::End;
        begunCollision += e.kind == ContactKind::Collision && e.phase == ContactPhase::Begin;
    }
    EXPECT_EQ(endedTrigger, 1);
    EXPECT_EQ(begunCollision, 1);
}

// Destroying a body must not take its colliders along: the ball stays valid, has no body any more
// and keeps its world position, although that position used to come from the body.
TEST(ContactRemoval, DestroyedBodyLeavesItsCollidersWhereTheyWereAsStaticOnes) {
    GroundFixture f;
    ShapeId ball;
    const BodyId body = f.DynamicSphere({0, 0.5f, 0}, 0.5f, &ball);
    for (int k = 0; k < 20; ++k)
        f.StepOnce();
    const glm::vec3 restingAt = f.server.GetShapeWorldCenter(ball);
    f.server.DestroyBody(body);
    EXPECT_FALSE(f.server.IsValid(body));
    ASSERT_TRUE(f.server.IsValid(ball));
    EXPECT_TRUE(f.server.GetShapeBody(ball).IsNull());
    EXPECT_NEAR(glm::distance(f.server.GetShapeWorldCenter(ball), restingAt), 0.0f, 1e-5f);

    // Still solid: a second ball dropped on it stops on top.
    ShapeId top;
    const BodyId second = f.DynamicSphere({0, 3.0f, 0}, 0.5f, &top);
    for (int k = 0; k < 80; ++k)
        f.StepOnce();
    // The first ball's top is at about 1.0, so the second one rests with its centre near 1.5. Had
    // the first stopped being solid, the second would lie on the ground at 0.5.
    EXPECT_GT(f.server.GetBodyPosition(second).y, 1.3f);
}

}  // namespace
}  // namespace physics_test
