// PreLoader's boot routine and the A/B initialisation. Kept apart from the record parsing, which
// the fuzzers instrument (their instrumentation cannot take coroutines).
#include <algorithm>

#include "engine/core/World.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "platform/Brask.h"
#include "platform/PreLoader.h"

namespace drapa {

// Boots the game by loading the main scene in the background while the configuration is filled in.
// Start launches Boot, which holds back activation, runs InitializeABTest and then drives the bar
// each frame until the load is done. InitializeABTest replaces three records whole, so values laid
// over them earlier are lost, while the economy and difficulty records stay. StartMainScene is a
// second way to release the same load operation.
void PreLoader::InitializeABTest() {
    AbTestConfig = Brask::GetItemOrDefault<drapa::AbTestConfig>();
    ShopConfig = Brask::GetItemOrDefault<drapa::ShopConfig>();
    Brask::SetInterstitialAdsDisplayConditions(30, 1, 1, 1);
    PitStopConfig = Brask::GetItemOrDefault<drapa::PitStopConfig>();
    ShopConfig.ShopActivated = true;
    TestInitilaized = true;
}

void PreLoader::Start() {
    StartCoroutine(Boot());
}

engine::Routine PreLoader::Boot() {
    co_await engine::WaitForSeconds{kStartDelay};
    loadMainSceneOperation = engine::SceneManager::LoadSceneAsync(kMainScene);
    // Set before the next wait, so the scene cannot activate ahead of InitializeABTest below.
    loadMainSceneOperation->allowSceneActivation = false;
    // Activating the main scene would otherwise destroy this object while its routine is still
    // running.
    engine::DontDestroyOnLoad(gameObject());
    InitializeABTest();
    // The engine's load holds at 0.9 until activation is allowed.
    while (!loadMainSceneOperation->isDone()) {
        const float p = loadMainSceneOperation->progress();
        // A load at 0.45 shows 0.45; at 0.9 it shows a full bar and passes the test below.
        const float progress = p < 0.9f ? p : 1.0f;
        if (engine::ui::Image* bar = ProgressBarFullImage.Get()) bar->fillAmount = progress;
        if (progress >= 0.9f) loadMainSceneOperation->allowSceneActivation = true;
        co_await engine::WaitForNextFrame{};
    }
}

void PreLoader::StartMainScene() {
    engine::ui::Image* bar = ProgressBarFullImage.Get();
    // The lambda shares ownership of the operation, and does nothing if Boot has not created it
    // yet.
    auto allow = [op = loadMainSceneOperation] {
        if (op) op->allowSceneActivation = true;
    };
    // A bar at 0.5 is first filled over 0.2 seconds; one at 0.8 releases the scene at once.
    if (bar && bar->fillAmount < 0.75f) {
        engine::Ref<engine::ui::Image> b(bar);
        engine::TweenTo<float>(
            engine::TweenSystem::CurrentRunner(), [b] { return b ? b->fillAmount : 1.0f; },
            [b](float v) {
                if (b) b->fillAmount = v;
            },
            1.0f, 0.2f)
            .OnComplete(allow);
        return;
    }
    allow();
}

}  // namespace drapa
