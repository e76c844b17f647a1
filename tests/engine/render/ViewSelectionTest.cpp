// What the collect step hands on: instances outside the frustum are dropped, the rest get the level of
// detail of their on-screen size; the sphere's stand-ins draw round and lit.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLods.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/ViewSelection.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

constexpr float kScreenHeight = 960.0f;

// A camera at (0, 0, -10) looking along +z, 60 degrees of vertical field, portrait.
ViewSelection MakeView() {
    // With the eye at z = -10 looking along +z, the depth of a point is z + 10. The near plane
    // therefore lies at z = -9.7 and the far plane at z = 90, which the cases below rely on.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspectiveLH(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 100.0f);
    return ViewSelection(view, projection, kScreenHeight);
}

TEST(ViewSelectionTest, SpheresOutsideAnyPlaneAreCulledAndThoseTouchingTheViewAreKept) {
    const ViewSelection view = MakeView();
    // At depth 10 the view is about 5.77 high and 3.25 wide either side of the centre.
    struct Case {
        glm::vec3 centre;
        float radius;
        bool visible;
        const char* what;
    } cases[] = {
        {{0, 0, 0}, 0.5f, true, "in the middle"},
        {{3.0f, 0, 0}, 0.5f, true, "near the right edge"},
        {{3.6f, 0, 0}, 0.5f, true, "straddling the right edge"},
        {{4.5f, 0, 0}, 0.5f, false, "past the right edge"},
        {{-4.5f, 0, 0}, 0.5f, false, "past the left edge"},
        {{0, 6.6f, 0}, 0.5f, false, "above the top"},
        {{0, -6.6f, 0}, 0.5f, false, "below the bottom"},
        {{0, 0, -12}, 0.5f, false, "behind the camera"},
        {{0, 0, -10}, 0.5f, true, "around the eye"},
        {{0, 0, 85}, 0.5f, true, "before the far plane"},
        {{0, 0, 91}, 0.5f, false, "past the far plane"},
        {{0, 0, 91}, 5.0f, true, "a big one reaching back over the far plane"},
    };
    // The side planes slant, so the distance that counts is shorter than the offset along the
    // axis. The centre at y = 6.6 is 0.83 above the edge at 5.77, but 0.83 * cos(30 deg) = 0.72
    // from the plane, still more than the radius 0.5. The centre at x = 3.6 is about 0.33 outside
    // its plane, so that sphere still reaches in.
    for (const Case& c : cases)
        EXPECT_EQ(view.IsVisible(c.centre, c.radius), c.visible) << c.what;
}

TEST(ViewSelectionTest, PixelDiameterShrinksWithDepthAlongTheViewAxis) {
    const ViewSelection view = MakeView();
    // 2r * (1 / tan(30 deg)) * 480 / depth
    const float at10 = view.GetPixelDiameter({0, 0, 0}, 0.5f);
    // 480 is half the screen height, which gives about 83.1 pixels here. Moving to z = 10 doubles
    // the depth to 20 and so halves the result.
    EXPECT_NEAR(at10, 1.0f * 1.7320508f * 480.0f / 10.0f, 0.5f);
    EXPECT_NEAR(view.GetPixelDiameter({0, 0, 10}, 0.5f), at10 * 0.5f, 0.5f);
    // The straight-line distance to this point is about 10.44, which would give roughly 79.6
    // pixels; the tight tolerance rules that out.
    EXPECT_NEAR(view.GetPixelDiameter({3.0f, 0, 0}, 0.5f), at10, 1e-3f) << "off-centre keeps its depth";
}

TEST(ViewSelectionTest, ChainPicksTheFirstStandInThatServesTheSize) {
    MeshLodChain chain = {{nullptr, 10.0f}, {nullptr, 40.0f}, {nullptr, 200.0f}};
    const std::pair<float, size_t> cases[] = {{1.0f, 0},  {9.9f, 0},   {10.0f, 1},  {39.0f, 1},
                                              {40.0f, 2}, {199.0f, 2}, {200.0f, 3}, {5000.0f, 3}};
    for (auto [pixels, index] : cases)
        EXPECT_EQ(ChooseLod(chain, pixels), index) << pixels << " px";
}

TEST(ViewSelectionTest, SelectDropsCulledInstancesAndSwapsSmallOnesForStandIns) {
    const ViewSelection view = MakeView();
    MeshDrawInfo mesh;
    mesh.id = MeshId{1, 1};
    mesh.radius = 0.5f;
    const MeshId coarse{2, 1}, fine{3, 1};
    mesh.lods = {{20.0f, coarse}, {80.0f, fine}};
    auto at = [](glm::vec3 p, float scale) {
        // Translating first and scaling second leaves p unscaled, so scale changes the size on
        // screen but not the depth.
        return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
    };
    // About 83 px across at depth 10 for a unit ball.
    EXPECT_EQ(view.Select(mesh, at({0, 0, 0}, 1.0f)), mesh.id) << "big on screen: the mesh itself";
    // 83.1 * 0.5 = 41.6 pixels is not below 20 but is below 80, so the second entry wins.
    EXPECT_EQ(view.Select(mesh, at({0, 0, 0}, 0.5f)), fine) << "about 42 px";
    // Depth is 50 here, so a diameter of 0.5 covers 0.5 * 1.732 * 480 / 50 = 8.3 pixels, under the
    // first limit of 20.
    EXPECT_EQ(view.Select(mesh, at({0, 0, 40}, 0.5f)), coarse) << "about 8 px";
    // An invalid id is how Select reports a culled instance.
    EXPECT_FALSE(view.Select(mesh, at({40, 0, 0}, 1.0f)).IsValid()) << "off to the side";
    EXPECT_EQ(view.Select(mesh, at({0, 0, 0}, 0.1f)), coarse) << "the scale shrinks the sphere";
}

TEST(ViewSelectionTest, WithoutACameraNothingIsCulled) {
    const ViewSelection none;
    EXPECT_TRUE(none.IsVisible({1e6f, 0, 0}, 0.1f));
    MeshDrawInfo mesh;
    mesh.id = MeshId{1, 1};
    mesh.radius = 0.5f;
    mesh.lods = {{20.0f, MeshId{2, 1}}};
    EXPECT_EQ(none.Select(mesh, glm::mat4(1.0f)), mesh.id);
}

TEST(ViewSelectionTest, SphereStandInsAreFlatImpostorsFromCoarseToFine) {
    const MeshLodChain* chain = MeshLods::Find(MeshLibrary::Find("Sphere"));
    ASSERT_NE(chain, nullptr) << "the built-in sphere has stand-ins";
    ASSERT_GE(chain->size(), 2u);
    size_t previous = 0;
    float previousBelow = 0.0f;
    for (const MeshLod& lod : *chain) {
        ASSERT_TRUE(lod.mesh);
        EXPECT_TRUE(lod.mesh->sphereImpostor);
        // Limits must rise strictly because the first one above the pixel size wins: an entry with
        // an equal or lower limit than its predecessor could never be picked.
        EXPECT_GT(lod.belowPixels, previousBelow);
        EXPECT_GT(lod.mesh->indices.size(), previous) << "finer as the size grows";
        previous = lod.mesh->indices.size();
        previousBelow = lod.belowPixels;
    }
    EXPECT_LT(previous / 3, 64u) << "even the finest stand-in is a few dozen triangles";
}

class CollectTest : public ::testing::Test {
protected:
    CollectTest() : system_(server_) { test_.loop().AddSystem(&system_); }
    // The loop was given a pointer to system_, and system_ is destroyed before test_, which owns
    // the loop. Removing it here keeps the loop from holding a pointer to a dead system.
    ~CollectTest() override { test_.loop().RemoveSystem(&system_); }

    // Returns the renderer so that a test can still change it, as with castShadows, before the
    // Step.
    MeshRenderer* MakeBall(glm::vec3 at, float scale = 1.0f) {
        GameObject* go = GameObject::Create("Ball");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(glm::vec3(scale));
        go->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Find("Sphere");
        MeshRenderer* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material_);
        return r;
    }

    // Declaration order matters: system_ is built on server_, so the server must be constructed
    // before it and destroyed after it.
    testkit::TestWorld test_;
    NullRenderServer server_;
    RenderSystem system_;
    std::shared_ptr<Material> material_ = std::make_shared<Material>(MaterialKind::Lit);
};

TEST_F(CollectTest, OnlyRenderersInViewReachTheFrame) {
    GameObject* cam = GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    MakeBall({0, 0, 0});
    MakeBall({1, 1, 5});
    MakeBall({60, 0, 0});   // far to the right
    MakeBall({0, 0, -30});  // behind
    test_.Step();
    EXPECT_EQ(system_.GetLastFrame().instances.size(), 2u);
    EXPECT_EQ(system_.GetCulledCount(), 2);
    for (const InstanceDesc& d : system_.GetLastFrame().instances)
        EXPECT_LT(std::abs(d.world[3].x), 2.0f) << "the one in view, not the one to the right";
}

TEST_F(CollectTest, NearBallsDrawTheMeshAndFarOnesAStandIn) {
    GameObject* cam = GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    MakeBall({0, 0, -6}, 4.0f);  // fills much of the screen
    MakeBall({0, 0, 80}, 0.3f);  // a few pixels
    test_.Step();
    const auto& instances = system_.GetLastFrame().instances;
    ASSERT_EQ(instances.size(), 2u);
    const MeshId full = system_.GetMeshId(MeshLibrary::Find("Sphere"));
    // The order of instances in the frame is not assumed. The sign of z tells the ball at -6 from
    // the one at 80.
    const MeshId nearId = instances[0].world[3].z < 0 ? instances[0].mesh : instances[1].mesh;
    const MeshId farId = instances[0].world[3].z < 0 ? instances[1].mesh : instances[0].mesh;
    EXPECT_EQ(nearId, full);
    EXPECT_NE(farId, full);
    EXPECT_TRUE(server_.IsValidMesh(farId));
}

TEST_F(CollectTest, RoadSpritesOutOfViewAreDroppedLikeMeshes) {
    GameObject* cam = GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    // Road surfaces: 12 x 30 quads, as the road pieces lay them. One under the camera's view, one
    // far behind it, one whose centre is behind the camera but whose far end reaches into view.
    auto makeSurface = [](glm::vec3 at) {
        GameObject* go = GameObject::Create("Surface");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({12, 30, 1});
        // The quarter turn about x lays the sprite's 30-long side along world z, so a surface
        // reaches 15 units either way from its centre.
        go->transform()->SetLocalEulerAngles({90, 0, 0});
        go->AddComponent<SpriteRenderer>()->size = {1, 1};
    };
    makeSurface({0, -1, 10});
    makeSurface({0, -1, -80});
    // Spans z = -35 to -5, so its far end is 5 units in front of the camera at -10. A test of the
    // centre alone would drop it. The surface at -80 ends at -65 and stays wholly behind.
    makeSurface({0, -1, -20});
    test_.Step();
    EXPECT_EQ(system_.GetLastFrame().sprites.size(), 2u);
    EXPECT_EQ(system_.GetCulledCount(), 1);
    for (const SpriteDesc& d : system_.GetLastFrame().sprites)
        EXPECT_GT(d.world[3].z, -40.0f) << "the one far behind the camera is gone";
}

TEST_F(CollectTest, ShadowBlobsLieOnTheGroundTheQueryFindsAndVanishWhereThereIsNone) {
    GameObject* cam = GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 5, -10});
    cam->AddComponent<Camera>();
    // A ramp rising with x, and a hole for x < -2.
    std::vector<glm::vec3> asked;
    // The query runs during Step and writes to the local list by reference, so no Step may follow
    // once this test's body has ended. An empty result means there is no ground under the centre.
    system_.SetShadowGround([&](const glm::vec3& centre, float reach) -> std::optional<float> {
        asked.push_back(centre);
        EXPECT_GT(reach, 0.5f) << "at least the caster's own radius";
        if (centre.x < -2.0f) return std::nullopt;
        return centre.x * 0.5f;
    });
    MakeBall({2, 1.5f, 0})->castShadows = true;
    MakeBall({-3, 0.5f, 0})->castShadows = true;
    MakeBall({0, 0.5f, 0});                        // casts none: never asked about
    MakeBall({0, 0.5f, -40})->castShadows = true;  // out of view: never asked about
    test_.Step();
    // Only the balls at x = 2 and x = -3 both cast and are in view, so two queries are the whole
    // count.
    EXPECT_EQ(asked.size(), 2u);
    const auto& instances = system_.GetLastFrame().instances;
    // The ball over the hole is still drawn and loses only its shadow; the one missing here is the
    // ball out of view.
    ASSERT_EQ(instances.size(), 3u);
    for (const InstanceDesc& d : instances) {
        if (d.world[3].x > 1.0f) {
            EXPECT_TRUE(d.castsShadow);
            EXPECT_FLOAT_EQ(d.shadowGroundY, 1.0f) << "the ramp's height under the ball";
        } else if (d.world[3].x < -2.0f) {
            EXPECT_FALSE(d.castsShadow) << "over the hole";
        } else {
            EXPECT_FALSE(d.castsShadow);
            // NaN marks a ground height that was never looked up.
            EXPECT_TRUE(std::isnan(d.shadowGroundY));
        }
    }
}

TEST_F(CollectTest, FarLabelsGrowToTheirScreenFloorWithinTheirLimit) {
    GameObject* cam = GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    auto makeLabel = [](const char* text, float z, float floor) {
        GameObject* go = GameObject::Create(text);
        go->transform()->SetPosition({0, 0, z});
        TextLabel* l = go->AddComponent<TextLabel>();
        l->text = text;
        l->fontSize = 1.0f;
        l->minScreenPixels = floor;
        l->maxGrowth = 2.0f;
    };
    makeLabel("near", 0.0f, 24.0f);     // 10 units away: far more than 24 pixels already
    makeLabel("middle", 40.0f, 24.0f);  // 50 away: a little under the floor
    // The size needed for a fixed pixel height grows in step with depth. The middle label at 50
    // already needs more than 1, so this one at 300 needs over six times its size, far beyond
    // maxGrowth 2.
    makeLabel("far", 290.0f, 24.0f);    // 300 away: would need more than the limit
    makeLabel("plain", 290.0f, 0.0f);   // no floor
    test_.Step();
    // Built from the frame's own camera matrices and the real screen height, so that sizes are
    // measured in the view the labels were collected for.
    const ViewSelection view(system_.GetLastFrame().settings.camera.view,
                             system_.GetLastFrame().settings.camera.projection,
                             static_cast<float>(Screen::height()));
    for (const WorldLabel& label : system_.GetLastFrame().labels) {
        SCOPED_TRACE(label.text);
        // The call takes a radius, so half the label size is passed to get the pixels its full
        // size covers.
        const float pixels = view.GetPixelDiameter(label.position, label.size * 0.5f);
        if (label.text == "near" || label.text == "plain") {
            EXPECT_FLOAT_EQ(label.size, 1.0f);
        } else if (label.text == "middle") {
            EXPECT_GT(label.size, 1.0f);
            EXPECT_LT(label.size, 2.0f);
            EXPECT_NEAR(pixels, 24.0f, 0.1f) << "just reaches the floor";
        } else {
            EXPECT_FLOAT_EQ(label.size, 2.0f) << "held at its limit";
            EXPECT_LT(pixels, 24.0f);
        }
    }
}

}  // namespace
