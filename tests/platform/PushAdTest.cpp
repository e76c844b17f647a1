// The push ad ("mini_video" in pushItem) and the popups that veto it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ADManager.h"
#include "platform/OrboGameEvent.h"
#include "platform/OrboPushItemLimit.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

// Checks when the "mini_video" ad is drawn, where it is drawn and what takes it away, by reading
// the ad slots of the desktop host. PushAdTest gives the manager a push rectangle and answers
// checkPush by showing the ad again, so closing the last popup brings it back without a call from
// the test. The later tests go through ADManager directly, first with an ad that is ready and
// then, in SlowFillTest, with ads that load only when the test says so. Changes are followed by a
// frame step wherever the result is worked out in the frame loop.
class PushAdTest : public PlatformFixture {
protected:
    PushAdTest() {
        push = engine::ui::RectTransform::Create("Push", canvasRect);
        push->sizeDelta = {200.0f, 100.0f};
        manager->pushItem = push;
        tw.Step();  // laid out once
        OrboGameEvent::checkPush.Add([this] {
            ++checks;
            OrboManager::SetPushItem(true);
        });
    }
    engine::GameObject* Popup(const char* name) {
        engine::GameObject* go = engine::ui::RectTransform::Create(name, canvasRect)->gameObject();
        go->AddComponent<OrboPushItemLimit>();
        return go;
    }
    // Both halves are needed: the rectangle can be active while the host draws nothing in it.
    bool PushShown() const { return push->gameObject()->activeSelf() && desktop->slots().count("mini_video"); }

    engine::ui::RectTransform* push = nullptr;
    int checks = 0;
};

TEST_F(PushAdTest, TwoPopupsVetoUntilBothCloseThenCheckPushFiresOnce) {
    OrboManager::CheckAndShowPush();
    tw.Step();
    ASSERT_TRUE(PushShown());
    engine::GameObject* a = Popup("Offline");
    engine::GameObject* b = Popup("Settings");
    tw.Step();
    EXPECT_FALSE(PushShown());
    EXPECT_EQ(OrboManager::pushLimitArr.size(), 2u);
    OrboManager::CheckAndShowPush();  // vetoed
    EXPECT_FALSE(PushShown());
    a->SetActive(false);
    tw.Step();
    // Popup b still holds its veto, so closing a alone neither shows the ad nor fires checkPush.
    EXPECT_FALSE(PushShown());
    EXPECT_EQ(checks, 0);
    b->SetActive(false);
    tw.Step();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(PushShown());
    EXPECT_TRUE(OrboManager::pushLimitArr.empty());
}

TEST_F(PushAdTest, ThePushAdDrawsInItsRectangleInScreenPixels) {
    OrboManager::SetPushItem(true);
    tw.Step();
    ASSERT_TRUE(desktop->slots().count("mini_video"));
    // A copy, because closing the ad removes its slot from the map.
    const host::AdSlot s = desktop->slots().at("mini_video");
    EXPECT_FLOAT_EQ(s.width, 200.0f);
    EXPECT_FLOAT_EQ(s.height, 100.0f);
    OrboManager::SetPushItem(false);
    EXPECT_FALSE(desktop->slots().count("mini_video"));
}

TEST_F(PushAdTest, ANewScreenSizeRedrawsTheAdWhereItsRectangleWent) {
    // Anchor and pivot at the bottom centre tie the rectangle to the middle of the screen, so a
    // new screen size moves it.
    push->anchorMin = push->anchorMax = {0.5f, 0.0f};
    push->pivot = {0.5f, 0.0f};
    push->anchoredPosition = {0.0f, 100.0f};
    OrboManager::SetPushItem(true);
    tw.Step();
    ASSERT_TRUE(desktop->slots().count("mini_video"));
    const float before = desktop->slots().at("mini_video").x;
    ui.SetScreenSize({2000.0f, 1200.0f});
    tw.Step(2);
    const engine::ui::Rect now = push->GetScreenRect();
    // Without a real move the checks below would also pass for a slot that was never redrawn.
    ASSERT_NE(now.min.x, before) << "the rectangle itself moved";
    EXPECT_FLOAT_EQ(desktop->slots().at("mini_video").x, std::round(now.min.x));
    EXPECT_FLOAT_EQ(desktop->slots().at("mini_video").width, std::round(now.width()));
    OrboManager::SetPushItem(false);
    ui.SetScreenSize({2000.0f, 1000.0f});
    tw.Step(2);
    EXPECT_FALSE(desktop->slots().count("mini_video")) << "a closed ad is not drawn again";
}

TEST_F(PlatformFixture, AReadyNativeAdIsDrawnAtOnceWithoutWaiting) {
    auto* rect = engine::ui::RectTransform::Create("Native", canvasRect);
    Orbo::ADManager* ad = Orbo::ADManager::Instance();
    ad->OpenYsAdWhenReady(rect, "mini_video");
    EXPECT_FALSE(ad->IsWaitingForReady("mini_video"));
    tw.Step();
    EXPECT_TRUE(desktop->slots().count("mini_video"));
}

// Under this policy the ads stay unready until a test calls SetLoaded, which lets it choose the
// moment of the load.
class SlowFillTest : public PlatformFixture {
protected:
    SlowFillTest() : PlatformFixture(PolicyOf(0.0, 0.0)) {}
};

TEST_F(SlowFillTest, WaitingForANativeAdIsOneRequestPerPositionAndCloseCancelsIt) {
    auto* rect = engine::ui::RectTransform::Create("Native", canvasRect);
    Orbo::ADManager* ad = Orbo::ADManager::Instance();
    ad->OpenYsAdWhenReady(rect, "mini_video");
    EXPECT_TRUE(ad->IsWaitingForReady("mini_video"));
    ad->OpenYsAdWhenReady(rect, "mini_video");
    EXPECT_TRUE(tw.log.Contains("Don't open same positionName repeated!"));
    ad->CloseAd("mini_video");
    EXPECT_FALSE(ad->IsWaitingForReady("mini_video"));
    // The load comes after the close; three seconds are more than a live wait needs to draw, so
    // empty slots prove the request is gone.
    desktop->SetLoaded("mini_video", true);
    tw.Step(SecondsToFrames(3.0f));
    EXPECT_TRUE(desktop->slots().empty());
}

TEST_F(SlowFillTest, AWaitingNativeAdIsDrawnWithinASecondOfItsLoadEvenWithTimeFrozen) {
    auto* rect = engine::ui::RectTransform::Create("Native", canvasRect);
    Orbo::ADManager* ad = Orbo::ADManager::Instance();
    ad->OpenYsAdWhenReady(rect, "load_msg");
    // Game time stands still from here, so the wait can only progress on time that ignores the
    // scale.
    engine::Time::SetTimeScale(0.0f);
    tw.Step(SecondsToFrames(2.5f));
    EXPECT_TRUE(ad->IsWaitingForReady("load_msg"));
    desktop->SetLoaded("load_msg", true);
    // The extra frame allows for a load that falls just after one of the readiness checks.
    tw.Step(SecondsToFrames(1.0f) + 1);
    EXPECT_FALSE(ad->IsWaitingForReady("load_msg"));
    EXPECT_TRUE(desktop->slots().count("load_msg"));
}

}  // namespace
}  // namespace drapa
