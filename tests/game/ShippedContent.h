// ShippedContent: puts the game's static state back to a fresh start and makes every game type known,
// so a test can build levels from the real content folder the way the game does.
#pragma once

#include <string>
#include "SourceDir.h"

#include "core/CoreTypes.h"
#include "core/SimplePool.h"
#include "core/SingletonRegistry.h"
#include "engine/motion/MotionTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Resources.h"
#include "game/flow/FlowTypes.h"
#include "game/generation/GenerationTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/player/PlayerServices.h"
#include "game/player/PlayerTypes.h"
#include "game/track/FinishTypes.h"
#include "game/track/TrackTypes.h"
#include "platform/PreLoader.h"

namespace drapa::fixtures {

inline void UseShippedContent() {
    SingletonRegistry::ResetAll();
    SimplePool::Reset();
    PlayerServices::Reset();
    PreLoader::ResetConfigs();
    engine::PreferenceStore::ReplaceGlobal(nullptr);
    engine::Resources::SetContentRoot(std::string(DRAPA_SOURCE_DIR) + "/content");
    engine::Resources::ResetPrefabs();
    engine::RegisterMotionTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    RegisterCoreTypes();
    RegisterFlowTypes();
    RegisterPlayerTypes();
    RegisterGenerationTypes();
    RegisterTrackTypes();
    RegisterFinishTypes();
    RegisterMetaTypes();
}

}  // namespace drapa::fixtures
