// FlowTypes: registration of the game-flow components.
#include "game/flow/FlowTypes.h"

#include "engine/core/Reflection.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/LevelManager.h"

namespace drapa {

void RegisterFlowTypes() {
    engine::RegisterType<LevelManager>();
    engine::RegisterType<LevelInfo>();
}

}  // namespace drapa
