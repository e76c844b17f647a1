// ShopRuntimeData: the shop's working state: categories (copies of the authored ones), each page's
// items, and one pre-selected next item per page; built from configurations and the saved
// progress, and saved back to the two files. Depends on ShopTypes and DataReader.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/runtime/Random.h"
#include "game/meta/ShopTypes.h"

namespace drapa {

// Page identifier to the page's items, in the order the pages were given.
using ItemLinks = std::vector<std::pair<int, std::vector<ItemPtr>>>;
using ConfigLinks = std::vector<std::pair<int, std::vector<ItemConfig>>>;

class ShopRuntimeData {
public:
    static constexpr const char* ItemFileName = "ITEM_SAVE";
    static constexpr const char* PreSelectedItemFileName = "PRESELECTED_ITEM_SAVE";

    // From configurations and the saved progress (new configurations start at their base value).
    ShopRuntimeData(const ShopStructure& structure, const ConfigLinks& links);
    // From ready items: nothing is loaded but the saved pre-selections.
    ShopRuntimeData(const ShopStructure& structure, ItemLinks links);

    std::vector<Category> categories;
    ItemLinks _links;
    std::vector<PreSelectedItem> _preSelectedItems;

    // Null when the page has no list (logged).
    const std::vector<ItemPtr>* GetItems(int pageId) const;
    PagePtr FindPage(int pageId) const;
    // A locked item of the page: the first, or a random one on a random page; null when none.
    ItemPtr PreSelectItem(const PagePtr& page) const;
    ItemPtr GetPreSelectedItem(int pageId) const;
    // Replaces the pre-selection holding `item` by a new choice on its page; false when none held it.
    bool MovePreSelectionOn(const ItemPtr& item);
    ItemPtr GetRandomLockedItem(const std::function<bool(const Item&)>& condition) const;
    std::vector<ItemPtr> GetUnlockedItems(int categoryIndex) const;
    std::vector<ItemPtr> GetUnlockedItems() const;
    // The used item of each category (clearing any second one in a category), null where none.
    std::vector<ItemPtr> ComputeUsedItems();
    int GetCategoryIndex(const Item& item) const;
    void SelectItem(const Item& item);

    std::vector<ItemProgress> ProgressToSave() const;
    std::vector<PreSelectedItemData> PreSelectionsToSave() const;
    void SaveProgression() const;

private:
    void Finish();
    void RemoveDisabledItems();
    void GiveEveryCategoryAUsedItem();
    bool LoadPreSelections();

    // The shop's own draws: taken from the shared generator they would shift the level's rolls, so
    // owning or buying a skin would change the road a seed gives. Seeded from the shared state
    // without drawing from it, so a seed still repeats the shop's choices.
    mutable engine::Random rng_{StreamSeed()};
    static int StreamSeed();
};

}  // namespace drapa
