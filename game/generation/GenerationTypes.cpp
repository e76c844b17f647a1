// GenerationTypes: registration.
#include "game/generation/GenerationTypes.h"

#include "engine/core/Reflection.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelController.h"
#include "game/flow/WaterComponents.h"
#include "game/generation/ABTestGenerator.h"
#include "game/generation/ABTestUpdaters.h"
#include "game/generation/AmountGenerationModifier.h"
#include "game/generation/CollectorModifiers.h"
#include "game/generation/DefaultCollector.h"
#include "game/generation/DefaultGenerator.h"
#include "game/generation/DefaultProvider.h"
#include "game/generation/DestructionGenerationManagerModifier.h"
#include "game/generation/DoublePointIntervalComponent.h"
#include "game/generation/EndlessGenerationManagerModifier.h"
#include "game/generation/GenerationManager.h"
#include "game/generation/LevelGenerationManager.h"
#include "game/generation/LevelGenerator.h"
#include "game/generation/LevelPartPlacerBehaviour.h"
#include "game/generation/LevelProvider.h"
#include "game/generation/ObjectGenerationManagerModifier.h"
#include "game/generation/RoadSegmentSettings.h"
#include "game/generation/TargetManager.h"

namespace drapa {

// Registers the component types one by one with the reflection system, which has to happen before
// content that names them is loaded; a new component type needs its own line here.
void RegisterGenerationTypes() {
    engine::RegisterType<generation::DefaultCollector>();
    // Only the component is registered; the interval struct it holds is reached as one of its
    // reflected fields.
    engine::RegisterType<generation::DoublePointIntervalComponent>();
    engine::RegisterType<DefaultGenerator>();
    engine::RegisterType<DefaultProvider>();
    // Inside this namespace the name means the concrete drapa class, not the template of the same
    // name in drapa::generation.
    engine::RegisterType<GenerationManager>();
    engine::RegisterType<TargetManager>();
    engine::RegisterType<AmountGenerationModifier>();
    engine::RegisterType<DestructionGenerationManagerModifier>();
    engine::RegisterType<EndlessGenerationManagerModifier>();
    // Registered next to its start and finish variants because a call covers just the type it
    // names, not the classes derived from it. Their common base GenerationManagerModifier declares
    // no type name and is left out.
    engine::RegisterType<ObjectGenerationManagerModifier>();
    engine::RegisterType<StartObjectGenerationManagerModifier>();
    engine::RegisterType<FinishObjectGenerationManagerModifier>();
    engine::RegisterType<CountBasedCollectorModifier>();
    engine::RegisterType<DistanceBasedCollectorModifier>();
    engine::RegisterType<LevelGenerationManager>();
    engine::RegisterType<LevelProvider>();
    engine::RegisterType<LevelGenerator>();
    engine::RegisterType<LevelPartPlacerBehaviour>();
    engine::RegisterType<RoadSegmentSettings>();
    // Has no header of its own name in the include list; its declaration arrives through one of
    // the others, so take care when removing includes.
    engine::RegisterType<ObjectPlacerBehaviour>();
    engine::RegisterType<ABTestGenerator>();
    engine::RegisterType<ABTest_AlternativeEnd_LevelPartPlacerUpdater>();
    engine::RegisterType<ABTest_NewObstacles_LevelProviderUpdater>();
    // From here on the types come from the game/flow headers, not from generation.
    engine::RegisterType<LevelController>();
    engine::RegisterType<LevelBehaviour>();
    engine::RegisterType<WaterRepositionerBehaviour>();
    engine::RegisterType<WaterController>();
}

}  // namespace drapa
