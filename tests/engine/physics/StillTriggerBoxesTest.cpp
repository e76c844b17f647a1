// The trigger pass keeps the box of a collider without a body until a new pose is set for it. After
// every step of a script that moves some colliders, sets others to where they already were, turns,
// re-centres, reshapes and re-layers some, the touching trigger pairs must be the ones a new server
// finds for the same placement at its first step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

using namespace physics_test;

struct Placed {
    ShapeDesc desc;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

using PairList = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Trigger pairs touching in the last step (begun or staying), by slot.
PairList Touching(const std::vector<ContactEvent>& heard) {
    PairList out;
    for (const ContactEvent& e : heard) {
        if (e.kind != ContactKind::Trigger || e.phase == ContactPhase::End) continue;
        out.emplace_back(std::min(e.shapeA.index, e.shapeB.index), std::max(e.shapeA.index, e.shapeB.index));
    }
    std::sort(out.begin(), out.end());
    return out;
}

PairList FoundByANewServer(const std::vector<Placed>& placed) {
    ServerFixture fresh;
    for (const Placed& p : placed) {
        const ShapeId s = fresh.server.CreateShape(p.desc);
        fresh.server.SetShapePose(s, p.position, p.rotation);
    }
    fresh.StepOnce();
    return Touching(fresh.heard);
}

TEST(StillTriggerBoxes, PairsMatchANewServerThroughMovesRepeatsAndEdits) {
    ServerFixture f;
    std::mt19937 rng(7u);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Placed> placed;
    std::vector<ShapeId> ids;
    for (int i = 0; i < 36; ++i) {
        Placed p;
        p.desc.geometry = i % 3 == 0   ? ShapeGeometry::Box({uniform(0.2f, 1.0f), 0.5f, uniform(0.2f, 1.0f)})
                          : i % 3 == 1 ? ShapeGeometry::Sphere(uniform(0.2f, 0.7f))
                                       : ShapeGeometry::Capsule(0.3f, 1.4f, CapsuleAxis::X);
        p.desc.isTrigger = i % 2 == 0;
        p.desc.layer = i % 4 == 0 ? 1 : 0;
        p.position = {uniform(-3, 3), 0, uniform(-3, 3)};
        p.rotation = glm::angleAxis(uniform(0, 3), glm::vec3(0, 1, 0));
        ids.push_back(f.server.CreateShape(p.desc));
        f.server.SetShapePose(ids.back(), p.position, p.rotation);
        placed.push_back(p);
    }
    int pairsSeen = 0;
    int stillSteps = 0;
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(::testing::Message() << "step " << step);
        const int moves = step % 5 == 4 ? 0 : static_cast<int>(uniform(0, 6));
        stillSteps += moves == 0;
        for (int m = 0; m < moves; ++m) {
            const std::size_t i = static_cast<std::size_t>(uniform(0, 35.99f));
            Placed& p = placed[i];
            if (m % 3 == 2) {
                // Set again where it stands: nothing may change.
            } else if (m % 3 == 1) {
                p.rotation = glm::angleAxis(uniform(0, 3), glm::vec3(0, 1, 0));
            } else {
                p.position += glm::vec3(uniform(-0.6f, 0.6f), 0, uniform(-0.6f, 0.6f));
            }
            f.server.SetShapePose(ids[i], p.position, p.rotation);
        }
        if (step % 17 == 8) {
            const std::size_t i = static_cast<std::size_t>(step % 36);
            placed[i].desc.center = {uniform(-1, 1), 0, uniform(-1, 1)};
            f.server.SetShapeLocalPose(ids[i], placed[i].desc.center, placed[i].desc.rotation);
        }
        if (step % 23 == 11) {
            const std::size_t i = static_cast<std::size_t>((step * 7) % 36);
            placed[i].desc.geometry = ShapeGeometry::Sphere(uniform(0.5f, 1.2f));
            f.server.SetShapeGeometry(ids[i], placed[i].desc.geometry);
        }
        if (step % 29 == 3) {
            const std::size_t i = static_cast<std::size_t>((step * 5) % 36);
            placed[i].desc.layer = 1 - placed[i].desc.layer;
            f.server.SetShapeLayer(ids[i], placed[i].desc.layer);
        }
        f.StepOnce();
        const PairList touching = Touching(f.heard);
        pairsSeen += static_cast<int>(touching.size());
        ASSERT_EQ(touching, FoundByANewServer(placed));
    }
    EXPECT_GT(pairsSeen, 300);
    EXPECT_GT(stillSteps, 20);
}

}  // namespace
