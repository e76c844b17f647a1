// GL server under SDL's offscreen driver (Mesa llvmpipe): pixels read back after drawing instanced
// spheres, cards, UI text and labels; the ES 3.0 context path.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "TestShapes.h"
#include "engine/render/GlRenderServer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Window.h"

using namespace engine;

// Mesa keeps caches for the life of the process. Holding SDL's video and GL library open until exit
// keeps the driver loaded when the leak checker runs, so its allocations are named and can be told apart
// from ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by name and reads one suppression per newline. Each pattern is
    // matched as a substring of the module, file or function names in an allocation's stack, so no
    // version suffix is needed. The adjacent literals join into one string, which makes the lone
    // "leak:" and "libglapi" a single entry.
    return "leak:libgallium\nleak:swrast_dri\nleak:libGLX_mesa\nleak:libEGL_mesa\nleak:libLLVM\nleak:"
           "libglapi\n"
           "leak:libX11\nleak:libdbus\n";
}

namespace {

// A global environment's SetUp runs once before the first suite, so the video system is up before
// any window is opened. There is no TearDown, because the references taken here are meant to last
// until the process exits.
class KeepVideoLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        // SDL picks its video driver while the video subsystem starts, so the hint has to be set
        // before the next call.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_LoadLibrary(nullptr);  // a reference of our own: closing a window no longer unloads it
    }
};
// gtest takes ownership of the environment and deletes it, so nothing here may. The variable
// exists to run the registration during static initialisation, before RUN_ALL_TESTS, and is not
// read afterwards.
[[maybe_unused]] ::testing::Environment* const kKeepVideo =
    ::testing::AddGlobalTestEnvironment(new KeepVideoLoaded);

// Fixed pixel positions and rectangles in the tests below assume this size, for example the 270 by
// 480 limits of the areas that must stay empty. Changing it means going through those too.
constexpr glm::ivec2 kSize{270, 480};
// 0.2 becomes byte 51 in each colour channel, which is distinct from the black and the white that
// many tests draw. CountRampPixels relies on it lying below 60.
const glm::vec4 kBackground{0.2f, 0.2f, 0.2f, 1.0f};

// Returns null when no context can be made, and callers must check for that. The sample count
// keeps its default here; the post filter test fills in its own options because it needs zero
// samples.
std::unique_ptr<Window> OpenWindow(GraphicsApi api) {
    WindowOptions options;
    options.size = kSize;
    options.offscreen = true;
    options.hidden = true;
    options.vsync = false;
    options.api = api;
    return Window::Create(options);
}

FrameSettings MakeSettings() {
    FrameSettings s;
    s.camera.position = {0.0f, 0.0f, -10.0f};
    s.camera.view = glm::lookAtLH(s.camera.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    // The cast makes the aspect ratio a float division, 270 / 480 = 0.5625. Both sizes are ints,
    // so without it the ratio would be 0.
    s.camera.projection =
        glm::perspectiveLH(glm::radians(60.0f), static_cast<float>(kSize.x) / kSize.y, 0.1f, 100.0f);
    s.camera.backgroundColor = kBackground;
    // Off by default so that draw call counts contain just what a test adds; the blob shadow test
    // turns it on for itself.
    s.shadow.enabled = false;
    return s;
}

// Image coordinates (top-left origin) of a world point.
glm::ivec2 Project(const FrameSettings& s, glm::vec3 p, glm::ivec2 size) {
    // The point must lie in front of the camera: the next line divides by clip.w, which is the
    // view depth here. Points outside the view are not clamped and give coordinates off the image.
    glm::vec4 clip = s.camera.projection * s.camera.view * glm::vec4(p, 1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Y is flipped because clip space points up and image rows run down. With the standard camera
    // and a 270 by 480 image, the origin lands on (135, 240) and (1.25, 1.25, 0) on (186, 188).
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * size.x),
            static_cast<int>((0.5f - ndc.y * 0.5f) * size.y)};
}

glm::u8vec4 ToBytes(glm::vec4 c) {
    return glm::u8vec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
}

::testing::AssertionResult Near(glm::u8vec4 got, glm::vec4 want, int tolerance = 3) {
    // The tolerance is in byte steps per channel, so 0.2 accepts 48 to 54 by default. It absorbs
    // rounding in the driver and the shaders.
    glm::u8vec4 w = ToBytes(want);
    // Alpha is left out of the comparison; the loop stops after red, green and blue.
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(got[c]) - int(w[c])) > tolerance)
            return ::testing::AssertionFailure()
                   << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " want " << int(w.r)
                   << "," << int(w.g) << "," << int(w.b);
    return ::testing::AssertionSuccess();
}

// The tests of this suite share one window and one server, which saves building a context for
// each. State left on the server therefore carries into the next test, so tests destroy what they
// create and switch back what they toggle.
class GlRenderServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = OpenWindow(GraphicsApi::OpenGL33).release();
        // Without a window the server stays null, and SetUp then reports the missing context for
        // each test instead of a crash here.
        if (window_) server_ = GlRenderServer::Create(*window_).release();
    }
    static void TearDownTestSuite() {
        // The server was created on the window, so it goes first, while the window and its context
        // still exist. Deleting null is harmless when set-up failed.
        delete server_;
        delete window_;
        server_ = nullptr;
        window_ = nullptr;
    }
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use server_
    // without checking it.
    void SetUp() override { ASSERT_NE(server_, nullptr) << "no offscreen GL context"; }

    static Window* window_;
    static GlRenderServer* server_;
};
Window* GlRenderServerTest::window_ = nullptr;
GlRenderServer* GlRenderServerTest::server_ = nullptr;

// The instances in the frame hold raw pointers into materials, so the vector must not grow or be
// replaced while the frame is in use. Entry i of centres belongs to instance i, whose colour is
// material i % 3.
struct SphereScene {
    std::vector<Material> materials;
    std::vector<glm::vec3> centres;
    RenderFrame frame;
};

// `count` spheres on a grid in the z = 0 plane, cycling through three unlit colours.
SphereScene MakeSphereScene(RenderServer& server, MeshId sphere, int columns, int rows, float spacing,
                            float scale) {
    SphereScene scene;
    const glm::vec4 colors[3] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.2f, 1}, {0.15f, 0.25f, 0.95f, 1}};
    // All three materials are added before any instance takes an address. A later emplace_back
    // could move the vector's storage and leave the earlier pointers dangling.
    for (glm::vec4 c : colors) {
        scene.materials.emplace_back(MaterialKind::Unlit);
        scene.materials.back().SetColor("_BaseColor", c);
    }
    scene.frame.settings = MakeSettings();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Subtracting half the span centres the grid on the origin: three columns at spacing
            // 2.5 give x = -2.5, 0 and 2.5, and a single row gives y = 0.
            glm::vec3 p{(c - (columns - 1) * 0.5f) * spacing, (r - (rows - 1) * 0.5f) * spacing, 0.0f};
            InstanceDesc d;
            d.mesh = sphere;
            // Counting runs on across rows. With a column count divisible by three, as in the
            // grids used here, the colours form vertical stripes and each material gets a third of
            // the spheres.
            d.material = &scene.materials[(r * columns + c) % 3];
            d.world = glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
            scene.frame.instances.push_back(d);
            scene.centres.push_back(p);
        }
    // Returning by value keeps the material pointers good, since the result is built in place or
    // the vector's storage is moved with it. Copying a SphereScene would leave the copy's
    // instances pointing at the original's materials.
    return scene;
}

TEST_F(GlRenderServerTest, InstancedSpheresShowTheirColoursOverTheBackground) {
    MeshId sphere = server_->CreateMesh(render_test::MakeSphere());
    ASSERT_TRUE(sphere.IsValid());
    SphereScene scene = MakeSphereScene(*server_, sphere, 3, 3, 2.5f, 1.0f);
    server_->DrawFrame(scene.frame);
    Image image = server_->ReadPixels();
    ASSERT_EQ(image.width, kSize.x);
    ASSERT_EQ(image.height, kSize.y);
    for (size_t i = 0; i < scene.centres.size(); ++i) {
        // The pixel over a sphere's centre is well away from its edge, so the unlit colour can be
        // compared with the small default tolerance.
        glm::ivec2 at = Project(scene.frame.settings, scene.centres[i], {image.width, image.height});
        EXPECT_TRUE(Near(image.GetPixel(at.x, at.y), scene.materials[i % 3].GetColor("_BaseColor")))
            << "sphere " << i;
    }
    // Between spheres and in the corners: background.
    glm::ivec2 gap = Project(scene.frame.settings, {1.25f, 1.25f, 0.0f}, {image.width, image.height});
    // The gap is the midpoint between four neighbouring spheres, half the 2.5 spacing in both
    // directions. Spheres drawn too large or out of place would cover it.
    EXPECT_TRUE(Near(image.GetPixel(gap.x, gap.y), kBackground));
    EXPECT_TRUE(Near(image.GetPixel(2, 2), kBackground));
    EXPECT_TRUE(Near(image.GetPixel(image.width - 3, image.height - 3), kBackground));
    EXPECT_EQ(server_->GetStats().instances, 9);
    server_->DestroyMesh(sphere);
}

// The number of draw calls has to follow the number of mesh and material combinations, not of
// spheres. The same three materials are used for 9 and for 900 instances.
TEST_F(GlRenderServerTest, DrawCallsStayFlatAsTheSphereCountGrows) {
    MeshId sphere = server_->CreateMesh(render_test::MakeSphere());
    int calls[2];
    int grids[2] = {3, 30};
    for (int i = 0; i < 2; ++i) {
        // Spacing and size shrink together so that both grids stay in view: 3 columns use spacing
        // 2 and scale 0.67, 30 columns use 0.2 and 0.067. The outermost centres are then at 2 and
        // 2.9, inside the 3.25 half-width.
        SphereScene scene =
            MakeSphereScene(*server_, sphere, grids[i], grids[i], 6.0f / grids[i], 2.0f / grids[i]);
        server_->DrawFrame(scene.frame);
        // The statistics are read straight after each draw, before the next frame replaces them.
        calls[i] = server_->GetStats().drawCalls;
        EXPECT_EQ(server_->GetStats().instances, grids[i] * grids[i]);
        EXPECT_EQ(server_->GetStats().batches, 3);
    }
    // One call per material. Shadows are off, so nothing else adds to the count.
    EXPECT_EQ(calls[0], 3);
    EXPECT_EQ(calls[1], calls[0]);
    server_->DestroyMesh(sphere);
}

TEST_F(GlRenderServerTest, LitSphereKeepsItsHueAndIsShadedTowardsTheLight) {
    MeshId sphere = server_->CreateMesh(render_test::MakeSphere());
    Material red(MaterialKind::Lit);
    red.SetColor("_BaseColor", {0.9f, 0.1f, 0.1f, 1.0f});
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.settings.light.direction = {1.0f, 0.0f, 0.0f};  // travelling right: the left side is lit
    frame.instances.push_back(
        {sphere, &red, glm::scale(glm::mat4(1.0f), glm::vec3(6.0f)), glm::vec4(1.0f), false});
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    // The points are pulled 1.5 towards the camera to lie nearer the ball's front. At depth 8.5
    // they project to columns 37 and 232, one on each side of the centre column 135.
    glm::ivec2 left = Project(frame.settings, {-2.0f, 0.0f, -1.5f}, {image.width, image.height});
    glm::ivec2 right = Project(frame.settings, {2.0f, 0.0f, -1.5f}, {image.width, image.height});
    glm::u8vec4 l = image.GetPixel(left.x, left.y), r = image.GetPixel(right.x, right.y);
    // The lit side must be clearly red. The far side gets less light, so there red merely has to
    // stay above green, which a grey or black shade would fail.
    EXPECT_GT(l.r, l.g + 60);
    EXPECT_GT(r.r, r.g);
    EXPECT_GT(int(l.r), int(r.r) + 20) << "the lit side is brighter";
    server_->DestroyMesh(sphere);
}

// The impostor stand-in covers the sphere's disc (not its polygon corners) and keeps the sphere's
// light: it must be indistinguishable at the sizes it is drawn at.
TEST_F(GlRenderServerTest, SphereImpostorCoversTheSpheresDiscAndIsLitLikeIt) {
    MeshId sphere = server_->CreateMesh(render_test::MakeSphere(0.5f, 32, 48));
    MeshId impostor = server_->CreateMesh(MakeSphereImpostor(32));
    ASSERT_TRUE(impostor.IsValid());
    Material red(MaterialKind::Lit);
    red.SetColor("_BaseColor", {0.9f, 0.1f, 0.1f, 1.0f});
    int covered[2] = {0, 0};
    int leftRed[2] = {0, 0}, rightRed[2] = {0, 0};
    // Index 0 is the real sphere and serves as the reference; index 1 is the impostor. Both are
    // drawn with the same camera, light and material, so the mesh is the one difference.
    const MeshId meshes[2] = {sphere, impostor};
    for (int i = 0; i < 2; ++i) {
        RenderFrame frame;
        frame.settings = MakeSettings();
        frame.settings.light.direction = {1.0f, 0.0f, 0.0f};  // from the left
        frame.instances.push_back(
            {meshes[i], &red, glm::scale(glm::mat4(1.0f), glm::vec3(4.0f)), glm::vec4(1.0f), false});
        server_->DrawFrame(frame);
        Image image = server_->ReadPixels();
        // Anything further than 6 steps from the background counts as covered, whatever its shade,
        // so this measures the outline and not the lighting.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (!Near(image.GetPixel(x, y), kBackground, 6)) ++covered[i];
        glm::ivec2 left = Project(frame.settings, {-1.2f, 0.0f, -1.0f}, {image.width, image.height});
        glm::ivec2 right = Project(frame.settings, {1.2f, 0.0f, -1.0f}, {image.width, image.height});
        leftRed[i] = image.GetPixel(left.x, left.y).r;
        rightRed[i] = image.GetPixel(right.x, right.y).r;
    }
    // Makes sure the reference was drawn at all. With an empty picture twice, 0 against 0 would
    // satisfy the comparison below.
    EXPECT_GT(covered[0], 1000);
    // The allowance is 3 percent of the reference, so a disc of 10000 pixels may differ by 300.
    EXPECT_NEAR(covered[1], covered[0], covered[0] * 0.03) << "the same disc on screen";
    EXPECT_GT(leftRed[1], rightRed[1] + 20) << "the lit side is brighter";
    // Brightness is compared more loosely than coverage, within 40 byte steps at the same pixel.
    EXPECT_NEAR(leftRed[1], leftRed[0], 40);
    server_->DestroyMesh(sphere);
    server_->DestroyMesh(impostor);
}

TEST_F(GlRenderServerTest, EmissionAddsToTheBaseColour) {
    MeshId card = server_->CreateMesh(render_test::MakeCard(3.0f));
    Material glowing(MaterialKind::Lit);
    // With a black base, light reflected from it adds nothing, so the blue that is measured comes
    // from the emission.
    glowing.SetColor("_BaseColor", {0.0f, 0.0f, 0.0f, 1.0f});
    glowing.SetColor("_EmissionColor", {0.0f, 0.0f, 0.6f, 1.0f});
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.instances.push_back({card, &glowing, glm::mat4(1.0f), glm::vec4(1.0f), false});
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    glm::u8vec4 c = image.GetPixel(image.width / 2, image.height / 2);
    // 0.6 is byte 153, so the limit leaves 3 steps of slack. The background has 51 in blue, so a
    // card that was not drawn fails here.
    EXPECT_GE(int(c.b), 150);
    EXPECT_LE(int(c.r), 60);
    server_->DestroyMesh(card);
}

// Culling follows the normals whatever order the mesh's triangles run in.
TEST_F(GlRenderServerTest, CardsFacingTheCameraDrawInEitherWindingAndBackFacesAreCulled) {
    // The table crosses triangle order with facing. Visibility must equal facingCamera in all four
    // rows, whichever way the triangles are wound.
    struct Case {
        bool crossAlongNormal;
        bool facingCamera;
        bool visible;
    } cases[] = {{true, true, true}, {false, true, true}, {true, false, false}, {false, false, false}};
    Material white(MaterialKind::Unlit);
    for (const Case& c : cases) {
        MeshId card = server_->CreateMesh(render_test::MakeCard(2.0f, c.crossAlongNormal));
        RenderFrame frame;
        frame.settings = MakeSettings();
        // Half a turn about Y points the card's normal away from the camera while the card stays
        // in the same place on screen.
        glm::mat4 world =
            c.facingCamera ? glm::mat4(1.0f) : glm::rotate(glm::mat4(1.0f), glm::pi<float>(), {0, 1, 0});
        frame.instances.push_back({card, &white, world, glm::vec4(1.0f), false});
        server_->DrawFrame(frame);
        Image image = server_->ReadPixels();
        glm::u8vec4 centre = image.GetPixel(image.width / 2, image.height / 2);
        // A culled card leaves the grey background at the centre, which is far from white.
        // Comparing with true turns the AssertionResult into a bool that can be matched against
        // the table.
        EXPECT_EQ(Near(centre, glm::vec4(1.0f)) == true, c.visible)
            << "crossAlongNormal " << c.crossAlongNormal << " facing " << c.facingCamera;
        server_->DestroyMesh(card);
    }
}

TEST_F(GlRenderServerTest, FogBlendsFarObjectsIntoTheFogColour) {
    MeshId card = server_->CreateMesh(render_test::MakeCard(3.0f));
    Material white(MaterialKind::Unlit);
    RenderFrame frame;
    frame.settings = MakeSettings();
    // Magenta is neither the card's white nor the grey background, so finding it at the centre
    // shows that the card was drawn and wholly replaced by fog.
    frame.settings.fog = {{1.0f, 0.0f, 1.0f}, 2.0f, 6.0f};  // the card is 10 away: fully fogged
    frame.instances.push_back({card, &white, glm::mat4(1.0f), glm::vec4(1.0f), false});
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    EXPECT_TRUE(Near(image.GetPixel(image.width / 2, image.height / 2), {1.0f, 0.0f, 1.0f, 1.0f}));
    server_->DestroyMesh(card);
}

TEST_F(GlRenderServerTest, GradientMaterialRunsFromBottomToTopColour) {
    MeshId card = server_->CreateMesh(render_test::MakeCard(3.0f));
    Material sky(MaterialKind::Gradient);
    sky.SetColor("_BottomColor", {1.0f, 0.0f, 0.0f, 1.0f});
    sky.SetColor("_TopColor", {0.0f, 0.0f, 1.0f, 1.0f});
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.instances.push_back({card, &sky, glm::mat4(1.0f), glm::vec4(1.0f), false});
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    // Sampled just inside the edges to keep off the border pixels. On a linear ramp from -3 to 3,
    // height 2.8 is 5.8 / 6 = 0.97 of the way up, giving blue near 246 and red near 8, within the
    // limits of 220 and 30.
    glm::ivec2 low = Project(frame.settings, {0.0f, -2.8f, 0.0f}, {image.width, image.height});
    glm::ivec2 high = Project(frame.settings, {0.0f, 2.8f, 0.0f}, {image.width, image.height});
    glm::u8vec4 b = image.GetPixel(low.x, low.y), t = image.GetPixel(high.x, high.y);
    EXPECT_GT(int(b.r), 220);
    EXPECT_LT(int(b.b), 30);
    EXPECT_GT(int(t.b), 220);
    EXPECT_LT(int(t.r), 30);
    server_->DestroyMesh(card);
}

TEST_F(GlRenderServerTest, BlobShadowDarkensTheGroundUnderACaster) {
    MeshId ground = server_->CreateMesh(render_test::MakeCard(20.0f));
    MeshId sphere = server_->CreateMesh(render_test::MakeSphere());
    Material white(MaterialKind::Unlit), red(MaterialKind::Unlit);
    red.SetColor("_BaseColor", {1, 0, 0, 1});
    RenderFrame frame;
    frame.settings = MakeSettings();
    // Look down at a floor at y = 0 with a ball resting on it.
    frame.settings.camera.position = {0.0f, 10.0f, -0.01f};
    // The view runs almost straight down, so +Y would be nearly parallel to it and a poor up
    // vector. Using +Z puts world +Z at the top of the image and keeps +X on the right.
    frame.settings.camera.view = glm::lookAtLH(frame.settings.camera.position, glm::vec3(0.0f), {0, 0, 1});
    frame.settings.shadow = {true, 0.0f, 0.6f, 3.0f};
    glm::mat4 floor = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), {1, 0, 0});  // card normal -Z to +Y
    frame.instances.push_back({ground, &white, floor, glm::vec4(1.0f), false});
    frame.instances.push_back(
        {sphere, &red, glm::translate(glm::mat4(1.0f), {3.0f, 0.5f, 0.0f}), glm::vec4(1.0f), true});
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    glm::ivec2 beside = Project(frame.settings, {3.55f, 0.0f, 0.0f}, {image.width, image.height});
    glm::ivec2 far = Project(frame.settings, {-3.0f, 0.0f, 0.0f}, {image.width, image.height});
    glm::u8vec4 shaded = image.GetPixel(beside.x, beside.y), lit = image.GetPixel(far.x, far.y);
    EXPECT_TRUE(Near(lit, glm::vec4(1.0f)));
    EXPECT_LT(int(shaded.g), 235) << "ground next to the ball is darkened";
    EXPECT_EQ(server_->GetStats().drawCalls, 3) << "floor, ball, one shadow draw";
    server_->DestroyMesh(ground);
    server_->DestroyMesh(sphere);
}

// Counts pixels whose red is above the threshold, which is enough for white text on a dark ground.
// The rectangle is cut to whole pixels and its max edge is excluded, so {0, 0} to {270, 100}
// covers rows 0 to 99. Callers must keep it inside the image.
int CountBrightPixels(const Image& image, ScreenRect rect, int threshold = 128) {
    int count = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x)
            if (image.GetPixel(x, y).r > threshold) ++count;
    return count;
}

TEST_F(GlRenderServerTest, ChineseUiTextRendersGlyphPixelsInsideItsBox) {
    std::shared_ptr<const Font> font = server_->GetDefaultFont();
    ASSERT_NE(font, nullptr) << "install fonts-wqy-microhei";
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.settings.camera.backgroundColor = {0, 0, 0, 1};
    TextLayoutOptions options;
    options.pixelSize = 40;
    GlyphRunItem run;
    run.layout = LayOutText(font, "开始游戏", options);
    run.origin = {20.0f, 100.0f};
    run.color = {1, 1, 1, 1};
    ASSERT_EQ(run.layout.glyphs.size(), 4u);
    // The origin is the top-left corner of the laid-out text, so adding the layout's size gives
    // the box the ink must fall in.
    const ScreenRect box{run.origin, run.origin + run.layout.size};
    frame.ui.AddText(run);
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    const int inside = CountBrightPixels(image, box);
    const int area = static_cast<int>(box.Width() * box.Height());
    // The two limits reject both nothing drawn and solid blocks: a box of 160 by 40 pixels would
    // need more than 320 and fewer than 4800 bright pixels.
    EXPECT_GT(inside, area / 20) << "glyph strokes cover a good part of the box";
    EXPECT_LT(inside, area * 3 / 4) << "but not all of it: these are glyphs, not boxes";
    // Nothing may be drawn from row 200 down, well below the line of text that starts at row 100.
    EXPECT_EQ(CountBrightPixels(image, {{0, 200}, {270, 480}}), 0);
    // Each character on its own has ink, so no glyph came out as the missing-glyph box or blank.
    for (const PlacedGlyph& g : run.layout.glyphs)
        EXPECT_NE(g.glyph, 0u) << "U+" << std::hex << uint32_t(g.codepoint);
}

TEST_F(GlRenderServerTest, OutlinedTextPaintsTheOutlineColourAroundGlyphs) {
    std::shared_ptr<const Font> font = server_->GetDefaultFont();
    ASSERT_NE(font, nullptr);
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.settings.camera.backgroundColor = {0, 0, 0, 1};
    TextLayoutOptions options;
    options.pixelSize = 48;
    GlyphRunItem run;
    run.layout = LayOutText(font, "钻石", options);
    run.origin = {20.0f, 100.0f};
    run.color = {1, 1, 1, 1};
    run.outlineColor = {0, 0, 1, 1};
    frame.ui.AddText(run);
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    int blue = 0;
    // The area begins 10 pixels left of and above the text's origin, so the part of the outline
    // that sticks out past the glyphs is counted as well.
    for (int y = 90; y < 170; ++y)
        for (int x = 10; x < 150; ++x) {
            glm::u8vec4 p = image.GetPixel(x, y);
            // High blue alone would also match the white fill, so red must be low too. The black
            // background fails on blue.
            if (p.b > 200 && p.r < 60) ++blue;
        }
    EXPECT_GT(blue, 50);
}

TEST_F(GlRenderServerTest, UiQuadsFillAndClip) {
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.settings.camera.backgroundColor = {0, 0, 0, 1};
    QuadItem bar;
    bar.rect = {{10, 10}, {110, 30}};
    bar.color = {0, 1, 0, 1};
    bar.fill = FillMethod::Horizontal;
    // Half of a bar running from x = 10 to 110 ends at x = 60, so the samples at 30 and 90 fall on
    // either side of the end.
    bar.fillAmount = 0.5f;
    frame.ui.AddQuad(bar);
    // The clip is pushed after the bar was added, so it applies to the next quad and not to the
    // bar, which lies wholly outside it. It cuts that quad from 200 pixels wide to 50.
    frame.ui.PushClip({{0, 50}, {50, 100}});
    QuadItem clipped;
    clipped.rect = {{0, 50}, {200, 100}};
    clipped.color = {1, 0, 0, 1};
    frame.ui.AddQuad(clipped);
    frame.ui.PopClip();
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    EXPECT_TRUE(Near(image.GetPixel(30, 20), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(image.GetPixel(90, 20), {0, 0, 0, 1})) << "past the fill amount";
    EXPECT_TRUE(Near(image.GetPixel(25, 75), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(image.GetPixel(100, 75), {0, 0, 0, 1})) << "outside the clip";
}

TEST_F(GlRenderServerTest, WorldLabelFacesTheCameraAndShowsText) {
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.settings.camera.backgroundColor = {0, 0, 0, 1};
    WorldLabel label;
    label.text = "+12";
    label.size = 2.0f;
    label.color = {1, 1, 1, 1};
    frame.labels.push_back(label);
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    glm::ivec2 c = Project(frame.settings, {0, 0, 0}, {image.width, image.height});
    // The area is 120 by 60 pixels around the projected origin. The label's position is left at
    // its default, so this also checks that it lands there.
    const int bright =
        CountBrightPixels(image, {glm::vec2(c) - glm::vec2(60, 30), glm::vec2(c) + glm::vec2(60, 30)});
    EXPECT_GT(bright, 100);
    EXPECT_EQ(CountBrightPixels(image, {{0, 0}, {270, 100}}), 0) << "nothing far from the label";
}

TEST_F(GlRenderServerTest, ParticlesDrawAsBillboardsOrAsMeshInstances) {
    MeshId sphere = server_->CreateMesh(render_test::MakeSphere());
    Material ball(MaterialKind::Unlit);
    ball.SetColor("_BaseColor", {1, 1, 0, 1});
    RenderFrame frame;
    frame.settings = MakeSettings();
    ParticleBatch billboards;
    billboards.particles.push_back({{-2.0f, 0.0f, 0.0f}, 1.5f, {0, 1, 1, 1}, 0.0f});
    ParticleBatch meshes;
    // The mesh and material are what set this batch apart from the first, which leaves both unset
    // and is drawn as billboards. The batch keeps a pointer to the material, so ball must outlive
    // the draw.
    meshes.material = &ball;
    meshes.mesh = sphere;
    meshes.particles.push_back({{2.0f, 0.0f, 0.0f}, 1.5f, {1, 1, 1, 1}, 0.0f});
    frame.particles = {billboards, meshes};
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    glm::ivec2 a = Project(frame.settings, {-2, 0, 0}, {image.width, image.height});
    glm::ivec2 b = Project(frame.settings, {2, 0, 0}, {image.width, image.height});
    EXPECT_TRUE(Near(image.GetPixel(a.x, a.y), {0, 1, 1, 1}, 8));
    // The particle's own colour is white, so the mesh shows the material's yellow.
    EXPECT_TRUE(Near(image.GetPixel(b.x, b.y), {1, 1, 0, 1}));
    // Billboards are not part of the instance count.
    EXPECT_EQ(server_->GetStats().instances, 1) << "the mesh particle";
    server_->DestroyMesh(sphere);
}

TEST_F(GlRenderServerTest, TrailRibbonUsesItsGradient) {
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.settings.camera.backgroundColor = {0, 0, 0, 1};
    Trail trail;
    trail.points = {{{-3.0f, 0.0f, 0.0f}, 1.0f}, {{0.0f, 0.0f, 0.0f}, 1.0f}, {{3.0f, 0.0f, 0.0f}, 1.0f}};
    // The gradient runs from the first point to the last. The samples below sit 0.3 inside the
    // ends of a strip 6 long, 5 percent along, where the end colour is still about 242 and passes
    // the limit of 200.
    trail.gradient = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 1}}};
    frame.trails.push_back(trail);
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    glm::ivec2 head = Project(frame.settings, {-2.7f, 0, 0}, {image.width, image.height});
    glm::ivec2 tail = Project(frame.settings, {2.7f, 0, 0}, {image.width, image.height});
    EXPECT_GT(int(image.GetPixel(head.x, head.y).r), 200);
    EXPECT_GT(int(image.GetPixel(tail.x, tail.y).b), 200);
}

TEST_F(GlRenderServerTest, SpriteWithGradientMaterialAndTexture) {
    Image checker = CreateImage(2, 1, {255, 255, 255, 255});
    // A white texel on the left and a black one on the right: tinted green they become green and
    // black, so the result shows the tint and the left-right order at once.
    checker.SetPixel(1, 0, {0, 0, 0, 255});
    TextureId texture = server_->CreateTexture(checker);
    ASSERT_TRUE(texture.IsValid());
    EXPECT_EQ(server_->GetTextureSize(texture), glm::ivec2(2, 1));
    RenderFrame frame;
    frame.settings = MakeSettings();
    SpriteDesc sprite;
    sprite.texture = texture;
    sprite.size = {6.0f, 6.0f};
    sprite.color = {0, 1, 0, 1};
    frame.sprites.push_back(sprite);
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    // At 2.5 of a half-width of 3 the samples lie outside the two texel centres, away from the
    // middle where filtering could mix white and black.
    glm::ivec2 left = Project(frame.settings, {-2.5f, 0, 0}, {image.width, image.height});
    glm::ivec2 right = Project(frame.settings, {2.5f, 0, 0}, {image.width, image.height});
    // The camera looks along +Z, so world -X is screen left and holds the texture's left texel.
    EXPECT_TRUE(Near(image.GetPixel(left.x, left.y), {0, 1, 0, 1}, 10));
    // Black differs from the background's 51 by more than the tolerance of 10, so a missing right
    // half would be noticed.
    EXPECT_TRUE(Near(image.GetPixel(right.x, right.y), {0, 0, 0, 1}, 10));
    server_->DestroyTexture(texture);
    EXPECT_FALSE(server_->IsValidTexture(texture));
}

TEST_F(GlRenderServerTest, ScreenshotRoundTripsThroughPng) {
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.settings.camera.backgroundColor = {0.0f, 0.5f, 1.0f, 1.0f};
    QuadItem mark;
    mark.rect = {{0, 0}, {10, 10}};
    mark.color = {1, 0, 0, 1};
    frame.ui.AddQuad(mark);
    server_->DrawFrame(frame);
    Image shot = server_->ReadPixels();
    const std::string path = (std::filesystem::temp_directory_path() / "drapa_render_test.png").string();
    ASSERT_TRUE(WritePng(path, shot));
    Image back = ReadPng(path);
    // Removed before the checks below, since a failing ASSERT returns at once and would leave the
    // file behind.
    std::remove(path.c_str());
    ASSERT_EQ(back.width, shot.width);
    ASSERT_EQ(back.height, shot.height);
    // PNG is lossless, so the pixels must match exactly, with no tolerance.
    EXPECT_EQ(back.pixels, shot.pixels);
    // Top row first: the red mark is in the top-left corner of the file.
    EXPECT_TRUE(Near(back.GetPixel(2, 2), {1, 0, 0, 1}));
    // The bottom row must show the background. With the mark in one corner, an image flipped
    // vertically would fail here even if writing and reading flipped it consistently.
    EXPECT_TRUE(Near(back.GetPixel(2, back.height - 3), {0.0f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(GlRenderServerTest, BadMeshesAndStaleIdsAreRefused) {
    Mesh broken = render_test::MakeCard();
    // Three indices are added so that the list still divides into whole triangles; the index 99 is
    // then the reason for the refusal.
    broken.indices.push_back(99);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_FALSE(server_->CreateMesh(broken).IsValid());
    MeshId card = server_->CreateMesh(render_test::MakeCard());
    server_->DestroyMesh(card);
    EXPECT_FALSE(server_->IsValidMesh(card));
    // An id whose mesh was destroyed must be refused by an update too, not bring the mesh back.
    EXPECT_FALSE(server_->UpdateMesh(card, render_test::MakeCard()));
    // Drawing with the stale id is skipped, not a crash.
    Material white(MaterialKind::Unlit);
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.instances.push_back({card, &white, glm::mat4(1.0f), glm::vec4(1.0f), false});
    // A second kind of bad instance: an id that never named a mesh, together with a null material.
    frame.instances.push_back({MeshId{}, nullptr, glm::mat4(1.0f), glm::vec4(1.0f), false});
    server_->DrawFrame(frame);
    EXPECT_EQ(server_->GetStats().drawCalls, 0);
}

TEST_F(GlRenderServerTest, DebugOverlayAddsItsPanelToTheFrame) {
    RenderFrame frame;
    frame.settings = MakeSettings();
    frame.settings.camera.backgroundColor = {1, 1, 1, 1};
    frame.settings.frameSeconds = 1.0f / 60.0f;
    frame.settings.ballCount = 1500;
    server_->SetDebugOverlayVisible(true);
    server_->DrawFrame(frame);
    Image image = server_->ReadPixels();
    // The server is shared by the suite, so the overlay is switched off again before anything is
    // checked.
    server_->SetDebugOverlayVisible(false);
    glm::u8vec4 panel = image.GetPixel(12, image.height - 12);
    EXPECT_LT(int(panel.r), 160) << "the dark panel in the bottom corner";
    EXPECT_TRUE(Near(image.GetPixel(12, 12), {1, 1, 1, 1})) << "the top, where the level badge is, stays clear";
    // A second frame shows that hiding the panel takes effect: the same pixel is white again.
    server_->DrawFrame(frame);
    EXPECT_TRUE(Near(server_->ReadPixels().GetPixel(12, image.height - 12), {1, 1, 1, 1}));
}

// The phone's path: an ES 3.0 context runs the same shaders and draws the same picture.
TEST(GlesContextTest, EsThreeContextStartsAndDraws) {
    // This test has a window of its own because the fixture's context is a desktop one.
    std::unique_ptr<Window> window = OpenWindow(GraphicsApi::OpenGLES30);
    ASSERT_NE(window, nullptr);
    const ContextInfo& info = window->GetContextInfo();
    EXPECT_TRUE(info.isEs) << info.versionText;
    EXPECT_GE(info.version, 30);
    std::unique_ptr<GlRenderServer> server = GlRenderServer::Create(*window);
    ASSERT_NE(server, nullptr);
    EXPECT_STREQ(server->GetBackendName(), "gles");
    MeshId sphere = server->CreateMesh(render_test::MakeSphere());
    // One row of three spheres across the middle of the image, well clear of the text drawn in the
    // top-left corner.
    SphereScene scene = MakeSphereScene(*server, sphere, 3, 1, 2.5f, 1.0f);
    std::shared_ptr<const Font> font = server->GetDefaultFont();
    // The font is optional here: without one the spheres still test the context, and the text
    // check further down is skipped as well.
    if (font) {
        GlyphRunItem run;
        run.layout = LayOutText(font, "胜利", {});
        run.origin = {10, 10};
        scene.frame.ui.AddText(run);
    }
    server->DrawFrame(scene.frame);
    Image image = server->ReadPixels();
    for (size_t i = 0; i < scene.centres.size(); ++i) {
        glm::ivec2 at = Project(scene.frame.settings, scene.centres[i], {image.width, image.height});
        EXPECT_TRUE(Near(image.GetPixel(at.x, at.y), scene.materials[i % 3].GetColor("_BaseColor")));
    }
    if (font) {
        // The threshold is raised to 200, far above the background's 51, so just the solid parts
        // of the strokes count.
        EXPECT_GT(CountBrightPixels(image, {{10, 10}, {80, 50}}, 200), 20);
    }
    // The server is released while its window is still alive.
    server.reset();
}

TEST(GlContextTest, DesktopContextIsThreeThreeCoreOrBetter) {
    std::unique_ptr<Window> window = OpenWindow(GraphicsApi::OpenGL33);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->GetContextInfo().isEs);
    EXPECT_GE(window->GetContextInfo().version, 33);
    // The drawable must have exactly the requested size, because the pixel positions used in these
    // tests are computed from kSize.
    EXPECT_EQ(window->GetDrawableSize(), kSize);
    // The factory gets a borrowed pointer and chooses the backend from the window's context.
    // Locals are destroyed in reverse order, so the server goes before the window it uses.
    std::unique_ptr<RenderServer> server = CreateRenderServer(window.get());
    EXPECT_STREQ(server->GetBackendName(), "gl");
}

}  // namespace

namespace {

// Pixels strictly between the background and the card's white, in the image's middle rows: the
// ramps that edge smoothing leaves where a hard step was.
int CountRampPixels(const Image& image) {
    // The limits of 60 and 240 leave out the background at 51 and white at 255 with some slack for
    // rounding. For an image 480 high, rows 120 to 359 are scanned.
    int ramps = 0;
    for (int y = image.height / 4; y < image.height * 3 / 4; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int g = image.GetPixel(x, y).g;
            if (g > 60 && g < 240) ++ramps;
        }
    return ramps;
}

TEST(GlPostFilterTest, WithoutMultisamplingEdgesAreSmoothedAndFlatAreasKept) {
    WindowOptions options;
    options.size = kSize;
    options.offscreen = true;
    options.hidden = true;
    options.vsync = false;
    // With multisampling the unfiltered image would already contain blended edge pixels, and the
    // two pictures could not be told apart.
    options.samples = 0;
    std::unique_ptr<Window> window = Window::Create(options);
    if (!window) GTEST_SKIP() << "no offscreen GL context";
    // The options are a request; this confirms that the context really came without samples.
    ASSERT_EQ(window->GetContextInfo().samples, 0);
    std::unique_ptr<GlRenderServer> server = GlRenderServer::Create(*window);
    ASSERT_TRUE(server);
    MeshId card = server->CreateMesh(render_test::MakeCard(4.0f));
    Material white(MaterialKind::Unlit);
    RenderFrame frame;
    frame.settings = MakeSettings();
    // A card turned 30 degrees: its edges cross the pixel grid at a slant, a staircase unsmoothed.
    frame.instances.push_back(
        {card, &white, glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), {0, 0, 1}), glm::vec4(1.0f), false});

    server->SetPostFilterEnabled(false);
    // The same server draws the same frame twice, so the filter is the one thing that differs
    // between the two images.
    server->DrawFrame(frame);
    // Asked after the draw, so it tells whether the frame just drawn went through the filter, not
    // merely whether the setting is on.
    EXPECT_FALSE(server->IsPostFilterActive());
    const Image hard = server->ReadPixels();
    server->SetPostFilterEnabled(true);
    server->DrawFrame(frame);
    EXPECT_TRUE(server->IsPostFilterActive());
    const Image soft = server->ReadPixels();

    // Unsmoothed pixels are either card or background, so hardly any may fall between the two; the
    // limit of 10 leaves room for a few strays.
    EXPECT_LT(CountRampPixels(hard), 10) << "no multisampling: a hard staircase";
    EXPECT_GT(CountRampPixels(soft), 100) << "the filter ramps the staircase";
    // Away from the edges nothing changes.
    const glm::ivec2 centre = Project(frame.settings, {0, 0, 0}, kSize);
    // The centre lies inside the card and (5, 5) in the bare corner. Both have uniform
    // surroundings, where the filter has no edge to blend.
    EXPECT_TRUE(Near(soft.GetPixel(centre.x, centre.y), glm::vec4(1.0f)));
    EXPECT_TRUE(Near(soft.GetPixel(5, 5), kBackground));
    EXPECT_TRUE(Near(hard.GetPixel(5, 5), kBackground));
    server->DestroyMesh(card);
}

}  // namespace
