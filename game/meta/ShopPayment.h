// ShopPayment: the page purchase panel of the shop screen. It prices the current page's next item
// with the page's formulas (ButtonPayment, ButtonReward, MessageViewer) and, once the model says a
// payment or an item reward succeeded, unlocks the page's pre-selected item; while more than one
// item is locked on a page that unlocks at random, random locked tiles are highlighted at the pace
// of the purchase data first, with the shop's input off. Pausing the application ends that
// animation at once. Depends on Shop, Timer, CategoryVisual, PageVisual, ShopPaymentParts.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "game/meta/CategoryVisual.h"
#include "game/meta/ShopPaymentParts.h"
#include "game/meta/Timer.h"

namespace drapa {

class ShopPayment : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ShopPayment";

    engine::Ref<ButtonReward> rewardButton;
    engine::Ref<ButtonPayment> paymentButton;
    engine::Ref<MessageViewer> message;
    ShopPurchaseData shopPurchaseData;
    std::vector<engine::Ref<CategoryVisual>> categories;
    std::vector<ItemPtr> currentItems;
    std::unique_ptr<Timer> effectTimer;
    engine::Ref<PageVisual> currentPage;
    int unlockedItems = 0;
    int boughtItems = 0;

    static void Reflect(engine::TypeBuilder<ShopPayment>& b);

    // The screen's category views; before the first page change.
    void Init(const std::vector<engine::Ref<CategoryVisual>>& views);
    bool IsAnimating() const { return effectTimer && effectTimer->IsRunning(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void OnPageChanged(const PagePtr& page);
    void OnPaymentSucceeded(const PagePtr& page);
    void OnRewardSucceeded(const PagePtr& page);

private:
    void FindPage(const PagePtr& page);
    void Count();
    void UpdateButtons(const PagePtr& page);
    void Unlock(const PagePtr& page);
    void OnTick();
    void OnStopped(const PagePtr& page);

    bool listening_ = false;
    engine::ListenerId pageListener_ = 0, paymentListener_ = 0, rewardListener_ = 0;
};

}  // namespace drapa
