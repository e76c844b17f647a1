// ShopTitle: the shop screen's title shows the current page's name. Depends on Shop and Text.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Text.h"

namespace drapa {

class ShopTitle : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ShopTitle";

    engine::Ref<engine::ui::Text> title;

    static void Reflect(engine::TypeBuilder<ShopTitle>& b) { b.Field("title", &ShopTitle::title); }

    void Start() override;
    void OnDestroy() override;

private:
    engine::ListenerId listener_ = 0;
    bool listening_ = false;
};

}  // namespace drapa
