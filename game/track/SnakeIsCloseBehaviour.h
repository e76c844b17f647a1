// SnakeIsCloseBehaviour: the proximity sensor. Once the drapa's root passes the sensor's own z it
// sends "OnSnakeIsClose" by name, once, to every listed object; objects without a handler are
// skipped. Designers place it ahead of the objects it lists. Depends on TrackContext.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class SnakeIsCloseBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "SnakeIsCloseBehaviour";
    static constexpr const char* kNotice = "OnSnakeIsClose";

    std::vector<engine::Ref<engine::GameObject>> ObjectsToNotify;
    double thisPercentage = 0.0;
    bool hasNotified = false;
    bool isInitialized = false;

    static void Reflect(engine::TypeBuilder<SnakeIsCloseBehaviour>& b);

    void Notify();
    // Kept for template wiring; the per-frame check is in Update.
    void CheckIfSnakeIsClose() {}

    // Engine hooks.
    void Start() override;
    void Update() override;

private:
    engine::Routine InitializeAtEndOfFrame();
};

}  // namespace drapa
