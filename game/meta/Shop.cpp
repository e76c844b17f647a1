// Shop: the facade's operations.
#include "game/meta/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/meta/ShopSaver.h"

namespace drapa {

// Passes shop requests to the one ShopRuntimeData and tells listeners about the results. Store
// puts the data in place and raises IsInit; from then on RuntimeData is the gate through which the
// queries and unlocks reach it, and a null from it becomes an empty list, a null pointer or -1.
// Payments and rewards bypass that data: they go to the registered answerers, and the success
// event follows only a true reply. All state is static, so it lasts until Store replaces it or
// ResetForTests clears it.
ShopRuntimeData* Shop::RuntimeData() {
    if (!IsInit || !data_) {
        engine::Log::Error(kNotInitialized);
        return nullptr;
    }
    return data_.get();
}

// A second Initialize destroys the previous data, so Category pointers handed out earlier must not
// be kept across it.
void Shop::Store(std::unique_ptr<ShopRuntimeData> data) {
    data_ = std::move(data);
    IsInit = true;
}

void Shop::Initialize(const ShopStructure& structure, const ConfigLinks& links) {
    // With no current world there is nowhere to put the saver object, but the data is still built.
    if (engine::World::CurrentOrNull()) ShopSaver::Create();
    Store(std::make_unique<ShopRuntimeData>(structure, links));
}

void Shop::Initialize(const ShopStructure& structure, ItemLinks links) {
    Store(std::make_unique<ShopRuntimeData>(structure, std::move(links)));
}

double Shop::GetCurrencyAmount(PaymentType type) {
    return askForCurrency.Ask(type).value_or(-1.0);
}

void Shop::Pay(const PagePtr& page, double quantity) {
    if (!page) return;
    // Ask runs all the answerers in the order they were added and keeps the last reply, so an
    // earlier one still acts on the payment even though its answer is dropped.
    if (askToPay.Ask(page->payment.paymentType, quantity).value_or(false)) paymentSucceeded.Fire(page);
}

void Shop::Reward(const PagePtr& page, double quantity) {
    if (!page) return;
    if (askToReward.Ask(page->reward.rewardType, quantity).value_or(false)) rewardSucceeded.Fire(page);
}

void Shop::UnlockPreSelectedItem(int pageId, bool autoSelect) {
    UnlockItem(GetPreSelectedItem(pageId), autoSelect);
}

void Shop::UnlockItem(const ItemPtr& item, bool autoSelect) {
    ShopRuntimeData* d = RuntimeData();
    if (!d) return;
    if (!item) {
        engine::Log::Error("The shop was asked to unlock no item");
        return;
    }
    // Unlocking adds to the amount, so an item already held once goes to 2.
    item->SetAmount(item->Amount() + 1.0);
    // Listeners run before the pre-selection moves on, so during this event the page still has
    // this item pre-selected.
    itemUnlocked.Fire(item, autoSelect);
    // A failure here is only logged; the raised amount and the event already sent both stand.
    if (!d->MovePreSelectionOn(item))
        engine::Log::Error("The shop unlocked " + item->Name() + ", which no page had pre-selected");
}

// Touches this item alone: it does not release the one used before, nor does it go through
// SelectItem.
void Shop::UpdateItemSelectionState(const ItemPtr& item, bool isSelected) {
    if (!item) return;
    item->SetIsUsed(isSelected);
    selectionChanged.Fire(item, isSelected);
}

void Shop::SelectItem(const ItemPtr& item) {
    if (ShopRuntimeData* d = RuntimeData(); d && item) d->SelectItem(*item);
}

std::vector<ItemPtr> Shop::GetItems(int pageId) {
    ShopRuntimeData* d = RuntimeData();
    if (!d) return {};
    if (const std::vector<ItemPtr>* items = d->GetItems(pageId)) return *items;
    engine::Log::Error("The shop has no page " + std::to_string(pageId));
    return {};
}

ItemPtr Shop::GetRandomLockedItem(const std::function<bool(const Item&)>& condition) {
    ShopRuntimeData* d = RuntimeData();
    return d ? d->GetRandomLockedItem(condition) : nullptr;
}

std::vector<ItemPtr> Shop::GetUnlockedItems(int categoryIndex) {
    ShopRuntimeData* d = RuntimeData();
    return d ? d->GetUnlockedItems(categoryIndex) : std::vector<ItemPtr>{};
}

std::vector<ItemPtr> Shop::GetUnlockedItems() {
    ShopRuntimeData* d = RuntimeData();
    return d ? d->GetUnlockedItems() : std::vector<ItemPtr>{};
}

ItemPtr Shop::GetPreSelectedItem(int pageId) {
    ShopRuntimeData* d = RuntimeData();
    return d ? d->GetPreSelectedItem(pageId) : nullptr;
}

ItemPtr Shop::GetSelectedItem(int categoryIndex) {
    ShopRuntimeData* d = RuntimeData();
    if (!d) return nullptr;
    // The index is used unchecked below, so it is tested here; ComputeUsedItems must return one
    // entry per category, in category order.
    if (categoryIndex < 0 || size_t(categoryIndex) >= d->categories.size()) {
        engine::Log::Error("No shop category " + std::to_string(categoryIndex));
        return nullptr;
    }
    return d->ComputeUsedItems()[size_t(categoryIndex)];
}

int Shop::GetCategoryIndex(const ItemPtr& item) {
    ShopRuntimeData* d = RuntimeData();
    return d && item ? d->GetCategoryIndex(*item) : -1;
}

const Category* Shop::GetCategory(const ItemPtr& item) {
    const int i = GetCategoryIndex(item);
    // An index of zero or more means RuntimeData succeeded, which is why data_ can be used
    // directly.
    return i < 0 ? nullptr : &data_->categories[size_t(i)];
}

const Category* Shop::GetCategory(int categoryIndex) {
    ShopRuntimeData* d = RuntimeData();
    if (!d) return nullptr;
    if (categoryIndex < 0 || size_t(categoryIndex) >= d->categories.size()) {
        engine::Log::Error("No shop category " + std::to_string(categoryIndex));
        return nullptr;
    }
    return &d->categories[size_t(categoryIndex)];
}

const std::vector<Category>* Shop::GetCategories() {
    ShopRuntimeData* d = RuntimeData();
    return d ? &d->categories : nullptr;
}

void Shop::SaveProgression() {
    if (ShopRuntimeData* d = RuntimeData()) d->SaveProgression();
}

// Events are cleared one by one, so a new event or answerer list has to be added here too.
// Answerers keeps counting its ids after Clear, so an id from before the reset cannot remove a
// later answerer.
void Shop::ResetForTests() {
    IsInit = false;
    data_.reset();
    itemUnlocked.Clear();
    selectionChanged.Clear();
    pageChanged.Clear();
    categoryChanged.Clear();
    askToShow.Clear();
    askToHide.Clear();
    askForInteractivityUpdate.Clear();
    paymentSucceeded.Clear();
    rewardSucceeded.Clear();
    askForRewardAnimation.Clear();
    askToPay.Clear();
    askToReward.Clear();
    askForCurrency.Clear();
}

}  // namespace drapa
