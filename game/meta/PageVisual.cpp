// PageVisual: tiles, sizing and highlights.
#include "game/meta/PageVisual.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"

namespace drapa {

// Builds one page of shop tiles and keeps it up to date. Init clones the template once per item,
// stores the tiles in items and then sizes the grid; the refresh, highlight and lookup methods
// walk that list and skip references that no longer resolve. Highlighting changes only how tiles
// look, not which one is selected, so HighlightCurrentItem can put the mark back after
// HighlightTile has moved it.
void PageVisual::Reflect(engine::TypeBuilder<PageVisual>& b) {
    b.Field("itemTemplate", &PageVisual::itemTemplate)
        .Field("grid", &PageVisual::grid)
        .Field("tilesParent", &PageVisual::tilesParent)
        .Field("row", &PageVisual::row)
        .Field("column", &PageVisual::column);
}

engine::ui::RectTransform* PageVisual::ScrollRectTransform() {
    // The result is cached; the walk up the parents repeats only while the cached reference is
    // empty.
    if (!scrollRect_.Get())
        for (engine::Transform* p = transform()->parent(); p; p = p->parent())
            if (p->gameObject()->GetComponent<engine::ui::ScrollRect>()) {
                scrollRect_ = p->gameObject()->GetComponent<engine::ui::RectTransform>();
                break;
            }
    return scrollRect_.Get();
}

// Tiles are appended to items, so this is meant to run once per page.
void PageVisual::Init(const PagePtr& page, const std::vector<ItemPtr>& pageItems) {
    Page = page;
    if (page) {
        gameObject()->SetName(page->name);
        row = page->row;
        column = page->column;
    }
    engine::Transform* parent = tilesParent.Get() ? tilesParent.Get()->transform() : transform();
    if (ItemVisual* templ = itemTemplate.Get())
        for (const ItemPtr& item : pageItems) {
            engine::GameObject* copy = engine::Instantiate(templ->gameObject(), parent);
            // Lets the template itself stay hidden in the scene.
            copy->SetActive(true);
            auto* tile = copy->GetComponent<ItemVisual>();
            tile->Init(item);
            items.emplace_back(tile);
        }
    if (DynamicGridLayout* g = grid.Get()) {
        g->line = row;
        g->column = column;
        g->container = tilesParent.Get() ? tilesParent : engine::Ref<engine::ui::RectTransform>(ScrollRectTransform());
        // Sizes the cells at once, without waiting for the grid's next Update.
        g->Resize();
    }
}

std::vector<ItemVisual*> PageVisual::availableItems() const {
    std::vector<ItemVisual*> out;
    for (const engine::Ref<ItemVisual>& r : items)
        if (ItemVisual* tile = r.Get(); tile && tile->Item && !tile->Item->IsMaxedOut()) out.push_back(tile);
    return out;
}

void PageVisual::RefreshAllButtons() {
    for (const engine::Ref<ItemVisual>& r : items)
        if (ItemVisual* tile = r.Get()) tile->UpdateUI();
}

void PageVisual::HighlightCurrentItem() {
    ItemVisual* selected = nullptr;
    for (const engine::Ref<ItemVisual>& r : items)
        if (ItemVisual* tile = r.Get(); tile && tile->IsSelected()) {
            selected = tile;
            break;
        }
    // With no tile selected the pointer is null, so every tile returns to its normal look.
    for (const engine::Ref<ItemVisual>& r : items)
        if (ItemVisual* tile = r.Get()) tile->UpdateTileDisplay(tile == selected);
}

void PageVisual::HighlightTile(ItemVisual* tile) {
    // May still be null when nothing is locked; the loop then only resets the tiles.
    if (!tile) tile = GetRandomUnselectedLockedItem();
    for (const engine::Ref<ItemVisual>& r : items)
        if (ItemVisual* t = r.Get()) t->UpdateTileDisplay(t == tile);
}

ItemVisual* PageVisual::GetRandomUnselectedLockedItem() const {
    const std::vector<ItemVisual*> locked = availableItems();
    std::vector<ItemVisual*> free;
    for (ItemVisual* t : locked)
        if (!t->IsSelected()) free.push_back(t);
    // The upper bound must be exclusive: with 4 free tiles the index has to stay within 0 to 3.
    if (!free.empty()) return free[size_t(engine::Random::Global().Range(0, int(free.size())))];
    // Only reached with no locked tile at all by a caller that checked; never index an empty list.
    return locked.empty() ? nullptr : locked.front();
}

void PageVisual::SetIsActive(bool v) {
    // The flag starts as true, so Show on a new page does nothing.
    if (v == isActive_) return;
    isActive_ = v;
    gameObject()->SetActive(v);
    // Brings the layout up to date now, so that sizes read right after showing the page are
    // current.
    if (v) engine::ui::Canvas::ForceUpdateCanvases();
}

}  // namespace drapa
