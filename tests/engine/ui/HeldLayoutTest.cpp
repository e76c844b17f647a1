// A subtree nobody can see or touch is held by the layout pass instead of laid out. Whatever reads
// its rectangles, whatever the pointer hits and whatever is drawn must be what a pass that lays out
// everything gives: the same story is played twice, once as the game runs and once with holding
// ruled out, and every read is compared to the bit.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"

using namespace engine::ui;
using engine::GameObject;

namespace {

std::string Bits(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a", double(f));
    return buf;
}
std::string Bits(glm::vec2 v) {
    return Bits(v.x) + "," + Bits(v.y);
}
std::string Bits(const Rect& r) {
    return "[" + Bits(r.min) + " " + Bits(r.max) + "]";
}

std::string PathOf(const GameObject* go) {
    std::string path;
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        path = "/" + t->gameObject()->name() + path;
    return path;
}

class HeldLayoutTest : public uitest::UiFixture {
protected:
    // The main screen with a bar, and over it a popup: a fitted column, a row that reads its
    // children's sizes, a grid and a masked list with a button, fading by one canvas group.
    void Build() {
        screen = Box("Screen", {0, 0}, {1080, 1920});
        bar = Box("Bar", {0, 1700}, {1080, 220}, screen);
        Paint(bar);
        // A row of tabs whose second tab hides by its own group: the row still arranges it.
        tabs = Box("Tabs", {0, 1600}, {1080, 90}, screen);
        Add<HorizontalLayoutGroup>(tabs)->spacing = 10.0f;
        Paint(Box("T0", {0, 0}, {200, 80}, tabs));
        RectTransform* t1 = Box("T1", {0, 0}, {200, 80}, tabs);
        tabGroup = Add<CanvasGroup>(t1);
        Paint(t1);
        popup = Box("Popup", {90, 200}, {900, 1400}, screen);
        group = Add<CanvasGroup>(popup);
        Paint(popup);
        RectTransform* column = Box("Column", {40, 900}, {400, 10}, popup);
        Add<ContentSizeFitter>(column)->verticalFit = FitMode::PreferredSize;
        auto* v = Add<VerticalLayoutGroup>(column);
        v->childControlHeight = true;
        v->spacing = 6.0f;
        for (const char* name : {"C0", "C1", "C2"}) {
            RectTransform* cell = Box(name, {0, 0}, {400, 10}, column);
            Add<LayoutElement>(cell)->preferredHeight = 70.0f + float(name[1] - '0') * 15.0f;
            Paint(cell);
        }
        // Sizes it does not control: it reads what its children had after the last pass.
        row = Box("Row", {40, 700}, {820, 120}, popup);
        auto* h = Add<HorizontalLayoutGroup>(row);
        h->spacing = 12.0f;
        h->childControlWidth = false;
        h->childControlHeight = false;
        for (const char* name : {"R0", "R1"})
            Paint(Box(name, {0, 0}, {150, 80}, row));
        RectTransform* grid = Box("Grid", {480, 700}, {380, 600}, popup);
        auto* g = Add<GridLayoutGroup>(grid);
        g->cellSize = {110, 90};
        g->spacing = {8, 8};
        for (int i = 0; i < 5; ++i)
            Paint(Box("G" + std::to_string(i), {0, 0}, {10, 10}, grid));
        RectTransform* list = Box("List", {40, 60}, {820, 560}, popup);
        Add<RectMask2D>(list);
        button = Box("Button", {-100, 40}, {500, 140}, list);
        Paint(button);
        Paint(Box("Label", {20, 20}, {300, 60}, button));
        tw.Step();
    }

    Image* Paint(RectTransform* rt) {
        auto* img = Add<Image>(rt);
        img->color = {0.05f * float(rt->gameObject()->name().size()), 0.4f, 0.9f, 1.0f};
        return img;
    }

    void Hide() {
        group->alpha = 0.0f;
        group->blocksRaycasts = false;
    }
    void Show(float alpha, bool blocks) {
        group->alpha = alpha;
        group->blocksRaycasts = blocks;
    }

    // Everything a reader can get from the tree, the pointer's targets and hits, and the draw list
    // with its clips resolved (a held subtree pushes no clip of its own, which draws the same).
    void Record(const std::string& step) {
        log.push_back("== " + step);
        std::function<void(GameObject*)> read = [&](GameObject* go) {
            if (auto* rt = go->GetComponent<RectTransform>()) {
                std::string line =
                    PathOf(go) + " has=" + std::to_string(rt->hasLayout()) + " rect=" + Bits(rt->rect()) +
                    " screen=" + Bits(rt->GetScreenRect()) + " canvas=" + Bits(rt->GetCanvasRect()) +
                    " scale=" + Bits(rt->screenScale()) + " to=" + Bits(rt->LocalToScreen({3.0f, -4.0f})) +
                    " from=" + Bits(rt->ScreenToLocal({500.0f, 600.0f})) + " size=" + Bits(rt->sizeDelta) +
                    " pos=" + Bits(rt->anchoredPosition);
                log.push_back(line);
            }
            for (engine::Transform* t : go->transform()->children())
                read(t->gameObject());
        };
        read(screen->gameObject());
        for (const RaycastTarget& t : ui.targets())
            log.push_back("target " + PathOf(t.graphic->gameObject()) + " " + Bits(t.screenRect) + " " +
                          Bits(t.clip));
        for (glm::vec2 p :
             {glm::vec2{300, 500}, glm::vec2{600, 1000}, glm::vec2{200, 1800}, glm::vec2{100, 350}}) {
            GameObject* hit = ui.eventSystem().Raycast(p);
            log.push_back("hit " + Bits(p) + " " + (hit ? PathOf(hit) : "none"));
        }
        for (const engine::DrawItem& item : ui.drawList().GetItems()) {
            std::string clip = "none";
            if (item.clip >= 0) {
                const engine::ScreenRect& c = ui.drawList().GetClips()[std::size_t(item.clip)];
                clip = Bits(Rect{c.min, c.max});
            }
            log.push_back("draw " + Bits(Rect{item.quad.rect.min, item.quad.rect.max}) + " a" +
                          Bits(item.alpha) + " " + clip);
        }
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            tw.Step();
    }

    // The story: shown, hidden long enough to be held, read while held, a resize, a moving parent,
    // a change beside it, faint and then blocking without being seen, changes in the frame it comes
    // back, and a second popup that is hidden before it was ever laid out.
    void Play() {
        Build();
        Record("shown");
        Hide();
        for (int i = 0; i < 4; ++i) {
            tw.Step();
            Record("hidden frame " + std::to_string(i));
        }
        heldWhileHidden = popup->layoutHeld();
        ui.SetScreenSize({720.0f, 1280.0f});
        tw.Step();
        Record("resized while hidden");
        Frames(3);
        Record("settled again");
        screen->anchoredPosition = {0.0f, -30.0f};
        tw.Step();
        Record("the parent moved");
        Frames(3);
        bar->sizeDelta = {1080.0f, 300.0f};
        Frames(3);
        Record("a change beside it");
        tabGroup->alpha = 0.0f;
        tabGroup->blocksRaycasts = false;
        Frames(4);
        tabs->GetComponent<HorizontalLayoutGroup>()->spacing = 40.0f;
        tw.Step();
        Record("the row of a hidden tab spaced out");
        heldAfterChanges = popup->layoutHeld();
        // Switched off while hidden, changed, and back on still hidden.
        popup->gameObject()->SetActive(false);
        tw.Step();
        button->anchoredPosition += glm::vec2(-20.0f, 15.0f);
        popup->gameObject()->SetActive(true);
        tw.Step();
        Record("back on, still hidden");
        Frames(4);
        Show(0.01f, false);
        button->anchoredPosition += glm::vec2(5.0f, 5.0f);
        tw.Step();
        Record("faintly shown, moved in that frame");
        Hide();
        Frames(4);
        Show(0.0f, true);
        tw.Step();
        Record("blocking, unseen");
        Tap({300.0f, 350.0f});
        Record("tapped");
        Hide();
        Frames(4);
        // Changes in the frame it comes back: the pass of that frame must see them.
        for (engine::Transform* t : row->transform()->children()) {
            auto* cell = t->gameObject()->GetComponent<RectTransform>();
            cell->sizeDelta += glm::vec2(25.0f, 5.0f);
        }
        button->anchoredPosition += glm::vec2(30.0f, 10.0f);
        Show(1.0f, true);
        tw.Step();
        Record("shown with changes");
        tw.Step();
        Record("a frame later");
        Hide();
        Frames(4);
        RectTransform* late = Box("Late", {100, 100}, {300, 300}, screen);
        auto* lateGroup = Add<CanvasGroup>(late);
        lateGroup->alpha = 0.0f;
        lateGroup->blocksRaycasts = false;
        Paint(Box("Inside", {10, 10}, {50, 50}, late));
        // Its row reads a chip's width before the chip's fitter sets it: a second pass moves the
        // chip's neighbour, so the first pass alone is not what the popup settles on.
        RectTransform* chips = Box("Chips", {0, 200}, {300, 60}, late);
        Add<HorizontalLayoutGroup>(chips)->childControlWidth = false;
        RectTransform* chip = Box("Chip", {0, 0}, {150, 50}, chips);
        Add<ContentSizeFitter>(chip)->horizontalFit = FitMode::PreferredSize;
        Add<LayoutElement>(chip)->preferredWidth = 260.0f;
        Paint(chip);
        Paint(Box("Next", {0, 0}, {40, 50}, chips));
        for (int i = 0; i < 4; ++i) {
            tw.Step();
            Record("a new hidden popup, frame " + std::to_string(i));
        }
        lateGroup->alpha = 1.0f;
        lateGroup->blocksRaycasts = true;
        tw.Step();
        Record("the new popup shown");
    }

    RectTransform* screen = nullptr;
    RectTransform* bar = nullptr;
    RectTransform* popup = nullptr;
    RectTransform* row = nullptr;
    RectTransform* tabs = nullptr;
    CanvasGroup* tabGroup = nullptr;
    RectTransform* button = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<std::string> log;
    bool heldWhileHidden = false, heldAfterChanges = false;
};

// The same story twice, the second time with a group somewhere that ignores its parents, which
// rules holding out: that run lays out everything in every pass.
TEST_F(HeldLayoutTest, ReadsTargetsAndDrawingMatchAPassThatLaysOutEverything) {
    Play();
    const std::vector<std::string> held = std::move(log);
    EXPECT_TRUE(heldWhileHidden);
    EXPECT_TRUE(heldAfterChanges);
    tw.world().DestroyImmediate(screen->gameObject());
    ui.SetScreenSize({1080.0f, 1920.0f});
    log.clear();
    RectTransform* elsewhere = RectTransform::Create("Elsewhere");
    elsewhere->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    elsewhere->gameObject()->SetActive(false);
    Play();
    EXPECT_FALSE(popup->layoutHeld());
    ASSERT_EQ(held.size(), log.size());
    std::string step;
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (log[i].rfind("== ", 0) == 0) step = log[i];
        EXPECT_EQ(held[i], log[i]) << step;
    }
}

// Headless frames build the pointer targets only; a held popup adds none, and the one that
// blocks comes back with its targets in the frame it does.
TEST_F(HeldLayoutTest, HeadlessTargetsAreThoseOfTheDrawnFrame) {
    Build();
    Hide();
    Frames(4);
    ASSERT_TRUE(popup->layoutHeld());
    const std::vector<RaycastTarget> drawn = ui.targets();
    ui.SetDrawing(false);
    tw.Step();
    ASSERT_EQ(drawn.size(), ui.targets().size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i].graphic.Get(), ui.targets()[i].graphic.Get());
    Show(0.0f, true);
    tw.Step();
    bool found = false;
    for (const RaycastTarget& t : ui.targets())
        if (t.graphic->gameObject() == button->gameObject()) {
            found = true;
            EXPECT_TRUE(t.screenRect == button->GetScreenRect());
        }
    EXPECT_TRUE(found);
}

}  // namespace
