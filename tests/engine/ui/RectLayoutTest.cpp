// Rect layout: anchors, pivots, canvas scaling, scale around the pivot, layout groups and fitters.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

using namespace engine::ui;

namespace {

// Checks where UI elements land, edge by edge, against numbers worked out by hand. Most tests
// build elements under the fixture's canvas, set anchors, pivots or layout components, run a frame
// with tw.Step() and compare the resulting rects; the canvas scale tests and the flexible grid
// test call the calculation directly and run no frame. Y points up, so a top edge has the larger
// y. Units equal pixels until a test changes the screen size or scales an element.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    // These checks are non-fatal, so one run reports the bad edges of a rect together, and the
    // label tells which case of a loop failed.
    EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
}

class RectLayoutTest : public uitest::UiFixture {};

// The anchors pick a span of the parent, sizeDelta is added to the span's size, and
// anchoredPosition offsets the pivot from the matching point of the span. In the inset case the
// span is the full 1000 x 500, so the rect is 980 x 460 and x runs from 40 + 10 = 50 to 1030.
TEST_F(RectLayoutTest, AnchorsPivotPositionAndSizeDeltaPlaceTheRect) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, max;  // expected, screen pixels
    };
    // The parent is 1000 x 500 with its bottom-left corner at (40, 60).
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {490, 285},
         {590, 335}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {50, 80}, {1030, 540}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {830, 450}, {1030, 550}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {40, 480}, {1040, 560}},
        {"quarter span, moved", {0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {5, 5}, {0, 0}, {295, 65}, {795, 315}},
        {"bottom pivot, moved up", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {60, 60}, {510, 90}, {570, 150}},
    };
    RectTransform* parent = Box("Parent", {40, 60}, {1000, 500});
    for (const Case& c : cases) {
        RectTransform* rt = RectTransform::Create(c.name, parent);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        tw.Step();
        ExpectRect(rt->GetScreenRect(), c.min, c.max, c.name);
        // The element is removed at once, so the next case starts with an empty parent.
        engine::World::Current().DestroyImmediate(rt->gameObject());
    }
}

// The expected scale is (width / 1080)^(1 - match) * (height / 1920)^match. For 1080 x 2400 at
// match 0.5 that is sqrt(1 * 1.25) = 1.118; a plain average would give 1.125, which the tolerance
// rejects.
TEST_F(RectLayoutTest, CanvasScaleBlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{540, 960}, 0.0f, 0.5f},    {{540, 960}, 1.0f, 0.5f},        {{1080, 2400}, 0.0f, 1.0f},
        {{1080, 2400}, 1.0f, 1.25f}, {{1080, 2400}, 0.5f, 1.118034f}, {{1440, 1920}, 0.0f, 1.333333f},
        {{1440, 1920}, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// With the last argument true, the smaller ratio is expected instead of the match blend. For 1280
// x 720 the ratios are 1.185 and 0.375, so the scale is 0.375, where blending at 0.5 would give
// 0.667.
TEST_F(RectLayoutTest, AnExpandingCanvasFitsTheWholeReference) {
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    // Portrait as authored, a tall phone (the width decides), a wide window (the height decides).
    for (const Case c : {Case{{540, 960}, 0.5f}, Case{{1080, 2400}, 1.0f}, Case{{1280, 720}, 0.375f}})
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, {1080, 1920}, 0.5f, true), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y;
}

TEST_F(RectLayoutTest, FullScreenElementCoversTheScreenInPixelsAndTheReferenceInCanvasUnits) {
    ui.SetScreenSize({540, 960});
    RectTransform* full = RectTransform::Create("Full", canvasRect);
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    RectTransform* badge = RectTransform::Create("Badge", canvasRect);  // 200 x 100 units, centred
    badge->sizeDelta = {200, 100};
    tw.Step();
    ExpectRect(full->GetScreenRect(), {0, 0}, {540, 960}, "screen");
    ExpectRect(full->GetCanvasRect(), {0, 0}, {1080, 1920}, "canvas");
    ExpectRect(badge->GetScreenRect(), {220, 455}, {320, 505}, "badge on a half-size screen");
    // A wider phone matching width keeps the same width in units and shows more height.
    ui.SetScreenSize({1080, 2400});
    // The width ratio is now 1, so the scale is 1 and the canvas is 2400 units high. Any share of
    // the height ratio would have made it narrower than 1080 units.
    tw.Step();
    ExpectRect(full->GetCanvasRect(), {0, 0}, {1080, 2400}, "taller screen");
}

TEST_F(RectLayoutTest, LocalScaleShrinksTheSubtreeAroundThePivot) {
    RectTransform* panel = Box("Panel", {0, 0}, {1000, 1000});
    // Box puts the pivot at the bottom-left corner. Centring it alone would shift the panel to
    // (-500,-500)-(500,500), so the position has to change with it.
    panel->pivot = {0.5f, 0.5f};
    panel->anchoredPosition = {500, 500};  // still covering (0,0)-(1000,1000)
    RectTransform* corner = Box("Corner", {0, 0}, {100, 100}, panel);
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    tw.Step();
    ExpectRect(panel->GetScreenRect(), {250, 250}, {750, 750}, "panel");
    // The child's edges shrink towards the panel's pivot at 500: 500 + (0 - 500) * 0.5 = 250 and
    // 500 + (100 - 500) * 0.5 = 300.
    ExpectRect(corner->GetScreenRect(), {250, 250}, {300, 300}, "child scales with it");
    // And a point maps back to the child's own units.
    const glm::vec2 local = corner->ScreenToLocal({275, 275});
    EXPECT_NEAR(local.x, 50.0f, 1e-3f);
    EXPECT_NEAR(local.y, 50.0f, 1e-3f);
}

TEST_F(RectLayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndFlexibleRoom) {
    RectTransform* row = Box("Row", {0, 0}, {1000, 200});
    auto* group = Add<HorizontalLayoutGroup>(row);
    group->padding = {20, 20, 10, 10};
    group->spacing = 10;
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandHeight = true;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = RectTransform::Create("Kid" + std::to_string(i), row);
        auto* le = Add<LayoutElement>(kids[i]);
        le->preferredWidth = 100;
    }
    // The other two children ask for no spare width, so this one grows from 100 to 740 while they
    // stay at 100.
    kids[1]->gameObject()->GetComponent<LayoutElement>()->flexibleWidth = 1;
    tw.Step();
    // Room: 1000 - 40 padding - 20 spacing - 300 = 640, all to the flexible middle child.
    ExpectRect(kids[0]->GetScreenRect(), {20, 10}, {120, 190}, "first");
    ExpectRect(kids[1]->GetScreenRect(), {130, 10}, {870, 190}, "flexible");
    ExpectRect(kids[2]->GetScreenRect(), {880, 10}, {980, 190}, "last");
}

TEST_F(RectLayoutTest, VerticalGroupAlignsUncontrolledChildrenAndSkipsInactiveOrIgnoredOnes) {
    RectTransform* column = Box("Column", {0, 0}, {400, 1000});
    auto* group = Add<VerticalLayoutGroup>(column);
    group->spacing = 20;
    group->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = Box("A", {0, 0}, {100, 100}, column);
    RectTransform* hidden = Box("Hidden", {0, 0}, {100, 100}, column);
    // An inactive child must take neither height nor a gap. Were it counted, the stack would be
    // 300 tall and A's top would sit at 650 instead of 590.
    hidden->gameObject()->SetActive(false);
    RectTransform* free = Box("Free", {7, 9}, {10, 10}, column);
    Add<LayoutElement>(free)->ignoreLayout = true;
    RectTransform* b = Box("B", {0, 0}, {200, 60}, column);
    tw.Step();
    // 100 + 20 + 60 = 180 tall, centred in 1000: top at 1000 - 410 = 590.
    ExpectRect(a->GetScreenRect(), {150, 490}, {250, 590}, "A");
    ExpectRect(b->GetScreenRect(), {100, 410}, {300, 470}, "B");
    ExpectRect(free->GetScreenRect(), {7, 9}, {17, 19}, "ignored keeps its own place");
}

TEST_F(RectLayoutTest, GridFillsRowsFromTheTopLeftAndFitterSizesTheContent) {
    RectTransform* grid = Box("Grid", {0, 0}, {1000, 100});
    // With the pivot on the top edge, the fitted height extends downwards and the top stays at
    // 1500; the bottom-left pivot from Box would make the grid grow upwards.
    grid->pivot = {0, 1};
    grid->anchoredPosition = {0, 1500};  // top edge at 1500
    auto* g = Add<GridLayoutGroup>(grid);
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->padding = {5, 5, 5, 5};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 2;
    auto* fit = Add<ContentSizeFitter>(grid);
    fit->verticalFit = FitMode::PreferredSize;
    RectTransform* cells[5];
    for (int i = 0; i < 5; ++i)
        cells[i] = RectTransform::Create("Cell" + std::to_string(i), grid);
    tw.Step();
    // Three rows: 5 + 3 * 50 + 2 * 20 + 5 = 200 tall.
    ExpectRect(grid->GetScreenRect(), {0, 1300}, {1000, 1500}, "fitted grid");
    ExpectRect(cells[0]->GetScreenRect(), {5, 1445}, {105, 1495}, "first cell");
    ExpectRect(cells[1]->GetScreenRect(), {115, 1445}, {215, 1495}, "second column");
    // Index 4 in two columns is row 2, column 0, so its top is 1500 - 5 - 2 * (50 + 20) = 1355.
    ExpectRect(cells[4]->GetScreenRect(), {5, 1305}, {105, 1355}, "third row");
}

TEST_F(RectLayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    RectTransform* grid = Box("Grid", {0, 0}, {340, 400});
    auto* g = Add<GridLayoutGroup>(grid);
    g->cellSize = {100, 100};
    g->spacing = {20, 0};
    // 3 * 100 + 2 * 20 = 340: exactly three columns; one pixel less gives two.
    EXPECT_EQ(g->ColumnCount(7, 340), 3);
    // n columns need n * 100 + (n - 1) * 20, so the count is (width + 20) / 120 rounded down: 359
    // / 120 gives 2.
    EXPECT_EQ(g->ColumnCount(7, 339), 2);
    EXPECT_EQ(g->ColumnCount(2, 340), 2) << "never more columns than children";
    EXPECT_EQ(g->ColumnCount(7, 10), 1) << "always at least one";
}

}  // namespace
