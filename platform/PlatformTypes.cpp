// PlatformTypes: the one list of platform components and hooks.
#include "platform/PlatformTypes.h"

#include "engine/core/Reflection.h"
#include "game/flow/LevelController.h"
#include "game/generation/DifficultyConfig.h"
#include "platform/ADManager.h"
#include "platform/Brask.h"
#include "platform/CoreManager.h"
#include "platform/FlightModeController.h"
#include "platform/GDPRButton.h"
#include "platform/LoadingScreenController.h"
#include "platform/OrboChannel.h"
#include "platform/OrboLoadingScene.h"
#include "platform/OrboAudioManager.h"
#include "platform/OrboDataManager.h"
#include "platform/OrboManager.h"
#include "platform/OrboPushItemLimit.h"
#include "platform/PayManager.h"
#include "platform/PreLoader.h"
#include "platform/TjManager.h"

namespace drapa {

// Connects the platform layer to the engine and the game in two separate steps. The first hands
// the component types to the engine's type registry, and the second fills static hooks on the
// level controller and the difficulty record. The game code then calls through those hooks, so it
// needs no direct call to the facade.
void RegisterPlatformTypes() {
    engine::RegisterType<PreLoader>();
    engine::RegisterType<OrboLoadingScene>();
    engine::RegisterType<Duvodudezed::Core::LoadingScreenController>();
    engine::RegisterType<GDPRButton>();
    engine::RegisterType<DisableForChina>();
    engine::RegisterType<Kelbo::PlaneModeFighter::FlightModeController>();
    engine::RegisterType<OrboManager>();
    engine::RegisterType<OrboChannel>();
    engine::RegisterType<OrboPushItemLimit>();
    engine::RegisterType<OrboDataManager>();
    engine::RegisterType<OrboAudioManager>();
    engine::RegisterType<Orbo::ADManager>();
    engine::RegisterType<Orbo::TjManager>();
    engine::RegisterType<Orbo::CoreManager>();
    engine::RegisterType<Orbo::PayManager>();
}

// The hooks are static members, so one call serves the whole program, and a repeated call merely
// puts equivalent functions back.
void InstallPlatformHooks() {
    LevelController::reportGameStarted = [](const std::string& level) { Brask::OnGameStarted(level); };
    LevelController::reportGameFinished = [](bool success, int score, const std::string& level) {
        // The facade receives the score as a float, which is exact up to 16777216; 16777217 would
        // arrive as 16777216.
        Brask::OnGameFinished(success, float(score), level);
    };
    // Stores a function and not a number, so the rate is fetched whenever the hook is called.
    DifficultyConfig::WinRateSource = [] { return Brask::GetWinRate(); };
}

}  // namespace drapa
