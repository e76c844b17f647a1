// UIParent: the holder of the main game UI (the start screen and what is reached from it), so a
// screen that covers everything (the shop) can hide it and bring it back. Depends on
// ComponentSingleton.
#pragma once

#include "core/ComponentSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace drapa {

class UIParent : public ComponentSingleton<UIParent> {
public:
    static constexpr const char* kTypeName = "UIParent";

    engine::Ref<engine::GameObject> mainUI;

    static void Reflect(engine::TypeBuilder<UIParent>& b) { b.Field("mainUI", &UIParent::mainUI); }

    void Show() {
        if (engine::GameObject* go = mainUI.Get()) go->SetActive(true);
    }
    void Hide() {
        if (engine::GameObject* go = mainUI.Get()) go->SetActive(false);
    }
    bool IsShown() const {
        engine::GameObject* go = mainUI.Get();
        return go && go->activeSelf();
    }
};

}  // namespace drapa
