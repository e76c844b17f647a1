// Scroll view: dragging, elastic pull and spring-back, clamping, inertia with its deceleration
// rate, normalised position; all with stepped 20 ms frames.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine::ui;

namespace {

// Drives scroll views with simulated pointer moves and stepped frames, then reads the content's
// position, speed and normalised position. The first fixture builds a vertical view, and its pull
// helper crosses the drag threshold before the measured pull, so an unhindered drag moves the
// content by the pull alone. Tests either hold the pointer to look at the drag itself, or release
// it and step frames to watch spring-back and inertia. The last test nests two views, the inner
// one deciding as a drag begins whether to keep it or pass it to the view around it.
class ScrollRectTest : public uitest::UiFixture {
protected:
    // A 500 x 500 view at (100, 100) holding a 2000 tall list whose top starts at the view's top.
    void SetUp() override {
        view = Box("View", {100, 100}, {500, 500});
        Add<Image>(view);
        Add<RectMask2D>(view);
        scroll = Add<ScrollRect>(view);
        scroll->horizontal = false;
        content = RectTransform::Create("Content", view);
        // Anchored and pivoted at the view's top, so y is 0 with the top showing, grows as the
        // list moves up, and reaches 2000 - 500 = 1500 at the bottom. Below 0 the list is pulled
        // down past its top.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 2000};
        scroll->content = content;
        tw.Step();
    }
    float y() const { return content->anchoredPosition.y; }
    // Press, cross the drag threshold, then pull by `pull` pixels in `frames` moves.
    void PullBy(glm::vec2 pull, int frames, bool release) {
        const glm::vec2 start{350, 350};
        // A zero pull has no direction; dividing by its length would give NaN.
        const glm::vec2 dir = glm::length(pull) > 0 ? pull / glm::length(pull) : glm::vec2(0);
        Press(start);
        MoveTo(start + dir * 12.0f);  // the drag begins here
        for (int i = 1; i <= frames; ++i)
            MoveTo(start + dir * 12.0f + pull * (float(i) / float(frames)));
        if (release) Release(start + dir * 12.0f + pull);
    }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DraggingInsideTheBoundsMovesTheContentWithThePointer) {
    PullBy({0, 300}, 3, false);
    EXPECT_NEAR(y(), 300.0f, 0.01f);
    EXPECT_TRUE(scroll->isDragging());
    // Horizontal motion is ignored by a vertical-only view.
    MoveTo({600, 662});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);
}

TEST_F(ScrollRectTest, ElasticPullPastTheEdgeGivesLessThanThePointerAndSpringsBackWithoutOvershoot) {
    PullBy({0, -200}, 4, false);  // dragging the list down past its top
    // A pull of 200 in a view 500 tall shows as about 90. It is negated because the list hangs
    // below the view's top.
    const float expected = -ScrollRect::RubberDelta(200.0f, 500.0f);
    EXPECT_NEAR(expected, -90.16f, 0.01f);
    EXPECT_NEAR(y(), expected, 0.05f);
    Release({350, 350 - 212});
    float previous = y();
    bool monotonic = true, overshoot = false;
    for (int i = 0; i < 25; ++i) {  // 0.5 s: five spring times
        tw.Step();
        monotonic = monotonic && y() >= previous - 1e-4f;
        overshoot = overshoot || y() > 1e-3f;
        previous = y();
    }
    EXPECT_TRUE(monotonic) << "it comes straight back";
    EXPECT_FALSE(overshoot) << "and stops at the edge";
    EXPECT_NEAR(y(), 0.0f, 1.0f);
    tw.Step(50);
    EXPECT_NEAR(y(), 0.0f, 0.01f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

TEST_F(ScrollRectTest, SpringBackSpeedFollowsElasticity) {
    auto settleFrames = [&](float elasticity) {
        content->anchoredPosition = {0, 0};
        scroll->elasticity = elasticity;
        scroll->StopMovement();
        tw.Step();
        PullBy({0, -200}, 2, true);
        int frames = 0;
        // The cap keeps the test from hanging if the content does not come back; the check of slow
        // against 500 then fails.
        while (std::abs(y()) > 1.0f && frames < 500) {
            tw.Step();
            ++frames;
        }
        return frames;
    };
    const int quick = settleFrames(0.05f);
    const int slow = settleFrames(0.3f);
    EXPECT_LT(quick, slow);
    EXPECT_LT(slow, 500);
}

TEST_F(ScrollRectTest, ClampedViewStopsAtTheEdgeWhileDragging) {
    scroll->movementType = MovementType::Clamped;
    PullBy({0, -200}, 4, false);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    PullBy({0, 5000}, 2, true);  // far past the bottom
    EXPECT_NEAR(y(), 1500.0f, 0.01f) << "2000 tall in a 500 view: 1500 of travel";
    // The pull was released at speed, so two seconds of frames show that inertia does not carry
    // the content past the edge.
    tw.Step(100);
    EXPECT_NEAR(y(), 1500.0f, 0.01f);
}

TEST_F(ScrollRectTest, UnrestrictedViewKeepsWhereItWasLeft) {
    scroll->movementType = MovementType::Unrestricted;
    scroll->inertia = false;
    PullBy({0, -200}, 4, true);
    tw.Step(50);
    EXPECT_NEAR(y(), -200.0f, 0.01f);
}

TEST_F(ScrollRectTest, ReleasedWithSpeedTheContentCoastsSlowsAndStops) {
    PullBy({0, 200}, 5, true);  // a quick flick upwards: 40 px per 20 ms frame
    const float atRelease = y();
    const float speed = scroll->velocity().y;
    // 200 in 5 moves is 2000 per second. The bound is far lower, so it asks for carried speed and
    // not for an exact figure.
    EXPECT_GT(speed, 500.0f) << "the drag's speed carries over";
    tw.Step();
    EXPECT_GT(y(), atRelease) << "it keeps going after the release";
    float previous = y();
    int frames = 0;
    while (scroll->velocity().y > 0.0f && frames < 1000) {
        tw.Step();
        EXPECT_GE(y(), previous);
        previous = y();
        ++frames;
    }
    EXPECT_LT(frames, 1000) << "it stops";
    EXPECT_LE(y(), 1500.0f + 1.0f);
}

TEST_F(ScrollRectTest, InertiaKeepsTheDecelerationRateOfSpeedPerSecond) {
    struct Case {
        float rate;
    };
    for (const Case c : {Case{0.135f}, Case{0.5f}, Case{0.9f}}) {
        SCOPED_TRACE(c.rate);
        // Well inside 0 to 1500: at 400 per second or less, one second ends below 600, so no edge
        // disturbs the decay.
        content->anchoredPosition = {0, 200};
        scroll->decelerationRate = c.rate;
        scroll->SetVelocity({0, 400});
        float travelled = -y();
        tw.Step(50);  // one second
        travelled += y();
        // 50 frames of 20 ms multiply the speed by the rate once: 0.135 leaves 54, 0.5 leaves 200,
        // 0.9 leaves 360.
        EXPECT_NEAR(scroll->velocity().y, 400.0f * c.rate, 400.0f * c.rate * 1e-3f);
        // Distance is the sum of the decaying speeds: between the end-speed and start-speed bounds.
        EXPECT_GT(travelled, 400.0f * c.rate);
        EXPECT_LT(travelled, 400.0f);
        scroll->StopMovement();
    }
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "the top is showing";
    scroll->SetVerticalNormalizedPosition(0.0f);
    // y is (1 - position) * 1500, so 0 gives 1500 and 0.25 gives 1125.
    EXPECT_NEAR(y(), 1500.0f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(y(), 1125.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    // The change is announced once the frame runs.
    tw.Step();
    // The listener is added after the frame above, so the earlier changes are not counted.
    int changes = 0;
    scroll->onValueChanged.AddListener([&](glm::vec2 p) {
        ++changes;
        EXPECT_NEAR(p.y, 0.75f, 1e-3f);
    });
    scroll->SetVerticalNormalizedPosition(0.75f);
    tw.Step();
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewSticksToTheTop) {
    // Shorter than the 500 view, so there is no travel, and a pull up by 150 has to come back to
    // the top.
    content->sizeDelta = {0, 300};
    tw.Step();
    PullBy({0, 150}, 3, true);
    tw.Step(60);
    EXPECT_NEAR(y(), 0.0f, 0.5f);
}

}  // namespace

namespace {

// A vertical list that hands sideways drags to the view around it, the way a pager's lists do.
struct HandsSidewaysOn : ScrollRect {
    static constexpr const char* kTypeName = "HandsSidewaysOn";
    // Decided once as the drag begins and held until it ends, so the same view gets begin, drags
    // and end even if the pointer later turns.
    bool routed = false;
    // The search starts at the parent: from its own object it would find this component again and
    // call itself without end.
    engine::GameObject* Outer() const { return transform()->parent()->gameObject(); }
    void OnBeginDrag(PointerEventData& data) override {
        // A tie stays with the list. In the test below, a first move of (-12, 0) is routed and one
        // of (0, 12) is not.
        routed = std::abs(data.delta.x) > std::abs(data.delta.y);
        if (routed) {
            ExecuteHierarchy<IBeginDragHandler>(Outer(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        } else {
            ScrollRect::OnBeginDrag(data);
        }
    }
    void OnDrag(PointerEventData& data) override {
        if (routed) {
            ExecuteHierarchy<IDragHandler>(Outer(), [&](IDragHandler& h) { h.OnDrag(data); });
        } else {
            ScrollRect::OnDrag(data);
        }
    }
    void OnEndDrag(PointerEventData& data) override {
        if (routed) {
            ExecuteHierarchy<IEndDragHandler>(Outer(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        } else {
            ScrollRect::OnEndDrag(data);
        }
        // Cleared after the end is delivered; cleared earlier, the end would go to the wrong view.
        routed = false;
    }
};

class NestedScrollTest : public uitest::UiFixture {};

TEST_F(NestedScrollTest, DerivedViewCanHandADragToTheEnclosingView) {
    // Outer: horizontal pager over a 3000 wide row. Inner: a vertical list inside it.
    RectTransform* pager = Box("Pager", {0, 0}, {1000, 1000});
    Add<Image>(pager);
    auto* outer = Add<ScrollRect>(pager);
    outer->vertical = false;
    outer->inertia = false;
    RectTransform* row = Box("Row", {0, 0}, {3000, 1000}, pager);
    outer->content = row;
    RectTransform* listView = Box("ListView", {0, 0}, {1000, 1000}, row);
    Add<Image>(listView);
    auto* inner = Add<HandsSidewaysOn>(listView);
    inner->horizontal = false;
    inner->inertia = false;
    // Box anchors at the bottom left, so y -1000 puts the 2000 tall list's top at the view's top,
    // and pulling it up by 200 gives -800.
    RectTransform* list = Box("List", {0, -1000}, {1000, 2000}, listView);
    inner->content = list;
    tw.Step();
    Press({500, 500});
    MoveTo({488, 500});  // sideways past the threshold
    MoveTo({188, 500});
    Release({188, 500});
    EXPECT_NEAR(row->anchoredPosition.x, -300.0f, 0.01f) << "the pager moved";
    EXPECT_FLOAT_EQ(list->anchoredPosition.y, -1000.0f) << "the list did not";
    // The list view moved with the row and now covers x -300 to 700, so a press at 500 still lands
    // on it.
    Press({500, 500});
    MoveTo({500, 512});  // upwards: the list's own drag
    MoveTo({500, 712});
    Release({500, 712});
    EXPECT_NEAR(list->anchoredPosition.y, -800.0f, 0.01f);
    EXPECT_NEAR(row->anchoredPosition.x, -300.0f, 0.01f);
}

}  // namespace
