// PlayerTypes: registration of the player components.
#include "game/player/PlayerTypes.h"

#include "engine/core/Reflection.h"
#include "game/player/BallBehaviour.h"
#include "game/player/CameraTarget.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaCameraController.h"
#include "game/player/FramingCameraBehaviour.h"
#include "game/player/DrapaCenterBehaviour.h"
#include "game/player/DrapaController.h"
#include "game/player/DrapaCounterBehaviour.h"
#include "game/player/DrapaForcedFollower.h"
#include "game/player/DrapaPositioner.h"
#include "game/player/DrapaResizer.h"
#include "game/player/HeadBehaviour.h"
#include "game/player/InputManager.h"
#include "game/player/InputPanel.h"
#include "game/player/PhysicalBallBehaviour.h"
#include "game/player/PickupBallBehaviour.h"

namespace drapa {

// Registers the player components with the engine, one call per type, so that content files can
// use them. A type's static Reflect, as in PickupBallBehaviour, lists the fields and messages it
// exposes. A new player component needs its include and its own line here, or this function leaves
// it out.
void RegisterPlayerTypes() {
    engine::RegisterType<BallBehaviour>();
    // Its Reflect also exposes the CollidedWithOtherBall message that one ball sends to another.
    engine::RegisterType<PhysicalBallBehaviour>();
    engine::RegisterType<ColumnBehaviour>();
    engine::RegisterType<HeadBehaviour>();
    engine::RegisterType<DrapaBehaviour>();
    engine::RegisterType<DrapaResizer>();
    engine::RegisterType<DrapaPositioner>();
    engine::RegisterType<DrapaCounterBehaviour>();
    engine::RegisterType<DrapaCenterBehaviour>();
    engine::RegisterType<DrapaController>();
    engine::RegisterType<DrapaForcedFollower>();
    engine::RegisterType<DrapaCameraController>();
    engine::RegisterType<FramingCameraBehaviour>();
    engine::RegisterType<CameraTarget>();
    engine::RegisterType<InputPanel>();
    // Its Reflect is empty, so the type is registered without any field or message listed there.
    engine::RegisterType<InputManager>();
    engine::RegisterType<PickupBallBehaviour>();
}

}  // namespace drapa
