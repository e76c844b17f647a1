// GameTypes: one place that lists every library's registration.
#include "app/GameTypes.h"

#include "core/CoreTypes.h"
#include "core/FeedbackTypes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/motion/MotionTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/flow/FlowTypes.h"
#include "game/generation/GenerationTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/track/FinishTypes.h"
#include "game/track/TrackTypes.h"
#include "game/ui/FeedbackServices.h"
#include "game/ui/HudTypes.h"
#include "game/ui/ScreenTypes.h"
#include "platform/PlatformTypes.h"

namespace drapa::app {

// Calls each library's own registration function in turn, the engine's first, then the game's,
// then the platform's. A new library needs its call added here, or content files that name its
// components will not find them.
void RegisterAllTypes() {
    engine::RegisterMotionTypes();
    engine::RegisterPhysicsTypes();
    engine::ui::RegisterUITypes();
    engine::RegisterRenderTypes();
    // The two audio components are registered one by one, with no group function of their own
    // here.
    engine::RegisterType<engine::AudioSource>();
    engine::RegisterType<engine::AudioListener>();
    RegisterCoreTypes();
    RegisterFeedbackTypes();
    RegisterFlowTypes();
    RegisterGenerationTypes();
    RegisterPlayerTypes();
    RegisterHudTypes();
    // This call and InstallMetaServices below put services in place rather than register types, so
    // the function does more than fill the table of names.
    InstallFeedbackServices();
    RegisterTrackTypes();
    RegisterScreenTypes();
    RegisterMetaTypes();
    InstallMetaServices();
    RegisterFinishTypes();
    RegisterPlatformTypes();
}

}  // namespace drapa::app
