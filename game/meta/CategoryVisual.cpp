// CategoryVisual: pages, activation and paging.
#include "game/meta/CategoryVisual.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/meta/Shop.h"

namespace drapa {

// Builds one page per entry of a category and keeps the pages in a horizontal strip. Init
// subscribes to the shop's events, then clones the page template and fills each clone with the
// items of its page. After that the events drive it: a category change goes to SetIsActive, an
// unlock to RefreshPages. LayOutPages also runs on every Update, so the strip follows changes of
// the view's width or of which pages are active.
void CategoryVisual::Reflect(engine::TypeBuilder<CategoryVisual>& b) {
    b.Field("pageTemplate", &CategoryVisual::pageTemplate).Field("CurrentPageIndex", &CategoryVisual::CurrentPageIndex);
}

void CategoryVisual::Init(const Category* c) {
    category = c;
    if (c) gameObject()->SetName(c->name);
    // Subscribed once, even when Init runs again; the flag also tells OnDestroy whether there is
    // anything to remove. Both callbacks capture `this`.
    if (!listening_) {
        listening_ = true;
        categoryListener_ = Shop::categoryChanged.Add([this](const Category* shown, int) { SetIsActive(shown == category); });
        unlockListener_ = Shop::itemUnlocked.Add([this](const ItemPtr&, bool) { RefreshPages(); });
    }
    PageVisual* templ = pageTemplate.Get();
    if (!c || !templ) return;
    for (const PagePtr& page : c->pages) {
        engine::GameObject* copy = engine::Instantiate(templ->gameObject(), transform());
        copy->SetActive(true);
        auto* view = copy->GetComponent<PageVisual>();
        PageVisualList.emplace_back(view);
        // Laid out before the page's own Init, so that Init runs with the page already sized and
        // placed.
        LayOutPages();
        view->Init(page, page ? Shop::GetItems(page->identifier) : std::vector<ItemPtr>{});
    }
}

void CategoryVisual::OnDestroy() {
    if (!listening_) return;
    Shop::categoryChanged.Remove(categoryListener_);
    Shop::itemUnlocked.Remove(unlockListener_);
}

PageVisual* CategoryVisual::CurrentPage() const {
    // The negative check comes first, because the cast to size_t would turn -1 into a huge index.
    if (CurrentPageIndex < 0 || size_t(CurrentPageIndex) >= PageVisualList.size()) return nullptr;
    return PageVisualList[size_t(CurrentPageIndex)].Get();
}

void CategoryVisual::RefreshPages() {
    for (const engine::Ref<PageVisual>& p : PageVisualList)
        if (PageVisual* page = p.Get()) page->RefreshAllButtons();
}

void CategoryVisual::ChangePage(int index) {
    if (PageVisualList.empty()) return;
    CurrentPageIndex = index;
    // An index without a live page gives null here, and no page change is announced.
    if (PageVisual* page = CurrentPage()) Shop::NotifyPageChanged(page->Page, category);
}

// Searches the tiles, not the shop's data, so it finds only items that have a live tile; the first
// used one in page order wins.
ItemPtr CategoryVisual::GetUsedItem() const {
    for (const engine::Ref<PageVisual>& p : PageVisualList)
        if (PageVisual* page = p.Get())
            for (const engine::Ref<ItemVisual>& t : page->items)
                if (ItemVisual* tile = t.Get(); tile && tile->Item && tile->Item->IsUsed()) return tile->Item;
    return nullptr;
}

void CategoryVisual::SetIsActive(bool v) {
    isActive_ = v;
    gameObject()->SetActive(v);
    if (PageVisual* page = CurrentPage()) page->SetIsActive(v);
    if (v) {
        LayOutPages();
        // Applies the new layout at once instead of leaving it to a later canvas pass.
        engine::ui::Canvas::ForceUpdateCanvases();
    }
}

void CategoryVisual::LayOutPages() {
    auto* self = gameObject()->GetComponent<engine::ui::RectTransform>();
    PageVisual* first = PageVisualList.empty() ? nullptr : PageVisualList.front().Get();
    engine::ui::RectTransform* view = first ? first->ScrollRectTransform() : nullptr;
    if (!self || !view) return;
    // The first page's scroll view sets the width for all pages.
    const float w = view->rect().width();
    int shown = 0;
    for (const engine::Ref<PageVisual>& p : PageVisualList) {
        PageVisual* page = p.Get();
        auto* r = page ? page->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!r) continue;
        r->anchorMin = {0.0f, 0.0f};
        r->anchorMax = {0.0f, 1.0f};
        r->pivot = {0.0f, 0.5f};
        r->sizeDelta = {w, 0.0f};
        // An inactive page takes a position but does not advance the count, so the next page lands
        // on the same spot. With w = 600 and the second of three pages inactive, the positions are
        // 0, 600 and 600, and the strip is 1200 wide.
        r->anchoredPosition = {w * float(shown), 0.0f};
        if (page->gameObject()->activeSelf()) ++shown;
    }
    self->anchorMin = {0.0f, 0.0f};
    self->anchorMax = {0.0f, 1.0f};
    self->pivot = {0.0f, 0.5f};
    // The horizontal anchors coincide, so this x is the full width; at least one page's width is
    // kept when no page is active.
    self->sizeDelta = {w * float(std::max(shown, 1)), 0.0f};
}

}  // namespace drapa
