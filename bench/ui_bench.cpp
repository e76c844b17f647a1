// UI bench: a shop-sized screen (three pages of a 3 x 3 grid of tiles, each an image, an icon, a
// check mark, a toggle and a Chinese label, plus a HUD) laid out, drawn into the draw list and
// hit-tested, shown and closed. Figures only; run build/<dir>/bench/ui_bench.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UISystem.h"

using namespace engine::ui;

namespace {

// One shop screen on its own world, built afresh by each bench so that none sees another's
// changes. The world is declared before the UI system because that is constructed from it and must
// be destroyed first; canvas is a plain pointer to a component of the tree.
struct Screen {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    UISystem ui{*world};
    Canvas* canvas = nullptr;

    Screen() {
        ui.SetScreenSize({1080, 2400});
        RectTransform* root = RectTransform::Create("Canvas");
        canvas = root->gameObject()->AddComponent<Canvas>();
        // These four are created under the root before the view, so they are its children 0 to 3
        // and the view is child 4. The hidden-shop bench finds the view by that index; adding or
        // reordering a root child here means changing it there.
        for (int i = 0; i < 4; ++i) {  // HUD: level, score, diamonds, best
            RectTransform* t = RectTransform::Create("Hud" + std::to_string(i), root);
            t->anchorMin = t->anchorMax = {0.5f, 1.0f};
            t->anchoredPosition = {0.0f, -80.0f - 90.0f * float(i)};
            t->sizeDelta = {800, 80};
            auto* text = t->gameObject()->AddComponent<Text>();
            text->text = i == 0 ? "关卡 12" : i == 1 ? "12345" : i == 2 ? "钻石 999" : "最佳 8888";
            text->outlineColor = engine::Color(0, 0, 0, 1);
        }
        RectTransform* view = RectTransform::Create("View", root);
        view->sizeDelta = {1000, 1200};
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        RectTransform* content = RectTransform::Create("Content", view);
        // Both x anchors are 0, so sizeDelta.x is the whole width: 3000, three times the view's
        // 1000. The y anchors span the view, so a sizeDelta.y of 0 gives its full height.
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {3000, 0};
        scroll->content = content;
        auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
        row->childControlWidth = row->childControlHeight = true;
        row->childForceExpandWidth = row->childForceExpandHeight = true;
        for (int p = 0; p < 3; ++p) {
            RectTransform* page = RectTransform::Create("Page" + std::to_string(p), content);
            auto* grid = page->gameObject()->AddComponent<GridLayoutGroup>();
            // Three columns take 3 * 300 + 2 * 20 = 940 units, and nine tiles make three rows of
            // the same total, which fits the view's 1000 x 1200.
            grid->cellSize = {300, 300};
            grid->spacing = {20, 20};
            grid->constraint = GridConstraint::FixedColumnCount;
            grid->constraintCount = 3;
            auto* group = page->gameObject()->AddComponent<ToggleGroup>();
            for (int i = 0; i < 9; ++i) {
                RectTransform* tile = RectTransform::Create("Tile" + std::to_string(i), page);
                tile->gameObject()->AddComponent<Image>()->color = engine::Color(0.9f, 0.8f, 0.6f, 1);
                auto* toggle = tile->gameObject()->AddComponent<Toggle>();
                // The first tile of each page starts on, set before the toggle joins its group, so
                // each group begins with a single toggle on.
                toggle->isOn = i == 0;
                RectTransform* icon = RectTransform::Create("Icon", tile);
                icon->sizeDelta = {200, 200};
                // Icon and check mark take no raycasts, so a hit on them falls through to the tile
                // that carries the toggle.
                icon->gameObject()->AddComponent<Image>()->raycastTarget = false;
                RectTransform* check = RectTransform::Create("Check", tile);
                check->sizeDelta = {60, 60};
                auto* mark = check->gameObject()->AddComponent<Image>();
                mark->raycastTarget = false;
                toggle->graphic = mark;
                toggle->SetGroup(group);
                RectTransform* label = RectTransform::Create("Quantity", tile);
                // Anchors alone size the label: the tile's full width and its lowest 30 %, so 300
                // x 90 in a 300-unit cell.
                label->anchorMin = {0, 0};
                label->anchorMax = {1, 0.3f};
                label->sizeDelta = {0, 0};
                auto* text = label->gameObject()->AddComponent<Text>();
                text->text = "成功解锁 " + std::to_string(i) + "/9";
                text->fontSize = 36;
                text->alignment = TextAnchor::MiddleCenter;
            }
        }
        // The raycast bench never rebuilds, so it depends on this pass for its rectangles and
        // targets.
        ui.Rebuild();
    }
};

void BM_LayOutShopScreen(benchmark::State& state) {
    Screen s;
    for (auto _ : state)
        LayOutCanvas(*s.canvas);
}
BENCHMARK(BM_LayOutShopScreen);

void BM_BuildDrawListShopScreen(benchmark::State& state) {
    Screen s;
    // Kept outside the loop, so every pass fills the same frame object; the counters below
    // describe the last one.
    UIFrame frame;
    for (auto _ : state) {
        BuildUIFrame(*s.world, frame);
        benchmark::DoNotOptimize(frame.drawList.GetItems().data());
    }
    state.counters["draw_items"] = double(frame.drawList.GetItems().size());
    state.counters["targets"] = double(frame.targets.size());
}
BENCHMARK(BM_BuildDrawListShopScreen);

void BM_WholeUiFrame(benchmark::State& state) {
    Screen s;
    for (auto _ : state)
        s.ui.Rebuild();
    state.counters["draw_items"] = double(s.ui.drawList().GetItems().size());
}
BENCHMARK(BM_WholeUiFrame);

// The shop closed as the game closes it (a canvas group: transparent, blocking nothing) over the
// HUD, in a headless frame and in a drawn one.
void BM_WholeUiFrameShopHidden(benchmark::State& state) {
    Screen s;
    // Argument 0 is the headless frame, 1 the drawn one. The constructor has already rebuilt once
    // before this switch is set.
    s.ui.SetDrawing(state.range(0) != 0);
    auto* group = s.canvas->transform()->GetChild(4)->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    // Frames straight after the closing run untimed, so the loop measures a shop that stays
    // closed.
    for (int i = 0; i < 3; ++i)
        s.ui.Rebuild();
    for (auto _ : state)
        s.ui.Rebuild();
    state.counters["targets"] = double(s.ui.targets().size());
}
BENCHMARK(BM_WholeUiFrameShopHidden)->Arg(0)->Arg(1);

void BM_RaycastTopmost(benchmark::State& state) {
    Screen s;
    float x = 100.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.ui.eventSystem().Raycast({x, 1200.0f}));
        // Sweeps x from 100 in steps of 7 at half the screen's height: 996 is followed by 1003,
        // which is still cast and then wraps to 100, giving 130 positions.
        x = x > 1000.0f ? 100.0f : x + 7.0f;
    }
}
BENCHMARK(BM_RaycastTopmost);

}  // namespace
