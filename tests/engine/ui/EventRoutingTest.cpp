// Event routing: topmost target, handlers up the hierarchy, drags to the nearest drag handler,
// disabled and non-interactable elements, canvas-group blocking, sorting order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

using namespace engine::ui;

namespace {

// Writes every event it hears into a shared log, tagged with its object's name.
struct Recorder : engine::Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(gameObject()->name() + "." + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

// Hears only presses and clicks, as a button does.
struct Clicker : engine::Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(gameObject()->name() + ".down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(gameObject()->name() + ".up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(gameObject()->name() + ".click"); }
};

class EventRoutingTest : public uitest::UiFixture {
protected:
    // A full-screen list that drags, holding a button-like child and a plain picture.
    void SetUp() override {
        list = Box("List", {0, 0}, {1080, 1920});
        Add<Image>(list);
        auto* r = Add<Recorder>(list);
        r->log = &log;
        item = Box("Item", {100, 100}, {400, 200}, list);
        Add<Image>(item);
        Add<Clicker>(item)->log = &log;
        label = Box("Label", {120, 120}, {100, 50}, item);  // nested inside Item, covers part of it
        Add<Image>(label);
        tw.Step();
    }

    std::vector<std::string> log;
    RectTransform* list = nullptr;
    RectTransform* item = nullptr;
    RectTransform* label = nullptr;
};

TEST_F(EventRoutingTest, TapOnChildGoesToTheNearestHandlerAboveTheTopmostTarget) {
    // The label has no handler: the press rises to Item, which takes down, up and click.
    Tap({250, 250});
    EXPECT_EQ(log, (std::vector<std::string>{"Item.down", "Item.up", "Item.click"}));
    EXPECT_EQ(ui.eventSystem().Raycast({250, 250}), label->gameObject());
    EXPECT_EQ(ui.eventSystem().Raycast({50, 50}), list->gameObject());
}

TEST_F(EventRoutingTest, DragFromAChildGoesToTheParentThatHandlesDragsAndCancelsTheClick) {
    Drag({250, 250}, {250, 650}, 4);
    ASSERT_GE(log.size(), 2u);
    // Item took the press; List (the drag handler) also heard nothing of it until the drag began.
    EXPECT_EQ(log[0], "Item.down");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Item.click"), 0) << "a drag is not a click";
    EXPECT_EQ(std::count(log.begin(), log.end(), "Item.up"), 1)
        << "the press is released when the drag takes over";
    EXPECT_EQ(std::count(log.begin(), log.end(), "List.begin"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "List.end"), 1);
    EXPECT_GE(std::count(log.begin(), log.end(), "List.drag"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "List.down"), 0) << "the press stops at the nearest handler";
    // Order: begin before drags before end.
    auto at = [&](const char* s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    EXPECT_LT(at("List.begin"), at("List.drag"));
    EXPECT_LT(at("List.drag"), at("List.end"));
}

TEST_F(EventRoutingTest, MovesBelowTheDragThresholdStillClick) {
    Press({250, 250});
    MoveTo({255, 254});  // about 6 px, under the 10 px threshold
    Release({255, 254});
    EXPECT_EQ(log, (std::vector<std::string>{"Item.down", "Item.up", "Item.click"}));
}

TEST_F(EventRoutingTest, ReleasingOutsideThePressedObjectSendsUpButNoClick) {
    ui.eventSystem().dragThreshold = 10000;  // keep it a press, not a drag
    Press({250, 250});
    Release({800, 1500});
    EXPECT_EQ(log, (std::vector<std::string>{"Item.down", "Item.up"}));
}

TEST_F(EventRoutingTest, InactiveDisabledAndUnblockedTargetsAreNotHit) {
    struct Case {
        const char* name;
        void (*change)(RectTransform* item);
        const char* expectedHit;
    };
    const Case cases[] = {
        {"object inactive", [](RectTransform* it) { it->gameObject()->SetActive(false); }, "List"},
        {"graphic disabled",
         [](RectTransform* it) {
             it->gameObject()->GetComponent<Image>()->SetEnabled(false);
             it->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->SetEnabled(false);
         },
         "List"},
        {"not a raycast target",
         [](RectTransform* it) {
             it->gameObject()->GetComponent<Image>()->raycastTarget = false;
             it->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->raycastTarget = false;
         },
         "List"},
        {"group does not block",
         [](RectTransform* it) { it->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "List"},
        {"group blocks but is see-through",
         [](RectTransform* it) { it->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f; }, "Label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Current().DestroyImmediate(item->gameObject());
        item = Box("Item", {100, 100}, {400, 200}, list);
        Add<Image>(item);
        Add<Clicker>(item)->log = &log;
        label = Box("Label", {120, 120}, {100, 50}, item);
        Add<Image>(label);
        c.change(item);
        tw.Step();
        engine::GameObject* hit = ui.eventSystem().Raycast({250, 250});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.expectedHit);
    }
}

TEST_F(EventRoutingTest, ComponentDisabledAfterTheFrameWasDrawnIsNotHitEither) {
    // The target list is a frame old; a change in between must still count.
    item->gameObject()->GetComponent<Image>()->SetEnabled(false);
    label->gameObject()->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(ui.eventSystem().Raycast({250, 250}), list->gameObject());
    engine::World::Current().Destroy(list->gameObject());
    tw.Step();  // destroyed at the end of the frame, after the draw
    EXPECT_EQ(ui.eventSystem().Raycast({50, 50}), nullptr);
}

TEST_F(EventRoutingTest, NonInteractableButtonCoversWhatIsBelowButLetsThePressRiseToItsParent) {
    int clicks = 0;
    RectTransform* cover = Box("Cover", {0, 0}, {1080, 1920});  // drawn over the list
    Add<Image>(cover);
    auto* button = Add<Button>(cover);
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable = false;
    tw.Step();
    Tap({250, 250});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.empty()) << "the item below is covered; the cover's parent (the canvas) has no handler";
    button->interactable = true;
    Tap({250, 250});
    EXPECT_EQ(clicks, 1);
    // A group above it turns interactivity off without touching the button.
    Add<CanvasGroup>(cover)->interactable = false;
    Tap({250, 250});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
}

TEST_F(EventRoutingTest, NestedGroupsThatStopBlockingLetTapsThroughToWhatIsBelow) {
    RectTransform* overlay = Box("Overlay", {0, 0}, {1080, 1920});
    auto* outer = Add<CanvasGroup>(overlay);
    RectTransform* inner = Box("Inner", {0, 0}, {1080, 1920}, overlay);
    Add<Image>(inner);
    Add<Clicker>(inner)->log = &log;
    tw.Step();
    Tap({250, 250});
    EXPECT_EQ(log.front(), "Inner.down");
    log.clear();
    outer->blocksRaycasts = false;
    Tap({250, 250});
    EXPECT_EQ(log, (std::vector<std::string>{"Item.down", "Item.up", "Item.click"}));
    // A group that ignores its parents blocks again.
    log.clear();
    auto* own = Add<CanvasGroup>(inner);
    own->ignoreParentGroups = true;
    tw.Step();
    Tap({250, 250});
    EXPECT_EQ(log.front(), "Inner.down");
}

TEST_F(EventRoutingTest, HigherSortingOrderIsHitFirstWhateverTheHierarchyOrder) {
    // Two overlapping nested canvases: the first in the hierarchy sorts above the second.
    RectTransform* top = Box("Top", {0, 0}, {1080, 1920});
    Add<Image>(top);
    Add<Clicker>(top)->log = &log;
    auto* topCanvas = Add<Canvas>(top);
    topCanvas->overrideSorting = true;
    topCanvas->sortingOrder = 10;
    RectTransform* below = Box("Below", {0, 0}, {1080, 1920});
    Add<Image>(below);
    Add<Clicker>(below)->log = &log;
    auto* belowCanvas = Add<Canvas>(below);
    belowCanvas->overrideSorting = true;
    belowCanvas->sortingOrder = 5;
    tw.Step();
    Tap({250, 250});
    EXPECT_EQ(log.front(), "Top.down");
    log.clear();
    topCanvas->sortingOrder = 1;
    tw.Step();
    Tap({250, 250});
    EXPECT_EQ(log.front(), "Below.down");
}

TEST_F(EventRoutingTest, MaskedOutPartsOfAChildAreNotHit) {
    Add<RectMask2D>(item);                                            // Item: (100,100)-(500,300)
    RectTransform* spill = Box("Spill", {300, 0}, {400, 100}, item);  // sticks out to the right
    Add<Image>(spill);
    tw.Step();
    EXPECT_EQ(ui.eventSystem().Raycast({450, 150}), spill->gameObject());
    EXPECT_EQ(ui.eventSystem().Raycast({650, 150}), list->gameObject()) << "outside the mask";
}

TEST_F(EventRoutingTest, DestroyingThePressedObjectMidGestureIsSafe) {
    Press({250, 250});
    engine::World::Current().Destroy(item->gameObject());
    tw.Step();
    MoveTo({250, 700});
    Release({250, 700});
    EXPECT_EQ(std::count(log.begin(), log.end(), "Item.up"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "List.begin"), 1) << "the list still drags";
}

}  // namespace
