// ShopRuntimeData: building, pre-selection and saving.
#include "game/meta/ShopRuntimeData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Random.h"
#include "game/meta/DataReader.h"

namespace drapa {

// Holds the shop's catalogue state between load and save. Either constructor fills _links and
// copies the categories, then Finish prunes them, gives a category without a used item its first
// unlocked one, and restores or chooses the pre-selections. Later queries look pages up by
// identifier in _links and rely on that pruning, since they dereference items unchecked. Each item
// holds its ItemProgress by pointer, and SaveProgression writes from those records. rng_ is
// initialised before either constructor body, so Finish may already draw from it.
int ShopRuntimeData::StreamSeed() {
    const engine::Random::State s = engine::Random::Global().GetState();
    return int(s.s0 ^ (s.s1 * 31u) ^ 0x5109u);
}

ShopRuntimeData::ShopRuntimeData(const ShopStructure& structure, const ConfigLinks& links) {
    std::vector<std::shared_ptr<ItemProgress>> loaded;
    for (const ItemProgress& p : DataReader::ReadItemProgressFile(ItemFileName))
        loaded.push_back(std::make_shared<ItemProgress>(p));
    std::vector<ItemPtr> built;  // every item made so far, to find one built on the same progress
    for (const auto& [pageId, configs] : links) {
        std::vector<ItemPtr> pageItems;
        for (const ItemConfig& config : configs) {
            auto found = std::find_if(loaded.begin(), loaded.end(),
                                      [&](const auto& p) { return p->configId == config.id; });
            std::shared_ptr<ItemProgress> progress;
            if (found != loaded.end()) {
                progress = *found;
            } else {
                progress = std::make_shared<ItemProgress>(ItemProgress{config.id, config.baseValue, false});
                // Added to the loaded list so that a second configuration with this id finds the
                // same record and is caught as a repeat below.
                loaded.push_back(progress);
            }
            const bool twice = std::any_of(built.begin(), built.end(),
                                           [&](const ItemPtr& i) { return i->progress == progress; });
            // An id listed twice keeps its first place only: with id 7 on pages 1 and 2, page 2
            // gets no item for it. Two items on one record would be saved twice.
            if (twice) continue;
            auto item = std::make_shared<Item>(config, progress);
            built.push_back(item);
            pageItems.push_back(std::move(item));
        }
        _links.emplace_back(pageId, std::move(pageItems));
    }
    for (const Category& c : structure.categories)
        categories.push_back(c.Copy());
    Finish();
}

ShopRuntimeData::ShopRuntimeData(const ShopStructure& structure, ItemLinks links) : _links(std::move(links)) {
    for (const Category& c : structure.categories)
        categories.push_back(c.Copy());
    Finish();
}

void ShopRuntimeData::Finish() {
    // Must run first: the steps after it dereference items and page lists without null checks.
    RemoveDisabledItems();
    GiveEveryCategoryAUsedItem();
    if (!LoadPreSelections()) {
        _preSelectedItems.clear();
        for (const auto& [pageId, items] : _links) {
            // A linked page that is in no category yields a null page and so a null choice; the
            // entry still takes its place.
            PagePtr page = FindPage(pageId);
            _preSelectedItems.push_back({page, PreSelectItem(page)});
        }
    }
}

void ShopRuntimeData::RemoveDisabledItems() {
    ItemLinks kept;
    for (auto& [pageId, items] : _links) {
        std::erase_if(items, [](const ItemPtr& i) { return !i || !i->Enable(); });
        if (!items.empty()) kept.emplace_back(pageId, std::move(items));
    }
    _links = std::move(kept);
    // Pages are walked backwards, so that erasing one does not move those still to be visited.
    for (Category& c : categories)
        for (int i = int(c.pages.size()) - 1; i >= 0; --i)
            if (!c.pages[size_t(i)] || !GetItems(c.pages[size_t(i)]->identifier))
                c.pages.erase(c.pages.begin() + i);
}

void ShopRuntimeData::GiveEveryCategoryAUsedItem() {
    const std::vector<ItemPtr> used = ComputeUsedItems();
    for (size_t c = 0; c < categories.size(); ++c) {
        if (used[c]) continue;
        for (const PagePtr& page : categories[c].pages) {
            const std::vector<ItemPtr>* items = GetItems(page->identifier);
            auto first = std::find_if(items->begin(), items->end(), [](const ItemPtr& i) { return i->IsMaxedOut(); });
            // A page with nothing unlocked passes the turn to the category's next page; if none
            // has anything, the category stays without a used item.
            if (first == items->end()) continue;
            (*first)->SetIsUsed(true);
            break;
        }
    }
}

bool ShopRuntimeData::LoadPreSelections() {
    const std::vector<PreSelectedItemData> saved = DataReader::ReadPreSelectedFile(PreSelectedItemFileName);
    // The save must hold one entry per linked page: with three pages and two entries, all three
    // are chosen afresh.
    if (saved.empty() || saved.size() != _links.size()) return false;
    std::vector<PreSelectedItem> result;
    for (const PreSelectedItemData& d : saved) {
        PagePtr page = FindPage(d.pageId);
        const std::vector<ItemPtr>* items = page ? GetItems(page->identifier) : nullptr;
        if (!items) {
            // The catalogue has changed under the save; choosing afresh keeps every page covered.
            engine::Log::Warning("The saved shop pre-selections name page " + std::to_string(d.pageId) +
                                 ", which the shop no longer has; choosing them again");
            return false;
        }
        auto it = std::find_if(items->begin(), items->end(), [&](const ItemPtr& i) { return i->Id() == d.itemId; });
        // An item gone from its page costs only that page a new choice.
        result.push_back({page, it != items->end() ? *it : PreSelectItem(page)});
    }
    _preSelectedItems = std::move(result);
    return true;
}

// The pointer refers into _links and holds only as long as that vector is left alone.
const std::vector<ItemPtr>* ShopRuntimeData::GetItems(int pageId) const {
    for (const auto& [id, items] : _links)
        if (id == pageId) return &items;
    return nullptr;
}

PagePtr ShopRuntimeData::FindPage(int pageId) const {
    for (const Category& c : categories)
        for (const PagePtr& p : c.pages)
            if (p && p->identifier == pageId) return p;
    return nullptr;
}

ItemPtr ShopRuntimeData::PreSelectItem(const PagePtr& page) const {
    if (!page) return nullptr;
    const std::vector<ItemPtr>* items = GetItems(page->identifier);
    if (!items) return nullptr;
    std::vector<ItemPtr> locked;
    for (const ItemPtr& i : *items)
        if (!i->IsMaxedOut()) locked.push_back(i);
    if (locked.empty()) return nullptr;
    // The ordered case returns before any draw, so it does not advance rng_.
    if (!page->unlockRandomly) return locked.front();
    return locked[size_t(rng_.Range(0, int(locked.size())))];
}

ItemPtr ShopRuntimeData::GetPreSelectedItem(int pageId) const {
    for (const PreSelectedItem& p : _preSelectedItems)
        if (p.page && p.page->identifier == pageId) return p.item;
    return nullptr;
}

// The item must already be unlocked when this is called: an ordered page would otherwise pick the
// same first locked item again. When the page has none left, the entry becomes null and the result
// is still true.
bool ShopRuntimeData::MovePreSelectionOn(const ItemPtr& item) {
    for (PreSelectedItem& p : _preSelectedItems) {
        if (p.item != item) continue;
        p.item = PreSelectItem(p.page);
        return true;
    }
    return false;
}

// All pages share one pool, so it is filled by item, not by page: with 9 locked items on one page
// and 1 on another, the second page makes up a tenth of it. An empty condition accepts every
// locked item.
ItemPtr ShopRuntimeData::GetRandomLockedItem(const std::function<bool(const Item&)>& condition) const {
    std::vector<ItemPtr> pool;
    for (const auto& [id, items] : _links)
        for (const ItemPtr& i : items)
            if (!i->IsMaxedOut() && (!condition || condition(*i))) pool.push_back(i);
    if (pool.empty()) return nullptr;
    return pool[size_t(rng_.Range(0, int(pool.size())))];
}

std::vector<ItemPtr> ShopRuntimeData::GetUnlockedItems(int categoryIndex) const {
    std::vector<ItemPtr> out;
    if (categoryIndex < 0 || size_t(categoryIndex) >= categories.size()) {
        engine::Log::Error("No shop category " + std::to_string(categoryIndex));
        return out;
    }
    for (const PagePtr& page : categories[size_t(categoryIndex)].pages)
        if (const std::vector<ItemPtr>* items = GetItems(page->identifier))
            for (const ItemPtr& i : *items)
                if (i->IsMaxedOut()) out.push_back(i);
    return out;
}

// Goes by _links, so it also covers pages that belong to no category, unlike the overload taking
// an index.
std::vector<ItemPtr> ShopRuntimeData::GetUnlockedItems() const {
    std::vector<ItemPtr> out;
    for (const auto& [id, items] : _links)
        for (const ItemPtr& i : items)
            if (i->IsMaxedOut()) out.push_back(i);
    return out;
}

// First notes one used item per page, then lets the earliest page in each category win. With item
// 4 used on page 1 and item 9 on page 2 of one category, 4 is returned and 9 loses its flag; the
// inequality test keeps an item met twice from clearing itself.
std::vector<ItemPtr> ShopRuntimeData::ComputeUsedItems() {
    std::vector<std::pair<int, ItemPtr>> usedPerPage;
    for (const auto& [id, items] : _links) {
        auto it = std::find_if(items.begin(), items.end(), [](const ItemPtr& i) { return i->IsUsed(); });
        if (it != items.end()) usedPerPage.emplace_back(id, *it);
    }
    std::vector<ItemPtr> used(categories.size());
    for (size_t c = 0; c < categories.size(); ++c)
        for (const PagePtr& page : categories[c].pages)
            for (const auto& [id, item] : usedPerPage) {
                if (id != page->identifier) continue;
                if (!used[c])
                    used[c] = item;
                else if (item != used[c])
                    item->SetIsUsed(false);
            }
    return used;
}

// Matches by address, not id, so a copy of an item gives -1; so does an item whose page is in no
// category.
int ShopRuntimeData::GetCategoryIndex(const Item& item) const {
    int pageId = 0;
    bool found = false;
    for (const auto& [id, items] : _links)
        for (const ItemPtr& i : items)
            if (!found && i.get() == &item) {
                pageId = id;
                found = true;
            }
    if (!found) return -1;
    for (size_t c = 0; c < categories.size(); ++c)
        for (const PagePtr& p : categories[c].pages)
            if (p->identifier == pageId) return int(c);
    return -1;
}

// Compares by id and writes the flag on every item reached through the categories, so the old
// choice is cleared in the same pass.
void ShopRuntimeData::SelectItem(const Item& item) {
    const int id = item.Id();
    for (const Category& c : categories)
        for (const PagePtr& page : c.pages)
            if (const std::vector<ItemPtr>* items = GetItems(page->identifier))
                for (const ItemPtr& i : *items)
                    i->SetIsUsed(i->Id() == id);
}

std::vector<ItemProgress> ShopRuntimeData::ProgressToSave() const {
    std::vector<ItemProgress> out;
    for (const auto& [id, items] : _links)
        for (const ItemPtr& i : items)
            out.push_back(*i->progress);
    return out;
}

std::vector<PreSelectedItemData> ShopRuntimeData::PreSelectionsToSave() const {
    std::vector<PreSelectedItemData> out;
    for (const PreSelectedItem& p : _preSelectedItems)
        if (p.page && p.item) out.push_back({p.page->identifier, p.item->Id()});
    return out;
}

void ShopRuntimeData::SaveProgression() const {
    DataReader::WriteJsonListToFile(ProgressToSave(), "itemProgresses", ItemFileName);
    DataReader::WriteJsonListToFile(PreSelectionsToSave(), "preSelectedItemDataList", PreSelectedItemFileName);
}

}  // namespace drapa
