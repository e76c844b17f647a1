// PreLoader: the boot component whose static configuration records every remotely tuned part
// reads. The records start with their defaults; the boot routine replaces three of them with the
// remote records the Brask facade delivers (InitializeABTest) while the main scene loads behind
// the progress bar, and lets the main scene activate only once the load is ready, so no main-scene
// component ever reads a record before the A/B initialisation. It survives into the main scene.
// Depends on the five record types, ComponentSingleton, Brask, engine/ui/Image.
#pragma once

#include <string>
#include <string_view>

#include <memory>

#include "core/ComponentSingleton.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/generation/AbTestConfig.h"
#include "game/generation/DifficultyConfig.h"
#include "game/generation/EconomyRemoteConfig.h"
#include "game/generation/PitStopConfig.h"
#include "game/generation/ShopConfig.h"

namespace drapa {

class PreLoader : public ComponentSingleton<PreLoader> {
public:
    static constexpr const char* kTypeName = "PreLoader";
    static constexpr int kMainScene = 1;
    static constexpr float kStartDelay = 0.2f;

    // The boot progress bar (a filled image); optional.
    engine::Ref<engine::ui::Image> ProgressBarFullImage;
    // The A/B initialisation has run (class-wide, so readers need no boot object).
    static inline bool TestInitilaized = false;

    static void Reflect(engine::TypeBuilder<PreLoader>& b) {
        b.Field("ProgressBarFullImage", &PreLoader::ProgressBarFullImage);
    }
    void Start() override;
    // Finishes the bar and lets the main scene activate (no game flow calls it).
    void StartMainScene();
    // Takes the remote records from the Brask facade, in the order the cohorts expect.
    static void InitializeABTest();
    const std::shared_ptr<engine::AsyncOperation>& loadOperation() const { return loadMainSceneOperation; }

    static inline drapa::AbTestConfig AbTestConfig{};
    static inline drapa::EconomyRemoteConfig EconomyRemoteConfig{};
    static inline drapa::DifficultyConfig DifficultyConfig{};
    static inline drapa::ShopConfig ShopConfig{};
    static inline drapa::PitStopConfig PitStopConfig{};

    // Overwrites record fields from a JSON object keyed by record type name, for example
    // {"AbTestConfig": {"HarderLevels": true}, "DifficultyConfig": {"UseDifficulty": true}}.
    // Unknown record names and malformed parts are logged and skipped; the rest still applies.
    // Returns false when the text is not a JSON object at all.
    static bool ApplyRemoteConfig(std::string_view jsonText, std::string_view source);
    static constexpr size_t kMaxRemoteConfigBytes = 1 << 20;
    // The same from a file; an unreadable file is logged and changes nothing.
    static bool ApplyRemoteConfigFile(const std::string& path);
    // Puts every record back to its defaults (tests, a fresh boot).
    static void ResetConfigs();

private:
    engine::Routine Boot();
    std::shared_ptr<engine::AsyncOperation> loadMainSceneOperation;
};

}  // namespace drapa
