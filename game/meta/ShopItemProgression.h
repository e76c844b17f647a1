// ShopItemProgression: the panel that fills a bar towards the next ball skin each time it is shown
// (after a won level). The bar runs from the stored progress ("SKIN_PROGRESSION" in BinaryPrefs;
// a new bar once it has reached 100 %) by the shop configuration's step for the skins owned; a
// full bar hands the pre-selected skin over for free ("领取") or, when the configuration says so,
// for a rewarded video, with "继续" to skip it. Depends on PimPanel, Shop, BinaryPrefs, Brask,
// PreLoader (ShopConfig).
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PimPanel.h"
#include "engine/ui/Text.h"

namespace drapa {

class ShopItemProgression : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "ShopItemProgression";
    static constexpr const char* kProgressionKey = "SKIN_PROGRESSION";
    static constexpr const char* kContinueText = "继续";
    static constexpr const char* kCollectText = "领取";
    static constexpr const char* kVideoType = "Get_Skin";
    static constexpr float kContinueDelay = 2.0f;

    engine::Ref<engine::GameObject> RVButton;
    engine::Ref<engine::GameObject> ContinueButton;
    engine::Ref<engine::ui::Text> ContinueText;
    engine::Ref<engine::ui::Text> PercentageText;
    engine::Ref<engine::ui::Image> FillImage;
    engine::Ref<engine::ui::Image> SkinImage;
    engine::Ref<engine::ui::Image> BackgroundImage;
    std::function<void()> OnComplete;

    static void Reflect(engine::TypeBuilder<ShopItemProgression>& b);

    static float CurrentProggression();
    static void SetCurrentProggression(float value);
    // Clamped to 0..100 and shown with "%".
    void SetCurrentPercentage(int value);
    int CurrentPercentage() const { return percentage_; }

    // Shows the bar when a skin is left to win; otherwise calls onComplete at once.
    void TryAndShow(std::function<void()> onComplete);
    void ContinueClick();
    void RVClick();
    // The bar is still filling.
    bool IsAnimating() const { return animating_; }

    void OnClose() override;

private:
    void ProgressUI();
    engine::Routine Animate(float start, float end);
    void UnlockAndSelect();
    void Complete();

    int percentage_ = 0;
    bool animating_ = false;
    engine::Coroutine routine_;
};

}  // namespace drapa
