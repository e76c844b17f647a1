// The window's ad overlay: the panel over the game with its countdown and skip button, tapped
// like a player would, and native ads drawn where the game asked.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/OrboVideoStr.h"
#include "platform/host/DesktopAdOverlay.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

// Plays ads through the overlay and watches both sides: what is on screen and what the game's
// callback receives. Requests go through OrboManager to the desktop host, whose overlay is created
// on top of it. Pointer events and frame steps stand in for a player, and the overlay changes only
// as frames run.
class AdOverlayTest : public PlatformFixture {
protected:
    AdOverlayTest() : PlatformFixture(PolicyOf(1.0, 0.0, 5.0f)) {
        overlay = host::DesktopAdOverlay::Create(*desktop);
        tw.Step();
    }
    // Press and release are fed in separate frames, so the UI handles the press before the release
    // arrives.
    void Tap(glm::vec2 at) {
        ui.FeedPointer({engine::ui::PointerAction::Down, at, 0});
        tw.Step();
        ui.FeedPointer({engine::ui::PointerAction::Up, at, 0});
        tw.Step();
    }
    host::DesktopAdOverlay* overlay = nullptr;
};

TEST_F(AdOverlayTest, AVideoCoversTheGameCountsDownAndSkippingItEarlyFailsIt) {
    // A game button under the ad.
    auto* behind = Stretch("GameButton");
    behind->gameObject()->AddComponent<engine::ui::Image>();
    int gameTaps = 0;
    behind->gameObject()->AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++gameTaps; });
    int calls = 0;
    bool granted = true;
    OrboManager::ShowRewardVideo(OrboVideoStr::dj_mfzs, [&](bool ok) {
        ++calls;
        granted = ok;
    });
    tw.Step();
    ASSERT_TRUE(overlay->panelShown());
    EXPECT_EQ(overlay->countdownText(), "还剩 5 秒");
    // After 1.5 s there are 3.5 s left and the text says 4, so the countdown rounds up.
    tw.Step(SecondsToFrames(1.5f));
    EXPECT_EQ(overlay->countdownText(), "还剩 4 秒");
    Tap({40.0f, 900.0f});  // on the shade, over the game's button
    EXPECT_EQ(gameTaps, 0);
    EXPECT_EQ(calls, 0);
    Tap(overlay->skipButton()->GetScreenRect().center());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(granted);
    EXPECT_FALSE(overlay->panelShown());
    // The same point that was blocked earlier now reaches the button, which proves that the panel,
    // and not a missed position, stopped the first tap.
    Tap({40.0f, 900.0f});
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(AdOverlayTest, AVideoWatchedToTheEndClosesByItselfAndGrants) {
    bool granted = false;
    OrboManager::ShowRewardVideo(OrboVideoStr::gift_mfzs, [&](bool ok) { granted = ok; });
    // Two frames beyond the watch time leave room for the result to be delivered and the panel to
    // close.
    tw.Step(SecondsToFrames(5.0f) + 2);
    EXPECT_TRUE(granted);
    EXPECT_FALSE(overlay->panelShown());
}

TEST_F(AdOverlayTest, NativeAdsAndTheBannerAreDrawnWhereAsked) {
    auto* spot = engine::ui::RectTransform::Create("LoadMsg", canvasRect);
    spot->anchoredPosition = {0.0f, -200.0f};
    spot->sizeDelta = {400.0f, 240.0f};
    manager->load_msg = spot;
    OrboManager::ShowNativeAd();
    OrboManager::ShowBanner();
    OrboManager::ShowBanner();  // once per run
    tw.Step(2);
    EXPECT_EQ(overlay->slotsShown(), 2u);
    const host::AdSlot s = desktop->slots().at("load_msg");
    EXPECT_FLOAT_EQ(s.width, 400.0f);
    // Slots are measured from the screen's bottom-left corner. The element's centre is at (270,
    // 280), so its left edge is 270 - 200 = 70 and its bottom edge 280 - 120 = 160.
    EXPECT_FLOAT_EQ(s.x, 270.0f - 200.0f);
    EXPECT_FLOAT_EQ(s.y, 480.0f - 200.0f - 120.0f);
    EXPECT_EQ(tw.log.Count("展示Banner"), 1);
    OrboManager::HideNativeAd();
    tw.Step();
    // Hiding the native ad leaves the banner's slot in place.
    EXPECT_EQ(overlay->slotsShown(), 1u);
}

}  // namespace
}  // namespace drapa
