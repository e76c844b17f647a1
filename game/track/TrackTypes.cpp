// TrackTypes: registration of the track components.
#include "game/track/TrackTypes.h"

#include "engine/core/Reflection.h"
#include "game/track/DisableObjectWhenSnakeReaches.h"
#include "game/track/FinishBehaviour.h"
#include "game/track/FinishDestroyBallsBehaviour.h"
#include "game/track/FinishParticlesBehaviour.h"
#include "game/track/FinishTriggerBehaviour.h"
#include "game/track/FinishWithWallBehaviour.h"
#include "game/track/GateLookBehaviour.h"
#include "game/track/MultiplierBehaviour.h"
#include "game/track/MultiplierPositionSwitcher.h"
#include "game/track/SnakeIsCloseBehaviour.h"
#include "game/track/SplitMultiplierBehaviour.h"
#include "game/track/SplitObstacleBehaviour.h"
#include "game/track/SplitObstacleEndBehaviour.h"
#include "game/track/SplitObstacleStartBehaviour.h"

namespace drapa {

void RegisterTrackTypes() {
    engine::RegisterType<SnakeIsCloseBehaviour>();
    engine::RegisterType<DisableObjectWhenSnakeReaches>();
    engine::RegisterType<MultiplierBehaviour>();
    engine::RegisterType<MultiplierPositionSwitcher>();
    engine::RegisterType<GateLookBehaviour>();
    engine::RegisterType<SplitObstacleBehaviour>();
    engine::RegisterType<SplitMultiplierBehaviour>();
    engine::RegisterType<SplitObstacleStartBehaviour>();
    engine::RegisterType<SplitObstacleEndBehaviour>();
    engine::RegisterType<FinishTriggerBehaviour>();
    engine::RegisterType<FinishDestroyBallsBehaviour>();
    engine::RegisterType<FinishParticlesBehaviour>();
    engine::RegisterType<FinishBehaviour>();
    engine::RegisterType<FinishWithWallBehaviour>();
}

}  // namespace drapa
