// The scene's water: WaterRepositionerBehaviour drops the controller's water object to its resting
// depth at its first frame; WaterController shows the water made for the running platform.
// Depends on LevelController, Application.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class WaterRepositionerBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "WaterRepositionerBehaviour";
    void Start() override;
    static void Reflect(engine::TypeBuilder<WaterRepositionerBehaviour>&) {}
};

class WaterController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "WaterController";
    engine::Ref<engine::GameObject> androidWater;
    engine::Ref<engine::GameObject> iOSWater;
    void Start() override;
    static void Reflect(engine::TypeBuilder<WaterController>& b) {
        b.Field("androidWater", &WaterController::androidWater).Field("iOSWater", &WaterController::iOSWater);
    }
};

}  // namespace drapa
