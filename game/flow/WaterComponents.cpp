// The water components.
#include "game/flow/WaterComponents.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "game/flow/LevelController.h"

namespace drapa {

// Sets up the water once at Start: one component moves the level controller's water transform to a
// fixed place, the other activates the water object for the platform.
void WaterRepositionerBehaviour::Start() {
    LevelController* lc = LevelController::Instance();
    if (engine::Transform* water = lc ? lc->WaterTranform.Get() : nullptr)
        water->SetPosition({0.0f, -75.0f, 0.0f});
}

void WaterController::Start() {
    const bool android = engine::Application::isAndroid();
    // An unset reference is skipped; every platform other than Android gets the iOS object.
    if (engine::GameObject* a = androidWater.Get()) a->SetActive(android);
    if (engine::GameObject* i = iOSWater.Get()) i->SetActive(!android);
}

}  // namespace drapa
