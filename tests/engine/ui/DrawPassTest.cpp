// Draw pass: order by hierarchy and sorting, group alpha multiplied, masks as clips, fills, and
// pixels through the GL server under the offscreen driver (a panel with Chinese text).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderServer.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawPass.h"
#include "engine/ui/UIFonts.h"

// Mesa keeps caches for the life of the process; its allocations are not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name, hence the C linkage. It expects one rule per
    // newline, each matched against the module, function or source names in a leak's stack.
    // Adjacent literals are joined, so the "leak:" that ends the first one belongs to "libglapi"
    // in the second.
    return "leak:libgallium\nleak:swrast_dri\nleak:libGLX_mesa\nleak:libEGL_mesa\nleak:libLLVM\nleak:"
           "libglapi\n"
           "leak:libX11\nleak:libdbus\n";
}

using namespace engine::ui;

namespace {

// Holding SDL's video and GL library open until exit keeps the driver's frames named for the leak
// checker, so the suppressions above can match them.
class KeepVideoLoaded : public ::testing::Environment {
public:
    // Runs once before the first test. The hint must come before the video subsystem starts, since
    // the driver is chosen then. A failure is not reported here, so tests that need no window
    // still run. Nothing undoes the two calls: SDL counts its users, so this extra hold keeps both
    // loaded when another user lets go.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};
// Registered during static initialisation, before the tests are run. GoogleTest owns the
// environment and deletes it; the variable exists only to make the call happen at namespace scope.
[[maybe_unused]] ::testing::Environment* const kKeepVideo =
    ::testing::AddGlobalTestEnvironment(new KeepVideoLoaded);

class DrawPassTest : public uitest::UiFixture {
protected:
    // Adds an Image as the object's visible graphic. The draw list does not show it until the next
    // tw.Step, so tests paint first and step afterwards.
    Image* Paint(RectTransform* rt, engine::Color c) {
        auto* img = Add<Image>(rt);
        img->color = c;
        return img;
    }
};

// In hierarchy order the yellow layer, a child of Back, would come before the green Front. Its
// canvas overrides sorting with order 3, which lifts it above everything in the root canvas: red,
// blue, green, then yellow.
TEST_F(DrawPassTest, ItemsFollowHierarchyOrderWithSortingOrderAbove) {
    RectTransform* back = Box("Back", {0, 0}, {100, 100});
    Paint(back, {1, 0, 0, 1});
    RectTransform* front = Box("Front", {0, 0}, {100, 100});
    Paint(front, {0, 1, 0, 1});
    Paint(Box("Child", {0, 0}, {50, 50}, back), {0, 0, 1, 1});
    RectTransform* layer = Box("Layer", {0, 0}, {100, 100}, back);
    Paint(layer, {1, 1, 0, 1});
    auto* c = Add<Canvas>(layer);
    c->overrideSorting = true;
    c->sortingOrder = 3;
    tw.Step();
    std::vector<glm::vec4> colours;
    for (const auto& item : ui.drawList().GetItems())
        colours.push_back(item.quad.color);
    EXPECT_EQ(colours, (std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}}));
    // Hit-testing follows the same order: the layer is on top.
    EXPECT_EQ(ui.eventSystem().Raycast({10, 10}), layer->gameObject());
}

// The nested canvases come from the enabled list, not a walk: the list must be the walk's, in the
// walk's order, as canvases nest deeper, move, hide, turn off and come from a second root.
TEST_F(DrawPassTest, DrawRootsAgreeWithAWalkOfEveryObject) {
    // Builds a small canvas with its own sorting order. Overriding is what makes a nested canvas a
    // draw root of its own; without it, it is drawn as part of the canvas above.
    auto nestedCanvas = [&](const char* name, RectTransform* parent, int order) {
        RectTransform* rt = Box(name, {0, 0}, {10, 10}, parent);
        auto* c = Add<Canvas>(rt);
        c->overrideSorting = true;
        c->sortingOrder = order;
        return c;
    };
    RectTransform* panel = Box("Panel", {0, 0}, {100, 100});
    Canvas* a = nestedCanvas("A", panel, 1);
    Canvas* b = nestedCanvas("B", canvasRect, 1);  // same order as A, later in the walk
    Canvas* deep = nestedCanvas("Deep", a->GetComponent<RectTransform>(), 1);
    Canvas* plain = Add<Canvas>(Box("Plain", {0, 0}, {10, 10}, panel));  // follows its root's order
    // A separate root, not a child of the fixture's canvas. It shares order 1 with A, B and Deep,
    // so ties across roots are tested too.
    RectTransform* otherRoot = RectTransform::Create("Other");
    Add<Canvas>(otherRoot)->sortingOrder = 1;
    Canvas* underOther = nestedCanvas("UnderOther", otherRoot, 0);
    // Names are compared instead of pointers so that a mismatch prints a readable list.
    auto names = [](const std::vector<Canvas*>& list) {
        std::vector<std::string> out;
        for (const Canvas* c : list)
            out.push_back(c->gameObject()->name());
        return out;
    };
    // The steps build on each other: each change stays in force for those after it, so their order
    // matters. For example, A's canvas is switched off in one step and on again in the next, where
    // it no longer overrides.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"as built", [] {}},
        {"B moved to the front of its siblings", [&] { b->transform()->SetSiblingIndex(0); }},
        {"A's panel hidden", [&] { panel->gameObject()->SetActive(false); }},
        {"shown again", [&] { panel->gameObject()->SetActive(true); }},
        {"A's canvas off, Deep still on", [&] { a->SetEnabled(false); }},
        {"A on, no longer overriding",
         [&] {
             a->SetEnabled(true);
             a->overrideSorting = false;
         }},
        {"Deep hidden itself", [&] { deep->gameObject()->SetActive(false); }},
        {"a plain nested canvas starts overriding", [&] { plain->overrideSorting = true; }},
        {"the second root off", [&] { otherRoot->gameObject()->GetComponent<Canvas>()->SetEnabled(false); }},
        {"moved under B", [&] { underOther->transform()->SetParent(b->transform(), false); }},
    };
    DrawRootBuffers kept;  // reused across the steps, as a frame reuses them
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        tw.Step();
        const std::vector<Canvas*> walked = CollectDrawRootsByWalk(tw.world());
        EXPECT_EQ(names(CollectDrawRoots(tw.world())), names(walked));
        // The second form writes into buffers that still hold the previous step's result, so a
        // root left over from that step would show as an extra name.
        CollectDrawRoots(tw.world(), kept);
        EXPECT_EQ(names(kept.roots), names(walked));
        // Guards against a comparison that passes because both lists are empty or nearly so.
        EXPECT_GE(walked.size(), 2u);
    }
}

// The two groups give 0.5 * 0.5 = 0.25 as the item's alpha. The colour's own 0.8 stays separate in
// the quad, so the group product is not applied twice. With the outer alpha at 0 the product is 0
// and no item is made, but the object remains a raycast target.
TEST_F(DrawPassTest, NestedGroupAlphasMultiplyAndZeroAlphaDrawsNothing) {
    RectTransform* outer = Box("Outer", {0, 0}, {500, 500});
    Add<CanvasGroup>(outer)->alpha = 0.5f;
    RectTransform* inner = Box("Inner", {0, 0}, {200, 200}, outer);
    Add<CanvasGroup>(inner)->alpha = 0.5f;
    Paint(inner, {1, 1, 1, 0.8f});
    tw.Step();
    ASSERT_EQ(ui.drawList().GetItems().size(), 1u);
    EXPECT_FLOAT_EQ(ui.drawList().GetItems()[0].alpha, 0.25f);
    EXPECT_FLOAT_EQ(ui.drawList().GetItems()[0].quad.color.a, 0.8f);
    outer->gameObject()->GetComponent<CanvasGroup>()->alpha = 0.0f;
    tw.Step();
    EXPECT_TRUE(ui.drawList().IsEmpty());
    EXPECT_EQ(ui.eventSystem().Raycast({50, 50}), inner->gameObject()) << "invisible still catches taps";
}

// Three graphics are painted but two targets are expected: Hidden's group lets the pointer
// through. Row is taller than its view, so its target carries a clip, which must also match when
// drawing is off.
TEST_F(DrawPassTest, WithoutDrawingOnlyTheTargetsAreBuiltAndTheyMatch) {
    RectTransform* view = Box("View", {100, 200}, {300, 400});
    Add<RectMask2D>(view);
    Paint(Box("Row", {0, 0}, {300, 1000}, view), {1, 1, 1, 1});
    RectTransform* hidden = Box("Hidden", {500, 500}, {100, 100});
    Add<CanvasGroup>(hidden)->blocksRaycasts = false;
    Paint(hidden, {1, 1, 1, 1});
    Paint(Box("Top", {150, 250}, {50, 50}), {1, 0, 0, 1});
    tw.Step();
    // A copy, because the next step rebuilds the targets that it is compared with.
    const std::vector<RaycastTarget> drawn = ui.targets();
    ASSERT_EQ(drawn.size(), 2u);
    ui.SetDrawing(false);
    tw.Step();
    EXPECT_TRUE(ui.drawList().IsEmpty());
    ASSERT_EQ(ui.targets().size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(ui.targets()[i].graphic.Get(), drawn[i].graphic.Get());
        EXPECT_TRUE(ui.targets()[i].screenRect == drawn[i].screenRect);
        EXPECT_TRUE(ui.targets()[i].clip == drawn[i].clip);
    }
    // The point lies in both Row's visible part and Top, so the hit also proves the order: the
    // later target wins.
    EXPECT_EQ(ui.eventSystem().Raycast({160, 260}), drawn[1].graphic->gameObject());
}

// Headless, a subtree that blocks no pointer is passed over, unless a group inside it ignores its
// parents and so can be hit again: the targets must be those of the drawing walk in either case.
TEST_F(DrawPassTest, WithoutDrawingAGroupThatIgnoresItsParentsStillGivesItsTargets) {
    RectTransform* hidden = Box("Hidden", {0, 0}, {400, 400});
    Add<CanvasGroup>(hidden)->blocksRaycasts = false;
    Paint(Box("Faded", {10, 10}, {50, 50}, hidden), {1, 1, 1, 1});
    RectTransform* again = Box("Again", {100, 100}, {50, 50}, hidden);
    CanvasGroup* reset = Add<CanvasGroup>(again);
    Paint(again, {1, 1, 1, 1});
    Paint(Box("Inner", {0, 0}, {20, 20}, again), {1, 1, 1, 1});
    for (bool ignores : {false, true, false}) {
        SCOPED_TRACE(ignores ? "ignores its parents" : "follows its parents");
        reset->ignoreParentGroups = ignores;
        // The previous round ended with drawing off, so it has to be turned on again to get the
        // reference targets.
        ui.SetDrawing(true);
        tw.Step();
        const std::vector<RaycastTarget> drawn = ui.targets();
        EXPECT_EQ(drawn.size(), ignores ? 2u : 0u);
        ui.SetDrawing(false);
        tw.Step();
        ASSERT_EQ(ui.targets().size(), drawn.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(ui.targets()[i].graphic.Get(), drawn[i].graphic.Get());
            EXPECT_TRUE(ui.targets()[i].screenRect == drawn[i].screenRect);
        }
    }
}

// What the groups above an object allow: every enabled group on the way up counts, two on one
// object both count, a disabled one or one already destroyed does not, and one that ignores its
// parents ends the climb after its own object.
TEST_F(DrawPassTest, ResolvedGroupsCountEveryLiveEnabledGroupUpToOneThatIgnoresItsParents) {
    RectTransform* top = Box("Top", {0, 0}, {100, 100});
    RectTransform* middle = Box("Middle", {0, 0}, {100, 100}, top);
    RectTransform* leaf = Box("Leaf", {0, 0}, {10, 10}, middle);
    CanvasGroup* high = Add<CanvasGroup>(top);
    high->alpha = 0.5f;
    high->interactable = false;
    CanvasGroup* first = Add<CanvasGroup>(middle);
    first->alpha = 0.5f;
    CanvasGroup* second = Add<CanvasGroup>(middle);
    second->blocksRaycasts = false;
    struct Case {
        const char* name;
        std::function<void()> change;
        float alpha;
        bool interactable, blocks;
    };
    const Case cases[] = {
        {"all three", [] {}, 0.25f, false, false},
        {"the second turned off", [&] { second->SetEnabled(false); }, 0.25f, false, true},
        {"the middle ignores its parents", [&] { first->ignoreParentGroups = true; }, 0.5f, true, true},
        {"the second on again", [&] { second->SetEnabled(true); }, 0.5f, true, false},
        {"the ignoring one destroyed", [&] { tw.world().Destroy(first); }, 0.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame is stepped between the change and the query, so the result must be right at
        // once, even for the group that has just been passed to Destroy.
        c.change();
        const GroupState g = ResolveGroups(leaf->gameObject());
        EXPECT_FLOAT_EQ(g.alpha, c.alpha);
        EXPECT_EQ(g.interactable, c.interactable);
        EXPECT_EQ(g.blocksRaycasts, c.blocks);
    }
}

// A button's state colour is only drawn: headless it is not followed each frame, and the first
// frame that draws again shows the state the button is in, pressed or greyed.
TEST_F(DrawPassTest, AStateTintThatNothingDrawsCatchesUpOnTheFirstDrawnFrame) {
    RectTransform* panel = Box("Panel", {0, 0}, {300, 300});
    CanvasGroup* group = Add<CanvasGroup>(panel);
    RectTransform* rt = Box("Button", {0, 0}, {100, 100}, panel);
    // Painted white, so that the quad's final colour can be compared directly with the button's
    // disabled colour.
    Image* image = Paint(rt, {1, 1, 1, 1});
    auto* button = Add<Button>(rt);
    button->disabledColor = engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    tw.Step();
    EXPECT_EQ(image->tint, button->normalColor.ToVec4());
    ui.SetDrawing(false);
    // The button is greyed through the group above it; its own fields stay untouched.
    group->interactable = false;
    tw.Step();
    EXPECT_EQ(image->tint, button->normalColor.ToVec4()) << "not followed while nothing draws";
    ui.SetDrawing(true);
    tw.Step();
    EXPECT_EQ(image->tint, button->disabledColor.ToVec4());
    EXPECT_FALSE(ui.drawList().IsEmpty());
    EXPECT_EQ(ui.drawList().GetItems().back().quad.color, button->disabledColor.ToVec4());
}

// UI coordinates count up from the bottom of a 1920 high screen, draw-list pixels down from the
// top. The view covers 200 to 600 in height, so its clip runs from 1920 - 600 = 1320 to 1920 - 200
// = 1720.
TEST_F(DrawPassTest, MaskClipsItsChildrenInDrawListPixels) {
    RectTransform* view = Box("View", {100, 200}, {300, 400});
    Add<RectMask2D>(view);
    Paint(Box("Row", {0, 0}, {300, 1000}, view), {1, 1, 1, 1});
    Paint(Box("Outside", {600, 600}, {10, 10}), {1, 1, 1, 1});
    tw.Step();
    const auto& items = ui.drawList().GetItems();
    ASSERT_EQ(items.size(), 2u);
    // The clip is an index into the list's clips, with -1 for none, so it has to be checked before
    // it is used below.
    ASSERT_GE(items[0].clip, 0);
    const engine::ScreenRect clip = ui.drawList().GetClips()[size_t(items[0].clip)];
    EXPECT_FLOAT_EQ(clip.min.x, 100.0f);
    EXPECT_FLOAT_EQ(clip.min.y, 1920.0f - 600.0f);
    EXPECT_FLOAT_EQ(clip.max.y, 1920.0f - 200.0f);
    EXPECT_EQ(items[1].clip, -1) << "the mask ends with its subtree";
}

// A horizontal fill is cut out of the geometry: 30% of the box from 100 to 200 leaves 100 to 130
// from the left, or 170 to 200 from the right, and the texture range shrinks with it so the
// picture is not squeezed. The quad then needs no fill method. A radial fill keeps the whole rect
// and passes its method and amount on with the quad.
TEST_F(DrawPassTest, FilledImagesTable) {
    struct Case {
        const char* name;
        ImageFillMethod method;
        FillOrigin origin;
        float amount;
        engine::FillMethod drawFill;
        float minX, maxX;  // expected rect, draw-list pixels
        float uvMinX, uvMaxX;
    };
    const Case cases[] = {
        {"left, 30%", ImageFillMethod::Horizontal, FillOrigin::Left, 0.3f, engine::FillMethod::None, 100, 130,
         0, 0.3f},
        {"right, 30%", ImageFillMethod::Horizontal, FillOrigin::Right, 0.3f, engine::FillMethod::None, 170,
         200, 0.7f, 1},
        {"over 1 is full", ImageFillMethod::Horizontal, FillOrigin::Left, 1.7f, engine::FillMethod::None, 100,
         200, 0, 1},
        {"radial ring", ImageFillMethod::Radial360, FillOrigin::Top, 0.25f, engine::FillMethod::Radial360,
         100, 200, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Box(c.name, {100, 100}, {100, 100});
        Image* img = Paint(rt, {1, 1, 1, 1});
        img->imageType = ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        tw.Step();
        ASSERT_EQ(ui.drawList().GetItems().size(), 1u);
        const engine::QuadItem& q = ui.drawList().GetItems()[0].quad;
        EXPECT_EQ(q.fill, c.drawFill);
        EXPECT_NEAR(q.rect.min.x, c.minX, 1e-3f);
        EXPECT_NEAR(q.rect.max.x, c.maxX, 1e-3f);
        EXPECT_NEAR(q.uv.min.x, c.uvMinX, 1e-5f);
        EXPECT_NEAR(q.uv.max.x, c.uvMaxX, 1e-5f);
        if (c.drawFill == engine::FillMethod::Radial360) {
            EXPECT_FLOAT_EQ(q.fillAmount, 0.25f);
        }
        // Removed at once, because the next case expects exactly one item in the list.
        engine::World::Current().DestroyImmediate(rt->gameObject());
    }
    RectTransform* empty = Box("Empty", {0, 0}, {100, 100});
    Image* img = Paint(empty, {1, 1, 1, 1});
    img->imageType = ImageType::Filled;
    img->fillAmount = 0.0f;
    tw.Step();
    EXPECT_TRUE(ui.drawList().IsEmpty()) << "an empty fill draws nothing";
}

// Three frames are drawn with the missing sprite, yet the message must be logged once. The item
// stays in the list without a texture, so the gap is visible as a plain coloured box.
TEST_F(DrawPassTest, UnknownSpriteDrawsItsColourAndSaysSoOnce) {
    Image* img = Paint(Box("Icon", {0, 0}, {64, 64}), {0, 1, 0, 1});
    img->sprite = "sprites/missing";
    tw.Step(3);
    ASSERT_EQ(ui.drawList().GetItems().size(), 1u);
    EXPECT_FALSE(ui.drawList().GetItems()[0].quad.texture.IsValid());
    EXPECT_EQ(tw.log.Count("unknown sprite 'sprites/missing'"), 1);
}

TEST_F(DrawPassTest, PanelWithChineseTextRendersToPixels) {
    // Set again just before the window is created, so the test does not depend on the environment
    // above having run.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::WindowOptions options;
    options.size = {270, 480};
    options.offscreen = true;
    options.hidden = true;
    options.vsync = false;
    auto window = engine::Window::Create(options);
    if (!window) GTEST_SKIP() << "no offscreen GL context here";
    auto server = engine::CreateRenderServer(window.get());
    // The factory can hand back a server that draws nothing; the pixel checks below would then
    // fail for a reason that has nothing to do with the UI.
    if (std::string(server->GetBackendName()) == "null") GTEST_SKIP() << "GL server unavailable";
    if (!UIFonts::Get("")) GTEST_SKIP() << "no CJK font";
    // The canvas must be laid out for the window's real pixels, since the test later uses the
    // title's screen rect to pick pixels. At 270 by 480 the panel becomes 200 by 150 pixels, from
    // 35 to 235 across.
    ui.SetScreenSize(glm::vec2(window->GetDrawableSize()));

    RectTransform* panel = RectTransform::Create("Panel", canvasRect);
    panel->sizeDelta = {800, 600};  // centred; canvas scale 0.25 on this small window
    Paint(panel, {0.1f, 0.3f, 0.8f, 1});
    RectTransform* title = RectTransform::Create("Title", panel);
    // Anchors from half height to the top, with a zero sizeDelta, make the title fill exactly the
    // upper half of the panel. The lower half stays free of glyphs for the colour sample.
    title->anchorMin = {0, 0.5f};
    title->anchorMax = {1, 1};
    title->sizeDelta = {0, 0};
    Text* text = Add<Text>(title);
    text->text = "挑战失败";
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = engine::Color(1, 1, 1, 1);
    // Lays out the UI and builds the draw list; the frame below takes its contents, so this has to
    // come first.
    tw.Step();

    engine::RenderFrame frame;
    frame.settings.camera.backgroundColor = {0, 0, 0, 1};
    frame.ui = ui.drawList();
    server->DrawFrame(frame);
    const engine::Image pixels = server->ReadPixels();
    ASSERT_FALSE(pixels.IsEmpty());
    const glm::ivec2 size = window->GetDrawableSize();
    // The panel's colour below the title; black outside the panel.
    const glm::u8vec4 body = pixels.GetPixel(size.x / 2, size.y / 2 + 30);
    // 0.8 * 255 is 204 and 0.1 * 255 is about 26; the tolerance of 4 leaves room for rounding in
    // the driver.
    EXPECT_NEAR(body.b, 204, 4);
    EXPECT_NEAR(body.r, 26, 4);
    // This corner lies outside the panel, so it shows the black background.
    EXPECT_EQ(pixels.GetPixel(5, 5).b, 0);
    // White glyph pixels inside the title's box (upper half of the panel).
    const Rect box = title->GetScreenRect();
    int white = 0;
    // Image rows count from the top and the screen rect from the bottom, so the box's upper edge
    // gives the first row. Only red and green are tested: the panel's blue of 204 would pass the
    // limit of 200 too, but its red and green are far below it.
    for (int y = int(size.y - box.max.y); y < int(size.y - box.min.y); ++y)
        for (int x = int(box.min.x); x < int(box.max.x); ++x)
            if (pixels.GetPixel(x, y).r > 200 && pixels.GetPixel(x, y).g > 200) ++white;
    // The limit is low on purpose: it tells drawn text from none without depending on the font's
    // exact shapes or its smoothed edges.
    EXPECT_GT(white, 100) << "glyph pixels are present";
    // Kept for a look: the temp folder's drapa_ui_panel.png.
    engine::WritePng((std::filesystem::temp_directory_path() / "drapa_ui_panel.png").string(), pixels);
}

}  // namespace
