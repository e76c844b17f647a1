// EngineSystems: creation, registration and the prefab loader's layer names.
#include "app/EngineSystems.h"

#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/DesktopReachability.h"
#include "engine/device/Haptics.h"
#include "engine/device/HapticsSystem.h"
#include "engine/device/InternetReachability.h"
#include "engine/motion/TweenSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/EngineLoop.h"
#include "engine/runtime/Resources.h"

namespace drapa::app {

// Builds the engine services for one run and publishes two of them through engine-wide hooks: the
// reachability pointer and the prefab layer resolver. Reachability is reached through its hook and
// accessor and does not join the loop, so Install adds four systems. The loop receives raw
// pointers, so Uninstall has to run before this object is destroyed, as GameApp's destructor does.
EngineSystems::EngineSystems(const EngineSystemOptions& options)
    : tweens_(std::make_unique<engine::TweenSystem>()),
      physics_(std::make_unique<engine::PhysicsSystem>()),
      audio_(std::make_unique<engine::AudioSystem>(engine::CreateAudioServer(options.headless))),
      haptics_(std::make_unique<engine::HapticsSystem>(engine::CreateHaptics(options.headless))),
      reachability_(std::make_unique<engine::DesktopReachability>(options.offline)) {
    engine::SetCurrentInternetReachability(reachability_.get());
    // Prefab files name layers; the physics layer table knows them.
    engine::PhysicsSystem* physics = physics_.get();
    // The lambda captures a raw pointer and looks the layer up at call time, so it must not
    // outlive physics_.
    engine::Resources::Prefabs().SetLayerResolver(
        [physics](std::string_view name) { return physics->server().GetLayers().NameToLayer(name); });
}

EngineSystems::~EngineSystems() {
    // Members are destroyed after this body, so both hooks are cleared while their targets still
    // exist.
    engine::SetCurrentInternetReachability(nullptr);
    engine::Resources::Prefabs().SetLayerResolver({});
}

void EngineSystems::Install(engine::EngineLoop& loop) {
    loop.AddSystem(tweens_.get());
    loop.AddSystem(physics_.get());
    loop.AddSystem(audio_.get());
    loop.AddSystem(haptics_.get());
}

void EngineSystems::Uninstall(engine::EngineLoop& loop) {
    loop.RemoveSystem(haptics_.get());
    loop.RemoveSystem(audio_.get());
    loop.RemoveSystem(physics_.get());
    loop.RemoveSystem(tweens_.get());
}

}  // namespace drapa::app
