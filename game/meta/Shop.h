// Shop: the static facade over the one ShopRuntimeData, and the events through which the shop
// screens and the game hear of unlocks, selections and page changes. The shop knows nothing of
// currencies or videos: it asks whoever answers askToPay, askToReward and askForCurrency (the last
// answer counts); with nobody answering, paying and rewarding do nothing. Every data access before
// Initialize logs the one error below and finds nothing. Main thread only.
// Depends on ShopRuntimeData, Event and Transform.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "game/meta/ShopRuntimeData.h"

namespace engine {
class Transform;
}

namespace drapa {

// Callbacks that answer: added and removed like events, the last one added is asked.
template <class R, class... Args>
class Answerers {
public:
    engine::ListenerId Add(std::function<R(Args...)> fn) {
        list_.push_back({++next_, std::move(fn)});
        return next_;
    }
    bool Remove(engine::ListenerId id) {
        return std::erase_if(list_, [id](const auto& e) { return e.first == id; }) > 0;
    }
    void Clear() { list_.clear(); }
    bool Empty() const { return list_.empty(); }
    std::optional<R> Ask(Args... args) const {
        if (list_.empty()) return std::nullopt;
        std::optional<R> last;
        const auto copy = list_;
        for (const auto& [id, fn] : copy)
            last = fn(args...);
        return last;
    }

private:
    std::vector<std::pair<engine::ListenerId, std::function<R(Args...)>>> list_;
    engine::ListenerId next_ = 0;
};

class Shop {
public:
    static constexpr const char* kNotInitialized =
        "The Shop hasn't been initialized yet. Please initialize it before trying to access its data.";

    static inline bool IsInit = false;
    // Null (logged) before Initialize.
    static ShopRuntimeData* RuntimeData();

    static inline engine::Event<const ItemPtr&, bool> itemUnlocked;
    static inline engine::Event<const ItemPtr&, bool> selectionChanged;
    static inline engine::Event<const PagePtr&, const Category*> pageChanged;
    static inline engine::Event<const Category*, int> categoryChanged;
    static inline engine::Event<const Category*> askToShow;
    static inline engine::Event<> askToHide;
    static inline engine::Event<bool> askForInteractivityUpdate;
    static inline engine::Event<const PagePtr&> paymentSucceeded;
    static inline engine::Event<const PagePtr&> rewardSucceeded;
    static inline engine::Event<engine::Transform*, double, RewardType> askForRewardAnimation;
    static inline Answerers<bool, PaymentType, double> askToPay;
    static inline Answerers<bool, RewardType, double> askToReward;
    static inline Answerers<double, PaymentType> askForCurrency;

    // From configurations and the saved progress; creates the "ShopSaver" object.
    static void Initialize(const ShopStructure& structure, const ConfigLinks& links);
    static void Initialize(const ShopStructure& structure, ItemLinks links);

    static void Show(const Category* category) { askToShow.Fire(category); }
    static void Hide() { askToHide.Fire(); }
    // -1 when nobody answers.
    static double GetCurrencyAmount(PaymentType type);
    static void Pay(const PagePtr& page, double quantity);
    static void Reward(const PagePtr& page, double quantity);
    static void ChangeShopInteractivity(bool enable) { askForInteractivityUpdate.Fire(enable); }
    static void NotifyCategoryChanged(const Category* category, int pageIndex) {
        categoryChanged.Fire(category, pageIndex);
    }
    static void NotifyPageChanged(const PagePtr& page, const Category* category) { pageChanged.Fire(page, category); }
    static void UnlockPreSelectedItem(int pageId, bool autoSelect);
    static void UnlockItem(const ItemPtr& item, bool autoSelect);
    static void UpdateItemSelectionState(const ItemPtr& item, bool isSelected);
    static void SelectItem(const ItemPtr& item);
    static void LaunchRewardAnimation(engine::Transform* source, double amount, RewardType type) {
        askForRewardAnimation.Fire(source, amount, type);
    }

    // Empty when the page has no list (logged) or before Initialize.
    static std::vector<ItemPtr> GetItems(int pageId);
    static ItemPtr GetRandomLockedItem(const std::function<bool(const Item&)>& condition = {});
    static std::vector<ItemPtr> GetUnlockedItems(int categoryIndex);
    static std::vector<ItemPtr> GetUnlockedItems();
    static ItemPtr GetPreSelectedItem(int pageId);
    static ItemPtr GetSelectedItem(int categoryIndex);
    static int GetCategoryIndex(const ItemPtr& item);
    static const Category* GetCategory(const ItemPtr& item);
    static const Category* GetCategory(int categoryIndex);
    static const std::vector<Category>* GetCategories();
    static void SaveProgression();

    // Forgets the data and every listener (tests, a new game load).
    static void ResetForTests();

private:
    static void Store(std::unique_ptr<ShopRuntimeData> data);
    static inline std::unique_ptr<ShopRuntimeData> data_;
};

}  // namespace drapa
