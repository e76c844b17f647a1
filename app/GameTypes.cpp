// GameTypes: one place that lists every library's registration.
#include "app/GameTypes.h"

#include "app/BootSceneLoader.h"
#include "core/CoreTypes.h"
#include "engine/core/Reflection.h"
#include "game/flow/FlowTypes.h"

namespace drapa::app {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterFlowTypes();
    engine::RegisterType<BootSceneLoader>();
}

}  // namespace drapa::app
