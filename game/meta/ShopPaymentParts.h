// The page purchase panel's parts: ButtonPayment (pays the page's price for its next item),
// ButtonReward (a rewarded video for the page's reward) and MessageViewer (the page's message,
// narrowed by the buttons beside it), and the ShopPurchaseData asset that paces the purchase
// animation. Prices come from the page's formulas and read in short form. Depends on Shop, Button,
// Text, Image, LayoutElement, ShortNumber, Brask.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/meta/ShopTypes.h"

namespace drapa {

struct ShopPurchaseData {
    int ease = 0;  // kept for the asset's shape; the animation's pace is the curve
    engine::AnimationCurve tickRateCurve = engine::AnimationCurve::Linear(0.0f, 0.05f, 1.0f, 0.3f);
    float duration = 2.0f;

    static void Reflect(engine::TypeBuilder<ShopPurchaseData>& b) {
        b.Field("ease", &ShopPurchaseData::ease)
            .Field("tickRateCurve", &ShopPurchaseData::tickRateCurve)
            .Field("duration", &ShopPurchaseData::duration);
    }
};

class ButtonPayment : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ButtonPayment";

    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> cost;
    engine::Ref<engine::ui::Image> icon;
    std::string allUnlockPaymentText = "已全部解锁!";
    PagePtr currentPage;
    double currentPrice = 0.0;

    static void Reflect(engine::TypeBuilder<ButtonPayment>& b);

    void UpdateVisual(const PagePtr& page, int bought);
    void Pay();
};

class ButtonReward : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ButtonReward";
    static constexpr const char* kFreeText = "免费!";

    engine::Ref<engine::ui::Text> cost;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Button> button;
    PagePtr currentPage;
    double currentReward = 0.0;

    static void Reflect(engine::TypeBuilder<ButtonReward>& b);

    void UpdateVisual(const PagePtr& page, int bought);
    void OnRVLoaded(bool loaded);
    void OnRVCompleted(bool completed);
    // The button's own click: the video, then OnRVCompleted.
    void OnClick();
};

class MessageViewer : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "MessageViewer";

    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::LayoutElement> layoutElement;
    float initialWidth = -1.0f;
    float buttonWidth = 350.0f;

    static void Reflect(engine::TypeBuilder<MessageViewer>& b);

    void UpdateVisual(const PagePtr& page);
    void Start() override;
};

}  // namespace drapa
