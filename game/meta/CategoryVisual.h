// CategoryVisual: one shop category: its pages side by side, each as wide as the pager's view;
// it is the pager's content while its category is shown. It follows the category changes (active
// only for its own) and refreshes its tiles on every unlock. Depends on PageVisual, Shop.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "game/meta/PageVisual.h"
#include "game/meta/ShopTypes.h"

namespace drapa {

class CategoryVisual : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CategoryVisual";

    engine::Ref<PageVisual> pageTemplate;
    std::vector<engine::Ref<PageVisual>> PageVisualList;
    const Category* category = nullptr;
    int CurrentPageIndex = 0;

    static void Reflect(engine::TypeBuilder<CategoryVisual>& b);

    void Init(const Category* c);
    PageVisual* CurrentPage() const;
    void RefreshPages();
    void ChangePage(int index);
    ItemPtr GetUsedItem() const;
    bool IsActive() const { return isActive_; }
    void SetIsActive(bool v);
    // Pages side by side, each the pager's width; the view as wide as all of them.
    void LayOutPages();

    void Update() override { LayOutPages(); }
    void OnDestroy() override;

private:
    bool isActive_ = false;
    engine::ListenerId categoryListener_ = 0, unlockListener_ = 0;
    bool listening_ = false;
};

}  // namespace drapa
