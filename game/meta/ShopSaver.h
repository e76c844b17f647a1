// ShopSaver: saves the shop's progress whenever the application is paused or resumed (a phone
// killing a paused game must not lose an unlock). Lives on a top-level "ShopSaver" object that
// survives scene loads. Quitting saves too. Depends on Behaviour and Shop.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class ShopSaver : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ShopSaver";
    static void Reflect(engine::TypeBuilder<ShopSaver>&) {}

    // A new "ShopSaver" object kept across scene loads.
    static ShopSaver* Create();

    void OnApplicationPause(bool paused) override;
    // A desktop window closed, or a phone's quit, never pauses first.
    void OnApplicationQuit() override;
};

}  // namespace drapa
