// ShopItemProgression: the bar, its stored progress and the hand-over.
#include "game/meta/ShopItemProgression.h"

#include <algorithm>
#include <string>

#include "engine/runtime/Time.h"
#include "game/meta/BinaryPrefs.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopManager.h"
#include "game/ui/ScreenObjects.h"
#include "platform/Brask.h"
#include "platform/PreLoader.h"

namespace drapa {

// Runs one showing of the skin progress bar. TryAndShow checks that a skin is left to win,
// ProgressUI works out and stores the new progress, and the Animate coroutine moves the bar and
// then brings up the buttons. Either click handler hands the skin over when it is due and ends in
// Complete, which closes the panel and runs the caller's callback. ContinueClick judges by the
// stored progress, so that is saved before a button appears.
void ShopItemProgression::Reflect(engine::TypeBuilder<ShopItemProgression>& b) {
    b.Base<engine::ui::PimPanel>()
        .Field("RVButton", &ShopItemProgression::RVButton)
        .Field("ContinueButton", &ShopItemProgression::ContinueButton)
        .Field("ContinueText", &ShopItemProgression::ContinueText)
        .Field("PercentageText", &ShopItemProgression::PercentageText)
        .Field("FillImage", &ShopItemProgression::FillImage)
        .Field("SkinImage", &ShopItemProgression::SkinImage)
        .Field("BackgroundImage", &ShopItemProgression::BackgroundImage)
        .Message("ContinueClick", &ShopItemProgression::ContinueClick)
        .Message("RVClick", &ShopItemProgression::RVClick);
}

float ShopItemProgression::CurrentProggression() {
    return BinaryPrefs::GetFloat(kProgressionKey, 0.0f);
}

void ShopItemProgression::SetCurrentProggression(float value) {
    BinaryPrefs::SetFloat(kProgressionKey, value);
}

void ShopItemProgression::SetCurrentPercentage(int value) {
    percentage_ = std::clamp(value, 0, 100);
    SetLabel(PercentageText, std::to_string(percentage_) + "%");
}

void ShopItemProgression::TryAndShow(std::function<void()> onComplete) {
    SetShown(RVButton, false);
    SetShown(ContinueButton, false);
    SetLabel(ContinueText, PreLoader::ShopConfig.UnlockWithRV ? kContinueText : kCollectText);
    OnComplete = std::move(onComplete);
    const ItemPtr next = Shop::IsInit ? Shop::GetPreSelectedItem(0) : nullptr;
    if (!next) {
        // The callback is moved into a local first, so one that calls TryAndShow again can store
        // its successor without destroying the function still running.
        if (auto done = std::move(OnComplete)) done();
        return;
    }
    if (engine::ui::Image* i = SkinImage.Get()) i->sprite = next->Icon();
    if (engine::ui::Image* i = BackgroundImage.Get()) i->sprite = next->Icon();
    Open();
    ProgressUI();
}

void ShopItemProgression::ProgressUI() {
    float start = CurrentProggression();
    const int owned = int(Shop::GetUnlockedItems(0).size());
    const float gain = PreLoader::ShopConfig.GetPercentage(owned - 1);
    // A full bar was settled last time, whether its skin was taken or skipped, so the next one
    // starts empty and the overshoot is dropped.
    if (start >= 1.0f) start = 0.0f;
    const float end = start + gain;
    // Saved before the animation, so closing the panel midway loses no progress. The value is not
    // capped: 0.8 plus a gain of 0.25 stores 1.05, which still counts as full.
    SetCurrentProggression(end);
    StopCoroutine(routine_);
    routine_ = StartCoroutine(Animate(start, end));
}

engine::Routine ShopItemProgression::Animate(float start, float end) {
    animating_ = true;
    float clock = 1.0f;
    SetCurrentPercentage(int(start * 100.0f));
    if (engine::ui::Image* f = FillImage.Get()) f->fillAmount = 1.0f - start;
    float value = start;
    do {
        co_await engine::WaitForNextFrame{};
        // Unscaled time fills the bar over one second whatever the game's time scale. Going from
        // 0.4 to 0.65, half a second gives 0.525, shown as 52%; from 0.8 to 1.05 the loop ends
        // after about 0.8 seconds, when value reaches 1.
        clock -= engine::Time::unscaledDeltaTime();
        value = start + (end - start) * (1.0f - std::clamp(clock, 0.0f, 1.0f));
        // The fill covers what is still missing.
        if (engine::ui::Image* f = FillImage.Get()) f->fillAmount = 1.0f - value;
        SetCurrentPercentage(int(value * 100.0f));
    } while (value < 1.0f && clock > 0.0f);
    animating_ = false;
    if (end >= 1.0f && PreLoader::ShopConfig.UnlockWithRV) {
        SetShown(RVButton, true);
        // The video offer stands alone for two seconds before the button that skips it appears.
        co_await engine::WaitForSecondsRealtime{kContinueDelay};
        SetLabel(ContinueText, kContinueText);
        SetShown(ContinueButton, true);
    } else {
        SetLabel(ContinueText, end >= 1.0f ? kCollectText : kContinueText);
        SetShown(ContinueButton, true);
    }
}

void ShopItemProgression::UnlockAndSelect() {
    // A skin won meanwhile elsewhere may have been the last one: then there is nothing to hand over.
    ShopManager::UnlockPreSelectedSkin();
}

void ShopItemProgression::Complete() {
    StopCoroutine(routine_);
    animating_ = false;
    Close();
    if (auto done = std::move(OnComplete)) done();
}

void ShopItemProgression::ContinueClick() {
    if (!IsOpen()) return;
    // With UnlockWithRV on, this button only skips; the skin is then handed over by RVClick.
    if (CurrentProggression() >= 1.0f && !PreLoader::ShopConfig.UnlockWithRV) UnlockAndSelect();
    Complete();
}

void ShopItemProgression::RVClick() {
    if (!IsOpen()) return;
    // The video's callback can come after the panel is gone, so it holds a Ref and looks the panel
    // up again. A video that fails closes the panel without a skin.
    engine::Ref<ShopItemProgression> self(this);
    Brask::ShowRewardedVideo(
        [self](bool ok) {
            ShopItemProgression* panel = self.Get();
            if (!panel || !panel->IsOpen()) return;
            if (ok) panel->UnlockAndSelect();
            panel->Complete();
        },
        kVideoType);
}

void ShopItemProgression::OnClose() {
    StopCoroutine(routine_);
    animating_ = false;
}

}  // namespace drapa
