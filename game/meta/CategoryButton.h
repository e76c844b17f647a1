// CategoryButton and ShopCategoryButtons: a bar of buttons, one per shop category, each showing
// its category's screen and unpressable while its category is shown. Bars are filled only when a
// scene has two or more of them (one bar alone stays empty, as the shop was designed). Depends on
// Shop, Button, Text, Image, Instantiate.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/ShopTypes.h"

namespace drapa {

class CategoryVisual;

class CategoryButton : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CategoryButton";

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Button> button;
    const Category* category = nullptr;

    static void Reflect(engine::TypeBuilder<CategoryButton>& b);

    void Init(const Category* c);
    void ShowCategory();
    void OnDestroy() override;

private:
    engine::ListenerId clickListener_ = 0, categoryListener_ = 0;
    bool listening_ = false;
};

class ShopCategoryButtons : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ShopCategoryButtons";

    engine::Ref<CategoryButton> categoryButtonTemplate;
    engine::Ref<engine::GameObject> parentTransform;  // none: this object
    std::vector<engine::Ref<CategoryButton>> categoryButtons;

    static void Reflect(engine::TypeBuilder<ShopCategoryButtons>& b);

    void Init(const std::vector<engine::Ref<CategoryVisual>>& views);
};

}  // namespace drapa
