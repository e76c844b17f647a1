// The page purchase panel's buttons and message.
#include "game/meta/ShopPaymentParts.h"

#include "engine/ui/RectTransform.h"
#include "game/meta/Shop.h"
#include "game/meta/ShortNumber.h"
#include "platform/Brask.h"

namespace drapa {

// Draws the purchase panel's two buttons and its message for one page and passes clicks on to
// Shop. Each button's UpdateVisual remembers the page and the amount it has worked out, and a
// later click uses those values instead of computing them anew. The payment button goes straight
// to Shop::Pay; the reward button first plays a video and comes back through OnRVCompleted.
void ButtonPayment::Reflect(engine::TypeBuilder<ButtonPayment>& b) {
    b.Field("button", &ButtonPayment::button)
        .Field("cost", &ButtonPayment::cost)
        .Field("icon", &ButtonPayment::icon)
        .Field("allUnlockPaymentText", &ButtonPayment::allUnlockPaymentText)
        .Message("Pay", &ButtonPayment::Pay);
}

void ButtonPayment::UpdateVisual(const PagePtr& page, int bought) {
    currentPage = page;
    gameObject()->SetActive(true);
    if (!page) return;
    currentPrice = page->GetPaymentValue(bought);
    if (engine::ui::Text* t = cost.Get()) t->SetText(ToShortString(currentPrice));
    if (engine::ui::Image* i = icon.Get()) i->sprite = page->payment.paymentIcon;
    engine::ui::Button* b = button.Get();
    if (b) b->interactable = Shop::GetCurrencyAmount(page->payment.paymentType) >= currentPrice;
    // Checked last, so that a page with nothing left overrides the price and the affordability set
    // above.
    if (!Shop::GetPreSelectedItem(page->identifier)) {
        if (b) b->interactable = false;
        if (engine::ui::Text* t = cost.Get()) t->SetText(allUnlockPaymentText);
    }
}

void ButtonPayment::Pay() {
    if (currentPage) Shop::Pay(currentPage, currentPrice);
}

void ButtonReward::Reflect(engine::TypeBuilder<ButtonReward>& b) {
    b.Field("cost", &ButtonReward::cost)
        .Field("icon", &ButtonReward::icon)
        .Field("button", &ButtonReward::button)
        .Message("OnClick", &ButtonReward::OnClick);
}

void ButtonReward::UpdateVisual(const PagePtr& page, int bought) {
    currentPage = page;
    gameObject()->SetActive(true);
    if (!page) return;
    currentReward = page->GetRewardValue(bought);
    const bool item = page->reward.rewardType == RewardType::Item;
    if (engine::ui::Image* i = icon.Get()) {
        i->sprite = page->reward.rewardIcon;
        i->gameObject()->SetActive(!item);
    }
    if (engine::ui::Text* t = cost.Get()) {
        t->SetText(item ? kFreeText : ToShortString(currentReward));
        // An item reward hides the icon, so its text sits 35 units further right and is 50 wider
        // (-120 against -170).
        if (auto* r = t->gameObject()->GetComponent<engine::ui::RectTransform>()) {
            r->anchoredPosition = item ? glm::vec2(35.0f, 0.0f) : glm::vec2(0.0f);
            r->sizeDelta = item ? glm::vec2(-120.0f, -10.0f) : glm::vec2(-170.0f, -10.0f);
        }
    }
    OnRVLoaded(Brask::IsRewardedVideoAvailable());
}

void ButtonReward::OnRVLoaded(bool loaded) {
    engine::ui::Button* b = button.Get();
    if (!b) return;
    b->interactable = loaded;
    // For an item reward a loaded video is not enough: the page must also have an item left to
    // give.
    if (currentPage && currentPage->reward.rewardType == RewardType::Item)
        b->interactable = loaded && Shop::GetPreSelectedItem(currentPage->identifier) != nullptr;
}

void ButtonReward::OnClick() {
    engine::Ref<ButtonReward> self(this);
    Brask::ShowRewardedVideo([self](bool ok) {
        if (ButtonReward* r = self.Get()) r->OnRVCompleted(ok);
    });
}

void ButtonReward::OnRVCompleted(bool completed) {
    if (completed && currentPage) {
        Shop::Reward(currentPage, currentReward);
        Shop::LaunchRewardAnimation(transform(), currentReward, currentPage->reward.rewardType);
    }
    // Asked again after either outcome, since showing a video can change whether another is ready.
    OnRVLoaded(Brask::IsRewardedVideoAvailable());
}

void MessageViewer::Reflect(engine::TypeBuilder<MessageViewer>& b) {
    b.Field("text", &MessageViewer::text)
        .Field("layoutElement", &MessageViewer::layoutElement)
        .Field("initialWidth", &MessageViewer::initialWidth)
        .Field("buttonWidth", &MessageViewer::buttonWidth);
}

void MessageViewer::Start() {
    // The layout's own width replaces the field's value; without a layout element the field stays
    // as it was.
    if (engine::ui::LayoutElement* l = layoutElement.Get()) initialWidth = l->preferredWidth;
}

void MessageViewer::UpdateVisual(const PagePtr& page) {
    gameObject()->SetActive(true);
    if (!page) return;
    if (engine::ui::LayoutElement* l = layoutElement.Get()) {
        // Starting from initialWidth rather than the current width keeps repeated calls from
        // shrinking the message. With a width of 1000 and both buttons at 350, 300 is left.
        float w = initialWidth;
        if (page->payment.usePayment) w -= buttonWidth;
        if (page->reward.useReward) w -= buttonWidth;
        l->preferredWidth = w;
    }
    if (engine::ui::Text* t = text.Get()) t->SetText(page->message.text);
}

}  // namespace drapa
