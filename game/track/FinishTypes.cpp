// FinishTypes: registration of the hole and wheel finishes and the pay-out targets.
#include "game/track/FinishTypes.h"

#include "engine/core/Reflection.h"
#include "game/track/ChestBehaviour.h"
#include "game/track/FinishMultiplierBehaviour.h"
#include "game/track/FinishMultiplierInWheelBehaviour.h"
#include "game/track/FinishTargetAmountBehaviour.h"
#include "game/track/FinishWithHolesBehaviour.h"
#include "game/track/FinishWithWheelBehaviour.h"
#include "game/track/HoleNumberAndMaterialSetter.h"

namespace drapa {

// Registers the types with the engine's reflection in one call, which has to run before content
// that names them is loaded. Nothing here discovers types by itself, so a new finish or target of
// this kind needs a registration of its own.
void RegisterFinishTypes() {
    engine::RegisterType<FinishMultiplierBehaviour>();
    engine::RegisterType<FinishMultiplierInWheelBehaviour>();
    engine::RegisterType<FinishTargetAmountBehaviour>();
    engine::RegisterType<ChestBehaviour>();
    engine::RegisterType<HoleNumberAndMaterialSetter>();
    engine::RegisterType<FinishWithHolesBehaviour>();
    engine::RegisterType<FinishWithWheelBehaviour>();
}

}  // namespace drapa
