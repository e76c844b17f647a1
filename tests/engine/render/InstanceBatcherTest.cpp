// Grouping of mesh instances: one group per mesh + material, opaque before blended, order kept.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/InstanceBatcher.h"

using namespace engine;

namespace {

// Instances go into an InstanceBatcher through Add, Finish closes the frame, and only then are
// GetBatches and GetData read; a batch names its slice of the shared data by first and count. The
// x position serves as an instance's tag: At writes it and the checks read it back, so the content
// and order of a slice compare as plain numbers. Without a view, order follows submission;
// SetViewOrder, called before the adds, switches to depth order. Clear lets one batcher serve a
// further frame.
glm::mat4 At(float x) {
    glm::mat4 m(1.0f);
    m[3] = {x, 0, 0, 1};
    return m;
}

TEST(InstanceBatcherTest, GroupsByMeshAndMaterialWhateverTheInterleaving) {
    Material red, blue;
    MeshId sphere{0, 1}, cube{1, 1};
    InstanceBatcher batcher;
    // Interleaved on purpose: red sphere, blue sphere, red cube, red sphere, ...
    for (int i = 0; i < 300; ++i) {
        batcher.Add(sphere, i % 2 ? &blue : &red, At(static_cast<float>(i)));
        // Steps 0, 3, ... 297 add a cube, so the three groups hold 150 + 150 + 100 = 400
        // instances. Cubes carry x = -1, which no sphere has, so one that strayed into a sphere
        // slice would show.
        if (i % 3 == 0) batcher.Add(cube, &red, At(-1.0f));
    }
    batcher.Finish();
    ASSERT_EQ(batcher.GetBatches().size(), 3u);
    uint32_t total = 0;
    for (const InstanceBatch& b : batcher.GetBatches())
        total += b.count;
    EXPECT_EQ(total, 400u);
    EXPECT_EQ(batcher.GetData().size(), 400u);
    // Each group's slice holds only its own instances, in the order they came.
    const InstanceBatch& redSpheres = batcher.GetBatches()[0];
    EXPECT_EQ(redSpheres.mesh, sphere);
    EXPECT_EQ(redSpheres.material, &red);
    EXPECT_EQ(redSpheres.count, 150u);
    // Red spheres come from even i only, so the k-th one must carry x = 2k.
    for (uint32_t k = 0; k < redSpheres.count; ++k)
        EXPECT_EQ(batcher.GetData()[redSpheres.first + k].world[3].x, static_cast<float>(2 * k));
}

TEST(InstanceBatcherTest, BlendedGroupsComeAfterOpaqueOnes) {
    Material glass, solid, fading;
    glass.SetColor("_BaseColor", {1, 1, 1, 0.5f});
    // Glass is blended through its colour's alpha; this material leaves the colour alone and is
    // blended through the float, so both routes are covered.
    fading.SetFloat("_Transparent", 1.0f);
    MeshId mesh{0, 1};
    InstanceBatcher batcher;
    batcher.Add(mesh, &glass, At(0));
    batcher.Add(mesh, &solid, At(1));
    batcher.Add(mesh, &fading, At(2));
    batcher.Add(mesh, &solid, At(3));
    batcher.Finish();
    const auto& b = batcher.GetBatches();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].material, &solid);
    EXPECT_FALSE(b[0].transparent);
    EXPECT_TRUE(b[1].transparent);
    EXPECT_TRUE(b[2].transparent);
    EXPECT_EQ(b[0].first, 0u);
    // The two solid instances fill slots 0 and 1, so blended data starts at 2. Glass was added
    // before fading and keeps that place.
    EXPECT_EQ(b[1].first, 2u);
    EXPECT_EQ(batcher.GetData()[b[1].first].world[3].x, 0.0f);
}

TEST(InstanceBatcherTest, InstancesWithoutMaterialOrMeshAreDropped) {
    Material m;
    InstanceBatcher batcher;
    batcher.Add(MeshId{}, &m, At(0));
    batcher.Add(MeshId{0, 1}, nullptr, At(0));
    batcher.Finish();
    EXPECT_TRUE(batcher.GetBatches().empty());
    EXPECT_TRUE(batcher.GetData().empty());
}

TEST(InstanceBatcherTest, ClearStartsAFreshFrame) {
    Material m;
    InstanceBatcher batcher;
    batcher.Add(MeshId{0, 1}, &m, At(0));
    batcher.Finish();
    batcher.Clear();
    batcher.Add(MeshId{2, 1}, &m, At(5));
    batcher.Finish();
    ASSERT_EQ(batcher.GetBatches().size(), 1u);
    // The extra parentheses keep the macro from splitting the braces at the comma.
    EXPECT_EQ(batcher.GetBatches()[0].mesh, (MeshId{2, 1}));
    EXPECT_EQ(batcher.GetData()[0].world[3].x, 5.0f);
}

}  // namespace

namespace {

std::vector<float> Xs(const InstanceBatcher& batcher, const InstanceBatch& b) {
    std::vector<float> xs;
    for (uint32_t k = 0; k < b.count; ++k)
        xs.push_back(batcher.GetData()[b.first + k].world[3].x);
    return xs;
}

// An eye at x = -10 looking along +x: depth is x + 10.
TEST(InstanceBatcherTest, ViewOrderDrawsOpaqueNearToFarAndBlendedFarToNear) {
    Material road, ball, glass;
    glass.SetColor("_BaseColor", {1, 1, 1, 0.5f});
    MeshId cube{0, 1}, sphere{1, 1};
    InstanceBatcher batcher;
    batcher.SetViewOrder({-10, 0, 0}, {2, 0, 0});  // not unit on purpose
    // The road is submitted first and lies behind the balls: the balls' group must come first so
    // the road's hidden pixels fail the depth test.
    for (float x : {8.0f, 2.0f, 5.0f})
        batcher.Add(cube, &road, At(x));
    for (float x : {3.0f, -4.0f, 0.0f, 1.0f})
        batcher.Add(sphere, &ball, At(x));
    for (float x : {-2.0f, 6.0f, 1.0f})
        batcher.Add(cube, &glass, At(x));
    batcher.Finish();
    const auto& b = batcher.GetBatches();
    ASSERT_EQ(b.size(), 3u);
    // Groups stay whole even where their depths overlap: the balls span depths 6 to 13 and the
    // road 12 to 18, yet all the balls precede the road.
    EXPECT_EQ(b[0].material, &ball);
    EXPECT_EQ(b[1].material, &road);
    EXPECT_EQ(b[2].material, &glass);
    EXPECT_EQ(Xs(batcher, b[0]), (std::vector<float>{-4, 0, 1, 3}));
    EXPECT_EQ(Xs(batcher, b[1]), (std::vector<float>{2, 5, 8}));
    EXPECT_EQ(Xs(batcher, b[2]), (std::vector<float>{6, 1, -2}));
}

TEST(InstanceBatcherTest, ViewOrderSurvivesNonFinitePositionsAndCanBeSwitchedOff) {
    Material m;
    MeshId mesh{0, 1};
    InstanceBatcher batcher;
    batcher.SetViewOrder({0, 0, 0}, {1, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float x : {3.0f, nan, 1.0f, nan, 2.0f})
        batcher.Add(mesh, &m, At(x));
    batcher.Finish();
    ASSERT_EQ(batcher.GetBatches().size(), 1u);
    std::vector<float> xs = Xs(batcher, batcher.GetBatches()[0]);
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_EQ(xs[0], 1.0f);
    EXPECT_EQ(xs[1], 2.0f);
    EXPECT_EQ(xs[2], 3.0f);
    // NaN equals nothing, itself included, so the list is checked piece by piece rather than
    // against a vector. Both NaN instances must survive and sort behind the finite ones.
    EXPECT_TRUE(std::isnan(xs[3]) && std::isnan(xs[4]));

    // A zero direction cannot order anything: submission order, as without a view.
    batcher.Clear();
    batcher.SetViewOrder({0, 0, 0}, {0, 0, 0});
    for (float x : {3.0f, 1.0f, 2.0f})
        batcher.Add(mesh, &m, At(x));
    batcher.Finish();
    EXPECT_EQ(Xs(batcher, batcher.GetBatches()[0]), (std::vector<float>{3, 1, 2}));
}

}  // namespace
