// Layers on the physics server: the collision matrix filtering triggers, collisions and the children of
// one body; the layer content file and its fallback. Queries: ray casts, sphere casts and overlaps.
#include <gtest/gtest.h>
#include "SourceDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "PhysicsTestUtil.h"
#include "testkit/TestWorld.h"

namespace physics_test {
namespace {

// These indices match the default layer table, which the file tests below rely on when they load a
// file that lists no layers of its own.
constexpr int kPlayer = 8;
constexpr int kEnvironment = 12;
constexpr int kObstacle = 14;

// One case sets both the trigger and the ball to moverLayer, so a single flag can state the result
// for both kinds of contact.
struct MatrixCase {
    const char* name;
    int moverLayer;
    int stillLayer;
    bool ignorePair;
    bool expectEvents;
};

class LayerMatrix : public ::testing::TestWithParam<MatrixCase> {};

// The trigger and the falling ball are 3 apart and cannot touch each other. Both meet the same
// ground, which shows in one run that the matrix filters events and also the physical response.
TEST_P(LayerMatrix, FiltersTriggerPairsAndSolidCollisions) {
    const MatrixCase& c = GetParam();
    ServerFixture f;
    // The matrix is edited before any collider exists here; the next test covers an edit during a
    // contact.
    if (c.ignorePair) f.server.GetLayers().SetCollision(c.moverLayer, c.stillLayer, false);
    const ShapeId ground = f.StaticBox({0, -0.5f, 0}, {10, 0.5f, 10}, c.stillLayer);
    // The sphere reaches down to 0.2 - 0.5 = -0.3, so it overlaps the ground from the first step
    // unless the pair is ignored.
    const ShapeId trigger = f.LooseShape(ShapeGeometry::Sphere(0.5f), {3, 0.2f, 0}, true, c.moverLayer);
    ShapeId ball;
    const BodyId body = f.DynamicSphere({0, 1.0f, 0}, 0.5f, &ball, c.moverLayer);
    bool triggerHeard = false;
    bool collisionHeard = false;
    for (int k = 0; k < 60; ++k) {
        f.StepOnce();
        // The flags collect over the whole run, because a single event in any step is enough to
        // show that the pair was admitted.
        triggerHeard |= !f.Between(ground, trigger).empty();
        collisionHeard |= !f.Between(ground, ball).empty();
    }
    EXPECT_EQ(triggerHeard, c.expectEvents);
    EXPECT_EQ(collisionHeard, c.expectEvents);
    const float y = f.server.GetBodyPosition(body).y;
    if (c.expectEvents) {
        EXPECT_NEAR(y, 0.5f, 0.05f);
    } else {
        EXPECT_LT(y, -2.0f) << "an ignored pair must not hold the ball up";
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrix,
                         ::testing::Values(MatrixCase{"SameLayerByDefault", 0, 0, false, true},
                                           MatrixCase{"DifferentLayers", kPlayer, kEnvironment, false, true},
                                           MatrixCase{"IgnoredPair", kPlayer, kEnvironment, true, false},
                                           MatrixCase{"IgnoredSameLayer", kObstacle, kObstacle, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing moves or wakes the body by hand after it has come to rest, so the matrix edit alone must
// let go of a contact that is already established.
TEST(LayerMatrix, EditedWhileTouchingTakesEffectAtTheNextStep) {
    ServerFixture f;
    f.StaticBox({0, -0.5f, 0}, {10, 0.5f, 10}, kEnvironment);
    const BodyId body = f.DynamicSphere({0, 0.5f, 0}, 0.5f, nullptr, kPlayer);
    for (int k = 0; k < 20; ++k)
        f.StepOnce();
    // Makes sure that the ball was really held up before the edit; otherwise the fall below would
    // prove nothing.
    ASSERT_NEAR(f.server.GetBodyPosition(body).y, 0.5f, 0.05f);
    f.server.GetLayers().SetCollision(kPlayer, kEnvironment, false);
    for (int k = 0; k < 40; ++k)
        f.StepOnce();
    EXPECT_LT(f.server.GetBodyPosition(body).y, -1.0f);
}

TEST(LayerMatrix, AppliesToEachColliderOfABodyOnItsOwn) {
    // The lower sphere is on a layer the ground ignores, so the body rests on the upper one.
    ServerFixture f;
    f.server.GetLayers().SetCollision(9, kEnvironment, false);
    f.StaticBox({0, -0.5f, 0}, {10, 0.5f, 10}, kEnvironment);
    BodyDesc b;
    b.position = {0, 3, 0};
    const BodyId body = f.server.CreateBody(b);
    ShapeDesc upper;
    upper.geometry = ShapeGeometry::Sphere(0.5f);
    upper.layer = kPlayer;
    f.server.CreateShape(upper, body);
    // The copy keeps the radius; only the centre and the layer differ, so the layer is what
    // decides which sphere carries the body.
    ShapeDesc lower = upper;
    lower.center = {0, -1.0f, 0};
    lower.layer = 9;
    f.server.CreateShape(lower, body);
    for (int k = 0; k < 120; ++k)
        f.StepOnce();
    // The upper sphere sits at the body's origin and rests at 0.5. Had the lower one, 1 further
    // down, met the ground too, the body would have stopped at 1.5.
    EXPECT_NEAR(f.server.GetBodyPosition(body).y, 0.5f, 0.1f);
}

// Both spheres share a centre and the default layer, one of them is a trigger, and the matrix
// admits them. Belonging to the same body is the only reason left for the pair to be absent.
TEST(LayerMatrix, TwoCollidersOnOneBodyNeverPair) {
    ServerFixture f;
    f.server.SetGravity({0, 0, 0});
    const BodyId body = f.server.CreateBody(BodyDesc{});
    ShapeDesc solid;
    solid.geometry = ShapeGeometry::Sphere(0.5f);
    const ShapeId a = f.server.CreateShape(solid, body);
    ShapeDesc trigger = solid;
    trigger.isTrigger = true;
    const ShapeId b = f.server.CreateShape(trigger, body);
    f.StepOnce();
    EXPECT_TRUE(f.Between(a, b).empty());
}

// The layer content file.
class LayerFile : public ::testing::Test {
protected:
    // Writes the text to a fresh file and returns its path. The counter keeps several files of one
    // test apart, and the path is recorded so that the destructor can delete it.
    std::string WriteTemp(const std::string& text) {
        const auto path =
            std::filesystem::temp_directory_path() /
            ("drapa_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             std::to_string(counter_++) + ".json");
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before a caller opens the path.
        std::ofstream(path) << text;
        written_.push_back(path);
        return path.string();
    }
    ~LayerFile() override {
        for (const auto& p : written_)
            std::filesystem::remove(p);
    }
    std::vector<std::filesystem::path> written_;
    // Starts at 0 in every test, since gtest builds a new fixture for each; the previous fixture
    // has deleted its files by then.
    int counter_ = 0;
};

TEST_F(LayerFile, TheGameFileNamesTheLayersAndKeepsTheFormationFromMeetingItself) {
    PhysicsLayers layers;
    ASSERT_TRUE(layers.LoadFromFile(std::string(DRAPA_SOURCE_DIR) + "/content/physics/layers.json"));
    for (const char* name :
         {"Default", "Player", "PlayerHead", "PlayerCenter", "Physical Balls", "Environment", "JumpArea",
          "Obstacle", "Moving Obstacle", "DestructibleObstacle", "GlassTube"}) {
        // Layer 0 is a real layer, so a found name gives 0 or more.
        EXPECT_GE(layers.NameToLayer(name), 0) << name;
    }
    const int player = layers.NameToLayer("Player");
    EXPECT_FALSE(layers.ShouldCollide(player, player));
    EXPECT_FALSE(layers.ShouldCollide(player, layers.NameToLayer("PlayerHead")));
    EXPECT_TRUE(layers.ShouldCollide(player, layers.NameToLayer("Obstacle")));
    // The formation's balls are triggers placed by script: touching the road tells them nothing, and
    // 1 500 of them would report it every step. Loose balls do roll on it.
    EXPECT_FALSE(layers.ShouldCollide(player, layers.NameToLayer("Environment")));
    EXPECT_TRUE(
        layers.ShouldCollide(layers.NameToLayer("Physical Balls"), layers.NameToLayer("Environment")));
    EXPECT_TRUE(layers.ShouldCollide(layers.NameToLayer("PlayerHead"), layers.NameToLayer("Environment")));
    // The mask has one bit per named layer. With Player at 8 and Obstacle at 14, for example, it
    // is 256 + 16384 = 16640.
    EXPECT_EQ(layers.GetMask({"Player", "Obstacle"}),
              (1u << player) | (1u << layers.NameToLayer("Obstacle")));
}

TEST_F(LayerFile, ABrokenOrMissingFileIsLoggedAndLeavesTheDefaults) {
    // In order: text that does not parse, a top level that is not an object, a wrong type for the
    // layers, a wrong type for the ignore list, and a path where no file was written.
    const std::string cases[] = {
        WriteTemp("{ not json"),
        WriteTemp("[1, 2, 3]"),
        WriteTemp(R"({"layers": 5})"),
        WriteTemp(R"({"ignore": {"Player": "Player"}})"),
        (std::filesystem::temp_directory_path() / "drapa_no_such_layer_file.json").string(),
    };
    for (const std::string& path : cases) {
        // A new capture for every path, so a message logged for an earlier case cannot satisfy the
        // check for this one.
        testkit::LogCapture log;
        PhysicsLayers layers;
        layers.SetCollision(1, 2, false);  // an edit that a fallback must not keep
        EXPECT_FALSE(layers.LoadFromFile(path)) << path;
        EXPECT_TRUE(log.Contains("default layers")) << path;
        EXPECT_EQ(layers.NameToLayer("Player"), kPlayer);
        // In the defaults every layer meets every other, so a full mask on each of them also shows
        // that the edit of layers 1 and 2 is gone.
        for (int a = 0; a < PhysicsLayers::kLayerCount; ++a) {
            EXPECT_EQ(layers.GetCollisionMask(a), PhysicsLayers::kAllLayers) << path << " layer " << a;
        }
    }
}

// A bad entry is reported by name but does not fail the load, and the valid entry after it still
// applies. Player against Player stays admitted because no entry lists it.
TEST_F(LayerFile, AnUnknownNameSkipsOnlyItsEntry) {
    testkit::LogCapture log;
    PhysicsLayers layers;
    EXPECT_TRUE(
        layers.LoadFromFile(WriteTemp(R"({"ignore": [["Player", "Nowhere"], ["Player", "Obstacle"]]})")));
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_FALSE(layers.ShouldCollide(kPlayer, kObstacle));
    EXPECT_TRUE(layers.ShouldCollide(kPlayer, kPlayer));
}

// Queries. A solid box in front (z 9.5..10.5), a trigger box further on (z 19.5..20.5), a ball to the
// right at x = 5.
struct QueryWorld : ServerFixture {
    ShapeId wall, gate, ball;
    QueryWorld() {
        // The ball has a dynamic body, and without gravity it stays at x = 5 through the step.
        server.SetGravity({0, 0, 0});
        wall = StaticBox({0, 0, 10}, {1, 1, 0.5f}, kEnvironment);
        // Layer 13 differs from the wall's, so a mask without the environment still admits the
        // gate behind it.
        gate = StaticBox({0, 0, 20}, {1, 1, 0.5f}, 13, true);
        DynamicSphere({5, 0, 0}, 0.5f, &ball, kPlayer);
        StepOnce();
    }
};

// One sphere cast into QueryWorld with its expected first hit; distance and normal are not looked
// at when nothing is expected.
struct CastCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float radius;
    float maxDistance;
    LayerBits mask;
    bool includeTriggers;
    int expected;  // 0 wall, 1 gate, 2 ball, -1 nothing
    float distance;
    glm::vec3 normal;
};

class SphereCastCases : public ::testing::TestWithParam<CastCase> {};

TEST_P(SphereCastCases, HitTheNearestAdmittedColliderOrNothing) {
    const CastCase& c = GetParam();
    QueryWorld w;
    const auto hit =
        w.server.SphereCast(c.origin, c.radius, c.direction, c.maxDistance, {c.mask, c.includeTriggers});
    if (c.expected < 0) {
        // The streamed message is evaluated only if the expectation fails, which means that there
        // is a hit to read the distance from.
        EXPECT_FALSE(hit.has_value()) << "hit at " << hit->distance;
        return;
    }
    ASSERT_TRUE(hit.has_value());
    // The order has to match the numbering given at CastCase::expected.
    const ShapeId expected[] = {w.wall, w.gate, w.ball};
    EXPECT_EQ(hit->shape, expected[c.expected]);
    // Bullet rounds box edges by its 0.04 margin, which shows on edge hits only.
    EXPECT_NEAR(hit->distance, c.distance, 0.03f);
    // For unit vectors the dot product is the cosine of the angle between them, so 0.02 allows a
    // deviation of about 11 degrees.
    EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 0.02f);
}

constexpr LayerBits kAll = PhysicsLayers::kAllLayers;
// Clears bit 12 and leaves the other bits set, so the wall is passed over while the gate and the
// ball remain visible.
constexpr LayerBits kNotEnvironment = ~(1u << kEnvironment);

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereCastCases,
    ::testing::Values(
        CastCase{"HitsTheWallFace", {0, 0, 0}, {0, 0, 1}, 0.5f, 100, kAll, true, 0, 9.0f, {0, 0, -1}},
        CastCase{"DirectionNeedNotBeUnit", {0, 0, 0}, {0, 0, 7}, 0.5f, 100, kAll, true, 0, 9.0f, {0, 0, -1}},
        CastCase{"StopsShortOfTheWall", {0, 0, 0}, {0, 0, 1}, 0.5f, 8.5f, kAll, true, -1, 0, {}},
        CastCase{
            "GrazesTheWallEdge", {1.4f, 0, 0}, {0, 0, 1}, 0.5f, 100, kAll, true, 0, 9.2f, {0.8f, 0, -0.6f}},
        CastCase{"PassesBesideTheWall", {1.6f, 0, 0}, {0, 0, 1}, 0.5f, 15, kAll, true, -1, 0, {}},
        CastCase{"HitsTheBallSideways", {0, 0, 0}, {1, 0, 0}, 0.5f, 100, kAll, true, 2, 4.0f, {-1, 0, 0}},
        CastCase{"MaskSkipsTheWallForTheTrigger",
                 {0, 0, 0},
                 {0, 0, 1},
                 0.5f,
                 100,
                 kNotEnvironment,
                 true,
                 1,
                 19.0f,
                 {0, 0, -1}},
        CastCase{"TriggersLeftOut", {0, 0, 0}, {0, 0, 1}, 0.5f, 100, kNotEnvironment, false, -1, 0, {}},
        CastCase{"StartsInsideTheWall", {0, 0, 10}, {0, 0, 1}, 0.5f, 100, kAll, true, 1, 9.0f, {0, 0, -1}},
        CastCase{"ZeroDirectionHitsNothing", {0, 0, 0}, {0, 0, 0}, 0.5f, 100, kAll, true, -1, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike SphereCast, which passes over a collider it starts in, the list keeps it with a distance
// of exactly 0. The gate's presence also shows that the default filter admits triggers.
TEST(Queries, SphereCastAllListsStartOverlapsFirstThenHitsByDistance) {
    QueryWorld w;
    const auto hits = w.server.SphereCastAll({0, 0, 10}, 0.5f, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].shape, w.wall);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].shape, w.gate);
    EXPECT_NEAR(hits[1].distance, 9.0f, 0.02f);
}

TEST(Queries, RaycastHitsTheFaceAndIgnoresCollidersItStartsIn) {
    QueryWorld w;
    const auto hit = w.server.Raycast({0.5f, 0.5f, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->shape, w.wall);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    // The ray starts in the middle of the wall and must neither report it at distance 0 nor hit
    // its far face from within; the next collider is the gate.
    const auto fromInside = w.server.Raycast({0, 0, 10}, {0, 0, 1}, 100);
    ASSERT_TRUE(fromInside.has_value());
    EXPECT_EQ(fromInside->shape, w.gate);
    EXPECT_FALSE(w.server.Raycast({0, 0, 0}, {0, 1, 0}, 100).has_value());
}

// No step runs between the move and the ray, so the query has to pick up the new pose by itself.
TEST(Queries, QueriesSeeCollidersMovedSinceTheStep) {
    QueryWorld w;
    w.server.SetShapePose(w.wall, {0, 0, 30}, glm::quat(1, 0, 0, 0));
    // The mask leaves out the gate, which at 19.5 would otherwise stop the ray before the wall's
    // new face at 30 - 0.5 = 29.5.
    const auto hit = w.server.Raycast({0, 0, 0}, {0, 0, 1}, 100, {1u << kEnvironment, true});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 29.5f, 1e-3f);
}

// A mask that admits a few layers among a crowd of others must see exactly what a walk of every
// collider would, in the same order, as shapes change layer, die and are reborn in reused slots.
TEST(Queries, ANarrowMaskAgreesWithTheFullWalkAsShapesChange) {
    ServerFixture f;
    f.server.SetGravity({0, 0, 0});
    constexpr int kA = 20, kB = 21;
    const LayerBits narrow = (1u << kA) | (1u << kB);
    // The crowd stands at x = 4 with radius 0.3, out of reach of a cast of radius 1 along the
    // axis. It only fills the server with colliders that the narrow mask has to leave out.
    std::vector<ShapeId> crowd;
    for (int i = 0; i < 60; ++i)
        crowd.push_back(f.LooseShape(ShapeGeometry::Sphere(0.3f), {4.0f, 0, float(i)}, true, kPlayer));
    // Two walls side by side at one depth tie on distance: slot order must break the tie.
    const ShapeId tieB = f.StaticBox({0.6f, 0, 10}, {0.5f, 1, 0.5f}, kB);
    const ShapeId tieA = f.StaticBox({-0.6f, 0, 10}, {0.5f, 1, 0.5f}, kA);
    const ShapeId far = f.StaticBox({0, 0, 30}, {1, 1, 0.5f}, kB, true);
    ShapeId near = f.StaticBox({0, 0, 20}, {1, 1, 0.5f}, kA);

    // Asks with the narrow mask and keeps only the order of the shapes, which is what gets
    // compared.
    auto narrowHits = [&] {
        std::vector<ShapeId> out;
        for (const ShapeHit& h : f.server.SphereCastAll({0, 0, 0}, 1.0f, {0, 0, 1}, 100, {narrow, true}))
            out.push_back(h.shape);
        return out;
    };
    // The reference result: the same cast with every layer admitted, sorted out afterwards by each
    // shape's current layer.
    auto fullWalkHits = [&] {
        std::vector<ShapeId> out;
        for (const ShapeHit& h : f.server.SphereCastAll({0, 0, 0}, 1.0f, {0, 0, 1}, 100, {kAll, true})) {
            const int layer = f.server.GetShapeLayer(h.shape);
            if (layer == kA || layer == kB) out.push_back(h.shape);
        }
        return out;
    };
    // Checked against a written list first, so that the two ways of asking cannot simply agree on
    // a wrong answer.
    EXPECT_EQ(narrowHits(), (std::vector<ShapeId>{tieB, tieA, near, far}));
    EXPECT_EQ(narrowHits(), fullWalkHits());

    // The wall stays in place and is still hit by the full cast; only its layer takes it out of
    // the narrow result.
    f.server.SetShapeLayer(tieB, kPlayer);
    EXPECT_EQ(narrowHits(), (std::vector<ShapeId>{tieA, near, far}));
    f.server.DestroyShape(near);
    // The new wall stands at z = 5 instead of 20, so it moves from behind the remaining tie wall
    // to the front of the list.
    near = f.StaticBox({0, 0, 5}, {1, 1, 0.5f}, kB);
    EXPECT_EQ(narrowHits(), (std::vector<ShapeId>{near, tieA, far}));
    // One of the crowd joins and steps into the way.
    f.server.SetShapeLayer(crowd[7], kA);
    f.server.SetShapePose(crowd[7], {0, 0, 15}, glm::quat(1, 0, 0, 0));
    // This one was outside the mask already, so its removal must leave the narrow result as it
    // was.
    f.server.DestroyShape(crowd[3]);
    EXPECT_EQ(narrowHits(), (std::vector<ShapeId>{near, tieA, crowd[7], far}));
    EXPECT_EQ(narrowHits(), fullWalkHits());
    // The wall returns on the other admitted layer, not on the one it was created with. That makes
    // five hits: the near wall, both tie walls, the crowd member and the far trigger.
    f.server.SetShapeLayer(tieB, kA);
    EXPECT_EQ(narrowHits(), fullWalkHits());
    EXPECT_EQ(narrowHits().size(), 5u);
}

TEST(Queries, OverlapSphereFindsWhatItTouchesWithinTheMask) {
    QueryWorld w;
    // The sphere reaches to 9.2 + 0.4 = 9.6 and so enters the wall at 9.5; with radius 0.2 it ends
    // at 9.4 and finds nothing.
    auto found = w.server.OverlapSphere({0, 0, 9.2f}, 0.4f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], w.wall);
    EXPECT_TRUE(w.server.OverlapSphere({0, 0, 9.2f}, 0.2f).empty());
    EXPECT_TRUE(w.server.OverlapSphere({0, 0, 10}, 0.1f, {kNotEnvironment, true}).empty());
    // The ball is the farthest of the three, sqrt(2.5 * 2.5 + 15 * 15) = 15.2 away, so a radius of
    // 20 takes in everything, the trigger included.
    found = w.server.OverlapSphere({2.5f, 0, 15}, 20.0f);
    EXPECT_EQ(found.size(), 3u);
    // The centre lies inside the gate, so only the exclusion of triggers can empty the result.
    EXPECT_EQ(w.server.OverlapSphere({0, 0, 20}, 0.1f, {kAll, false}).size(), 0u);
}

}  // namespace
}  // namespace physics_test
