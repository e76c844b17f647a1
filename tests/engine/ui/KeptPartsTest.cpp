// The UI components an element's RectTransform keeps between frames, and the buffers the layout and
// draw passes reuse: after any change to a tree, its rects, targets and draw list must be those of
// a fresh copy of the same tree that has never been laid out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Instantiate.h"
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

// One element's layout as read from the tree. An element that isn't active in the hierarchy keeps
// these defaults, so the live tree and the copy agree on it whatever old rects the live one still
// holds.
struct NodeLayout {
    std::string path;
    bool active = false;
    bool hasLayout = false;
    Rect rect, screen;
};

// Everything compared between two trees. Order matters in all three lists, since they are compared
// index by index: a target or draw item that merely moved counts as a difference.
struct Snapshot {
    std::vector<NodeLayout> nodes;
    std::vector<std::string> targets;  // path, screen rect and clip of each, in hit order
    std::vector<std::string> items;    // each draw item's rect, colour, alpha and clip
};

// std::to_string writes six decimals, so targets and draw items, which are compared as text, match
// to that precision. The node rects are compared as floats instead, and there this text serves
// only the failure message.
std::string Describe(const Rect& r) {
    return std::to_string(r.min.x) + "," + std::to_string(r.min.y) + "," + std::to_string(r.max.x) + "," +
           std::to_string(r.max.y);
}

// The path below (and without) the tree's root, so a copy's names match the original's.
std::string PathBelow(const GameObject* go, const GameObject* root) {
    // Built from the element upwards by prepending, so A in Row gives "/Row/A". The root itself
    // gives an empty path, which keeps the root's own name out of the comparison.
    std::string path;
    for (const engine::Transform* t = go->transform(); t && t->gameObject() != root; t = t->parent())
        path = "/" + t->gameObject()->name() + path;
    return path;
}

// The root counts as under itself, because the walk starts at the element and not at its parent.
bool IsUnder(const GameObject* go, const GameObject* root) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// Visits a parent before its children and the children in sibling order, so the same index means
// the same element in two trees of the same shape.
void CollectNodes(GameObject* go, GameObject* root, std::vector<NodeLayout>& out) {
    NodeLayout n;
    n.path = PathBelow(go, root);
    n.active = go->activeSelf();
    // A hidden element keeps what it had when it was last shown: only shown ones are compared.
    if (auto* rt = go->GetComponent<RectTransform>(); rt && go->activeInHierarchy()) {
        n.hasLayout = rt->hasLayout();
        n.rect = rt->rect();
        n.screen = rt->GetScreenRect();
    }
    // Pushed for hidden elements too. Skipping them would shift the indexes of everything after
    // them and lose the check of their active flag.
    out.push_back(n);
    for (engine::Transform* t : go->transform()->children())
        CollectNodes(t->gameObject(), root, out);
}

// Holds one live tree under `screen` that the tests change step by step, with helpers to reach its
// parts by path and to compare it with a newly instantiated copy.
class KeptPartsTest : public uitest::UiFixture {
protected:
    // A screen with a row, a grid, a fitted column, a masked panel with a nested canvas of its own,
    // and a plain box that later gets a fitter.
    void SetUp() override {
        screen = Box("Screen", {0, 0}, {1080, 1920});
        RectTransform* row = Box("Row", {20, 1700}, {900, 120}, screen);
        auto* h = Add<HorizontalLayoutGroup>(row);
        h->spacing = 10.0f;
        h->childControlWidth = true;
        h->padding = {5, 5, 4, 4};
        for (const char* name : {"A", "B", "C"}) {
            RectTransform* cell = Box(name, {0, 0}, {50, 50}, row);
            // A, B and C ask for 100, 140 and 180, so each cell's width tells which cell it came
            // from.
            Add<LayoutElement>(cell)->preferredWidth = 100.0f + float(name[0] - 'A') * 40.0f;
            Paint(cell);
        }
        RectTransform* grid = Box("Grid", {20, 1100}, {700, 500}, screen);
        auto* g = Add<GridLayoutGroup>(grid);
        g->cellSize = {120, 80};
        g->spacing = {6, 6};
        for (int i = 0; i < 5; ++i)
            Paint(Box("G" + std::to_string(i), {0, 0}, {10, 10}, grid));
        RectTransform* fitted = Box("Fitted", {760, 1100}, {200, 10}, screen);
        auto* fit = Add<ContentSizeFitter>(fitted);
        fit->verticalFit = FitMode::PreferredSize;
        auto* v = Add<VerticalLayoutGroup>(fitted);
        v->childControlHeight = true;
        v->spacing = 4.0f;
        for (const char* name : {"F0", "F1"}) {
            RectTransform* cell = Box(name, {0, 0}, {200, 10}, fitted);
            // Two cells of 60 and a gap of 4 make 124 before any padding, against the height of 10
            // the column was created with, so a fitter that did not run is easy to spot.
            Add<LayoutElement>(cell)->preferredHeight = 60.0f;
            Paint(cell);
        }
        RectTransform* panel = Box("Panel", {100, 300}, {600, 600}, screen);
        Add<CanvasGroup>(panel)->alpha = 0.5f;
        Add<RectMask2D>(panel);
        // Spans x from -50 to 750 in a panel 600 wide, so it sticks out on both sides and the
        // mask's clip matters for it.
        Paint(Box("Wide", {-50, 100}, {800, 100}, panel));
        RectTransform* layer = Box("Layer", {50, 50}, {300, 300}, panel);
        auto* nested = Add<Canvas>(layer);
        nested->overrideSorting = true;
        nested->sortingOrder = 4;
        Paint(Box("OnLayer", {10, 10}, {100, 100}, layer));
        plain = Box("Plain", {800, 200}, {100, 100}, screen);
        // Has no effect while the box has neither a fitter nor a layout group above it; the first
        // real change in the test adds the fitter that reads it.
        Add<LayoutElement>(plain)->preferredWidth = 250.0f;
        Paint(plain);
        // Runs a whole frame before any test starts, so the live tree already has state from an
        // earlier pass when the first change comes.
        tw.Step();
    }

    // Red comes from the length of the name: "A" gives 0.1, "Wide" 0.4. Take records only the red
    // channel, so that is the one that has to vary. Calling this again on the same element adds a
    // second Image.
    Image* Paint(RectTransform* rt) {
        auto* img = Add<Image>(rt);
        img->color = {0.1f * float(rt->gameObject()->name().size()), 0.5f, 1.0f, 1.0f};
        return img;
    }
    // The path must lead to an existing element, since the result of Find is used without a check.
    template <class T>
    T* Part(const std::string& path) const {
        return Find(path)->GetComponent<T>();
    }
    // Walks down from `screen`, one name per slash: "Row/B" takes Row, then B, and stops when
    // nothing is left. An empty path gives the screen itself, and a name that isn't found gives
    // null.
    GameObject* Find(const std::string& path) const {
        GameObject* go = screen->gameObject();
        std::string rest = path;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string name = rest.substr(0, slash);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            GameObject* next = nullptr;
            // The loop doesn't stop at a match, so among siblings of the same name the last one
            // wins.
            for (engine::Transform* t : go->transform()->children())
                if (t->gameObject()->name() == name) next = t->gameObject();
            if (!next) return nullptr;
            go = next;
        }
        return go;
    }

    // Lays out and walks the frame as a frame would (twice, so fitters settle on a fresh copy) and
    // records what came out for the tree under `root`.
    Snapshot Take(GameObject* root) {
        Canvas::ForceUpdateCanvases();
        ui.Rebuild();
        Canvas::ForceUpdateCanvases();
        ui.Rebuild();
        Snapshot s;
        CollectNodes(root, root, s.nodes);
        for (const RaycastTarget& t : ui.targets()) {
            GameObject* go = t.graphic->gameObject();
            // Targets are limited to the tree under `root`, but the draw items below are not: a
            // DrawItem is recorded whoever drew it. That works only while one of the two trees is
            // active at a time.
            if (IsUnder(go, root))
                s.targets.push_back(PathBelow(go, root) + " " + Describe(t.screenRect) + " " +
                                    Describe(t.clip));
        }
        for (const engine::DrawItem& item : ui.drawList().GetItems()) {
            const Rect r{item.quad.rect.min, item.quad.rect.max};
            std::string clip = "none";
            // A negative index means no clip. The clip's rect is written rather than its index, so
            // two draw lists that number their clips differently still compare equal.
            if (item.clip >= 0) {
                const engine::ScreenRect& c = ui.drawList().GetClips()[std::size_t(item.clip)];
                clip = Describe({c.min, c.max});
            }
            s.items.push_back(Describe(r) + " c" + std::to_string(item.quad.color.r) + " a" +
                              std::to_string(item.alpha) + " " + clip);
        }
        return s;
    }

    // The live tree, then a fresh copy of it in its place, compared field by field.
    void ExpectSameAsAFreshCopy() {
        GameObject* live = screen->gameObject();
        // The order of these steps matters. The live tree is read first, then copied while still
        // active, because the copy's active flags are compared too; only then is it hidden, so
        // that the second snapshot holds the copy's draw items alone.
        const Snapshot kept = Take(live);
        GameObject* copy = engine::Instantiate(live, canvasRect->transform());
        ASSERT_NE(copy, nullptr);
        live->SetActive(false);
        const Snapshot fresh = Take(copy);
        // Destroyed at once and not at the end of the frame: no frame is stepped here, so
        // components waiting to be destroyed in the live tree are still waiting when the next
        // change comes.
        tw.world().DestroyImmediate(copy);
        // Without this the next snapshot would find every live element hidden and record only
        // defaults.
        live->SetActive(true);

        // Fatal, because the loop below indexes both lists by the size of the first.
        ASSERT_EQ(kept.nodes.size(), fresh.nodes.size());
        for (std::size_t i = 0; i < kept.nodes.size(); ++i) {
            const NodeLayout& a = kept.nodes[i];
            const NodeLayout& b = fresh.nodes[i];
            SCOPED_TRACE(a.path);
            EXPECT_EQ(a.path, b.path);
            EXPECT_EQ(a.active, b.active);
            EXPECT_EQ(a.hasLayout, b.hasLayout);
            // To the bit: the same sums in the same order.
            EXPECT_TRUE(a.rect == b.rect) << Describe(a.rect) << " vs " << Describe(b.rect);
            EXPECT_TRUE(a.screen == b.screen) << Describe(a.screen) << " vs " << Describe(b.screen);
        }
        EXPECT_EQ(kept.targets, fresh.targets);
        EXPECT_EQ(kept.items, fresh.items);
    }

    RectTransform* screen = nullptr;
    RectTransform* plain = nullptr;
};

TEST_F(KeptPartsTest, AfterEveryChangeTheTreeLaysOutAndDrawsAsAFreshCopy) {
    engine::World& world = tw.world();
    // The changes add up: each one works on the tree the earlier ones left, so moving or removing
    // a step can break the paths and parts that later ones rely on. Where a step destroys
    // something without stepping the world, the comparison runs while the destruction is still
    // pending.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"as built", [] {}},
        {"a fitter added to a plain box",
         [&] { Add<ContentSizeFitter>(plain)->horizontalFit = FitMode::PreferredSize; }},
        {"a row cell leaves the layout", [&] { Part<LayoutElement>("Row/B")->ignoreLayout = true; }},
        {"its layout element destroyed, not yet flushed",
         [&] { world.Destroy(Part<LayoutElement>("Row/B")); }},
        {"the frame ends", [&] { tw.Step(); }},
        {"a grid cell hidden", [&] { Find("Grid/G1")->SetActive(false); }},
        {"two grid cells more",
         [&] {
             // SetUp made G0 to G4, so these carry on the numbering, and the grid then has seven
             // children with G1 hidden.
             Paint(Box("G5", {0, 0}, {10, 10}, Find("Grid")->GetComponent<RectTransform>()));
             Paint(Box("G6", {0, 0}, {10, 10}, Find("Grid")->GetComponent<RectTransform>()));
         }},
        {"the column's group destroyed and flushed",
         [&] {
             world.Destroy(Part<VerticalLayoutGroup>("Fitted"));
             tw.Step();
         }},
        {"a row cell replaced by a new object",
         [&] {
             // Immediate, so the old C is gone before another of the same name joins the row. The
             // new one asks for 333 instead of 180, so a width kept from the old cell would show.
             world.DestroyImmediate(Find("Row/C"));
             RectTransform* c = Box("C", {0, 0}, {50, 50}, Find("Row")->GetComponent<RectTransform>());
             Add<LayoutElement>(c)->preferredWidth = 333.0f;
             Paint(c);
         }},
        {"the row gets its group back after losing it",
         [&] {
             world.Destroy(Part<HorizontalLayoutGroup>("Row"));
             // The frame has to end first, so that the old group is really gone before another is
             // added. What comes back is a vertical group, so the row must also stop arranging its
             // cells sideways.
             tw.Step();
             Add<VerticalLayoutGroup>(Find("Row")->GetComponent<RectTransform>())->childControlHeight = true;
         }},
        {"a group that blocks nothing on a panel child",
         [&] {
             Add<CanvasGroup>(Find("Panel/Wide")->GetComponent<RectTransform>())->blocksRaycasts = false;
         }},
        {"a second group on the panel",
         [&] { Add<CanvasGroup>(Find("Panel")->GetComponent<RectTransform>())->alpha = 0.5f; }},
        {"the panel's mask destroyed", [&] { world.Destroy(Part<RectMask2D>("Panel")); }},
        {"a second image on the plain box", [&] { Paint(plain); }},
        {"the plain box's first image destroyed",
         [&] { world.Destroy(plain->gameObject()->GetComponent<Image>()); }},
        {"the nested canvas destroyed", [&] { world.Destroy(Part<Canvas>("Panel/Layer")); }},
        {"a canvas on the plain box that draws on its own",
         [&] {
             auto* c = Add<Canvas>(plain);
             c->overrideSorting = true;
             c->sortingOrder = -2;
         }},
    };
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        ExpectSameAsAFreshCopy();
        // An ASSERT inside the helper only returns from the helper, so the test has to stop itself
        // here.
        if (HasFatalFailure()) return;
    }
}

// Whether some group ignores its parents is found from the groups that exist, not a search of the
// world: it must say what the search says as groups come, change, hide and go.
TEST_F(KeptPartsTest, AGroupThatIgnoresItsParentsIsSeenAsTheWorldSeesIt) {
    engine::World& world = tw.world();
    // The reference answer, searched afresh at every call. No step states an expected value; the
    // two answers only have to agree.
    auto byWorld = [&] {
        for (const CanvasGroup* g : world.FindObjectsOfType<CanvasGroup>(true))
            if (g->ignoreParentGroups) return true;
        return false;
    };
    RectTransform* box = Box("Box", {0, 0}, {10, 10}, screen);
    // Null until the second step sets it; the later steps use it through the reference they
    // capture, so they must run after that one.
    CanvasGroup* group = nullptr;
    GameObject* prefab = world.CreateTemplate("Prefab");
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"none ignores", [] {}},
        {"one added that ignores", [&] { (group = Add<CanvasGroup>(box))->ignoreParentGroups = true; }},
        {"its object hidden", [&] { box->gameObject()->SetActive(false); }},
        {"it stops ignoring", [&] { group->ignoreParentGroups = false; }},
        {"a template's group ignores",
         [&] { prefab->AddComponent<CanvasGroup>()->ignoreParentGroups = true; }},
        {"it ignores again", [&] { group->ignoreParentGroups = true; }},
        {"it is destroyed, not yet flushed", [&] { world.Destroy(group); }},
        {"the frame ends", [&] { tw.Step(); }},
        {"one on an object being destroyed",
         [&] {
             // Created and destroyed within one step, so the check runs while the group sits on an
             // object still waiting to go; the following step ends the frame.
             RectTransform* other = Box("Other", {0, 0}, {10, 10}, screen);
             Add<CanvasGroup>(other)->ignoreParentGroups = true;
             world.Destroy(other->gameObject());
         }},
        {"that object gone", [&] { tw.Step(); }},
        {"one on a fresh object",
         [&] {
             Add<CanvasGroup>(Box("New", {0, 0}, {1, 1}))->ignoreParentGroups = true;
         }},
    };
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        // Checked straight after the change, with no layout pass or frame in between unless the
        // step itself runs one, so the answer can't depend on a later refresh.
        EXPECT_EQ(AnyLiveGroupIgnoresParents(), byWorld());
    }
}

}  // namespace
