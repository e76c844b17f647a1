// Mesh checks before upload and the winding vote that picks the culled side.
#include <gtest/gtest.h>

#include <limits>

#include "TestShapes.h"
#include "engine/render/MeshUpload.h"
#include "engine/render/NullRenderServer.h"

using namespace engine;

namespace {

// Checks what PackMesh accepts, what it fills in, and how it decides whether a mesh can be culled,
// then uses the same kind of meshes on NullRenderServer. Each refusal case starts from a fresh
// valid card, spoils one thing, and expects an error naming both the problem and the mesh. The
// server test then follows ids through creation, drawing, destruction and reuse of a slot.
TEST(MeshUploadTest, BrokenMeshesAreRefusedWithTheirName) {
    struct Case {
        const char* what;
        void (*spoil)(Mesh&);
        const char* message;
    } cases[] = {
        {"index past the end", [](Mesh& m) { m.indices[4] = 4; }, "past its 4 vertices"},
        {"ragged index count", [](Mesh& m) { m.indices.pop_back(); }, "multiple of three"},
        {"no triangles", [](Mesh& m) { m.indices.clear(); }, "no triangles"},
        {"no vertices", [](Mesh& m) { m.positions.clear(); }, "no triangles"},
        {"NaN position", [](Mesh& m) { m.positions[1].x = std::numeric_limits<float>::quiet_NaN(); },
         "non-finite"},
    };
    for (const Case& c : cases) {
        Mesh mesh = render_test::MakeCard();
        c.spoil(mesh);
        PackedMesh packed;
        std::string error;
        EXPECT_FALSE(PackMesh(mesh, packed, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("test card"), std::string::npos) << c.what;
    }
}

TEST(MeshUploadTest, WindingIsReadFromTheNormals) {
    PackedMesh packed;
    std::string error;
    ASSERT_TRUE(PackMesh(render_test::MakeSphere(), packed, error));
    EXPECT_TRUE(packed.cullable);
    EXPECT_TRUE(packed.crossFollowsNormal);
    // Flipping the triangle order keeps the normals, so the mesh stays cullable and just the
    // direction flag changes.
    ASSERT_TRUE(PackMesh(render_test::Reversed(render_test::MakeSphere()), packed, error));
    EXPECT_TRUE(packed.cullable);
    EXPECT_FALSE(packed.crossFollowsNormal);
}

TEST(MeshUploadTest, MissingNormalsAndUvsGetDefaultsAndDrawBothSides) {
    Mesh mesh = render_test::MakeCard();
    mesh.normals.clear();
    mesh.uvs.resize(2);  // wrong length: ignored rather than read past
    PackedMesh packed;
    std::string error;
    ASSERT_TRUE(PackMesh(mesh, packed, error));
    // Without normals nothing tells which side is the front, so culling either side could hide the
    // card.
    EXPECT_FALSE(packed.cullable);
    // The last vertex is checked because the shortened uv array has no entry for it.
    EXPECT_EQ(packed.vertices[3].normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(packed.vertices[3].uv, glm::vec2(0));
    EXPECT_EQ(packed.bounds.extents, glm::vec3(0.5f, 0.5f, 0.0f));
}

TEST(NullRenderServerTest, KeepsIdsAndCountsLikeTheGlServer) {
    NullRenderServer server;
    MeshId a = server.CreateMesh(render_test::MakeSphere(1.0f));
    MeshId b = server.CreateMesh(render_test::MakeCard());
    Mesh bad = render_test::MakeCard();
    bad.indices[0] = 100;
    // A refused mesh yields an invalid id and takes no part in the slot reuse checked below.
    EXPECT_FALSE(server.CreateMesh(bad).IsValid());
    EXPECT_EQ(server.GetMeshBounds(a).extents, glm::vec3(1.0f));
    Material m1, m2;
    RenderFrame frame;
    // i % 2 picks the mesh and i % 3 the material. The first four rounds already give the four
    // distinct pairs, so 50 instances collapse into 4 draw calls.
    for (int i = 0; i < 50; ++i)
        frame.instances.push_back({i % 2 ? a : b, i % 3 ? &m1 : &m2, glm::mat4(1.0f)});
    server.DrawFrame(frame);
    EXPECT_EQ(server.GetStats().instances, 50);
    EXPECT_EQ(server.GetStats().drawCalls, 4);
    server.DestroyMesh(a);
    EXPECT_FALSE(server.IsValidMesh(a));
    MeshId c = server.CreateMesh(render_test::MakeCard());
    // The index alone does not identify a mesh: a and c share it, yet just one of them is valid.
    EXPECT_EQ(c.index, a.index) << "the slot is reused";
    EXPECT_FALSE(server.IsValidMesh(a)) << "but the old id stays dead";
    EXPECT_FALSE(server.CreateTexture(Image{}).IsValid());
    EXPECT_EQ(server.GetTextureSize(server.CreateTexture(CreateImage(3, 2, {0, 0, 0, 255}))),
              glm::ivec2(3, 2));
    EXPECT_TRUE(server.ReadPixels().IsEmpty());
}

}  // namespace
