// Floating message strip: pooled items, the newest drawn beneath, each gone 1.2 s of real time
// after it was shown (also at time scale 0), reused afterwards, sized to its text.
#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/FloatTextItem.h"
#include "game/ui/UIFloatText.h"
#include "tests/game/ui/HudFixture.h"

namespace drapa {
namespace {

// Exercises the floating message strip on a hand-built notice template, moving time on by whole
// frames. A shown notice takes an item that is a child of the strip, and the item later passes
// from the shown list to the idle list without leaving the strip. Counts, child order, scale,
// alpha and size are read between steps, so each expectation depends on how many frames have run
// before it.
class FloatTextTest : public HudFixture {
protected:
    FloatTextTest() {
        engine::GameObject* t = tw.world().CreateTemplate("Notice");
        auto* rt = t->AddComponent<engine::ui::RectTransform>();
        rt->sizeDelta = {10.0f, 10.0f};
        t->AddComponent<engine::ui::CanvasGroup>();
        auto* item = t->AddComponent<FloatTextItem>();
        engine::GameObject* label = engine::GameObject::Create("Text", t->transform());
        label->AddComponent<engine::ui::RectTransform>();
        label->AddComponent<engine::ui::Text>()->fontSize = 40;
        strip = Stretch("FloatText")->gameObject()->AddComponent<UIFloatText>();
        strip->item = item;
        tw.Step();
    }
    // Time scale is global, so a test that sets it to 0 would leave later tests in the same
    // process frozen without this reset.
    ~FloatTextTest() override { engine::Time::SetTimeScale(1.0f); }
    UIFloatText* strip = nullptr;
};

TEST_F(FloatTextTest, ThreeNoticesUseThreeItemsNewestBeneathEachGoneAfterItsTime) {
    engine::Time::SetTimeScale(0.0f);  // the quit dialog froze the game
    strip->ShowFloatTxt("钻石不足!");
    tw.Step(FramesFor(0.4f));
    strip->ShowFloatTxt("视频播放失败!");
    tw.Step(FramesFor(0.4f));
    strip->ShowFloatTxt("第三条");
    ASSERT_EQ(strip->ShownCount(), 3u);
    EXPECT_EQ(strip->transform()->childCount(), 3);
    // Drawn beneath: the newest is the first child.
    EXPECT_EQ(strip->transform()->GetChild(0)->gameObject()->GetComponent<FloatTextItem>()->GetText(),
              "第三条");
    // The oldest notice is the last child, so the child order is the reverse of the order in which
    // they were shown.
    EXPECT_EQ(strip->transform()->GetChild(2)->gameObject()->GetComponent<FloatTextItem>()->GetText(),
              "钻石不足!");
    tw.Step(FramesFor(0.42f));  // 1.22 s after the first
    ASSERT_EQ(strip->ShownCount(), 2u);
    // The shown list runs oldest first, unlike the children: with the first notice gone, the
    // second is at the front.
    EXPECT_EQ(strip->Shown().front()->GetText(), "视频播放失败!");
    EXPECT_EQ(strip->IdleCount(), 1u);
    // The second notice is now 1.22 s old and the third 0.82 s, so just one more leaves.
    tw.Step(FramesFor(0.4f));
    EXPECT_EQ(strip->ShownCount(), 1u);
    tw.Step(FramesFor(0.4f));
    EXPECT_EQ(strip->ShownCount(), 0u);
    EXPECT_EQ(strip->IdleCount(), 3u);
    EXPECT_EQ(strip->transform()->childCount(), 3);  // never destroyed
    for (engine::Transform* child : strip->transform()->children())
        EXPECT_FALSE(child->gameObject()->activeSelf());
}

TEST_F(FloatTextTest, IdleItemsAreReusedAndAnimateAgain) {
    strip->ShowFloatTxt("一");
    FloatTextItem* first = strip->Shown().front();
    tw.Step(FramesFor(1.3f));
    ASSERT_EQ(strip->IdleCount(), 1u);
    // A finished item rests at scale 1, so the 0.5 read after the next notice proves that the
    // animation was restarted.
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 1.0f);
    strip->ShowFloatTxt("二");
    EXPECT_EQ(strip->Shown().front(), first);
    EXPECT_EQ(strip->transform()->childCount(), 1);
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 0.5f);
    auto* group = first->GetComponent<engine::ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    EXPECT_EQ(first->GetComponent<engine::ui::RectTransform>()->anchoredPosition, glm::vec2(0.0f));
    // At 0.9 s the fade-in and the rise are finished, although the item stays shown until 1.2 s.
    tw.Step(FramesFor(0.9f));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_NEAR(first->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y, FloatTextItem::RISE,
                0.01f);
}

TEST_F(FloatTextTest, ItemSizeFollowsItsText) {
    strip->ShowFloatTxt("短");
    FloatTextItem* item = strip->Shown().front();
    auto* rt = item->GetComponent<engine::ui::RectTransform>();
    const float shortWidth = rt->sizeDelta.x;
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 65.0f);
    // The template is 10 by 10, so a width over 100 can't be left over from it; it must have been
    // set for the text.
    EXPECT_GT(shortWidth, 100.0f);
    strip->ShowFloatTxt("长得多的一条消息");
    EXPECT_GT(strip->Shown().back()->GetComponent<engine::ui::RectTransform>()->sizeDelta.x,
              shortWidth + 100.0f);
}

}  // namespace
}  // namespace drapa
