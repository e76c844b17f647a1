// The nearest-hit sphere cast stops early; it must still give exactly what the full sorted list of hits
// gives first, leaving out the colliders the sphere starts in. A crowded world of every shape kind,
// rotated, on bodies and loose, triggers, twins that tie, casts under several masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestUtil.h"

namespace physics_test {
namespace {

constexpr int kRoad = 3;
constexpr int kGate = 5;
constexpr int kBall = 9;

struct CrowdedWorld {
    ServerFixture f;
    std::mt19937 rng{20270103u};
    int twins = 0;

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    glm::quat Turn() {
        const glm::vec3 axis = glm::normalize(glm::vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)) +
                                              glm::vec3(0, 0.01f, 0));
        return glm::angleAxis(Uniform(0.0f, 3.1f), axis);
    }
    ShapeGeometry AnyGeometry(int kind) {
        switch (kind % 4) {
            case 0:
                return ShapeGeometry::Sphere(Uniform(0.1f, 1.2f));
            case 1:
                return ShapeGeometry::Box({Uniform(0.1f, 2.0f), Uniform(0.1f, 1.0f), Uniform(0.1f, 2.0f)});
            case 2:
                return ShapeGeometry::Capsule(Uniform(0.1f, 0.5f), Uniform(1.2f, 3.0f),
                                              static_cast<CapsuleAxis>(static_cast<int>(Uniform(0, 2.99f))));
            default:
                return ShapeGeometry::Box({Uniform(0.2f, 0.6f), Uniform(0.2f, 0.6f), Uniform(0.2f, 0.6f)});
        }
    }

    CrowdedWorld() {
        const int layers[] = {kRoad, kGate, kBall, 0};
        for (int i = 0; i < 160; ++i) {
            ShapeDesc d;
            d.geometry = AnyGeometry(i);
            d.layer = layers[i % 4];
            d.isTrigger = i % 5 == 0;
            const glm::vec3 at(Uniform(-4, 4), Uniform(-1, 2), Uniform(-2, 60));
            const glm::quat turn = i % 3 == 0 ? glm::quat(1, 0, 0, 0) : Turn();
            if (i % 7 == 3) {
                // On a body, offset and turned on it.
                BodyDesc b;
                b.position = at;
                b.rotation = Turn();
                b.type = BodyType::Kinematic;
                d.center = {Uniform(-0.5f, 0.5f), 0, Uniform(-0.5f, 0.5f)};
                d.rotation = turn;
                f.server.CreateShape(d, f.server.CreateBody(b));
                continue;
            }
            const ShapeId s = f.server.CreateShape(d);
            f.server.SetShapePose(s, at, turn);
            if (i % 6 == 1) {
                // A twin in the same place: both are hit at the same distance.
                const ShapeId twin = f.server.CreateShape(d);
                f.server.SetShapePose(twin, at, turn);
                ++twins;
            }
        }
        f.StepOnce();
    }
};

// What the closest cast must give: the first of every hit that is not a collider it starts in.
std::optional<ShapeHit> FirstOfAll(const PhysicsServer& server, glm::vec3 origin, float radius, glm::vec3 dir,
                                   float distance, QueryFilter filter) {
    const std::vector<ShapeId> inside = server.OverlapSphere(origin, radius, filter);
    for (const ShapeHit& h : server.SphereCastAll(origin, radius, dir, distance, filter)) {
        if (std::find(inside.begin(), inside.end(), h.shape) == inside.end()) return h;
    }
    return std::nullopt;
}

TEST(SphereCastClosest, EqualsTheFrontOfEveryHitSortedAmongAllShapesTiesAndFilters) {
    CrowdedWorld w;
    ASSERT_GT(w.twins, 10);
    const QueryFilter filters[] = {
        {PhysicsLayers::kAllLayers, true},
        {PhysicsLayers::kAllLayers, false},
        {(1u << kGate) | (1u << kRoad), true},
        {1u << kBall, false},
        {1u << kBall, true},
        {~(1u << kBall), true},
    };
    int hits = 0;
    int tiesSettled = 0;
    int startsInside = 0;
    for (int k = 0; k < 400; ++k) {
        const glm::vec3 origin(w.Uniform(-4, 4), w.Uniform(-1, 2), w.Uniform(-4, 50));
        glm::vec3 dir(w.Uniform(-0.4f, 0.4f), w.Uniform(-0.2f, 0.2f), 1.0f);
        if (k % 5 == 0) dir = {w.Uniform(-1, 1), w.Uniform(-1, 1), w.Uniform(-1, 1)};
        if (k % 11 == 0) dir = {0, 0, -1};
        if (k % 13 == 0) dir = {1, 0, 0};
        const float radius = k % 9 == 0 ? 0.0f : w.Uniform(0.05f, 1.0f);
        const float distance = k % 4 == 0 ? 1000.0f : w.Uniform(2.0f, 60.0f);
        const QueryFilter filter = filters[k % std::size(filters)];
        SCOPED_TRACE(::testing::Message() << "cast " << k);

        const auto expected = FirstOfAll(w.f.server, origin, radius, dir, distance, filter);
        const auto got = w.f.server.SphereCast(origin, radius, dir, distance, filter);
        startsInside += !w.f.server.OverlapSphere(origin, radius, filter).empty();
        ASSERT_EQ(got.has_value(), expected.has_value());
        if (!got) continue;
        ++hits;
        EXPECT_EQ(got->shape, expected->shape);
        EXPECT_EQ(got->body, expected->body);
        EXPECT_EQ(got->distance, expected->distance);
        EXPECT_EQ(got->point, expected->point);
        EXPECT_EQ(got->normal, expected->normal);
        const auto all = w.f.server.SphereCastAll(origin, radius, dir, distance, filter);
        tiesSettled += std::count_if(all.begin(), all.end(), [&](const ShapeHit& h) {
                           return h.distance == got->distance && h.shape != got->shape;
                       }) > 0;
    }
    // The fixture must exercise what the early stop could get wrong.
    EXPECT_GT(hits, 200);
    EXPECT_GT(tiesSettled, 20);
    EXPECT_GT(startsInside, 20);
}

// Casts made together answer exactly as the same casts one by one, each with its own reach, radius
// and start (some inside a collider, some unusable), in any mix of directions and masks.
TEST(SphereCastClosest, CastsMadeTogetherAnswerAsEachCastAlone) {
    CrowdedWorld w;
    const QueryFilter filters[] = {
        {PhysicsLayers::kAllLayers, true},
        {(1u << kGate) | (1u << kRoad), false},
        {1u << kBall, true},
    };
    int hits = 0;
    for (int batch = 0; batch < 60; ++batch) {
        glm::vec3 dir(w.Uniform(-0.3f, 0.3f), w.Uniform(-0.1f, 0.1f), 1.0f);
        if (batch % 7 == 0) dir = {w.Uniform(-1, 1), w.Uniform(-1, 1), w.Uniform(-1, 1)};
        const float distance = batch % 5 == 0 ? 1000.0f : w.Uniform(2.0f, 40.0f);
        const QueryFilter filter = filters[batch % std::size(filters)];
        std::vector<SphereCastFrom> casts;
        const glm::vec3 base(w.Uniform(-3, 3), w.Uniform(-1, 2), w.Uniform(-4, 50));
        const int count = 1 + batch % 23;
        for (int i = 0; i < count; ++i) {
            // Spread like a row of lanes, with one far off now and then.
            glm::vec3 origin = base + glm::vec3(w.Uniform(-4, 4), w.Uniform(-0.3f, 0.3f), w.Uniform(-1, 1));
            if (i % 9 == 4) origin.z += 30.0f;
            const float radius = i % 8 == 0 ? 0.0f : w.Uniform(0.05f, 1.0f);
            casts.push_back({origin, radius});
        }
        if (batch % 10 == 3) casts.push_back({glm::vec3(std::nanf(""), 0.0f, 0.0f), 0.5f});
        if (batch % 10 == 6) casts.push_back({base, -1.0f});
        SCOPED_TRACE(::testing::Message() << "batch " << batch);
        const auto together = w.f.server.SphereCasts(casts, dir, distance, filter);
        ASSERT_EQ(together.size(), casts.size());
        for (std::size_t i = 0; i < casts.size(); ++i) {
            const auto alone = w.f.server.SphereCast(casts[i].origin, casts[i].radius, dir, distance, filter);
            ASSERT_EQ(together[i].has_value(), alone.has_value()) << "cast " << i;
            if (!alone) continue;
            ++hits;
            EXPECT_EQ(together[i]->shape, alone->shape) << "cast " << i;
            EXPECT_EQ(together[i]->distance, alone->distance) << "cast " << i;
            EXPECT_EQ(together[i]->point, alone->point) << "cast " << i;
            EXPECT_EQ(together[i]->normal, alone->normal) << "cast " << i;
        }
    }
    EXPECT_GT(hits, 200);
}

}  // namespace
}  // namespace physics_test
