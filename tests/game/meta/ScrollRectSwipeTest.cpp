// The paged scroll view driven by pointer events through the real UI event routing: snapping after
// short and long drags, the coast a quick release adds, one page at most per drag, the ends, an
// instant page change, a drag across its direction handed to the enclosing list, free scrolling.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UILayout.h"
#include "game/meta/ScrollRectSwipe.h"
#include "engine/ui/UiFixture.h"

using namespace engine::ui;
using drapa::ScrollRectSwipe;

namespace {

constexpr float kW = 1080.0f;

class ScrollRectSwipeTest : public uitest::UiFixture {
protected:
    // A full-width pager of three pages inside a vertical list that is taller than the screen.
    void SetUp() override {
        list = Box("List", {0, 0}, {kW, 1920});
        Add<Image>(list);
        outer = Add<ScrollRect>(list);
        outer->horizontal = false;
        listContent = RectTransform::Create("ListContent", list);
        listContent->anchorMin = {0, 1};
        listContent->anchorMax = {1, 1};
        listContent->pivot = {0.5f, 1};
        listContent->sizeDelta = {0, 4000};
        outer->content = listContent;

        view = Box("Pager", {0, 0}, {kW, 1500}, listContent);
        view->anchorMin = view->anchorMax = {0, 1};
        view->pivot = {0, 1};
        view->anchoredPosition = {0, 0};
        Add<Image>(view);
        Add<RectMask2D>(view);
        pager = Add<ScrollRectSwipe>(view);
        pager->vertical = false;
        pages = RectTransform::Create("Pages", view);
        pages->anchorMin = {0, 0};
        pages->anchorMax = {0, 1};
        pages->pivot = {0, 0.5f};
        pages->sizeDelta = {3 * kW, 0};
        pager->content = pages;
        for (int i = 0; i < 3; ++i) Add<Image>(Box("Page " + std::to_string(i), {kW * float(i), 0}, {kW, 1500}, pages));
        pager->OnPageChanged.Add([this](int p) { announced.push_back(p); });
        tw.Step();
    }
    float x() const { return pages->anchoredPosition.x; }
    void Settle() { tw.Step(60); }
    // A horizontal drag at the pager's middle height: `dx` pixels over `moves` frames.
    void DragBy(float dx, int moves, float dy = 0.0f) {
        const glm::vec2 from{540, 1200};
        Press(from);
        for (int i = 1; i <= moves; ++i) MoveTo(from + glm::vec2(dx, dy) * (float(i) / float(moves)));
        Release(from + glm::vec2(dx, dy));
    }

    RectTransform *list = nullptr, *listContent = nullptr, *view = nullptr, *pages = nullptr;
    ScrollRect* outer = nullptr;
    ScrollRectSwipe* pager = nullptr;
    std::vector<int> announced;
};

// The release's speed is the sum of the last samples' speeds, so "slow" here is 2 px a frame.
TEST_F(ScrollRectSwipeTest, AShortSlowDragSnapsBackAndALongOneMovesOnePage) {
    DragBy(-300, 150);
    EXPECT_EQ(announced, std::vector<int>{0});
    Settle();
    EXPECT_NEAR(x(), 0.0f, 0.05f);
    DragBy(-700, 350);
    EXPECT_EQ(announced.back(), 1);
    EXPECT_EQ(pager->CurrentPage(), 1);
    Settle();
    EXPECT_NEAR(x(), -kW, 0.05f);
    DragBy(+700, 350);  // dragging the content right goes back
    EXPECT_EQ(announced.back(), 0);
}

TEST_F(ScrollRectSwipeTest, AQuickFlickCoastsToTheNextPageWhereTheSameSlowDragDoesNot) {
    DragBy(-400, 200);
    EXPECT_EQ(announced.back(), 0) << "slow: no coast";
    Settle();
    DragBy(-400, 4);
    EXPECT_EQ(announced.back(), 1) << "quick: the coast carries it past a page width";
}

TEST_F(ScrollRectSwipeTest, AFlingAcrossSeveralPagesStillMovesOnlyOne) {
    DragBy(-2500, 3);
    EXPECT_EQ(announced.back(), 1);
    Settle();
    EXPECT_NEAR(x(), -kW, 0.05f);
}

TEST_F(ScrollRectSwipeTest, TheEndsHoldTheirPage) {
    DragBy(+800, 3);
    EXPECT_EQ(announced.back(), 0);
    Settle();
    EXPECT_NEAR(x(), 0.0f, 0.05f);
    pager->ChangePage(2, true);
    DragBy(-800, 3);
    EXPECT_EQ(announced.back(), 2);
    Settle();
    EXPECT_NEAR(x(), -2 * kW, 0.05f);
}

TEST_F(ScrollRectSwipeTest, AnInstantChangeClampsToTheActivePages) {
    pager->ChangePage(7, true);
    EXPECT_EQ(announced, std::vector<int>{2});
    EXPECT_EQ(pager->CurrentPage(), 2);
    EXPECT_FLOAT_EQ(x(), -2 * kW);
    pages->transform()->GetChild(2)->gameObject()->SetActive(false);
    pager->ChangePage(7, true);
    EXPECT_EQ(announced.back(), 1) << "inactive pages do not count";
}

TEST_F(ScrollRectSwipeTest, AVerticalDragScrollsTheEnclosingListAndThePagerStaysPut) {
    pager->ChangePage(1, true);
    announced.clear();
    DragBy(0, 10, 400);
    EXPECT_GT(listContent->anchoredPosition.y, 350.0f) << "the list moved with the finger";
    EXPECT_LE(listContent->anchoredPosition.y, 400.0f);
    EXPECT_EQ(announced, std::vector<int>{1}) << "the pager announces the page it stayed on";
    Settle();
    EXPECT_NEAR(x(), -kW, 0.05f);
}

TEST_F(ScrollRectSwipeTest, WithoutSwipeTheViewScrollsFreelyAndNeverSnaps) {
    pager->m_Swipe = false;
    pager->inertia = false;
    DragBy(-300, 150);
    Settle();
    EXPECT_TRUE(announced.empty());
    EXPECT_NEAR(x(), -300.0f + 12.0f, 20.0f) << "it stays where the finger left it";
}

TEST_F(ScrollRectSwipeTest, AViewThatDoesNotTakeDragsIgnoresThem) {
    pager->m_Interactable = false;
    DragBy(-700, 3);
    Settle();
    EXPECT_TRUE(announced.empty());
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

}  // namespace
