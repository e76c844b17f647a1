// Pairs at rest: a sleeping body on a still static collider is not tested again, and nothing that can
// be seen changes for it. Every pose, velocity and contact event must match a server that tests every
// pair every step, through bodies falling asleep, a static bar sweeping into a sleeping pile, a ball
// waking it, a floor tile removed and one added under sleeping bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

using namespace physics_test;

// Everything a step lets the game see, flattened to bytes so that equal means equal to the bit.
struct StepRecord {
    std::vector<float> numbers;
    std::vector<std::string> events;
};

struct Scene : ServerFixture {
    std::vector<BodyId> bodies;
    ShapeId bar, tile, ramp;
    BodyId ball;

    explicit Scene(bool skip) {
        server.SetSkipRestingPairs(skip);
        StaticBox({0, -0.5f, 0}, {20, 0.5f, 20});
        ramp = StaticBox({6, 0.5f, 0}, {2, 0.5f, 2});
        tile = StaticBox({-6, 0.1f, 0}, {1.5f, 0.1f, 1.5f});
        bar = StaticBox({0, 0.5f, -12}, {6, 0.5f, 0.3f});
        // A pile of boxes and spheres that settles and sleeps.
        for (int i = 0; i < 12; ++i) {
            BodyDesc b;
            b.position = {float(i % 4) * 1.1f - 6.0f, 0.6f + float(i / 4) * 1.05f, float(i % 3) * 0.2f};
            const BodyId body = server.CreateBody(b);
            ShapeDesc d;
            d.geometry = i % 2 ? ShapeGeometry::Sphere(0.5f) : ShapeGeometry::Box({0.5f, 0.5f, 0.5f});
            server.CreateShape(d, body);
            bodies.push_back(body);
        }
        for (int i = 0; i < 4; ++i)
            bodies.push_back(DynamicSphere({6.0f + float(i) * 0.3f, 2.0f + float(i), 0.0f}, 0.4f));
    }

    StepRecord Step(int step) {
        // The bar sweeps through the pile now and then; between sweeps it stands still.
        if (step >= 300 && step < 420)
            server.SetShapePosition(bar, {0, 0.5f, -12.0f + float(step - 300) * 0.1f});
        if (step == 500) ball = DynamicSphere({-6, 1.0f, -6}, 0.5f);
        if (step == 500) server.SetLinearVelocity(ball, {0, 0, 8});
        if (step == 650) server.DestroyShape(tile);
        if (step == 700) StaticBox({6, 0.05f, 3}, {2, 0.05f, 2});
        StepOnce();
        StepRecord r;
        auto put = [&](glm::vec3 v) { r.numbers.insert(r.numbers.end(), {v.x, v.y, v.z}); };
        for (BodyId b : bodies) {
            put(server.GetBodyPosition(b));
            const glm::quat q = server.GetBodyRotation(b);
            r.numbers.insert(r.numbers.end(), {q.x, q.y, q.z, q.w});
            put(server.GetLinearVelocity(b));
        }
        for (const ContactEvent& e : heard) {
            std::string line = std::to_string(int(e.phase)) + " " + std::to_string(e.shapeA.index) + " " +
                               std::to_string(e.shapeB.index) + " " + std::to_string(e.pointCount);
            for (const ContactPoint& p : server.GetContactPoints(e)) {
                put(p.point);
                put(p.normal);
                r.numbers.push_back(p.separation);
            }
            r.events.push_back(line);
        }
        return r;
    }
};

TEST(RestingPairsTest, SkippingPairsAtRestChangesNothingTheGameCanSee) {
    Scene skipping(true), testing(false);
    for (int step = 0; step < 900; ++step) {
        const StepRecord a = skipping.Step(step), b = testing.Step(step);
        ASSERT_EQ(a.events, b.events) << "contact events differ at step " << step;
        ASSERT_EQ(a.numbers.size(), b.numbers.size()) << "at step " << step;
        ASSERT_EQ(std::memcmp(a.numbers.data(), b.numbers.data(), a.numbers.size() * sizeof(float)), 0)
            << "poses, velocities or contact points differ at step " << step;
    }
    EXPECT_GT(skipping.server.RestingPairsSkipped(), 1000u) << "the pile slept, so its pairs were skipped";
    EXPECT_EQ(testing.server.RestingPairsSkipped(), 0u);
}

}  // namespace
