// ShopPayment: counting, pricing and the purchase animation.
#include "game/meta/ShopPayment.h"

#include "engine/runtime/Time.h"
#include "game/meta/Shop.h"

namespace drapa {

// Carries a purchase or reward reported by Shop through to the unlocked item. Page changes,
// payments and rewards arrive as Shop events; the handlers find the page's view, recount its items
// and refresh the buttons from those counts. A payment either unlocks at once or first runs
// effectTimer, whose ticks move the highlight and whose stop does the unlock. Update drives that
// timer, and shop input stays off while it runs.
void ShopPayment::Reflect(engine::TypeBuilder<ShopPayment>& b) {
    b.Field("rewardButton", &ShopPayment::rewardButton)
        .Field("paymentButton", &ShopPayment::paymentButton)
        .Field("message", &ShopPayment::message)
        .Field("shopPurchaseData", &ShopPayment::shopPurchaseData);
}

void ShopPayment::Init(const std::vector<engine::Ref<CategoryVisual>>& views) {
    categories = views;
}

void ShopPayment::Start() {
    if (listening_) return;
    // The listeners capture this, so they are added once and OnDestroy must remove them; the flag
    // also tells it when Start never ran.
    listening_ = true;
    pageListener_ = Shop::pageChanged.Add([this](const PagePtr& p, const Category*) { OnPageChanged(p); });
    paymentListener_ = Shop::paymentSucceeded.Add([this](const PagePtr& p) { OnPaymentSucceeded(p); });
    rewardListener_ = Shop::rewardSucceeded.Add([this](const PagePtr& p) { OnRewardSucceeded(p); });
}

void ShopPayment::OnDestroy() {
    if (effectTimer) effectTimer->Dispose();
    if (!listening_) return;
    Shop::pageChanged.Remove(pageListener_);
    Shop::paymentSucceeded.Remove(paymentListener_);
    Shop::rewardSucceeded.Remove(rewardListener_);
}

void ShopPayment::Update() {
    if (effectTimer) effectTimer->Advance(engine::Time::unscaledDeltaTime());
}

void ShopPayment::OnApplicationPause(bool) {
    // Stopping finishes the animation: the item is unlocked before the phone may kill us.
    if (effectTimer && effectTimer->IsRunning()) effectTimer->Stop();
}

void ShopPayment::FindPage(const PagePtr& page) {
    currentPage.Reset();
    // Views are matched by page identity and the first match wins. With no match currentPage stays
    // empty and the highlights are skipped, while the counts still work from Shop's items.
    for (const engine::Ref<CategoryVisual>& c : categories)
        if (CategoryVisual* category = c.Get())
            for (const engine::Ref<PageVisual>& p : category->PageVisualList)
                if (PageVisual* view = p.Get(); view && view->Page == page && !currentPage.Get()) currentPage = view;
    currentItems = page ? Shop::GetItems(page->identifier) : std::vector<ItemPtr>{};
}

void ShopPayment::Count() {
    boughtItems = 0;
    unlockedItems = 0;
    // Copies and finished items are counted apart: amounts 1, 1, 0 and 3, where the 1s are maxed
    // out and the 3 is not, give boughtItems 5 and unlockedItems 2.
    for (const ItemPtr& item : currentItems) {
        if (item->Amount() <= 0.0) continue;
        boughtItems += int(item->Amount());
        if (item->IsMaxedOut()) ++unlockedItems;
    }
}

void ShopPayment::UpdateButtons(const PagePtr& page) {
    if (!page) return;
    if (page->payment.usePayment)
        if (ButtonPayment* b = paymentButton.Get()) b->UpdateVisual(page, boughtItems);
    if (page->reward.useReward)
        if (ButtonReward* b = rewardButton.Get()) b->UpdateVisual(page, boughtItems);
    if (page->message.useMessage)
        if (MessageViewer* m = message.Get()) m->UpdateVisual(page);
}

void ShopPayment::OnPageChanged(const PagePtr& page) {
    FindPage(page);
    // All three are hidden first because UpdateButtons only shows the parts this page uses.
    if (ButtonReward* b = rewardButton.Get()) b->gameObject()->SetActive(false);
    if (ButtonPayment* b = paymentButton.Get()) b->gameObject()->SetActive(false);
    if (MessageViewer* m = message.Get()) m->gameObject()->SetActive(false);
    Count();
    UpdateButtons(page);
}

void ShopPayment::OnPaymentSucceeded(const PagePtr& page) {
    FindPage(page);
    if (!page) return;
    Count();
    // Counted before the unlock: with 9 items and 8 unlocked, one is left and a random search
    // would have nothing to choose between.
    if (int(currentItems.size()) - unlockedItems <= 1 || !page->unlockRandomly) {
        Unlock(page);
        return;
    }
    if (effectTimer) effectTimer->Dispose();
    effectTimer = std::make_unique<Timer>(shopPurchaseData.duration, shopPurchaseData.tickRateCurve.Evaluate(0.0f), false);
    effectTimer->Ticked.Add([this] { OnTick(); });
    effectTimer->Stopped.Add([this, page] { OnStopped(page); });
    effectTimer->Start(0.0f);
    Shop::ChangeShopInteractivity(false);
}

void ShopPayment::OnTick() {
    if (!effectTimer || effectTimer->IsOver()) return;
    // The pace is read again on each tick: the default curve gives 0.175 seconds between ticks at
    // halfway. Near the end of two seconds, with 0.25 left and a rate of about 0.269, no further
    // random highlight is made, leaving the last one to Unlock.
    effectTimer->tickRate = shopPurchaseData.tickRateCurve.Evaluate(effectTimer->PastNormalized());
    if (effectTimer->Left() > effectTimer->tickRate)
        if (PageVisual* p = currentPage.Get()) p->HighlightTile(nullptr);
}

void ShopPayment::OnStopped(const PagePtr& page) {
    // Disposing inside its own Stopped is safe: firing runs on a copy of the listener list.
    effectTimer->Dispose();
    // The unlock comes before input is given back, so the buttons already show the new state.
    Unlock(page);
    Shop::ChangeShopInteractivity(true);
}

void ShopPayment::Unlock(const PagePtr& page) {
    // A page with nothing left to unlock (the button was not pressable) unlocks nothing.
    if (Shop::GetPreSelectedItem(page->identifier)) Shop::UnlockPreSelectedItem(page->identifier, true);
    if (PageVisual* p = currentPage.Get()) p->HighlightCurrentItem();
    Count();
    UpdateButtons(page);
}

void ShopPayment::OnRewardSucceeded(const PagePtr& page) {
    if (!page) return;
    switch (page->reward.rewardType) {
        case RewardType::Item:
            OnPaymentSucceeded(page);
            break;
        case RewardType::Coin:
            // Coins unlock nothing here; the refresh makes the payment button compare the balance
            // with the price again.
            FindPage(page);
            Count();
            UpdateButtons(page);
            break;
        case RewardType::Boost:
            break;
    }
}

}  // namespace drapa
