// Grouping of mesh instances: one group per mesh + material, opaque before blended, order kept.
#include <gtest/gtest.h>

#include "engine/render/InstanceBatcher.h"

using namespace engine;

namespace {

// Puts x into the translation column, where it doubles as a tag: reading world[3].x from the
// batched data tells which instance it was.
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
        // Of the 300 values of i, 100 are divisible by 3, so 100 cubes join the 300 spheres to
        // make the 400 expected below.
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
    // Red spheres were added at even i, so the k-th one carries x = 2k. A lost or reordered
    // instance would break the sequence.
    for (uint32_t k = 0; k < redSpheres.count; ++k)
        EXPECT_EQ(batcher.GetData()[redSpheres.first + k].world[3].x, static_cast<float>(2 * k));
}

TEST(InstanceBatcherTest, BlendedGroupsComeAfterOpaqueOnes) {
    Material glass, solid, fading;
    // Two routes to blending are covered: a base colour with alpha below one, and the _Transparent
    // flag.
    glass.SetColor("_BaseColor", {1, 1, 1, 0.5f});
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
    // The two solid instances fill slots 0 and 1, so the first blended group starts at 2. Its x of
    // 0 identifies glass, which was added before fading.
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
    // Without this call the first mesh's batch would still be there, and the count below would not
    // be one.
    batcher.Clear();
    batcher.Add(MeshId{2, 1}, &m, At(5));
    batcher.Finish();
    ASSERT_EQ(batcher.GetBatches().size(), 1u);
    EXPECT_EQ(batcher.GetBatches()[0].mesh, (MeshId{2, 1}));
    EXPECT_EQ(batcher.GetData()[0].world[3].x, 5.0f);
}

}  // namespace
