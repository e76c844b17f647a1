// ShopDots: one dot per page of the shown category, the current page's filled; hidden for a
// category of one page. Dots are made as needed ("dot 0", "dot 1", ...) and kept. Depends on Shop
// and Image.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Image.h"
#include "game/meta/ShopTypes.h"

namespace drapa {

class ShopDots : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ShopDots";
    static constexpr float kDotSize = 28.0f;

    std::string outlineSprite;
    std::string circleSprite;
    // Without sprites the dots are told apart by colour.
    engine::Color outlineColor{1.0f, 1.0f, 1.0f, 0.35f};
    engine::Color circleColor = engine::Color::White();
    // The object the dots sit in (none: this one).
    engine::Ref<engine::GameObject> dotsObject;
    std::vector<engine::Ref<engine::GameObject>> dots;
    std::vector<engine::Ref<engine::ui::Image>> icons;

    static void Reflect(engine::TypeBuilder<ShopDots>& b);

    void Awake() override;
    void OnDestroy() override;

    void OnCategoryChanged(const Category* category, int pageIndex);
    void OnPageChanged(const PagePtr& page, const Category* category);

private:
    void Mark(engine::ui::Image* icon, bool current) const;
    engine::ListenerId pageListener_ = 0, categoryListener_ = 0;
};

}  // namespace drapa
