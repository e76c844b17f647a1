// TrackTypes: registration of the track components.
#include "game/track/TrackTypes.h"

#include "engine/core/Reflection.h"
#include "game/track/DisableObjectWhenSnakeReaches.h"
#include "game/track/BreakableGlassballBehaviour.h"
#include "game/track/BreakableWall.h"
#include "game/track/BrokenCubeBehaviour.h"
#include "game/track/CollisionTrigger.h"
#include "game/track/Jumper.h"
#include "game/track/KeepTextMeshChildrenFacingCam.h"
#include "game/track/MeshCutter.h"
#include "game/track/ObstacleMovers.h"
#include "game/track/PitBehaviour.h"
#include "game/track/PitStopStart.h"
#include "game/track/ReleaseTriggerBehaviour.h"
#include "game/track/StaticObstacleBehaviour.h"
#include "game/track/TubeBehaviour.h"
#include "game/track/FinishBehaviour.h"
#include "game/track/FinishDestroyBallsBehaviour.h"
#include "game/track/FinishParticlesBehaviour.h"
#include "game/track/FinishTriggerBehaviour.h"
#include "game/track/FinishWithWallBehaviour.h"
#include "game/track/MultiplierBehaviour.h"
#include "game/track/MultiplierPositionSwitcher.h"
#include "game/track/SnakeIsCloseBehaviour.h"
#include "game/track/SplitMultiplierBehaviour.h"
#include "game/track/SplitObstacleBehaviour.h"
#include "game/track/SplitObstacleEndBehaviour.h"
#include "game/track/SplitObstacleStartBehaviour.h"

namespace drapa {

// Makes one RegisterType call per concrete track component, road sensors, gates, split lanes and
// finishes first, then obstacles, pits and pit stops, and ends with a setup call on Jumper. It
// returns nothing and keeps no state of its own. A registered class such as PitBehaviour brings a
// kTypeName string and a static Reflect that takes a TypeBuilder of its own type, so a new
// component needs its header included above and one more call here.
void RegisterTrackTypes() {
    // The sensor reaches its listeners by message name, not by type: SplitObstacleBehaviour,
    // ReleaseTriggerBehaviour and StaticObstacleBehaviour below each declare the OnSnakeIsClose
    // handler it sends to.
    engine::RegisterType<SnakeIsCloseBehaviour>();
    engine::RegisterType<DisableObjectWhenSnakeReaches>();
    engine::RegisterType<MultiplierBehaviour>();
    engine::RegisterType<MultiplierPositionSwitcher>();
    engine::RegisterType<SplitObstacleBehaviour>();
    engine::RegisterType<SplitMultiplierBehaviour>();
    engine::RegisterType<SplitObstacleStartBehaviour>();
    engine::RegisterType<SplitObstacleEndBehaviour>();
    engine::RegisterType<FinishTriggerBehaviour>();
    engine::RegisterType<FinishDestroyBallsBehaviour>();
    engine::RegisterType<FinishParticlesBehaviour>();
    engine::RegisterType<FinishBehaviour>();
    engine::RegisterType<FinishWithWallBehaviour>();
    // Obstacles, pits and pit stops.
    engine::RegisterType<BrokenCubeBehaviour>();
    // Its base ObstacleBehaviour gets no call, since OnBallDie is pure virtual there and the class
    // cannot be instantiated.
    engine::RegisterType<StaticObstacleBehaviour>();
    engine::RegisterType<BreakableGlassballBehaviour>();
    engine::RegisterType<BreakableWall>();
    engine::RegisterType<TubeBehaviour>();
    engine::RegisterType<Jumper>();
    engine::RegisterType<RotatableObjectBehaviour>();
    engine::RegisterType<Rotate>();
    engine::RegisterType<RotateAroundBehaviour>();
    engine::RegisterType<MoveSinus>();
    engine::RegisterType<KeepTextMeshChildrenFacingCam>();
    engine::RegisterType<CollisionTrigger>();
    engine::RegisterType<MeshCutter>();
    engine::RegisterType<PitBehaviour>();
    engine::RegisterType<ReleaseTriggerBehaviour>();
    engine::RegisterType<PitStopStart>();
    // A pure marker: its Reflect body is empty, so it adds a type without fields or messages.
    engine::RegisterType<PitStopEnd>();
    // Not a registration; it runs once all the types above, Jumper included, have been registered.
    Jumper::InstallJumpAreas();
}

}  // namespace drapa
