// CategoryButton and ShopCategoryButtons.
#include "game/meta/CategoryButton.h"

#include "engine/core/Instantiate.h"
#include "game/meta/CategoryVisual.h"
#include "game/meta/Shop.h"

namespace drapa {

// Fills a bar with copies of a template button and ties each copy to one shop category.
// ShopCategoryButtons::Init makes the copies from the category views and passes each its category.
// From then on a click asks the shop to show that category, and the shop's categoryChanged event
// decides which button can be pressed.
void CategoryButton::Reflect(engine::TypeBuilder<CategoryButton>& b) {
    b.Field("title", &CategoryButton::title).Field("icon", &CategoryButton::icon).Field("button", &CategoryButton::button);
}

void CategoryButton::Init(const Category* c) {
    category = c;
    if (engine::ui::Text* t = title.Get(); t && c) t->SetText(c->name);
    if (engine::ui::Image* i = icon.Get(); i && c) i->sprite = c->icon;
    // A non-zero id marks the click as already hooked, so a repeated Init adds no second listener.
    if (engine::ui::Button* b = button.Get(); b && !clickListener_)
        clickListener_ = b->onClick.AddListener([this] { ShowCategory(); });
    if (!listening_) {
        listening_ = true;
        // The callback reads `category` when it fires, so a later Init with another category needs
        // no new subscription. It captures `this`, which is why OnDestroy must remove it.
        categoryListener_ = Shop::categoryChanged.Add([this](const Category* shown, int) {
            if (engine::ui::Button* b = button.Get()) b->interactable = shown != category;
        });
    }
}

void CategoryButton::ShowCategory() {
    Shop::Show(category);
}

void CategoryButton::OnDestroy() {
    if (engine::ui::Button* b = button.Get()) b->onClick.RemoveListener(clickListener_);
    if (listening_) Shop::categoryChanged.Remove(categoryListener_);
}

void ShopCategoryButtons::Reflect(engine::TypeBuilder<ShopCategoryButtons>& b) {
    b.Field("categoryButtonTemplate", &ShopCategoryButtons::categoryButtonTemplate)
        .Field("parentTransform", &ShopCategoryButtons::parentTransform);
}

void ShopCategoryButtons::Init(const std::vector<engine::Ref<CategoryVisual>>& views) {
    if (!isActiveAndEnabled()) return;
    CategoryButton* templ = categoryButtonTemplate.Get();
    if (!templ) return;
    engine::GameObject* parent = parentTransform.Get() ? parentTransform.Get() : gameObject();
    for (const engine::Ref<CategoryVisual>& v : views) {
        CategoryVisual* view = v.Get();
        if (!view) continue;
        engine::GameObject* copy = engine::Instantiate(templ->gameObject(), parent->transform());
        // Activated explicitly, so a template kept inactive in the scene still gives visible
        // buttons.
        copy->SetActive(true);
        auto* button = copy->GetComponent<CategoryButton>();
        button->Init(view->category);
        categoryButtons.emplace_back(button);
    }
}

}  // namespace drapa
