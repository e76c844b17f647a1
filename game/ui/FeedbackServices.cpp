// FeedbackServices: the installed calls. Each looks its manager up when called, so a scene
// without one logs the missing manager and skips the step.
#include "game/ui/FeedbackServices.h"

#include <string>

#include "core/EffectsManager.h"
#include "core/FeedbackSwitches.h"
#include "core/HapticManager.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "game/flow/LevelController.h"
#include "game/player/HitFeedback.h"
#include "game/player/PlayerServices.h"
#include "game/ui/PopUpManager.h"
#include "game/ui/ScoreManager.h"
#include "platform/PreLoader.h"

namespace drapa {

// Fills static callback slots on the switches, the player services, the level controller and the
// effects manager, so that their calls end at the sound, haptic, score and pop-up objects. Sounds
// and haptics arrive as names and are turned into enum values here. The lambdas capture nothing,
// so no slot keeps a pointer to a scene object between calls.
void InstallFeedbackServices() {
    // The config is read inside the lambda, at each call, so a value changed after installation
    // still counts.
    FeedbackSwitches::useSounds = [] { return PreLoader::AbTestConfig.UseSounds; };
    FeedbackSwitches::hapticButtons = [] { return PreLoader::AbTestConfig.HapticButtons; };
    // The records are in place before any scene loads (defaults, or --remote-config at boot).
    FeedbackSwitches::configInitialized = {};

    PlayerServices::useSounds = [] { return PreLoader::AbTestConfig.UseSounds; };
    PlayerServices::playSound = [](const std::string& sound, float killTime) {
        // Parsing comes before the manager lookup: an unknown name is logged and dropped, and
        // *type is read only when it holds a value.
        const std::optional<SoundType> type = ParseSoundType(sound);
        if (!type) {
            engine::Log::Warning("No sound type named '" + sound + "'");
            return;
        }
        if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(*type, killTime);
    };
    PlayerServices::playHaptic = [](const std::string& haptic) {
        const std::optional<engine::HapticType> type = ParseHapticType(haptic);
        if (!type) {
            engine::Log::Warning("No haptic type named '" + haptic + "'");
            return;
        }
        if (HapticManager* manager = HapticManager::Instance()) manager->Vibrate(*type);
    };
    PlayerServices::addScore = [](int amount) {
        if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(amount);
    };
    PlayerServices::showText = [](const std::string& text, const glm::vec3& position) {
        if (EffectsManager* effects = EffectsManager::Instance()) effects->ShowText(text, position);
    };
    // Without a ScoreManager the controller reads 0.
    LevelController::currentScore = [] {
        ScoreManager* score = ScoreManager::Instance();
        return score ? score->Score() : 0;
    };
    LevelController::resetScore = [] {
        if (ScoreManager* score = ScoreManager::Instance()) score->SetScore(0);
    };
    // HandleRequest returns the pop-up; the braces drop that pointer, so the slot hands nothing
    // back.
    EffectsManager::popUpText = [](const TextPopUpRequest& request) { PopUpManager::HandleRequest(request); };
    InstallHitFeedback();
}

}  // namespace drapa
