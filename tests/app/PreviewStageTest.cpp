// The 3D preview stages behind a screen's window (the shop's, the free-skin offer's): the backdrop
// fills the window exactly, in a portrait and in a wide window, so neither the road nor the sky
// shows at its sides and nothing of it spills past the window.
#include <algorithm>

#include "GameFixture.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/meta/ShopPreviewStage.h"
#include "game/meta/ShopVisual.h"
#include "game/ui/OrboFreeSkinPanel.h"
#include "game/ui/StartPanel.h"

namespace drapa::app {
namespace {

class PreviewStage : public GameFixture {
protected:
    ~PreviewStage() override { engine::Screen::SetSize(540, 960); }

    // The backdrop's face towards the camera, as a rectangle on the screen (pixels, y up).
    static engine::ui::Rect BackdropOnScreen(const ShopPreviewStage& stage) {
        engine::Camera* camera = engine::Camera::main();
        engine::Transform* back = stage.backdrop.Get();
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f}) {
                const glm::vec3 world = back->localToWorldMatrix() * glm::vec4(x, y, -0.5f, 1.0f);
                const glm::vec3 p = camera->WorldToScreenPoint(world);
                lo = glm::min(lo, glm::vec2(p));
                hi = glm::max(hi, glm::vec2(p));
            }
        return engine::ui::Rect{lo, hi};
    }
    static void ExpectFits(const ShopPreviewStage& stage) {
        ASSERT_TRUE(stage.backdrop);
        const engine::ui::Rect window = stage.window->GetScreenRect();
        const engine::ui::Rect back = BackdropOnScreen(stage);
        EXPECT_NEAR(back.min.x, window.min.x, 1.5f);
        EXPECT_NEAR(back.max.x, window.max.x, 1.5f);
        EXPECT_NEAR(back.min.y, window.min.y, 1.5f);
        EXPECT_NEAR(back.max.y, window.max.y, 1.5f);
    }
};

TEST_F(PreviewStage, TheShopsBackdropFillsItsWindowInEveryShapeOfWindow) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{540, 960}, Case{1100, 620}}) {
        SCOPED_TRACE(c.w);
        engine::Screen::SetSize(c.w, c.h);
        Boot();
        ASSERT_TRUE(Tap("皮肤"));
        Seconds(0.5f);
        ShopPreviewStage* stage = engine::World::Current().FindObjectOfType<ShopPreviewStage>();
        ASSERT_NE(stage, nullptr);
        ExpectFits(*stage);
        app.reset();
    }
}

// The free-skin offer's window is narrower than the screen: its backdrop must not show beside it.
TEST_F(PreviewStage, TheFreeSkinOffersBackdropFillsItsWindowOnly) {
    for (const glm::ivec2 size : {glm::ivec2{540, 960}, glm::ivec2{1100, 620}}) {
        SCOPED_TRACE(size.x);
        engine::Screen::SetSize(size.x, size.y);
        AppOptions o;
        o.level = 9;
        Boot(o);
        TouchRoad();
        Win();
        ASSERT_TRUE(Tap("继续"));
        ASSERT_TRUE(ReachStart());
        WatchAd();
        Seconds(0.5f);
        StartPanel* start = Panel<StartPanel>();
        ASSERT_TRUE(start->freeSkinPanel && start->freeSkinPanel->activeInHierarchy());
        auto* popup = start->freeSkinPanel->GetComponent<OrboFreeSkinPanel>();
        ASSERT_TRUE(popup->previewStage && popup->previewStage->activeInHierarchy());
        auto* stage = popup->previewStage->GetComponent<ShopPreviewStage>();
        ASSERT_NE(stage, nullptr);
        ExpectFits(*stage);
        app.reset();
    }
}

}  // namespace
}  // namespace drapa::app
