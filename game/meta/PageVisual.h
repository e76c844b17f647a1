// PageVisual: one page of a shop category: a grid of tiles, one per item of the page, filling the
// pager's view so that pages sit side by side in its content. It marks the worn tile, and during a
// page purchase highlights random locked tiles. Depends on ItemVisual, DynamicGridLayout, Shop.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/DynamicGridLayout.h"
#include "game/meta/ItemVisual.h"
#include "game/meta/ShopTypes.h"

namespace drapa {

class PageVisual : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "PageVisual";

    engine::Ref<ItemVisual> itemTemplate;
    engine::Ref<DynamicGridLayout> grid;
    // The tiles' parent (none: the page itself).
    engine::Ref<engine::ui::RectTransform> tilesParent;
    PagePtr Page;
    std::vector<engine::Ref<ItemVisual>> items;
    int row = 3;
    int column = 3;

    static void Reflect(engine::TypeBuilder<PageVisual>& b);

    void Init(const PagePtr& page, const std::vector<ItemPtr>& pageItems);
    // The tiles whose item is locked.
    std::vector<ItemVisual*> availableItems() const;
    void RefreshAllButtons();
    void HighlightCurrentItem();
    // Enlarges `tile` (none: a random locked, unselected one) and resets the others.
    void HighlightTile(ItemVisual* tile);
    ItemVisual* GetRandomUnselectedLockedItem() const;
    bool IsActive() const { return isActive_; }
    void SetIsActive(bool v);
    void Show() { SetIsActive(true); }
    void Hide() { SetIsActive(false); }

    // The rectangle the page fills: the enclosing scroll view's.
    engine::ui::RectTransform* ScrollRectTransform();

private:
    bool isActive_ = true;
    engine::Ref<engine::ui::RectTransform> scrollRect_;
};

}  // namespace drapa
